#include "foundation/intersections.h"

#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double discriminantTolerance = 1e-5;
constexpr double circleTolerance = 1e-5;
constexpr double rangeTolerance = 1e-5;

enum class Place { front, end };

void addPoint(const C_point &p, bool hit, Place place, C_point_list &hitList, C_point_list &missList,
              int &hits, int &misses)
{
    C_point_list &list = hit ? hitList : missList;
    if (place == Place::front)
        list.insert(new C_point(p));
    else
        list.append(new C_point(p));
    ++(hit ? hits : misses);
}

// The arc's sweep widened by w: the start moves back by w, the span grows by w away from zero.
bool inWidenedSweep(const C_arc_geometry &arc, double angle)
{
    const double w = arc.rad != 0.0 ? rangeTolerance / arc.rad : 0.0;
    const double span = arc.span >= 0 ? arc.span + w : arc.span - w;
    return angleInSweep(arc.start - w, span, angle);
}

double distanceFromCarrier(const C_line_geometry &line, const C_point &p)
{
    const C_point d = line.p2 - line.p1;
    const double length = d.length();
    if (length == 0.0)
        return p.distance(line.p1);
    return std::fabs(d.cross(p - line.p1)) / length;
}

double squaredDistanceToSegment(const C_line_geometry &line, const C_point &p)
{
    const C_point d = line.p2 - line.p1;
    const double lengthSquared = d.dot(d);
    if (lengthSquared == 0.0)
        return p.squaredDistance(line.p1);
    const double t = d.dot(p - line.p1) / lengthSquared;
    if (t <= 0.0)
        return p.squaredDistance(line.p1);
    if (t >= 1.0)
        return p.squaredDistance(line.p2);
    return p.squaredDistance(line.p1 + d * t);
}

} // namespace

void intersectLineLine(const C_line_geometry &a, const C_line_geometry &b, C_point_list &hitList,
                       C_point_list &missList, int &hits, int &misses)
{
    hits = misses = 0;
    const C_point da = a.p2 - a.p1, db = b.p2 - b.p1;
    const double lengthA = da.length(), lengthB = db.length();
    const double tolA = lengthA > 0.0 ? 1e-12 / lengthA : 0.0;
    const double tolB = lengthB > 0.0 ? 1e-12 / lengthB : 0.0;

    const C_point rhs = b.p1 - a.p1;
    C_matrix system;
    system.setRows(da.x, -db.x, rhs.x, da.y, -db.y, rhs.y);
    C_point st;
    if (!system.solve(st))
        return;
    const double s = st.x, t = st.y;
    const bool hit = -tolA <= s && s <= 1 + tolA && -tolB <= t && t <= 1 + tolB;
    addPoint(a.p1 + da * s, hit, Place::front, hitList, missList, hits, misses);
}

void intersectLineCircle(const C_line_geometry &segment, const C_arc_geometry &arc,
                         C_point_list &hitList, C_point_list &missList, int &hits, int &misses)
{
    hits = misses = 0;
    // Work along the segment's longer axis so that the slope stays finite.
    const bool swapped = std::fabs(segment.p2.x - segment.p1.x) < std::fabs(segment.p2.y - segment.p1.y);
    auto toLocal = [&](const C_point &p) {
        const C_point r = p - arc.cp;
        return swapped ? C_point(r.y, r.x) : r;
    };
    auto toWorld = [&](double u, double v) { return arc.cp + (swapped ? C_point(v, u) : C_point(u, v)); };

    const C_point s = toLocal(segment.p1), e = toLocal(segment.p2);
    if (e.x == s.x)
        return; // a segment of zero length
    const double m = (e.y - s.y) / (e.x - s.x);
    const double k = s.y - m * s.x;
    const double disc = (m * m + 1) * arc.rad * arc.rad - k * k;
    if (disc <= -discriminantTolerance)
        return;

    std::pair<double, double> found[2];
    int count = 0;
    const double n = 1 + m * m;
    if (disc >= discriminantTolerance) {
        const double root = std::sqrt(disc);
        found[count++] = {(-k * m + root) / n, (k + m * root) / n};
        found[count++] = {(-k * m - root) / n, (k - m * root) / n};
    } else {
        found[count++] = {-m * k / n, k / n};
    }

    const double low = std::min(s.x, e.x) - rangeTolerance, high = std::max(s.x, e.x) + rangeTolerance;
    for (int i = 0; i < count; ++i) {
        const auto [u, v] = found[i];
        const C_point p = toWorld(u, v);
        bool hit = false;
        if (low <= u && u <= high) {
            const double angle = arc.cp.angleTo(p);
            hit = angleInSweep(arc.start, arc.span, angle) || inWidenedSweep(arc, angle);
        }
        addPoint(p, hit, Place::front, hitList, missList, hits, misses);
    }
}

