/*
 * Implements ellipses and elliptic arcs, held as a centre, two semi-axes, the angle of the first
 * axis and a sweep of start and span. The sweep counts the ellipse parameter t, where a curve
 * point is (a cos t, b sin t) in the axis frame, and not the polar angle; helpers convert between
 * the two. Distance queries find a foot point in that frame and turn it back, while the splitting
 * methods gather cut points, make sweeps from them and wrap these in new elements. A span may be
 * negative, so methods that depend on the order of the ends call normalize first, which also notes
 * a change.
 */
#include "elements/ellipse.h"

#include "database/element_factory.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "elements/arc.h"
#include "elements/driving_dimension.h"
#include "elements/line.h"
#include "elements/record_values.h"
#include "foundation/format_ring.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <optional>

namespace {

using std::numbers::pi;
// Larger than a full turn of about 6.283, so it stands for the whole ellipse. Code that calculates
// with the span has to cap or replace it, as getLength and divideNParts do.
constexpr double fullEllipseSpan = 8.0;
// Ends closer than this (squared) count as the same point.
constexpr double endTolerance = 1e-6;
// Sweeps of pieces shorter than this are not made.
constexpr double pieceTolerance = 0.001;

bool isEllipseFamily(int typeCode)
{
    return typeCode == typeEllipse || typeCode == typeAxisEllipse;
}

bool isArcFamily(int typeCode)
{
    return typeCode == typeArc || typeCode == typeAxisCircle || typeCode == typeFillet;
}

// Removes the limits of an arc, so that an intersection is looked for on the whole ellipse.
C_ellipse_geometry fullCurve(C_ellipse_geometry g)
{
    g.start = 0.0;
    g.span = fullTurn;
    return g;
}

// The counter-clockwise parameter sweep from the parameter of a to that of b, in [0, 2 pi).
void sweepBetween(const C_ellipse_geometry &g, const C_point &a, const C_point &b, double &start,
                  double &span)
{
    // Parameters 5.5 and 1.0 give -4.5, which becomes a span of 1.783. Equal points give span 0
    // and not a full turn, so a caller that means the whole ellipse must set that itself.
    start = g.parameterOf(a);
    span = g.parameterOf(b) - start;
    if (span < 0.0)
        span += fullTurn;
}

// The polar angle, in the ellipse frame, of the point of parameter t, and back.
double polarAngleOf(const C_ellipse_geometry &g, double t)
{
    // With a = 2, b = 1 and t = pi/4 the frame point is (1.414, 0.707), whose polar angle is 0.464
    // and not 0.785.
    return vectorAngle(g.a * std::cos(t), g.b * std::sin(t));
}

double parameterOfPolarAngle(const C_ellipse_geometry &g, double f)
{
    // Follows from tan t = (a / b) tan f, multiplied out so that nothing is divided. For a = 2, b
    // = 1 the polar angle 0.464 leads back to pi/4.
    return vectorAngle(g.b * std::cos(f), g.a * std::sin(f));
}

// The zero condition of the slope of the squared distance from the frame point q to the curve
// point of parameter t, g(t) = (a^2 - b^2) sin t cos t - X a sin t + Y b cos t, and the Newton
// step on it from t.
double footConditionStep(double a, double b, const C_point &q, double t)
{
    const double s = std::sin(t), c = std::cos(t);
    const double condition = (a * a - b * b) * s * c - q.x * a * s + q.y * b * c;
    const double slope = (a * a - b * b) * (c * c - s * s) - q.x * a * c - q.y * b * s;
    // A flat slope gives step 0, which refinedFoot takes as the sign to stop.
    return slope == 0.0 ? 0.0 : -condition / slope;
}

// Points of the full ellipse in the frame among which lie its feet for the frame point q (the
// points where the distance has zero slope): the frame x of a foot is a root of a quartic, and
// each root gives the two curve points of that x; the four vertices join them, which the quartic
// misses for points on the axis lines.
std::vector<C_point> footCandidates(double a, double b, const C_point &q)
{
    const double A = a * a, B = b * b, D = B - A;
    std::vector<C_point> candidates = {{a, 0.0}, {-a, 0.0}, {0.0, b}, {0.0, -b}};
    // At a foot (x, y) of q = (X, Y) the condition reads y (D x + A X) = B Y x. Squaring it and
    // putting in y^2 = B (1 - x^2 / A) leaves a polynomial in x alone, listed here from the fourth
    // power down to the constant. Squaring loses the sign of y, which is why both curve points of
    // a root become candidates.
    const double quartic[5] = {-D * D, -2 * A * q.x * D,
                               -A * A * q.x * q.x - A * B * q.y * q.y + A * D * D,
                               2 * A * A * q.x * D, A * A * A * q.x * q.x};
    double roots[4];
    // When A equals B the two leading coefficients vanish and there is no quartic to solve; the
    // four vertices are then the whole answer.
    const int count = D != 0.0 ? RootOfPolynom(4, roots, quartic) : 0;
    for (int i = 0; i < count; ++i) {
        // This is y squared. Rounding can push a root slightly beyond the end of the axis and make
        // it negative; the vertices in the list cover that place.
        const double z = (1 - roots[i] * roots[i] / A) * B;
        if (z < 0.0)
            continue;
        candidates.emplace_back(roots[i], -std::sqrt(z));
        candidates.emplace_back(roots[i], std::sqrt(z));
    }
    return candidates;
}

// The candidate moved by Newton steps on the parameter towards the foot next to it, as long as
// each step brings it nearer to q.
C_point refinedFoot(double a, double b, const C_point &q, C_point candidate)
{
    // For x = a cos t and y = b sin t the products x b and y a stand in the ratio of cos t to sin
    // t, so the parameter comes out without a division.
    double t = vectorAngle(candidate.x * b, candidate.y * a);
    for (int step = 0; step < 8; ++step) {
        const double next = t + footConditionStep(a, b, q, t);
        if (std::fabs(next - t) <= 1e-15)
            break;
        const C_point better(a * std::cos(next), b * std::sin(next));
        // Written as a negation so that a NaN distance ends the loop too. A step that leads away
        // from q is discarded and the last good point is kept.
        if (!(q.squaredDistance(better) <= q.squaredDistance(candidate)))
            break;
        candidate = better;
        t = next;
    }
    return candidate;
}

// The nearest point of the full ellipse to the frame point q, in the frame.
C_point frameFoot(double a, double b, const C_point &q)
{
    const std::vector<C_point> candidates = footCandidates(a, b, q);
    // The list holds at least the four vertices, so there is a first entry to start from.
    C_point best = candidates.front();
    for (const C_point &c : candidates)
        if (q.squaredDistance(c) < q.squaredDistance(best))
            best = c;
    return refinedFoot(a, b, q, best);
}

// The candidates from the line's intersections with the curve, on the line or not.
std::vector<C_point> lineCrossings(const C_line_geometry &line, const C_ellipse_geometry &g)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectLineEllipse(line, fullCurve(g), hits, misses, hitCount, missCount);
    std::vector<C_point> points;
    takePoints(hits, points);
    takePoints(misses, points);
    return points;
}

