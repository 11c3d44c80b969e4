/*
 * Moves, turns, mirrors and copies elements of the drawing, singly or as the whole selection, and
 * replaces elements by their axonometric images. The changes that take a matrix, apart from the
 * axonometric one, first try it on copies outside the drawing, so that a refusal leaves everything
 * as it was. A change in place then runs in a fixed order: collect the dependants, measure the
 * texts, erase, edit, actualize the dependants, draw. Copies share an address map while they are
 * made, join the drawing, and are only then transformed and drawn. The angle, count and matrix
 * helpers prepare what the commands pass in.
 */
#include "inputs/transformation.h"

#include "inputs/new_elements.h"
#include "inputs/special_inputs.h"
#include "controller/asm_data.h"
#include "database/address_map.h"
#include "database/database.h"
#include "database/type_codes.h"
#include "database/update_list.h"
#include "dimension/dimension.h"
#include "devices/key_codes.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/axonometry.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int messageCopyAngle = 339;
constexpr int messageCopyCount = 340;
constexpr int messageNegativeCount = 211;
constexpr int messageManyCopies = 1487;
constexpr int largestUnconfirmedCount = 1000;
constexpr int16_t insertOnWriteLayer = 207;
constexpr int messageNotMapped = 1486;
constexpr int messageNotKeepable = 1490;

void toWriteLayerWhenAsked(C_geometric *copy)
{
    // In any other mode the copy keeps the layer it was copied with.
    if (settings().getInsertLayerMode() == insertOnWriteLayer)
        copy->setLayerToWriteLayer();
}

// The texts of the changed elements and of the dimensions that follow them: when the change is
// drawn, the centre lines where the texts were and where they are now are drawn again, broken
// or closed as the texts now stand.
class C_text_moves
{
public:
    // Must be built after the dependants are collected and before the first change, because the
    // text gaps are measured here with the old geometry. The list is taken by value, so adding the
    // dependants does not touch the caller's vector.
    C_text_moves(std::vector<C_geometric *> changed, const C_update_list &dependants)
        : elements(std::move(changed))
    {
        for (C_geometric *dependant : dependants.elements())
            elements.push_back(dependant);
        before = textGapsOf(elements);
    }
    ~C_text_moves()
    {
        // Runs when the calling function ends, thus after the elements and dependants are in their
        // new state. The area covers the old and the new gaps, so lines closed by a text that left
        // are redrawn as well as lines broken by one that arrived. The stored pointers are used
        // again here, so no listed element may be deleted during the change.
        C_box area = before;
        area.extend(textGapsOf(elements));
        redrawLinesBrokenIn(area);
    }
    C_text_moves(const C_text_moves &) = delete;
    C_text_moves &operator=(const C_text_moves &) = delete;

private:
    std::vector<C_geometric *> elements;
    C_box before;
};

// The trial and the real change have to use the same call, otherwise the trial proves nothing.
// Functions that call transform or transformBy directly pass the matching mirror value to
// keepsImages.
void apply(C_geometric *element, const C_matrix &m, bool mirror)
{
    if (mirror)
        element->transformBy(m);
    else
        element->transform(m);
}

// Whether the drawing can keep the image of every element under the matrix applied times times,
// one image after the other as a row of copies makes them; tried on copies outside the drawing.
// A carry far out puts both ends of a short line on one number, or an element beyond the
// drawing's coordinates. When not, message 1490 says that nothing changed.
bool keepsImages(const std::vector<C_geometric *> &elements, const C_matrix &m, bool mirror,
                 int times = 1)
{
    for (C_geometric *element : elements) {
        const T_trial_copy trial = trialCopy(*element);
        // The same trial copy is transformed again on each pass, so pass k tests the k-th image of
        // a row. With a carry of 10 and times 3 the images at 10, 20 and 30 are tested. A count of
        // 0 tests nothing, and an element without a trial copy does not stop the change.
        for (int k = 0; trial && k < times; ++k) {
            apply(trial.get(), m, mirror);
            if (!isKeepable(*trial)) {
                C_message(messageNotKeepable).show();
                return false;
            }
        }
    }
    return true;
}

