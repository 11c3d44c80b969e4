#include "devices/stroker.h"

#include "devices/display.h"

#include <cmath>

C_stroker::C_stroker(C_display &device, const C_point &ellipseCentre, const C_point &semiAxes,
                     double angularStep, double rotationAngle, const C_matrix *mapping)
    : display(device), centre(ellipseCentre), axes(semiAxes), step(angularStep), matrix(mapping)
{
    rotation.setRotation(rotationAngle);
}

void C_stroker::moveTo(double angle)
{
    current = angle;
    display.moveTo(pointAt(angle));
}

void C_stroker::lineTo(double angle)
{
    // A walk against the step's direction is treated like one along it.
    const int steps = static_cast<int>(std::fabs((angle - current) / step)) + 1;
    const double delta = (angle - current) / steps;
    C_matrix turn;
    turn.setRotation(delta);
    C_point unit(std::cos(current), std::sin(current));
    for (int i = 0; i < steps; ++i) {
        unit = turn.transform(unit);
        display.lineTo(pointOfUnit(unit));
    }
    current = angle;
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
