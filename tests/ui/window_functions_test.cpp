#include "controller/window_functions.h"
#include "controller/grid.h"
#include "database/database.h"
#include "elements/construction_line.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/image_pixels.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The program as it starts, with a line (0, 0)-(100, 50) in its drawing that is not drawn yet.
class WindowFunctionsScreenTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        currentDatabase()->add(new CLINE(C_line_geometry({0, 0}, {100, 50})));
    }
    void TearDown() override
    {
        resetGrid();
        StartedProgramTest::TearDown();
    }

    C_canvas &canvas() { return *frame().getCanvas(); }
    static int countPixels(const QImage &image, const QColor &colour)
    {
        return image.width() * image.height() - pixelsOtherThan(image, colour);
    }
    int drawnPixels()
    {
        return pixelsOtherThan(canvas().backBuffer(), program->getWindow().colours().background);
    }
};

TEST_F(WindowFunctionsScreenTest, TheWholeDrawingEntryShowsTheDrawingWithAMargin)
{
    C_picture *entry = mainEntry(109, 0);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    // The box (-10, -5)-(110, 55) fills the width of the wider surface, centred in its height.
    const C_box shown = canvas().getWindow();
    EXPECT_DOUBLE_EQ(shown.min.x, -10);
    EXPECT_DOUBLE_EQ(shown.max.x, 110);
    EXPECT_DOUBLE_EQ(shown.min.y + shown.max.y, 50);
    EXPECT_LT(shown.min.y, -5);
    EXPECT_GT(drawnPixels(), 0);
    EXPECT_TRUE(shell->messages.empty());
}

// A construction line runs across the whole drawing area, shown or hidden: the whole drawing
// still fits the line (0, 0)-(100, 50) alone.
TEST_F(WindowFunctionsScreenTest, TheWholeDrawingLeavesConstructionLinesOut)
{
    currentDatabase()->add(new C_construction_line(C_point(300, 0), C_point(300, 10)));
    for (const int16_t shown : {0, 1}) {
        settings().setShowAuxiliary(shown);
        canvas().setWindow(C_box(0, 0, 427, 297), 1);
        QTest::mouseClick(mainEntry(109, 0)->getLabelWidget(), Qt::LeftButton);
        const C_box window = canvas().getWindow();
        EXPECT_DOUBLE_EQ(window.min.x, -10) << shown;
        EXPECT_DOUBLE_EQ(window.max.x, 110) << shown;
    }
}

// "Raster zeigen" alone says that the grid is off; switched on, its marks show in a colour of their
// own over the line, and switched off again they leave the picture as it was, line pixels and all.
TEST_F(WindowFunctionsScreenTest, TheGridShowsInItsOwnColourAndGoesWithoutAHole)
{
    QTest::mouseClick(mainEntry(109, 0)->getLabelWidget(), Qt::LeftButton);
    const QImage drawing = canvas().backBuffer().copy();
    const QColor markColour = program->getWindow().colours().foreground;
    ASSERT_EQ(countPixels(drawing, markColour), 0);

    QTest::mouseClick(mainEntry(5, 1)->getLabelWidget(), Qt::LeftButton);
    ASSERT_EQ(shell->messages.size(), 1u);
    EXPECT_EQ(shell->messages[0], C_message(1479).getText());
    EXPECT_EQ(canvas().backBuffer(), drawing);

    QTest::mouseClick(mainEntry(5, 0)->getLabelWidget(), Qt::LeftButton);
    EXPECT_GT(countPixels(canvas().backBuffer(), markColour), 20);
    QTest::mouseClick(mainEntry(5, 0)->getLabelWidget(), Qt::LeftButton);
    EXPECT_EQ(canvas().backBuffer(), drawing);
    EXPECT_EQ(shell->messages.size(), 1u);
}

// A rectangle of the surface asks the controller for function 21, which draws the drawing there.
TEST_F(WindowFunctionsScreenTest, TheSurfaceRedrawsARectangleThroughTheController)
{
    canvas().setWindow(C_box(0, 0, 100, 50), 1);
    const int before = drawnPixels();
    canvas().area(0, 0, canvas().width(), canvas().height());
    EXPECT_GT(drawnPixels(), before);
    EXPECT_TRUE(shell->messages.empty());
}

TEST_F(WindowFunctionsScreenTest, RedrawingARectangleKeepsTheActiveView)
{
    C_subscreen *view =
        canvas().openView(C_box(0, 100, 200, 300), C_box(0, 0, 100, 60), true, false);
    ASSERT_EQ(canvas().getActiveView(), view);
    canvas().setInputView(&canvas());
    canvas().setWindow(C_box(0, 0, 100, 50), 1);
    const int before = drawnPixels();

    D_redraw::redrawRect(C_box(0, 0, 100, 50));
    EXPECT_GT(drawnPixels(), before);
    EXPECT_EQ(canvas().getActiveView(), view);
    view->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