// The elements of the list, in order, the list left as it is.
std::vector<C_geometric *> listed(const C_element_list &list)
{
    std::vector<C_geometric *> elements;
    elements.reserve(static_cast<size_t>(list.count()));
    C_tlist_iterator<C_geometric> walk(list);
    while (C_geometric *element = walk.next())
        elements.push_back(element);
    return elements;
}

// The elements of the list on editable layers.
std::vector<C_geometric *> editable(const C_element_list &list)
{
    std::vector<C_geometric *> elements = listed(list);
    std::erase_if(elements, [](C_geometric *e) { return !e->isOnEditableLayer(); });
    return elements;
}

// A fillet copied without its partners follows nothing: it becomes the plain arc at once, as
// reading the drawing back makes it. The copy is in the drawing; answers what stands in its
// place.
C_geometric *plainIfLoneFillet(C_geometric *copy)
{
    // Needs the final state of the copy's relations, so callers run clearOrigin first. They must
    // also go on with the returned pointer, since a replaced fillet is no longer the element in
    // the drawing.
    if (copy->type() != typeFillet || copy->hasReferenceCopies())
        return copy;
    return replaceFillet(copy);
}

// A hatch moved with the selection is drawn by the dependants, which fill it again; so is a
// dimension that the move leaves to them.
bool drawnWhenMoved(C_geometric *element, const std::vector<C_geometric *> &moved)
{
    return element->type() != typeHatch && drawnAtOnce(element, moved, true);
}

// The copies of the selection's elements through the map, taking each out of the selection and
// drawing it unselected; sources gets them.
std::vector<C_geometric *> copiesOfSelection(C_address_map &map, C_mglist &sources)
{
    C_element_list &selection = currentDatabase()->getTmpList();
    std::vector<C_geometric *> copies;
    // Taking the elements out empties the selection, which copySelection then fills with the
    // copies. Every element has gone through the map before the caller starts clearing origins.
    while (C_geometric *element = selection.get()) {
        sources.append(element);
        element->putOutList();
        drawOnCanvas(element);
        if (C_geometric *copy = element->copyWithMap(map))
            copies.push_back(copy);
    }
    return copies;
}

} // namespace

// One set of parameters serves the whole program. It is made at the first call and handed out by
// reference, so a change made through it is seen by every later caller.
C_transform_params &transformParams()
{
    static C_transform_params params;
    return params;
}

void setCurrentTransform(int16_t kind, const C_matrix &m)
{
    transformParams().setKind(kind);
    transformParams().setMatrix(m);
}

C_matrix moveWithTurn(const C_point &base, const C_point &target, const C_point &direction)
{
    // A direction point equal to the target gives no direction, so the elements are then moved
    // without a turn.
    return moveAndTurn(base, target, direction == target ? 0.0 : target.angleTo(direction));
}

C_matrix moveAndTurn(const C_point &base, const C_point &target, double angle)
{
    C_matrix move, turn;
    move.setTranslation(target - base);
    turn.setRotationAbout(base, angle);
    // The right factor acts first: the turn about the base leaves the base in place, and the move
    // then puts it exactly on the target. With base (0,0), target (10,0) and half a turn, the
    // point (1,0) goes to (-1,0) and then to (9,0).
    return move * turn;
}

C_point rotationEnd(C_asm_data *data, C_point cursor, int inputCode)
{
    // Only these two input codes take the end from the cursor; for all others the latest point
    // taken is the end.
    if (inputCode != inputCodeElement && inputCode != inputCodeGridPoint)
        return *data->getPoint(0);
    // The end point is already in the data here, so the centre is point 2, while the preview,
    // drawn one point earlier, finds it as point 1. Both snap in the same way, so the result
    // agrees with what was shown.
    if (settings().isCoordRotated())
        return projectOnRightAngle(*data->getPoint(2), cursor, settings().getCoordRotation());
    return cursor;
}

C_matrix mirrorAbout(C_geometric *axis)
{
    // The cast is not checked, so the axis must be an element whose data is line geometry. Without
    // data the matrix stays as constructed.
    const auto *line = static_cast<const C_line_geometry *>(axis->getDataPoi());
    C_matrix m;
    if (line)
        m.setMirrorLine(line->p1, line->p2);
    return m;
}

