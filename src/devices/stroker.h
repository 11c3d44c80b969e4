#pragma once

#include "foundation/geometry.h"

#include <array>
#include <functional>
#include <limits>
#include <span>

class C_display;

// However fine the tolerance, a curve gets no more chords than this: its chords grow instead.
inline constexpr double maxCurveSteps = 4096.0;

// The angular step whose chord departs from a curve of radius r by at most tol:
// 2 acos(1 - tol / r) in a form that stays above 0 for any radius; a whole turn when 2 r < tol
// or either value is not a number.
double angularStep(double r, double tol);

// The length of the image of a unit diagonal: how much the matrix enlarges.
double scaleOf(const C_matrix &m);

// A range of parameter angles, lo <= hi.
struct C_angle_range
{
    double lo;
    double hi;
};

// A few ranges of parameter angles in increasing order, held without a heap allocation: an arc
// is drawn by the ten thousand in a redraw. The ranges in which a curve is visible number at
// most one more than the places where an ellipse crosses the lines of a window's four edges.
class C_angle_ranges
{
public:
    static constexpr int capacity = 9;

    C_angle_ranges() = default;
    C_angle_ranges(double lo, double hi) { add({lo, hi}); }

    // Appends the range, or widens the last one when the range goes on from its end. A range
    // beyond the capacity is left out.
    void add(const C_angle_range &range);
    bool empty() const { return count == 0; }
    const C_angle_range *begin() const { return ranges.data(); }
    const C_angle_range *end() const { return ranges.data() + count; }

private:
    std::array<C_angle_range, capacity> ranges{};
    int count = 0;
};

// Walks an ellipse for a device: the point of parameter angle t is
// centre + R(rotation) (a cos t, b sin t), mapped by the matrix when one is given. lineTo advances
// in equal angular sub-steps no larger than the step, turning a unit vector by a fixed rotation.
//
// The walk can be restricted to the visible ranges of the curve: what lies outside them is not
// handed to the device, and the pen moves to where the walk enters a range again.
//
// One walker serves every ellipse and arc: axis-parallel, turned by the rotation, and mapped by
// a matrix. It hands its points to a device, or to a caller that writes them elsewhere (the
// elements write the walk as line records, storeTo in elements/line.h).
class C_stroker
{
public:
    // axes holds the semi-axes (a, b); the matrix, when given, must outlive the stroker.
    C_stroker(C_display &display, const C_point &centre, const C_point &axes, double step,
              double rotation = 0.0, const C_matrix *matrix = nullptr);
    // Without a device: for pointAt and chordsTo only.
    C_stroker(const C_point &centre, const C_point &axes, double step, double rotation = 0.0,
              const C_matrix *matrix = nullptr);

    // Only these ranges are walked from now on; without a call, every angle is.
    void setVisible(const C_angle_ranges &ranges);
    // The point of the angle becomes the device's current point.
    void moveTo(double angle);
    // Draws from the current angle to the given one.
    void lineTo(double angle);
    // The point of the angle, without drawing; the next walk starts from that angle.
    C_point pointAt(double angle);
    // Walks from the current angle to the given one in the steps of lineTo, whatever is
    // visible, and hands the points after the first to the function, a few at a time.
    void chordsTo(double angle, const std::function<void(std::span<const C_point>)> &take);

private:
    C_point unitAt(double angle);
    C_point pointOfUnit(const C_point &unit) const;
    bool isVisible(double angle) const;
    template <class T_take>
    void walk(double from, double to, const T_take &take);

    C_display *display;
    C_point centre;
    C_point axes;
    double step;
    C_matrix rotation;
    const C_matrix *matrix;
    C_angle_ranges visible;
    double current = 0.0;
    // The angle whose point is the device's current point; NaN when the device stands elsewhere.
    double penAt = 0.0;
    // The last unit vector taken and its angle.
    double keptAngle = std::numeric_limits<double>::quiet_NaN();
    C_point keptUnit;
};