void intersectLineEllipse(const C_line_geometry &segment, const C_ellipse_geometry &ellipse,
                          C_point_list &hitList, C_point_list &missList, int &hits, int &misses)
{
    hits = misses = 0;
    const double a = ellipse.a, b = ellipse.b;
    C_matrix toFrame, fromFrame;
    toFrame.setRotationAbout(ellipse.cp, -ellipse.ang);
    fromFrame.setRotationAbout(ellipse.cp, ellipse.ang);

    const C_point p1 = toFrame.transform(segment.p1), p2 = toFrame.transform(segment.p2);
    const C_point d = p2 - p1, r = p1 - ellipse.cp;
    const double n = a * a * d.y * d.y + b * b * d.x * d.x;
    if (n == 0.0)
        return;
    const double p = (a * a * d.y * r.y + b * b * d.x * r.x) / n;
    const double q = (a * a * r.y * r.y + b * b * r.x * r.x - a * a * b * b) / n;
    const double disc = p * p - q;
    if (disc <= -discriminantTolerance)
        return;

    double ts[2];
    int count = 0;
    if (disc > discriminantTolerance) {
        ts[count++] = -p + std::sqrt(disc);
        ts[count++] = -p - std::sqrt(disc);
    } else {
        ts[count++] = -p;
    }

    // Candidates on the segment come first, then those on its carrier only.
    const double w = rangeTolerance / d.length();
    C_point candidates[2];
    int ordered = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i) {
            const bool onSegment = -w <= ts[i] && ts[i] <= 1 + w;
            if (onSegment == (pass == 0))
                candidates[ordered++] = fromFrame.transform(p1 + d * ts[i]);
        }

    C_ellipse_geometry full = ellipse;
    full.start = 0.0;
    full.span = 2 * M_PI;
    for (int i = 0; i < ordered; ++i) {
        const C_point &c = candidates[i];
        if (!full.isOnEllipse(c) || distanceFromCarrier(segment, c) > rangeTolerance)
            continue;
        const bool hit = ellipse.isPointInSpan(c) && squaredDistanceToSegment(segment, c) <= rangeTolerance;
        addPoint(c, hit, Place::end, hitList, missList, hits, misses);
    }
}

namespace {

// A crossing closer than this to the second curve with no sign change around it is a touch.
constexpr double touchTolerance = 1e-5;

// A bound of the magnitude of a0 + a1 cos t + a2 sin t.
double reach(double a0, double a1, double a2)
{
    return std::fabs(a0) + std::fabs(a1) + std::fabs(a2);
}

// The second ellipse's equation g = (u/a2)^2 + (v/b2)^2 - 1 along the first ellipse, where
// (u, v) is the first ellipse's point of parameter t seen in the second's frame. u and v are
// affine in (cos t, sin t), so g is a trigonometric polynomial of degree two,
// g(t) = k0 + k1 cos t + k2 sin t + k3 cos 2t + k4 sin 2t, whose derivatives the amplitudes of
// its two harmonics bound.
struct C_crossing_equation
{
    double u0, uc, us, v0, vc, vs, A, B;
    double k[5];

