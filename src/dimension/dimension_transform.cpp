#include "dimension/dimension.h"

#include "database/assoc_list.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double pi = std::numbers::pi;

// The direction a, seen from p, after the matrix.
double turned(const C_matrix &m, const C_point &p, double a)
{
    return m.transform(p).angleTo(m.transform(CDIMENSION::polar(p, 100.0, a)));
}

// Each of the extension-line bits 0x01 and 0x02 takes the other's value.
void exchangeExtensionBits(int8_t &sh)
{
    const int bits = sh & 0x03;
    if (bits == 0x01 || bits == 0x02)
        sh = static_cast<int8_t>(sh ^ 0x03);
}

// A linear dimension aligned with what it measures (a chain, a baseline group, an aligned
// dimension) turns with every matrix, a mirror image included, so that the image of a part shows
// the part's measures. Horizontal and vertical dimensions turn only as the setting says.
bool turnsWithItsPart(const CDIMENSION &d)
{
    return (d.kind() == 0 || d.kind() == 8) && (d.getHv() & 0x33) == 0x20;
}

// A linear dimension measuring along the sheet's horizontal or vertical.
bool isHorizontalOrVertical(const CDIMENSION &d)
{
    const int hv = d.getHv() & 0x33;
    return (d.kind() == 0 || d.kind() == 8) && (hv == 0x01 || hv == 0x02);
}

} // namespace

// The side of q relative to the direction line: from p1 towards the dimension's direction.
int CDIMENSION::sideOfDirection(const C_point &q) const
{
    CLINE line(record.p1, CDIMENSION::polar(record.p1, 100.0, getDirection(1)));
    return line.sideOf(q);
}

// Where the text point changed sides of the direction line, the line goes to the other side;
// else a reflection reads the text position from the other end.
void CDIMENSION::keepTextSide(int oldSide, const C_point &textImage, bool reflection)
{
    noteChange();
    if (sideOfDirection(textImage) != oldSide)
        record.lld = -record.lld;
    else if (reflection)
        mirrorPct();
}

// A horizontal or vertical dimension keeps its direction unless its points come onto one line
// across it, where it would read 0: then it takes the direction of its image, which shows the
// measure the part had.
bool CDIMENSION::losesItsDirection(const C_dimension_move &move)
{
    if (!isHorizontalOrVertical(*this))
        return false;
    const C_point along(std::cos(record.angle), std::sin(record.angle));
    return showsAsZero(std::fabs((move.p2 - move.p1).dot(along))) &&
           !showsAsZero(move.p1.distance(move.p2));
}

void CDIMENSION::replaceOnDimLine()
{
    noteChange();
    C_point t, lineStart;
    getPointAtPct(t);
    // A text position beyond the drawing's coordinates, as a drawing may bring one along, comes
    // back to the middle of the line: the dimension would hold every turn of its part back.
    if (!isWithinDrawingRange(t)) {
        setPct(0.5);
        getPointAtPct(t);
    }
    getLinePoint(lineStart, 1);
    placeTextOnDimLine(t, lineStart, getTextWidth() / 2);
}

