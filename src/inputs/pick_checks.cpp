/*
 * Turns a click into an element on the element list, or refuses the event. C_pick_check::check is
 * the shared path: pickAt finds a candidate, takes judges it, and an accepted one is appended with
 * the answer 0, while 1 means refused. Many classes only give the constructor a type set, a depth
 * and the moment at which the cursor is pushed; others override takes, pickAt or check. The mirror
 * axis and the two dimension-point picks do not use that path and push nothing until their tests
 * have passed.
 */
#include "inputs/pick_checks.h"

#include "controller/type_sets.h"
#include "database/database.h"
#include "database/geometric.h"
#include "database/type_codes.h"
#include "dimension/dimension.h"
#include "devices/key_codes.h"
#include "elements/arc.h"
#include "foundation/geometry_records.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

inline constexpr int messageLayerLocked = 23;
inline constexpr int messageNoVelmarSymbol = 1033;
inline constexpr int messageConstructionLinesHidden = 1450;
inline constexpr int messageNothingFound = 56;
inline constexpr int messageNotMirrorAxis = 1476;

// Lines, tangent lines, arcs, circles with centre lines and fillets.
inline constexpr C_type_set lineArcCodes{11, 31, 12, 16, 26, 0};

// The arc geometry of an arc, circle with centre lines or fillet; null for any other element.
const CARC *asArc(const C_geometric *element)
{
    // The cast tests the class rather than the type code, so a line gives null and callers read
    // null as "no arc to test".
    return dynamic_cast<const CARC *>(element);
}

} // namespace

short C_pick_check::check(C_asm_data *data, C_point *cursor, short)
{
    // This runs before the database is even asked for, so with pushFirst the point is pushed also
    // when there is no current drawing.
    if (order == Order::pushFirst)
        data->pushPoint(*cursor);
    C_database *database = currentDatabase();
    C_geometric *element = database ? pickAt(*database, *cursor) : nullptr;
    // The order matters: takes runs only on a found element, so overrides may use the pointer
    // unchecked, and it runs before the append, so they see the element list without the
    // candidate.
    if (!element || !takes(data, element))
        return 1;
    if (order == Order::pickFirst)
        data->pushPoint(*cursor);
    data->appendElement(element);
    return 0;
}

bool C_pick_check::takes(C_asm_data *, C_geometric *)
{
    return true;
}

C_geometric *C_pick_check::pickAt(C_database &database, const C_point &cursor)
{
    return database.pick(cursor, depth, database.getHotGroup(), types);
}

C_pick_any::C_pick_any() : C_pick_any(typeSetAll) {}

bool C_pick_any::takes(C_asm_data *, C_geometric *element)
{
    // The layer test comes before the scale is adopted, so a refused element leaves the drawing
    // scale as it was.
    if (!element->isOnEditableLayer()) {
        C_message(messageLayerLocked).show();
        return false;
    }
    adoptElementScale(element);
    return true;
}

C_pick_drawable::C_pick_drawable() : C_pick_any(typeSetGeometryTexts) {}

C_pick_any_nested::C_pick_any_nested() : C_pick_check(typeSetAll, allDepths, Order::pushFirst) {}

C_pick_other::C_pick_other() : C_pick_check(typeSetNoPlanes, allDepths, Order::pushFirst) {}

C_pick_group_area::C_pick_group_area() : C_pick_check(typeSetGroupsAreas, 0, Order::pushFirst) {}

C_geometric *C_pick_group_area::pickAt(C_database &database, const C_point &cursor)
{
    // The set is named again because the base keeps its own copy private; a change to the
    // constructor's set alone would not alter what is picked here.
    return database.pickGroupLike(cursor, database.getHotGroup(), typeSetGroupsAreas);
}

C_pick_velmar_group::C_pick_velmar_group() = default;

short C_pick_velmar_group::check(C_asm_data *data, C_point *cursor, short code)
{
    // The base check calls this class's takes and the inherited pickAt, so a miss and a wrong tag
    // both come back as the same nonzero answer.
    const short answer = C_pick_check::check(data, cursor, code);
    if (answer != 0)
        C_message(messageNoVelmarSymbol).showNote();
    return answer;
}

bool C_pick_velmar_group::takes(C_asm_data *, C_geometric *element)
{
    return element->getTag("VELMAR_TAG").startsWith("XXXX");
}

C_pick_hatch::C_pick_hatch() : C_pick_check(typeSetHatches, 0, Order::pushFirst) {}

