#include "drafting/dimensions/linear_dimension_steps.h"

#include "drafting/dimensions/dimension_checks.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "dimension/dimension.h"
#include "dimension/dimension_floor.h"
#include "elements/line.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "settings/settings.h"

#include <numbers>

namespace {

using std::numbers::pi;

constexpr int ncMember = 1;
constexpr int ncChain = 2;
constexpr int ncReferenceAtP2 = 8;
constexpr int ncFarPointSet = 0x20;
constexpr int hvFixedDirection = 0x23;
constexpr int hvAligned = 0x20;

// The listed dimension at index; null for anything else.
CDIMENSION *dimensionAt(C_asm_data *data, int index)
{
    return dynamic_cast<CDIMENSION *>(listedElement(data, index));
}

C_geometric *entryOrMarker(C_geometric *element)
{
    return element ? element : noElementMarker();
}

C_point point(C_asm_data *data, int index)
{
    return *data->getPoint(index);
}

// The foot of q on the line through base in the direction angle.
C_point footAlong(C_point base, double angle, C_point q)
{
    CLINE axis(base, C_point().setPolar(base, 100.0, angle));
    C_point foot;
    axis.lotPoint(foot, q);
    return foot;
}

// A chain or baseline dimension has a direction: without one of its own it is aligned.
void makeDirected(CDIMENSION *dimension)
{
    if (!(dimension->getHv() & hvFixedDirection))
        dimension->setHv(hvAligned);
}

// The first dimension of a chain: directed and marked as a chain's.
void makeChainStart(CDIMENSION *dimension)
{
    makeDirected(dimension);
    dimension->setNc(static_cast<uint8_t>(dimension->getNc() | ncChain));
}

// The linear dimension of points first and first - 1, its line through point first - 2, with
// the first two listed elements.
CDIMENSION *linearFromInput(C_asm_data *data, int first)
{
    return new CDIMENSION(listedEntry(data, 0), listedEntry(data, 1), point(data, first),
                          point(data, first - 1), point(data, first - 2));
}

// The first chain dimension when its text does not fit between its extension lines.
bool textTooWide(CDIMENSION *dimension)
{
    return dimension->getTextWidth() > dimension->measure(0);
}

// The text at the position on the dimension line, at the position's distance from the line.
void placeChainText(CDIMENSION *dimension, C_point position)
{
    C_point l1, l2;
    dimension->getLinePoint(l1, 1);
    dimension->getLinePoint(l2, 2);
    dimension->placeTextOnDimLine(position, l1, dimension->getTextWidth() / 2);
    CLINE line(l1, l2);
    const double distance = line.lot(position) * line.sideOf(position);
    dimension->setDimensionValue(distance + settings().getDimStyle()->dtd);
}

// Where the next chain dimension starts: after a first continuation at the previous end point,
// else at the end of the chain's first dimension nearer to the new point.
void chainStart(CDIMENSION *first, C_point previousEnd, C_geometric *previousElement,
                C_point next, C_point &start, C_geometric *&startElement)
{
    if (first->hasRelation(2)) {
        start = previousEnd;
        startElement = previousElement;
        return;
    }
    C_point p1, p2;
    first->getPoint(p1, 1);
    first->getPoint(p2, 2);
    const C_point footP2 = footAlong(p1, first->getAngle(), p2);
    const C_point footNext = footAlong(p1, first->getAngle(), next);
    const bool nearerP2 = footNext.squaredDistance(footP2) < footNext.squaredDistance(p1);
    start = nearerP2 ? p2 : p1;
    startElement = entryOrMarker(first->getElement(nearerP2 ? 2 : 1));
}

// The next chained dimension, a member of the chain, from the start found for the new point.
CDIMENSION *nextChainDimension(CDIMENSION *first, C_point previousEnd,
                               C_geometric *previousElement, C_point next,
                               C_geometric *nextElement)
{
    C_point start;
    C_geometric *startElement = nullptr;
    chainStart(first, previousEnd, previousElement, next, start, startElement);
    auto *added = new CDIMENSION(startElement, nextElement, first, start, next);
    added->setNc(static_cast<uint8_t>(added->getNc() | ncChain | ncMember));
    return added;
}

// Leaves the input of the chain's repeating state: the first dimension twice (the second stands
// for the latest one), the end point and its element.
void keepChain(C_asm_data *data, CDIMENSION *first, CDIMENSION *latest, C_point end,
               C_geometric *endElement)
{
    data->clear();
    data->appendElement(first);
    data->appendElement(latest);
    data->pushPoint(end);
    data->appendElement(endElement);
}

// The chain's first dimension goes into the drawing; the input then holds what the repeating
// state reads: the dimension, its end point and the element there.
short startChain(C_asm_data *data, CDIMENSION *first, C_geometric *endElement)
{
    data->clear();
    if (!insertAndDraw(first))
        return 0;
    C_point end;
    first->getPoint(end, 2);
    keepChain(data, first, first, end, endElement);
    return 0;
}

// A further dimension goes into the drawing and becomes the chain's latest.
short addToChain(C_asm_data *data, CDIMENSION *first, CDIMENSION *added, C_point end,
                 C_geometric *endElement)
{
    if (!insertAndDraw(added)) {
        data->clear();
        return 0;
    }
    keepChain(data, first, added, end, endElement);
    return 0;
}

} // namespace

