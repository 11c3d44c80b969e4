#include "dimension/dimension.h"

#include "elements/arc.h"
#include "elements/fillet_constructions.h"
#include "elements/line.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "settings/axonometry.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using std::numbers::pi;
constexpr int messageUnknownKind = 189;
constexpr int messageParallelLines = 191;
constexpr int messageNotAssociative = 1187;

// The commands' element lists hold the address 1 for a point that no element gives.
C_geometric *elementOrNull(C_geometric *element)
{
    return reinterpret_cast<std::uintptr_t>(element) == 1 ? nullptr : element;
}



// The distance of t from the line through a and b, positive on its left side.
double signedDistance(const C_point &a, const C_point &b, const C_point &t)
{
    CLINE line(a, b);
    return line.lot(t) * line.sideOf(t);
}

// The first point of the list and, with count 3, the second; otherwise the first again.
void takePicks(const C_tlist<C_point> &points, short count, C_point &first, C_point &second)
{
    C_tlist_iterator<C_point> walk(points);
    const C_point *a = walk.next();
    const C_point *b = count == 3 ? walk.next() : nullptr;
    first = a ? *a : C_point();
    second = b ? *b : first;
}

} // namespace

double uprightDirection(double angle)
{
    double folded = std::fmod(angle, pi);
    if (folded > pi / 2)
        folded -= pi;
    else if (folded <= -pi / 2)
        folded += pi;
    return folded;
}

int16_t CDIMENSION::suppressAssociativeWarning = 0;

// ---- Constructors by kind ----

CDIMENSION::CDIMENSION(CARC *arc, C_point position) : CDIMENSION()
{
    setKind(1);
    takeArcAngle(arc);
    setLineDistance(position);
    buildValueText();
    const double w = getTextWidth() / 2;
    if (settings().getCentredDimText())
        setPct(0.5);
    else
        placeTextOnAngleArc(position, w);
}

// The element measures itself into the record; it is both references of the dimension, so
// that it keeps the dimension up to date when it changes.
CDIMENSION::CDIMENSION(C_geometric *element, const C_tlist<C_point> &points, short count)
    : CDIMENSION()
{
    C_point position, pick;
    takePicks(points, count, position, pick);
    element->dimension(record, pick, count);
    record.e1 = record.e2 = element;
    if (axonometry().getMode() != 0)
        takeAxonometry();
    relate(-1, element);
    setScale(getReferenceScale());
    setLineDistance(position);
    takeUnitFactors();
    buildValueText();
    const double w = getTextWidth() / 2;
    if (settings().getCentredDimText()) {
        setPctRaw(0.5);
        getTextPoint(position);
        pick = position;
    }
    if (kind() == 2)
        placeTextBetweenPoints(position, w);
    else if (record.hv & 0x10)
        placeTextOnArcLength(pick, w);
    else
        placeTextOnLine(position, w);
    if (kind() == 4) {
        if (record.hv == 0) {
            record.hv = 0x20;
            record.angle = record.p1.angleTo(record.p2);
        }
        if (settings().getDiameterInside())
            record.lld = 0.0;
    }
}

CDIMENSION::CDIMENSION(const C_three_points &picks) : CDIMENSION()
{
    setKind(picks.kind);
    clearBits(record.hv, 0x10);
    if (kind() == 16)
        takeThreePointAngle(picks);
    else
        takeThreePointLine(picks);
    record.text = C_string();
    setBits(record.ps, 0x10);
    buildValueText();
    const double w = getTextWidth() / 2;
    C_point position = picks.position;
    if (settings().getCentredDimText()) {
        setPctRaw(0.5);
        getTextPoint(position);
    }
    if (kind() == 16)
        placeTextOnAngleArc(position, w);
    else
        placeTextOnLine(position, w);
}

