/*
 * Tests the checks that turn a click or key into points and elements, and the steps that flash
 * picked elements. Each check gets the shared data, a cursor and an input code; it returns 0 when
 * its input is complete and 1 when it was refused or more is needed. The tests then read the
 * points, the element list and the messages from the fixture. In these codes 1001 is the right
 * button, 1002 the left and 1003 the middle one.
 */
#include "inputs/input_checks.h"

#include "inputs/flash_steps.h"
#include "controller/grid.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/settings.h"

#include "input_check_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class InputChecksTest : public InputCheckFixture
{
};

TEST_F(InputChecksTest, PickedElementScaleBecomesDrawingScaleButGroupsKeepIt)
{
    auto *line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    line->setScale(2.0);
    adoptElementScale(line);
    EXPECT_DOUBLE_EQ(settings().getScale(), 2.0);

    // Set back to 1 so that a scale of 5 wrongly taken from the group would show.
    settings().setScale(1.0);
    C_group *group = database->getRootGroup();
    group->setScale(5.0);
    adoptElementScale(group);
    EXPECT_DOUBLE_EQ(settings().getScale(), 1.0);
    // No element picked is a valid call and changes nothing.
    adoptElementScale(nullptr);
    EXPECT_DOUBLE_EQ(settings().getScale(), 1.0);
}

TEST_F(InputChecksTest, SearchGroupFollowsTheWholeDrawingSwitch)
{
    EXPECT_EQ(inputSearchGroup(), database->getHotGroup());
    // With the switch on, the search covers the root group instead of the hot group.
    settings().setWholeDrawingScope(1);
    EXPECT_EQ(inputSearchGroup(), database->getRootGroup());
    // Without an open drawing there is no group to search, and the result is null.
    closeDrawing();
    EXPECT_EQ(inputSearchGroup(), nullptr);
}

