#include "drafting/dimensions/element_dimension_previews.h"

#include "controller/asm_data.h"
#include "support/preview_display.h"
#include "settings/settings.h"
#include "support/point_checks.h"

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

class ElementDimensionPreviewTest : public FeedbackTest
{
protected:
    void SetUp() override
    {
        FeedbackTest::SetUp();
        keptHv = settings().getDimStyle()->hv;
    }
    void TearDown() override
    {
        settings().getDimStyle()->hv = keptHv;
        FeedbackTest::TearDown();
    }

private:
    int8_t keptHv = 0;
};

// Three points spanning more than a half turn: the driving angle shows the other way round,
// from where the three-point arc ended.
TEST_F(ElementDimensionPreviewTest, TheDrivingAngleShowsTheSmallerWayRound)
{
    const double span = 4.0;
    C_asm_data data;
    data.pushPoint(C_point(0, 0));
    data.pushPoint(C_point(10, 0));
    data.pushPoint(C_point(10 * std::cos(span), 10 * std::sin(span)));
    C_driving_angle_feedback preview;
    preview.feedback(&data, C_point(0, 30), feedbackRemove | feedbackDraw);
    ASSERT_FALSE(display.arcs.empty());
    const C_arc_geometry &arc = display.arcs[0];
    expectNear(arc.cp, C_point(0, 0));
    EXPECT_NEAR(arc.rad, 30.0, 1e-9);
    EXPECT_NEAR(std::fabs(arc.span), 2 * pi - span, 1e-9);
    const double start = arc.span >= 0 ? arc.start : arc.start + arc.span;
    EXPECT_NEAR(std::remainder(start - span, 2 * pi), 0.0, 1e-9);
}

// Under a horizontal style the three-point angle's reference leg runs horizontally through the
// vertex: its arc lies as far from the vertex as the first leg point lies across (30), not as
// far as it lies away (50).
TEST_F(ElementDimensionPreviewTest, AHorizontalStyleHoldsTheThreePointAngleReferenceLeg)
{
    C_asm_data data;
    data.pushPoint(C_point(0, 0));
    data.pushPoint(C_point(30, 40));
    double radius[2] = {};
    for (const int8_t hv : {0, 1}) {
        settings().getDimStyle()->hv = hv;
        display.arcs.clear();
        C_three_point_angle_feedback preview;
        preview.feedback(&data, C_point(-20, 50), feedbackRemove | feedbackDraw);
        ASSERT_FALSE(display.arcs.empty());
        expectNear(display.arcs[0].cp, C_point(0, 0));
        radius[hv] = display.arcs[0].rad;
    }
    EXPECT_NEAR(radius[0] - radius[1], 20.0, 1e-9);
}

} // namespace
