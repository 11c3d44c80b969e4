#include "aql_host/host_spline.h"

#include "aql_host/host_arguments.h"
#include "aql_host/host_elements.h"
#include "aql_host/host_state.h"
#include "devices/display.h"
#include "elements/line.h"
#include "elements/spline.h"
#include "foundation/chunked_lists.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

constexpr int reportTooFewControlPoints = 1094;
constexpr int reportDegreeOutOfRange = 1095;
constexpr int highestDegree = 3;

constexpr int binomial[highestDegree + 1][highestDegree + 1] = {
    {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};

// The knot vector: periodic 0, 1, 2, ...; open with d + 1 equal knots at either end.
std::vector<double> ownKnots(int n, int d, bool periodic)
{
    if (periodic) {
        std::vector<double> t(n + 2 * d + 1);
        for (int i = 0; i < int(t.size()); ++i)
            t[i] = i;
        return t;
    }
    const int spans = n - d;
    std::vector<double> t(n + d + 1, spans);
    for (int i = 0; i <= d; ++i)
        t[i] = 0;
    for (int i = d + 1; i < n; ++i)
        t[i] = i - d;
    return t;
}

// The power-basis coefficients a0..a3 of span j for one coordinate, over a local parameter 0..1
// that runs along the span's knot interval.
std::array<double, 4> spanCoefficients(const std::vector<double> &c, const std::vector<double> &t,
                                       int j, int d)
{
    std::array<double, 4> a{};
    for (int m = 0; m <= d; ++m)
        a[m] = c[j + m];
    for (int w = 1; w <= d; ++w)
        for (int m = d; m >= w; --m)
            a[m] = (a[m] - a[m - 1]) / (t[j + d + m - w + 1] - t[j + m]);
    for (int w = 1; w <= d - 1; ++w) {
        const double shift = t[j + d] - t[j + w];
        for (int m = w - 1; m >= 0; --m)
            a[m] += shift * a[m + 1];
    }
    const double length = t[j + d + 1] - t[j + d];
    double power = 1.0;
    for (int m = 0; m <= d; ++m) {
        a[m] *= binomial[d][m] * power;
        power *= length;
    }
    return a;
}

// Reads the control points of a group of point references; a member that is no reference ends
// the list. False when a member is a reference of another kind.
bool readControlPoints(const aql_value &value, std::vector<C_point> &controls, const char *name)
{
    if (!value.is(aql_type::group)) {
        hostReport(reportWrongType, name);
        return false;
    }
    if (!value.group().first()) {
        hostReport(reportEmptyGroup, name);
        return false;
    }
    for (const aql_element *member = value.group().first(); member; member = member->next) {
        int kind = 0;
        int number = 0;
        if (!__get_type_nr(member->value, kind, number))
            break;
        if (kind != kindPoint) {
            hostReport(reportWrongType, name);
            return false;
        }
        controls.push_back(hostState().currentPoint);
    }
    return true;
}

// Whether a B-spline of the degree can be made of so many control points; else the report.
bool makeable(int n, int d, bool periodic, const char *name)
{
    if (n == 0) {
        hostReport(reportTooFewControlPoints, name);
        return false;
    }
    if (d <= 0 || d > highestDegree) {
        hostReport(reportDegreeOutOfRange, name);
        return false;
    }
    if (n < d || (!periodic && n == d)) {
        hostReport(reportTooFewControlPoints, name);
        return false;
    }
    return true;
}

// Reads the knots of the B-spline: a group of numbers, as many as it takes, none smaller than the
// one before. False with the report when they are not.
bool readKnots(const aql_value &value, std::size_t needed, std::vector<double> &knots,
               const char *name)
{
    if (!value.is(aql_type::group)) {
        hostReport(reportWrongType, name);
        return false;
    }
    for (const aql_element *member = value.group().first(); member; member = member->next) {
        double knot = 0.0;
        if (!__get_real(member->value, knot))
            return false;
        knots.push_back(knot);
    }
    if (knots.size() != needed || !std::is_sorted(knots.begin(), knots.end())) {
        hostReport(reportWrongType, name);
        return false;
    }
    return true;
}

} // namespace

C_spline_curve bsplineToHermite(const std::vector<C_point> &controls, int d, bool periodic,
                                const std::vector<double> &knots)
{
    const int n = int(controls.size());
    const int size = periodic ? n + d : n;
    std::vector<double> x(size);
    std::vector<double> y(size);
    for (int i = 0; i < size; ++i) {
        x[i] = controls[i % n].x;
        y[i] = controls[i % n].y;
    }
    const std::vector<double> t = knots.empty() ? ownKnots(n, d, periodic) : knots;
    C_spline_curve curve;
    C_point end;
    for (int j = 0; j < size - d; ++j) {
        // Equal knots join their spans without a span between them.
        if (!(t[j + d + 1] > t[j + d]))
            continue;
        const std::array<double, 4> ax = spanCoefficients(x, t, j, d);
        const std::array<double, 4> ay = spanCoefficients(y, t, j, d);
        curve.points.append(C_point(ax[0], ay[0]));
        curve.points.append(C_point(ax[1], ay[1]));
        curve.points.append(
            C_point(ax[1] + 2 * ax[2] + 3 * ax[3], ay[1] + 2 * ay[2] + 3 * ay[3]));
        end = C_point(ax[0] + ax[1] + ax[2] + ax[3], ay[0] + ay[1] + ay[2] + ay[3]);
    }
    curve.points.append(end);
    curve.typ = periodic ? 2 : 0;
    return curve;
}

namespace {

// The curve as a chain of lines along its flattened segments, each placed as the spline would
// be; the spline itself is not kept and the call answers no reference.
void placeAsLines(std::unique_ptr<C_spline> spline, int colour, int hidden, const char *name)
{
    C_display plain;
    C_mplist points;
    spline->strokePoints(mainDisplay() ? *mainDisplay() : plain, points);
    for (int i = 1; i < points.count(); ++i)
        if (!placeElement(new CLINE(points[i - 1], points[i]), colour, hidden, name))
            return;
}

} // namespace

void DTCreateSpline(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    const char *name = " DTCreateSpline";
    std::string form;
    int degree = 0;
    if (!readElementStart(arguments, count, 8, name) || !__get_string(arguments[2], form) ||
        !__get_int(arguments[3], degree))
        return;
    const bool periodic = form == "periodic_urbs";
    std::vector<C_point> controls;
    if (!readControlPoints(arguments[4], controls, name) ||
        !makeable(int(controls.size()), degree, periodic, name))
        return;
    int hidden = 0;
    int colour = 0;
    if (!__get_int(arguments[5], hidden) || !__get_color(arguments[6], colour))
        return;
    const std::size_t curvePoints = controls.size() + (periodic ? degree : 0);
    std::vector<double> knots;
    if (count > 8 && !readKnots(arguments[8], curvePoints + degree + 1, knots, name))
        return;
    auto *spline = new C_spline(bsplineToHermite(controls, degree, periodic, knots));
    spline->setType(periodic ? 2 : 0);
    // Coinciding joints, too many spans or coordinates beyond the doubles make no spline.
    if (spline->isInvalid()) {
        delete spline;
        hostReport(reportWrongType, name);
        return;
    }
    if (hostState().splineOption)
        placeAsLines(std::unique_ptr<C_spline>(spline), colour, hidden, name);
    else
        finishElement(spline, colour, hidden, result, name);
}