// The hits of the segment with the full curve.
int segmentHits(const C_line_geometry &segment, const C_ellipse_geometry &g)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectLineEllipse(segment, fullCurve(g), hits, misses, hitCount, missCount);
    // The lists hold points allocated with new, and the count is all that is wanted here, so the
    // points are deleted before the lists go.
    hits.deleteAll();
    misses.deleteAll();
    return hitCount;
}

// The first point replaces whatever the box held, so a caller's old box content does not leak into
// the result.
void extendBy(C_box &box, const C_point &p, bool &empty)
{
    if (empty)
        box = C_box(p, p);
    else
        box.extend(C_box(p, p));
    empty = false;
}

// The record with the sweep given, normalised.
C_ellipse_geometry sweptPiece(C_ellipse_geometry g, double start, double span)
{
    g.start = start;
    g.span = span;
    normalizeSweep(g.start, g.span);
    return g;
}

// The angle reduced into [0, pi).
double halfTurnAngle(double angle)
{
    // fmod keeps the sign of its argument: -pi/4 stays -pi/4 and is then lifted to 3 pi/4.
    const double r = std::fmod(angle, pi);
    return r < 0.0 ? r + pi : r;
}

} // namespace

// Construction.

CELLIPSE::CELLIPSE()
{
    finishCurveConstruction();
}

CELLIPSE::CELLIPSE(const C_attributes &attributes) : C_attr_geometric(attributes)
{
    finishCurveConstruction();
}

CELLIPSE::CELLIPSE(C_point centre, C_point axisPoint, double a, double b)
{
    // The semi-axes are divided by the scale while the centre is taken as given: at scale 2 a
    // semi-axis of 10 is kept as 5.
    const double scale = settings().getScale();
    geometry.cp = centre;
    geometry.ang = lineAngle(centre, axisPoint);
    geometry.a = a / scale;
    geometry.b = b / scale;
    geometry.span = fullEllipseSpan;
    finishCurveConstruction();
}

CELLIPSE::CELLIPSE(C_point p0, C_point p1, C_point p2)
{
    geometry.cp = p0;
    geometry.ang = lineAngle(p0, p1);
    // p1 gives just the direction of the first axis. p2 is the corner of the rectangle around the
    // ellipse and not a point on the curve: for p0 = (0,0), p1 = (1,0) and p2 = (3,-2) the
    // semi-axes are 3 and 2.
    const C_point d = p2 - p0;
    const double c = std::cos(geometry.ang), s = std::sin(geometry.ang);
    geometry.a = std::fabs(c * d.x + s * d.y);
    geometry.b = std::fabs(c * d.y - s * d.x);
    geometry.span = fullEllipseSpan;
    finishCurveConstruction();
}

CELLIPSE::CELLIPSE(const C_ellipse_arc_record &record)
{
    geometry.cp = record.cp;
    geometry.ang = record.ang;
    geometry.a = record.a;
    geometry.b = record.b;
    // Centre, angle and semi-axes must be set before this, because the parameters of the two end
    // points are worked out from them.
    sweepBetween(geometry, record.startPoint, record.endPoint, geometry.start, geometry.span);
    // The sweep so far runs counter-clockwise. If it misses the through point, the arc goes the
    // other way round: a span of 1.0 becomes -5.283 between the same ends.
    if (!isPointInSpan(record.throughPoint))
        geometry.span -= fullTurn;
    normalize();
    finishCurveConstruction();
}

CELLIPSE::CELLIPSE(const C_ellipse_geometry &geometry) : geometry(geometry)
{
    finishCurveConstruction();
}

CELLIPSE::CELLIPSE(const C_attributes &attributes, const C_ellipse_geometry &geometry)
    : C_attr_geometric(attributes), geometry(geometry)
{
    finishCurveConstruction();
}

CELLIPSE::CELLIPSE(const CELLIPSE &other) : C_attr_geometric(other), geometry(other.geometry)
{
    finishCurveConstruction();
}

CELLIPSE::CELLIPSE(CELLIPSE &source, C_address_map &map)
    : C_attr_geometric(source, map), geometry(source.geometry)
{
    finishCurveConstruction();
}

CELLIPSE::CELLIPSE(const CARC &arc)
    : C_attr_geometric(static_cast<const C_attr_geometric &>(arc)),
      geometry(arc.getGeometry().toEllipse())
{
    finishCurveConstruction();
}

C_geometric *CELLIPSE::copy()
{
    return new CELLIPSE(*this);
}

C_geometric *CELLIPSE::copyWithMap(C_address_map &map)
{
    return new CELLIPSE(*this, map);
}

// Points and parameters.

void CELLIPSE::normalize()
{
    noteChange();
    normalizeSweep(geometry.start, geometry.span);
}

void CELLIPSE::getStartPoint(C_point &out) const
{
    out = geometry.pointAt(geometry.start);
}

void CELLIPSE::getEndPoint(C_point &out) const
{
    out = geometry.pointAt(geometry.start + geometry.span);
}

void CELLIPSE::setArcByPoints(C_point startPoint, C_point endPoint)
{
    noteChange();
    // The arc runs counter-clockwise from the first point to the second. Equal points leave span
    // 0, which store does not write and isInvalid rejects.
    sweepBetween(geometry, startPoint, endPoint, geometry.start, geometry.span);
}

int CELLIPSE::readLegacyRecord(C_instream &in, const C_legacy_record &header)
{
    C_ellipse_geometry g;
    if (!in.readDouble(g.cp.x) || !in.readDouble(g.cp.y) || !in.readDouble(g.a) ||
        !in.readDouble(g.b))
        return 1;
    // The legacy record holds whole ellipses, and its angle is in degrees with the opposite sign:
    // 30 becomes -30 degrees and is wrapped to 330 degrees, about 5.760. The answer is 0 for
    // success and 1 for a short or invalid record.
    g.span = fullTurn;
    g.ang = wrapIntoTurn(-header.d.arc * pi / 180);
    geometry = g;
    setFromLegacyRecord(header);
    return isInvalid() ? 1 : 0;
}

bool CELLIPSE::isPointInSpan(const C_point &p) const
{
    return geometry.isPointInSpan(p);
}

bool CELLIPSE::isOnCurve(const C_point &p) const
{
    return geometry.isOnEllipse(p);
}

bool CELLIPSE::isCircular() const
{
    // The tolerance is absolute, whatever the size of the ellipse: semi-axes of 100 and 100.005
    // count as a circle.
    return std::fabs(geometry.a - geometry.b) < 0.01;
}

