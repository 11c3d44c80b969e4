/*
 * Drives the input checks and the two flash steps against a small drawing and compares what they
 * leave behind. A test builds a scene through the fixture, hands a check a cursor and an input
 * code, then reads the answer, the point stack and element list in data, the shell's messages and,
 * where they matter, the global settings. Contents of data persist between calls: the tables clear
 * it before a row, while the fence, window and flash tests build on what earlier calls left.
 * Answer 0 means the input is complete, 1 that it was refused or, for the fence, that more corners
 * are wanted.
 */
#include "actions/input_checks.h"

#include "actions/flash_steps.h"
#include "controller/grid.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/construction_line.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A drawing and a canvas whose pick box reaches 1 unit around the cursor.
class InputChecksTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The tests compare recorded messages with these texts, so rewording "locked" or "nothing"
        // here breaks the expectations below.
        writeLib("messages_qt", "23\tlocked\n56\tnothing\n134\tdirection\n603\tscale %s\n");
        newDrawing();
        canvas.height = 12.0;
        setMainDisplay(&canvas);
        settings().setPickRadiusSize(2);
        settings().setScale(1.0);
        // A global that outlives the test; without the reset a snap in an earlier test could show
        // through here.
        snappedPointFlag = 0;
    }
    void TearDown() override
    {
        // The canvas is a member of the fixture and dies with it, so the global display pointer is
        // withdrawn first; the rest then goes down in the reverse order of SetUp.
        setMainDisplay(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    // Hands the pointer back with its concrete type, so a test can set it up further and later
    // compare picks by identity.
    template <class T> T *add(T *element)
    {
        database->add(element);
        return element;
    }
    // The element list in iteration order, as pointers: a test that compares it checks identity
    // and order, not equal geometry.
    std::vector<C_geometric *> elements()
    {
        std::vector<C_geometric *> listed;
        C_tlist_iterator<C_geometric> it(*data.getElementList());
        while (C_geometric *e = it.next())
            listed.push_back(e);
        return listed;
    }
    // The point stack from oldest to latest. Index 0 is the latest point, so the loop counts down:
    // after pushing (0, 0) and (10, 10) it reads index 1, then 0. An empty stack starts at -1 and
    // gives an empty vector.
    std::vector<C_point> points()
    {
        std::vector<C_point> stacked;
        for (int i = data.getPointCount() - 1; i >= 0; --i)
            stacked.push_back(*data.getPoint(i));
        return stacked;
    }

    C_recording_display canvas;
    C_scripted_shell shell;
    C_asm_data data;
};

TEST_F(InputChecksTest, PickedElementScaleBecomesDrawingScaleButGroupsKeepIt)
{
    auto *line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    line->setScale(2.0);
    adoptElementScale(line);
    EXPECT_DOUBLE_EQ(settings().getScale(), 2.0);

    // Back to 1 first: had the group's 5 been adopted, or the line's 2 been left standing, the
    // next expectation would fail.
    settings().setScale(1.0);
    C_group *group = database->getRootGroup();
    group->setScale(5.0);
    adoptElementScale(group);
    EXPECT_DOUBLE_EQ(settings().getScale(), 1.0);
    adoptElementScale(nullptr);
    EXPECT_DOUBLE_EQ(settings().getScale(), 1.0);
}

TEST_F(InputChecksTest, SearchGroupFollowsTheWholeDrawingSwitch)
{
    EXPECT_EQ(inputSearchGroup(), database->getHotGroup());
    settings().setWholeDrawingScope(1);
    EXPECT_EQ(inputSearchGroup(), database->getRootGroup());
    // Without a drawing there is no group to search, and the answer is null rather than a stale
    // group. TearDown closes the drawing a second time after this.
    closeDrawing();
    EXPECT_EQ(inputSearchGroup(), nullptr);
}

// Each pick check at one place of a scene: a line, a full circle, a half arc, a vertical
// construction line and a closed group holding a line. Push-first members leave the cursor on
// the stack also when they refuse; pick-first members push only what they take.
TEST_F(InputChecksTest, PickChecksTakeTheirTypesInTheirOrder)
{
    auto *line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    auto *circle = add(new CARC(C_point(30, 0), 5.0));
    // Centre (50, 0), radius 5, from (55, 0) over the top to (45, 0); the cursor at (50, 5) used
    // below is its highest point.
    auto *halfArc = add(new CARC(C_point(50, 0), C_point(55, 0), C_point(45, 0)));
    auto *cline = add(new C_construction_line(C_point(70, 0), C_point(70, 10)));
    auto *member = new CLINE(C_point(90, 0), C_point(100, 0));
    C_element_list members;
    members.append(member);
    auto *group = add(new C_group(members));
    members.clear();
    // With the group closed, the same cursor at (95, 0) gives the group to the "any" pick but the
    // line inside it to the line pick.
    database->setGroupsClosed();
    settings().setShowAuxiliary(1);

    // onLine lies 0.5 off its line, within the pick reach of 1; onCircle is the circle's leftmost
    // point, 30 - 5 = 25; empty is 40 above the first line and hits nothing.
    const C_point onLine(5, 0.5), onCircle(25, 0), onHalfArc(50, 5), onCline(70, 3),
        onMember(95, 0), empty(5, 40);
    const struct
    {
        const char *name;
        // A factory instead of an object, so that a row runs on a check without state from the row
        // before.
        std::function<C_asm_check *()> make;
        C_point cursor;
        C_geometric *taken;    // null: refused
        // How many copies of the cursor the stack must hold afterwards, 0 or 1. It is kept apart
        // from taken because a push-first check leaves 1 even when it refuses.
        int pushed;
    } cases[] = {
        {"curve-text on a line", [] { return new C_pick_curve_text; }, onLine, line, 1},
        {"curve-text on nothing", [] { return new C_pick_curve_text; }, empty, nullptr, 1},
        {"line on a line", [] { return new C_pick_line; }, onLine, line, 1},
        {"line on nothing", [] { return new C_pick_line; }, empty, nullptr, 0},
        {"line in a group", [] { return new C_pick_line; }, onMember, member, 1},
        {"any on a group", [] { return new C_pick_any; }, onMember, group, 1},
        {"group-area on a group", [] { return new C_pick_group_area; }, onMember, group, 1},
        {"group-area on a line", [] { return new C_pick_group_area; }, onLine, nullptr, 1},
        {"line-arc on a full circle", [] { return new C_pick_line_arc_open; }, onCircle, nullptr,
         0},
        {"line-arc on a half arc", [] { return new C_pick_line_arc_open; }, onHalfArc, halfArc, 1},
        {"line-arc on a construction line", [] { return new C_pick_line_arc_open; }, onCline,
         nullptr, 0},
        {"line-arc-construction on a construction line",
         [] { return new C_pick_line_arc_construction; }, onCline, cline, 1},
        {"line-arc-construction on a full circle",
         [] { return new C_pick_line_arc_construction; }, onCircle, nullptr, 0},
        {"straight on a construction line", [] { return new C_pick_straight; }, onCline, cline, 1},
        {"arc on a full circle", [] { return new C_pick_arc; }, onCircle, circle, 1},
        {"arc on a half arc", [] { return new C_pick_arc; }, onHalfArc, halfArc, 1},
        {"arc on a line", [] { return new C_pick_arc; }, onLine, nullptr, 1},
        {"adopt-scale on an arc", [] { return new C_pick_adopt_scale; }, onHalfArc, halfArc, 1},
        {"layer-source on nothing", [] { return new C_pick_layer_source; }, empty, nullptr, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        data.clear();
        std::unique_ptr<C_asm_check> check(c.make());
        // The check takes a pointer to a point it may change; the copy keeps c.cursor intact for
        // the comparison below.
        C_point cursor = c.cursor;
        EXPECT_EQ(check->check(&data, &cursor, 1002), c.taken ? 0 : 1);
        // Count and value form the expected stack: pushed 0 gives an empty vector, 1 gives the
        // cursor alone, unaltered by any snapping.
        EXPECT_EQ(points(), std::vector<C_point>(static_cast<size_t>(c.pushed), c.cursor));
        EXPECT_EQ(elements(), c.taken ? std::vector{c.taken} : std::vector<C_geometric *>{});
    }
    data.clear();
    // The refusals in this table are silent; the locked layer in the next test is what brings up a
    // message.
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(InputChecksTest, PickAnyRefusesLockedLayersAndAdoptsTheScaleOfWhatItTakes)
{
    auto *locked = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    locked->setLayer(7);
    settings().getLayerTable().setState(7, C_layer_table::displayOnly);
    auto *scaled = add(new CLINE(C_point(0, 20), C_point(10, 20)));
    scaled->setScale(0.2);

    C_pick_any check;
    // Exactly on the locked line, so the refusal comes from its layer and not from a miss.
    C_point cursor(5, 0);
    EXPECT_EQ(check.check(&data, &cursor, 1002), 1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"locked"});
    EXPECT_TRUE(elements().empty());

    // Moves to the other line, 20 units away and out of reach of the locked one; the drawing scale
    // then goes from 1 to 0.2.
    cursor = C_point(5, 20);
    EXPECT_EQ(check.check(&data, &cursor, 1002), 0);
    EXPECT_DOUBLE_EQ(settings().getScale(), 0.2);
    EXPECT_EQ(elements(), std::vector<C_geometric *>{scaled});
    data.clear();
}

TEST_F(InputChecksTest, LayerSourceMakesThePickedLayerTheEditableWritingLayer)
{
    auto *line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    line->setLayer(9);
    // The same state that makes the "any" pick refuse an element. This check must take the line
    // regardless and switch its layer to editable, so that the new writing layer 9 can be written
    // to.
    settings().getLayerTable().setState(9, C_layer_table::displayOnly);
    settings().setWritingLayer(1);

    C_pick_layer_source check;
    C_point cursor(5, 0);
    EXPECT_EQ(check.check(&data, &cursor, 1001), 0);
    EXPECT_EQ(settings().getWritingLayer(), 9);
    EXPECT_TRUE(settings().getLayerTable().isEditable(9));
    data.clear();
}

// The snap input by button: the point pushed, what the element list receives, whether the
// approximate-point flag is set and the input value.
TEST_F(InputChecksTest, SnapInputPushesThePointOfItsButton)
{
    auto *line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    add(new CLINE(C_point(20, -5), C_point(20, 5)));
    // Crosses the vertical line at (20, 0) but with scale 2, which that line was not given. The
    // mixed-scales row snaps to this crossing and expects the marker instead of an element, and 1
    // as the input value.
    add(new CLINE(C_point(15, 0), C_point(25, 0)))->setScale(2.0);
    // Far from the lines, so that the zero point is the nearest candidate in its own row only.
    settings().setOrigin(C_point(-100, -100));
    C_geometric *const marker = noElementMarker();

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
        // Value and flag are reset by hand because rows leave them changed: the mixed-scales row
        // ends with value 1 and the next expects 0, and the left-button row ends with flag 1
        // before the middle-button rows expect 0.
        data.setValue(0.0);
        snappedPointFlag = 0;
        C_snap_point_input check;
        C_point cursor = c.cursor;
        EXPECT_EQ(check.check(&data, &cursor, c.code), 0);
        // Stops the test here if the stack is empty, since the next lines dereference the latest
        // point.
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

TEST_F(InputChecksTest, SnapInputSnapsToTheGridAndRefusesKeysAndEmptyNearestPoints)
{
    grid().switchOn();
    C_snap_point_input check;
    C_point cursor(4.3, 30.2);
    EXPECT_EQ(check.check(&data, &cursor, 1002), 0);
    EXPECT_EQ(*data.getPoint(0), grid().snap(C_point(4.3, 30.2)));
    // Guards the line above: if the grid left this cursor where it is, that comparison would hold
    // even without snapping.
    EXPECT_NE(*data.getPoint(0), C_point(4.3, 30.2));

    data.clear();
    // The middle button also takes the zero point, so it is moved far away; with no elements in
    // the drawing nothing is left to find near the cursor.
    settings().setOrigin(C_point(-100, -100));
    EXPECT_EQ(check.check(&data, &cursor, 1003), 1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"nothing"});
    // A key is refused without a word: the message count stays at the 1 from the failed middle
    // button.
    EXPECT_EQ(check.check(&data, &cursor, 'x'), 1);
    EXPECT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(data.getPointCount(), 0);
    EXPECT_TRUE(elements().empty());
}

// Three left-button corners and a right-button close select what lies in the quadrilateral.
TEST_F(InputChecksTest, FenceSelectGathersCornersAndSelectsInsideThePolygon)
{
    auto *inside = add(new CLINE(C_point(2, 2), C_point(4, 4)));
    // Starts inside the square at (8, 5) and ends outside at (15, 5); partly inside is enough to
    // be selected.
    auto *crossing = add(new CLINE(C_point(8, 5), C_point(15, 5)));
    add(new CLINE(C_point(20, 20), C_point(30, 20)));
    // The list holds this line before the selection starts, and the expected result names it once,
    // so selecting must not enter it twice.
    data.appendElement(inside);

    C_fence_select check;
    const C_point corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 3; ++i) {
        C_point cursor = corners[i];
        // Here 1 asks for a further corner; the point stays on the stack, as the comparison of all
        // four corners shows.
        EXPECT_EQ(check.check(&data, &cursor, 1002), 1);
    }
    C_point cursor = corners[3];
    EXPECT_EQ(check.check(&data, &cursor, 1001), 0);
    EXPECT_EQ(points(), std::vector<C_point>(std::begin(corners), std::end(corners)));
    std::vector<C_geometric *> selected = elements();
    // Both sides are sorted because the order in which the selection enters elements is left open.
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
    // The first corner is put on the stack directly; the check supplies only the second.
    data.pushPoint(C_point(0, 0));

    C_window_select check;
    C_point cursor(10, 10);
    // The right button finds nothing near (10, 10), so no second corner is pushed and the first
    // one stays for the retry.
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
    const struct
    {
        C_point secondLatest, latest;
        short code;
        const char *answer;
        int angleUnit;
        // Only its angle counts, not its length. The typed angle is added to that of the last
        // segment: from (5, 5) to (5, 10) is 90 degrees, and 90 more gives 180, or (-1, 0). With
        // 400 units to the circle, "100" is a quarter turn.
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
        const C_point far = *data.getPoint(0);
        EXPECT_GT(far.distance(c.latest), 1e19);
        // Angles are compared without wrapping, so angleTo must use the range of atan2: the last
        // row, 180 + 45 = 225 degrees, is expected as -135.
        EXPECT_NEAR(c.latest.angleTo(far), std::atan2(c.direction.y, c.direction.x), 1e-9);
    }
    data.clear();
    C_direction_point_input check;
    C_point cursor(3.5, 4.5);
    // With the stack just cleared there is no last segment; a plain button press must work without
    // one and push the cursor as it is.
    EXPECT_EQ(check.check(&data, &cursor, 1002), 0);
    EXPECT_EQ(points(), std::vector<C_point>{C_point(3.5, 4.5)});
    EXPECT_EQ(shell.unanswered(), 0u);
}

// What drawing the elements in the mode, each in turn, puts on a display.
std::vector<std::string> drawn(std::initializer_list<C_geometric *> elements, T_drawmode mode)
{
    // A display of its own, so that working out the expected lines adds nothing to the canvas
    // under test.
    C_recording_display display;
    for (C_geometric *e : elements)
        e->draw(&display, mode);
    return display.lines;
}

// Joins recorded lines in sequence; the left side is taken by value and extended, so the operands
// stay unchanged.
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

    // The marker stands at the front of the list. The single flash looks at that front entry alone
    // and draws nothing, although a real line follows; the flash of the whole list passes over the
    // marker and shows both lines.
    data.appendElement(noElementMarker());
    data.appendElement(first);
    A_flash_element flashOne;
    EXPECT_EQ(flashOne.DoIt(&data, C_point(), 1001), 0);
    EXPECT_TRUE(canvas.lines.empty());

    data.appendElement(second);
    A_flash_elements flashAll;
    EXPECT_EQ(flashAll.DoIt(&data, C_point(), 1001), 0);
    // One flash is the elements in mode 1, a repaint, the same elements in mode 0 and another
    // repaint; both elements go through a phase together, not one after the other.
    EXPECT_EQ(canvas.lines, drawn({first, second}, 1) + repaint + drawn({first, second}, 0) +
                                repaint);
    canvas.lines.clear();

    // Takes the marker off the front, which makes the first line the entry the single flash sees.
    data.takeElement();
    EXPECT_EQ(flashOne.DoIt(&data, C_point(), 1001), 0);
    EXPECT_EQ(canvas.lines, drawn({first}, 1) + repaint + drawn({first}, 0) + repaint);
    EXPECT_EQ(elements(), (std::vector<C_geometric *>{first, second}));
    data.clear();
}

} // namespace
