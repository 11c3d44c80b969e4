#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/construction_line.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "support/image_pixels.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TransformTest : public StartedProgramTest
{
protected:
    // The pixels of the drawing area, or of a part of it, in the preview's colour as the
    // screen shows them.
    int previewPixelsOnScreen(QRect part = {})
    {
        QCoreApplication::processEvents();
        if (part.isNull())
            part = QRect(0, 0, canvas()->width(), canvas()->height());
        const QPoint at = canvas()->mapTo(canvas()->window(), part.topLeft());
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(canvas()->window()->winId(), at.x(), at.y(),
                                              part.width(), part.height())
                                 .toImage();
        const QColor preview = program->getWindow().colours().screenEcho;
        return shown.width() * shown.height() - pixelsOtherThan(shown, preview);
    }
    static void expectNear(const C_point &actual, const C_point &expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-6);
        EXPECT_NEAR(actual.y, expected.y, 1e-6);
    }
};

// The selected line follows from the base point to the target (the direction point on the
// target keeps it unturned); the undo entry puts it back.
TEST_F(TransformTest, ASelectedLineMovesByTwoClicksAndUndoPutsItBack)
{
    auto *line = new CLINE(canvas()->pixelToWorld(200, 200), canvas()->pixelToWorld(260, 200));
    currentDatabase()->add(line);
    currentDatabase()->addToTmpList(line);
    const C_line_geometry before = line->getGeometry();
    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 15));
    clickCanvas(200, 200);
    clickCanvas(240, 230);
    clickCanvas(240, 230);
    const C_point shift = canvas()->pixelToWorld(240, 230) - canvas()->pixelToWorld(200, 200);
    expectNear(line->getGeometry().p1, before.p1 + shift);
    expectNear(line->getGeometry().p2, before.p2 + shift);

    C_picture *undo = mainEntry(71, 0);
    ASSERT_NE(undo, nullptr);
    QTest::mouseClick(undo->getLabelWidget(), Qt::LeftButton);
    const auto *restored = static_cast<CLINE *>(drawingMembers().at(0));
    expectNear(restored->getGeometry().p1, before.p1);
    expectNear(restored->getGeometry().p2, before.p2);
}

// The mirror axis is the line clicked on, a construction line too, even with another line
// nearer than the pick reaches; an element that is no line is refused with a word, and no line
// near it is taken in its place.
TEST_F(TransformTest, TheSelectionMirrorsAboutTheLineClickedOnAndOtherKindsAreRefused)
{
    settings().setShowAuxiliary(1);
    const auto at = [&](int x, int y) { return canvas()->pixelToWorld(x, y); };
    currentDatabase()->add(new CLINE(at(100, 200), at(500, 200)));
    currentDatabase()->add(new C_construction_line(at(300, 100), at(300, 300)));
    currentDatabase()->add(new CARC(at(450, 220), at(450, 220).distance(at(450, 210))));
    auto *selected = new CLINE(at(200, 150), at(220, 150));
    currentDatabase()->add(selected);
    currentDatabase()->addToTmpList(selected);
    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 249));

    // On the construction line, 10 pixels from the line: mirrored about the construction line.
    clickCanvas(300, 210);
    expectNear(selected->getGeometry().p1, at(400, 150));
    expectNear(selected->getGeometry().p2, at(380, 150));
    // On the construction line far from every other element: back again.
    clickCanvas(300, 40);
    expectNear(selected->getGeometry().p1, at(200, 150));
    expectNear(selected->getGeometry().p2, at(220, 150));
    EXPECT_TRUE(shell->messages.empty());

    // On the circle, 10 pixels from the line: refused, and the command waits.
    clickCanvas(450, 210);
    ASSERT_EQ(shell->messages.size(), 1u);
    EXPECT_EQ(shell->messages[0], C_message(1476).getText());
    expectNear(selected->getGeometry().p1, at(200, 150));
    clickCanvas(300, 40);
    expectNear(selected->getGeometry().p1, at(400, 150));
}