C_pick_code25::C_pick_code25() : C_pick_check(C_type_set(25), 0, Order::pickFirst) {}

C_pick_curve_text::C_pick_curve_text()
    : C_pick_check(typeSetCurvesTexts, allDepths, Order::pushFirst)
{
}

C_pick_adopt_scale::C_pick_adopt_scale()
    : C_pick_check(typeSetCurvesSplinesTexts, allDepths, Order::pushFirst)
{
}

bool C_pick_adopt_scale::takes(C_asm_data *, C_geometric *element)
{
    // Unlike C_pick_any, this does not ask whether the layer is editable before it adopts the
    // scale.
    adoptElementScale(element);
    return true;
}

C_pick_layer_source::C_pick_layer_source()
    : C_pick_check(typeSetCurvesSplinesTexts, allDepths, Order::pushFirst)
{
}

bool C_pick_layer_source::takes(C_asm_data *, C_geometric *element)
{
    adoptElementLayer(element);
    return true;
}

C_pick_curve::C_pick_curve() : C_pick_check(typeSetCurves, allDepths, Order::pushFirst) {}

C_pick_line::C_pick_line() : C_pick_check(typeSetStraightLines, allDepths, Order::pickFirst) {}

C_pick_straight::C_pick_straight()
    : C_pick_check(C_type_set(11, 31, 24, 0), allDepths, Order::pickFirst)
{
}

short C_pick_mirror_axis::check(C_asm_data *data, C_point *cursor, short)
{
    C_database *database = currentDatabase();
    C_geometric *element =
        database ? database->pick(*cursor, allDepths, database->getHotGroup(), typeSetAll)
                 : nullptr;
    // A missing drawing also ends here, since it leaves the element null, and shows the same note
    // as a miss.
    if (!element) {
        C_message(messageNothingFound).showNote();
        return 1;
    }
    if (element->type() != typeLine && element->type() != typeConstructionLine) {
        C_message(messageNotMirrorAxis).showNote();
        return 1;
    }
    data->pushPoint(*cursor);
    data->appendElement(element);
    return 0;
}

C_pick_line_arc_open::C_pick_line_arc_open() : C_pick_line_arc_open(C_type_set(11, 31, 12, 26, 0))
{
}

bool C_pick_line_arc_open::takes(C_asm_data *, C_geometric *element)
{
    const int type = element->type();
    // Only codes 12 and 26 can be closed here, so lines (11, 31) and, in the derived class,
    // construction lines (24) pass without a cast.
    if (type != 12 && type != 26)
        return true;
    const CARC *arc = asArc(element);
    return !arc || !arc->isFullCircle();
}

C_pick_line_arc_construction::C_pick_line_arc_construction()
    : C_pick_line_arc_open(C_type_set(11, 31, 24, 12, 26, 0))
{
}

C_pick_line_arc::C_pick_line_arc()
    : C_pick_check(C_type_set(11, 31, 12, 26, 0), allDepths, Order::pushFirst)
{
}

C_pick_open_curve::C_pick_open_curve() : C_pick_check(lineArcCodes, allDepths, Order::pushFirst)
{
}

// Arcs keep their spans counterclockwise, so a whole turn is a span of at least 2 pi.
bool C_pick_open_curve::takes(C_asm_data *, C_geometric *element)
{
    // Lines yield null and pass. The comparison has no tolerance: a half circle with span pi is
    // taken, a span of exactly fullTurn is refused, and one just below it is still taken.
    const CARC *arc = asArc(element);
    return !arc || arc->getGeometry().span < fullTurn;
}

C_pick_new_curve::C_pick_new_curve() : C_pick_check(lineArcCodes, allDepths, Order::pushFirst) {}

bool C_pick_new_curve::takes(C_asm_data *data, C_geometric *element)
{
    // Elements are compared by address, so a different element with equal geometry counts as new.
    // With an empty list the loop ends at once and the element is taken.
    C_tlist_iterator<C_geometric> it(*data->getElementList());
    while (const C_geometric *chosen = it.next())
        if (chosen == element)
            return false;
    return true;
}

C_pick_contour_curve::C_pick_contour_curve()
    : C_pick_check(lineArcCodes, allDepths, Order::pushFirst)
{
}

short C_pick_contour_curve_or_end::check(C_asm_data *data, C_point *cursor, short code)
{
    if (code != inputCodeElement)
        return C_pick_contour_curve::check(data, cursor, code);
    // One point and one element are added, just as for a picked curve, so both lists grow in step
    // whichever way the event is taken.
    data->pushPoint(*cursor);
    data->appendElement(noElementMarker());
    return 0;
}