    C_crossing_equation(const C_ellipse_geometry &e1, const C_ellipse_geometry &e2)
    {
        const double c = std::cos(e1.ang - e2.ang), s = std::sin(e1.ang - e2.ang);
        const C_point d = e2.toFrame(e1.cp);
        u0 = d.x;
        v0 = d.y;
        uc = c * e1.a;
        us = -s * e1.b;
        vc = s * e1.a;
        vs = c * e1.b;
        A = e2.a * e2.a;
        B = e2.b * e2.b;
        k[0] = (u0 * u0 + (uc * uc + us * us) / 2) / A + (v0 * v0 + (vc * vc + vs * vs) / 2) / B -
               1;
        k[1] = 2 * (u0 * uc / A + v0 * vc / B);
        k[2] = 2 * (u0 * us / A + v0 * vs / B);
        k[3] = ((uc * uc - us * us) / A + (vc * vc - vs * vs) / B) / 2;
        k[4] = uc * us / A + vc * vs / B;
    }

    // Bounds of the amplitudes of the two harmonics of g.
    double firstHarmonic() const { return std::fabs(k[1]) + std::fabs(k[2]); }
    double secondHarmonic() const { return std::fabs(k[3]) + std::fabs(k[4]); }
    // The largest size of the terms of g: its rounding noise is relative to it.
    double termSize() const
    {
        const double u = reach(u0, uc, us), v = reach(v0, vc, vs);
        return u * u / A + v * v / B + 1;
    }
    // An upper bound of the length of the gradient of g along the first ellipse.
    double gradientBound() const { return 2 * (reach(u0, uc, us) / A + reach(v0, vc, vs) / B); }
    // The distance from the first ellipse's point of parameter t to the second ellipse, to the
    // first order: |g| over the length of its gradient.
    double distanceAt(double t, double g) const
    {
        const double u = u0 + uc * std::cos(t) + us * std::sin(t);
        const double v = v0 + vc * std::cos(t) + vs * std::sin(t);
        return std::fabs(g) / (2 * std::hypot(u / A, v / B));
    }
};

// g and its first two derivatives at t.
struct C_crossing_sample
{
    double t, g, slope, curvature;

    C_crossing_sample(const C_crossing_equation &e, double at) : t(at)
    {
        const double c = std::cos(t), s = std::sin(t), c2 = c * c - s * s, s2 = 2 * s * c;
        const double *k = e.k;
        g = k[0] + k[1] * c + k[2] * s + k[3] * c2 + k[4] * s2;
        slope = -k[1] * s + k[2] * c - 2 * k[3] * s2 + 2 * k[4] * c2;
        curvature = -k[1] * c - k[2] * s - 4 * k[3] * c2 - 4 * k[4] * s2;
    }
};

bool sameSign(double a, double b)
{
    return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0);
}

// A function with the values lo and hi at the ends of an interval, whose slope stays within
// bound / width in magnitude, keeps its sign in the whole interval.
bool keepsSign(double lo, double hi, double bound)
{
    return sameSign(lo, hi) && std::fabs(lo) + std::fabs(hi) > bound;
}

// A sign change within [lo, hi): a zero at lo counts, one at hi belongs to the next interval.
bool changesSign(double lo, double hi)
{
    return lo == 0.0 || (hi != 0.0 && !sameSign(lo, hi));
}

// The parameters of the first ellipse where g vanishes, in ascending order. The turn is cut
// into intervals until each is proven free of zeros, or g or its slope is proven monotone in it
// (a derivative that keeps its sign with a margin larger than its own derivative's bound times
// the width); a monotone g has at most one zero, a monotone slope one turning point, around
// which g has at most two zeros. A turning point where g comes within the touch tolerance of
// zero without crossing it is a touch.
class C_crossing_search
{
public:
    C_crossing_search(const C_crossing_equation &e, std::vector<double> &parameters)
        : equation(e), secondBound(e.firstHarmonic() + 4 * e.secondHarmonic()),
          thirdBound(e.firstHarmonic() + 8 * e.secondHarmonic()),
          touchLevel(touchTolerance * e.gradientBound()), found(parameters)
    {
    }