// The axis angle is taken in (-pi, pi] for the direction relative to it; the stored angle is
// left as it is, so that asking never changes what the drawing file holds.
void CELLIPSE::tangentPoints(double direction, C_point &p, C_point &q) const
{
    // Finds the two points where the tangent runs parallel to the direction. Looking along the
    // direction, p is on the left side of the ellipse and q on the right: for direction 0 on an
    // unturned ellipse p is (0, b) and q is (0, -b). Callers that need the points in a fixed order
    // rely on this.
    const double a = geometry.a, b = geometry.b;
    const double ang = std::atan2(std::sin(geometry.ang), std::cos(geometry.ang));
    const double g = wrapIntoTurn(direction < ang ? direction + fullTurn - ang : direction - ang);
    C_point fp, fq;
    // The tangent function has a pole at right angles to the axis, so the axis ends are set
    // directly there.
    if (std::fabs(g - pi / 2) < 0.00001) {
        fp = {-a, 0.0};
        fq = {a, 0.0};
    } else if (std::fabs(g - 3 * pi / 2) < 0.00001) {
        fp = {a, 0.0};
        fq = {-a, 0.0};
    } else {
        // The slope of the curve at t equals m. With a = 2, b = 1 and g = pi/4 this gives m = 1, l
        // = 2.236 and t = (1.789, -0.447). The sign chosen below keeps p on the same side as the
        // direction passes a right angle, where m jumps from plus to minus infinity.
        const double m = std::tan(g);
        const double l = std::sqrt(a * a * m * m + b * b);
        const C_point t(a * a * m / l, -b * b / l);
        const bool firstHalf = g <= pi / 2 || g >= 3 * pi / 2;
        fp = firstHalf ? -t : t;
        fq = firstHalf ? t : -t;
    }
    p = geometry.fromFrame(fp);
    q = geometry.fromFrame(fq);
}

void CELLIPSE::getFoci(C_point &p, C_point &q) const
{
    const double a = geometry.a, b = geometry.b;
    // The foci lie on the longer axis, whichever of the two it is. With a = 5 and b = 3 they are 4
    // from the centre along the axis angle; with the values exchanged they lie a right angle
    // further on. Equal semi-axes put both at the centre.
    const bool alongA = std::fabs(a) > std::fabs(b);
    const double e = std::sqrt(alongA ? a * a - b * b : b * b - a * a);
    const double direction = alongA ? geometry.ang : geometry.ang + pi / 2;
    p.setPolar(geometry.cp, e, direction);
    q.setPolar(geometry.cp, e, direction + pi);
}

// Records.

void CELLIPSE::store(C_outstream &out)
{
    if ((geometry.a == 0.0 && geometry.b == 0.0) || geometry.span == 0.0)
        return;
    storeCurveElement(
        out, type(), [&] { storeCurveRecord(out); }, [&] { storeTranslatorRecord(out); },
        [&] { storeBinaryRecord(out); });
}

// The 3D-curve export writes from a copy of the geometry: scaling, normalising and rounding
// must not change the drawing.
void CELLIPSE::storeCurveRecord(C_outstream &out)
{
    const C_defaults &s = settings();
    C_ellipse_geometry g = geometry;
    if (s.getScaleOnStore()) {
        C_matrix scaling;
        scaling.setScale(s.getScale(), s.getScale());
        g.transform(scaling);
    }
    normalizeSweep(g.start, g.span);
    if (s.getOutputMode() != T_output_mode::padded) {
        // This line format takes polar angles in degrees, so the sweep parameters are converted
        // first. The end is written above the start: an arc from 300 to 30 degrees gets 390 as its
        // end.
        const double startAngle = polarAngleOf(g, g.start) * 180.0 / pi;
        double endAngle = polarAngleOf(g, g.start + g.span) * 180.0 / pi;
        if (endAngle < startAngle)
            endAngle += 360.0;
        out.writeLine(ringSprintf("e %.10f %.10f %.10f %.10f %.10f %.10f %.10f", g.cp.x, g.cp.y,
                                  startAngle, endAngle, g.a, g.b, g.ang * 180.0 / pi),
                      0);
        return;
    }
    // The binary form counts coordinates from the origin in the settings, so centre and ends are
    // shifted while semi-axes and direction stay as they are.
    const C_point origin = s.getOrigin();
    const C_point centre = g.cp - origin;
    if (std::fabs(g.span - fullTurn) < 0.00001) {
        // The first number tells a whole ellipse (15) from an arc (16); the second is the number
        // of doubles that follow, 6 here and 10 for an arc. It must be kept in step with the
        // values written.
        out.writeInt32(15);
        out.writeInt32(6);
        for (double value :
             {centre.x, centre.y, g.a, g.b, std::cos(g.ang), std::sin(g.ang)})
            out.writeDouble(value);
        return;
    }
    const C_point start = g.pointAt(g.start) - origin;
    const C_point end = g.pointAt(g.start + g.span) - origin;
    out.writeInt32(16);
    out.writeInt32(10);
    for (double value : {start.x, start.y, end.x, end.y, centre.x, centre.y, g.a, g.b})
        out.writeDouble(roundToSixDecimals(value));
    out.writeDouble(std::cos(g.ang));
    out.writeDouble(std::sin(g.ang));
}

void CELLIPSE::storeTranslatorRecord(C_outstream &out)
{
    for (double value : {geometry.cp.x, geometry.cp.y, geometry.a, geometry.b, geometry.ang})
        writeValueLine(out, value);
    // The sense of the sweep goes out as a sign, so the geometry is not normalised on this path;
    // doing so could lose the direction.
    out.writeLine(geometry.span < 0.0 ? "#-" : "#+", 0);
    if (isArc()) {
        C_point s, e;
        getStartPoint(s);
        getEndPoint(e);
        out.writeLine("#arc", 0);
        for (double value : {s.x, s.y, e.x, e.y})
            writeValueLine(out, value);
    } else {
        out.writeLine("#cir", 0);
    }
    out.writeLine("#0", 0);
    storeLineAttributes(out);
}

void CELLIPSE::storeBinaryRecord(C_outstream &out)
{
    const C_ellipse_geometry &g = geometry;
    // retrieve reads these seven values back in the same order, so the two must be changed
    // together.
    for (double value : {g.cp.x, g.cp.y, g.a, g.b, g.ang, g.start, g.span})
        out.writeDouble(value);
}

bool CELLIPSE::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    // Filled apart from the element, so a record that ends early does not leave a half-read
    // geometry behind.
    C_ellipse_geometry g;
    if (!in.readDouble(g.cp.x) || !in.readDouble(g.cp.y) || !in.readDouble(g.a) ||
        !in.readDouble(g.b) || !in.readDouble(g.ang) || !in.readDouble(g.start) ||
        !in.readDouble(g.span))
        return false;
    geometry = g;
    return true;
}

// Queries.

void CELLIPSE::getBoxForDisplay(C_box &box)
{
    C_point extremes[4];
    // Vertical tangents touch the curve at its leftmost and rightmost points, horizontal ones at
    // its lowest and highest. An arc takes just those of the four inside its sweep and adds its
    // ends, which keeps its box tight.
    tangentPoints(pi / 2, extremes[0], extremes[1]);
    tangentPoints(pi, extremes[2], extremes[3]);
    bool empty = true;
    for (const C_point &p : extremes)
        if (!isArc() || isPointInSpan(p))
            extendBy(box, p, empty);
    if (isArc()) {
        C_point s, e;
        getStartPoint(s);
        getEndPoint(e);
        extendBy(box, s, empty);
        extendBy(box, e, empty);
    }
}

