#include "drafting/groups_clipboard/group_commands.h"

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

} // namespace