    void searchWholeTurn()
    {
        constexpr int quarters = 4;
        C_crossing_sample lo(equation, 0.0);
        for (int i = 1; i <= quarters; ++i) {
            const C_crossing_sample hi(equation, fullTurn * i / quarters);
            search(lo, hi);
            lo = hi;
        }
    }

private:
    const C_crossing_equation &equation;
    // Bounds of the second and third derivatives of g, and the value of g within which a point
    // may lie within the touch tolerance of the second ellipse.
    const double secondBound, thirdBound, touchLevel;
    std::vector<double> &found;
    // Bounds the work on a degenerate equation (curves that nearly coincide).
    int budget = 2000;

    void search(const C_crossing_sample &lo, const C_crossing_sample &hi)
    {
        const double w = hi.t - lo.t;
        if (--budget < 0)
            return;
        if (keepsSign(lo.slope, hi.slope, secondBound * w)) {
            addZeroBetween(lo, hi);
        } else if (staysAwayFromZero(lo, hi, w)) {
            return;
        } else if (keepsSign(lo.curvature, hi.curvature, thirdBound * w) || w < 1e-9) {
            addZerosAroundTurn(lo, hi);
        } else {
            const C_crossing_sample middle(equation, lo.t + w / 2);
            search(lo, middle);
            search(middle, hi);
        }
    }

    // g keeps its sign and stays too far from zero to touch: it lies above the line between
    // the ends' values less secondBound w^2 / 8.
    bool staysAwayFromZero(const C_crossing_sample &lo, const C_crossing_sample &hi, double w) const
    {
        return sameSign(lo.g, hi.g) &&
               std::min(std::fabs(lo.g), std::fabs(hi.g)) - secondBound * w * w / 8 > touchLevel;
    }

    void addZeroBetween(const C_crossing_sample &lo, const C_crossing_sample &hi)
    {
        if (!changesSign(lo.g, hi.g))
            return;
        if (lo.g == 0.0) {
            found.push_back(lo.t);
            return;
        }
        const auto g = [this](double t, double &slope) {
            const C_crossing_sample sample(equation, t);
            slope = sample.slope;
            return sample.g;
        };
        found.push_back(rootInBracket(g, lo.t, hi.t, lo.g));
    }

    void addZerosAroundTurn(const C_crossing_sample &lo, const C_crossing_sample &hi)
    {
        if (!changesSign(lo.slope, hi.slope)) {
            addZeroBetween(lo, hi);
            return;
        }
        // A turn where g of one sign at both ends turns away from zero holds nothing.
        if (sameSign(lo.g, hi.g) && !(lo.slope * lo.g < 0.0 || hi.slope * hi.g > 0.0))
            return;
        const auto slope = [this](double t, double &curvature) {
            const C_crossing_sample sample(equation, t);
            curvature = sample.curvature;
            return sample.slope;
        };
        const double t = lo.slope == 0.0 ? lo.t : rootInBracket(slope, lo.t, hi.t, lo.slope);
        const C_crossing_sample turn(equation, t);
        const size_t before = found.size();
        addZeroBetween(lo, turn);
        addZeroBetween(turn, hi);
        if (found.size() == before && equation.distanceAt(turn.t, turn.g) <= touchTolerance)
            found.push_back(turn.t);
    }
};

// The parameters of the first ellipse where it meets the second, each once: a zero found at
// both ends of an interval, or at 0 and at a full turn, counts once.
std::vector<double> crossingParameters(const C_ellipse_geometry &e1, const C_ellipse_geometry &e2)
{
    const C_crossing_equation equation(e1, e2);
    const double size = equation.termSize();
    // g is constant on concentric circles and on one curve given twice: no single crossing.
    if (!std::isfinite(size) || !std::isfinite(equation.k[0]) ||
        !(equation.firstHarmonic() + equation.secondHarmonic() > 1e-12 * size))
        return {};
    std::vector<double> parameters;
    C_crossing_search(equation, parameters).searchWholeTurn();
    constexpr double sameParameter = 1e-9;
    const auto repeated = [](double a, double b) { return b - a <= sameParameter; };
    parameters.erase(std::unique(parameters.begin(), parameters.end(), repeated), parameters.end());
    if (parameters.size() > 1 && repeated(parameters.back(), parameters.front() + fullTurn))
        parameters.pop_back();
    return parameters;
}

} // namespace