void CELLIPSE::getBox(C_box &box)
{
    getBoxForDisplay(box);
    // Unlike the display box, this one takes in the centre, which may lie well away from a short
    // arc.
    box.extend(C_box(geometry.cp, geometry.cp));
}

double CELLIPSE::distance(const C_point &p)
{
    return std::sqrt(distanceSquared(p));
}

double CELLIPSE::distanceSquared(const C_point &p)
{
    C_point nearest;
    nearestPoint(nearest, p);
    return p.squaredDistance(nearest);
}

double CELLIPSE::lot(C_point p)
{
    // Measures to the whole ellipse even for an arc, where distance respects the sweep. For an
    // upper half circle of radius 5 about the zero point, the point (0,-7) has a lot of 2 but a
    // distance of 8.602, to an end of the arc.
    C_point foot;
    lotPoint(foot, p);
    return p.distance(foot);
}

// A circle has its foot on the ray from the centre.
void CELLIPSE::lotPoint(C_point &out, C_point p)
{
    const double a = std::fabs(geometry.a), b = std::fabs(geometry.b);
    if (a == b) {
        out.setPolar(geometry.cp, a, lineAngle(geometry.cp, p));
        return;
    }
    out = geometry.fromFrame(frameFoot(a, b, geometry.toFrame(p)));
}

// The foot on the full curve when it lies in the sweep; otherwise the nearer end, or the foot
// in the sweep when that is nearer still (seen from inside, an elliptic arc can hold a foot of
// its own that is nearer than its ends).
void CELLIPSE::nearestPoint(C_point &out, const C_point &p)
{
    lotPoint(out, p);
    if (isPointInSpan(out))
        return;
    C_point s, e;
    getStartPoint(s);
    getEndPoint(e);
    out = p.squaredDistance(s) < p.squaredDistance(e) ? s : e;

    const double a = std::fabs(geometry.a), b = std::fabs(geometry.b);
    const C_point q = geometry.toFrame(p);
    const auto inSweep = [this](const C_point &f) {
        return geometry.isParameterInSpan(vectorAngle(f.x * geometry.b, f.y * geometry.a));
    };
    std::optional<C_point> nearest;
    for (const C_point &c : footCandidates(a, b, q))
        if (inSweep(c) && (!nearest || q.squaredDistance(c) < q.squaredDistance(*nearest)))
            nearest = c;
    if (!nearest)
        return;
    // Refining may carry the foot across an end of the arc, so the sweep is tested again
    // afterwards. The frame is merely turned and shifted, so a distance measured in it can be
    // compared with one measured in drawing coordinates.
    const C_point foot = refinedFoot(a, b, q, *nearest);
    if (inSweep(foot) && q.squaredDistance(foot) < p.squaredDistance(out))
        out = geometry.fromFrame(foot);
}

void CELLIPSE::nearestPoint2(C_point &out, const C_point &p)
{
    // The points to choose from are the centre, both ends and both foci. On a tie the earlier one
    // stays, so the centre wins first.
    C_point candidates[5];
    candidates[0] = geometry.cp;
    getStartPoint(candidates[1]);
    getEndPoint(candidates[2]);
    getFoci(candidates[3], candidates[4]);
    out = candidates[0];
    for (const C_point &c : candidates)
        if (p.squaredDistance(c) < p.squaredDistance(out))
            out = c;
}

double CELLIPSE::distance2(const C_point &p)
{
    C_point nearest;
    nearestPoint2(nearest, p);
    // This is the squared distance, while distance answers the plain one; the two must not be
    // compared directly.
    return p.squaredDistance(nearest);
}

void CELLIPSE::significantPoint(C_point &out)
{
    // The middle is taken by parameter and so need not halve the length of the curve.
    out = geometry.pointAt(geometry.start + geometry.span / 2);
}

void CELLIPSE::significantPoint2(C_point &out)
{
    significantPoint(out);
}

uint8_t CELLIPSE::whichPoint(C_point p)
{
    // Code 1 for the centre is the code markEndPoint understands; the ends of an arc have none.
    return p == geometry.cp ? 1 : 0;
}

void CELLIPSE::getOppositePoint(C_point &out, const C_point &p)
{
    C_point s;
    getStartPoint(s);
    // The tolerance is on the squared distance, so a point within 0.001 of the start counts as the
    // start. Any other point gets the start as its answer, even one that is near neither end.
    if (p.squaredDistance(s) < endTolerance)
        getEndPoint(out);
    else
        out = s;
}

bool CELLIPSE::getOppositePoint(const C_point &p)
{
    normalize();
    C_point s, e;
    getStartPoint(s);
    getEndPoint(e);
    return p.squaredDistance(s) < endTolerance || p.squaredDistance(e) < endTolerance;
}

void CELLIPSE::getDirPoint(C_point &out, const C_point &end)
{
    normalize();
    C_point s;
    getStartPoint(s);
    // A neighbour on the curve, 1/128 of the sweep inwards from the given end, shows the direction
    // in which the curve leaves it. A point that is not at the start is treated as the end.
    const double step = geometry.span / 128;
    const bool atStart = end.squaredDistance(s) < endTolerance;
    out = geometry.pointAt(atStart ? geometry.start + step
                                   : geometry.start + geometry.span - step);
}

void CELLIPSE::getLeftPoint(C_point &out, const C_point &p)
{
    C_point s, e;
    getStartPoint(s);
    getEndPoint(e);
    CLINE chord(s, e);
    // For an arc from -45 to 45 degrees, someone at the centre facing the curve has its end on the
    // left, and someone outside has its start there. Between chord and curve one is already across
    // the chord but still sees the arc from within, so the choice is exchanged.
    const C_point candidate = chord.sideOf(p) > 0 ? e : s;
    if (insideSection(p))
        getOppositePoint(out, candidate);
    else
        out = candidate;
}

// A point outside the ellipse is outside every section. Inside it, the segment from the centre
// to the point crosses the chord when the point lies in the section of an arc up to a half
// ellipse; of a larger arc the centre lies in the section itself.
bool CELLIPSE::insideSection(C_point p)
{
    normalize();
    const C_line_geometry ray(geometry.cp, p);
    // The centre is inside, so any crossing of the full curve on the way to p means that p is
    // outside.
    if (segmentHits(ray, geometry) > 0)
        return false;
    C_point s, e;
    getStartPoint(s);
    getEndPoint(e);
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectLineLine(C_line_geometry(s, e), ray, hits, misses, hitCount, missCount);
    hits.deleteAll();
    misses.deleteAll();
    // Take a quarter circle of radius 5 from 0 to pi/2. The way from the centre to (3,3) crosses
    // the chord at (2.5,2.5), so the point is in the section; the way to (1,1) does not reach the
    // chord, so that one is not.
    return std::fabs(geometry.span) > pi ? hitCount == 0 : hitCount > 0;
}

