/*
 * Checks what the pick classes take from a drawing at a given cursor position. A fixture builds
 * the drawing anew for each test, and the big table gives every row a fresh check object, then
 * compares the return value, the points and elements left on the stack, the drawing scale and the
 * shell messages. The smaller tests change one condition first, such as open groups or hidden
 * auxiliary elements, and then pick. The last test gives a single dimension different nc values
 * and checks which of its points are pushed.
 */
#include "inputs/pick_checks.h"

#include "annotation/coord_table_point.h"
#include "database/group.h"
#include "database/plane.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/construction_line.h"
#include "elements/coord_point.h"
#include "elements/ellipse.h"
#include "dimension/dimension.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include "input_check_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// One drawing for all pick checks, its elements side by side: a line, a full circle, a half arc,
// a construction line, a closed group (scale 1:5) holding a line, a group tagged as an outside
// symbol, a filled area (scale 1:3), a full circle with centre lines, an ellipse, a line on a
// locked layer with an editable line at the same distance from a point between them, and a
// line at the scale 1:5, a coordinate zero point and a coordinate-table point. Auxiliary elements
// are shown.
class PickChecksTest : public InputCheckFixture
{
protected:
    // The base fixture goes first, because the drawing is filled through what it provides. The
    // elements stand far enough apart for a cursor on one not to pick another; the lines at y = 20
    // and y = 21 are the deliberate exception.
    void SetUp() override
    {
        InputCheckFixture::SetUp();
        line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
        circle = add(new CARC(C_point(30, 0), 5.0));
        // Centre (50, 0), from (55, 0) to (45, 0): the half runs through (50, 5), where the table
        // picks it.
        halfArc = add(new CARC(C_point(50, 0), C_point(55, 0), C_point(45, 0)));
        cline = add(new C_construction_line(C_point(70, 0), C_point(70, 10)));
        // Kept in a field of its own so that a test can tell a pick of the whole group from a pick
        // of the line inside it.
        member = new CLINE(C_point(90, 0), C_point(100, 0));
        group = add(groupOfMembers({member}));
        // The scales 5 here and 3 on the area differ from the drawing's 1.0, so the C_pick_any
        // rows would fail if a group or an area passed its scale on.
        group->setScale(5.0);
        symbol = add(groupOfMembers({new CLINE(C_point(0, 60), C_point(10, 60))}));
        // The tag separates this group from the one above: C_pick_velmar_group takes this one and
        // answers the other with "no symbol".
        symbol->setTag("VELMAR_TAG", "XXXX47");
        area = add(areaOf({{110, -5}, {120, -5}, {120, 5}, {110, 5}}));
        area->setScale(3.0);
        axisCircle = add(new C_axis_circle(C_point(130, 0), 5.0));
        ellipse = add(new CELLIPSE(C_point(150, 0), C_point(151, 0), 5.0, 2.0));
        locked = add(new CLINE(C_point(0, 20), C_point(10, 20)));
        locked->setLayer(7);
        // Layer 7 stays visible but cannot be edited, so C_pick_any refuses the line with a
        // message while C_pick_any_nested still takes it.
        settings().getLayerTable().setState(7, C_layer_table::displayOnly);
        editable = add(new CLINE(C_point(0, 21), C_point(10, 21)));
        scaled = add(new CLINE(C_point(0, 40), C_point(10, 40)));
        // Picks that adopt a scale leave 0.2 in the settings after taking this line; the others
        // leave the 1.0 set before each row.
        scaled->setScale(0.2);
        coordPoint = add(new C_coord_point(C_point(170, 0), 1));
        tablePoint = add(new C_coord_table_point(C_point(190, 0), C_point(200, 10), 1, 1));
        database->setGroupsClosed();
        settings().setShowAuxiliary(1);
    }
    void TearDown() override
    {
        // The stack is emptied before the base fixture is torn down, because its entries point to
        // elements of the drawing.
        data.clear();
        InputCheckFixture::TearDown();
    }