void intersectEllipseCircleNormal(double a, double b, const C_point &centre, double r,
                                  std::vector<C_point> &points)
{
    const C_ellipse_geometry ellipse(C_point(), a, b, 0.0, 0.0, fullTurn);
    const C_ellipse_geometry circle(centre, r, r, 0.0, 0.0, fullTurn);
    for (double t : crossingParameters(ellipse, circle))
        points.push_back(ellipse.pointAt(t));
}

// The crossings are found along the first ellipse: each answered point lies on it, and on the
// second within the precision of the root.
void intersectEllipseEllipse(const C_ellipse_geometry &e1, const C_ellipse_geometry &e2,
                             C_point_list &hitList, C_point_list &missList, int &hits, int &misses)
{
    hits = misses = 0;
    if (std::fabs(e2.a) < 1e-5 || std::fabs(e2.b) < 1e-5 || e1.a == 0.0 || e1.b == 0.0)
        return;
    for (double t : crossingParameters(e1, e2)) {
        const C_point p = e1.pointAt(t);
        addPoint(p, e1.isPointInSpan(p) && e2.isPointInSpan(p), Place::end, hitList, missList,
                 hits, misses);
    }
}

void intersectArcEllipse(const C_arc_geometry &arc, const C_ellipse_geometry &ellipse,
                         C_point_list &hitList, C_point_list &missList, int &hits, int &misses)
{
    intersectEllipseEllipse(ellipse, arc.toEllipse(), hitList, missList, hits, misses);
}

void intersectCircleCircle(const C_arc_geometry &a, const C_arc_geometry &b, C_point_list &hitList,
                           C_point_list &missList, int &hits, int &misses)
{
    hits = misses = 0;
    const double d = a.cp.distance(b.cp), ra = std::fabs(a.rad), rb = std::fabs(b.rad);
    if (d < circleTolerance || ra < circleTolerance)
        return;
    if (!(d <= ra + rb + circleTolerance && rb <= d + ra + circleTolerance && ra <= d + rb + circleTolerance))
        return;

    double c = (d * d + ra * ra - rb * rb) / (2 * ra * d);
    const double phi = a.cp.angleTo(b.cp);
    double angles[2];
    int count = 0;
    if (std::fabs(std::fabs(c) - 1) < circleTolerance) {
        c = c / std::fabs(c);
        angles[count++] = phi + std::acos(c);
    } else {
        if (std::fabs(c) > 1)
            return;
        const double alpha = std::acos(c);
        angles[count++] = phi - alpha;
        angles[count++] = phi + alpha;
    }

    for (int i = 0; i < count; ++i) {
        const C_point p = a.cp + C_point(std::cos(angles[i]), std::sin(angles[i])) * ra;
        const bool hit = inWidenedSweep(a, a.cp.angleTo(p)) && inWidenedSweep(b, b.cp.angleTo(p));
        addPoint(p, hit, Place::front, hitList, missList, hits, misses);
    }
}

void intersectLineSpline(const C_line_geometry &segment, const C_spline_curve &spline,
                         C_point_list &hitList, C_point_list &missList, int &hits, int &misses,
                         std::vector<double> *parameters)
{
    hits = misses = 0;
    // In this frame the segment runs along the x axis from 0 to its length.
    const double theta = segment.p1.angleTo(segment.p2);
    C_matrix rotate, move;
    rotate.setRotation(-theta);
    move.setTranslation(-segment.p1);
    C_spline_curve local = spline;
    local.transform(rotate * move);
    const double low = -rangeTolerance, high = segment.p1.distance(segment.p2) + rangeTolerance;

    for (int i = 0; i < local.segmentCount(); ++i) {
        const C_box box = local.segmentBox(i);
        if (box.min.y > 0.0 || box.max.y < 0.0)
            continue;
        C_point c[4];
        local.segmentCoefficients(i, c);
        const double cubic[4] = {c[0].y, c[1].y, c[2].y, c[3].y};
        double roots[3];
        const int count = RootOfPolynom(3, roots, cubic);
        for (int k = 0; k < count; ++k) {
            const double t = roots[k];
            if (t < 0.0 || t > 1.0)
                continue;
            const double x = local.pointAt(i, t).x;
            const bool hit = low <= x && x <= high;
            if (hit && parameters) {
                if (parameters->size() < static_cast<size_t>(hits) + 1)
                    parameters->resize(hits + 1);
                (*parameters)[hits] = i + t;
            }
            addPoint(spline.pointAt(i, t), hit, Place::end, hitList, missList, hits, misses);
        }
    }
}

