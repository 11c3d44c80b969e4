#include "foundation/geometry_records.h"

#include "foundation/numeric.h"

#include <cmath>
#include <cstring>

// ---- arcs and ellipses ----

C_ellipse_geometry C_arc_geometry::toEllipse() const
{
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
    const double x = a * std::cos(t), y = b * std::sin(t);
    const double c = std::cos(ang), s = std::sin(ang);
    return {cp.x + c * x - s * y, cp.y + s * x + c * y};
}

namespace {

// The point in the ellipse's own frame: centre at the origin, first axis along x.
C_point toEllipseFrame(const C_ellipse_geometry &e, const C_point &p)
{
    const C_point d = p - e.cp;
    const double c = std::cos(-e.ang), s = std::sin(-e.ang);
    return {c * d.x - s * d.y, s * d.x + c * d.y};
}

} // namespace

double wrapIntoTurn(double angle)
{
    if (angle >= 0.0 && angle <= fullTurn)
        return angle;
    if (!std::isfinite(angle))
        return 0.0;
    const double wrapped = std::fmod(angle, fullTurn);
    return wrapped < 0.0 ? wrapped + fullTurn : wrapped;
}

double C_ellipse_geometry::parameterOf(const C_point &p) const
{
    const C_point f = toEllipseFrame(*this, p);
    return vectorAngle(f.x * b, f.y * a);
}

bool C_ellipse_geometry::isOnEllipse(const C_point &p) const
{
    const C_point f = toEllipseFrame(*this, p);
    const double t = vectorAngle(f.x * b, f.y * a);
    return f.squaredDistance({a * std::cos(t), b * std::sin(t)}) <= 0.01;
}

bool C_ellipse_geometry::isPointInSpan(const C_point &p) const
{
    double s = start;
    double w = std::fmax(-2 * M_PI, std::fmin(2 * M_PI, span));
    if (w < 0) {
        s += w;
        w = -w;
    }
    s = wrapIntoTurn(s);
    double t = wrapIntoTurn(parameterOf(p));
    if (t < s - 0.001)
        t += 2 * M_PI;
    return s - 0.001 <= t && t <= s + w + 0.001;
}

// ---- splines ----

C_spline_curve::C_spline_curve(const C_spline_curve &other)
    : kind(other.kind), typ(other.typ), pieceStart(-1.0), pieceEnd(-1.0), points(other.points)
{
}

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
    C_box box(p0, p0 + t0 / 3);
    return box.extend(C_box(p1 - t1 / 3, p1));
}

void C_spline_curve::transform(const C_matrix &m)
{
    C_matrix linear = m;
    linear.m[0][2] = linear.m[1][2] = 0.0;
    for (int k = 0; k < points.count(); ++k)
        points[k] = (k % 3 == 0 ? m : linear).transform(points[k]);
}

// ---- texts ----

long double C_text_params::blockHeight() const
{
    return static_cast<long double>(lineCount) * height * (static_cast<long double>(lineAdvance) + 1);
}

long double C_text_params::blockWidth() const
{
    return static_cast<long double>(longestLine) * 0.7L * height * widthFactor *
           (static_cast<long double>(charAdvance) + 1);
}

void C_text_params::countLines()
{
    lineCount = 0;
    longestLine = 0;
    if (!text.data())
        return;
    int16_t n = 0;
    for (const char *c = text.c_str(); *c; ++c) {
        if (*c == '\n') {
            ++lineCount;
            if (n > longestLine)
                longestLine = n;
            n = 0;
        } else {
            ++n;
        }
    }
    if (n > 0) {
        ++lineCount;
        if (n > longestLine)
            longestLine = n;
        text += "\n";
    }
}

void C_text_params::measureAsOneLine()
{
    longestLine = 0;
    if (text.length() == 0)
        return;
    text += "\n";
    longestLine = static_cast<int16_t>(text.length());
}

// ---- dimensions ----

C_dim_record::C_dim_record(const C_dim_record &other)
{
    *this = other;
    e1 = e2 = nullptr;
    of1 = of2 = 0;
}