void CDIMENSION::transform(C_matrix m)
{
    noteChange();
    C_dimension_move move;
    move.m = m;
    move.reflection = m.isMirror();
    move.rotating = settings().getRotateDimensions() != 0 && !move.reflection;
    C_point textBefore;
    getPointAtPct(textBefore);
    move.textImage = m.transform(textBefore);
    move.oldSide = sideOfDirection(textBefore);
    move.p1 = m.transform(record.p1);
    move.p2 = m.transform(record.p2);
    if (move.rotating || turnsWithItsPart(*this) || losesItsDirection(move)) {
        const double before = record.angle;
        record.textDirection = turned(m, record.p1, record.textDirection);
        record.angle = turned(m, record.p1, record.angle);
        // Turned off the sheet's horizontal or vertical, the dimension keeps the turned
        // direction as its own, as a dimension along a direction does.
        if (isHorizontalOrVertical(*this) &&
            std::fabs(std::remainder(record.angle - before, 2 * pi)) > 1e-9)
            setHv(static_cast<uint8_t>((getHv() & ~0x03) | 0x20));
    }
    switch (kind()) {
    case 2:
        record.p1 = move.p1;
        record.p2 = move.p2;
        setMeasuredValueText();
        break;
    case 4:
        transformDiameter(move);
        break;
    case 1:
        transformAngle(move);
        break;
    case 8:
        record.p1 = move.p1;
        record.p2 = move.p2;
        keepTextSide(move.oldSide, move.textImage, move.reflection);
        {
            C_point lineStart;
            getLinePoint(lineStart, 1);
            placeTextOnDimLine(move.textImage, lineStart, getTextWidth() / 2);
        }
        break;
    case 16:
        record.intersection = m.transform(record.intersection);
        setPointsFromArcCheck(move.p1, move.p2);
        if (!(record.p1 == move.p1))
            exchangeExtensionBits(record.sh);
        break;
    case 32:
        transformAcross(move);
        break;
    default:
        transformLinear(move);
        break;
    }
    reapplyFit();
    growGroupBox();
}

// Without turning, the diameter line keeps its direction through the moved centre.
void CDIMENSION::transformDiameter(const C_dimension_move &move)
{
    if (move.rotating) {
        setPointsFromArcCheck(move.p1, move.p2);
        keepTextSide(move.oldSide, move.textImage, move.reflection);
    } else {
        const double r = move.p1.distance(move.p2) / 2;
        const C_point centre = (move.p1 + move.p2) * 0.5;
        setPointsFromArcCheck(CDIMENSION::polar(centre, r, record.angle + pi),
                              CDIMENSION::polar(centre, r, record.angle));
        if (move.reflection)
            mirrorPct();
    }
    setMeasuredValueText();
    replaceOnDimLine();
}

void CDIMENSION::transformAngle(const C_dimension_move &move)
{
    const C_matrix &m = move.m;
    C_geometric *e1 = record.e1, *e2 = record.e2;
    if (getNc() & 0x40) {
        record.p1 = move.p1;
        record.p2 = move.p2;
        record.intersection = m.transform(record.intersection);
        if (e1)
            record.of1 = static_cast<int8_t>(e1->whichPoint(record.p1));
        if (e2)
            record.of2 = static_cast<int8_t>(e2->whichPoint(record.p2));
        updateReflexFlag();
        return;
    }
    // The middle of the dimension arc, to order the legs again around the moved vertex.
    const int legs = getHv() & 0x0C;
    const C_point v = record.intersection;
    const double a0 = legs == 0x0C ? record.p2.angleTo(v)
                      : legs & 0x04 ? record.p1.angleTo(v)
                                    : v.angleTo(record.p1);
    const C_point middle = CDIMENSION::polar(v, record.lld, a0 + measure(0) / 2);
    record.intersection = m.transform(v);
    if (e1 && e2) {
        auto *arc = dynamic_cast<CARC *>(e1);
        if (e1 == e2 && arc && (e1->type() == typeArc || e1->type() == typeFillet)) {
            setFromArc(arc);
        } else {
            const int8_t of1 = record.of1, of2 = record.of2;
            setReferences(e1, e2, move.p1, move.p2, record.intersection, m.transform(middle));
            const bool kept = record.p1 == move.p1;
            record.of1 = kept ? of1 : of2;
            record.of2 = kept ? of2 : of1;
            if (!kept && (legs == 0x04 || legs == 0x08))
                record.hv = static_cast<int8_t>(record.hv ^ 0x0C);
        }
    } else {
        setMeasuredPoints(move.p1, move.p2);
    }
    if (move.reflection)
        mirrorPct();
}

