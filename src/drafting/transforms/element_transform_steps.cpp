/*
 * Applies a move, copy, row of copies, rotation, mirror, axonometric mapping or rescaling to one
 * element taken from the input data. Points there are counted back from the latest, number 0, so a
 * step copies what it needs before the data is cleared and pushes the points for the next round
 * afterwards. Moves, copies, rotations and mirrors leave their matrix and kind in the current
 * transformation, which A_repeat_transform applies again through one function per kind. The
 * mappings and rescalings leave that store alone.
 */
#include "drafting/transforms/element_transform_steps.h"

#include "inputs/new_elements.h"
#include "inputs/transformation.h"
#include "controller/asm_data.h"
#include "database/address_map.h"
#include "database/database.h"
#include "database/type_codes.h"
#include "foundation/numeric.h"
#include "settings/axonometry.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <utility>

namespace {

constexpr int messageSameElement = 217;
constexpr int messageNoTurn = 219;
constexpr int messageBoundDimension = 504;
constexpr int messageRescaleElement = 402;
constexpr int messageAdoptScaleElement = 406;
constexpr int16_t boundToElements = -1;

// The last of the picked elements, the list emptied; null when none was picked.
C_geometric *takeLast(C_asm_data *data)
{
    C_geometric *last = nullptr;
    while (C_geometric *element = data->takeElement())
        last = element;
    return last;
}

void flash(C_geometric *element)
{
    if (C_display *display = mainDisplay())
        element->flash(display);
}

// The element becomes the only picked element.
void keepPicked(C_asm_data *data, C_geometric *element)
{
    // Clearing drops the points too, so callers read them before this call and push new ones after
    // it.
    data->clear();
    if (element)
        data->appendElement(element);
}

// The element of the two mirror steps and the mirror about the axis picked after it; false
// (answer 1) when one is missing, and message 217 (answer 0) when both are the same element.
bool takeMirrorPair(C_asm_data *data, C_geometric *&element, C_matrix &m, short &answer)
{
    element = data->takeElement();
    C_geometric *axis = data->takeElement();
    answer = 1;
    if (!element || !axis)
        return false;
    flash(axis);
    // From here on both elements exist, so a false result can only mean that they are the same
    // one, which answers 0.
    answer = 0;
    m = mirrorAbout(axis);
    if (element != axis)
        return true;
    C_message(messageSameElement).showNote();
    keepPicked(data, element);
    return false;
}

// Shared by the projection and its reverse, which differ only in inverse. The matrix and the base
// come from points that clear() drops, so both are fetched before it.
short mapElement(C_asm_data *data, bool inverse)
{
    const C_matrix m = axoMapping(data, inverse);
    const C_point base = *data->getPoint(1);
    C_geometric *element = takeLast(data);
    data->clear();
    data->pushPoint(m.transform(base));
    // front() relies on replaceByImages returning an entry for the one element handed in.
    if (element)
        data->appendElement(replaceByImages({element}, m, inverse).front());
    return 0;
}

// ---- The repetitions of the current transformation, one per kind.

short repeatMove(C_asm_data *data, const C_matrix &m)
{
    C_geometric *element = data->takeElement();
    data->clear();
    if (element && element->type() == typeFillet && element->isOnEditableLayer())
        return 0;
    transformElement(element, m, false);
    return 0;
}

// The copy stays on the layer of its source.
short repeatCopy(C_asm_data *data, const C_matrix &m)
{
    C_geometric *copy = nullptr;
    if (C_geometric *element = takeLast(data)) {
        C_address_map map;
        copy = copyElement(element, m, map, false, false);
        keepPicked(data, copy);
    }
    return 0;
}

// transformElement gives false without an element as well as on a locked layer, so both answer 1;
// only after a turn is the element put back as the single pick.
short repeatRotate(C_asm_data *data, const C_matrix &m)
{
    C_geometric *element = data->takeElement();
    if (!transformElement(element, m, false))
        return 1;
    keepPicked(data, element);
    return 0;
}

short repeatMultiCopy(C_asm_data *data, const C_matrix &m)
{
    C_geometric *element = data->takeElement();
    if (!element)
        return 1;
    // The flag holds the count stored with the last row. Each copy is made from the one before: a
    // matrix that moves by 10 with a count of 3 sets copies at 10, 20 and 30.
    copyChain(element, m, transformParams().getFlag(), false);
    return 0;
}

short repeatMirrorCopy(C_asm_data *data, const C_matrix &m)
{
    C_geometric *element = data->takeElement();
    if (!element)
        return 1;
    C_address_map map;
    C_geometric *copy = copyElement(element, m, map, true, false);
    if (copy)
        data->appendElement(copy);
    return 0;
}

short repeatMirror(C_asm_data *data, const C_matrix &m)
{
    C_geometric *element = data->takeElement();
    if (!element)
        return 1;
    data->appendElement(element);
    transformElement(element, m, true);
    return 0;
}

} // namespace

short A_move_element::DoIt(C_asm_data *data, C_point, int)
{
    const C_point base = *data->getPoint(2);
    // With point 2 at (0, 0) and point 1 at (10, 0), the base lands on (10, 0); point 0 only sets
    // the direction of the turn.
    const C_matrix m = moveWithTurn(base, *data->getPoint(1), *data->getPoint(0));
    C_geometric *element = takeLast(data);
    keepPicked(data, element);
    data->pushPoint(m.transform(base));
    // A fillet on an editable layer returns before setCurrentTransform, so the transformation
    // stored earlier stays the current one, though the target is already pushed.
    if (element && element->type() == typeFillet && element->isOnEditableLayer())
        return 0;
    transformElement(element, m, false);
    setCurrentTransform(transformMove, m);
    return 0;
}

