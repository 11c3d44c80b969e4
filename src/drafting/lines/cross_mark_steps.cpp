/*
 * Puts cross marks on a turned grid, one for each point given. The first point fixes the grid's
 * origin and its four step vectors; a later point only chooses an arm, and the mark goes to the
 * next position on that arm. The steps and counters live in the handler, so one handler object has
 * to serve the whole run.
 */
#include "drafting/lines/cross_mark_steps.h"

#include "controller/asm_data.h"
#include "elements/line.h"
#include "inputs/new_elements.h"
#include "settings/settings.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

constexpr double halfCrossLength = 2.5;

// The settings' cross angle in radians.
double crossAngle()
{
    return settings().getCrossAngleRadians();
}

} // namespace

void C_cross_grid::start(C_point p)
{
    const double alpha = crossAngle();
    const double spacing = settings().getCrossGridSpacing();
    double armAngle = alpha;
    for (C_point &step : steps) {
        step.setPolar(C_point(), spacing, armAngle);
        armAngle += std::numbers::pi / 2;
    }
    startPoint = p;
    counters.fill(0);
}

std::vector<std::unique_ptr<CLINE>> C_cross_grid::makeCross(C_point p)
{
    const double alpha = crossAngle();
    // A copy, so that setting the scale leaves the settings' own attributes unchanged.
    C_attributes attributes = *settings().getCurrentAttributes();
    attributes.scale = 1.0;
    std::vector<std::unique_ptr<CLINE>> cross;
    for (const double a : {alpha, alpha + std::numbers::pi / 2}) {
        const C_point arm = C_point().setPolar(C_point(), halfCrossLength, a);
        cross.push_back(std::make_unique<CLINE>(attributes, p - arm, p + arm));
    }
    return cross;
}

std::vector<std::unique_ptr<CLINE>> C_cross_grid::next(C_point q)
{
    const C_point offset = q - startPoint;
    std::size_t nearest = 0;
    for (std::size_t k = 1; k < steps.size(); ++k)
        if (offset.squaredDistance(steps[k]) < offset.squaredDistance(steps[nearest]))
            nearest = k;
    // The count is raised first because the start point already has its mark. With spacing 10 and
    // angle 0, points at (47, 3) and (12, 1) from the start give marks 10 and then 20 along the
    // first arm.
    const int count = ++counters[nearest];
    return makeCross(startPoint + steps[nearest] * static_cast<double>(count));
}

short A_cross_mark::DoIt(C_asm_data *data, C_point, int)
{
    const C_point p = *data->getPoint(0);
    std::vector<std::unique_ptr<CLINE>> cross;
    if (firstStep) {
        grid.start(p);
        cross = C_cross_grid::makeCross(p);
        firstStep = false;
    } else {
        cross = grid.next(p);
    }
    for (std::unique_ptr<CLINE> &line : cross)
        insertAndDraw(line.release());
    return 0;
}