CDIMENSION::CDIMENSION(C_geometric *element1, C_geometric *element2, C_point a, C_point b,
                       C_point position)
    : CDIMENSION()
{
    clearBits(record.hv, 0x10);
    setKind(0);
    takeFixedDirection(a, b);
    setPointsAndElements(a, b, elementOrNull(element1), elementOrNull(element2));
    const double scale = referenceScaleRule(record.e2);
    registerReference(1);
    registerReference(2);
    warnIfNotAssociative();
    takeFreeDirection();
    setScale(scale);
    setLineDistance(position);
    takeUnitFactors();
    buildValueText();
    const double w = getTextWidth();
    if (settings().getCentredDimText())
        setPct(0.5);
    else
        placeTextOnLine(position, w / 2);
}

// An element that gives both points is related once.
CDIMENSION::CDIMENSION(C_geometric *element1, C_geometric *element2, CDIMENSION *reference,
                       C_point a, C_point b)
    : CDIMENSION()
{
    record.hv = reference->record.hv;
    record.nc = 0x02;
    record.angle = reference->record.angle;
    setPointsAndElements(a, b, elementOrNull(element1), elementOrNull(element2));
    const double scale = referenceScaleRule(record.e2);
    takePointCode(1);
    takePointCode(2);
    if (record.e1)
        relate(-1, record.e1);
    if (record.e2 && record.e2 != record.e1)
        relate(-1, record.e2);
    relate(-2, reference);
    warnIfNotAssociative();
    setScale(scale);
    setKind(0);
    setBits(record.sh, record.p1 == a ? 0x01 : 0x02);
    C_point continued;
    reference->getLinePoint(continued, 2);
    setLineDistance(continued);
    takeUnitFactors();
    buildValueText();
    record.pct = 0.5;
}

CDIMENSION::CDIMENSION(C_geometric *element, CDIMENSION *reference, C_point a, C_point b)
    : CDIMENSION()
{
    record.hv = reference->record.hv;
    record.nc = 0x04;
    record.angle = reference->record.angle;
    setMeasuredPoints(a, b);
    const short newSide = record.p1 == a ? 2 : 1;
    (newSide == 2 ? record.e2 : record.e1) = elementOrNull(element);
    registerReference(newSide);
    relate(-2, reference);
    warnIfNotAssociative();
    setScale(getReferenceScale());
    setKind(0);
    const bool fromReferenceP2 = reference->getNc() & 0x08;
    record.nc = fromReferenceP2 ? 13 : 5;
    record.pct = fromReferenceP2 ? 0.0 : 1.0;
    setBits(record.sh, newSide == 2 ? 0x01 : 0x02);
    C_point continued;
    reference->getLinePoint(continued, 2);
    setLineDistance(continued);
    takeUnitFactors();
}

// Parallel lines have no vertex: the user is told, and the dimension gets measured points that
// are not numbers, the mark of an invalid element, and nothing else.
CDIMENSION::CDIMENSION(CLINE *line1, CLINE *line2, const C_tlist<C_point> &points,
                       short legFlags)
    : CDIMENSION()
{
    C_point position, pick;
    takePicks(points, 3, position, pick);
    setKind(1);
    if (!takeLinesAngle(line1, line2, pick, legFlags)) {
        C_message(messageParallelLines).show();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        record.p1 = record.p2 = C_point(nan, nan);
        return;
    }
    record.lld = record.intersection.distance(position);
    buildValueText();
    const double w = getTextWidth();
    if (settings().getCentredDimText()) {
        setPctRaw(0.5);
        getTextPoint(position);
    }
    placeTextOnAngleArc(position, w / 2);
}

CDIMENSION::CDIMENSION(const C_driving_angle &angle) : CDIMENSION()
{
    clearBits(record.hv, 0x10);
    setKind(1);
    record.nc = 0x40;
    record.intersection = angle.intersection;
    record.p1 = angle.p1;
    record.p2 = angle.p2;
    record.e1 = elementOrNull(angle.e1);
    record.e2 = elementOrNull(angle.e2);
    takeArcRange();
    registerReference(1);
    registerReference(2);
    record.lld = angle.intersection.distance(angle.position);
    buildValueText();
    setPct(1.0);
}