// The linear dimension across a direction: the measured points of an ellipse are its two
// points whose tangent runs in the dimension's direction.
void CDIMENSION::transformAcross(const C_dimension_move &move)
{
    noteChange();
    const C_matrix &m = move.m;
    C_point p1 = move.p1, p2 = move.p2;
    auto *ellipse = dynamic_cast<CELLIPSE *>(record.e1);
    if (!move.rotating && ellipse)
        ellipse->tangentPoints(record.angle, p1, p2);
    const C_point lineCentre = CDIMENSION::polar(record.intersection, record.lld, record.angle);
    record.intersection = m.transform(record.intersection);
    double a2 = record.intersection.angleTo(m.transform(lineCentre));
    if (a2 < 0)
        a2 += 2 * pi;
    if (move.rotating)
        record.angle = a2 > pi ? a2 - pi : a2;
    CLINE across(record.intersection,
                 CDIMENSION::polar(record.intersection, std::fabs(record.lld), record.angle));
    if (across.sideOf(p1) == 1) {
        record.p1 = p1;
        record.p2 = p2;
        if (move.reflection)
            record.lld = -record.lld;
    } else {
        record.p1 = p2;
        record.p2 = p1;
        CLINE normal(record.p1, CDIMENSION::polar(record.p1, 100.0, record.angle + pi / 2));
        const double d = normal.lot(record.p2) * normal.sideOf(record.p2);
        if (move.reflection) {
            record.lld -= d;
            mirrorPct();
        } else {
            record.lld = -(record.lld + d);
        }
    }
    setMeasuredValueText();
    replaceOnDimLine();
}

void CDIMENSION::transformLinear(const C_dimension_move &move)
{
    const C_point old1 = record.p1, old2 = record.p2;
    setPointsFromArcCheck(move.p1, move.p2);
    const int nc = getNc();
    if ((nc & 0x15) == 0x15) {
        // The reference keeps its intersection on the shared point.
        if (auto *reference = dynamic_cast<CDIMENSION *>(referenceDimension())) {
            C_point shared;
            reference->getIntersection(shared);
            if (shared == old1)
                reference->setIntersection(record.p1);
            else if (shared == old2)
                reference->setIntersection(record.p2);
        }
    } else if (record.copyMark && (nc & 0x25) == 0x24) {
        record.intersection = move.m.transform(record.intersection);
    }
    if (!(record.p1 == move.p1)) {
        if (nc & 0x04)
            moveDatumToOtherEnd();
        if (nc & 0x06)
            exchangeExtensionBits(record.sh);
    }
    if (getHv() & 0x10) {
        // An arc length reads its text from the other end only in a mirror image.
        if (move.reflection) {
            std::swap(record.p1, record.p2);
            mirrorPct();
        }
        record.intersection = move.m.transform(record.intersection);
        setMeasuredValueText();
        C_point t;
        getPointAtPct(t);
        placeTextOnArcLength(t, getTextWidth() / 2);
        return;
    }
    setMeasuredValueText();
    if ((getHv() & 0x03) == 0 || move.reflection)
        keepTextSide(move.oldSide, move.textImage, move.reflection);
    // An NC text keeps its offset; a coordinate text stands at its offset from p1, not on a line.
    if (!(nc & 0x04) && kind() != 64)
        replaceOnDimLine();
}

void CDIMENSION::transform2(C_matrix m, double factor)
{
    noteChange();
    if (settings().getScaleDimensions())
        record.height = static_cast<float>(record.height * factor);
    const double lld = record.lld, dtd = record.dtd;
    transform(m);
    record.lld = lld * factor;
    record.dtd = dtd * factor;
}

// ---- stretching ----

void CDIMENSION::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    stretchPoints(window.containsPoint(record.p1), window.containsPoint(record.p2),
                  window.containsPoint(record.intersection), displacement);
}

void CDIMENSION::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    stretchPoints(record.p1.isInsidePolygon(polygon), record.p2.isInsidePolygon(polygon),
                  record.intersection.isInsidePolygon(polygon), displacement);
}

