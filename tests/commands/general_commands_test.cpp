#include "commands/general_commands.h"

#include "actions/coordinate_system_steps.h"
#include "annotation/hatch.h"
#include "command_run.h"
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

using Elements = std::vector<C_geometric *>;

class GeneralCommandsTest : public ExactClickRunTest
{
protected:
    GeneralCommandsTest()
        : ExactClickRunTest({1,   23,  56,  86,  87,  88,  96,  97,   121,  131, 166,
                             211, 257, 371, 377, 452, 453, 454, 455,  456,  457, 489,
                             627, 629, 1158, 1288, 1470, 1490})
    {
    }

    template <class T> T *add(T *element, int layer = 1)
    {
        element->setLayer(layer);
        database->add(element);
        return element;
    }
    // A group of two lines, (0, bottom) to (100, bottom) and 50 above, on the layer.
    C_group *addGroup(int layer = 1, double bottom = 0)
    {
        auto *group = new C_group;
        for (double y : {bottom, bottom + 50}) {
            auto *line = new CLINE(C_point(0, y), C_point(100, y));
            line->setLayer(layer);
            line->link(group);
            group->growBox(line);
        }
        group->setLayer(layer);
        database->add(group);
        return group;
    }
    Elements selection() { return ::elementsOf(database->getTmpList()); }
    static void lockLayer(int layer)
    {
        settings().getLayerTable().setState(layer, C_layer_table::displayOnly);
    }
};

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
        settings().clearCoordRotation();
        start(53);
        click(c.pick.x, c.pick.y);
        EXPECT_TRUE(settings().isCoordRotated()) << c.name;
        EXPECT_NEAR(settings().getCoordRotation(), c.rotation, 1e-12) << c.name;

        start(267);
        click(c.pick.x, c.pick.y);
        EXPECT_NEAR(settings().getDimStyle()->angle, c.direction, 1e-12) << c.name;
        EXPECT_EQ(settings().getDimStyle()->hv, 32) << c.name;
        database->erase(c.element);
    }
    EXPECT_TRUE(shell.messages.empty());
}

// An arc gives its tangent at the end nearer to the pick; a full circle changes nothing.
TEST_F(GeneralCommandsTest, AnArcTurnsTheCoordinatesToItsTangentAtTheNearerEnd)
{
    add(new CARC(C_arc_geometry(C_point(0, 0), 100, 0, std::numbers::pi / 2)));
    add(new CARC(C_point(500, 0), 100));
    struct Case
    {
        C_point pick;
        double rotation;
    };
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
    EXPECT_EQ(shell.messages, (Texts{"m166", "m166"}));
    EXPECT_DOUBLE_EQ(settings().getCoordRotation(), 0.3);
    EXPECT_DOUBLE_EQ(settings().getDimStyle()->angle, 0.2);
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
    EXPECT_NE(dynamic_cast<const C_polar_coord_display *>(&settings().getCoordDisplay()), nullptr);
}

TEST_F(GeneralCommandsTest, ZeroPointAndGridOriginMoveToTheGivenPoint)
{
    const C_point gridOrigin = settings().getGridParams()->origin;
    start(42);
    EXPECT_EQ(shell.prompts.back(), "m131");
    click(30, 40);
    EXPECT_EQ(settings().getOrigin(), C_point(30, 40));
    EXPECT_EQ(pointerModifier().latestPoint, C_point(0, 0));
    EXPECT_EQ(settings().getGridParams()->origin, gridOrigin);

    start(39);
    EXPECT_EQ(shell.prompts.back(), "m121");
    click(-20, 15);
    EXPECT_EQ(settings().getGridParams()->origin, C_point(-20, 15));
    EXPECT_EQ(settings().getOrigin(), C_point(30, 40));
}