    // Builds a filled area bounded by straight lines through the corners in the order given; the
    // caller need not repeat the first corner.
    static C_plane *areaOf(std::initializer_list<C_point> corners)
    {
        const std::vector<C_point> c(corners);
        C_element_list sides;
        // The modulo joins the last corner to the first: four corners give the sides 0-1, 1-2, 2-3
        // and 3-0.
        for (size_t i = 0; i < c.size(); ++i)
            sides.append(new CLINE(c[i], c[(i + 1) % c.size()]));
        auto *made = new C_plane(sides);
        // Emptied after the area has been built, so that no side is left in the local list when it
        // goes out of scope.
        sides.clear();
        return made;
    }

    // Assigned anew in SetUp for each test and compared by address with what a check leaves on the
    // stack. The member line is reached only through its group.
    CLINE *line, *member, *locked, *editable, *scaled;
    CARC *circle, *halfArc;
    C_construction_line *cline;
    C_group *group, *symbol;
    C_plane *area;
    C_axis_circle *axisCircle;
    CELLIPSE *ellipse;
    C_coord_point *coordPoint;
    C_coord_table_point *tablePoint;
};

// Returns a factory instead of an object, so a table row can name a class and the loop creates the
// check only when its turn comes. No check object serves two rows.
template <class T> std::function<C_asm_check *()> make()
{
    return [] { return new T; };
}

