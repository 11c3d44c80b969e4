#include "modules/math/contour_marking_commands.h"

#include "modules/math/math_marking_steps.h"
#include "modules/math/math_module.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/pick_checks.h"

namespace {

constexpr C_state_row referenceLineStates[] = {
    {0, 0, catalogueMessage<591>, checkOf<C_pick_line>, noFeedback,
     handlerOf<A_mark_reference_line>},
};

template <class Mark>
constexpr C_state_row contourStates[] = {
    {0, 0, catalogueMessage<137>, checkOf<C_pick_curve_text>, noFeedback, handlerOf<Mark>},
};

// A new set of contours starts when none is marked since the last computation.
void dropComputedMarksWhenNoneNew()
{
    C_math_module *module = mathModule();
    if (module && module->getNewMarks().isEmpty())
        module->clearMarks2();
}

constexpr C_command_table referenceLineCommand{replacesRunning, referenceLineStates};
constexpr C_command_table outerContourCommand{
    replacesRunning, contourStates<A_mark_outer_contour>, dropComputedMarksWhenNoneNew};
constexpr C_command_table innerContourCommand{
    replacesRunning, contourStates<A_mark_inner_contour>, dropComputedMarksWhenNoneNew};

} // namespace

void registerContourMarkingCommands(C_command_registry &registry)
{
    registry.registerCommand(126, buildCommand<referenceLineCommand>);
    registry.registerCommand(142, buildCommand<outerContourCommand>);
    registry.registerCommand(143, buildCommand<innerContourCommand>);
}
