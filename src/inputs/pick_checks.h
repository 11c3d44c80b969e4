#pragma once

#include "inputs/input_checks.h"
#include "controller/automaton.h"
#include "foundation/type_set.h"

class C_database;
class C_geometric;
class CDIMENSION;

// The pick checks: the element of the member's type set nearest to the cursor, in the hot group
// of the current drawing, is appended to the element list; with nothing under the cursor the
// event is refused. A member pushes the cursor before it picks (a refusal leaves that point on
// the stack), only once an element was taken, or never, and may test or adopt something of the
// element. Depth 0 takes groups and hatches whole; allDepths picks their members.
class C_pick_check : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;

protected:
    enum class Order { pushFirst, pickFirst, noPush };
    C_pick_check(C_type_set types, int depth, Order order)
        : types(types), depth(depth), order(order)
    {
    }
    // The member's test and effect on the found element; false refuses the event.
    virtual bool takes(C_asm_data *data, C_geometric *element);
    // The element of the member's types under the cursor; null when none.
    virtual C_geometric *pickAt(C_database &database, const C_point &cursor);

private:
    C_type_set types;
    int depth;
    Order order;
};

// Any element, groups taken whole. It must lie on an editable layer (else message 23 and
// refused); its scale becomes the drawing scale unless it is a group, hatch or filled area.
class C_pick_any : public C_pick_check
{
public:
    C_pick_any();

protected:
    explicit C_pick_any(C_type_set types) : C_pick_check(types, 0, Order::pushFirst) {}
    bool takes(C_asm_data *data, C_geometric *element) override;
};

// As C_pick_any over the elements that draw something of their own: curves, texts, points,
// splines, construction lines, drawing references and groups, but no dimensions, hatches or
// filled areas.
class C_pick_drawable : public C_pick_any
{
public:
    C_pick_drawable();
};

// Any element, members of groups and hatches included; no test.
class C_pick_any_nested : public C_pick_check
{
public:
    C_pick_any_nested();
};

// Any element but filled areas and variable texts, members included; the intersection input
// picks its second element with it.
class C_pick_other : public C_pick_check
{
public:
    C_pick_other();
};

// Groups, hatches, parts-list entries and filled areas, taken whole, also while the groups are
// open (C_database::pickGroupLike).
class C_pick_group_area : public C_pick_check
{
public:
    C_pick_group_area();

protected:
    C_geometric *pickAt(C_database &database, const C_point &cursor) override;
};

// As C_pick_group_area, taken only when its tag "VELMAR_TAG" begins with "XXXX": a symbol placed
// from the outside system. Any refusal, nothing found included, shows message 1033.
class C_pick_velmar_group : public C_pick_group_area
{
public:
    C_pick_velmar_group();
    short check(C_asm_data *data, C_point *cursor, short code) override;

protected:
    bool takes(C_asm_data *data, C_geometric *element) override;
};

// A hatch of either kind, taken whole.
class C_pick_hatch : public C_pick_check
{
public:
    C_pick_hatch();
};

// The special group kind 25. No element answers that code, so every event is refused and
// nothing is pushed.
class C_pick_code25 : public C_pick_check
{
public:
    C_pick_code25();
};

// Lines, arcs, ellipses and texts, members of groups included.
class C_pick_curve_text : public C_pick_check
{
public:
    C_pick_curve_text();
};

// A curve, spline or text whose scale becomes the drawing scale.
class C_pick_adopt_scale : public C_pick_check
{
public:
    C_pick_adopt_scale();

protected:
    bool takes(C_asm_data *data, C_geometric *element) override;
};

// The element whose scale the dimension and hatch commands take over: as C_pick_adopt_scale.
class C_pick_scale_source : public C_pick_adopt_scale
{
};

// A curve, spline or text whose layer becomes the writing layer.
class C_pick_layer_source : public C_pick_check
{
public:
    C_pick_layer_source();

protected:
    bool takes(C_asm_data *data, C_geometric *element) override;
};

// A line, arc, circle, fillet or ellipse: an element a dimension can measure.
class C_pick_curve : public C_pick_check
{
public:
    C_pick_curve();
};

// A straight line; the cursor is pushed only when one was found.
class C_pick_line : public C_pick_check
{
public:
    C_pick_line();
};

// A line or construction line; the cursor is pushed only when one was found.
class C_pick_straight : public C_pick_check
{
public:
    C_pick_straight();
};