// Each class on the places of the drawing: what it takes (null: refused), how many cursor
// points it leaves on the stack, the drawing scale afterwards and the message it shows.
// Push-first members leave the cursor on the stack also when they refuse; pick-first members
// push only what they take; the dimension pick never pushes.
TEST_F(PickChecksTest, EachClassTakesItsTypesAtItsDepthInItsOrder)
{
    // Some cursors lie beside their element, to show that a pick needs no exact hit: onLine is 0.5
    // off its line. The point between is 0.5 from both the locked and the editable line, while
    // onLocked is 0.5 from the locked and 1.5 from the editable one. The empty place is 20 above
    // the nearest element, the symbol's line at y = 60.
    const C_point onLine(5, 0.5), onCircle(25, 0), onHalfArc(50, 5), onCline(70, 3),
        onMember(95, 0), onSymbol(5, 60), onArea(110, 0), onAxisCircle(125, 0),
        onEllipse(155, 0), onLocked(5, 19.5), between(5, 20.5), onScaled(5, 40), empty(5, 80),
        onCoordPoint(170, 0.2), onTablePoint(195, 5);
    // The element expected when the pick is ended instead of made: the contour-or-end row has
    // nothing under its cursor, yet counts as taken with this marker on the stack.
    C_geometric *const marker = noElementMarker();
    const struct
    {
        const char *name;
        std::function<C_asm_check *()> make;
        C_point cursor;
        // Also decides the expected return value: 0 with an element here, 1 with null.
        C_geometric *taken;
        int pushed;
        // The defaults are the state set before each row, so a row that names no scale or message
        // asserts that the scale stayed 1.0 and that nothing was shown.
        double scale = 1.0;
        std::string message = "";
        // Only the row that ends the contour replaces this code, with 1001.
        short code = 1002;
    } cases[] = {
        {"any: a group whole, keeping its scale", make<C_pick_any>(), onMember, group, 1},
        {"any: a filled area", make<C_pick_any>(), onArea, area, 1},
        {"any: a locked layer", make<C_pick_any>(), onLocked, nullptr, 1, 1.0, "locked"},
        {"any: the editable one of a tie", make<C_pick_any>(), between, editable, 1},
        {"any: adopts the scale", make<C_pick_any>(), onScaled, scaled, 1, 0.2},
        {"drawable: adopts the scale", make<C_pick_drawable>(), onScaled, scaled, 1, 0.2},
        {"drawable: a locked layer", make<C_pick_drawable>(), onLocked, nullptr, 1, 1.0,
         "locked"},
        {"drawable: no filled area", make<C_pick_drawable>(), onArea, nullptr, 1},
        {"drawable: a group whole", make<C_pick_drawable>(), onMember, group, 1},
        {"any-nested: a group member", make<C_pick_any_nested>(), onMember, member, 1},
        {"any-nested: a locked layer", make<C_pick_any_nested>(), onLocked, locked, 1},
        {"any-nested: keeps the scale", make<C_pick_any_nested>(), onScaled, scaled, 1},
        {"other: a group member", make<C_pick_other>(), onMember, member, 1},
        {"other: no filled area", make<C_pick_other>(), onArea, nullptr, 1},
        {"group-area: a group", make<C_pick_group_area>(), onMember, group, 1},
        {"group-area: a filled area", make<C_pick_group_area>(), onArea, area, 1},
        {"group-area: no line", make<C_pick_group_area>(), onLine, nullptr, 1},
        {"velmar: a tagged group", make<C_pick_velmar_group>(), onSymbol, symbol, 1},
        {"velmar: an untagged group", make<C_pick_velmar_group>(), onMember, nullptr, 1, 1.0,
         "no symbol"},
        {"velmar: nothing", make<C_pick_velmar_group>(), empty, nullptr, 1, 1.0, "no symbol"},
        {"hatch: no group", make<C_pick_hatch>(), onMember, nullptr, 1},
        {"code 25: no group", make<C_pick_code25>(), onMember, nullptr, 0},
        {"curve-text: a line", make<C_pick_curve_text>(), onLine, line, 1},
        {"curve-text: nothing", make<C_pick_curve_text>(), empty, nullptr, 1},
        {"adopt-scale: adopts the scale", make<C_pick_adopt_scale>(), onScaled, scaled, 1, 0.2},
        {"adopt-scale: an arc", make<C_pick_adopt_scale>(), onHalfArc, halfArc, 1},
        {"scale-source: adopts the scale", make<C_pick_scale_source>(), onScaled, scaled, 1, 0.2},
        {"layer-source: nothing", make<C_pick_layer_source>(), empty, nullptr, 1},
        {"curve: an ellipse", make<C_pick_curve>(), onEllipse, ellipse, 1},
        {"curve: no construction line", make<C_pick_curve>(), onCline, nullptr, 1},
        {"line: a line", make<C_pick_line>(), onLine, line, 1},
        {"line: nothing", make<C_pick_line>(), empty, nullptr, 0},
        {"line: a group member", make<C_pick_line>(), onMember, member, 1},
        {"line: the editable one of a tie", make<C_pick_line>(), between, editable, 1},
        {"line: no construction line", make<C_pick_line>(), onCline, nullptr, 0},
        {"straight: a construction line", make<C_pick_straight>(), onCline, cline, 1},
        {"line-arc-open: no full circle", make<C_pick_line_arc_open>(), onCircle, nullptr, 0},
        {"line-arc-open: a half arc", make<C_pick_line_arc_open>(), onHalfArc, halfArc, 1},
        {"line-arc-open: no construction line", make<C_pick_line_arc_open>(), onCline, nullptr,
         0},
        {"line-arc-construction: a construction line", make<C_pick_line_arc_construction>(),
         onCline, cline, 1},
        {"line-arc-construction: no full circle", make<C_pick_line_arc_construction>(), onCircle,
         nullptr, 0},
        {"line-arc: a full circle", make<C_pick_line_arc>(), onCircle, circle, 1},
        {"line-arc: no circle with centre lines", make<C_pick_line_arc>(), onAxisCircle, nullptr,
         1},
        {"open-curve: a line", make<C_pick_open_curve>(), onLine, line, 1},
        {"open-curve: a half arc", make<C_pick_open_curve>(), onHalfArc, halfArc, 1},
        {"open-curve: no full circle", make<C_pick_open_curve>(), onCircle, nullptr, 1},
        {"open-curve: no full circle with centre lines", make<C_pick_open_curve>(), onAxisCircle,
         nullptr, 1},
        {"new-curve: a line", make<C_pick_new_curve>(), onLine, line, 1},
        {"contour: a circle with centre lines", make<C_pick_contour_curve>(), onAxisCircle,
         axisCircle, 1},
        {"contour: no ellipse", make<C_pick_contour_curve>(), onEllipse, nullptr, 1},
        {"contour-or-end: a line", make<C_pick_contour_curve_or_end>(), onLine, line, 1},
        {"contour-or-end: right button ends", make<C_pick_contour_curve_or_end>(), empty, marker,
         1, 1.0, "", 1001},
        {"arc: a full circle", make<C_pick_arc>(), onCircle, circle, 1},
        {"arc: a circle with centre lines", make<C_pick_arc>(), onAxisCircle, axisCircle, 1},
        {"arc: no line", make<C_pick_arc>(), onLine, nullptr, 1},
        {"fillet: no arc", make<C_pick_fillet>(), onHalfArc, nullptr, 1},
        {"ellipse: an ellipse", make<C_pick_ellipse>(), onEllipse, ellipse, 1},
        {"spline: no line", make<C_pick_spline>(), onLine, nullptr, 1},
        {"construction line: one", make<C_pick_construction_line>(), onCline, cline, 1},
        {"construction line: no line", make<C_pick_construction_line>(), onLine, nullptr, 1},
        {"text: no line", make<C_pick_text>(), onLine, nullptr, 1},
        {"variable text: no line", make<C_pick_var_text>(), onLine, nullptr, 1},
        {"drawing reference: no line", make<C_pick_drawing_ref>(), onLine, nullptr, 1},
        {"drawing reference b: no line", make<C_pick_drawing_ref_b>(), onLine, nullptr, 1},
        {"coordinate point: no line", make<C_pick_coord_point>(), onLine, nullptr, 1},
        {"coordinate point: a zero point", make<C_pick_coord_point>(), onCoordPoint, coordPoint,
         1},
        {"coordinate point: no table point", make<C_pick_coord_point>(), onTablePoint, nullptr,
         1},
        {"plane: a filled area", make<C_pick_plane>(), onArea, area, 1},
        {"plane: no group", make<C_pick_plane>(), onMember, nullptr, 0},
        {"dimension: no line", make<C_pick_dimension>(), onLine, nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Stack, scale and messages outlive a row, so all three are reset; otherwise a scale
        // adopted by one row would reach the next.
        data.clear();
        settings().setScale(1.0);
        shell.messages.clear();
        std::unique_ptr<C_asm_check> check(c.make());
        // The check takes a pointer to a point it may change, and the table is const, so it gets a
        // copy. The stack is compared with the original below.
        C_point cursor = c.cursor;
        EXPECT_EQ(check->check(&data, &cursor, c.code), c.taken ? 0 : 1);
        // Builds as many copies of the cursor as the row expects: 0 gives an empty stack, 1 a
        // single point equal to the cursor, not to its foot on the element.
        EXPECT_EQ(points(), std::vector<C_point>(static_cast<size_t>(c.pushed), c.cursor));
        // A refusal must leave no element behind, even where the cursor stays on the stack.
        EXPECT_EQ(elements(), c.taken ? std::vector{c.taken} : std::vector<C_geometric *>{});
        EXPECT_DOUBLE_EQ(settings().getScale(), c.scale);
        EXPECT_EQ(shell.messages,
                  c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
    }
}

// The same cursor gives the whole group in the table, where groups are closed; once they are open,
// the same class takes the line inside.
TEST_F(PickChecksTest, OpenGroupsAreSearchedIntoAtDepthZero)
{
    database->setGroupsOpen();
    C_pick_any check;
    C_point cursor(95, 0);
    EXPECT_EQ(check.check(&data, &cursor, 1002), 0);
    EXPECT_EQ(elements(), std::vector<C_geometric *>{member});
}

// Both cursors are 0.5 from the same line, on opposite sides. The stack is not cleared between the
// calls, because the second refusal depends on the line the first one left there; its cursor is
// pushed all the same.
TEST_F(PickChecksTest, NewCurveRefusesWhatTheListHoldsAndKeepsBothCursors)
{
    C_pick_new_curve check;
    C_point first(5, 0.5), second(6, -0.5);
    EXPECT_EQ(check.check(&data, &first, 1002), 0);
    EXPECT_EQ(check.check(&data, &second, 1002), 1);
    EXPECT_EQ(points(), (std::vector{first, second}));
    EXPECT_EQ(elements(), std::vector<C_geometric *>{line});
}

// The table takes the construction line at this very cursor, so the setting alone causes the
// refusal. The cursor is left on the stack, as with the other members that push first.
TEST_F(PickChecksTest, HiddenConstructionLinesAreRefusedWithAMessage)
{
    settings().setShowAuxiliary(0);
    C_pick_construction_line check;
    C_point cursor(70, 3);
    EXPECT_EQ(check.check(&data, &cursor, 1002), 1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"hidden"});
    EXPECT_EQ(points().size(), 1u);
}

// Layer 9 starts as display only and layer 1 as the writing layer, so both effects of the pick can
// be seen. Unlike C_pick_any, this class does not refuse an element on such a layer.
TEST_F(PickChecksTest, LayerSourceMakesThePickedLayerTheEditableWritingLayer)
{
    line->setLayer(9);
    settings().getLayerTable().setState(9, C_layer_table::displayOnly);
    settings().setWritingLayer(1);

    C_pick_layer_source check;
    C_point cursor(5, 0);
    EXPECT_EQ(check.check(&data, &cursor, 1001), 0);
    EXPECT_EQ(settings().getWritingLayer(), 9);
    EXPECT_TRUE(settings().getLayerTable().isEditable(9));
}

} // namespace