// The hot group: the group of an element at a point (84), or a picked group (21); nothing
// group-like there: message 257.
TEST_F(GeneralCommandsTest, HotGroupIsTheGroupAtThePointOrThePickedGroup)
{
    C_group *group = addGroup();
    add(new CLINE(C_point(0, 200), C_point(100, 200)));
    start(84);
    EXPECT_EQ(shell.prompts.back(), "m377");
    click(50, 0);
    EXPECT_EQ(database->getHotGroup(), group);
    start(84);
    click(50, 200);
    EXPECT_EQ(database->getHotGroup(), database->getRootGroup());

    database->setGroupsClosed();
    start(21);
    click(50, 200);
    EXPECT_EQ(shell.messages, Texts{"m257"});
    start(21);
    click(50, 50);
    EXPECT_EQ(database->getHotGroup(), group);
}

// Command 29 asks before it dissolves a group: no keeps it and the selection; yes moves its
// members to the root group. A hatch is left alone without a question, a group on a locked
// layer gets message 23.
TEST_F(GeneralCommandsTest, DissolvingAGroupAsksFirstAndLeavesHatchesAndLockedGroups)
{
    C_group *group = addGroup();
    C_group *lockedGroup = addGroup(7, 300);
    C_element_list boundary;
    for (const auto &[a, b] : {std::pair{C_point(0, -300), C_point(100, -300)},
                               {C_point(100, -300), C_point(100, -250)},
                               {C_point(100, -250), C_point(0, -250)},
                               {C_point(0, -250), C_point(0, -300)}})
        boundary.append(new CLINE(a, b));
    C_hatch *hatch = add(new C_hatch(C_hatch_params(0, 0, 1, 1), boundary, false));
    boundary.clear();
    lockLayer(7);
    database->setGroupsClosed();
    database->addToTmpList(group);

    start(29);
    EXPECT_EQ(shell.prompts.back(), "m88");
    shell.no();
    click(50, 50);
    EXPECT_EQ(shell.questions, Texts{"m87"});
    EXPECT_EQ(topLevelElements(), (Elements{group, lockedGroup, hatch}));
    EXPECT_EQ(selection(), Elements{group});

    click(50, -300);
    click(50, 300);
    EXPECT_EQ(shell.questions.size(), 1u);
    EXPECT_EQ(shell.messages, Texts{"m23"});
    EXPECT_EQ(topLevelElements().size(), 3u);

    shell.yes();
    click(50, 50);
    EXPECT_TRUE(selection().empty());
    const Elements now = topLevelElements();
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(now[0], lockedGroup);
    EXPECT_EQ(now[1], hatch);
    EXPECT_EQ(now[2]->type(), typeLine);
    EXPECT_EQ(now[3]->type(), typeLine);
    EXPECT_EQ(shell.unanswered(), 0u);
}

// Command 305 selects the hot group's elements on the picked element's layer and nothing else;
// a pick on a locked layer is refused with message 23 and selects nothing.
TEST_F(GeneralCommandsTest, SelectingALayerTakesItsEditableElements)
{
    CLINE *first = add(new CLINE(C_point(0, 0), C_point(100, 0)), 3);
    CLINE *other = add(new CLINE(C_point(0, 100), C_point(100, 100)), 4);
    CLINE *second = add(new CLINE(C_point(0, 200), C_point(100, 200)), 3);
    add(new CLINE(C_point(0, 300), C_point(100, 300)), 7);
    lockLayer(7);
    database->addToTmpList(other);

    start(305);
    EXPECT_EQ(shell.prompts.back(), "m1288");
    click(50, 0);
    EXPECT_EQ(selection(), (Elements{first, second}));

    database->clearTmpList();
    start(305);
    click(50, 300);
    EXPECT_EQ(shell.messages, Texts{"m23"});
    EXPECT_TRUE(selection().empty());
}

