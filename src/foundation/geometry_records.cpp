/*
 * Converts, measures and maps the data of arcs, ellipses, splines and text blocks. Ellipse work
 * goes through the ellipse's own frame: a point is brought there, its parameter angle is found,
 * and that angle is compared with the normalized sweep. Mapping an ellipse rebuilds its axes from
 * mapped points, and arcsAlong replaces it by circular arcs through points taken from it. Copy
 * construction differs from assignment for two records: a new spline starts with its piece range
 * at -1, and a new dimension refers to no element.
 */
#include "foundation/geometry_records.h"

#include "foundation/format_ring.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

using std::numbers::pi;

// ---- arcs and ellipses ----

C_ellipse_geometry C_arc_geometry::toEllipse() const
{
    // With equal axes and no rotation the parameter is the arc's angle, so start and span carry
    // over unchanged. The mark point and its flag are not passed on.
    C_ellipse_geometry e;
    e.cp = cp;
    e.a = e.b = rad;
    e.ang = 0.0;
    e.start = start;
    e.span = span;
    return e;
}

C_point C_ellipse_geometry::pointAt(double t) const
{
    return fromFrame({a * std::cos(t), b * std::sin(t)});
}

C_point C_ellipse_geometry::toFrame(const C_point &p) const
{
    const C_point d = p - cp;
    const double c = std::cos(-ang), s = std::sin(-ang);
    return {c * d.x - s * d.y, s * d.x + c * d.y};
}

C_point C_ellipse_geometry::fromFrame(const C_point &q) const
{
    const double c = std::cos(ang), s = std::sin(ang);
    return {cp.x + c * q.x - s * q.y, cp.y + s * q.x + c * q.y};
}

double wrapIntoTurn(double angle)
{
    if (angle >= 0.0 && angle <= fullTurn)
        return angle;
    if (!std::isfinite(angle))
        return 0.0;
    // fmod keeps the sign of the angle, so a negative remainder needs one more turn: -pi/2 becomes
    // 3 pi/2, while 5 pi becomes pi.
    const double wrapped = std::fmod(angle, fullTurn);
    return wrapped < 0.0 ? wrapped + fullTurn : wrapped;
}

double C_ellipse_geometry::parameterOf(const C_point &p) const
{
    const C_point f = toFrame(p);
    // A point at parameter t is (a cos t, b sin t) in the frame. Multiplying crosswise by b and a
    // gives ab (cos t, sin t), whose direction is t, without a division by an axis.
    return vectorAngle(f.x * b, f.y * a);
}

bool C_ellipse_geometry::isOnEllipse(const C_point &p) const
{
    const C_point f = toFrame(p);
    const double t = vectorAngle(f.x * b, f.y * a);
    // The limit is on the square, so it allows a distance of 0.1. It is measured to the point at
    // the same parameter, which need not be the nearest one.
    return f.squaredDistance({a * std::cos(t), b * std::sin(t)}) <= 0.01;
}

void normalizeSweep(double &start, double &span)
{
    if (span < 0.0) {
        // Clamped before it moves the start: a span of -7 then shifts the start by exactly one
        // turn, back to the same point. A start of 1 with span -0.5 becomes start 0.5 with span
        // 0.5.
        if (span < -fullTurn)
            span = -fullTurn;
        start += span;
        span = -span;
    } else if (span > fullTurn) {
        span = fullTurn;
    }
    start = wrapIntoTurn(start);
}

bool C_ellipse_geometry::isParameterInSpan(double t) const
{
    double s = start;
    double w = span;
    normalizeSweep(s, w);
    t = wrapIntoTurn(t);
    // Lets a sweep run through angle 0: with start 6 and span 1, the parameter 0.2 becomes about
    // 6.48 and lies within 6 to 7.
    if (t < s - 0.001)
        t += 2 * pi;
    return s - 0.001 <= t && t <= s + w + 0.001;
}

bool C_ellipse_geometry::isPointInSpan(const C_point &p) const
{
    return isParameterInSpan(parameterOf(p));
}