bool askCopyRow(double &angle, int &count)
{
    angle = 0.0;
    if (!askAngle(messageCopyAngle, angle))
        return false;
    count = 1;
    // Repeats until the count is usable or the question is cancelled. Declining the question about
    // many copies asks for the count again, and so does a negative number after its message. Zero
    // is accepted and means no copies.
    for (;;) {
        if (C_message(messageCopyCount).askInt(count) == C_message::answerCancelled)
            return false;
        if (!confirmedCount(count, messageManyCopies))
            continue;
        if (count >= 0)
            return true;
        C_message(messageNegativeCount).show();
    }
}

bool confirmedCount(int count, int question)
{
    // The limit itself passes unasked: 1000 needs no answer, 1001 does. Negative counts pass too,
    // so the caller has to check the sign.
    return count <= largestUnconfirmedCount || C_message(question).askYesNo();
}

C_mglist transformSelection(const C_matrix &m, bool moveRedraw)
{
    C_database *drawing = currentDatabase();
    const std::vector<C_geometric *> elements = editable(drawing->getTmpList());
    // Tried before anything is erased or added. An empty result therefore means either a refusal
    // or a selection without editable elements.
    if (!keepsImages(elements, m, false))
        return C_mglist(100);
    // Collected while the elements still have their old geometry, and from the whole selection,
    // not just its editable part.
    C_update_list dependants(drawing->getTmpList());
    const C_text_moves texts(elements, dependants);
    for (C_geometric *element : elements) {
        if (element->hasDisplayFlag())
            eraseFromCanvas(element);
        element->setDisplayFlag(true);
        // A selection made of copies that are not in the drawing yet joins it here.
        if (!element->isLinked())
            drawing->add(element);
    }
    // This pass has to come before the transformation, while the dependants still have the shape
    // that is on the canvas.
    dependants.drawAll(mainDisplay(), 1);
    C_mglist changed(100);
    for (C_geometric *element : elements) {
        element->transform(m);
        changed.append(element);
        // With moveRedraw, hatches and the dimensions that follow the move are skipped here, as
        // the dependants draw them below once they are actualized.
        if (!moveRedraw || drawnWhenMoved(element, elements))
            drawOnCanvas(element);
    }
    dependants.actualize();
    dependants.drawAll(mainDisplay(), 0);
    return changed;
}

C_mglist copySelection(const C_matrix &m, bool mirror, bool toWriteLayer, C_mglist &sources)
{
    C_database *drawing = currentDatabase();
    // Copying leaves the sources unchanged, so elements on layers that are not editable are copied
    // as well, and the whole selection is tried.
    if (!keepsImages(listed(drawing->getTmpList()), m, mirror))
        return C_mglist(100);
    C_address_map map;
    std::vector<C_geometric *> copies = copiesOfSelection(map, sources);
    C_mglist added(100);
    // The reference writes a replaced fillet back into the vector, so the drawing loop below meets
    // the arc and not the fillet it replaced.
    for (C_geometric *&copy : copies) {
        if (toWriteLayer)
            toWriteLayerWhenAsked(copy);
        copy->clearOrigin(map);
        // A copy that its group's copy already holds is in the drawing with that group.
        if (!copy->isLinked()) {
            drawing->add(copy);
            copy = plainIfLoneFillet(copy);
            // Only copies that joined the drawing by themselves are reported, whereas the
            // selection receives every copy, those held by a copied group included.
            added.append(copy);
        }
        copy->setDisplayFlag(true);
        apply(copy, m, mirror);
        drawing->getTmpList().append(copy);
        copy->putInList();
    }
    // Drawing waits until all copies are transformed, so none is drawn while another that it may
    // relate to is still in its old place.
    for (C_geometric *copy : copies)
        drawOnCanvas(copy);
    return added;
}