short A_create_element_linear_dimension::DoIt(C_asm_data *data, C_point, int)
{
    insertAndDraw(linearFromInput(data, 2));
    return 0;
}

short A_create_baseline_dimension::DoIt(C_asm_data *data, C_point, int)
{
    const C_point reference = point(data, 2);
    const C_point linePosition = point(data, 0);
    auto *dimension = linearFromInput(data, 2);
    makeDirected(dimension);
    C_point p1;
    dimension->getPoint(p1, 1);
    // The text stands at the end of the measured point's extension line.
    const bool referenceFirst = p1 == reference;
    C_point textEnd;
    dimension->getExtensionEnd(textEnd, referenceFirst ? 2 : 1);
    dimension->setNc(referenceFirst ? 4 : 4 + ncReferenceAtP2);
    dimension->setTextDistance(textEnd);
    dimension->setPct(referenceFirst ? 1.0 : 0.0);
    dimension->setTextDirection(dimension->getAngle() + pi / 2);
    data->clear();
    if (!insertAndDraw(dimension))
        return 1;
    data->pushPoint(reference);
    data->pushPoint(linePosition);
    data->appendElement(dimension);
    return 0;
}

namespace {

// The squared distances between the feet of the baseline group's two points and of q on the
// group's direction.
struct C_group_feet
{
    C_group_feet(const CDIMENSION &first, C_point q)
    {
        const C_dim_record &r = first.getRecord();
        p1 = r.p1;
        f2 = footAlong(r.p1, r.angle, r.p2);
        fq = footAlong(r.p1, r.angle, q);
        d12 = p1.squaredDistance(f2);
        d1q = p1.squaredDistance(fq);
        d2q = f2.squaredDistance(fq);
    }
    // q lies beyond p1, away from p2.
    bool beyondP1() const { return d2q > d12 && d2q > d1q; }
    // q lies beyond p2, away from p1.
    bool beyondP2() const { return d1q > d12 && d1q > d2q; }

    C_point p1, f2, fq;
    double d12, d1q, d2q;
};

// The group's first dimension takes the point beyond its measured end: its old end (and the
// element there, or the marker) is handed back for the new dimension to measure.
void extendGroup(CDIMENSION *first, C_point q, C_geometric *qElement, C_point &oldEnd,
                 C_geometric *&oldElement)
{
    C_dim_record &r = *first->getDimRecord();
    const bool measuresP1 = r.nc & ncReferenceAtP2;
    C_point &end = measuresP1 ? r.p1 : r.p2;
    C_geometric *&endElement = measuresP1 ? r.e1 : r.e2;
    int8_t &endCode = measuresP1 ? r.of1 : r.of2;
    C_geometric *otherElement = measuresP1 ? r.e2 : r.e1;
    // The old end's element no longer bounds the dimension, unless the other end holds it too.
    if (endCode != 0 && endElement && otherElement != endElement) {
        endElement->dropRelations(first);
        first->dropRelations(endElement);
    }
    oldEnd = end;
    oldElement = entryOrMarker(endElement);
    end = q;
    endElement = isElement(qElement) ? qElement : nullptr;
    endCode = endElement ? static_cast<int8_t>(endElement->whichPoint(q)) : 0;
    if (endElement)
        first->relate(-1, endElement);
}

// A point across the reference point: the new dimension turns its text to the other end, and
// the first dimension records the farthest such point.
void markOppositeSide(CDIMENSION *first, CDIMENSION *added, C_point measured)
{
    const C_group_feet feet(*first, measured);
    const C_dim_record &r = first->getRecord();
    const C_point fi = footAlong(r.p1, r.angle, r.intersection);
    const bool farKnown = r.nc & ncFarPointSet;
    C_point far;
    if (r.nc & ncReferenceAtP2) {
        if (!feet.beyondP2())
            return;
        added->setNc(0x1D);
        added->setPctRaw(1.0);
        if (feet.f2.squaredDistance(fi) >= feet.d2q && farKnown)
            return;
        added->getPoint(far, 2);
    } else {
        if (!feet.beyondP1())
            return;
        added->setNc(0x15);
        added->setPctRaw(0.0);
        if (feet.p1.squaredDistance(fi) >= feet.d1q && farKnown)
            return;
        added->getPoint(far, 1);
    }
    first->setIntersection(far);
    first->setNc(static_cast<uint8_t>(first->getNc() | ncFarPointSet));
}

} // namespace