// The first leg is the reference's: its element stays a reference only when it gave the
// reference's point.
CDIMENSION::CDIMENSION(CDIMENSION *reference, C_geometric *element2, C_point intersection,
                       C_point p1, C_point p2)
    : CDIMENSION()
{
    const C_dim_record &base = reference->record;
    record.hv = base.hv;
    record.p1 = p1;
    record.p2 = p2;
    record.intersection = intersection;
    record.e2 = elementOrNull(element2);
    registerReference(2);
    record.e1 = base.of1 != 0 ? base.e1 : nullptr;
    record.of1 = record.e1 ? base.of1 : 0;
    if (record.e1)
        relate(-1, record.e1);
    relate(-2, reference);
    record.nc = 0x41;
    setKind(1);
    takeArcRange();
    reference->widenArcRange(lineAngle(intersection, p2), record.nc & 0x10);
    setPct(1.0);
    setBits(record.sh, 0x01);
    record.lld = base.lld;
    buildValueText();
}

CDIMENSION::CDIMENSION(C_point point, C_point position, C_geometric *element) : CDIMENSION()
{
    clearBits(record.hv, 0x10);
    setKind(64);
    record.p1 = record.p2 = point;
    record.e1 = elementOrNull(element);
    record.e2 = nullptr;
    registerReference(1);
    const double scale = referenceScaleRule(record.e1);
    record.hv = 1;
    record.angle = 0.0;
    setScale(scale);
    record.lld = 0.0;
    takeUnitFactors();
    buildValueText();
    setPct(0.0);
    record.intersection = position - point;
}

// ---- Steps the constructors share ----

bool CDIMENSION::takeLinesAngle(CLINE *line1, CLINE *line2, C_point pick, short legFlags)
{
    C_point leg1, leg2, vertex;
    if (!lineIntersectionVertex(line1->getGeometry(), line2->getGeometry(), leg1, leg2, vertex,
                                pick))
        return false;
    clearBits(record.hv, 0x10);
    record.prefix = 0;
    setReferences(line1, line2, leg1, leg2, vertex, pick);
    registerReference(1);
    registerReference(2);
    record.intersection = vertex;
    if (legFlags)
        updateLegFlags(pick);
    return true;
}

void CDIMENSION::takeArcAngle(CARC *arc)
{
    clearBits(record.hv, 0x10);
    arc->getPointByCode(record.intersection, 1);
    setFromArc(arc);
    record.of1 = static_cast<int8_t>(arc->whichPoint(record.p1));
    record.of2 = static_cast<int8_t>(arc->whichPoint(record.p2));
    relate(-1, arc);
}

// The kind alone, and the axonometry of this moment while it is on.
void CDIMENSION::setKind(uint8_t kind)
{
    noteChange();
    record.type = kind;
    if (axonometry().getMode() != 0)
        takeAxonometry();
}

void CDIMENSION::takeUnitFactors()
{
    record.scaleFactor = settings().getUnitFactor();
    record.scaleFactor2 = settings().getScaleFactor2();
}

void CDIMENSION::placeTextOnLine(C_point position, double w)
{
    C_point linePoint1;
    getLinePoint(linePoint1, 1);
    placeTextOnDimLine(position, linePoint1, w);
}

// p1 and p2 from a and b, each element with its point; nc bit 0x10 tells that they were
// exchanged.
void CDIMENSION::setPointsAndElements(C_point a, C_point b, C_geometric *atA, C_geometric *atB)
{
    noteChange();
    setMeasuredPoints(a, b);
    const bool kept = record.p1 == a;
    record.e1 = kept ? atA : atB;
    record.e2 = kept ? atB : atA;
    if (kept)
        clearBits(record.nc, 0x10);
    else
        setBits(record.nc, 0x10);
}

