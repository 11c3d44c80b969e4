#include "controller/grid_functions.h"

#include "controller/grid.h"
#include "controller/system_function_registry.h"
#include "foundation/messages.h"
#include "foundation/settings.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int messageStepX = 117;
constexpr int messageStepY = 118;
constexpr int messageRadiusStep = 207;
constexpr int messageAngleStep = 208;
constexpr int messageAxoStep = 545;
constexpr double fullCircle = 2.0 * std::numbers::pi;

C_system_function *makeGrid(C_function_table *controller)
{
    return new D_grid(controller);
}

// Asks the value (shown as factor x value) until it lies inside (0, limit). False when the user
// gave up (cancelled or kept an unusable value): the caller then changes nothing.
bool askStep(int message, double &value, double limit = HUGE_VAL, double factor = 1.0)
{
    const auto usable = [&] { return value > 0.0 && value < limit; };
    do {
        if (C_message(message).askDoubleScaled(value, factor) != 1)
            return usable();
    } while (!usable());
    return true;
}

void askCartesianSteps(C_display &display)
{
    C_point step = settings().getGridParams()->spacing;
    if (askStep(messageStepX, step.x) && askStep(messageStepY, step.y))
        grid().setSpacing(display, step);
}

void askPolarStep(C_display &display)
{
    C_polar step = settings().getGridParams()->polarStep;
    const double angleFactor = settings().getAngleUnit() == 400 ? 400.0 / fullCircle
                                                                 : 360.0 / fullCircle;
    if (askStep(messageRadiusStep, step.distance) &&
        askStep(messageAngleStep, step.angle, fullCircle, angleFactor))
        grid().setPolarStep(display, step.distance, step.angle);
}

void askAxonometricStep(C_display &display)
{
    double step = settings().getGridParams()->axoSpacing;
    if (askStep(messageAxoStep, step))
        grid().setAxoSpacing(display, step);
}

void askSteps()
{
    C_display fallback;
    C_display &display = mainDisplay() ? *mainDisplay() : fallback;
    switch (settings().getCoordSystem()) {
    case 1:
        askCartesianSteps(display);
        break;
    case 2:
        askPolarStep(display);
        break;
    case 3:
        askAxonometricStep(display);
        break;
    default:
        break;
    }
}

} // namespace

int D_grid::execute(int code, const char *text)
{
    const char c = text ? text[0] : '\0';
    C_grid &g = grid();
    if (code == 0 && (c == '0' || (c == '2' && g.isOn())))
        g.switchOff();
    else if (code == 0 && (c == '1' || c == '2'))
        g.switchOn();
    else if (code == 1 && (c == '0' || c == '1'))
        g.setShown(c == '1');
    else if (code == 1 && c == '2')
        g.setShown(!g.isShown());
    else if (code == 2)
        askSteps();
    return 0;
}

void registerGridFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(5, makeGrid);
}
