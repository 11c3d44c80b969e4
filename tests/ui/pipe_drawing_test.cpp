#include "elements/arc.h"
#include "settings/settings.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class PipeDrawingTest : public StartedProgramTest
{
protected:
    // The centre lines of the pipes drawn (line type 2), or their walls, oldest first.
    static std::vector<C_line_geometry> pipeLines(bool centre)
    {
        std::vector<C_line_geometry> found;
        for (CLINE *line : drawnOfType<CLINE>())
            if ((line->getLineType() == 2) == centre)
                found.push_back(line->getGeometry());
        return found;
    }
    static void expectNear(const C_point &actual, const C_point &expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-6);
        EXPECT_NEAR(actual.y, expected.y, 1e-6);
    }
};

// From the extras menu a user draws a pipe run of nominal width 2 between two points, then a
// chain that turns a corner with a bend and ends where its last point is given twice.
TEST_F(PipeDrawingTest, TheExtrasMenuDrawsAPipeRunAndAChainWithABend)
{
    shell->answer("2");
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 132));
    const C_point a = moveAndClick(QPoint(100, 300));
    const C_point b = moveAndClick(QPoint(300, 300));
    ASSERT_EQ(pipeLines(true).size(), 1u);
    expectNear(pipeLines(true)[0].p1, a);
    expectNear(pipeLines(true)[0].p2, b);
    const double half = 2.0 / (2.0 * settings().getScale() * settings().getUnitFactor());
    const std::vector<C_line_geometry> walls = pipeLines(false);
    ASSERT_EQ(walls.size(), 2u);
    for (const C_line_geometry &wall : walls) {
        EXPECT_NEAR(std::fabs(wall.p1.y - a.y), half, 1e-6);
        EXPECT_NEAR(std::fabs(wall.p2.y - a.y), half, 1e-6);
    }

    shell->answer("2");
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 135));
    const C_point start = moveAndClick(QPoint(100, 500));
    moveAndClick(QPoint(400, 500));
    const C_point end = moveAndClick(QPoint(400, 350));
    EXPECT_EQ(drawnOfType<CARC>().size(), 3u) << "the bend's walls and centre";
    moveAndClick(QPoint(400, 350));
    const std::vector<C_line_geometry> centres = pipeLines(true);
    ASSERT_EQ(centres.size(), 3u);
    expectNear(centres[1].p1, start);
    EXPECT_NEAR(centres[1].p2.y, start.y, 1e-6);
    EXPECT_NEAR(centres[2].p1.x, end.x, 1e-6);
    expectNear(centres[2].p2, end);
    EXPECT_TRUE(shell->messages.empty());
    EXPECT_EQ(settings().getPipeNominalWidth(), 2.0);
}

// From the extras menu a user draws a pipe bend given by a start, a direction and a target, then
// a chain whose corner gets mitred walls instead of a bend.
TEST_F(PipeDrawingTest, TheExtrasMenuDrawsABendAndAChainWithAMitredCorner)
{
    shell->answer("2");
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 133));
    moveAndClick(QPoint(100, 300));
    moveAndClick(QPoint(200, 300));
    moveAndClick(QPoint(300, 200));
    EXPECT_EQ(drawnOfType<CARC>().size(), 3u) << "the bend's walls and centre";

    shell->answer("2");
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 136));
    const C_point start = moveAndClick(QPoint(100, 500));
    moveAndClick(QPoint(400, 500));
    const C_point end = moveAndClick(QPoint(400, 350));
    moveAndClick(QPoint(400, 350));
    EXPECT_EQ(drawnOfType<CARC>().size(), 3u) << "a mitred corner has no bend";
    const std::vector<C_line_geometry> centres = pipeLines(true);
    ASSERT_GE(centres.size(), 2u);
    expectNear(centres.front().p1, start);
    expectNear(centres.back().p2, end);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
