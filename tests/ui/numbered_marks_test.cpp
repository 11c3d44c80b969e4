#include "annotation/coord_table_point.h"
#include "annotation/posnum.h"
#include "database/mark_numbers.h"
#include "elements/coord_point.h"
#include "elements/line.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A user marks a drawing: coordinate-table points, coordinate zero points and position-number
// balloons from the dimensioning menu, placed with clicks on the drawing area.
class NumberedMarksTest : public StartedProgramTest
{
protected:
    void startMark(int command) { ASSERT_TRUE(clickFurtherEntry("bemass", 20, command)); }
    // Clicks the drawing area at the pixel with the button; answers the drawing point there.
    C_point click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseMove(canvas(), at);
        QTest::mouseClick(canvas(), button, {}, at);
        return canvas()->pixelToWorld(at.x(), at.y());
    }
    // A line drawn with the main menu's line entry between the two pixels.
    CLINE *drawLine(QPoint from, QPoint to)
    {
        C_picture *entry = mainEntry(20, 2);
        EXPECT_NE(entry, nullptr);
        if (!entry)
            return nullptr;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        click(from);
        click(to);
        const std::vector<CLINE *> lines = drawnOfType<CLINE>();
        return lines.empty() ? nullptr : lines.back();
    }
};

TEST_F(NumberedMarksTest, ATablePointTakesItsPointAndItsLabelFromTwoClicks)
{
    startMark(114);
    const C_point point = click(QPoint(200, 200));
    const C_point label = click(QPoint(240, 170));
    click(QPoint(300, 200));
    click(QPoint(340, 170));

    EXPECT_TRUE(shell->messages.empty());
    const std::vector<C_coord_table_point *> points = drawnOfType<C_coord_table_point>();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->getPoint(), point);
    EXPECT_EQ(points[0]->getLabelPoint(), label);
    EXPECT_EQ(points[0]->getNumber(), 1);
    EXPECT_EQ(points[1]->getNumber(), 2);
    EXPECT_EQ(points[0]->getTableNumber(), markNumbers().currentCoordTableNumber);
}

// A right click on the line names it; the numbers advance by the step the parts list set.
TEST_F(NumberedMarksTest, BalloonsOnALineNameItAndCountOnByTheStep)
{
    CLINE *line = drawLine(QPoint(100, 300), QPoint(400, 300));
    ASSERT_NE(line, nullptr);
    markNumbers().posnumStep = 5;
    startMark(289);
    for (int x : {150, 250}) {
        click(QPoint(x, 300), Qt::RightButton);
        click(QPoint(x + 30, 250));
    }

    EXPECT_TRUE(shell->messages.empty());
    const std::vector<C_posnum *> balloons = drawnOfType<C_posnum>();
    ASSERT_EQ(balloons.size(), 2u);
    EXPECT_EQ(balloons[0]->getNumber(), 1);
    EXPECT_EQ(balloons[1]->getNumber(), 6);
    for (C_posnum *balloon : balloons)
        EXPECT_EQ(balloon->getReference(), line);
}

// The zero point's entry, clicked while a line chain is drawn, places one point and hands the
// chain back, which goes on from its last point.
TEST_F(NumberedMarksTest, AZeroPointPlacedDuringALineChainHandsTheChainBack)
{
    QTest::mouseClick(mainEntry(20, 3)->getLabelWidget(), Qt::LeftButton);
    const C_point first = click(QPoint(100, 100));
    startMark(277);
    const C_point zero = click(QPoint(200, 250));
    const C_point second = click(QPoint(300, 100));

    EXPECT_TRUE(shell->messages.empty());
    const std::vector<C_coord_point *> zeros = drawnOfType<C_coord_point>();
    ASSERT_EQ(zeros.size(), 1u);
    EXPECT_EQ(zeros[0]->getPosition(), zero);
    EXPECT_EQ(zeros[0]->getNumber(), markNumbers().currentCoordTableNumber);
    const std::vector<CLINE *> lines = drawnOfType<CLINE>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->getGeometry().p1, second);
    EXPECT_EQ(lines[0]->getGeometry().p2, first);
}

// Deleting takes the zero point clicked; a click on a table point leaves it.
TEST_F(NumberedMarksTest, DeletingTakesAZeroPointAndLeavesATablePoint)
{
    startMark(277);
    click(QPoint(200, 200));
    startMark(114);
    click(QPoint(350, 200));
    click(QPoint(380, 170));
    ASSERT_EQ(drawnOfType<C_coord_point>().size(), 1u);
    ASSERT_EQ(drawnOfType<C_coord_table_point>().size(), 1u);

    startMark(279);
    click(QPoint(350, 200));
    EXPECT_EQ(drawnOfType<C_coord_table_point>().size(), 1u);
    EXPECT_EQ(drawnOfType<C_coord_point>().size(), 1u);
    click(QPoint(200, 200));
    EXPECT_TRUE(drawnOfType<C_coord_point>().empty());
    EXPECT_EQ(drawnOfType<C_coord_table_point>().size(), 1u);
}

} // namespace
