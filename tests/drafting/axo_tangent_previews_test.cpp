#include "drafting/circles/ellipse_previews.h"
#include "drafting/tangents/tangent_previews.h"

#include "controller/asm_data.h"
#include "elements/ellipse.h"
#include "support/preview_display.h"
#include "settings/axonometry.h"
#include "support/plane_points.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// In every plane, the ellipse of the circle of radius 10 about (3, 4), or of an arc through three
// of its points, picked in the direction given, and the cursor 20 away in direction 0: the
// tangents touch the circle in the directions +-60 degrees, and the preview shows the one on the
// side of the pick, an arc's own point winning over a nearer one off it.
TEST_F(FeedbackTest, TangentFromTheCursorToTheEllipseOfAPlanesCircle)
{
    struct Case
    {
        const char *name;
        std::vector<double> arc; // three directions of the arc, empty for the full circle
        double pick;
        double cursorDistance;
        double axisTurn; // added to the ellipse's axis angle
        std::optional<double> touch;
    };
    const Case cases[] = {
        {"picked above", {}, 90, 20, 0, 60},
        {"picked below", {}, 270, 20, 0, -60},
        {"nearer point off the arc", {-90, -30, 30}, 20, 20, 0, -60},
        {"both points off the arc", {100, 180, 250}, 180, 20, 0, std::nullopt},
        {"cursor inside", {}, 90, 3, 0, std::nullopt},
        {"axis in no plane's direction", {}, 90, 20, 1e-11, std::nullopt},
    };
    axonometry().setMode(1);
    for (int plane : {5, 6, 7}) {
        axonometry().setPlane(static_cast<int16_t>(plane));
        for (const Case &c : cases) {
            SCOPED_TRACE("plane " + std::to_string(plane) + ", " + c.name);
            display.drawn.clear();
            C_ellipse_geometry shape = planeCircle(inCurrentPlane(0, 0), inCurrentPlane(0));
            if (!c.arc.empty())
                shape = CELLIPSE(arcOf(shape, inCurrentPlane(c.arc[0]), inCurrentPlane(c.arc[1]),
                                       inCurrentPlane(c.arc[2])))
                            .getGeometry();
            shape.ang += c.axisTurn;
            CELLIPSE ellipse(shape);
            C_asm_data data;
            collect(data, {inCurrentPlane(c.pick)});
            data.appendElement(&ellipse);
            const C_point cursor = inCurrentPlane(0, c.cursorDistance);
            C_axo_tangent_feedback().feedback(&data, cursor, feedbackDraw);
            ASSERT_EQ(display.drawn.size(), c.touch ? 1u : 0u);
            if (c.touch) {
                // the isometry's ellipses have a ratio a little below the square root of 3
                EXPECT_NEAR(display.drawn[0].line.p1.distance(inCurrentPlane(*c.touch)), 0, 1e-3);
                EXPECT_EQ(display.drawn[0].line.p2, cursor);
            }
        }
    }
}

} // namespace
