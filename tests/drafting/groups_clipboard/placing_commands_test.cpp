#include "drafting/groups_clipboard/placing_commands.h"

#include "inputs/group_placing_steps.h"
#include "support/command_run.h"
#include "controller/asm_data.h"
#include "database/drawing_file.h"
#include "database/element_factory.h"
#include "exchange/file_commands.h"
#include "settings/layer_table.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int ownLayer = 1;
constexpr int otherLayer = 7;

// The clipboard drawing holds two related lines from its origin: (0, 0)-(10, 0) on layer 1 and
// (0, 0)-(0, 10) on layer 7. The drawing the commands place into starts empty.
class PlacingCommandsTest : public CommandRunTest
{
protected:
    PlacingCommandsTest() : CommandRunTest({249, 759, 760, 878, 879}) {}

    void SetUp() override
    {
        CommandRunTest::SetUp();
        auto *along = new CLINE(C_point(0, 0), C_point(10, 0));
        auto *up = new CLINE(C_point(0, 0), C_point(0, 10));
        along->relate(1, up);
        up->relate(1, along);
        along->setLayer(ownLayer);
        up->setLayer(otherLayer);
        database->add(along);
        database->add(up);
        ASSERT_EQ(saveDrawing(expandPath("~CandP").c_str(), T_output_mode::drawing, 0, 0), 0);
        newDrawing();
    }

    // The clipboard drawing becomes the group to place, and the command starts with it.
    void paste(short command)
    {
        ASSERT_EQ(fileCommands()->clipboardDrawings().pasteClipboardDrawing(command), 0);
    }
    void place(C_point insertion, C_point direction)
    {
        click(insertion.x, insertion.y);
        click(direction.x, direction.y);
    }
    // The lines of the group, oldest first.
    static Texts linesOf(C_group *group)
    {
        Texts found;
        C_group_iterator members(group);
        while (C_geometric *member = members.next())
            found.push_back(lineText(member));
        return found;
    }
    std::vector<C_group *> placedGroups() { return elementsOf<C_group>(); }
    void lockOtherLayer()
    {
        C_layer_table &layers = settings().getLayerTable();
        layers.relockAll();
        layers.setEditable(ownLayer);
        layers.setDisplayOnly(otherLayer);
    }
};

// Each pair of points places one copy at the first point, turned toward the second; the same
// point twice places it unturned.
TEST_F(PlacingCommandsTest, EachPairOfPointsPlacesACopyTurnedTowardTheSecond)
{
    struct Case
    {
        C_point insertion, direction;
        Texts lines;
    };
    const Case cases[] = {
        {{5, 5}, {5, 5}, {"5 5 15 5", "5 5 5 15"}},
        {{5, 5}, {5, 20}, {"5 5 5 15", "5 5 -5 5"}},
        {{0, 0}, {-3, 0}, {"0 0 -10 0", "0 0 0 -10"}},
        {{1, 2}, {4, 6}, {"1 2 7 10", "1 2 -7 8"}},
    };
    paste(183);
    for (const Case &c : cases) {
        place(c.insertion, c.direction);
        ASSERT_FALSE(placedGroups().empty());
        EXPECT_EQ(linesOf(placedGroups().back()), c.lines) << c.insertion << " " << c.direction;
        EXPECT_EQ(state(), 0);
    }
    EXPECT_EQ(placedGroups().size(), std::size(cases));
    EXPECT_TRUE(shell.messages.empty());
}

// Two placements are two copies, each with its relations among its own lines; the group
// loaded for placing stays outside the drawing as it was.
TEST_F(PlacingCommandsTest, PlacingTwiceGivesIndependentCopiesAndKeepsTheGroup)
{
    paste(183);
    place({0, 0}, {0, 0});
    place({20, 0}, {20, 0});
    const std::vector<C_group *> groups = placedGroups();
    ASSERT_EQ(groups.size(), 2u);
    for (C_group *group : groups) {
        C_group_iterator members(group);
        C_geometric *first = members.next();
        C_geometric *second = members.next();
        EXPECT_EQ(partnerOf(first), second);
        EXPECT_EQ(partnerOf(second), first);
    }
    auto *pending = static_cast<C_group *>(placementCopy());
    ASSERT_NE(pending, nullptr);
    EXPECT_NE(pending, groups[0]);
    EXPECT_NE(pending, groups[1]);
    EXPECT_FALSE(pending->isLinked());
    EXPECT_EQ(linesOf(pending), (Texts{"0 0 10 0", "0 0 0 10"}));
    // Command 183 put the group on the write layer.
    C_group_iterator members(groups[1]);
    EXPECT_EQ(members.next()->getLayer(), settings().getWritingLayer());
}

// The dissolving commands leave the lines loose in the drawing and nothing in the element list.
TEST_F(PlacingCommandsTest, DissolvingPlacementsLeaveLooseLines)
{
    paste(303);
    place({5, 5}, {5, 5});
    EXPECT_TRUE(placedGroups().empty());
    EXPECT_EQ(lines(), (Texts{"5 5 15 5", "5 5 5 15"}));
    EXPECT_TRUE(controller->getRunning()->getData()->getElementList()->isEmpty());
    EXPECT_EQ(state(), 0);
}

