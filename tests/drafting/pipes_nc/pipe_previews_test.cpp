#include "drafting/pipes_nc/pipe_previews.h"

#include "controller/asm_data.h"
#include "elements/construct_helper.h"
#include "elements/line.h"
#include "support/preview_display.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

class PipePreviewTest : public FeedbackTest
{
protected:
    void SetUp() override
    {
        FeedbackTest::SetUp();
        settings().setPipeNominalWidth(2.0);
    }

    // The centre lines drawn (line type 2), or the walls: every other segment.
    std::vector<C_preview_display::Drawn> drawnLines(bool centre) const
    {
        std::vector<C_preview_display::Drawn> found;
        for (const C_preview_display::Drawn &d : display.drawn)
            if ((d.pen.lineType == 2) == centre)
                found.push_back(d);
        return found;
    }
};

// A run from (0, 0) toward (10, 0): its walls lie half the width, in drawing units, above and
// below, at the next motion after the width or the scale changed.
TEST_F(PipePreviewTest, RunWidthFollowsTheNominalWidthAndTheScale)
{
    struct Case
    {
        double width, scale, half;
    };
    const Case cases[] = {{2, 1, 1}, {6, 1, 3}, {6, 2, 1.5}};
    C_pipe_run_feedback preview;
    C_asm_data data;
    collect(data, {{0, 0}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        display.drawn.clear();
        settings().setPipeNominalWidth(c.width);
        settings().setScale(c.scale);
        preview.feedback(&data, {10, 0}, feedbackDraw | feedbackRemove);
        expectSegments(drawnLines(false), {{{0, c.half}, {10, c.half}}, {{0, -c.half}, {10, -c.half}}});
    }
}

// After a line the first point was taken on, the run keeps the line's direction half a width
// beside it whatever the cursor's side offset; only its length follows the cursor.
TEST_F(PipePreviewTest, RunAfterALineStaysOnTheLinesDirection)
{
    CLINE line(C_point(-10, 0), C_point(0, 0));
    C_asm_data data;
    collect(data, {{-0.1, 0}});
    data.setKeptElement(&line);
    for (const C_point cursor : {C_point(20, 7), C_point(20, -30)}) {
        display.drawn.clear();
        C_pipe_run_feedback().feedback(&data, cursor, feedbackDraw);
        expectSegments(drawnLines(true), {{{0, 1}, {20, 1}}});
    }
}

// In a coordinate system turned by 30 degrees every straight piece of a corner preview lies on
// its axes, wherever the corner point and the cursor are.
TEST_F(PipePreviewTest, CornerPreviewsLieOnTheRotatedAxes)
{
    settings().setCoordRotation(pi / 6);
    for (const bool mitre : {false, true}) {
        SCOPED_TRACE(mitre ? "mitre" : "bend");
        display.drawn.clear();
        C_asm_data data;
        collect(data, {{0, 0}, {40, 20}});
        if (mitre)
            C_pipe_line_feedback().feedback(&data, {20, 50}, feedbackDraw);
        else
            C_pipe_element_feedback().feedback(&data, {20, 50}, feedbackDraw);
        const std::vector<C_preview_display::Drawn> centres = drawnLines(true);
        ASSERT_GE(centres.size(), 2u);
        for (const C_preview_display::Drawn &centre : centres) {
            const double turn = centre.line.p1.angleTo(centre.line.p2) - pi / 6;
            EXPECT_NEAR(std::remainder(turn, pi / 2), 0.0, 1e-9) << turn;
        }
    }
}

// The preview's bend takes the construction angle as its span, and leaves the angle for the bend
// the step then makes.
TEST_F(PipePreviewTest, BendPreviewLeavesTheConstructionAngle)
{
    constructHelper().setAngle(pi / 4);
    C_asm_data data;
    collect(data, {{0, 0}, {10, 0}});
    C_pipe_arc_feedback preview;
    preview.feedback(&data, {20, 20}, feedbackDraw);
    preview.feedback(&data, {30, 20}, feedbackDraw | feedbackRemove);
    ASSERT_FALSE(display.arcs.empty());
    for (const C_arc_geometry &arc : display.arcs)
        EXPECT_NEAR(std::fabs(arc.span), pi / 4, 1e-9);
    EXPECT_EQ(constructHelper().getAngle(), pi / 4);
}

TEST_F(PipePreviewTest, CrossLineIsSquareToTheCursorDirection)
{
    C_asm_data data;
    collect(data, {{5, 5}});
    C_pipe_cross_feedback().feedback(&data, {5, 20}, feedbackDraw);
    expectSegments(display.drawn, {{{6, 5}, {4, 5}}});
}

} // namespace
