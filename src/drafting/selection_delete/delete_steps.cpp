#include "drafting/selection_delete/delete_steps.h"

#include "inputs/element_deletion.h"
#include "inputs/input_checks.h"
#include "inputs/kept_element.h"
#include "inputs/new_elements.h"
#include "inputs/selection_checks.h"
#include "inputs/transformation.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/group.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/axis_ellipse.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int messageLayerLocked = 23;
constexpr int noElementTaken = 79;
constexpr int questionCutAtOutline = 346;
constexpr int messageNotDivisible = 21;
constexpr int messagePartCount = 284;
constexpr int messagePartCountTooSmall = 285;
constexpr int messageManyParts = 1498;
constexpr int questionDeleteUncut = 1724;

// The element cut at the cutter is replaced by its pieces, when it lies on an editable layer
// and the cutter divides it. The element is flashed first when asked.
void replaceByPieces(C_geometric *element, C_geometric *cutter, bool flashFirst)
{
    if (!element->isOnEditableLayer())
        return;
    C_element_list cutters;
    cutters.append(cutter);
    C_element_list pieces;
    element->appendPieces(cutters, pieces);
    cutters.clear();
    if (pieces.count() < 2) {
        pieces.deleteAll();
        return;
    }
    C_group *group = element->getGroup();
    if (C_display *display = mainDisplay(); display && flashFirst)
        element->flash(display);
    eraseElement(element);
    while (C_geometric *piece = pieces.get())
        putInGroup(piece, group);
}

// The new element takes the old one's place in its group, its name and its attributes; the old
// one leaves the drawing as a recorded replacement.
void replaceInPlace(C_attr_geometric *old, C_attr_geometric *made)
{
    made->setAttributes(old->getAttributes());
    made->setName(old->getName());
    made->link(old->getGroup());
    made->swapRingPosition(old);
    currentDatabase()->pushRecent(made);
    eraseElement(old);
    drawOnCanvas(made);
}

// The element of the other class of the pair, from the same geometry; null for other types.
C_attr_geometric *otherCircleKind(C_geometric *element)
{
    if (element->type() == typeArc)
        return new C_axis_circle(*static_cast<CARC *>(element));
    if (element->type() == typeAxisCircle)
        return new CARC(*static_cast<CARC *>(element));
    return nullptr;
}

C_attr_geometric *otherEllipseKind(C_geometric *element)
{
    auto *ellipse = static_cast<CELLIPSE *>(element);
    if (element->type() == typeEllipse)
        return new C_axis_ellipse(ellipse->getAttributes(), ellipse->getGeometry());
    if (element->type() == typeAxisEllipse)
        return new CELLIPSE(ellipse->getAttributes(), ellipse->getGeometry());
    return nullptr;
}

short toggleKind(C_asm_data *data, C_attr_geometric *(*otherKind)(C_geometric *))
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return 1;
    if (C_attr_geometric *made = otherKind(element))
        replaceInPlace(static_cast<C_attr_geometric *>(element), made);
    return 0;
}

// The piece nearest to the point (the earlier of equals) is taken out of the list; null for an
// empty list.
C_geometric *takeNearestPiece(C_element_list &pieces, const C_point &point)
{
    C_geometric *nearest = nullptr;
    double best = 0.0;
    C_tlist_iterator<C_geometric> each(pieces);
    while (C_geometric *piece = each.next()) {
        const double d = piece->distanceSquared(point);
        if (!nearest || d < best) {
            nearest = piece;
            best = d;
        }
    }
    pieces.remove(nearest);
    return nearest;
}

// The element leaves the drawing for the parts that remain of it, in its group. The segment cut
// out goes through the group into the ring of erased elements, where the restore of the last
// erased element finds it.
void replaceLeavingOut(C_geometric *element, C_geometric *segment, C_element_list &parts)
{
    C_group *group = element->getGroup();
    eraseElement(element);
    segment->link(group);
    currentDatabase()->erase(segment);
    while (C_geometric *part = parts.get())
        putInGroup(part, group);
}

// The elements around the element that may cut it: those inside its box or crossing the box's
// border, in the search group to any depth; the element itself does not count.
void collectCutters(C_geometric *element, C_element_list &cutters)
{
    C_box box;
    element->getBox(box);
    element->clearVisible();
    currentDatabase()->selectInsideWindow(box, cutters, allDepths, inputSearchGroup(),
                                          typeSetCurvesSplinesTextsConstruction);
    element->setVisible();
}

// Two points span a rectangle, from the latest point round to it again; more points are the
// corners of a polygon, closed over them.
C_fence_polygon cutOutline(C_asm_data *data)
{
    if (data->getPointCount() != 2)
        return C_fence_polygon(data);
    const C_point p = *data->getPoint(0);
    const C_point q = *data->getPoint(1);
    return C_fence_polygon({p, C_point(p.x, q.y), q, C_point(q.x, p.y), p});
}