// The axis of a mirror: the element nearest to the cursor, taken when it is a line or a
// construction line; the cursor is pushed only then. Any other element is refused with message
// 1476 and nothing there with message 56, both beside the prompt, rather than a line further
// off being taken in its place.
class C_pick_mirror_axis : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// A line, arc or fillet that is no full circle; the cursor is pushed only when one was taken.
class C_pick_line_arc_open : public C_pick_check
{
public:
    C_pick_line_arc_open();

protected:
    explicit C_pick_line_arc_open(C_type_set types) : C_pick_check(types, allDepths, Order::pickFirst)
    {
    }
    bool takes(C_asm_data *data, C_geometric *element) override;
};

// As C_pick_line_arc_open, construction lines included.
class C_pick_line_arc_construction : public C_pick_line_arc_open
{
public:
    C_pick_line_arc_construction();
};

// A line, arc or fillet, full circles included; the cursor is pushed first.
class C_pick_line_arc : public C_pick_check
{
public:
    C_pick_line_arc();
};

// A line or arc to append to the NC path: as C_pick_line_arc.
class C_pick_path_element : public C_pick_line_arc
{
};

// A line, arc, circle with centre lines or fillet whose sweep is less than a whole turn.
class C_pick_open_curve : public C_pick_check
{
public:
    C_pick_open_curve();

protected:
    bool takes(C_asm_data *data, C_geometric *element) override;
};

// A line, arc, circle with centre lines or fillet that the element list does not hold yet.
class C_pick_new_curve : public C_pick_check
{
public:
    C_pick_new_curve();

protected:
    bool takes(C_asm_data *data, C_geometric *element) override;
};

// A line, arc, circle with centre lines or fillet: a piece of a contour.
class C_pick_contour_curve : public C_pick_check
{
public:
    C_pick_contour_curve();
};

// As C_pick_contour_curve; the right button instead ends the contour: it pushes the cursor,
// appends the no-element marker in place of an element and is taken, whatever lies under the
// cursor.
class C_pick_contour_curve_or_end : public C_pick_contour_curve
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// An arc, a circle with centre lines or a fillet.
class C_pick_arc : public C_pick_check
{
public:
    C_pick_arc();
};

class C_pick_fillet : public C_pick_check
{
public:
    C_pick_fillet();
};

// An ellipse, with or without centre lines.
class C_pick_ellipse : public C_pick_check
{
public:
    C_pick_ellipse();
};

class C_pick_spline : public C_pick_check
{
public:
    C_pick_spline();
};

// A construction line. While auxiliary elements are hidden they cannot be picked, and the
// refusal shows a message that says so.
class C_pick_construction_line : public C_pick_check
{
public:
    C_pick_construction_line();
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// A text or field text.
class C_pick_text : public C_pick_check
{
public:
    C_pick_text();
};

class C_pick_var_text : public C_pick_check
{
public:
    C_pick_var_text();
};

// A drawing reference to a spreadsheet (32).
class C_pick_drawing_ref : public C_pick_check
{
public:
    C_pick_drawing_ref();
};

// A drawing reference to a document (34).
class C_pick_drawing_ref_b : public C_pick_check
{
public:
    C_pick_drawing_ref_b();
};

// A coordinate point (33).
class C_pick_coord_point : public C_pick_check
{
public:
    C_pick_coord_point();
};

// A filled area, members of groups included; the cursor is pushed only when one was found.
class C_pick_plane : public C_pick_check
{
public:
    C_pick_plane();
};

// A dimension or variable dimension, the nearest by what a click sees of it: its lines as well
// as its points and text; no point is pushed.
class C_pick_dimension : public C_pick_check
{
public:
    C_pick_dimension();

protected:
    C_geometric *pickAt(C_database &database, const C_point &cursor) override;
};

// A dimension picked for its points: the nearest dimension that is no later member of a group
// or chain (nc bit 1 clear), no point pushed first. A taken one pushes two of its points and is
// appended; nothing there, or a dimension that the member does not take, refuses the event.
class C_pick_dimension_points : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;

protected:
    // false refuses the dimension; else first and second are pushed in this order.
    virtual bool pointsOf(CDIMENSION *dimension, C_point &first, C_point &second) = 0;
};

// The first dimension of a baseline group (nc bit 4): pushes its reference point (p2 with nc bit
// 8, else p1), then the end of its dimension line on side 1.
class C_pick_baseline_dimension : public C_pick_dimension_points
{
protected:
    bool pointsOf(CDIMENSION *dimension, C_point &first, C_point &second) override;
};

// The first dimension of driving angles (nc bit 0x40): pushes its vertex, then its p1.
class C_pick_driving_dimension : public C_pick_dimension_points
{
protected:
    bool pointsOf(CDIMENSION *dimension, C_point &first, C_point &second) override;
};