void CELLIPSE::insidePolygon(const C_point_list &polygon, C_point_list &inside)
{
    // Earlier content of the list is deleted. The centre is the one point an ellipse offers here.
    inside.deleteAll();
    if (geometry.cp.isInsidePolygon(polygon))
        inside.append(new C_point(geometry.cp));
}

double CELLIPSE::getLength()
{
    const double a = geometry.a, b = geometry.b;
    const double v = std::min(std::fabs(geometry.span), fullTurn);
    // An estimate, the mean semi-axis times a polar angle, and not the exact length of the curve.
    // For a = 3, b = 1 and a span of pi/2 it gives 2 * 1.571 = 3.142.
    return (a + b) / 2 * vectorAngle(a * std::cos(v), b * std::sin(v));
}

// The same ellipse with the semi-axes exchanged and the axis turned by a right angle is a copy
// too, when the sweep is written alike.
bool CELLIPSE::isaCopyOf(C_geometric *other)
{
    auto *ellipse = dynamic_cast<CELLIPSE *>(other);
    if (!ellipse)
        return false;
    const C_ellipse_geometry &g = geometry;
    const C_ellipse_geometry &o = ellipse->getGeometry();
    const bool sameAxes = std::fabs(g.ang - o.ang) < 1e-10 && g.a == o.a && g.b == o.b;
    // An ellipse with angle 0, a = 5 and b = 3 has the same outline as one with angle pi/2, a = 3
    // and b = 5. Reducing the angles to a half turn first lets 3 pi/2 match as well.
    const bool turnedAxes =
        std::fabs(std::fabs(halfTurnAngle(g.ang) - halfTurnAngle(o.ang)) - pi / 2) < 1e-10 &&
        g.a == o.b && g.b == o.a;
    return g.cp == o.cp && (sameAxes || turnedAxes) && g.start == o.start && g.span == o.span &&
           sameLineType(ellipse->getAttributes());
}

// An infinite start or span has no point on the curve; an ellipse of no size or no sweep is
// never written, so a file that holds one is damaged.
bool CELLIPSE::isInvalid()
{
    const C_ellipse_geometry &g = geometry;
    return std::isnan(g.cp.x) || std::isnan(g.cp.y) || std::isnan(g.a) || std::isnan(g.b) ||
           !std::isfinite(g.start) || !std::isfinite(g.span) || g.span == 0.0 ||
           (g.a == 0.0 && g.b == 0.0);
}

// Drawing.

void CELLIPSE::draw(C_display *display, T_drawmode mode)
{
    const uint8_t old = applyDrawColor();
    // The display works on a copy, so nothing it does to the record reaches the element.
    C_ellipse_geometry g = geometry;
    display->ellipse(g, penRecordOf(getAttributes()), mode);
    if (settings().getMarkPoints()) {
        display->markerCross(geometry.cp, mode);
        markFoci(display, mode);
    }
    // The colour set at the top must be put back before leaving, so an early return in between
    // would leave it changed.
    restoreColor(old);
}

void CELLIPSE::markFoci(C_display *display, T_drawmode mode)
{
    // With equal semi-axes both foci fall on the centre, which draw has already marked.
    if (geometry.a == geometry.b)
        return;
    C_point p, q;
    getFoci(p, q);
    display->markerCross(q, mode);
    display->markerCross(p, mode);
}

void CELLIPSE::markPoints(C_display *display)
{
    display->markerCross(geometry.cp, 0);
    if (!isArc())
        return;
    C_point s, e;
    getStartPoint(s);
    getEndPoint(e);
    display->markerCross(s, 0);
    display->markerCross(e, 0);
}

void CELLIPSE::markEndPoint(C_display *display, T_drawmode mode, int code)
{
    if (code == 1)
        display->markerCross(geometry.cp, mode);
}

void CELLIPSE::print()
{
    std::cout << "\nI am a CELLIPSE ( ADDR=" << std::uppercase << std::hex
              << reinterpret_cast<uintptr_t>(this) << std::dec << std::nouppercase << ")\n"
              << "cp = (" << geometry.cp.x << "," << geometry.cp.y << ")\n"
              << "a = " << geometry.a << " , b = " << geometry.b << "\n"
              << "ang = " << geometry.ang << " , start = " << geometry.start << " , span "
              << geometry.span << "\n"
              << "Ebene = " << static_cast<int>(getAttributes().layer) << "\n";
}

// Layers.

void CELLIPSE::setLayerToWriteLayer()
{
    noteChange();
    setLayerToWriteLayerOrAutoLayer();
}

void CELLIPSE::applyAutoLayer()
{
    noteChange();
    applyAutoLayerTable();
}

// Transformations.


void CELLIPSE::reverse()
{
    noteChange();
    // The same points are run through from the other end: start 1 and span 2 become start 3 and
    // span -2.
    geometry.start += geometry.span;
    geometry.span = -geometry.span;
}

void CELLIPSE::transform(C_matrix m)
{
    noteChange();
    geometry.transform(m);
    growGroupBox();
}

void CELLIPSE::transform2(C_matrix m, double scale)
{
    noteChange();
    // The matrix acts on the centre alone. Size changes through the scale, while axis angle and
    // sweep stay as they are.
    geometry.cp = m.transform(geometry.cp);
    geometry.a *= scale;
    geometry.b *= scale;
    growGroupBox();
}

// A nearly circular image becomes a circular arc with the ellipse's attributes.
C_geometric *CELLIPSE::transformedCopy(const C_matrix &m)
{
    auto *image = static_cast<CELLIPSE *>(copy());
    image->transform(m);
    C_geometric *answer = image;
    if (image->isCircular()) {
        const C_ellipse_geometry &g = image->geometry;
        const C_attributes a = image->getAttributes();
        // A circular arc has no axis of its own, so the axis angle is added to the start. g refers
        // into the image, which therefore must not be deleted until the arc has been built.
        answer = new CARC(a.colour, a.lineType, a.pen, a.layer,
                          C_arc_geometry(g.cp, g.a, g.ang + g.start, g.span));
        delete image;
    }
    // Makes room for the result in the group's box without entering it into the group; that is
    // left to the caller, who receives the new element.
    if (C_group *owner = getGroup())
        owner->growBox(answer);
    return answer;
}

C_geometric *CELLIPSE::transformedCopy2(const C_matrix &m)
{
    return transformedCopy(m);
}

void CELLIPSE::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    bool inside = false;
    // An ellipse is not stretched but moved whole or left alone. An arc moves when both its ends
    // are in the window, even if its centre is outside; a whole ellipse must lie in the window
    // with its box.
    if (isArc()) {
        C_point s, e;
        getStartPoint(s);
        getEndPoint(e);
        inside = window.containsPoint(s) && window.containsPoint(e);
    } else {
        C_box box;
        getBox(box);
        inside = box.isInside(window);
    }
    if (!inside)
        return;
    geometry.cp += displacement;
    growGroupBox();
}

