#include "controller/function_table.h"
#include "database/database.h"
#include "devices/key_codes.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"
#include "ui/cursors.h"
#include "ui/main_window.h"
#include "ui/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The program as it starts, with a line (0, 0)-(100, 50) in its drawing, a drawing area
// (0, 0)-(420, 297) and a canvas asked to show (0, 0)-(200, 100).
class ViewCommandsTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        currentDatabase()->add(new CLINE(C_line_geometry({0, 0}, {100, 50})));
        settings().setDrawingArea(C_box(0, 0, 420, 297));
        canvas().setWindow(C_box(0, 0, 200, 100), 1);
    }

    C_canvas &canvas() { return *frame().getCanvas(); }
    void clickCanvas(QPoint pixel) { QTest::mouseClick(&canvas(), Qt::LeftButton, {}, pixel); }
    void clickShownEntry(int command)
    {
        C_picture *entry = furtherEntry(20, command);
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
    // Whether the program shows the cursor as its busy cursor.
    bool showsBusy(T_cursor which)
    {
        const QCursor *shown = QApplication::overrideCursor();
        return shown && shown->bitmap().toImage() ==
                            program->getWindow().namedCursor(which).bitmap().toImage();
    }
    C_function_table &controller() { return program->getController(); }
    void start(int command) { controller().call(20, command, ""); }
    void point(C_point p) { controller().input(inputCodeGridPoint, p); }
    static double width(const C_box &b) { return b.max.x - b.min.x; }
    static double height(const C_box &b) { return b.max.y - b.min.y; }
    static C_point centre(const C_box &b)
    {
        return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
    }
    // A surface keeps its shape: it shows the box asked for centred, filling its width or its
    // height, and more along the other.
    static ::testing::AssertionResult shows(const C_box &shown, const C_box &asked)
    {
        const double tolerance = 1e-3 * std::max(width(asked), height(asked));
        const bool centred = std::fabs(centre(shown).x - centre(asked).x) < tolerance &&
                             std::fabs(centre(shown).y - centre(asked).y) < tolerance;
        const bool widthFits = std::fabs(width(shown) - width(asked)) < tolerance &&
                               height(shown) > height(asked) - tolerance;
        const bool heightFits = std::fabs(height(shown) - height(asked)) < tolerance &&
                                width(shown) > width(asked) - tolerance;
        if (centred && (widthFits || heightFits))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << shown << " does not show " << asked;
    }
};

// Each command with its points, and the window the canvas is asked to show then: the window of
// the corners, the one before, the sheet, the drawing with a margin of a tenth, true size about
// the centre, the same size about the point.
TEST_F(ViewCommandsTest, TheViewCommandsSetTheCanvasWindow)
{
    struct Case
    {
        const char *what;
        int command;
        std::vector<C_point> points;
        // The window asked for, from the one shown before; null for the first window.
        C_box (*asked)(const C_box &before);
    };
    settings().setScale(1.0);
    settings().setOriginalSizeZoomFactor(2.0);
    const C_box first = canvas().getWindow();
    const Case cases[] = {
        {"zoom window", 12, {{10, 60}, {110, 10}},
         [](const C_box &) { return C_box(10, 10, 110, 60); }},
        // Null: the window shown first comes back.
        {"previous", 78, {}, nullptr},
        {"drawing area", 79, {}, [](const C_box &) { return C_box(0, 0, 420, 297); }},
        {"extents with margin", 205, {{5, 5}},
         [](const C_box &) { return C_box(-10, -5, 110, 55); }},
        // 420 / (scale 1 x zoom 2) wide about the centre shown.
        {"true size", 264, {{5, 5}},
         [](const C_box &before) {
             const C_point c = centre(before);
             const double h = 210 * height(before) / width(before);
             return C_box(c.x - 105, c.y - h / 2, c.x + 105, c.y + h / 2);
         }},
        {"centred on a point", 100, {{0, 0}},
         [](const C_box &before) {
             return C_box(-width(before) / 2, -height(before) / 2, width(before) / 2,
                          height(before) / 2);
         }},
    };
    for (const Case &c : cases) {
        const C_box before = canvas().getWindow();
        start(c.command);
        for (const C_point &p : c.points)
            point(p);
        if (!c.asked)
            EXPECT_TRUE(shows(canvas().getWindow(), first)) << c.what;
        else
            EXPECT_TRUE(shows(canvas().getWindow(), c.asked(before))) << c.what;
    }
    EXPECT_TRUE(shell->messages.empty());
}

// Without further views 78 acts at once: the running line command keeps its first point.
TEST_F(ViewCommandsTest, PreviousWindowActsAtOnceAndTheRunningCommandGoesOn)
{
    start(2);
    point({10, 10});
    c_asm *line = controller().getRunning();
    const C_box before = canvas().getWindow();
    canvas().setWindow(C_box(0, 0, 50, 25), 1);
    start(78);
    EXPECT_TRUE(shows(canvas().getWindow(), before));
    EXPECT_EQ(controller().getRunning(), line);
    EXPECT_EQ(line->getData()->getPointCount(), 1);

    // 12 suspends the line command and gives it back with its point.
    start(12);
    point({0, 0});
    point({40, 20});
    EXPECT_EQ(controller().getRunning(), line);
    EXPECT_EQ(line->getData()->getPointCount(), 1);
}