short A_copy_element::DoIt(C_asm_data *data, C_point, int)
{
    const C_point base = *data->getPoint(2);
    const C_matrix m = moveWithTurn(base, *data->getPoint(1), *data->getPoint(0));
    C_geometric *copy = nullptr;
    if (C_geometric *element = takeLast(data)) {
        C_address_map map;
        copy = copyElement(element, m, map, false, true);
        keepPicked(data, copy);
        data->pushPoint(m.transform(base));
    }
    setCurrentTransform(transformCopy, m);
    return 0;
}

short A_multi_copy_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!element)
        return 1;
    double angle = 0.0;
    int count = 0;
    if (!askCopyRow(angle, count))
        return 0;
    const C_matrix m = moveAndTurn(*data->getPoint(1), *data->getPoint(0), angle);
    copyChain(element, m, count, true);
    setCurrentTransform(transformMultiCopy, m);
    // The matrix describes a single stride of the row; the count travels in the flag, from which
    // repeatMultiCopy reads it.
    transformParams().setFlag(count);
    return 0;
}

short A_rotate_element::DoIt(C_asm_data *data, C_point cursor, int inputCode)
{
    const C_point centre = *data->getPoint(2);
    const C_point start = *data->getPoint(1);
    const C_point end = rotationEnd(data, cursor, inputCode);
    // The turn is the difference of two directions seen from the centre: a start at 30 degrees and
    // an end at 75 give 45.
    const double turn = lineAngle(centre, end) - lineAngle(centre, start);
    C_geometric *element = data->takeElement();
    if (turn == 0.0) {
        C_message(messageNoTurn).show();
        keepPicked(data, element);
        // Pushed in this order, centre and start become points 2 and 1 again once the next end
        // point arrives.
        data->pushPoint(centre);
        data->pushPoint(start);
        return 0;
    }
    C_matrix m;
    m.setRotationAbout(centre, turn);
    if (!transformElement(element, m, false))
        return 1;
    keepPicked(data, element);
    data->pushPoint(centre);
    // The turned start is where the next turn begins: after a turn from 30 to 75 degrees, an end
    // at 90 adds only 15.
    data->pushPoint(m.transform(start));
    setCurrentTransform(transformRotate, m);
    return 0;
}

short A_mirror_copy_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = nullptr;
    C_matrix m;
    short answer = 0;
    if (!takeMirrorPair(data, element, m, answer))
        return answer;
    data->clear();
    C_address_map map;
    C_geometric *copy = copyElement(element, m, map, true, true);
    if (copy)
        data->appendElement(copy);
    setCurrentTransform(transformMirrorCopy, m);
    return 0;
}

short A_mirror_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = nullptr;
    C_matrix m;
    short answer = 0;
    if (!takeMirrorPair(data, element, m, answer))
        return answer;
    keepPicked(data, element);
    transformElement(element, m, true);
    setCurrentTransform(transformMirror, m);
    return 0;
}

short A_axo_project_element::DoIt(C_asm_data *data, C_point, int)
{
    return mapElement(data, false);
}

short A_axo_unproject_element::DoIt(C_asm_data *data, C_point, int)
{
    return mapElement(data, true);
}

// Read once when the step is created; DoIt puts this scale back before asking, so it is in force
// even after a no.
A_rescale_element::A_rescale_element() : keptScale(settings().getScale()) {}

short A_rescale_element::DoIt(C_asm_data *data, C_point, int)
{
    settings().setScale(keptScale);
    if (!C_message(messageRescaleElement).askYesNo())
        return 0;
    const C_point centre = *data->getPoint(0);
    changeElement(data->takeElement(),
                  [&](C_geometric *element) { element->rescale1(centre, keptScale); });
    return 0;
}

A_adopt_scale_element::A_adopt_scale_element() : keptScale(settings().getScale()) {}

// The pick of the reference element pushed its own point; the centre is the one before it.
short A_adopt_scale_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    C_geometric *reference = data->takeElement();
    if (!element || !reference)
        return 0;
    flash(reference);
    settings().setScale(keptScale);
    if (!C_message(messageAdoptScaleElement).askYesNo())
        return 0;
    // A reference of scale 50 in a drawing of 100 gives 0.5; the kept scale must not be 0.
    const double factor = reference->getScale() / keptScale;
    const C_point centre = *data->getPoint(data->getPointCount() > 1 ? 1 : 0);
    changeElement(element, [&](C_geometric *e) { e->rescale3(centre, factor); });
    return 0;
}

short A_check_free_dimension::DoIt(C_asm_data *data, C_point, int)
{
    C_tlist_iterator<C_geometric> walk(*data->getElementList());
    C_geometric *element = walk.next();
    if (!element)
        return 0;
    if (element->type() == typeDimension && element->hasRelation(boundToElements)) {
        C_message(messageBoundDimension).show();
        data->clear();
        return 1;
    }
    flash(element);
    return 0;
}

short A_repeat_transform::DoIt(C_asm_data *data, C_point, int)
{
    using T_repeat = short (*)(C_asm_data *, const C_matrix &);
    // Indexed by kind minus transformMove, so the order here must follow the values of the kinds
    // from transformMove to transformMirror without a gap; a new kind needs its entry and a change
    // of the bound below.
    static constexpr T_repeat repeats[] = {repeatMove,      repeatCopy,       repeatRotate,
                                           repeatMultiCopy, repeatMirrorCopy, repeatMirror};
    const int kind = transformParams().getKind();
    if (kind < transformMove || kind > transformMirror)
        return 0;
    // None of the six stores a transformation, so matrix and count stay for the next repetition.
    return repeats[kind - transformMove](data, transformParams().getMatrix());
}