// The outline's edges as lines in line type 0; they stay out of the drawing.
std::vector<std::unique_ptr<CLINE>> outlineEdges(const C_fence_polygon &outline)
{
    const std::vector<C_point> &corners = outline.getCorners();
    std::vector<std::unique_ptr<CLINE>> edges;
    for (size_t i = 1; i < corners.size(); ++i) {
        edges.push_back(std::make_unique<CLINE>(corners[i - 1], corners[i]));
        edges.back()->setLineType(0);
    }
    return edges;
}

// Shows the edges while the question asks whether to cut at them.
bool confirmCut(const std::vector<std::unique_ptr<CLINE>> &edges)
{
    for (const auto &edge : edges)
        drawOnCanvas(edge.get());
    const bool yes = C_message(questionCutAtOutline).askYesNo();
    for (const auto &edge : edges)
        eraseFromCanvas(edge.get());
    return yes;
}

// The element is replaced in its group by its pieces cut at the edges; the pieces whose
// characteristic point lies inside the outline join the selection.
void cutAtEdges(C_geometric *element, C_element_list &edges, const C_point_list &outline,
                C_element_list &selected)
{
    C_element_list pieces;
    element->appendPieces(edges, pieces);
    C_group *group = element->getGroup();
    eraseElement(element);
    while (C_geometric *piece = pieces.get()) {
        putInGroup(piece, group);
        C_point inner;
        piece->significantPoint(inner);
        if (inner.isInsidePolygon(outline)) {
            currentDatabase()->addToTmpList(piece);
            selected.append(piece);
        }
    }
}

// Of the crossings of the two elements the one nearest to p; false when they do not cross.
bool nearestCrossing(C_geometric *a, C_geometric *b, const C_point &p, C_point &nearest)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    a->intersections(b, hits, misses, hitCount, missCount);
    bool found = false;
    C_tlist_iterator<C_point> each(hits);
    while (const C_point *q = each.next()) {
        if (!found || q->squaredDistance(p) < nearest.squaredDistance(p))
            nearest = *q;
        found = true;
    }
    hits.deleteAll();
    misses.deleteAll();
    return found;
}

// The parallel to the reference at the interruption gap on the side of the point, drawn out far
// beyond any drawing so that whatever crosses the reference near the gap crosses it too. The
// gap is a distance on the paper: the offset is set so that the parallel lies at the gap
// whatever the drawing scale and unit, then given back.
std::unique_ptr<C_geometric> gapParallel(C_geometric *reference, const C_point &side)
{
    C_defaults &defaults = settings();
    const double offset = defaults.getOffsetDistanceValue();
    defaults.setOffsetDistance(defaults.getInterruptionGapValue() * defaults.getScale() *
                               defaults.getUnitFactor());
    std::unique_ptr<C_geometric> parallel(reference->compute_parallele(side));
    defaults.setOffsetDistance(offset);
    if (parallel)
        parallel->changeLength(side, 36000.0, 1, 1);
    return parallel;
}

// The element is replaced by its pieces but for the one nearest to the point, which goes to the
// ring of erased elements. An element that the cut leaves whole stays.
void cutGap(C_geometric *element, C_geometric *cutter, const C_point &gapPoint)
{
    C_element_list pieces;
    element->appendPiecesAt(cutter, pieces);
    C_geometric *gap = takeNearestPiece(pieces, gapPoint);
    if (pieces.isEmpty())
        delete gap;
    else
        replaceLeavingOut(element, gap, pieces);
}

// Neither parallel crosses the element: it lies within the gap when its characteristic point
// is near both, and then it leaves the drawing.
void deleteWithinGap(C_geometric *element, C_geometric *side1, C_geometric *side2)
{
    C_point inner;
    element->significantPoint(inner);
    const double reach = 2 * settings().getInterruptionGapValue();
    if (side1->distanceSquared(inner) > reach * reach ||
        side2->distanceSquared(inner) > reach * reach)
        return;
    eraseElement(element);
}

bool isDivisible(C_geometric *element)
{
    const int type = element->type();
    return type != typeEllipse && type != typeAxisEllipse && type != typeSpline &&
           type != typeText && type != typeFieldText;
}

// The number of parts, at least 1, asked again after a no to the question for more than 1000;
// false when the question was cancelled.
bool askPartCount(int &n)
{
    for (;;) {
        if (C_message(messagePartCount).askInt(n) == C_message::answerCancelled)
            return false;
        if (n < 1)
            C_message(messagePartCountTooSmall).show();
        else if (confirmedCount(n, messageManyParts))
            return true;
    }
}

void markEnds(C_geometric *piece)
{
    C_display *display = mainDisplay();
    if (!display)
        return;
    if (auto *line = dynamic_cast<CLINE *>(piece))
        line->markPoints(display);
    else if (auto *arc = dynamic_cast<CARC *>(piece))
        arc->markPoints(display);
}

} // namespace

short A_split_mutual::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *first = data->takeElement();
    C_geometric *second = data->takeElement();
    if (!isElement(first) || !isElement(second) || first == second)
        return 0;
    // The first stays whole in memory once it is out of the drawing, so the second is cut at
    // its old geometry.
    replaceByPieces(first, second, false);
    replaceByPieces(second, first, true);
    return 0;
}

