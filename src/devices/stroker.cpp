#include "devices/stroker.h"

#include "devices/display.h"
#include "foundation/geometry_records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
// However long the walk and however fine the step, no more sub-steps than this: the caller
// chooses a coarser step for a curve that would need more.
constexpr double maxSubSteps = 65536.0;

} // namespace

double angularStep(double r, double tol)
{
    if (!(2 * r >= tol))
        return fullTurn;
    return 4 * std::asin(std::sqrt(tol / (2 * r)));
}

double scaleOf(const C_matrix &m)
{
    const double d = 0.7071067811865476;
    return (m.transform(C_point(d, d)) - m.transform(C_point(0, 0))).length();
}

void C_angle_ranges::add(const C_angle_range &range)
{
    if (count > 0 && ranges[count - 1].hi == range.lo)
        ranges[count - 1].hi = range.hi;
    else if (count < capacity)
        ranges[count++] = range;
}

C_stroker::C_stroker(C_display &device, const C_point &ellipseCentre, const C_point &semiAxes,
                     double angularStep, double rotationAngle, const C_matrix *mapping)
    : C_stroker(ellipseCentre, semiAxes, angularStep, rotationAngle, mapping)
{
    display = &device;
}

C_stroker::C_stroker(const C_point &ellipseCentre, const C_point &semiAxes, double angularStep,
                     double rotationAngle, const C_matrix *mapping)
    : display(nullptr), centre(ellipseCentre), axes(semiAxes), step(angularStep),
      matrix(mapping), visible(-infinity, infinity)
{
    rotation.setRotation(rotationAngle);
}

void C_stroker::setVisible(const C_angle_ranges &ranges)
{
    visible = ranges;
}

void C_stroker::moveTo(double angle)
{
    current = angle;
    if (isVisible(angle)) {
        display->moveTo(pointOfUnit(unitAt(angle)));
        penAt = angle;
    } else {
        penAt = std::nan("");
    }
}

// The part of [current, angle] in each visible range, walked in the direction of travel.
void C_stroker::lineTo(double angle)
{
    const double from = current;
    current = angle;
    const double low = std::min(from, angle), high = std::max(from, angle);
    std::array<C_angle_range, C_angle_ranges::capacity> pieces;
    int count = 0;
    for (const C_angle_range &range : visible) {
        const C_angle_range piece{std::max(low, range.lo), std::min(high, range.hi)};
        if (piece.lo <= piece.hi)
            pieces[count++] = piece;
    }
    if (angle < from)
        std::reverse(pieces.begin(), pieces.begin() + count);
    for (int i = 0; i < count; ++i) {
        const double start = angle < from ? pieces[i].hi : pieces[i].lo;
        const double end = angle < from ? pieces[i].lo : pieces[i].hi;
        if (penAt != start)
            display->moveTo(pointOfUnit(unitAt(start)));
        walk(start, end, [this](std::span<const C_point> chords) { display->linesTo(chords); });
        penAt = end;
    }
}

void C_stroker::chordsTo(double angle,
                         const std::function<void(std::span<const C_point>)> &take)
{
    const double from = current;
    current = angle;
    walk(from, angle, take);
}

// A walk against the step's direction is treated like one along it; a walk that stays at its
// angle takes one step, whatever the step.
template <class T_take>
void C_stroker::walk(double from, double to, const T_take &take)
{
    const double wanted = to == from ? 0.0 : std::fmin(std::fabs((to - from) / step), maxSubSteps);
    const int steps = static_cast<int>(wanted) + 1;
    const double delta = (to - from) / steps;
    C_matrix turn;
    turn.setRotation(delta);
    C_point unit = unitAt(from);
    // The chords go a batch at a time, not a call for each.
    std::array<C_point, 16> chords;
    for (int done = 0; done < steps;) {
        const int count = std::min(steps - done, int(chords.size()));
        for (int i = 0; i < count; ++i) {
            unit = turn.transform(unit);
            chords[i] = pointOfUnit(unit);
        }
        take(std::span<const C_point>(chords.data(), count));
        done += count;
    }
}

bool C_stroker::isVisible(double angle) const
{
    return std::any_of(visible.begin(), visible.end(), [angle](const C_angle_range &range) {
        return range.lo <= angle && angle <= range.hi;
    });
}

// The walk starts where the pen was put: the unit vector of that angle is kept, so that its
// cosine and sine are taken once.
C_point C_stroker::unitAt(double angle)
{
    if (angle != keptAngle) {
        keptAngle = angle;
        keptUnit = C_point(std::cos(angle), std::sin(angle));
    }
    return keptUnit;
}

C_point C_stroker::pointAt(double angle)
{
    current = angle;
    penAt = std::nan("");
    return pointOfUnit(unitAt(angle));
}

C_point C_stroker::pointOfUnit(const C_point &unit) const
{
    const C_point p = centre + rotation.transform(C_point(axes.x * unit.x, axes.y * unit.y));
    return matrix ? matrix->transform(p) : p;
}
