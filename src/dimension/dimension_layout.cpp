/*
 * Works out where the parts of a dimension lie: directions, line points, extension ends and text,
 * from the points, offset and flag bits of its record. Directions come first, line points and
 * extension ends build on them, and text and picking on those. The placeText methods run the other
 * way and turn a point into record.pct, a fraction along the dimension line where 0 is the first
 * end, 1 the second, and values outside that range lie beyond the ends. The last methods maintain
 * the arc of an angle and find the shift that gives a wanted value.
 */
#include "dimension/dimension.h"

#include "database/assoc_list.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;

// Brought into 0..2 pi; exactly 2 pi stays. A huge or NaN angle does not drive a loop.
double normalised(double a)
{
    if (a > twoPi) {
        // A whole number of turns leaves the remainder 0 and comes back as one full turn, so 4 pi
        // gives 2 pi, while a plain 0 stays 0.
        a = std::fmod(a, twoPi);
        return a == 0.0 ? twoPi : a;
    }
    if (a < 0.0) {
        // fmod keeps the sign of its first argument: -5 pi / 2 leaves -pi / 2, and the added turn
        // makes it 3 pi / 2.
        a = std::fmod(a, twoPi);
        return a < 0.0 ? a + twoPi : a;
    }
    return a;
}

// As normalised, but a full turn becomes 0.
double normalisedBelowTurn(double a)
{
    a = normalised(a);
    return a == twoPi ? 0.0 : a;
}

// The foot of q on the line through a in direction d.
C_point footOnLine(const C_point &q, const C_point &a, double d)
{
    const C_point u(std::cos(d), std::sin(d));
    return a + u * (q - a).dot(u);
}

// The foot of q on the line through a and b; a when they coincide.
C_point footOnLine(const C_point &q, const C_point &a, const C_point &b)
{
    return a == b ? a : footOnLine(q, a, lineAngle(a, b));
}

// Whether q lies right of the line from a to b (the side -1 of CLINE::sideOf).
bool rightOf(const C_point &q, const C_point &a, const C_point &b)
{
    // With a = (0,0), b = (1,0) and q = (0,-1) the cross product is -1, so q is right. A point on
    // the line itself counts as not right.
    return (b - a).cross(q - a) < 0.0;
}

bool fixedDirection(const C_dim_record &r)
{
    return (r.hv & 0x23) != 0;
}

bool isArcLength(const C_dim_record &r)
{
    return (r.hv & 0x10) != 0;
}

// Stricter than fixedDirection: exactly one of the three bits may be set, and 0x10 must be clear.
// An hv of 0x11 passes fixedDirection but fails here.
bool hasFixedAngle(const C_dim_record &r)
{
    const int hv = r.hv & 0x33;
    return hv == 0x01 || hv == 0x02 || hv == 0x20;
}

// The direction of the first leg of an angle dimension: from the vertex to p1, or towards the
// vertex for a leg given reversed.
double angleBase(const C_dim_record &r)
{
    // Bit 0x08 counts only together with 0x04; it then makes the second leg the base.
    if (!(r.hv & 0x04))
        return lineAngle(r.intersection, r.p1);
    if (r.hv & 0x08)
        return lineAngle(r.p2, r.intersection);
    return lineAngle(r.p1, r.intersection);
}

// The axonometric extension direction of a linear dimension in its plane; b the direction p1->p2.
double axonometricExtension(const C_dim_record &r, double b)
{
    // In planes 3, 5 and 6 the extension takes one axis unless the measured direction already runs
    // along it. Within 0.00001 radians of that axis both lines would coincide, so the other axis
    // is used. The result may exceed a turn; getExtensionDirection normalises it.
    switch (r.axoPlane) {
    case 3:
        return std::fabs(b - r.axoAngleI) >= 0.00001 ? r.axoAngleI : r.axoAngleJ;
    case 5:
        return std::fabs(b - r.axoAngleI) >= 0.00001 ? r.axoAngleI + pi : pi / 2;
    case 6:
        return std::fabs(b - pi - r.axoAngleJ) >= 0.00001 ? r.axoAngleJ : pi / 2;
    default:
        return b + pi / 2;
    }
}

