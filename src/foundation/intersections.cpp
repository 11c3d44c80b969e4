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

// The real roots of the polynomial (highest power first), each refined by a few Newton steps:
// the roots of the intersection polynomials are coordinates of points that must lie on both
// curves.
int polishedRoots(int degree, double *roots, const double *c)
{
    const int count = RootOfPolynom(degree, roots, c);
    for (int i = 0; i < count; ++i)
        for (int step = 0; step < 3; ++step) {
            double value = 0.0, slope = 0.0;
            for (int k = 0; k <= degree; ++k) {
                slope = slope * roots[i] + value;
                value = value * roots[i] + c[k];
            }
            if (slope == 0.0 || !std::isfinite(value / slope))
                break;
            const double better = roots[i] - value / slope;
            roots[i] = better;
        }
    return count;
}

} // namespace

void intersectEllipseCircleNormal(double a, double b, const C_point &centre, double r,
                                  std::vector<C_point> &points)
{
    const double A = a * a, B = b * b;
    const double cx = centre.x;
    const double cy = std::fabs(centre.y) < 0.0001 ? 0.0 : centre.y;
    double roots[4];
    if (cy == 0.0) {
        const double k = 1 - B / A;
        if (k == 0.0 && cx == 0.0)
            return;
        const double quadratic[3] = {k, -2 * cx, cx * cx + B - r * r};
        const int count = polishedRoots(2, roots, quadratic);
        for (int i = 0; i < count; ++i) {
            const double x = roots[i];
            const double ySquared = (1 - x * x / A) * B;
            if (ySquared < 0.0)
                continue;
            points.emplace_back(x, std::sqrt(ySquared));
            if (ySquared > 1e-15)
                points.emplace_back(x, -std::sqrt(ySquared));
        }
        return;
    }
    // On both curves y = p x^2 + q x + s.
    const double p = (1 - B / A) / (2 * cy), q = -cx / cy;
    const double s = (cx * cx + cy * cy + B - r * r) / (2 * cy);
    const double quartic[5] = {p * p, 2 * p * q, B / A + q * q + 2 * p * s, 2 * q * s, s * s - B};
    const int count = polishedRoots(4, roots, quartic);
    for (int i = 0; i < count; ++i) {
        const double x = roots[i];
        points.emplace_back(x, (p * x + q) * x + s);
    }
}

// The first ellipse is taken to the origin and scaled so that the second becomes a circle of a
// comfortable size; then the first is turned to lie along the axes.
void intersectEllipseEllipse(const C_ellipse_geometry &e1, const C_ellipse_geometry &e2,
                             C_point_list &hitList, C_point_list &missList, int &hits, int &misses)
{
    hits = misses = 0;
    if (std::fabs(e2.a) < 1e-5 || std::fabs(e2.b) < 1e-5 || e1.a == 0.0 || e1.b == 0.0)
        return;
    const auto withLongerFirst = [](C_ellipse_geometry e) {
        e.a = std::fabs(e.a);
        e.b = std::fabs(e.b);
        if (e.a < e.b) {
            std::swap(e.a, e.b);
            e.ang += M_PI / 2;
        }
        e.start = 0.0;
        e.span = fullTurn;
        return e;
    };
    C_ellipse_geometry w1 = withLongerFirst(e1), w2 = withLongerFirst(e2);
    C_matrix scale, turn, move;
    scale.setScale(10000 * w2.b / (w2.a * w1.a), 10000 / w1.a);
    turn.setRotation(-w2.ang);
    move.setTranslation(-w1.cp);
    const C_matrix t = scale * turn * move;
    w1.transform(t);
    w2.transform(t);
    C_matrix q;
    q.setRotation(-w1.ang);
    w1.transform(q);
    w2.transform(q);

    std::vector<C_point> candidates;
    intersectEllipseCircleNormal(w1.a, w1.b, w2.cp, w2.a, candidates);
    const C_matrix back = C_matrix::inverse(q * t);
    for (const C_point &c : candidates) {
        const C_point p = back.transform(c);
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
