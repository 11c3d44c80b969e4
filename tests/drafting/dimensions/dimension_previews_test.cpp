#include "drafting/dimensions/dimension_previews.h"

#include "controller/asm_data.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "support/preview_display.h"
#include "settings/settings.h"
#include "support/point_checks.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using DimensionPreviewTest = FeedbackTest;

// The outlines drawn as one closed run of moveTo and four lineTo: the text boxes.
int textBoxes(const std::vector<std::string> &lines)
{
    int boxes = 0;
    for (size_t i = 0; i + 4 < lines.size(); ++i)
        boxes += lines[i].rfind("moveTo", 0) == 0 &&
                 std::all_of(lines.begin() + static_cast<long>(i) + 1,
                             lines.begin() + static_cast<long>(i) + 5,
                             [](const std::string &l) { return l.rfind("lineTo", 0) == 0; }) &&
                 lines[i].substr(6) == lines[i + 4].substr(6);
    return boxes;
}

// The angle between two picked lines: the arc about their vertex runs through the cursor; the
// last state adds the value's text box.
TEST_F(DimensionPreviewTest, TheLineAnglePreviewsDrawTheArcAboutTheVertexThroughTheCursor)
{
    CLINE across(C_point(-50, 0), C_point(100, 0));
    CLINE up(C_point(20, -30), C_point(20, 100));
    C_asm_data data;
    data.appendElement(&across);
    data.appendElement(&up);
    data.pushPoint(C_point(50, 40));

    C_line_angle_dim_feedback line;
    line.feedback(&data, C_point(50, 40), feedbackRemove | feedbackDraw);
    ASSERT_FALSE(display.arcs.empty());
    expectNear(display.arcs[0].cp, C_point(20, 0));
    EXPECT_NEAR(display.arcs[0].rad, 50.0, 1e-9);
    EXPECT_EQ(textBoxes(display.lines), 0);

    display.arcs.clear();
    display.lines.clear();
    C_line_angle_dim_text_feedback text;
    text.feedback(&data, C_point(20, 70), feedbackRemove | feedbackDraw);
    ASSERT_FALSE(display.arcs.empty());
    expectNear(display.arcs[0].cp, C_point(20, 0));
    EXPECT_NEAR(display.arcs[0].rad, 70.0, 1e-9);
    EXPECT_EQ(textBoxes(display.lines), 1);
}

// An arc listed twice is measured about its own centre.
TEST_F(DimensionPreviewTest, TheAngleTextPreviewOfAnArcMeasuresItsOpening)
{
    CARC arc(C_point(10, 10), C_point(40, 10), C_point(10, 40));
    C_asm_data data;
    data.appendElement(&arc);
    data.appendElement(&arc);
    data.pushPoint(C_point(40, 40));
    C_line_angle_dim_text_feedback text;
    text.feedback(&data, C_point(50, 50), feedbackDraw);
    ASSERT_FALSE(display.arcs.empty());
    expectNear(display.arcs[0].cp, C_point(10, 10));
    EXPECT_NEAR(display.arcs[0].rad, std::sqrt(3200.0), 1e-9);
    EXPECT_EQ(textBoxes(display.lines), 1);
}

// The two points on one vertical, in the horizontal direction of the style: the preview shows
// the dimension the command makes, measuring their height along a vertical line through the
// cursor.
TEST_F(DimensionPreviewTest, ThePreviewOfPointsInLineWithAFixedDirectionMeasuresAcrossIt)
{
    settings().getDimStyle()->hv = 1;
    settings().getDimStyle()->angle = 0;
    C_asm_data data;
    collect(data, {{0, 50}, {0, 0}});
    C_dim_two_point_feedback two;
    two.feedback(&data, C_point(-20, 25), feedbackRemove | feedbackDraw);
    const auto line = std::find(display.lines.begin(), display.lines.end(), "moveTo -20 0");
    ASSERT_NE(line, display.lines.end());
    ASSERT_NE(line + 1, display.lines.end());
    EXPECT_EQ(line[1], "lineTo -20 50");
}

} // namespace
