/*
 * Drives two commands of the extras menu on one drawing and judges them by the lines drawn
 * afterwards. The checks rely on the order of those lines: the dashed line comes first, the
 * crosses follow, and once it is split its dashes stand behind the crosses.
 */
#include "database/database.h"
#include "elements/line.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using CrossStyleTest = StartedProgramTest;

C_point middle(const C_line_geometry &line)
{
    return (line.p1 + line.p2) * 0.5;
}

// Through the menu "Extras": two crosses on a grid of the asked spacing, then a dashed line picked
// and split into its dashes.
TEST_F(CrossStyleTest, CrossesOnAGridAndADashedLineSplitFromTheExtrasMenu)
{
    auto *dashed = new CLINE(canvas()->pixelToWorld(150, 400), canvas()->pixelToWorld(450, 400));
    dashed->setLineType(4);
    currentDatabase()->add(dashed);
    // The path is copied now, as the split replaces the line.
    const C_line_geometry path = dashed->getGeometry();
    // The grid spacing is the world length of 60 pixels.
    const double spacing =
        canvas()->pixelToWorld(200, 200).distance(canvas()->pixelToWorld(260, 200));
    char answer[32];
    std::snprintf(answer, sizeof answer, "%.6f", spacing);
    // The command asks as it starts, so both answers are queued before its entry is clicked.
    shell->answer("0");
    shell->answer(answer);

    ASSERT_TRUE(clickFurtherEntry("extra", 20, 131));
    clickCanvas(200, 200);
    // Column 255 is 55 pixels from the first cross and row 205 is 5 off; the grid draws them to 60
    // and 0.
    clickCanvas(255, 205);
    std::vector<C_line_geometry> lines = drawnLines();
    // The dashed line and two lines for each cross: 1 and 2, then 3 and 4.
    ASSERT_EQ(lines.size(), 5u);
    const C_point first = middle(lines[1]), second = middle(lines[3]);
    EXPECT_NEAR(lines[1].p1.distance(lines[1].p2), 5, 1e-9);
    EXPECT_NEAR(second.x - first.x, spacing, 1e-6);
    EXPECT_NEAR(second.y - first.y, 0, 1e-6);

    ASSERT_TRUE(clickFurtherEntry("extra", 20, 141));
    clickCanvas(300, 400);
    lines = drawnLines();
    ASSERT_GT(lines.size(), 6u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(lines[i].p1.distance(lines[i].p2), 5, 1e-9) << i;
    for (auto dash = lines.begin() + 4; dash != lines.end(); ++dash) {
        EXPECT_NEAR(dash->p1.y, path.p1.y, 1e-9);
        EXPECT_NEAR(dash->p2.y, path.p1.y, 1e-9);
        EXPECT_LT(dash->p1.distance(dash->p2), path.p1.distance(path.p2) / 2);
    }
    for (CLINE *line : drawnOfType<CLINE>())
        EXPECT_EQ(line->getLineType(), 0);
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
