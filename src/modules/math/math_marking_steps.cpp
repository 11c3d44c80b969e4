#include "modules/math/math_marking_steps.h"

#include "inputs/contour_search.h"
#include "modules/math/math_module.h"
#include "inputs/step_points.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/type_codes.h"
#include "elements/line.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "settings/messages.h"

#include <cmath>

namespace {

constexpr int messageNotAxisParallel = 592;
constexpr short restart = -1;
// A reference line may deviate this much from horizontal or vertical.
constexpr double axisTolerance = 1e-5;

void markContour(C_asm_data *data, const C_point &cursor, const char *name)
{
    C_geometric *picked = data->takeElement();
    if (!isElement(picked))
        return;
    C_element_list found;
    if (!findContour(currentDatabase(), picked, latestPoint(data, cursor), 1, found) ||
        found.isEmpty())
        return;
    flashElements(found);
    auto *group = new C_group();
    while (C_geometric *copy = found.get()) {
        copy->setDisplayFlag(true);
        copy->setVisible();
        copy->putInList();
        drawOnCanvas(copy);
        copy->link(group);
    }
    group->setName(name);
    if (C_math_module *module = mathModule())
        module->markElement(group);
    else
        delete group;
}

} // namespace

short A_mark_inner_contour::DoIt(C_asm_data *data, C_point cursor, int)
{
    markContour(data, cursor, "CONTOUR_-");
    return 0;
}

short A_mark_outer_contour::DoIt(C_asm_data *data, C_point cursor, int)
{
    markContour(data, cursor, "CONTOUR_+");
    return 0;
}

short A_mark_reference_line::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *picked = data->takeElement();
    auto *line = isElement(picked) && picked->type() == typeLine ? dynamic_cast<CLINE *>(picked)
                                                                   : nullptr;
    if (!line)
        return restart;
    flashOnCanvas(picked);
    const C_line_geometry &ends = line->getGeometry();
    // An oblique line is no axis, and a line of no length gives no direction.
    const bool alongX = std::fabs(ends.p2.x - ends.p1.x) >= axisTolerance;
    const bool alongY = std::fabs(ends.p2.y - ends.p1.y) >= axisTolerance;
    if (alongX == alongY) {
        C_message(messageNotAxisParallel).show();
        return restart;
    }
    C_math_module *module = mathModule();
    if (!module)
        return 0;
    C_geometric *reference = picked->copy();
    reference->setName("REFERENCE");
    module->markElement(reference);
    module->execute(5, "arg");
    return 0;
}
