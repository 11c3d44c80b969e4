/*
 * Turns the codes and texts of two system functions into changes to the drawing grid and the
 * axonometric settings. Each execute picks a helper by its code; helpers that ask for values
 * collect the answers in local copies, which reach the grid or the settings only after their
 * checks. Angles are held in radians and shown in 360 or 400 units per turn. A change of axes
 * erases the grid, recomputes the axonometry and then draws the grid again.
 */
#include "controller/grid_functions.h"

#include "controller/grid.h"
#include "controller/system_function_registry.h"
#include "foundation/format_ring.h"
#include "foundation/strings.h"
#include "settings/axonometry.h"
#include "settings/coord_display.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace {

constexpr int messageStepX = 117;
constexpr int messageStepY = 118;
constexpr int messageRadiusStep = 207;
constexpr int messageAngleStep = 208;
constexpr int messageAxoStep = 545;
constexpr int messageAngleB = 636;
constexpr int messageAngleA = 637;
constexpr int messageBadAngles = 641;
constexpr int messageGridOff = 1479;
constexpr double fullCircle = 2.0 * std::numbers::pi;
using std::numbers::pi;

C_system_function *makeGrid(C_function_table *controller)
{
    return new D_grid(controller);
}

C_system_function *makeAxonometry(C_function_table *controller)
{
    return new D_axonometry(controller);
}

// Angle units per full turn: 400 for gon, else 360.
double angleUnit()
{
    return settings().getAngleUnit() == 400 ? 400.0 : 360.0;
}

// Asks the value (shown as factor x value) until it lies inside (0, limit). False when the user
// gave up (cancelled or kept an unusable value): the caller then changes nothing.
bool askStep(int message, double &value, double limit = HUGE_VAL, double factor = 1.0)
{
    // An answer of 1 with an unusable value asks again; another answer ends the loop, and the
    // value as it then stands decides. NaN fails the first comparison and so counts as unusable.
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
    // Y is asked only once X is usable, and both go to the grid together, so a failed question
    // leaves both old steps in place.
    if (askStep(messageStepX, step.x) && askStep(messageStepY, step.y))
        grid().setSpacing(display, step);
}

void askPolarStep(C_display &display)
{
    C_polar step = settings().getGridParams()->polarStep;
    // A stored step of pi/12 is offered as 15 at 360 units per turn. The limit of a full circle
    // applies to the radians, not to the shown number.
    const double angleFactor = angleUnit() / fullCircle;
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

void switchAxonometricDisplayOn()
{
    settings().clearCoordRotation();
    settings().setCoordDisplay(std::make_unique<C_axo_coord_display>());
    axonometry().setMode(1);
}

void choosePlane(int16_t code)
{
    if (code == axonometry().getPlane())
        return;
    // When the picture depends on the plane, the marks are taken away under the old plane and
    // drawn under the new one. The call after the block serves the case without a redraw.
    if (grid().needsPlaneRedraw()) {
        grid().erase();
        axonometry().setPlane(code);
        grid().draw();
    }
    axonometry().setPlane(code);
}

// The axonometry rebuilt with the type (and for the free type the angles), the grid following.
void changeAxonometry(int16_t type, double angleI, double angleJ)
{
    grid().erase();
    settings().setAxonometryType(type);
    if (type == 4) {
        settings().setAxonometryAngleI(angleI);
        settings().setAxonometryAngleJ(angleJ);
    }
    // Has to follow the type and angles it works from and precede the drawing of the grid.
    axonometry().compute();
    grid().draw();
}

// Angles a (axis i above the horizontal) and b (axis j above the horizontal, to the left) that
// give a real axonometry, with a margin of a tenth of an angle unit.
bool areShowableAngles(double a, double b)
{
    // At 360 units h is about 0.00175. Angles of 30 and 30 pass: their product in radians is
    // 0.274, the tangents multiply to 0.333 and the sum is 60 degrees. 45 and 45 fail, as the
    // tangents multiply to 1; a zero angle fails the product test.
    const double h = 0.1 * fullCircle / angleUnit();
    return a * b > h && std::tan(a) * std::tan(b) < 1.0 - h &&
           std::fabs(a) + std::fabs(b) < pi / 2.0 - h;
}

void askAxisAngles()
{
    const double u = angleUnit();
    const double offeredA = settings().getAxonometryAngleI() * u / fullCircle;
    // Axis j is stored as pi - b, so a stored 150 degrees is offered as 30.
    const double offeredB = (pi - settings().getAxonometryAngleJ()) * u / fullCircle;
    C_string answerB = ringSprintf("%f", offeredB);
    if (C_message(messageAngleB).inputText(answerB) != 0)
        return;
    if (answerB.c_str()[0] == 'I' || answerB.c_str()[0] == 'i') {
        if (settings().getAxonometryType() != 1)
            changeAxonometry(1, 0.0, 0.0);
        return;
    }
    C_string answerA = ringSprintf("%f", offeredA);
    if (C_message(messageAngleA).inputText(answerA) != 0)
        return;
    const double userA = std::strtod(answerA.c_str(), nullptr);
    const double userB = std::strtod(answerB.c_str(), nullptr);
    // The offer has six decimals, so an untouched answer lies within this tolerance and leaves
    // type and angles alone.
    if (std::fabs(userA - offeredA) < 0.00001 && std::fabs(userB - offeredB) < 0.00001)
        return;
    const double a = userA * fullCircle / u, b = userB * fullCircle / u;
    if (areShowableAngles(a, b))
        changeAxonometry(4, a, pi - b);
    else
        C_message(messageBadAngles).show();
}

} // namespace

int D_axonometry::execute(int code, const char *)
{
    switch (code) {
    case 0:
        switchAxonometricDisplayOn();
        break;
    case 1:
        choosePlane(5);
        break;
    case 2:
        choosePlane(6);
        break;
    case 3:
        choosePlane(3);
        break;
    case 4:
        askAxisAngles();
        break;
    default:
        break;
    }
    return 0;
}

int D_grid::execute(int code, const char *text)
{
    // A null text matches no switch character. '2' on a grid that is off fails the first test and
    // reaches the second branch, which switches it on.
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
    // Only a grid that is on shows its marks: asked to show one that is off, the user learns why
    // nothing appears.
    if (code == 1 && g.isShown() && !g.isOn())
        C_message(messageGridOff).show();
    return 0;
}

void registerGridFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(5, makeGrid);
    registry.registerFunction(84, makeAxonometry);
}
