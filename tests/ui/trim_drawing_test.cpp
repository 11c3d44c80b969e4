#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class TrimDrawingTest : public StartedProgramTest
{
protected:
    void clickCanvas(Qt::MouseButton button, const QPoint &pixel)
    {
        C_canvas *canvas = frame().getCanvas();
        QTest::mouseMove(canvas, pixel);
        QTest::mouseClick(canvas, button, {}, pixel);
    }
    void clickEntry(C_picture *entry)
    {
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
};

// Two crossing lines come from the line entry; the trim from the menu Bearbeiten shortens the
// horizontal one to the vertical one, picked with the right button.
TEST_F(TrimDrawingTest, TrimsALineToASecondLine)
{
    clickEntry(mainEntry(20, 2));
    clickCanvas(Qt::LeftButton, QPoint(100, 300));
    clickCanvas(Qt::LeftButton, QPoint(300, 300));
    clickCanvas(Qt::LeftButton, QPoint(250, 200));
    clickCanvas(Qt::LeftButton, QPoint(250, 400));
    const std::vector<C_line_geometry> drawn = drawnLines();
    ASSERT_EQ(drawn.size(), 2u);
    const C_line_geometry horizontal = drawn[0], vertical = drawn[1];
    ASSERT_EQ(horizontal.p1.y, horizontal.p2.y);
    ASSERT_EQ(vertical.p1.x, vertical.p2.x);
    const C_point left = horizontal.p1.x < horizontal.p2.x ? horizontal.p1 : horizontal.p2;

    openFurtherMenu("bearb");
    clickEntry(furtherEntry(20, 37));
    clickCanvas(Qt::LeftButton, QPoint(290, 300));
    clickCanvas(Qt::RightButton, QPoint(250, 350));

    EXPECT_TRUE(shell->messages.empty());
    const C_line_geometry trimmed = drawnLines()[0];
    const C_point crossing(vertical.p1.x, horizontal.p1.y);
    const bool leftFirst = trimmed.p1 == left;
    EXPECT_EQ(leftFirst ? trimmed.p1 : trimmed.p2, left) << "the far end stays";
    const C_point moved = leftFirst ? trimmed.p2 : trimmed.p1;
    EXPECT_NEAR(moved.x, crossing.x, 1e-9);
    EXPECT_NEAR(moved.y, crossing.y, 1e-9);
}

// The menu's switches say "to the value" and "at one end"; the length entry then sets the picked
// line to the typed total, its far end staying.
TEST_F(TrimDrawingTest, SetsALineToATypedLengthWithTheMenusSwitches)
{
    clickEntry(mainEntry(20, 2));
    clickCanvas(Qt::LeftButton, QPoint(100, 300));
    clickCanvas(Qt::LeftButton, QPoint(300, 300));
    const C_line_geometry before = drawnLines().at(0);
    const C_point left = before.p1.x < before.p2.x ? before.p1 : before.p2;

    openFurtherMenu("bearb");
    clickEntry(furtherEntry(10, 120));
    clickEntry(furtherEntry(10, 121));
    clickEntry(furtherEntry(65, 0));
    shell->answer("25");
    clickCanvas(Qt::LeftButton, QPoint(290, 300));

    const C_line_geometry after = drawnLines().at(0);
    const C_point far = after.p1 == left ? after.p1 : after.p2;
    const C_point moved = after.p1 == left ? after.p2 : after.p1;
    EXPECT_EQ(far, left);
    EXPECT_NEAR(moved.x, left.x + 25, 1e-9);
    EXPECT_EQ(moved.y, left.y);
}

} // namespace
