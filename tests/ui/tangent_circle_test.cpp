#include "database/database.h"
#include "database/group.h"
#include "elements/arc.h"
#include "settings/settings.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

std::vector<CARC *> drawnCircles()
{
    std::vector<CARC *> found;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == CARC::typeCode)
            found.push_back(static_cast<CARC *>(element));
    return found;
}

class TangentCircleTest : public StartedProgramTest
{
protected:
    void clickCanvas(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(frame().getCanvas(), button, {}, QPoint(x, y));
    }
    void drawLine(QPoint from, QPoint to)
    {
        clickCanvas(from.x(), from.y());
        QTest::mouseMove(frame().getCanvas(), (from + to) / 2);
        clickCanvas(to.x(), to.y());
    }
    // Whether the canvas shows every pixel of the segment (within one pixel of it) in another
    // colour than the background.
    bool shownWhole(QPoint from, QPoint to)
    {
        const QImage shown = frame().getCanvas()->grab().toImage();
        const QRgb background = shown.pixel(1, shown.height() - 2);
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        for (int i = 0; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            bool marked = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    marked |= shown.pixel(at + QPoint(dx, dy)) != background;
            if (!marked)
                return false;
        }
        return true;
    }
};

// Three lines drawn by their menu entry, then the circle entry of the editing menu: the three
// sides are picked, the middle button shows the next solution and the left one takes it.
TEST_F(TangentCircleTest, TouchesThreeDrawnLinesWithTheChosenSolution)
{
    C_picture *line = mainEntry(20, 2);
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line->getLabelWidget(), Qt::LeftButton);
    drawLine({100, 300}, {300, 300});
    drawLine({300, 300}, {100, 150});
    drawLine({100, 150}, {100, 300});
    ASSERT_EQ(drawnLines().size(), 3u);

    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 195));
    clickCanvas(200, 300);
    clickCanvas(200, 225);
    clickCanvas(100, 225);
    ASSERT_EQ(settings().getCandidateCount(), 8) << "four circles, each found twice";
    C_geometric *first = settings().getCandidate();
    for (int i = 0; i < 8; ++i)
        clickCanvas(400, 400, Qt::MiddleButton);
    ASSERT_EQ(settings().getCandidate(), first) << "after the last comes the first";
    clickCanvas(400, 400, Qt::MiddleButton);
    ASSERT_NE(settings().getCandidate(), first);
    // The solutions stepped away from leave the sides they touched whole on the screen.
    EXPECT_TRUE(shownWhole({100, 300}, {300, 300}));
    EXPECT_TRUE(shownWhole({300, 300}, {100, 150}));
    EXPECT_TRUE(shownWhole({100, 150}, {100, 300}));
    const C_arc_geometry shown = static_cast<CARC *>(settings().getCandidate())->getGeometry();
    clickCanvas(400, 400);

    EXPECT_TRUE(shell->messages.empty());
    EXPECT_EQ(settings().getCandidateCount(), 0);
    const std::vector<CARC *> circles = drawnCircles();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->getGeometry().cp, shown.cp);
    EXPECT_EQ(circles[0]->getGeometry().rad, shown.rad);
    for (const C_line_geometry &side : drawnLines()) {
        CLINE sideLine(side);
        EXPECT_NEAR(sideLine.lot(shown.cp), shown.rad, 1e-6);
    }
}

} // namespace