// The conjugate semi-diameters u and v of the image give its principal axes: the first axis
// end lies at cos(phi) u + sin(phi) v with tan(2 phi) = 2 u.v / (|u|^2 - |v|^2).
void C_ellipse_geometry::transform(const C_matrix &m)
{
    // These images are all taken first, because pointAt reads the centre, axes and angle that are
    // replaced below.
    const C_point o = m.transform(cp);
    const C_point u = m.transform(pointAt(0.0)) - o;
    const C_point v = m.transform(pointAt(pi / 2)) - o;
    const C_point startPoint = m.transform(pointAt(start));
    const C_point middle = m.transform(pointAt(start + span / 2));
    const C_point endPoint = m.transform(pointAt(start + span));
    const double uv = u.dot(v);
    C_point e = u, f = v;
    if (std::fabs(uv) >= 0.0001) {
        // For the shear with u = (1, 0) and v = (1, 1) phi is about -31.7 degrees; e then has
        // length 0.618 and f 1.618, so a can be the shorter axis. When u and v are almost
        // perpendicular they serve as the axes themselves.
        const double phi = std::atan2(-2 * uv, v.dot(v) - u.dot(u)) / 2;
        const double cx = std::cos(phi), sx = std::sin(phi);
        e = u * cx + v * sx;
        f = v * cx - u * sx;
    }
    // The order matters from here: toFrame needs the new centre and angle to measure the axes, and
    // parameterOf needs the new axes to find the ends.
    cp = o;
    ang = vectorAngle(e.x, e.y);
    a = std::fabs(toFrame(o + e).x);
    b = std::fabs(toFrame(o + f).y);
    if (isFullSpan(span)) {
        start = 0.0;
        span = 8.0;
        return;
    }
    start = parameterOf(startPoint);
    span = parameterOf(endPoint) - start;
    if (span < 0.0)
        span += fullTurn;
    // The ends alone do not tell the sense of the arc; the middle does. A circle's quarter from 0
    // to pi/2, mirrored in the x axis, first gets the span 3 pi/2; its middle at -pi/4 lies
    // outside that, so the span becomes -pi/2.
    if (!isPointInSpan(middle))
        span -= fullTurn;
}

// ---- splines ----

C_spline_curve::C_spline_curve(const C_spline_curve &other)
    : kind(other.kind), typ(other.typ), pieceStart(-1.0), pieceEnd(-1.0), points(other.points)
{
}

// Segment i reads points 3i to 3i + 3 and shares its end vertices with its neighbours, so i must
// lie between 0 and segmentCount() - 1. At t = 1 the four vectors add up to p1.
void C_spline_curve::segmentCoefficients(int i, C_point coefficients[4]) const
{
    const C_point &p0 = points[3 * i], &t0 = points[3 * i + 1];
    const C_point &t1 = points[3 * i + 2], &p1 = points[3 * i + 3];
    coefficients[0] = p0 * 2 - p1 * 2 + t0 + t1;
    coefficients[1] = p0 * -3 + p1 * 3 - t0 * 2 - t1;
    coefficients[2] = t0;
    coefficients[3] = p0;
}

C_point C_spline_curve::pointAt(int i, double t) const
{
    C_point c[4];
    segmentCoefficients(i, c);
    return ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
}

C_box C_spline_curve::segmentBox(int i) const
{
    const C_point &p0 = points[3 * i], &t0 = points[3 * i + 1];
    const C_point &t1 = points[3 * i + 2], &p1 = points[3 * i + 3];
    // A Hermite tangent is three times the step to the next Bezier control point, hence the
    // thirds. The curve stays within the hull of these points, so the box can be larger than the
    // curve but not smaller.
    C_box box(p0, p0 + t0 / 3);
    return box.extend(C_box(p1 - t1 / 3, p1));
}

void C_spline_curve::transform(const C_matrix &m)
{
    C_matrix linear = m;
    linear.m[0][2] = linear.m[1][2] = 0.0;
    // Every third point is a vertex and takes the full map. A shift added to the tangents would
    // change the shape of the curve.
    for (int k = 0; k < points.count(); ++k)
        points[k] = (k % 3 == 0 ? m : linear).transform(points[k]);
}

// ---- texts ----

long double C_text_params::blockHeight() const
{
    // The line advance is a gap in units of the text height: 3 lines of height 2.5 with advance 1
    // take 15. The line count must have been set before.
    return static_cast<long double>(lineCount) * height * (static_cast<long double>(lineAdvance) + 1);
}

long double C_text_params::blockWidth() const
{
    // Takes a character as 0.7 of the height wide: 10 characters of height 2.5 with factor 1 and
    // advance 0.2 take about 21.
    return static_cast<long double>(longestLine) * 0.7L * height * widthFactor *
           (static_cast<long double>(charAdvance) + 1);
}

