#include "devices/stroker.h"

#include "devices/display.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
// However long the walk and however fine the step, no more sub-steps than this: the caller
// chooses a coarser step for a curve that would need more.
constexpr double maxSubSteps = 65536.0;

} // namespace

C_stroker::C_stroker(C_display &device, const C_point &ellipseCentre, const C_point &semiAxes,
                     double angularStep, double rotationAngle, const C_matrix *mapping)
    : display(device), centre(ellipseCentre), axes(semiAxes), step(angularStep), matrix(mapping),
      visible{{-infinity, infinity}}
{
    rotation.setRotation(rotationAngle);
}

void C_stroker::setVisible(std::vector<C_angle_range> ranges)
{
    visible = std::move(ranges);
}

void C_stroker::moveTo(double angle)
{
    current = angle;
    if (isVisible(angle)) {
        display.moveTo(pointAt(angle));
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
    std::vector<C_angle_range> pieces;
    for (const C_angle_range &range : visible) {
        const C_angle_range piece{std::max(low, range.lo), std::min(high, range.hi)};
        if (piece.lo <= piece.hi)
            pieces.push_back(piece);
    }
    if (angle < from)
        std::reverse(pieces.begin(), pieces.end());
    for (const C_angle_range &piece : pieces) {
        const double start = angle < from ? piece.hi : piece.lo;
        const double end = angle < from ? piece.lo : piece.hi;
        if (penAt != start)
            display.moveTo(pointAt(start));
        walk(start, end);
        penAt = end;
    }
}

// A walk against the step's direction is treated like one along it.
void C_stroker::walk(double from, double to)
{
    const double wanted = std::fmin(std::fabs((to - from) / step), maxSubSteps);
    const int steps = static_cast<int>(wanted) + 1;
    const double delta = (to - from) / steps;
    C_matrix turn;
    turn.setRotation(delta);
    C_point unit(std::cos(from), std::sin(from));
    for (int i = 0; i < steps; ++i) {
        unit = turn.transform(unit);
        display.lineTo(pointOfUnit(unit));
    }
}

bool C_stroker::isVisible(double angle) const
{
    return std::any_of(visible.begin(), visible.end(), [angle](const C_angle_range &range) {
        return range.lo <= angle && angle <= range.hi;
    });
}

C_point C_stroker::pointAt(double angle) const
{
    return pointOfUnit(C_point(std::cos(angle), std::sin(angle)));
}

C_point C_stroker::pointOfUnit(const C_point &unit) const
{
    const C_point p = centre + rotation.transform(C_point(axes.x * unit.x, axes.y * unit.y));
    return matrix ? matrix->transform(p) : p;
}