void CELLIPSE::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    bool inside = false;
    if (isArc()) {
        C_point s, e;
        getStartPoint(s);
        getEndPoint(e);
        inside = s.isInsidePolygon(polygon) && e.isInsidePolygon(polygon);
    } else {
        C_box box, around;
        getBox(box);
        // A whole ellipse is held against the box around the polygon, while the ends of an arc are
        // tested against the polygon itself.
        inside = box.isInside(around.setFromPoints(polygon));
    }
    if (!inside)
        return;
    geometry.cp += displacement;
    growGroupBox();
}

// Intersections.

void CELLIPSE::intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                             int &hitCount, int &missCount)
{
    // The type code decides which record getDataPoi is taken to point at, so a wrong match would
    // read foreign memory. For a type without a branch here, lists and counts stay unchanged.
    const int otherType = other->type();
    if (otherType == typeLine || otherType == typeConstructionLine)
        intersectLineEllipse(*static_cast<C_line_geometry *>(other->getDataPoi()), geometry, hits,
                             misses, hitCount, missCount);
    else if (isArcFamily(otherType))
        intersectArcEllipse(*static_cast<C_arc_geometry *>(other->getDataPoi()), geometry, hits,
                            misses, hitCount, missCount);
    else if (isEllipseFamily(otherType))
        intersectEllipseEllipse(geometry, *static_cast<C_ellipse_geometry *>(other->getDataPoi()),
                                hits, misses, hitCount, missCount);
}

// Ends of either ellipse that lie on the other one, which a tangency at an end may not yield
// as a crossing.
void CELLIPSE::intersectWith2(C_geometric *other, C_point_list &hits, C_point_list &misses,
                              int &hitCount, int &missCount)
{
    intersections(other, hits, misses, hitCount, missCount);
    if (!isEllipseFamily(other->type()))
        return;
    const C_ellipse_geometry &g = *static_cast<C_ellipse_geometry *>(other->getDataPoi());
    // An end that was already found as a crossing is appended a second time and counted again.
    // cutPoints merges such pairs; other users of the list must expect them.
    const auto addWhenOn = [&](C_geometric *curve, const C_point &end) {
        if (curve->distanceSquared(end) < endTolerance) {
            hits.append(new C_point(end));
            ++hitCount;
        }
    };
    if (!isFullSpan(g.span)) {
        addWhenOn(this, g.pointAt(g.start));
        addWhenOn(this, g.pointAt(g.start + g.span));
    }
    if (isArc()) {
        C_point s, e;
        getStartPoint(s);
        getEndPoint(e);
        addWhenOn(other, s);
        addWhenOn(other, e);
    }
}

void CELLIPSE::intersectPointList(const C_point_list &points, C_point_list &hits,
                                  C_point_list &misses, int &hitCount, int &missCount)
{
    intersectEdges(points, hitCount, missCount, [&](const C_line_geometry &edge, int &h, int &m) {
        intersectLineEllipse(edge, geometry, hits, misses, h, m);
    });
}

int CELLIPSE::tangente(C_geometric *line)
{
    return C_geometric::tangente(line);
}

// Splitting.

CELLIPSE *CELLIPSE::pieceOf(const C_ellipse_geometry &record)
{
    // The copy brings the attributes along, and then its geometry is replaced. It is a CELLIPSE
    // whatever class the element has, and the caller takes it over.
    auto *made = new CELLIPSE(*this);
    made->geometry = record;
    return made;
}

// The cut points in counter-clockwise order about the centre from the start point, an arc's
// ends included; points within 0.0015 / a of each other in angle are one.
std::vector<C_point> CELLIPSE::cutPoints(const std::vector<C_geometric *> &cutters)
{
    normalize();
    C_point s, e;
    getStartPoint(s);
    getEndPoint(e);
    std::vector<C_point> points;
    if (isArc())
        points = {s, e};
    for (C_geometric *cutter : cutters) {
        C_point_list hits, misses;
        int hitCount = 0, missCount = 0;
        intersectWith2(cutter, hits, misses, hitCount, missCount);
        takePoints(hits, points);
        misses.deleteAll();
    }
    // A fixed distance of 0.0015 on the curve turned into an angle: with a = 3 it is 0.0005.
    // piecesBetweenCuts makes sure beforehand that a is positive, so this does not divide by zero.
    const double tolerance = 0.0015 / geometry.a;
    const double reference = lineAngle(geometry.cp, s);
    const auto angleOf = [&](const C_point &p) {
        // A cut that rounding puts just before the start must count as the start and not as almost
        // a full turn. With a tolerance of 0.0005, an angle of -0.0001 becomes 0 instead of
        // 6.2831, where it would sort last and leave a false sliver.
        const double w = std::remainder(lineAngle(geometry.cp, p) - reference, fullTurn);
        if (std::fabs(w) < tolerance)
            return 0.0;
        return w < 0.0 ? w + fullTurn : w;
    };
    // The sort is stable and an arc's ends were entered first, so at equal angle an arc's own end
    // stands before a cutter's point, and the merging below keeps the end.
    std::stable_sort(points.begin(), points.end(), [&](const C_point &p, const C_point &q) {
        return angleOf(p) < angleOf(q);
    });
    std::vector<C_point> ordered;
    for (const C_point &p : points)
        if (ordered.empty() || angleOf(p) - angleOf(ordered.back()) >= tolerance)
            ordered.push_back(p);
    return ordered;
}

std::vector<C_ellipse_geometry>
CELLIPSE::piecesBetweenCuts(const std::vector<C_geometric *> &cutters)
{
    // Without a positive a the angular tolerance in cutPoints has no meaning; such an ellipse
    // comes back as one uncut piece.
    if (isInvalid() || !(geometry.a > 0.0))
        return {sweptPiece(geometry, geometry.start, geometry.span)};
    const std::vector<C_point> points = cutPoints(cutters);
    const bool closing = !isArc();
    // A single cut does not divide a closed curve, so two are needed. An arc's list already
    // contains its two ends, so it takes a third point to divide it.
    if (points.size() < (closing ? 2u : 3u))
        return {sweptPiece(geometry, geometry.start, geometry.span)};
    std::vector<C_ellipse_geometry> pieces;
    const auto add = [&](const C_point &from, const C_point &to) {
        double start = 0.0, span = 0.0;
        sweepBetween(geometry, from, to, start, span);
        pieces.push_back(sweptPiece(geometry, start, span));
    };
    for (size_t i = 1; i < points.size(); ++i)
        add(points[i - 1], points[i]);
    // A whole ellipse also needs the piece across the seam: cuts at parameters 1, 2 and 4 give
    // spans of 1, 2 and, from 4 back to 1, 3.283.
    if (closing)
        add(points.back(), points.front());
    return pieces;
}

void CELLIPSE::appendPieces(C_element_list &cutters, C_element_list &pieces)
{
    for (const C_ellipse_geometry &g : piecesBetweenCuts(elementsOf(cutters)))
        pieces.append(pieceOf(g));
}

void CELLIPSE::appendCopy(C_mglist &cutters, C_mglist &pieces)
{
    for (const C_ellipse_geometry &g : piecesBetweenCuts(elementsOf(cutters)))
        pieces.append(CELLIPSE::pieceOf(g));
}