void CDIMENSION::insidePolygon(const C_point_list &polygon, C_point_list &inside)
{
    inside.deleteAll();
    if (record.p1.isInsidePolygon(polygon))
        inside.append(new C_point(record.p1));
    if (record.p2.isInsidePolygon(polygon))
        inside.append(new C_point(record.p2));
}

// The points inside the stretch move by d; in1, in2 and inVertex tell which of p1, p2 and the
// intersection lie inside.
void CDIMENSION::stretchPoints(bool in1, bool in2, bool inVertex, C_point d)
{
    noteChange();
    const C_fit_before before = fitBefore();
    C_point &p1 = record.p1, &p2 = record.p2, &vertex = record.intersection;
    const int k = kind();
    if (k == 2) {
        // A radius moves whole with its circle, when the stretch takes one of its points.
        if (in1 || in2) {
            p1 += d;
            p2 += d;
        }
    } else if (k == 8 || k == 16 || k == 32) {
        if (k == 32 ? in1 && in2 : in1 || in2 || inVertex) {
            p1 += d;
            p2 += d;
            vertex += d;
            if (k == 32)
                measureStretchedLine();
            growGroupBox();
        }
    } else if (k != 1 && (getHv() & 0x10)) {
        if (in1 && in2) {
            stretchArcLength(d);
            growGroupBox();
        }
    } else if (in1 || in2) {
        // The point that moved last, where it stood.
        const C_point left = in2 ? p2 : p1;
        if (in1)
            p1 += d;
        if (in2)
            p2 += d;
        followStretch(before, inVertex, d, left, in2 ? 2 : 1);
        growGroupBox();
    }
    reapplyFit();
}

void CDIMENSION::followStretch(const C_fit_before &before, bool inVertex, C_point d, C_point left,
                               short moved)
{
    C_point t;
    if (kind() == 1) {
        if (inVertex)
            record.intersection += d;
        setMeasuredValueText();
        if (!(getNc() & 0x40)) {
            getTextPoint(t);
            placeTextOnAngleArc(t, getTextWidth() / 2);
        }
    } else if (getNc() & 0x06) {
        setMeasuredValueText();
        if (getNc() & 0x02)
            keepChainTextFitting(before);
        if ((getNc() & 0x15) == 0x15)
            moveSharedIntersections(left, moved == 1 ? record.p1 : record.p2);
        if (getNc() & 0x04)
            keepReadingOrder();
    } else {
        measureStretchedLine();
    }
}

// A baseline dimension has its points in reading order along its direction, as a transform
// leaves them, so that the sign of its value tells on which side of the datum its point lies.
// Where a stretch or a moved element took the point across the datum, the two change places; the
// datum and the dimension line stay where they are.
void CDIMENSION::keepReadingOrder()
{
    const C_point first = record.p1;
    const C_point line = getLinePoint(1);
    setPointsFromArcCheck(record.p1, record.p2);
    if (record.p1 == first)
        return;
    moveDatumToOtherEnd();
    exchangeExtensionBits(record.sh);
    setLineDistance(line);
}

// The points in reading order, the value text and the text placed on the line again.
void CDIMENSION::measureStretchedLine()
{
    setPointsFromArcCheck(record.p1, record.p2);
    setMeasuredValueText();
    C_point t, lineStart;
    getTextPoint(t);
    getLinePoint(lineStart, 1);
    placeTextOnDimLine(t, lineStart, getTextWidth() / 2);
}

// An arc length moves only as a whole: with one point inside the stretch it stays as it was.
void CDIMENSION::stretchArcLength(C_point d)
{
    noteChange();
    record.p1 += d;
    record.p2 += d;
    record.intersection += d;
    setMeasuredPoints(record.p1, record.p2);
    setMeasuredValueText();
    C_point t;
    getPointAtPct(t);
    placeTextOnArcLength(t, getTextWidth() / 2);
}