short A_delete_segment::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return noElementTaken;
    if (!element->isOnEditableLayer())
        return messageLayerLocked;
    if (!typeSetCurves.contains(element->type()))
        return 0;
    C_element_list cutters;
    collectCutters(element, cutters);
    C_element_list pieces;
    element->appendPieces(cutters, pieces);
    cutters.clear();
    // Uncut, the one piece is the whole element: it goes only when the user says so.
    if (pieces.count() == 1 && !C_message(questionDeleteUncut).askYesNo()) {
        pieces.deleteAll();
        return 0;
    }
    C_geometric *segment = takeNearestPiece(pieces, cursor);
    pieces.deleteAll();
    // What remains of the element with the segment cut out.
    C_element_list remaining;
    element->appendCopy2(segment, remaining);
    replaceLeavingOut(element, segment, remaining);
    currentDatabase()->clearTmpList();
    return 0;
}

short A_cut_at_outline::DoIt(C_asm_data *data, C_point, int)
{
    C_database *database = currentDatabase();
    const C_fence_polygon outline = cutOutline(data);
    C_element_list crossing;
    database->selectInPolygon(outline.get(), crossing, allDepths, database->getHotGroup(),
                              typeSetCurvesSplinesTexts);
    if (crossing.isEmpty())
        return 0;
    const std::vector<std::unique_ptr<CLINE>> edges = outlineEdges(outline);
    if (!confirmCut(edges)) {
        crossing.clear();
        return 0;
    }
    C_element_list edgeList;
    for (const auto &edge : edges)
        edgeList.append(edge.get());
    // Cutting one element can destroy another of the list (erasing a fillet's partner turns the
    // fillet into a plain arc), so each is kept and one destroyed meanwhile is passed over. The
    // fillets are cut first, while they are still in the list.
    std::vector<std::unique_ptr<C_kept_element>> kept;
    while (C_geometric *element = crossing.get()) {
        kept.push_back(std::make_unique<C_kept_element>());
        kept.back()->set(element);
    }
    std::stable_partition(kept.begin(), kept.end(),
                          [](const auto &each) { return each->get()->type() == typeFillet; });
    C_element_list selected;
    for (const auto &each : kept)
        if (C_geometric *element = each->get(); element && element->hasDisplayFlag())
            cutAtEdges(element, edgeList, outline.get(), selected);
    edgeList.clear();
    database->blinkList(selected);
    selected.clear();
    return 0;
}

// The reference comes with the element when the first state has just picked it; it must still
// lie in the drawing.
short A_interrupt_at_crossing::DoIt(C_asm_data *data, C_point cursor, int)
{
    if (data->getElementList()->count() >= 2)
        reference.set(data->takeElement());
    C_geometric *ref = reference.get();
    C_geometric *element = data->takeElement();
    if (!isElement(ref) || !ref->isLinked() || !isElement(element) || ref->type() == typeSpline) {
        reference.set(nullptr);
        return 1;
    }
    if (!element->isOnEditableLayer() || element->type() == typeSpline || element == ref)
        return 0;
    C_point x = cursor;
    const bool crossing = nearestCrossing(ref, element, cursor, x);
    C_point m;
    ref->significantPoint(m);
    const double toMiddle = m.distance(cursor);
    const C_point u = toMiddle > 0 ? (m - cursor) * (0.001 / toMiddle) : C_point();
    const std::unique_ptr<C_geometric> side1 = gapParallel(ref, m - u);
    const std::unique_ptr<C_geometric> side2 = gapParallel(ref, m + u);
    if (!side1 || !side2)
        return 0;
    C_point w, v;
    const bool hasW = nearestCrossing(element, side1.get(), x, w);
    const bool hasV = nearestCrossing(element, side2.get(), x, v);
    if (hasW && hasV) {
        CARC gap(w + (v - w) * 0.5, w.distance(v) / 2);
        cutGap(element, &gap, x);
    } else if (hasW || hasV) {
        if (!crossing)
            ref->lotPoint(x, hasW ? w : v);
        cutGap(element, hasW ? side1.get() : side2.get(), x);
    } else {
        deleteWithinGap(element, side1.get(), side2.get());
    }
    return 0;
}

short A_divide_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element) || !isDivisible(element)) {
        C_message(messageNotDivisible).show();
        return 0;
    }
    int n = 1;
    if (!askPartCount(n))
        return 0;
    C_element_list parts;
    element->divideNParts(n, parts);
    // Parts shorter than two points can be told apart are no elements a drawing keeps.
    if (parts.isEmpty() || !keepsAll(parts)) {
        parts.deleteAll();
        return 0;
    }
    C_group *home = element->getGroup();
    eraseElement(element);
    auto *pieces = new C_group(parts);
    putInGroup(pieces, home);
    while (C_geometric *part = parts.get())
        markEnds(part);
    return 0;
}

short A_toggle_circle_axes::DoIt(C_asm_data *data, C_point, int)
{
    return toggleKind(data, otherCircleKind);
}

short A_toggle_ellipse_axes::DoIt(C_asm_data *data, C_point, int)
{
    return toggleKind(data, otherEllipseKind);
}

void eraseSelection()
{
    currentDatabase()->eraseTmpList(mainDisplay());
}
