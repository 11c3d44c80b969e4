#include "drafting/tangents/tangent_commands.h"

#include "support/command_run.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/axis_ellipse.h"
#include "elements/ellipse.h"
#include "settings/axonometry.h"
#include "support/drawn_lines.h"
#include "support/plane_points.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class PlaneTangentCommandsTest : public CommandRunTest
{
protected:
    PlaneTangentCommandsTest() : CommandRunTest({5, 6, 7, 8, 19, 78, 79, 397, 398, 417, 436, 437})
    {
    }

    void clickAt(const C_point &p) { click(p.x, p.y); }
};

// In every plane, a circle of radius 10 about (3, 4) drawn with command 5, or an arc through
// three of its points with command 8, then command 30: the ellipse is picked, then the point 20
// away in direction 0, from which the tangents touch the circle in the directions +-60 degrees.
// The one on the side of the pick is drawn; an arc's own points win over a nearer one off it, also
// in the plane whose axes turn clockwise on the sheet.
TEST_F(PlaneTangentCommandsTest, TangentFromAPointToTheEllipseOfAPlanesCircle)
{
    struct Case
    {
        const char *name;
        std::vector<double> arc; // three directions of the arc, empty for the full circle
        double pick;
        double throughDistance;
        std::optional<double> touch;
        Texts prompts;
    };
    const Case cases[] = {
        {"picked above", {}, 90, 20, 60, {}},
        {"picked below", {}, 270, 20, -60, {}},
        {"nearer point off the arc", {-90, -30, 30}, 20, 20, -60, {}},
        {"both points off the arc", {100, 180, 250}, 180, 20, std::nullopt, {}},
        {"through point inside", {}, 90, 3, std::nullopt, {"m78"}},
    };
    axonometry().setMode(1);
    for (int plane : {5, 6, 7}) {
        axonometry().setPlane(static_cast<int16_t>(plane));
        for (const Case &c : cases) {
            SCOPED_TRACE("plane " + std::to_string(plane) + ", " + c.name);
            newDrawing();
            if (c.arc.empty()) {
                start(5);
                clickAt(inCurrentPlane(0, 0));
                clickAt(inCurrentPlane(0));
            } else {
                start(8);
                for (double direction : c.arc)
                    clickAt(inCurrentPlane(direction));
            }
            ASSERT_EQ(countOfType(CELLIPSE::typeCode), 1);
            start(30);
            shell.prompts.clear();
            clickAt(inCurrentPlane(c.pick));
            ASSERT_EQ(state(), 1);
            const C_point through = inCurrentPlane(0, c.throughDistance);
            clickAt(through);

            const std::vector<C_line_geometry> made = drawnLines();
            ASSERT_EQ(made.size(), c.touch ? 1u : 0u);
            if (c.touch) {
                // the isometry's ellipses have a ratio a little below the square root of 3
                EXPECT_NEAR(made[0].p1.distance(inCurrentPlane(*c.touch)), 0, 1e-3);
                EXPECT_NEAR(made[0].p2.distance(through), 0, 1e-9);
            }
            Texts prompts{"m437"};
            prompts.insert(prompts.end(), c.prompts.begin(), c.prompts.end());
            prompts.push_back("m436");
            EXPECT_EQ(shell.prompts, prompts);
            EXPECT_EQ(state(), 0);
        }
    }
}

// Command 30 picks the ellipses of the planes in the axonometric mode and the circles and arcs
// otherwise.
TEST_F(PlaneTangentCommandsTest, TheModeChoosesWhatTheTangentCommandPicks)
{
    struct Case
    {
        const char *name;
        C_geometric *(*make)();
        bool takenInPlanes, takenOrdinary;
    };
    const Case cases[] = {
        {"arc", []() -> C_geometric * { return new CARC(C_point(0, 0), 10); }, false, true},
        {"circle with centre lines",
         []() -> C_geometric * { return new C_axis_circle(C_point(0, 0), 10); }, false, true},
        {"ellipse",
         []() -> C_geometric * {
             return new CELLIPSE(C_ellipse_geometry({0, 0}, 10, 5, 0, 0, 8.0));
         },
         true, false},
        {"ellipse with centre lines",
         []() -> C_geometric * {
             return new C_axis_ellipse(C_ellipse_geometry({0, 0}, 10, 5, 0, 0, 8.0));
         },
         true, false},
        {"line", []() -> C_geometric * { return new CLINE(C_point(10, -5), C_point(10, 5)); },
         false, false},
    };
    for (const Case &c : cases) {
        for (const bool planes : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (planes ? " in the planes" : " ordinary"));
            newDrawing();
            database->add(c.make());
            axonometry().setMode(planes ? 1 : 0);
            start(30);
            click(10, 0);
            EXPECT_EQ(state(), (planes ? c.takenInPlanes : c.takenOrdinary) ? 1 : 0);
        }
    }
}

} // namespace