void CELLIPSE::appendCopy2(C_geometric *other, C_element_list &pieces)
{
    std::vector<C_ellipse_geometry> parts;
    // False means that the other element is no ellipse and takes nothing away, so the whole
    // geometry is copied. True with no parts means that nothing is left over, and nothing is
    // appended.
    if (!piecesOutside(other, parts))
        pieces.append(pieceOf(geometry));
    for (const C_ellipse_geometry &g : parts)
        pieces.append(pieceOf(g));
}

// Only the other piece's parameters count: it is taken to lie on this ellipse.
bool CELLIPSE::piecesOutside(C_geometric *other, std::vector<C_ellipse_geometry> &parts)
{
    if (!isEllipseFamily(other->type()))
        return false;
    // Worked on as a copy, because normalising must not alter the other element.
    C_ellipse_geometry o = *static_cast<C_ellipse_geometry *>(other->getDataPoi());
    if (isFullSpan(o.span))
        return true;
    normalizeSweep(o.start, o.span);
    if (!isArc()) {
        // What remains of a whole ellipse is the rest of the turn: taking away start 1 and span 2
        // leaves start 3 and span 4.283.
        if (fullTurn - o.span > pieceTolerance)
            parts.push_back(sweptPiece(geometry, o.start + o.span, fullTurn - o.span));
        return true;
    }
    normalize();
    const double start = geometry.start;
    const double end = start + geometry.span;
    // Brings the other start onto the same turn as this arc. For an arc from 5 to 7 and another
    // from 0.2 with span 0.3, the start 0.2 becomes 6.483, which leaves the pieces 5 to 6.483 and
    // 6.783 to 7. The tolerance keeps two nearly equal starts from being moved a turn apart.
    if (start - pieceTolerance > o.start)
        o.start += fullTurn;
    const double otherEnd = o.start + o.span;
    if (std::min(o.start, end) - start > pieceTolerance)
        parts.push_back(sweptPiece(geometry, start, std::min(o.start, end) - start));
    if (end - otherEnd > pieceTolerance)
        parts.push_back(sweptPiece(geometry, otherEnd, end - otherEnd));
    return true;
}

void CELLIPSE::divideNParts(int n, C_element_list &parts)
{
    if (n <= 0)
        return;
    // The parts are equal in parameter, not in length. The span of a whole ellipse may exceed a
    // turn, so the exact turn is divided instead and the last part ends where the first begins.
    const double step = (isFullSpan(geometry.span) ? fullTurn : geometry.span) / n;
    for (int i = 0; i < n; ++i) {
        C_ellipse_geometry g = geometry;
        g.start += i * step;
        g.span = step;
        parts.append(new CELLIPSE(g));
    }
}

// The offset keeps the shape's kind: both semi-axes change by the distance, which is not the
// true parallel curve of an ellipse.
C_geometric *CELLIPSE::compute_parallele(C_point side)
{
    C_ellipse_geometry g;
    // Null tells the caller that the offset is larger than a semi-axis; the message has been shown
    // by then.
    if (!parallelGeometry(side, g))
        return nullptr;
    auto *parallel = new CELLIPSE(g);
    parallel->setLayer(settings().getWritingLayer());
    return parallel;
}

bool CELLIPSE::parallelGeometry(const C_point &side, C_ellipse_geometry &parallel)
{
    const double d = settings().getOffsetDistance();
    // If the way from the side point to the centre crosses the full curve, the point is outside
    // and the ellipse grows; otherwise it shrinks. With a = 5, b = 2 and a distance of 3, an inner
    // point would make b -1, which is refused below.
    const bool outside = segmentHits(C_line_geometry(side, geometry.cp), geometry) > 0;
    parallel = geometry;
    parallel.a += outside ? d : -d;
    parallel.b += outside ? d : -d;
    if (parallel.a < 0.0 || parallel.b < 0.0) {
        C_message(289).show();
        return false;
    }
    return true;
}

// Polar angles of the ellipse frame, in units of the settings' angle unit (360 or 400 a turn).
void CELLIPSE::changeLength(const C_point &p, double length, int absolute, int both)
{
    noteChange();
    // The unit is a divisor further down, so 0 has to end the method here.
    const int unit = settings().getAngleUnit();
    if (unit == 0)
        return;
    normalize();
    C_point s, e;
    getStartPoint(s);
    getEndPoint(e);
    const double toStart = p.squaredDistance(s);
    const double toEnd = p.squaredDistance(e);
    double f1 = polarAngleOf(geometry, geometry.start);
    double f2 = polarAngleOf(geometry, geometry.start + geometry.span);
    // A whole ellipse ends where it starts, a turn further on.
    if (isFullSpan(geometry.span))
        f2 = f1 + fullTurn;
    else if (f2 < f1)
        f2 += fullTurn;
    const double middle = f1 + (f2 - f1) / 2;
    // With unit 360 a length of 90 becomes pi/2.
    const double v = fullTurn / unit * length;
    // An absolute length replaces the sweep, a relative one is added to it. For an arc from 0 to
    // 90 degrees and length 30 at both ends, absolute gives 30 to 60 and relative gives -30 to
    // 120. With one end to change, it is the end nearer to p that moves, and the start on a tie.
    if (absolute && both) {
        f1 = middle - v / 2;
        f2 = f1 + v;
    } else if (absolute) {
        if (toEnd >= toStart)
            f1 = f2 - v;
        else
            f2 = f1 + v;
    } else if (both) {
        f1 -= v;
        f2 += v;
    } else if (toEnd >= toStart) {
        f1 -= v;
    } else {
        f2 += v;
    }
    geometry.start = parameterOfPolarAngle(geometry, f1);
    // The parameters fold a sweep of a turn or more back into a short one: it is the whole
    // ellipse.
    if (f2 - f1 >= fullTurn) {
        geometry.span = fullTurn;
    } else {
        // Both parameters lie within one turn, so an arc across the zero direction gives a
        // negative difference and needs a turn added. The start must already be the new one here.
        geometry.span = parameterOfPolarAngle(geometry, f2) - geometry.start;
        if (geometry.span < 0.0)
            geometry.span += fullTurn;
        if (geometry.span == 0.0)
            geometry.span = fullTurn;
    }
    growGroupBox();
}

// A target at the centre gives no direction: no change.
void CELLIPSE::trimTo(C_point pick, C_point target)
{
    noteChange();
    normalize();
    // The line through target and centre meets the full curve on both sides. Crossings beyond the
    // segment count as well, since a target inside the ellipse has its new end outside the
    // segment; the crossing nearest the target is taken.
    const std::vector<C_point> candidates =
        lineCrossings(C_line_geometry(target, geometry.cp), geometry);
    if (candidates.empty())
        return;
    C_point n = candidates.front();
    for (const C_point &c : candidates)
        if (target.squaredDistance(c) < target.squaredDistance(n))
            n = c;
    C_point s, e;
    getStartPoint(s);
    getEndPoint(e);
    // The end next to the pick is the one that moves, and the other is kept. At equal distance the
    // end point moves.
    if (pick.squaredDistance(e) > pick.squaredDistance(s))
        sweepBetween(geometry, n, e, geometry.start, geometry.span);
    else
        sweepBetween(geometry, s, n, geometry.start, geometry.span);
    // A target in line with the kept end would leave no sweep at all, so it is taken as closing
    // the ellipse.
    if (geometry.span == 0.0)
        geometry.span = fullTurn;
    growGroupBox();
}

