/*
 * Runs the commands that delete a hatch, step its colour, fill a contour and step a filled area's
 * colour, and checks the colour stepping function by itself. Each command test puts its elements
 * into the drawing database, starts a command by number and clicks at a point, then reads the
 * result from the elements or from the shell's messages. Settings that a command or a new element
 * reads are set before the click or the construction.
 */
#include "drafting/contours_hatches/filled_area_commands.h"

#include "inputs/hatch_steps.h"
#include "annotation/hatch.h"
#include "support/command_run.h"
#include "database/plane.h"
#include "devices/plot_colours.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace {

class HatchCommandsTest : public CommandRunTest
{
protected:
    HatchCommandsTest() : CommandRunTest({23, 375, 714, 724, 1223}) {}

    // The four sides of a rectangle, linked into the group.
    static void addRectangle(C_group *group, double x0, double y0, double x1, double y1)
    {
        // The corners go round in order, so joining each to the next, with index 3 wrapping to 0,
        // closes the outline.
        const C_point p[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int i = 0; i < 4; ++i) {
            auto *side = new CLINE(p[i], p[(i + 1) % 4]);
            side->link(group);
            group->growBox(side);
        }
    }

    C_hatch *addHatch(bool colourArea, int colour)
    {
        C_group sides;
        addRectangle(&sides, 0, 0, 100, 50);
        C_element_list boundary;
        C_group_iterator members(&sides);
        while (C_geometric *side = members.next())
            boundary.append(side);
        C_hatch_params params(static_cast<uint8_t>(colour), 0, 1, 1);
        auto *hatch = new C_hatch(params, boundary, colourArea);
        boundary.clear();
        database->add(hatch);
        return hatch;
    }
};

TEST(SteppedColour, WrapsAtBothEndsByButton)
{
    struct Case
    {
        int colour, code, expected;
    };
    // With 8 colours, codes 1001 and 1002 step down and 1003 steps up: 0 goes down to 7, and 7
    // goes up to 0. Another code, here 'x', leaves the colour at 3.
    const Case cases[] = {
        {0, 1001, 7}, {0, 1002, 7}, {3, 1001, 2}, {7, 1003, 0}, {3, 1003, 4}, {3, 'x', 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(steppedColour(c.colour, 8, c.code), c.expected) << c.colour << ' ' << c.code;
}

TEST_F(HatchCommandsTest, DeleteHatchTakesItOutUnlessItsLayerIsLocked)
{
    C_hatch *hatch = addHatch(false, 2);
    C_layer_table &layers = settings().getLayerTable();
    layers.relockAll();
    layers.setDisplayOnly(hatch->getLayer());
    start(83);
    click(50, 25);
    EXPECT_EQ(shell.messages, Texts{"m23"});
    EXPECT_EQ(countOfType(typeHatch), 1);
    layers.unlockAll();
    // The refused click leaves the command running, so this one needs no new start.
    click(50, 25);
    EXPECT_EQ(countOfType(typeHatch), 0);
}

TEST_F(HatchCommandsTest, ColourStepsOnlyForColourAreas)
{
    const int n = static_cast<int>(plotColours().fillColours.size());
    C_hatch *area = addHatch(true, 0);
    start(295);
    click(50, 25, rightButton);
    EXPECT_EQ(area->getAreaColor(), n - 1);
    click(50, 25, 1003);
    EXPECT_EQ(area->getAreaColor(), 0);
    // The next hatch covers the same rectangle, so the area must go first for the click to meet
    // only the new one.
    database->erase(area);

    C_hatch *lines = addHatch(false, 2);
    start(295);
    click(50, 25, rightButton);
    EXPECT_EQ(lines->getAreaColor(), 2);
}

// A click near the bottom side of a rectangle in a group fills the face the walk finds there.
// With the groups closed the click picks the group; the pick box of the test's display is tiny.
TEST_F(HatchCommandsTest, FilledAreaFromTheContourAroundThePoint)
{
    database->setGroupsClosed();
    auto *group = new C_group;
    database->add(group);
    addRectangle(group, 0, 0, 100, 50);
    start(168);
    click(50, 0.001);
    int planes = 0;
    C_group_iterator members(group);
    C_geometric *first = members.next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type(), typeFilledArea);
    // The iterator has already passed the first member, so the count starts from it.
    for (C_geometric *m = first; m; m = members.next())
        planes += m->type() == typeFilledArea;
    EXPECT_EQ(planes, 1);
    C_box box;
    first->getBox(box);
    EXPECT_NEAR(box.max.x - box.min.x, 100, 1e-9);
    EXPECT_NEAR(box.max.y - box.min.y, 50, 1e-9);
}

TEST_F(HatchCommandsTest, FillColourOfAFilledAreaSteps)
{
    settings().setFillColor(0);
    C_element_list sides;
    C_group scratch;
    addRectangle(&scratch, 0, 0, 10, 10);
    // Taking the sides out empties the scratch group while the list fills.
    while (C_geometric *side = scratch.takeFirst())
        sides.append(side);
    auto *plane = new C_plane(sides);
    database->add(plane);
    start(163);
    // Code 1003 steps up, from 0 to 1.
    click(5, 0.2, 1003);
    EXPECT_EQ(plane->getFillColor(), 1);
}

} // namespace
