/*
 * Drives the commands that turn the coordinates (53), set the dimension direction (267), and move
 * the zero point (42) and the grid origin (39), then reads the outcome from the settings. Most
 * tests start a command by number and click in the drawing; the refusal test calls DoIt on the two
 * direction steps itself, with an element they cannot use. Values are preset before a command
 * wherever the test must tell "unchanged" from "set".
 */
#include "drafting/marks_points/coordinate_system_commands.h"

#include "drafting/marks_points/coordinate_system_steps.h"
#include "annotation/hatch.h"
#include "drafting/setting_commands_fixture.h"
#include "controller/asm_data.h"
#include "devices/key_codes.h"
#include "database/element_lists.h"
#include "elements/arc.h"
#include "elements/construction_line.h"
#include "settings/axonometry.h"
#include "settings/coord_display.h"
#include "settings/layer_table.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

// The rotation follows the picked line or arc, folded into [-pi/2, pi/2]; the same line gives
// the dimension direction of command 267, folded into (-pi/2, pi/2] so that a vertical dimension
// text reads from the right whichever way the line was drawn.
TEST_F(GeneralCommandsTest, RotationAndDirectionFollowThePickedElementFolded)
{
    struct Case
    {
        const char *name;
        C_geometric *element;
        C_point pick;
        double rotation;
        double direction;
    };
    constexpr double pi = std::numbers::pi;
    // The first line points at -3 pi / 4, and half a turn more gives pi / 4. The downward vertical
    // stays at -pi / 2 as a rotation but becomes pi / 2 as a direction, the one case where the two
    // differ. The horizontal line points at pi and folds to 0, the construction line at 3 pi / 4
    // and folds to -pi / 4.
    const Case cases[] = {
        {"line drawn to the lower left", new CLINE(C_point(0, 0), C_point(-100, -100)),
         C_point(-50, -50), pi / 4, pi / 4},
        {"vertical line drawn downwards", new CLINE(C_point(300, 100), C_point(300, 0)),
         C_point(300, 50), -pi / 2, pi / 2},
        {"vertical line drawn upwards", new CLINE(C_point(400, 0), C_point(400, 100)),
         C_point(400, 50), pi / 2, pi / 2},
        {"horizontal line drawn to the left", new CLINE(C_point(700, 0), C_point(500, 0)),
         C_point(600, 0), 0, 0},
        {"construction line", new C_construction_line(C_point(100, 100), C_point(0, 200)),
         C_point(100, 100), -pi / 4, -pi / 4},
    };
    settings().setShowAuxiliary(1);
    for (const Case &c : cases) {
        add(c.element);
        // Cleared for each case, so that the check for a rotation cannot pass on what the case
        // before left behind.
        settings().clearCoordRotation();
        start(53);
        click(c.pick.x, c.pick.y);
        // The horizontal line needs this check: its angle is 0, yet the coordinates count as
        // rotated.
        EXPECT_TRUE(settings().isCoordRotated()) << c.name;
        EXPECT_NEAR(settings().getCoordRotation(), c.rotation, 1e-12) << c.name;

        start(267);
        click(c.pick.x, c.pick.y);
        EXPECT_NEAR(settings().getDimStyle()->angle, c.direction, 1e-12) << c.name;
        EXPECT_EQ(settings().getDimStyle()->hv, 32) << c.name;
        // The element leaves the drawing before the next case, so each pick meets only its own
        // element; c.element is not used after this.
        database->erase(c.element);
    }
    EXPECT_TRUE(shell.messages.empty());
}