// The point code of the side's element for the side's measured point; an element that does not
// have the point among its own stops being a reference. True when the side keeps its element.
bool CDIMENSION::takePointCode(short side)
{
    C_geometric *&element = side == 1 ? record.e1 : record.e2;
    int8_t &code = side == 1 ? record.of1 : record.of2;
    code = element ? static_cast<int8_t>(element->whichPoint(side == 1 ? record.p1 : record.p2))
                   : 0;
    if (code == 0)
        element = nullptr;
    return element != nullptr;
}

void CDIMENSION::registerReference(short side)
{
    if (takePointCode(side))
        relate(-1, getElement(side));
}

void CDIMENSION::warnIfNotAssociative()
{
    if (record.of1 == 0 && record.of2 == 0 && suppressAssociativeWarning == 0 &&
        settings().getWarnNotAssociative() != 0)
        C_message(messageNotAssociative).show();
    suppressAssociativeWarning = 0;
}

// Between two elements of one element scale (setting 173) the dimension takes theirs, else the
// scale of its references.
bool isRatioNearOne(double a, double b)
{
    const double ratio = a / b;
    return ratio > 0.999999 && ratio < 1.000001;
}

double CDIMENSION::referenceScaleRule(C_geometric *second)
{
    C_geometric *first = record.e1;
    if (settings().getIntersectionScaleMode() != 0 && first && second &&
        isRatioNearOne(first->getScale(), second->getScale()))
        return first->getScale();
    return getReferenceScale();
}

// The counter-clockwise sweep about the vertex from p1 to p2; one over a half turn is kept as
// its complement from p2, with nc bit 0x10.
void CDIMENSION::takeArcRange()
{
    const double start = lineAngle(record.intersection, record.p1);
    double span = lineAngle(record.intersection, record.p2) - start;
    if (span < 0.0)
        span += fullTurn;
    record.arcStart = start;
    record.arcSpan = span;
    if (span > pi) {
        setBits(record.nc, 0x10);
        record.arcStart = start + span >= fullTurn ? start + span - fullTurn : start + span;
        record.arcSpan = fullTurn - span;
    }
}

// The arc range grows to reach the direction: at its end, or at its start for a reversed
// dimension.
void CDIMENSION::widenArcRange(double direction, bool reversed)
{
    noteChange();
    if (angleInSpan(record.arcStart, record.arcSpan, direction))
        return;
    double end = record.arcStart + record.arcSpan;
    if (reversed)
        record.arcStart = wrapIntoTurn(direction);
    else
        end = direction;
    double span = std::fmod(end - record.arcStart, fullTurn);
    if (span < 0.0)
        span += fullTurn;
    record.arcSpan = span;
}

// A dimension without a direction of its own takes the one its points give. Between points on
// one vertical or one horizontal it keeps that direction, so that it goes on measuring the
// height or width the user dimensioned when one end later moves sideways; it still turns with
// its part, as an aligned dimension does. Between other points it stays aligned with them.
void CDIMENSION::takeFreeDirection()
{
    if (record.hv & 0x23)
        return;
    record.angle = record.p1.angleTo(record.p2);
    if (std::fabs(record.p1.x - record.p2.x) < pointEpsilon ||
        std::fabs(record.p1.y - record.p2.y) < pointEpsilon)
        setBits(record.hv, 0x20);
}

// A fixed direction is taken upright, so that the text reads from the bottom or the right
// whichever way the direction was given. One in which both points lie one behind the other
// would measure 0, as a horizontal direction does between points on one vertical: the dimension
// measures across it, a quarter turn on (horizontal and vertical exchange).
void CDIMENSION::takeFixedDirection(C_point a, C_point b)
{
    const int direction = record.hv & 0x23;
    if (direction != 1 && direction != 2 && direction != 0x20)
        return;
    record.angle = uprightDirection(record.angle);
    const C_point d = b - a;
    const double along = d.x * std::cos(record.angle) + d.y * std::sin(record.angle);
    const double distance = a.distance(b);
    if (!(distance > 0.0 && std::fabs(along) <= 1e-9 * distance))
        return;
    record.angle = uprightDirection(record.angle + pi / 2);
    if (direction != 0x20)
        record.hv = static_cast<int8_t>((record.hv & ~0x03) | (3 - direction));
}