// With a further view open, 79 waits for a point and sets the drawing area in the view that
// took it; the canvas keeps its window.
TEST_F(ViewCommandsTest, WithAFurtherViewThePointChoosesTheView)
{
    const C_box canvasWindow = canvas().getWindow();
    C_subscreen *view =
        canvas().openView(C_box(0, 100, 200, 300), C_box(0, 0, 100, 60), true, false);
    const C_box viewWindow = view->getWindow();
    start(79);
    EXPECT_EQ(view->getWindow(), viewWindow);
    canvas().setInputView(view);
    point({10, 10});
    EXPECT_TRUE(shows(view->getWindow(), C_box(0, 0, 420, 297)));
    EXPECT_EQ(canvas().getWindow(), canvasWindow);

    // 100: the first point is the centre, the second chooses the view.
    start(100);
    canvas().setInputView(&canvas());
    point({300, 300});
    canvas().setInputView(view);
    point({10, 10});
    EXPECT_NEAR(centre(view->getWindow()).x, 300, 1);
    EXPECT_NEAR(centre(view->getWindow()).y, 300, 1);
    EXPECT_EQ(canvas().getWindow(), canvasWindow);
    view->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A further view opens over the rectangle of its two corners, at least 50 units wide and high;
// a window so small that it would take more than 5000 pixels per unit opens none (562).
TEST_F(ViewCommandsTest, ADetailViewOpensAtLeastFiftyUnitsWideAndHigh)
{
    start(32);
    for (C_point p : {C_point(0, 0), C_point(100, 50), C_point(10, 90), C_point(20, 80)})
        point(p);
    ASSERT_EQ(canvas().getViewList().count(), 1);
    C_subscreen *view = canvas().getActiveView();
    const C_box frame = view->frameWorldRect();
    EXPECT_NEAR(width(frame), 50, 1);
    EXPECT_NEAR(height(frame), 50, 1);
    EXPECT_TRUE(shell->messages.empty());

    start(32);
    for (C_point p : {C_point(0, 0), C_point(0.001, 0.001), C_point(10, 90), C_point(80, 20)})
        point(p);
    EXPECT_EQ(canvas().getViewList().count(), 1);
    EXPECT_EQ(shell->messages.size(), 1u);
    view->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A point places the second display: a window of its own showing what the canvas shows; the
// running command goes on.
TEST_F(ViewCommandsTest, TheSecondDisplayOpensAWindowOfItsOwn)
{
    start(2);
    c_asm *line = controller().getRunning();
    start(62);
    point({10100, 120});
    ASSERT_EQ(canvas().getViewList().count(), 1);
    C_subscreen *view = canvas().getActiveView();
    EXPECT_TRUE(view->isWindow());
    EXPECT_TRUE(shows(view->getWindow(), canvas().getWindow()));
    EXPECT_EQ(controller().getRunning(), line);
    view->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An empty drawing has no extent: 205 leaves the window as it was.
TEST_F(ViewCommandsTest, TheExtentOfAnEmptyDrawingKeepsTheWindow)
{
    C_group *root = currentDatabase()->getRootGroup();
    while (C_geometric *member = root->takeFirst())
        delete member;
    const C_box before = canvas().getWindow();
    start(205);
    point({5, 5});
    EXPECT_EQ(canvas().getWindow(), before);
}

// The zoom entry of the extra menu, then two corners clicked on the canvas.
TEST_F(ViewCommandsTest, TheZoomEntryAndTwoCornersZoomTheCanvas)
{
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 12));
    const C_point a = canvas().pixelToWorld(100, 80);
    const C_point b = canvas().pixelToWorld(300, 200);
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, QPoint(100, 80));
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_TRUE(shows(canvas().getWindow(), C_box(a, b)));
    EXPECT_TRUE(shell->messages.empty());
}

// While the screen corners of a further view are sought the pointer shows the corner sought,
// one cursor in place of the other; the view opened, no busy cursor is left.
TEST_F(ViewCommandsTest, TheFurtherViewShowsTheCornerItSeeksAsTheCursor)
{
    openFurtherMenu("extra");
    clickShownEntry(32);
    clickCanvas(QPoint(100, 80));
    clickCanvas(QPoint(300, 200));
    EXPECT_TRUE(showsBusy(cursorUpperLeft));
    QTest::mouseMove(&canvas(), QPoint(60, 60));
    EXPECT_TRUE(showsBusy(cursorUpperLeft));
    clickCanvas(QPoint(50, 50));
    EXPECT_TRUE(showsBusy(cursorLowerRight));
    clickCanvas(QPoint(250, 250));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(canvas().getViewList().count(), 1);
    canvas().getActiveView()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The second display shows the upper-left corner as its cursor until its place is clicked, or
// until another command takes its place.
TEST_F(ViewCommandsTest, TheSecondDisplayShowsItsCursorUntilItIsPlaced)
{
    openFurtherMenu("extra");
    clickShownEntry(62);
    EXPECT_TRUE(showsBusy(cursorUpperLeft));
    start(2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    clickShownEntry(62);
    EXPECT_TRUE(showsBusy(cursorUpperLeft));
    clickCanvas(QPoint(100, 80));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(canvas().getViewList().count(), 1);
    canvas().getActiveView()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