// The snap input by button: the point pushed, what the element list receives, whether the
// approximate-point flag is set and the input value.
TEST_F(InputChecksTest, SnapInputPushesThePointOfItsButton)
{
    // The first line offers an end point at (10, 0). The other two cross at (20, 0) with scales 1
    // and 2, which makes the mixed-scale case.
    auto *line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    add(new CLINE(C_point(20, -5), C_point(20, 5)));
    add(new CLINE(C_point(15, 0), C_point(25, 0)))->setScale(2.0);
    // Moves the zero point away from the line that starts at (0, 0), so that a snap to one cannot
    // be taken for a snap to the other.
    settings().setOrigin(C_point(-100, -100));
    C_geometric *const marker = noElementMarker();

    // The list receives the line when the point belongs to it alone, otherwise the marker. The
    // right and left buttons set the flag even when the right button drops the point onto the
    // line, from (4, 0.5) to (4, 0). The value becomes 1 where elements of different scale meet.
    const struct
    {
        const char *name;
        short code;
        C_point cursor;
        C_point pushed;
        C_geometric *entry;
        int16_t flag;
        double value;
    } cases[] = {
        {"right button on a line", 1001, {4, 0.5}, {4, 0}, marker, 1, 0.0},
        {"right button on nothing", 1001, {4, 30}, {4, 30}, marker, 1, 0.0},
        {"left button, grid off", 1002, {4.3, 30.2}, {4.3, 30.2}, marker, 1, 0.0},
        {"middle button at an end point", 1003, {9.6, 0.3}, {10, 0}, line, 0, 0.0},
        {"middle button at mixed scales", 1003, {20.2, 0.1}, {20, 0}, marker, 0, 1.0},
        {"middle button at the zero point", 1003, {-100.2, -99.9}, {-100, -100}, marker, 0, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        data.clear();
        // The value and the global flag start at 0 in each case, so what is compared later was set
        // by this check.
        data.setValue(0.0);
        snappedPointFlag = 0;
        C_snap_point_input check;
        // The check takes a pointer to a changeable point, while the table is constant.
        C_point cursor = c.cursor;
        EXPECT_EQ(check.check(&data, &cursor, c.code), 0);
        ASSERT_EQ(data.getPointCount(), 1);
        EXPECT_NEAR(data.getPoint(0)->x, c.pushed.x, 1e-9);
        EXPECT_NEAR(data.getPoint(0)->y, c.pushed.y, 1e-9);
        EXPECT_EQ(elements(), std::vector{c.entry});
        EXPECT_EQ(snappedPointFlag, c.flag);
        EXPECT_EQ(data.getValue(), c.value);
    }
    EXPECT_TRUE(shell.messages.empty());
    data.clear();
}

// The snap button far from every point takes the grid point, as the grid button does.
TEST_F(InputChecksTest, SnapInputSnapsToTheGridAndRefusesKeys)
{
    grid().switchOn();
    C_snap_point_input check;
    C_point cursor(4.3, 30.2);
    // Keeps the zero point out of reach, so the middle button finds no point and falls back to the
    // grid.
    settings().setOrigin(C_point(-100, -100));
    for (short button : {1002, 1003}) {
        data.clear();
        EXPECT_EQ(check.check(&data, &cursor, button), 0) << button;
        ASSERT_EQ(data.getPointCount(), 1) << button;
        EXPECT_EQ(*data.getPoint(0), grid().snap(C_point(4.3, 30.2))) << button;
        // Shows that the grid really moved the point; without this the comparison above would also
        // hold if snapping did nothing.
        EXPECT_NE(*data.getPoint(0), C_point(4.3, 30.2)) << button;
        EXPECT_EQ(elements(), std::vector{noElementMarker()}) << button;
    }

    data.clear();
    // A key is refused quietly: no point, no list entry and no message.
    EXPECT_EQ(check.check(&data, &cursor, 'x'), 1);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(data.getPointCount(), 0);
    EXPECT_TRUE(elements().empty());
}

// Three left-button corners and a right-button close select what lies in the quadrilateral.
TEST_F(InputChecksTest, FenceSelectGathersCornersAndSelectsInsideThePolygon)
{
    auto *inside = add(new CLINE(C_point(2, 2), C_point(4, 4)));
    // Runs from x 8 to 15 and so leaves the polygon at x 10; being partly inside is enough to be
    // selected.
    auto *crossing = add(new CLINE(C_point(8, 5), C_point(15, 5)));
    add(new CLINE(C_point(20, 20), C_point(30, 20)));
    // This element is in the list before the selection starts, and the result must still hold it
    // just once.
    data.appendElement(inside);

    C_fence_select check;
    const C_point corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 3; ++i) {
        C_point cursor = corners[i];
        // A left click adds a corner and asks for more.
        EXPECT_EQ(check.check(&data, &cursor, 1002), 1);
    }
    C_point cursor = corners[3];
    // The right click adds the fourth corner as well and then selects.
    EXPECT_EQ(check.check(&data, &cursor, 1001), 0);
    EXPECT_EQ(points(), std::vector<C_point>(std::begin(corners), std::end(corners)));
    std::vector<C_geometric *> selected = elements();
    // Both lists are sorted by address, so the test does not depend on the order in which elements
    // are found.
    std::sort(selected.begin(), selected.end());
    std::vector<C_geometric *> expected{inside, crossing};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    data.clear();
}

// The second corner is taken by the point input; what lies in the window joins the list.
TEST_F(InputChecksTest, WindowSelectAddsTheElementsInsideTheWindowOfTheLatestTwoPoints)
{
    auto *inside = add(new CLINE(C_point(2, 2), C_point(4, 4)));
    add(new CLINE(C_point(20, 20), C_point(30, 20)));
    data.pushPoint(C_point(0, 0));

    C_window_select check;
    C_point cursor(10, 10);
    // The right button looks for something at the cursor. Nothing lies near (10, 10), so it
    // reports that and leaves the first corner as the one point.
    EXPECT_EQ(check.check(&data, &cursor, 1001), 1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"nothing"});
    EXPECT_EQ(data.getPointCount(), 1);

    EXPECT_EQ(check.check(&data, &cursor, 1002), 0);
    EXPECT_EQ(points(), (std::vector<C_point>{{0, 0}, {10, 10}}));
    EXPECT_EQ(elements(), std::vector<C_geometric *>{inside});
    data.clear();
}