C_pick_arc::C_pick_arc() : C_pick_check(typeSetArcs, allDepths, Order::pushFirst) {}

C_pick_fillet::C_pick_fillet() : C_pick_check(C_type_set(26), allDepths, Order::pushFirst) {}

C_pick_ellipse::C_pick_ellipse() : C_pick_check(typeSetEllipses, allDepths, Order::pushFirst) {}

C_pick_spline::C_pick_spline() : C_pick_check(C_type_set(23), allDepths, Order::pushFirst) {}

C_pick_construction_line::C_pick_construction_line()
    : C_pick_check(C_type_set(24), allDepths, Order::pushFirst)
{
}

short C_pick_construction_line::check(C_asm_data *data, C_point *cursor, short code)
{
    // The pick runs first and the setting is looked at only after a refusal. While auxiliary
    // elements are hidden, a click in free space therefore shows the note too; without a drawing
    // none appears.
    const short answer = C_pick_check::check(data, cursor, code);
    // Hidden construction lines cannot be picked: the user learns why nothing happens.
    if (answer != 0 && currentDatabase() && !settings().getShowAuxiliary())
        C_message(messageConstructionLinesHidden).showNote();
    return answer;
}

C_pick_text::C_pick_text() : C_pick_check(typeSetTexts, allDepths, Order::pushFirst) {}

C_pick_var_text::C_pick_var_text() : C_pick_check(C_type_set(28), allDepths, Order::pushFirst) {}

C_pick_drawing_ref::C_pick_drawing_ref()
    : C_pick_check(C_type_set(32), allDepths, Order::pushFirst)
{
}

C_pick_drawing_ref_b::C_pick_drawing_ref_b()
    : C_pick_check(C_type_set(34), allDepths, Order::pushFirst)
{
}

C_pick_coord_point::C_pick_coord_point()
    : C_pick_check(C_type_set(33), allDepths, Order::pushFirst)
{
}

C_pick_plane::C_pick_plane() : C_pick_check(C_type_set(27), allDepths, Order::pickFirst) {}

C_pick_dimension::C_pick_dimension()
    : C_pick_check(typeSetDimensions, allDepths, Order::noPush)
{
}

C_geometric *C_pick_dimension::pickAt(C_database &database, const C_point &cursor)
{
    // The base pickAt passes no distance function, hence the override. The unchecked cast in it
    // relies on typeSetDimensions letting through only CDIMENSION elements.
    return database.pick(cursor, allDepths, database.getHotGroup(), typeSetDimensions,
                         [](C_geometric *candidate, const C_point &p) {
                             return static_cast<CDIMENSION *>(candidate)->pickDistanceSquared(p);
                         });
}

short C_pick_dimension_points::check(C_asm_data *data, C_point *cursor, short)
{
    C_database *database = currentDatabase();
    auto *dimension = database ? dynamic_cast<CDIMENSION *>(database->pickDimension(
                                     *cursor, allDepths, database->getHotGroup()))
                               : nullptr;
    C_point first, second;
    // The points are collected in locals first, so a dimension that pointsOf refuses leaves the
    // point stack untouched.
    if (!dimension || !pointsOf(dimension, first, second))
        return 1;
    // The point pushed last is read back as getPoint(0), so afterwards second is point 0 and first
    // is point 1; swapping the pushes would swap their roles.
    data->pushPoint(first);
    data->pushPoint(second);
    data->appendElement(dimension);
    return 0;
}

bool C_pick_baseline_dimension::pointsOf(CDIMENSION *dimension, C_point &first, C_point &second)
{
    if (!(dimension->getNc() & 4))
        return false;
    // The mask is applied before the choice: nc 12 (4 + 8) gives point 2 and nc 4 gives point 1,
    // while nc 8 alone was already refused above.
    dimension->getPoint(first, dimension->getNc() & 8 ? 2 : 1);
    dimension->getLinePoint(second, 1);
    return true;
}

bool C_pick_driving_dimension::pointsOf(CDIMENSION *dimension, C_point &first, C_point &second)
{
    // The bit is tested alone, whatever else is set: nc 0x44 passes, nc 0x04 is refused before
    // either point is written.
    if (!(dimension->getNc() & 0x40))
        return false;
    dimension->getIntersection(first);
    dimension->getPoint(second, 1);
    return true;
}