// 218 and 304 place only the members on editable layers: all of them while every layer is
// unlocked; none left leaves no group, and the placing step says so and starts over.
TEST_F(PlacingCommandsTest, KeepingEditableMembersFollowsTheLayers)
{
    struct Case
    {
        bool locked;
        short command;
        Texts lines;
    };
    const Case cases[] = {
        {false, 304, {"0 0 10 0", "0 0 0 10"}},
        {true, 304, {"0 0 10 0"}},
        {true, 218, {"0 0 10 0"}},
    };
    for (const Case &c : cases) {
        newDrawing();
        settings().getLayerTable().unlockAll();
        if (c.locked)
            lockOtherLayer();
        paste(c.command);
        place({0, 0}, {0, 0});
        Texts found;
        C_group_deep_iterator all(database->getRootGroup());
        while (C_geometric *element = all.next())
            found.push_back(lineText(element));
        EXPECT_EQ(found, c.lines) << c.command << " locked " << c.locked;
    }

    settings().getLayerTable().setDisplayOnly(ownLayer);
    paste(218);
    place({0, 0}, {0, 0});
    EXPECT_EQ(placementCopy(), nullptr);
    EXPECT_EQ(shell.messages, Texts{"m249"});
    EXPECT_EQ(state(), 0);
}

// Without a group to place, each pair of points says so and the command starts over.
TEST_F(PlacingCommandsTest, WithoutAGroupThePlacingCommandsSaySoAndStartOver)
{
    for (int command : {183, 217, 218, 303, 304}) {
        shell.messages.clear();
        start(command);
        place({0, 0}, {1, 1});
        EXPECT_EQ(shell.messages, Texts{"m249"}) << command;
        EXPECT_EQ(state(), 0) << command;
    }
    EXPECT_EQ(database->getRootGroup()->getFirst(), nullptr);
}

// The coordinate-table symbol is loaded from the user's symbol file and placed with prompts of
// its own, turned, on the write layer, one copy after another.
TEST_F(PlacingCommandsTest, TheTableSymbolIsPlacedTurnedOnTheWriteLayer)
{
    std::filesystem::copy_file(expandPath("~CandP").c_str(), expandPath("~koortab.sym").c_str());
    ASSERT_EQ(fileCommands()->execute(21, ""), 0);
    EXPECT_EQ(shell.prompts.back(), "m878");
    click(1, 2);
    EXPECT_EQ(shell.prompts.back(), "m879");
    click(4, 6);
    click(0, 0);
    click(0, 0);
    const std::vector<C_group *> groups = placedGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(linesOf(groups[0]), (Texts{"1 2 7 10", "1 2 -7 8"}));
    EXPECT_EQ(linesOf(groups[1]), (Texts{"0 0 10 0", "0 0 0 10"}));
    for (C_group *group : groups) {
        C_group_iterator members(group);
        while (C_geometric *member = members.next())
            EXPECT_EQ(member->getLayer(), settings().getWritingLayer());
    }
    EXPECT_EQ(shell.prompts.back(), "m878");
}

// While the insertion point is sought the group follows the cursor, and while the direction is
// sought it turns about the insertion point towards it. A group read from as many element
// records as the symbol-box limit shows only its box.
TEST_F(PlacingCommandsTest, TheGroupFollowsTheCursorUntilItIsPlaced)
{
    settings().setDragPreview(1);
    paste(183);
    auto shows = [this](C_point cursor, const std::string &line) {
        display.lines.clear();
        controller->pointerMoved(cursor);
        return std::find(display.lines.begin(), display.lines.end(), line) != display.lines.end();
    };
    EXPECT_TRUE(shows({5, 5}, "lineTo 15 5"));
    click(5, 5);
    EXPECT_TRUE(shows({5, 20}, "lineTo -5 5"));
    click(5, 20);

    EXPECT_FALSE(shows({1, 2}, "lineTo 11 12"));
    settings().setSymbolBoxLimit(elementReadCount());
    start(183);
    EXPECT_TRUE(shows({1, 2}, "lineTo 11 12"));
}

// The placing that follows an import of a file: every point places an unturned copy there.
TEST_F(PlacingCommandsTest, EveryPointOfTheUnturnedPlacingPlacesACopyThere)
{
    for (const short command : {265, 266}) {
        newDrawing();
        paste(command);
        click(5, 5);
        click(20, 0);
        const std::vector<C_group *> groups = placedGroups();
        ASSERT_EQ(groups.size(), 2u) << command;
        EXPECT_EQ(linesOf(groups[0]), (Texts{"5 5 15 5", "5 5 5 15"})) << command;
        EXPECT_EQ(linesOf(groups[1]), (Texts{"20 0 30 0", "20 0 20 10"})) << command;
        EXPECT_EQ(state(), 0);
    }
}

// A single stacked point is the insertion point; the copy stays unturned.
TEST_F(PlacingCommandsTest, ASingleStackedPointPlacesUnturned)
{
    paste(183);
    C_asm_data data;
    data.pushPoint(C_point(3, 4));
    A_place_group step;
    EXPECT_EQ(step.DoIt(&data, C_point(), 0), 0);
    ASSERT_EQ(placedGroups().size(), 1u);
    EXPECT_EQ(linesOf(placedGroups()[0]), (Texts{"3 4 13 4", "3 4 3 14"}));
    EXPECT_EQ(data.getPointCount(), 1);
    EXPECT_EQ(data.takeElement(), placedGroups()[0]);
}

} // namespace
