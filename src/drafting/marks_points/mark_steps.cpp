#include "drafting/marks_points/mark_steps.h"

#include "annotation/coord_table_point.h"
#include "annotation/posnum.h"
#include "controller/asm_data.h"
#include "database/mark_numbers.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/type_codes.h"
#include "devices/key_codes.h"
#include "elements/coord_point.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "settings/settings.h"

namespace {

// What a table point can be taken on; the arcs among them make its number negative.
constexpr C_type_set tablePointSources = typeSetArcs | C_type_set(typePointMarker, typeLine,
                                                                  typeEllipse, typeSpline, 0);
// The curves a balloon names when no group-like element lies under its point.
constexpr C_type_set posnumCurves = typeSetArcs | C_type_set(typeLine, typeEllipse, 0);

// The element of the given types under the point as the button takes it: the snap button the
// element of the nearest point, the right button the nearest element; other buttons none.
C_geometric *elementUnder(C_point point, short button, const C_type_set &types)
{
    C_database *drawing = currentDatabase();
    C_geometric *element = nullptr;
    if (button == inputCodeNearestPoint) {
        if (drawing->pickNearestPoint(point, element, allDepths, drawing->getHotGroup(), types) ==
            0)
            return nullptr;
        return element;
    }
    if (button == inputCodeElement)
        return drawing->pick(point, allDepths, drawing->getHotGroup(), types);
    return nullptr;
}

} // namespace

short A_remember_button::DoIt(C_asm_data *, C_point, int inputCode)
{
    markNumbers().rememberedButton = static_cast<short>(inputCode);
    return 0;
}

short A_create_coord_table_point::DoIt(C_asm_data *data, C_point, int)
{
    C_mark_numbers &numbers = markNumbers();
    const C_point place = *data->getPoint(1);
    C_geometric *under = elementUnder(place, numbers.rememberedButton, tablePointSources);
    const int sign = under && typeSetArcs.contains(under->type()) ? -1 : 1;
    auto *point = new C_coord_table_point(place, *data->getPoint(0),
                                          sign * numbers.nextCoordTableNumber,
                                          numbers.currentCoordTableNumber);
    ++numbers.nextCoordTableNumber;
    insertAndDraw(point);
    return 0;
}

short A_create_coord_point::DoIt(C_asm_data *data, C_point, int)
{
    insertAndDraw(new C_coord_point(*data->getPoint(0), markNumbers().currentCoordTableNumber));
    return 0;
}

short A_delete_coord_point::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element) || element->type() != typeCoordPoint)
        return 0;
    eraseFromCanvas(element);
    currentDatabase()->erase(element);
    return 0;
}

short A_create_posnum::DoIt(C_asm_data *data, C_point, int)
{
    C_mark_numbers &numbers = markNumbers();
    const C_point place = *data->getPoint(1);
    C_database *drawing = currentDatabase();
    C_geometric *edge = elementUnder(place, numbers.rememberedButton, posnumCurves);
    C_geometric *named = drawing->pickGroupLike(place, drawing->getHotGroup(), typeSetGroupsAreas);
    if (!named)
        named = edge;
    auto *balloon = new C_posnum(place, *data->getPoint(0), named, numbers.nextPosnumNumber,
                                 settings().getPosnumCircle());
    // A leader the user started on an outline, with the element or the snap button, ends in an
    // arrow; one started at a free point, inside a face, ends in a dot.
    balloon->setLeaderEnd(edge ? T_leader_end::arrow : T_leader_end::dot);
    numbers.nextPosnumNumber += numbers.posnumStep;
    insertAndDraw(balloon);
    return 0;
}