void CDIMENSION::takeThreePointLine(const C_three_points &picks)
{
    const C_point &f = picks.first, &s = picks.second, &t = picks.third;
    if (record.hv != 0) {
        setMeasuredPoints(f, t);
        setLineDistance(t + C_point(0.01, 0.01));
    } else {
        CLINE firstToSecond(f, s);
        const double d = s.distance(t) * firstToSecond.sideOf(t);
        setMeasuredPoints(f, f.offsetNormal(d, lineAngle(f, s)));
        setLineDistance(s);
    }
    // Only the extension line at the first pick is drawn.
    setBits(record.sh, record.p1 == f ? 0x02 : 0x01);
}

// The vertex is the first pick; the third is taken onto the circle through the second.
void CDIMENSION::takeThreePointAngle(const C_three_points &picks)
{
    const C_point &f = picks.first, &s = picks.second;
    record.intersection = f;
    const C_point t = polar(f, f.distance(s), lineAngle(f, picks.third));
    if (record.hv == 1) {
        setMeasuredPoints(C_point(s.x, f.y), t);
        record.lld = std::fabs(f.x - s.x);
    } else if (record.hv == 2) {
        setMeasuredPoints(C_point(f.x, s.y), t);
        record.lld = std::fabs(s.y - f.y);
    } else {
        setMeasuredPoints(s, t);
        record.lld = f.distance(s);
    }
    setBits(record.sh, t == record.p2 ? 0x02 : 0x01);
}

// ---- Shared operations ----

void CDIMENSION::takeStyle()
{
    const C_dim_record &style = *settings().getDimStyle();
    record.hv = style.hv;
    record.angle = style.angle;
    record.ps = style.ps;
    record.sh = style.sh;
    record.height = style.height;
    record.charAdvance = style.charAdvance;
    record.dtd = style.dtd;
    record.mhld = style.mhld;
    record.decimals = static_cast<uint8_t>(style.decimals + (kind() == 1 ? 1 : 0));
    record.scaleFactor = settings().getUnitFactor();
}

void CDIMENSION::takeScaleSetting(short which)
{
    clearBits(record.ps, 0x80);
    setBits(record.ps, settings().getUnitWordFlag());
    if (which == 0 || which == 1)
        record.scaleFactor = settings().getUnitFactor();
    else if (which == 2)
        record.scaleFactor2 = settings().getScaleFactor2();
}

void CDIMENSION::arcEnds(const C_arc_geometry &arc, C_point &first, C_point &second)
{
    const C_point start = polar(arc.cp, arc.rad, arc.start);
    const C_point end = polar(arc.cp, arc.rad, arc.start + arc.span);
    first = arc.span >= 0.0 ? start : end;
    second = arc.span >= 0.0 ? end : start;
}

void CDIMENSION::setFromArc(CARC *arc)
{
    noteChange();
    const bool forward = arc->getGeometry().span >= 0.0;
    arcEnds(arc->getGeometry(), record.p1, record.p2);
    record.of1 = forward ? 2 : 3;
    record.of2 = forward ? 3 : 2;
    record.e1 = record.e2 = arc;
}

void CDIMENSION::setReferences(C_geometric *element1, C_geometric *element2, C_point a,
                               C_point b, C_point vertex, C_point pick)
{
    noteChange();
    const double aP = lineAngle(vertex, pick);
    const double aA = lineAngle(vertex, a);
    const double aB = lineAngle(vertex, b);
    const bool exchange = aA >= aB ? aB <= aP && aP <= aA : !(aA <= aP && aP <= aB);
    record.p1 = exchange ? b : a;
    record.p2 = exchange ? a : b;
    record.e1 = exchange ? element2 : element1;
    record.e2 = exchange ? element1 : element2;
    record.of1 = record.e1 ? static_cast<int8_t>(record.e1->whichPoint(record.p1)) : 0;
    record.of2 = record.e2 ? static_cast<int8_t>(record.e2->whichPoint(record.p2)) : 0;
}