// The coordinate-table symbol entry of Extras loads the user's symbol file; the first click
// places it, the second (the same point) leaves it unturned.
TEST_F(TransformTest, TheTableSymbolEntryPlacesTheSymbolByTwoClicks)
{
    auto *line = new CLINE(C_point(0, 0), C_point(10, 0));
    currentDatabase()->add(line);
    ASSERT_EQ(saveDrawing(expandPath("~koortab.sym").c_str(), T_output_mode::drawing, 0, 0), 0);
    ASSERT_TRUE(clickFurtherEntry("extra", 13, 21));
    clickCanvas(300, 250);
    clickCanvas(300, 250);

    C_group *placed = nullptr;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == C_group::typeCode)
            placed = static_cast<C_group *>(element);
    ASSERT_NE(placed, nullptr);
    C_geometric *member = placed->getFirst();
    ASSERT_EQ(member->type(), CLINE::typeCode);
    const C_point at = canvas()->pixelToWorld(300, 250);
    expectNear(static_cast<CLINE *>(member)->getGeometry().p1, at);
    expectNear(static_cast<CLINE *>(member)->getGeometry().p2, at + C_point(10, 0));
}

// The preview of a copy leaves the screen with Escape at once, not only when the pointer moves;
// after a finished copy the next one's preview follows the pointer.
TEST_F(TransformTest, ACopysPreviewLeavesTheScreenWithEscape)
{
    auto *line = new CLINE(canvas()->pixelToWorld(200, 200), canvas()->pixelToWorld(260, 200));
    currentDatabase()->add(line);
    currentDatabase()->addToTmpList(line);
    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 20));
    clickCanvas(200, 200);
    QTest::mouseMove(canvas(), QPoint(300, 250));
    EXPECT_GT(previewPixelsOnScreen(), 50);
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_EQ(previewPixelsOnScreen(), 0);

    clickCanvas(200, 200);
    QTest::mouseMove(canvas(), QPoint(300, 250));
    clickCanvas(300, 250);
    clickCanvas(300, 250);
    ASSERT_EQ(shell->prompts.back(), C_message(27).getText()) << "the copy is made";
    QTest::mouseMove(canvas(), QPoint(320, 260));
    EXPECT_GT(previewPixelsOnScreen(), 50);
    // A key the prompt does not take leaves the preview at the pointer, not at the corner of
    // the drawing area where keys have their point.
    QTest::keyClick(canvas(), Qt::Key_Q);
    EXPECT_EQ(previewPixelsOnScreen(QRect(0, 0, 120, 120)), 0);
    EXPECT_GT(previewPixelsOnScreen(), 50);
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_EQ(previewPixelsOnScreen(), 0);
}

// The rotation's tooltip asks for the angle where the command takes it: after the start point,
// 'w' turns the selection by the angle typed.
TEST_F(TransformTest, TheRotationTakesTheAngleAfterTheStartPointAsItsTooltipSays)
{
    auto *line = new CLINE(canvas()->pixelToWorld(200, 200), canvas()->pixelToWorld(260, 200));
    currentDatabase()->add(line);
    currentDatabase()->addToTmpList(line);
    const C_line_geometry before = line->getGeometry();
    openFurtherMenu("bearb");
    C_picture *rotate = furtherEntry(20, 14);
    ASSERT_NE(rotate, nullptr);
    const QString tooltip = rotate->getLabelWidget()->toolTip();
    EXPECT_LT(tooltip.indexOf(QStringLiteral("Startpunkt")), tooltip.indexOf(QStringLiteral("dann")))
        << tooltip.toStdString();
    EXPECT_LT(tooltip.indexOf(QStringLiteral("dann")), tooltip.indexOf(QStringLiteral("w für einen Winkel")))
        << tooltip.toStdString();

    QTest::mouseClick(rotate->getLabelWidget(), Qt::LeftButton);
    clickCanvas(200, 200);
    clickCanvas(260, 200);
    EXPECT_EQ(shell->prompts.back(), C_message(387).getText());
    // A cancelled angle turns nothing and says nothing: the step waits for its end point.
    shell->cancel();
    QTest::keyClick(canvas(), Qt::Key_W);
    EXPECT_TRUE(shell->messages.empty()) << shell->messages.front();
    EXPECT_EQ(shell->prompts.back(), C_message(387).getText());
    shell->answer("90");
    QTest::keyClick(canvas(), Qt::Key_W);
    expectNear(line->getGeometry().p1, before.p1);
    expectNear(line->getGeometry().p2, before.p1 + C_point(0, before.p2.x - before.p1.x));
}

} // namespace