// The point on the arc of an arc-length dimension at direction t: on the chord's circle for a
// span of a half turn and more, else at the text radius.
C_point arcLengthPoint(const C_dim_record &r, double t)
{
    if (r.angle >= pi)
        return CDIMENSION::polar(r.intersection, r.p1.distance(r.p2) / 2, t);
    return CDIMENSION::polar(r.intersection, r.intersection.distance(r.p1) + r.lld, t);
}

// The text point with the text's near edge p off the dimension line; with coordinateAtP1 a
// coordinate dimension's text stands at p1 plus its offset. A turned text of a straight line
// reads with its top across the line, so its offset goes across too.
C_point textPointWith(const CDIMENSION &d, double p, bool coordinateAtP1, bool turned)
{
    const C_dim_record &r = d.getRecord();
    const double m = d.measure(0);
    if (d.kind() == 1 || d.kind() == 16) {
        // In the lower half of the turn the text's outer side faces down, so the offset changes
        // sign. With lld 20 and p 3, kind 1 puts the text at radius 23 for a = pi / 2 and at 17
        // for a = 3 pi / 2.
        const double a = normalised(angleBase(r) + m * r.pct);
        const double radius = d.kind() == 16 ? r.lld - 1.5 : r.lld;
        return CDIMENSION::polar(r.intersection, a >= pi ? radius - p : radius + p, a);
    }
    if (d.kind() == 2) {
        const double c = lineAngle(r.p1, r.p2);
        const C_point q = CDIMENSION::polar(r.p1, m * r.pct, c);
        // Keeps the offset pointing upwards for either sense of the line: for c = pi the distance
        // -p along 3 pi / 2 is p straight up.
        return CDIMENSION::polar(q, c <= pi / 2 || c > 3 * pi / 2 ? p : -p, c + pi / 2);
    }
    if (isArcLength(r)) {
        double t = lineAngle(r.intersection, r.p1) + r.pct * r.angle;
        const double radius = r.intersection.distance(r.p1) + r.lld;
        if (m > pi / 2) {
            t = normalisedBelowTurn(t);
            return CDIMENSION::polar(r.intersection, t > pi ? radius - p : radius + p, t);
        }
        // Up to a quarter turn the position is shifted by half the difference of measure and
        // angle, so pct 0.5 lands at start + m / 2. A full turn has to become 0, since 2 pi would
        // pass the t > pi test below and take the inner side.
        t = normalisedBelowTurn(t + (m - r.angle) / 2);
        if (r.angle >= pi)
            return CDIMENSION::polar(r.intersection, r.p1.distance(r.p2) / 2, t);
        return CDIMENSION::polar(r.intersection, t > pi ? radius - p : radius + p, t);
    }
    // Here the text hangs on an extension line, and neither pct nor p has a say. Exactly one of
    // the bits 0x08 and 0x10 selects side 1; none or both select side 2.
    if (r.nc & 0x04) {
        const int sign = r.nc & 0x18;
        C_point end;
        d.getExtensionEnd(end, sign == 0x08 || sign == 0x10 ? 1 : 2);
        return CDIMENSION::polar(end, r.textDistance, r.textDirection);
    }
    // Two reversals cancel out: a turned text on a fixed direction with bit 0x40 keeps the sign of
    // p.
    if (turned != (fixedDirection(r) && (r.hv & 0x40)))
        p = -p;
    if (coordinateAtP1 && d.kind() == 64)
        return r.p1 + r.intersection;
    const C_point q = CDIMENSION::polar(r.p1, p + r.lld, d.getExtensionDirection(1));
    return CDIMENSION::polar(q, m * r.pct, d.getDirection(1));
}

// Keeps a text of half width w that overlaps an end of an arc of length t just outside it; a is
// the arc length from line point 1 to the position, c the length of half the outside arc.
double fitBesideEnds(double pct, double w, double a, double t, double c)
{
    // A text wider than the arc cannot stand between the ends, so it moves out on the nearer side.
    // With w = 6 and t = 10, a pct of 0.4 becomes -0.6 and 0.6 becomes 1.6. The function divides
    // by t, so both callers return early when it is 0.
    if (2 * w > t) {
        if (pct <= 0.5 && w > a)
            return -w / t;
        if (pct > 0.5 && w > a - t)
            return w / t + 1;
        return pct;
    }
    if (w <= a) {
        // The text fits and is clear of end 1, so only end 2 can be in the way. With w = 2 and t =
        // 10, pct 0.9 moves back to 0.8 and 1.1 moves on to 1.2, unless the text is wider than c;
        // then it goes inside.
        if (std::fabs(a - t) >= w)
            return pct;
        if (pct > 0 && pct < 1)
            return 1 - w / t;
        if (pct > 1)
            return 2 * w > c ? 1 - w / t : w / t + 1;
        return pct;
    }
    // Too close to end 1: the text stays on the side it was on, but moves inside when half the
    // outside arc is too short for it.
    return pct >= 0 || 2 * w > c ? w / t : -w / t;
}

} // namespace