void C_text_params::measureLines(int16_t &lines, int16_t &longest) const
{
    lines = 0;
    longest = 0;
    int16_t n = 0;
    for (const char *c = text.c_str(); *c; ++c) {
        if (*c == '\n') {
            ++lines;
            longest = std::max(longest, n);
            n = 0;
        } else {
            ++n;
        }
    }
    // Only a last line with characters still has to be counted: "ab\nc" has 2 lines, "ab\n" has 1.
    if (n > 0) {
        ++lines;
        longest = std::max(longest, n);
    }
}

// A further call changes nothing, as a closing LF adds no line. An empty text stays empty, with 0
// lines.
void C_text_params::countLines()
{
    measureLines(lineCount, longestLine);
    const int length = text.length();
    if (length > 0 && text.c_str()[length - 1] != '\n')
        text += "\n";
}

void C_text_params::measureAsOneLine()
{
    longestLine = 0;
    if (text.length() == 0)
        return;
    text += "\n";
    // The length includes the LF just appended and any inside the text: "abc" gives 4. The line
    // count is left as it was.
    longestLine = static_cast<int16_t>(text.length());
}

// ---- dimensions ----

C_dim_record::C_dim_record(const C_dim_record &other)
{
    *this = other;
    // The assignment copies the element pointers too, so they are cleared afterwards.
    e1 = e2 = nullptr;
    of1 = of2 = 0;
}

C_string arcTextForm(const C_arc_geometry &arc, const C_point &offset)
{
    return C_string(ringSprintf("A %.12f %.12f %.12f %.12f %.12f\n", arc.cp.x + offset.x,
                                arc.cp.y + offset.y, arc.rad, arc.start, arc.span));
}

namespace {

// The arc from p0 through p1 to p2; false when the three lie on a line.
bool arcThrough(const C_point &p0, const C_point &p1, const C_point &p2, C_arc_geometry &arc)
{
    // Taken about p0, so that a far ellipse loses no digits in the squares.
    const C_point q1 = p1 - p0, q2 = p2 - p0;
    C_point centre;
    if (circleCentre3Points(0.0, 0.0, q1.x, q1.y, q2.x, q2.y, centre) != 0)
        return false;
    // The origin stands for p0 here, so the centre's distance from it is the radius.
    const double start = centre.angleTo(C_point());
    double span = wrapIntoTurn(centre.angleTo(q2) - start);
    // A right turn at the middle point means a clockwise arc. For (0, 0), (1, 1), (2, 0) the cross
    // product is -2, and the span pi becomes -pi.
    if (q1.cross(q2 - q1) < 0.0)
        span -= fullTurn;
    arc = C_arc_geometry(centre + p0, centre.length(), start, span);
    return true;
}

} // namespace

bool arcsAlong(const C_ellipse_geometry &ellipse, double tolerance,
               std::vector<C_arc_geometry> &arcs)
{
    arcs.clear();
    // Full ellipses store more than a turn, such as 8.0; cutting that to one turn keeps the arcs
    // from overlapping.
    const double sweep =
        isFullSpan(ellipse.span) ? std::copysign(fullTurn, ellipse.span) : ellipse.span;
    if (!std::isfinite(sweep) || sweep == 0.0)
        return false;
    for (int perTurn = 36; perTurn <= 4608; perTurn *= 2) {
        // The step count follows the share of the turn: a quarter gets 9 steps at 36 a turn, and a
        // tiny sweep still gets one.
        const int steps =
            std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / fullTurn * perTurn)));
        const double step = sweep / steps;
        double worst = 0.0;
        arcs.clear();
        for (int i = 0; i < steps; ++i) {
            const double t0 = ellipse.start + i * step;
            C_arc_geometry arc;
            if (!arcThrough(ellipse.pointAt(t0), ellipse.pointAt(t0 + step / 2),
                            ellipse.pointAt(t0 + step), arc)) {
                arcs.clear();
                return false;
            }
            // Each arc meets the ellipse at the start, middle and end of its step, so the
            // deviation is sampled between them.
            for (double quarter : {0.25, 0.75}) {
                const C_point p = ellipse.pointAt(t0 + quarter * step);
                worst = std::max(worst, std::fabs(p.distance(arc.cp) - arc.rad));
            }
            arcs.push_back(arc);
        }
        if (worst <= tolerance)
            break;
    }
    // Also reached when the finest division still misses the tolerance; the arcs of that last
    // round are then returned.
    return true;
}