// Command 36 writes the picked element's debug dump to standard output.
TEST_F(GeneralCommandsTest, PrintElementDumpsThePickedElement)
{
    add(new CLINE(C_point(0, 0), C_point(100, 0)), 5);
    start(36);
    testing::internal::CaptureStdout();
    click(50, 0);
    const std::string dump = testing::internal::GetCapturedStdout();
    EXPECT_NE(dump.find("I am a CLINE"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Ebene = 5"), std::string::npos) << dump;
}

// Commands 72 and 291 take the drawing scale and the current layer from the picked element.
TEST_F(GeneralCommandsTest, AdoptionTakesScaleAndLayerFromThePickedElement)
{
    CLINE *line = add(new CLINE(C_point(0, 0), C_point(100, 0)), 9);
    line->setScale(5);
    start(72);
    EXPECT_EQ(shell.prompts.back(), "m371");
    click(50, 0);
    EXPECT_DOUBLE_EQ(settings().getScale(), 5);
    start(291);
    EXPECT_EQ(shell.prompts.back(), "m1158");
    click(50, 0);
    EXPECT_EQ(settings().getWritingLayer(), 9);
}

// The commands that only take input change nothing in the drawing; command 159 prompts with the
// argument text of its launch.
// Sizes and points beyond the drawing's coordinates (1e12 either way) are typing slips: they are
// refused with the message of the impossible value and change nothing. A typed size and a point
// of the point input are refused where they are given; the dimension's snapped points make a
// dimension the drawing cannot keep, which is refused as it is made.
TEST_F(GeneralCommandsTest, SizesAndPointsBeyondTheDrawingsCoordinatesAreRefused)
{
    const struct
    {
        const char *name;
        int command;
        const char *answer; // null: none asked
        std::vector<C_point> clicks;
        const char *message; // null: taken
    } cases[] = {
        {"pipe 1e300 wide", 132, "1e300", {}, "m211"},
        {"pipe 1e12 wide", 132, "1e12", {}, nullptr},
        {"linear dimension to a point at 1e300", 57, nullptr, {{0, 0}, {1e300, 0}, {25, -20}},
         "m1490"},
        {"zero point at 1e300", 42, nullptr, {{1e300, 1e300}}, "m1470"},
        {"zero point just beyond the coordinates", 42, nullptr, {{0, -1.01e12}}, "m1470"},
        {"zero point on the edge of the coordinates", 42, nullptr, {{1e12, 0}}, nullptr},
    };
    // What the commands change: the drawing's elements, the zero point, the pipe width.
    const auto changeable = [this] {
        char text[200];
        std::snprintf(text, sizeof text, "%zu elements, zero point %g %g, pipe %g",
                      topLevelElements().size(), settings().getOrigin().x,
                      settings().getOrigin().y, settings().getPipeNominalWidth());
        return std::string(text);
    };
    const C_point origin = settings().getOrigin();
    const double pipeWidth = settings().getPipeNominalWidth();
    settings().setWarnDimensionMtRt(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shell.messages.clear();
        const std::string before = changeable();
        if (c.answer)
            shell.answer(c.answer);
        start(c.command);
        for (const C_point &p : c.clicks)
            click(p.x, p.y);
        EXPECT_EQ(shell.unanswered(), 0u);
        if (c.message) {
            EXPECT_EQ(shell.messages, Texts{c.message});
            EXPECT_EQ(changeable(), before);
        } else {
            EXPECT_EQ(shell.messages, Texts{});
            EXPECT_NE(changeable(), before);
        }
        key(keyEscape);
        settings().setOrigin(origin);
        settings().setPipeNominalWidth(pipeWidth);
    }
}

TEST_F(GeneralCommandsTest, InputOnlyCommandsChangeNothing)
{
    C_group *group = addGroup();
    database->setGroupsClosed();
    const std::pair<int, Texts> cases[] = {{95, {"m452", "m453", "m454"}},
                                           {94, {"m455", "m456", "m457"}},
                                           {134, {"m489"}},
                                           {171, {"m489"}}};
    for (const auto &[command, prompts] : cases) {
        start(command);
        for (const std::string &prompt : prompts) {
            EXPECT_EQ(shell.prompts.back(), prompt) << command;
            click(50, 0);
        }
        EXPECT_EQ(topLevelElements(), Elements{group}) << command;
    }
    ASSERT_EQ(controller->call(20, 159, "Punkte zeigen"), 0);
    EXPECT_EQ(shell.prompts.back(), "Punkte zeigen");
    click(10, 10);
    EXPECT_EQ(shell.prompts.back(), "Punkte zeigen");
    EXPECT_EQ(topLevelElements(), Elements{group});
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