double CDIMENSION::getExtensionDirection(short side) const
{
    const C_dim_record &r = record;
    double x = 0.0;
    if (hasFixedAngle(r)) {
        // The angle of the record is the direction of the dimension line, with the extension
        // square to it; for kind 32 it is the extension direction itself.
        x = kind() == 32 ? r.angle : r.angle + pi / 2;
    } else if ((r.hv & 0x33) == 0x10) {
        const double s = lineAngle(r.intersection, r.p1);
        const double m = measure(0);
        // Up to a quarter turn both extension lines run parallel to the bisector; beyond that each
        // follows its own radius.
        if (m <= pi / 2)
            x = s + m / 2;
        else
            x = side == 2 ? lineAngle(r.intersection, r.p2) : s;
    } else {
        const double b = lineAngle(r.p1, r.p2);
        switch (kind()) {
        case 1:
            x = lineAngle(r.intersection, side == 2 ? r.p2 : r.p1);
            break;
        case 2:
            x = b;
            break;
        case 32:
            x = r.angle;
            break;
        default:
            x = (r.type & 0x80) && kind() != 4 ? axonometricExtension(r, b) : b + pi / 2;
            break;
        }
    }
    return normalised(x);
}

double CDIMENSION::getDirection(short side) const
{
    const C_dim_record &r = record;
    double d = 0.0;
    if (hasFixedAngle(r)) {
        d = kind() == 32 ? r.angle - pi / 2 : r.angle;
    } else if ((r.hv & 0x33) == 0x10) {
        // The direction is the tangent at the line point, a quarter turn from its radius.
        // getLinePoint relies on getExtensionDirection and not on this method, so the two do not
        // call each other in a circle.
        C_point end;
        getLinePoint(end, side);
        d = lineAngle(r.intersection, end) + pi / 2;
    } else if (kind() == 2) {
        // Turned by half a turn to read upright.
        d = lineAngle(r.p1, r.p2);
        // 3 pi / 4 becomes 7 pi / 4 and 5 pi / 4 becomes pi / 4; exactly pi / 2 stays. Which sign
        // is used only keeps the result within one turn.
        if (d > pi / 2 && d < pi)
            d += pi;
        else if (d >= pi && d <= 3 * pi / 2)
            d -= pi;
    } else if (kind() == 32) {
        d = r.angle - pi / 2;
    } else {
        d = lineAngle(r.p1, r.p2);
    }
    return normalised(d);
}

void CDIMENSION::getLinePoint(C_point &out, short side) const
{
    const C_dim_record &r = record;
    // A side other than 1 or 2 leaves a default point, not the caller's old value.
    out = C_point();
    if (side != 1 && side != 2)
        return;
    if (kind() == 1) {
        const double s = angleBase(r);
        out = CDIMENSION::polar(r.intersection, r.lld, side == 1 ? s : s + measure(0));
        return;
    }
    const double x = getExtensionDirection(side);
    const C_point &p = side == 1 ? r.p1 : r.p2;
    // The second point is dropped onto the line through the first line point, so a slanted pair
    // still gets a straight dimension line. With angle 0, p1 (0,0), p2 (10,4) and lld 5 it is
    // (10,5).
    if (side == 2 && hasFixedAngle(r)) {
        out = footOnLine(r.p2, r.p1 + C_point(-std::sin(r.angle), std::cos(r.angle)) * r.lld,
                         r.angle);
    } else if (isArcLength(r)) {
        const double v = lineAngle(r.intersection, p);
        const double half = (measure(0) - r.angle) / 2;
        // x equals v when the extension is radial, and the point then goes straight out by lld.
        // For parallel extensions the two ends turn by half the difference in opposite senses.
        out = x != v ? arcLengthPoint(r, side == 1 ? v + half : v - half) : CDIMENSION::polar(p, r.lld, x);
    } else if (kind() == 2 || kind() == 16) {
        out = p;
    } else if (side == 2 && kind() == 32) {
        // t is level with p1, and d is how far p2 stands off that level; correcting lld by d
        // brings both line points to the same height. With angle pi / 2, p1 (0,0), p2 (10,3), a
        // measure of 10 and lld 5, p2 is left of the line, and 5 - 3 = 2 leads to (10,5).
        const C_point t = CDIMENSION::polar(r.p1, measure(0), r.angle - pi / 2);
        const double d = t.distance(r.p2);
        out = CDIMENSION::polar(r.p2, rightOf(r.p2, r.p1, t) ? d + r.lld : r.lld - d, r.angle);
    } else {
        out = CDIMENSION::polar(p, r.lld, x);
    }
}