// Arcs of circles fitted to each step of parameter: the radius is the mean radius of curvature
// at the step's ends, the centre lies on the inner side of the chord. The first and last arcs
// end at the ellipse's ends.
void CELLIPSE::approximateByArcs(int n, C_element_list &arcs)
{
    const double a = geometry.a, b = geometry.b;
    if (std::fabs(a) < 1e-6 || std::fabs(b) < 1e-6 || n <= 0)
        return;
    normalize();
    const auto frameAt = [&](double t) { return C_point(a * std::cos(t), b * std::sin(t)); };
    const auto curvatureRadius = [&](const C_point &p) {
        // Radius of curvature at a frame point. For a = 2 and b = 1 it is 0.5 at (2,0), where the
        // curve is tightest, and 4 at (0,1).
        const double k = p.x * p.x / (a * a * a * a) + p.y * p.y / (b * b * b * b);
        return a * a * b * b * std::pow(k, 1.5);
    };
    C_matrix toWorld;
    toWorld.setRotationTranslation(geometry.ang, geometry.cp);
    const double start = geometry.start, end = geometry.start + geometry.span;
    const double step = pi / 2 / n;
    // The steps sit on a fixed grid of n per quarter, starting at or before the arc's start, so
    // the axis ends fall on step borders. With n = 2 and start 1.0 the first step begins at 0.785.
    for (double t = std::floor(start / step) * step; end > t; t += step) {
        const double t1 = t + step;
        C_point e = frameAt(t), k = frameAt(t1);
        const double r = (curvatureRadius(e) + curvatureRadius(k)) / 2;
        const C_point middle = (e + k) * 0.5;
        const double half = e.distance(k) / 2;
        // No circle of radius r passes through two points further apart than 2 r, and the root
        // below would be taken of a negative number. The negated test also catches NaN.
        if (!(half > 0.0) || r < half)
            continue;
        // Unit vector at right angles to the chord, to the left of its counter-clockwise run and
        // so towards the inside. The centre lies sqrt(r^2 - half^2) along it: 4 for a radius of 5
        // and a half chord of 3.
        const C_point inward = C_point(-(k - e).y, (k - e).x) / (2 * half);
        const C_point centre = middle + inward * std::sqrt(r * r - half * half);
        // The ends are cut back after the circle has been fitted to the full step; doing it
        // earlier would give the first and last arcs a different curvature.
        if (start > t)
            e = frameAt(start);
        if (end < t1)
            k = frameAt(end);
        if (e.squaredDistance(k) <= 1e-12)
            continue;
        // Built in the axis frame, then turned and moved into the drawing.
        auto *arc = new CARC(centre, e, k);
        arc->transform(toWorld);
        arcs.append(arc);
    }
}

// Relations.

bool CELLIPSE::relationChanged(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    // Code -26 is answered as changed without asking the partner, and updateFromPartner accepts it
    // without doing anything to the geometry.
    if (code == -26)
        return true;
    if (code != -21)
        return false;
    // A partner that is no driving dimension gives null here and counts as unchanged.
    auto *driving = dynamic_cast<C_driving_dimension *>(partner);
    return driving && driving->isChanged() != 0;
}

bool CELLIPSE::updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    if (code == -26)
        return true;
    if (code == -21)
        return followDimension(partner);
    return false;
}

void CELLIPSE::relationRemoved(int16_t, C_geometric *, C_relation_data *) {}

// A linear-like dimension transforms the whole ellipse, any other kind moves its centre.
bool CELLIPSE::followDimension(C_geometric *partner)
{
    noteChange();
    auto *driving = dynamic_cast<C_driving_dimension *>(partner);
    if (!driving)
        return false;
    C_matrix m = driving->getTransformation();
    const bool bothEnds = driving->getFixPoint() == 4;
    if (driving->getType() & 1) {
        // With both sides moving, a centre on side -1 or on the dimension itself follows the
        // inverse matrix.
        if (bothEnds && driving->sideOf(geometry.cp) != 1)
            m = C_matrix::inverse(m);
        transform(m);
        return true;
    }
    // The image of the zero point is the shift within the matrix; any turning in it is left out.
    // With both sides moving, the side multiplies the shift: (2,0) becomes (-2,0) on side -1, and
    // a centre on the dimension stays.
    C_point t = m.transform(C_point(0.0, 0.0));
    if (bothEnds)
        t *= driving->sideOf(geometry.cp);
    geometry.cp += t;
    growGroupBox();
    return true;
}

// Dimensions.

void CELLIPSE::dimension(C_dim_record &record, C_point pick, int)
{
    record.type = static_cast<uint8_t>((record.type & 0x80) | 32);
    record.hv = static_cast<int8_t>(record.hv & ~0x10);
    const int bits = record.hv & 0x23;
    // Here c is the direction of the tangents whose points are measured. It comes from the pick
    // unless exactly one of the three bits is set; then it is pi/2, pi, or a right angle beyond
    // the record's angle, which must be read before it is overwritten below.
    double c = lineAngle(geometry.cp, pick);
    if (bits == 0x01)
        c = pi / 2;
    else if (bits == 0x02)
        c = pi;
    else if (bits == 0x20)
        c = record.angle + pi / 2;
    // The request is used up once it has been turned into an angle, so a later call with the same
    // record goes by its pick.
    if (bits == 0x01 || bits == 0x02 || bits == 0x20)
        record.hv = static_cast<int8_t>(record.hv & ~bits);
    record.angle = c < 0.0 ? c + pi : c > pi ? c - pi : c;
    tangentPoints(c, record.p1, record.p2);
    record.of1 = record.of2 = 1;
    // The stored angle was folded by a half turn, 3.5 becoming 0.358, but the points were found
    // for the unfolded direction. Looking the opposite way exchanges left and right, so the points
    // are exchanged to suit the stored angle.
    if (c > pi)
        std::swap(record.p1, record.p2);
    record.e1 = record.e2 = this;
    record.intersection = geometry.cp;
}

void CELLIPSE::modifyDim(C_dim_record &record, C_point, double)
{
    if (record.e1 == record.e2) {
        if (record.e1 == this)
            dimension(record, C_point().setPolar(geometry.cp, 10.0, record.angle), 0);
        else if (record.e1)
            C_message(200).show();
        return;
    }
    if (record.type == 64 && record.e1 == this)
        record.p1 = geometry.cp;
}

void registerEllipseElement()
{
    registerElementType(CELLIPSE::typeCode, makeElement<CELLIPSE>);
}
