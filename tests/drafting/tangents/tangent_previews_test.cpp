#include "drafting/tangents/tangent_previews.h"

#include "controller/asm_data.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "support/preview_display.h"

#include <numbers>
#include <optional>

namespace {

using std::numbers::pi;

// A circle of radius 3 about the origin seen from the cursor at (5, 0): the tangents touch at
// (1.8, +-2.4).
TEST_F(FeedbackTest, TangentTouchesThePickedArcOnThePickedSide)
{
    struct Case
    {
        const char *name;
        C_arc_geometry arc;
        C_point pick, cursor;
        std::optional<C_point> touch;
    };
    const C_arc_geometry circle({0, 0}, 3, 0, 2 * pi);
    const Case cases[] = {
        {"picked above", circle, {0, 3}, {5, 0}, C_point(1.8, 2.4)},
        {"picked below", circle, {0, -3}, {5, 0}, C_point(1.8, -2.4)},
        // the lower right quarter: the point nearer the pick is off the arc and gives way
        {"other point off the arc", C_arc_geometry({0, 0}, 3, -pi / 2, pi / 2), {0, 3}, {5, 0},
         C_point(1.8, -2.4)},
        {"both off the arc", C_arc_geometry({0, 0}, 3, pi / 2, pi / 2), {0, 3}, {5, 0},
         std::nullopt},
        {"cursor inside", circle, {0, 3}, {1, 0}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        display.drawn.clear();
        CARC arc(c.arc);
        C_asm_data data;
        collect(data, {c.pick});
        data.appendElement(&arc);
        C_tangent_feedback().feedback(&data, c.cursor, feedbackDraw);
        if (c.touch)
            expectSegments(display.drawn, {{*c.touch, c.cursor}});
        else
            EXPECT_TRUE(display.drawn.empty());
    }
}

// A picked line has no tangent: the old preview goes, no new one is drawn.
TEST_F(FeedbackTest, TangentToALineShowsNothing)
{
    CLINE line(C_point(0, 0), C_point(4, 0));
    C_asm_data data;
    collect(data, {{1, 0}});
    data.appendElement(&line);
    C_tangent_feedback().feedback(&data, C_point(5, 5), feedbackDraw);
    EXPECT_TRUE(display.drawn.empty());
}

} // namespace