C_mglist multiCopySelection(const C_matrix &m, int count, bool toWriteLayer)
{
    C_database *drawing = currentDatabase();
    C_element_list &selection = drawing->getTmpList();
    if (!keepsImages(listed(selection), m, false, count))
        return C_mglist(100);
    std::vector<C_geometric *> sources;
    while (C_geometric *element = selection.get()) {
        element->putOutList();
        sources.push_back(element);
        eraseFromCanvas(element);
        drawOnCanvas(element);
    }
    C_address_map map;
    C_mglist all(100);
    std::vector<C_geometric *> generation = sources;
    // Each generation is copied from the one before, so the matrix is applied just once per step
    // and the steps add up. A carry of 10 with count 3 puts copies at 10, 20 and 30. With count 0
    // the sources simply return to the selection and the list stays empty.
    for (int k = 0; k < count; ++k) {
        std::vector<C_geometric *> next;
        for (C_geometric *element : generation)
            if (C_geometric *copy = element->copyWithMap(map))
                next.push_back(copy);
        for (C_geometric *&copy : next) {
            if (toWriteLayer)
                toWriteLayerWhenAsked(copy);
            copy->clearOrigin(map);
            if (!copy->isLinked()) {
                drawing->add(copy);
                copy = plainIfLoneFillet(copy);
            }
            copy->setDisplayFlag(true);
            copy->transform(m);
            // Unlike the list from copySelection, this one also holds copies that came in with
            // their group.
            all.append(copy);
        }
        for (C_geometric *copy : next)
            drawOnCanvas(copy);
        generation = std::move(next);
    }
    // The sources, not the copies, are the selection again afterwards.
    for (C_geometric *source : sources) {
        source->putInList();
        selection.append(source);
        drawOnCanvas(source);
    }
    return all;
}

bool drawnAtOnce(C_geometric *element, const std::vector<C_geometric *> &changed,
                 bool chained)
{
    if (element->type() != typeDimension)
        return true;
    const auto *dimension = static_cast<const CDIMENSION *>(element);
    const auto isChanged = [&changed](const C_geometric *e) {
        return e && std::ranges::find(changed, e) != changed.end();
    };
    // A dimension measuring a changed element is left to the dependants, because drawn now it
    // would still show its state before they are actualized.
    if (isChanged(dimension->getElement(1)) || isChanged(dimension->getElement(2)))
        return false;
    const uint8_t nc = dimension->getNc();
    // In a chained change, bit 0x01 together with any bit of 0x46 also defers the drawing. For
    // example nc 0x03 is deferred, while 0x01 or 0x06 alone is drawn at once.
    return !(chained && (nc & 0x01) && (nc & 0x46));
}

C_mglist changeListed(const C_element_list &list, const std::function<void(C_geometric *)> &edit)
{
    C_update_list dependants(list);
    const std::vector<C_geometric *> elements = editable(list);
    const C_text_moves texts(elements, dependants);
    for (C_geometric *element : elements)
        eraseFromCanvas(element);
    dependants.drawAll(mainDisplay(), 1);
    C_mglist changed(100);
    for (C_geometric *element : elements) {
        // The edit must leave the element alive, since it is listed, drawn and measured again
        // afterwards. Elements on layers that are not editable never reach it.
        edit(element);
        changed.append(element);
        if (drawnAtOnce(element, elements, false))
            drawOnCanvas(element);
    }
    dependants.actualize();
    dependants.drawAll(mainDisplay(), 0);
    return changed;
}

C_mglist changeSelection(const std::function<void(C_geometric *)> &edit)
{
    return changeListed(currentDatabase()->getTmpList(), edit);
}

C_mglist mirrorSelection(const C_matrix &m)
{
    C_element_list &selection = currentDatabase()->getTmpList();
    if (!keepsImages(editable(selection), m, true))
        return C_mglist(100);
    return changeListed(
        selection, [&m](C_geometric *element) { element->transformBy(m); });
}

bool changeElement(C_geometric *element, const std::function<void(C_geometric *)> &edit)
{
    if (!element || !element->isOnEditableLayer())
        return false;
    C_update_list dependants(element, T_update_filter::noFilletOrDimension);
    const C_text_moves texts({element}, dependants);
    eraseFromCanvas(element);
    dependants.drawAll(mainDisplay(), 1);
    edit(element);
    dependants.actualize();
    drawOnCanvas(element);
    dependants.drawAll(mainDisplay(), 0);
    return true;
}

bool transformElement(C_geometric *element, const C_matrix &m, bool mirror)
{
    // The null and layer checks come first because the trial reads the element. In those cases
    // changeElement answers false without a message, while an image that cannot be kept answers
    // false after message 1490.
    if (element && element->isOnEditableLayer() && !keepsImages({element}, m, mirror))
        return false;
    return changeElement(element, [&](C_geometric *e) { apply(e, m, mirror); });
}