// 'w' and 'W' push a far point in the typed direction, turned by the direction of the last
// segment; other codes are the point input's.
TEST_F(InputChecksTest, DirectionInputPushesAFarPointInTheTypedDirection)
{
    // The typed angle is added to the direction of the last segment: from (5, 5) to (5, 10) is 90
    // degrees, and 90 more points to the left, (-1, 0).
    const struct
    {
        C_point secondLatest, latest;
        short code;
        const char *answer;
        // Parts of a full circle, so 100 of 400 is the same quarter turn as 90 of 360.
        int angleUnit;
        C_point direction;
    } cases[] = {
        {{0, 0}, {10, 0}, 'w', "90", 360, {0, 1}},
        {{0, 0}, {10, 0}, 'W', "100", 400, {0, 1}},
        {{5, 5}, {5, 10}, 'w', "0", 360, {0, 1}},
        {{5, 5}, {5, 10}, 'w', "90", 360, {-1, 0}},
        {{0, 0}, {-10, 0}, 'w', "45", 360, {-1, -1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        settings().setAngleUnit(c.angleUnit);
        data.clear();
        data.pushPoint(c.secondLatest).pushPoint(c.latest);
        shell.answer(c.answer);
        C_direction_point_input check;
        C_point cursor(1, 1);
        EXPECT_EQ(check.check(&data, &cursor, c.code), 0);
        ASSERT_EQ(data.getPointCount(), 3);
        // The new point is the latest and therefore has index 0; the two earlier ones stay below
        // it.
        const C_point far = *data.getPoint(0);
        EXPECT_GT(far.distance(c.latest), 1e19);
        // Compares directions alone, since the far point stands for a direction and its exact
        // distance does not matter.
        EXPECT_NEAR(c.latest.angleTo(far), std::atan2(c.direction.y, c.direction.x), 1e-9);
    }
    data.clear();
    C_direction_point_input check;
    C_point cursor(3.5, 4.5);
    // A click needs no angle: the cursor point is pushed as it is, even with no earlier points.
    EXPECT_EQ(check.check(&data, &cursor, 1002), 0);
    EXPECT_EQ(points(), std::vector<C_point>{C_point(3.5, 4.5)});
    EXPECT_EQ(shell.unanswered(), 0u);
}

// What drawing the elements in the mode, each in turn, puts on a display.
std::vector<std::string> drawn(std::initializer_list<C_geometric *> elements, T_drawmode mode)
{
    // A separate display, so the expected lines come from the elements' own drawing and do not mix
    // with the canvas under test.
    C_recording_display display;
    for (C_geometric *e : elements)
        e->draw(&display, mode);
    return display.lines;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(InputChecksTest, FlashStepsShowThePickedElementsAndKeepTheList)
{
    auto *first = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    auto *second = add(new CLINE(C_point(0, 5), C_point(10, 5)));
    const std::vector<std::string> repaint{"repaint"};

    // The marker comes first in the list. It stands for no element, so flashing the first entry
    // draws nothing.
    data.appendElement(noElementMarker());
    data.appendElement(first);
    A_flash_element flashOne;
    EXPECT_EQ(flashOne.DoIt(&data, C_point(), 1001), 0);
    EXPECT_TRUE(canvas.lines.empty());

    data.appendElement(second);
    A_flash_elements flashAll;
    EXPECT_EQ(flashAll.DoIt(&data, C_point(), 1001), 0);
    // The elements are drawn in mode 1, repainted, then drawn in mode 0 and repainted again. The
    // marker is skipped.
    EXPECT_EQ(canvas.lines, drawn({first, second}, 1) + repaint + drawn({first, second}, 0) +
                                repaint);
    canvas.lines.clear();

    // Removes the marker from the front, which makes the first line the entry that the single
    // flash shows.
    data.takeElement();
    EXPECT_EQ(flashOne.DoIt(&data, C_point(), 1001), 0);
    EXPECT_EQ(canvas.lines, drawn({first}, 1) + repaint + drawn({first}, 0) + repaint);
    EXPECT_EQ(elements(), (std::vector<C_geometric *>{first, second}));
    data.clear();
}

} // namespace