double CDIMENSION::pickDistanceSquared(const C_point &q) const
{
    // Squares are compared throughout, so a caller has to square its tolerance too.
    double nearest = q.squaredDistance(nearestOfThree(q));
    // The angles, the arc lengths and the coordinates draw no straight dimension line.
    if (kind() == 1 || kind() == 16 || kind() == 64 || isArcLength(record))
        return nearest;
    const C_point l1 = getLinePoint(1);
    const C_point l2 = getLinePoint(2);
    for (const C_line_geometry &stroke : {C_line_geometry(l1, l2), C_line_geometry(record.p1, l1),
                                          C_line_geometry(record.p2, l2)})
        nearest = std::min(nearest, squaredDistanceToSegment(stroke, q));
    return nearest;
}

void CDIMENSION::getExtensionEnd(C_point &out, short side) const
{
    const C_dim_record &r = record;
    out = C_point();
    if (side != 1 && side != 2)
        return;
    // The extension runs 1.5 past the dimension line on the side lld points to: 10 gives 11.5 and
    // -10 gives -11.5. An lld of 0 counts as negative.
    const double beyond = r.lld > 0 ? r.lld + 1.5 : r.lld - 1.5;
    const double x = getExtensionDirection(side);
    const C_point &p = side == 1 ? r.p1 : r.p2;
    if (isArcLength(r)) {
        // A parallel extension has its line point turned along the arc, so the end is found by
        // prolonging the stroke from p through that point.
        if (lineAngle(r.intersection, p) != x) {
            C_point l;
            getLinePoint(l, side);
            out = CDIMENSION::polar(p, p.distance(l) + 1.5, lineAngle(p, l));
        } else {
            out = CDIMENSION::polar(p, beyond, x);
        }
    } else if (kind() == 1) {
        out = CDIMENSION::polar(r.intersection, beyond, x);
    } else if (side == 1) {
        out = CDIMENSION::polar(r.p1, beyond, x);
    } else if (kind() == 32) {
        const C_point t = CDIMENSION::polar(r.p1, measure(0), r.angle - pi / 2);
        const double d = t.distance(r.p2);
        const double c = rightOf(r.p2, r.p1, t) ? d + r.lld : r.lld - d;
        out = CDIMENSION::polar(r.p2, r.lld > 0 ? c + 1.5 : c - 1.5, r.angle);
    } else if (fixedDirection(r)) {
        out = footOnLine(r.p2, CDIMENSION::polar(r.p1, beyond, x), r.angle);
    } else {
        out = CDIMENSION::polar(r.p2, beyond, x);
    }
}

void CDIMENSION::getPointAtPct(C_point &out) const
{
    const C_dim_record &r = record;
    const double m = measure(0);
    if (kind() == 1) {
        out = CDIMENSION::polar(r.intersection, r.lld, lineAngle(r.intersection, r.p1) + m * r.pct);
    } else if (kind() == 2) {
        out = CDIMENSION::polar(r.p1, m * r.pct, lineAngle(r.p1, r.p2));
    } else if (kind() == 64) {
        out = r.p1 + r.intersection;
    } else if (isArcLength(r)) {
        // pct is a fraction of r.angle here, not of the measure; placeTextOnArcLength inverts this
        // with the same shift.
        const double t = normalised(lineAngle(r.intersection, r.p1) + r.pct * r.angle);
        if (m > pi / 2)
            out = CDIMENSION::polar(r.intersection, r.intersection.distance(r.p1) + r.lld, t);
        else
            out = arcLengthPoint(r, t + (m - r.angle) / 2);
    } else {
        C_point l1;
        getLinePoint(l1, 1);
        out = CDIMENSION::polar(l1, m * r.pct, getDirection(1));
    }
}