// Angles keep a counter-clockwise span of at most a half turn from p1 to p2; the other kinds
// keep the text readable along their direction.
void CDIMENSION::setMeasuredPoints(C_point p, C_point q)
{
    noteChange();
    bool exchange = false;
    if (kind() == 1 || kind() == 16) {
        const double c = lineAngle(record.intersection, p);
        const double e = lineAngle(record.intersection, q);
        exchange = (c >= e && c - e <= pi) || (c < e && e - c > pi);
    } else {
        const int direction = record.hv & 0x33;
        const double a = lineAngle(p, q);
        if (direction == 1 || direction == 2 || direction == 0x20)
            exchange = record.angle + pi / 2 < a && a <= record.angle + 3 * pi / 2;
        else if (direction != 0x10)
            exchange = pi / 2 + 0.001 < a && a <= 3 * pi / 2 + 0.001;
    }
    record.p1 = exchange ? q : p;
    record.p2 = exchange ? p : q;
}

void CDIMENSION::setPointsFromArcCheck(C_point p, C_point q)
{
    if (record.hv & 0x10) {
        record.p1 = p;
        record.p2 = q;
        return;
    }
    setMeasuredPoints(p, q);
    if (!(record.p1 == p)) {
        std::swap(record.e1, record.e2);
        std::swap(record.of1, record.of2);
    }
}

void CDIMENSION::setLineDistance(C_point t)
{
    noteChange();
    const C_point &p1 = record.p1;
    switch (kind()) {
    case 0:
    case 8:
        setLinearLineDistance(t);
        break;
    case 1:
    case 16:
        record.lld = t.distance(record.intersection);
        break;
    case 2:
    case 64:
        record.lld = 0.0;
        break;
    case 4:
        record.lld = signedDistance(p1, record.p2, t);
        break;
    case 32:
        record.lld = signedDistance(p1, polar(p1, 100.0, record.angle - pi / 2), t);
        break;
    default:
        record.lld = 10.0;
        C_message(messageUnknownKind).show();
        break;
    }
}

void CDIMENSION::setLinearLineDistance(C_point t)
{
    noteChange();
    const C_point &p1 = record.p1, &p2 = record.p2;
    const int direction = record.hv & 0x33;
    if (direction == 1 || direction == 2 || direction == 0x20) {
        record.lld = signedDistance(p1, polar(p1, 100.0, record.angle), t);
    } else if (direction == 0x10) {
        setArcLengthLineDistance(t);
    } else {
        record.lld = signedDistance(p1, p2, t);
        if (record.type & 0x80)
            takeAxonometricLineDistance();
    }
}

// The span of an arc-length dimension's arc (in angle) follows the chord at the line's radius;
// at the centre itself the half circle stands in.
void CDIMENSION::setArcLengthLineDistance(C_point t)
{
    noteChange();
    const double m = measure(0);
    const double d = t.distance(record.intersection);
    record.lld = d - record.p1.distance(record.intersection);
    if (m > pi / 2) {
        record.angle = m;
        return;
    }
    const double c2 = record.p1.squaredDistance(record.p2);
    const double d2 = d * d;
    if (d > 0.0 && 4 * d2 >= c2)
        record.angle = std::acos(std::clamp(1 - c2 / (2 * d2), -1.0, 1.0));
    else
        record.angle = pi;
}