// An arc gives its tangent at the end nearer to the pick; a full circle changes nothing.
TEST_F(GeneralCommandsTest, AnArcTurnsTheCoordinatesToItsTangentAtTheNearerEnd)
{
    // The arc runs from (100, 0) to (0, 100); the full circle lies apart from it around (500, 0).
    add(new CARC(C_arc_geometry(C_point(0, 0), 100, 0, std::numbers::pi / 2)));
    add(new CARC(C_point(500, 0), 100));
    struct Case
    {
        C_point pick;
        double rotation;
    };
    // (95, 30) is nearer to the end (100, 0), where the tangent is vertical, and (30, 95) to the
    // end (0, 100), where it is horizontal. (600, 0) lies on the full circle, so the preset 0.3
    // remains.
    const Case cases[] = {{{95, 30}, std::numbers::pi / 2}, {{30, 95}, 0}, {{600, 0}, 0.3}};
    for (const Case &c : cases) {
        settings().setCoordRotation(0.3);
        start(53);
        click(c.pick.x, c.pick.y);
        EXPECT_NEAR(settings().getCoordRotation(), c.rotation, 1e-12) << c.pick.x;
    }
}

// Elements a step cannot take a direction from: message 166, answer 1, nothing changes.
TEST_F(GeneralCommandsTest, DirectionStepsRefuseOtherElementsWithMessage166)
{
    // A group is neither line nor arc. It is declared outside the loop and so outlives each
    // C_asm_data that is given its address.
    C_group group;
    settings().setCoordRotation(0.3);
    settings().getDimStyle()->angle = 0.2;
    const std::unique_ptr<A_handler> steps[] = {std::make_unique<A_rotation_from_element>(),
                                                std::make_unique<A_angle_from_line>()};
    for (const auto &step : steps) {
        C_asm_data data;
        data.pushPoint(C_point(50, 0));
        data.appendElement(&group);
        EXPECT_EQ(step->DoIt(&data, C_point(50, 0), leftButton), 1);
    }
    // One message from each step, in the order they ran.
    EXPECT_EQ(shell.messages, (Texts{"m166", "m166"}));
    EXPECT_DOUBLE_EQ(settings().getCoordRotation(), 0.3);
    EXPECT_DOUBLE_EQ(settings().getDimStyle()->angle, 0.2);
    // A direction that is taken sets hv to 32, as command 267 does above; a refused one must leave
    // it at 0.
    EXPECT_EQ(settings().getDimStyle()->hv, 0);
}

// The axonometric mode ends when command 53 starts, before any input, and its display gives way.
TEST_F(GeneralCommandsTest, RotatingCoordinatesSwitchesTheAxonometricModeOff)
{
    settings().setCoordSystem(2);
    settings().setCoordDisplay(std::make_unique<C_axo_coord_display>());
    axonometry().setMode(1);
    start(53);
    EXPECT_EQ(axonometry().getMode(), 0);
    // The cast on the address gives null for any other display instead of throwing. With
    // coordinate system 2 set, the polar display takes over from the axonometric one.
    EXPECT_NE(dynamic_cast<const C_polar_coord_display *>(&settings().getCoordDisplay()), nullptr);
}

TEST_F(GeneralCommandsTest, ZeroPointAndGridOriginMoveToTheGivenPoint)
{
    // A copy from before the first command, to show that moving the zero point leaves the grid
    // alone.
    const C_point gridOrigin = settings().getGridParams()->origin;
    start(42);
    EXPECT_EQ(shell.prompts.back(), "m131");
    click(30, 40);
    EXPECT_EQ(settings().getOrigin(), C_point(30, 40));
    // The latest point reads (0, 0), not the clicked (30, 40): the new zero point as seen from
    // itself.
    EXPECT_EQ(pointerModifier().latestPoint, C_point(0, 0));
    EXPECT_EQ(settings().getGridParams()->origin, gridOrigin);

    start(39);
    EXPECT_EQ(shell.prompts.back(), "m121");
    click(-20, 15);
    // The grid origin is kept as clicked. Counted from the zero point (30, 40) it would be (-50,
    // -25).
    EXPECT_EQ(settings().getGridParams()->origin, C_point(-20, 15));
    EXPECT_EQ(settings().getOrigin(), C_point(30, 40));
}

} // namespace