void CDIMENSION::getTextPoint(C_point &out, bool turned) const
{
    out = textPointWith(*this, record.dtd - record.height, true, turned);
}

void CDIMENSION::getTextAnchor(C_point &out, bool turned) const
{
    out = textPointWith(*this, record.dtd, false, turned);
}

void CDIMENSION::setPct(double v)
{
    noteChange();
    record.pct = v;
    const double m = measure(0);
    const double t = getTextWidth();
    // A dimension of no length keeps the given position: there is no line to step beyond.
    if (!(m > 0.0) || t <= m)
        return;
    const double h = t / 2;
    if (v >= 0.5 && v < 1)
        record.pct = h / m + 1;
    else if (v > 0 && v < 0.5)
        record.pct = -h / m;
}

// L1 must be the first line point and w half the text width; X is the wanted middle of the text,
// which need not lie on the line.
void CDIMENSION::placeTextOnDimLine(C_point X, C_point L1, double w)
{
    const double m = measure(0);
    if (!(m > 0.0)) {
        record.pct = w;
        return;
    }
    C_point l2;
    getLinePoint(l2, 2);
    const C_point f = footOnLine(X, L1, l2);
    const double d = L1.distance(f);
    const double g = lineAngle(L1, f);
    const double from = fixedDirection(record) ? record.angle : 0.0;
    double pct = d / m;
    // A distance has no sign, so the direction of the foot supplies it: with from = 0, a foot left
    // of L1 has g = pi and makes pct negative.
    if (from + pi / 2 + 0.001 < g && g <= from + 3 * pi / 2 + 0.001)
        pct = -pct;
    // Bit 0x02 of nc keeps the position as computed. Otherwise the text is kept off the ends much
    // as in fitBesideEnds, but a straight line has no opposite end to run into, so there is no
    // outside limit.
    if (!(record.nc & 0x02)) {
        if (2 * w > m) {
            if (pct < 0.5 && w > d)
                pct = -w / m;
            else if (pct >= 0.5 && d - m < w)
                pct = w / m + 1;
        } else if (w <= d) {
            if (std::fabs(d - m) < w) {
                if (pct > 0 && pct < 1)
                    pct = 1 - w / m;
                else if (pct > 1)
                    pct = w / m + 1;
            }
        } else {
            pct = pct >= 0 ? w / m : -w / m;
        }
    }
    record.pct = pct;
}

void CDIMENSION::placeTextBetweenPoints(C_point X, double w)
{
    const double m = measure(0);
    if (m == 0.0) {
        record.pct = w;
        return;
    }
    const C_point f = footOnLine(X, record.p1, record.p2);
    const double d2 = record.p2.distance(f);
    const double pct = record.p1.distance(f) / m;
    // A foot far before p1 also gives pct above 1, and only the direction tells it from one beyond
    // p2.
    if (pct > 1 && std::fabs(lineAngle(record.p1, f) - lineAngle(record.p1, record.p2)) < 0.1) {
        record.pct = d2 < w ? w / m + 1 : pct;
        return;
    }
    // Measuring back from p2 gives the sign by itself: with m = 10 and a foot 3 before p1, d2 is
    // 13 and pct -0.3.
    record.pct = d2 >= w ? (m - d2) / m : 1 - w / m;
}

void CDIMENSION::placeTextOnAngleArc(C_point X, double w)
{
    const double lld = record.lld;
    double m = measure(0);
    if (!(m > 0.0))
        m = w * lld;
    if (m == 0.0) {
        record.pct = 1.0;
        return;
    }
    // The arc outside the angle is split in the middle, and each half belongs to the end it
    // touches. With s = 0 and m = pi / 2, c is 3 pi / 4: e = pi gives 2, but e = 3 pi / 2 lies
    // past m + c and gives -1.
    const double c = (twoPi - m) / 2;
    const double s = angleBase(record);
    const double e = lineAngle(record.intersection, X);
    double l = (e - s) / m;
    if (e > s && e - s >= m + c)
        l = (e - s - twoPi) / m;
    else if (e <= s && s - e >= c)
        l = (twoPi - (s - e)) / m;
    record.pct = l;
    const double t = m * lld;
    // On an arc of no radius there is no length to fit the text into.
    if (t == 0.0)
        return;
    record.pct = fitBesideEnds(l, w, std::fabs(lld * m * l), t, c * lld);
}