namespace {

// The copy of the element in the drawing, transformed and drawn; its image was tried before.
C_geometric *placedCopy(C_geometric *element, const C_matrix &m, C_address_map &map, bool mirror,
                        bool toWriteLayer)
{
    C_geometric *copy = element->copyWithMap(map);
    if (!copy)
        return nullptr;
    if (toWriteLayer)
        toWriteLayerWhenAsked(copy);
    copy->clearOrigin(map);
    currentDatabase()->add(copy);
    // The replacement needs the copy in the drawing, hence after add, and it comes before the
    // transformation so that the arc standing in its place is the one moved and drawn.
    copy = plainIfLoneFillet(copy);
    apply(copy, m, mirror);
    drawOnCanvas(copy);
    return copy;
}

} // namespace

C_geometric *copyElement(C_geometric *element, const C_matrix &m, C_address_map &map,
                         bool mirror, bool toWriteLayer)
{
    // Null is answered both for an image that cannot be kept and for an element that gives no
    // copy.
    if (!keepsImages({element}, m, mirror))
        return nullptr;
    return placedCopy(element, m, map, mirror, toWriteLayer);
}

C_mglist copyChain(C_geometric *element, const C_matrix &m, int count, bool toWriteLayer)
{
    C_address_map map;
    C_mglist copies(100);
    if (!keepsImages({element}, m, false, count))
        return copies;
    C_geometric *latest = element;
    // Every copy is made from the latest one, so the whole row is tried beforehand. If an element
    // gives no copy the row ends there, and the list is shorter than count.
    for (int i = 0; i < count && latest; ++i) {
        latest = placedCopy(latest, m, map, false, toWriteLayer);
        if (latest)
            copies.append(latest);
    }
    return copies;
}

C_matrix axoMapping(C_asm_data *data, bool inverse)
{
    const C_point base = *data->getPoint(1);
    const C_point target = *data->getPoint(0);
    const C_axonometry &axo = axonometry();
    C_matrix toBase, plane, back;
    toBase.setTranslation(-base);
    plane = inverse ? axo.getCurrentInverse() : axo.getCurrentMatrix();
    back.setTranslation(target);
    // Read from right to left: the base is carried to the origin, the axonometric matrix or its
    // inverse is applied there, and the result is carried to the target.
    return back * plane * toBase;
}

std::vector<C_geometric *> replaceByImages(const std::vector<C_geometric *> &elements,
                                           const C_matrix &m, bool inverse)
{
    C_database *drawing = currentDatabase();
    // Relations among the elements pass to their images through these lists.
    C_element_list sources;
    C_element_list copies;
    // Holds one entry per input element, in the same order. If A is mapped, B lies on a locked
    // layer and C has no image, the result is the image of A, then B, then C. Callers must use it
    // in place of their input, whose mapped elements are deleted below.
    std::vector<C_geometric *> result;
    std::vector<C_geometric *> replaced;
    std::vector<C_geometric *> images;
    bool refused = false;
    const C_axo_copy_scope axo(inverse ? axoCopyOutOf : axoCopyInto);
    for (C_geometric *element : elements) {
        if (!element->isOnEditableLayer()) {
            result.push_back(element);
            continue;
        }
        element->setDisplayFlag(true);
        if (!element->isLinked())
            drawing->add(element);
        C_geometric *image = inverse ? element->transformedCopy2By(m, sources, copies)
                                     : element->transformedCopyBy(m, sources, copies);
        if (!image) {
            refused = true;
            result.push_back(element);
            continue;
        }
        eraseFromCanvas(element);
        element->collectRelated(sources, copies, image);
        // Read before the unlink, so that the image can take the element's place in the same
        // group.
        C_group *group = element->getGroup();
        if (image->isLinked())
            image->unlink();
        element->unlink();
        image->link(group);
        replaced.push_back(element);
        images.push_back(image);
        result.push_back(image);
    }
    // The lists are emptied and the originals deleted only after the last element is mapped, since
    // later elements may still find their relations to earlier ones through them.
    sources.clear();
    copies.clear();
    for (C_geometric *element : replaced) {
        drawing->remove(element);
        delete element;
    }
    for (C_geometric *image : images) {
        image->refresh();
        drawing->pushRecent(image);
        drawOnCanvas(image);
    }
    // Shown once, however many elements had no image; those stay in the drawing as they were.
    if (refused)
        C_message(messageNotMapped).show();
    return result;
}