short A_append_baseline_dimension::DoIt(C_asm_data *data, C_point, int)
{
    auto *first = dimensionAt(data, 0);
    if (!first)
        return 0;
    const C_point reference = point(data, 2);
    const C_point linePosition = point(data, 1);
    const C_point q = point(data, 0);
    C_geometric *qElement = listedEntry(data, 1);

    C_point firstLinePoint;
    first->getLinePoint(firstLinePoint, 1);
    const double firstLld = first->getLld();
    eraseFromCanvas(first);

    const C_group_feet feet(*first, q);
    const bool extended =
        first->getNc() & ncReferenceAtP2 ? feet.beyondP1() : feet.beyondP2();
    C_point measured = q;
    C_geometric *measuredElement = qElement;
    if (extended)
        extendGroup(first, q, qElement, measured, measuredElement);

    auto *added = new CDIMENSION(measuredElement, first, reference, measured);
    added->setTextDirection(first->getTextDirection());
    if (extended)
        added->setLld(firstLld);
    C_point textEnd;
    added->getExtensionEnd(textEnd, added->getNc() & ncReferenceAtP2 ? 1 : 2);
    added->setTextDistance(textEnd);
    if (extended) {
        added->setDimensionValue(first->getRecord().dtd);
        first->setLineDistance(firstLinePoint);
        first->setTextDistance(textEnd);
        first->setTextDirection(first->getAngle() + pi / 2);
        first->swapStyle(added);
    }
    markOppositeSide(first, added, measured);

    (extended ? first : added)->buildValueText();
    first->updateValueText();
    drawOnCanvas(first);
    insertAndDraw(added);

    data->clear();
    data->appendElement(first);
    data->pushPoint(reference);
    data->pushPoint(linePosition);
    return 0;
}

short A_create_chain_dimension::DoIt(C_asm_data *data, C_point, int)
{
    auto *dimension = linearFromInput(data, 2);
    makeChainStart(dimension);
    C_geometric *secondElement = listedEntry(data, 1);
    if (textTooWide(dimension)) {
        delete dimension;
        data->appendElement(listedEntry(data, 0));
        data->appendElement(secondElement);
        return 1;
    }
    dimension->setPctRaw(0.5);
    return startChain(data, dimension, secondElement);
}

short A_place_first_chain_dimension::DoIt(C_asm_data *data, C_point, int)
{
    auto *dimension = linearFromInput(data, 3);
    makeChainStart(dimension);
    placeChainText(dimension, point(data, 0));
    return startChain(data, dimension, listedEntry(data, 1));
}

short A_append_chain_dimension::DoIt(C_asm_data *data, C_point, int)
{
    auto *first = dimensionAt(data, 0);
    if (!first)
        return 0;
    const C_point next = point(data, 0);
    C_geometric *nextElement = listedEntry(data, 3);
    auto *added = nextChainDimension(first, point(data, 1), listedEntry(data, 2), next, nextElement);
    if (textTooWide(added)) {
        C_point linePoint;
        added->getLinePoint(linePoint, 1);
        data->pushPoint(linePoint);
        delete added;
        return 1;
    }
    return addToChain(data, first, added, next, nextElement);
}

short A_place_chain_dimension::DoIt(C_asm_data *data, C_point, int)
{
    auto *first = dimensionAt(data, 0);
    if (!first)
        return 0;
    const C_point next = point(data, 2);
    const C_point textPosition = point(data, 0);
    C_geometric *nextElement = listedEntry(data, 3);
    auto *added = nextChainDimension(first, point(data, 3), listedEntry(data, 2), next, nextElement);
    placeChainText(added, textPosition);
    return addToChain(data, first, added, next, nextElement);
}

short A_end_dimension_chain::DoIt(C_asm_data *data, C_point, int)
{
    auto *last = dimensionAt(data, 1);
    // The last dimension may have been deleted since; only one still in the drawing is marked.
    C_database *drawing = currentDatabase();
    if (!last || !drawing || !drawing->liesInDrawing(last))
        return 0;
    last->setNc(static_cast<uint8_t>(last->getNc() | ncFarPointSet));
    if (tightChainCount() == 1)
        tightChainCount() = 0;
    drawOnCanvas(last);
    return 0;
}