void CDIMENSION::placeTextOnArcLength(C_point X, double w)
{
    const C_dim_record &r = record;
    const double m = measure(0);
    const double b = (twoPi - r.angle) / 2;
    const double d = lineAngle(r.intersection, X);
    const double f = r.intersection.distance(r.p1) + r.lld;
    const double start = lineAngle(r.intersection, r.p1);
    // The same shifted start as in getPointAtPct, so a text placed here is drawn where it was put.
    const double h = m > pi / 2 ? start : start + (m - r.angle) / 2;
    const double arc = f * r.angle;
    // An arc of no span or radius has no position to give.
    if (arc == 0.0)
        return;
    double t = d - h;
    if (d > h && t >= b + r.angle)
        t -= twoPi;
    else if (d <= h && h - d >= b)
        t = twoPi - (h - d);
    const double pct = t / r.angle;
    record.pct = fitBesideEnds(pct, w, std::fabs(arc * pct), arc, b * f);
}

void CDIMENSION::updateArcAngles(C_geometric *except)
{
    noteChange();
    // Bit 0x10 swaps the ends, so an angle that updateReflexFlag found to be over a half turn gets
    // the smaller arc. That flag must be up to date before this runs.
    const C_point &from = (record.nc & 0x10) ? record.p2 : record.p1;
    const C_point &to = (record.nc & 0x10) ? record.p1 : record.p2;
    record.arcStart = lineAngle(record.intersection, from);
    double end = lineAngle(record.intersection, to);
    const auto setSpan = [&] {
        record.arcSpan = end - record.arcStart;
        if (record.arcSpan < 0)
            record.arcSpan += twoPi;
    };
    setSpan();
    C_assoc_iterator relations(std::as_const(*this).getRelations());
    int16_t code = 0;
    C_geometric *partner = nullptr;
    C_relation_data *data = nullptr;
    while (relations.next(code, partner, data)) {
        // The type test has to come before the cast below. The partner given as except is left out
        // of the arc.
        if (code != 2 || partner == except || partner->type() != typeCode)
            continue;
        const C_dim_record &other = static_cast<CDIMENSION *>(partner)->getRecord();
        const double e = lineAngle(other.intersection, other.p2);
        if (angleInSpan(record.arcStart, record.arcSpan, e))
            continue;
        if (other.nc & 0x10) {
            // The arc grows backwards to e. Its old end must be taken from start and span before
            // the start is overwritten.
            end = record.arcStart + record.arcSpan;
            record.arcStart = e;
        } else {
            end = e;
        }
        setSpan();
    }
}

void CDIMENSION::updateReflexFlag()
{
    noteChange();
    double span = lineAngle(record.intersection, record.p2) -
                  lineAngle(record.intersection, record.p1);
    if (span < 0)
        span += twoPi;
    // Exactly a half turn leaves the bit clear. With p1 at 0 and p2 at 3 pi / 2 it is set, and
    // updateArcAngles then spans pi / 2 from p2.
    record.nc = static_cast<int8_t>(span > pi ? record.nc | 0x10 : record.nc & ~0x10);
}

int CDIMENSION::getValueShift(const C_tlist<C_point> &window, double wanted, double out[2])
{
    if (kind() != 0 && kind() != 8)
        return 0;
    const double f = record.scaleFactor * getReferenceScale();
    if (f == 0.0)
        return 0;
    const bool firstInside = record.p1.isInsidePolygon(window);
    // Only a dimension with exactly one point inside the window can change its value by a move. In
    // each case that returns 0, out is left untouched.
    if (firstInside == record.p2.isInsidePolygon(window))
        return 0;
    const C_point &moving = firstInside ? record.p1 : record.p2;
    const C_point &staying = firstInside ? record.p2 : record.p1;
    // With a fixed direction the shift has to run along that direction, not along the slanted line
    // between the points.
    const C_point from =
        fixedDirection(record) ? footOnLine(staying, moving, record.angle) : staying;
    const double a = from.angleTo(moving);
    // The wanted value is in displayed units, the shift in drawing units: wanted 120, measure 50
    // and f = 2 give (120 - 100) / 2 = 10, away from the staying point.
    const double shift = (wanted - measure(0) * f) / f;
    out[0] = shift * std::cos(a);
    out[1] = shift * std::sin(a);
    return 1;
}
