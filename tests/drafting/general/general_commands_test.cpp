#include "drafting/general/general_commands.h"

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
