#include "drafting/dimensions/dimension_checks.h"

#include "controller/asm_data.h"
#include "dimension/dimension.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class DimensionChecksTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "191\tparallel\n647\tarc length\n");
    }

    C_scripted_shell shell;
    C_asm_data data;
};

// The three-point commands by the style's direction bits: a horizontal or vertical style lets
// the first point serve as the second; an arc-length style is refused; any other asks for the
// second point.
TEST_F(DimensionChecksTest, TheThreePointStyleCheckLetsTheFirstPointServeTwiceOnlyWhenFixed)
{
    const struct
    {
        int hv;
        short answer;
        int points;
        Texts messages;
    } cases[] = {{0, 1, 1, {}},   {1, 0, 2, {}},    {2, 0, 2, {}},
                 {0x10, 1, 1, {"arc length"}}, {0x20, 1, 1, {}}, {0x22, 0, 2, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hv);
        data.clear();
        shell.messages.clear();
        settings().getDimStyle()->hv = static_cast<int8_t>(c.hv);
        data.pushPoint(C_point(3, 4));
        EXPECT_EQ(A_check_three_point_style().DoIt(&data, C_point(), 1002), c.answer);
        EXPECT_EQ(data.getPointCount(), c.points);
        EXPECT_EQ(*data.getPoint(0), C_point(3, 4));
        EXPECT_EQ(shell.messages, c.messages);
    }
}

// Two picked lines go on when they meet; parallel lines, or an arc-length style, clear the
// input and send the command back.
TEST_F(DimensionChecksTest, TheLinesMustMeetUnlessTheStyleMeasuresArcLength)
{
    CLINE across(C_point(0, 0), C_point(10, 0));
    CLINE up(C_point(5, -5), C_point(5, 5));
    CLINE parallel(C_point(0, 3), C_point(10, 3));
    const struct
    {
        const char *name;
        CLINE *second;
        int hv;
        short answer;
        Texts messages;
    } cases[] = {{"crossing", &up, 0, 0, {}},
                 {"parallel", &parallel, 0, 1, {"parallel"}},
                 {"arc length", &up, 0x10, 1, {"arc length"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        data.clear();
        shell.messages.clear();
        settings().getDimStyle()->hv = static_cast<int8_t>(c.hv);
        data.appendElement(&across);
        data.pushPoint(C_point(2, 1));
        data.appendElement(c.second);
        data.pushPoint(C_point(5, 2));
        EXPECT_EQ(A_check_lines_intersect().DoIt(&data, C_point(), 1002), c.answer);
        EXPECT_EQ(data.getPointCount(), c.answer == 0 ? 2 : 0);
        EXPECT_EQ(shell.messages, c.messages);
    }
    data.clear();
}

// Scales count as one strictly inside the ratio bounds.
TEST(IsRatioNearOne, ExcludesItsBounds)
{
    EXPECT_TRUE(isRatioNearOne(2.0, 2.0000019));
    EXPECT_FALSE(isRatioNearOne(0.999999, 1.0));
    EXPECT_FALSE(isRatioNearOne(1.000001, 1.0));
}

} // namespace