void intersectDimensionLines(const C_dim_record &dimension, const C_line_geometry &segment,
                             C_point_list &hitList, C_point_list &missList, int &hits, int &misses)
{
    hits = misses = 0;
    const int kind = dimension.type & 127;
    if (kind == 1 || kind == 2 || kind == 4)
        return;

    double angle = 0.0, offset = 0.0;
    if (dimension.hv & 1) {
        offset = dimension.p2.y - dimension.p1.y;
    } else if (dimension.hv & 2) {
        angle = M_PI / 2;
        offset = dimension.p1.x - dimension.p2.x;
    } else {
        angle = lineAngle(dimension.p1, dimension.p2);
    }
    const C_point normal(std::cos(angle + M_PI / 2), std::sin(angle + M_PI / 2));
    const C_point f1 = dimension.p1 + normal * dimension.lld;
    const C_point f2 = dimension.p2 + normal * (dimension.lld - offset);

    const bool keepExtensionLines = (dimension.nc & 6) != 0;
    auto intersectWith = [&](const C_point &from, const C_point &to) {
        int h = 0, m = 0;
        intersectLineLine(segment, C_line_geometry(from, to), hitList, missList, h, m);
        hits += h;
        misses += m;
    };
    if (!(dimension.sh & 1) || keepExtensionLines)
        intersectWith(dimension.p1, f1);
    if (!(dimension.sh & 2) || keepExtensionLines)
        intersectWith(dimension.p2, f2);
    if ((dimension.nc & 5) != 5)
        intersectWith(f1, f2);
}

void takePoints(C_point_list &list, std::vector<C_point> &points)
{
    while (C_point *p = list.get()) {
        points.push_back(*p);
        delete p;
    }
}

bool clipLineToBox(const C_line_geometry &line, const C_box &box, C_line_geometry &clipped)
{
    C_point_list outline;
    box.appendOutline(outline);
    std::vector<C_point> corners, hitPoints, missPoints;
    takePoints(outline, corners);
    for (size_t i = 1; i < corners.size(); ++i) {
        C_point_list hitList, missList;
        int hits, misses;
        intersectLineLine(line, C_line_geometry(corners[i - 1], corners[i]), hitList, missList,
                          hits, misses);
        takePoints(hitList, hitPoints);
        takePoints(missList, missPoints);
    }
    hitPoints.insert(hitPoints.end(), missPoints.begin(), missPoints.end());

    clipped = C_line_geometry();
    bool foundStart = false;
    for (const C_point &p : hitPoints) {
        if (!box.containsPointTolerant(p))
            continue;
        if (!foundStart) {
            clipped.p1 = p;
            foundStart = true;
        } else if (!(p == clipped.p1)) {
            clipped.p2 = p;
            return true;
        }
    }
    return false;
}

bool segmentPartInBox(const C_point &p1, const C_point &d, const C_box &box, double &t0,
                      double &t1)
{
    t0 = 0.0;
    t1 = 1.0;
    const double towards[4] = {-d.x, d.x, -d.y, d.y};
    const double room[4] = {p1.x - box.min.x, box.max.x - p1.x, p1.y - box.min.y,
                            box.max.y - p1.y};
    for (int i = 0; i < 4; ++i) {
        if (towards[i] == 0.0) {
            if (room[i] < 0.0)
                return false;
        } else if (towards[i] < 0.0) {
            t0 = std::max(t0, room[i] / towards[i]);
        } else {
            t1 = std::min(t1, room[i] / towards[i]);
        }
    }
    return t0 <= t1;
}