// The line distance of an axonometric dimension runs along its extension direction.
void CDIMENSION::takeAxonometricLineDistance()
{
    const C_point &p1 = record.p1, &p2 = record.p2;
    const C_point c = polar(p1, record.lld, lineAngle(p1, p2) + pi / 2);
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectLineLine(C_line_geometry(c, c + (p2 - p1)),
                      C_line_geometry(p1, polar(p1, 100.0, getExtensionDirection(1))), hits,
                      misses, hitCount, missCount);
    std::vector<C_point> crossing;
    takePoints(hits, crossing);
    takePoints(misses, crossing);
    if (!crossing.empty()) {
        CLINE measured(p1, p2);
        record.lld = p1.distance(crossing.front()) * measured.sideOf(crossing.front());
    }
}

void CDIMENSION::setLineDistanceFromLegacy(C_point t)
{
    setLineDistance(t);
    record.lld -= record.dtd;
}

void CDIMENSION::setTextDistance(C_point t)
{
    noteChange();
    const C_point &centre = record.intersection;
    const int direction = record.hv & 0x33;
    if (direction == 0x10) {
        const double r1 = record.p1.distance(centre);
        if (lineAngle(centre, t) > pi)
            record.dtd = r1 + record.lld - t.distance(centre);
        else
            record.dtd = t.distance(centre) - r1 - record.lld;
    } else if (record.type & 0x11) {
        if (record.nc & 0x40) {
            C_point foot;
            CLINE(centre, record.p2).lotPoint(foot, t);
            record.dtd = foot.distance(centre) - record.lld;
        } else if (lineAngle(t, centre) > pi) {
            record.dtd = t.distance(centre) - record.lld;
        } else {
            record.dtd = record.lld - t.distance(centre);
        }
    } else {
        C_point l1, l2, foot;
        getLinePoint(l1, 1);
        getLinePoint(l2, 2);
        CLINE line(l1, l2);
        line.lotPoint(foot, t);
        record.dtd = t.distance(foot);
        if (line.sideOf(t) < 1)
            record.dtd = -record.dtd;
    }
}

void CDIMENSION::updateLegFlags(C_point pick)
{
    noteChange();
    clearBits(record.hv, 0x0C);
    auto *leg1 = dynamic_cast<CLINE *>(record.e1);
    auto *leg2 = dynamic_cast<CLINE *>(record.e2);
    if (!leg1 || !leg2 || measure(0) <= pi)
        return;
    C_point end1, end2;
    leg1->angleSectorLegs(pick, leg2, end1, end2);
    if (!(record.p1 == end1))
        setBits(record.hv, 0x04);
    if (!(record.p2 == end2))
        setBits(record.hv, 0x08);
}

CDIMENSION *CDIMENSION::duplicate()
{
    auto *twin = new CDIMENSION(record);
    twin->record.e1 = record.e1;
    twin->record.e2 = record.e2;
    twin->markCopy();
    return twin;
}

void CDIMENSION::swapStyle(CDIMENSION *other)
{
    noteChange();
    C_dim_record &a = record, &b = other->record;
    std::swap(a.font, b.font);
    std::swap(a.text, b.text);
    std::swap(a.upper, b.upper);
    std::swap(a.lower, b.lower);
    std::swap(a.suffix, b.suffix);
    std::swap(a.prefix, b.prefix);
    std::swap(a.pct, b.pct);
    std::swap(a.mhld, b.mhld);
    std::swap(a.scaleFactor, b.scaleFactor);
    std::swap(a.axoAngleI, b.axoAngleI);
    std::swap(a.axoAngleJ, b.axoAngleJ);
    std::swap(a.textDistance, b.textDistance);
    std::swap(a.axoType, b.axoType);
    std::swap(a.axoPlane, b.axoPlane);
    std::swap(a.copyMark, b.copyMark);
    std::swap(a.decimals, b.decimals);
    std::swap(a.arrowType, b.arrowType);
    std::swap(a.toleranced, b.toleranced);
    std::swap(a.ps, b.ps);
    std::swap(a.frameKind, b.frameKind);
    std::swap(a.radiusForm, b.radiusForm);
    std::swap(a.height, b.height);
    std::swap(a.charAdvance, b.charAdvance);
}