namespace {

// The dimension-point picks take only the first dimension of their kind of group, pushing its
// points in place of the cursor; any other dimension, a later member of a group included, is
// refused and nothing is pushed.
TEST_F(PickChecksTest, DimensionPointPicksTakeTheFirstDimensionOfTheirGroupAndPushItsPoints)
{
    // A typed null pointer, passed for both element arguments: the dimension is given by its
    // points alone.
    C_geometric *none = nullptr;
    auto *dimension =
        add(new CDIMENSION(none, none, C_point(0, 80), C_point(30, 80), C_point(15, 90)));
    // Read back from the dimension instead of repeated from the constructor's arguments, so the
    // expected values are the points it actually holds.
    C_point p1, p2, linePoint;
    dimension->getPoint(p1, 1);
    dimension->getPoint(p2, 2);
    dimension->getLinePoint(linePoint, 1);
    const C_point vertex(-10, 70);
    // Away from the dimension's other points, so the driving row can tell that the vertex is
    // pushed first.
    dimension->setIntersection(vertex);
    const struct
    {
        const char *name;
        std::function<C_asm_check *()> make;
        // The value that changes from row to row: with 4 and 12 the same dimension is taken with
        // p1 or p2 as its reference, while 5 is refused as a later member and 0 as belonging to no
        // group.
        uint8_t nc;
        std::vector<C_point> pushed; // empty: refused
    } cases[] = {
        {"baseline: reference at p1", make<C_pick_baseline_dimension>(), 4, {p1, linePoint}},
        {"baseline: reference at p2", make<C_pick_baseline_dimension>(), 12, {p2, linePoint}},
        {"baseline: a later member", make<C_pick_baseline_dimension>(), 5, {}},
        {"baseline: no group", make<C_pick_baseline_dimension>(), 0, {}},
        {"driving: the first angle", make<C_pick_driving_dimension>(), 0x40, {vertex, p1}},
        {"driving: no driving angle", make<C_pick_driving_dimension>(), 4, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        data.clear();
        // One dimension serves all rows and only its nc changes, so a different result cannot come
        // from its position or its points.
        dimension->setNc(c.nc);
        std::unique_ptr<C_asm_check> check(c.make());
        // The cursor is at p2 in every row, yet the first one expects p1: the reference follows
        // nc, not the end nearest to the cursor.
        C_point cursor = p2;
        EXPECT_EQ(check->check(&data, &cursor, 1002), c.pushed.empty() ? 1 : 0);
        EXPECT_EQ(points(), c.pushed);
        const std::vector<C_geometric *> taken{dimension};
        // The dimension itself goes on the stack along with its two points; a refusal leaves both
        // lists empty.
        EXPECT_EQ(elements(), c.pushed.empty() ? std::vector<C_geometric *>{} : taken);
    }
}

} // namespace
