#include "drafting/contours_hatches/contour_commands.h"

#include "drafting/contours_hatches/contour_steps.h"
#include "inputs/feedbacks.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

constexpr int messageOffsetDistance = 537;
constexpr int messageInvalidValue = 211;

// The first corner, the second corner with the rubber rectangle, then inside points, each
// finding a contour in the same window; the prompt tells that a point in a hole selects the hole,
// which a hatch of the selection then leaves free.
constexpr C_state_row windowContourStates[] = {
    {1, 1, catalogueMessage<736>, checkOf<C_point_input>, noFeedback, noHandler},
    {2, 0, catalogueMessage<737>, checkOf<C_point_input>, feedbackOf<C_rubber_rect_feedback>,
     noHandler},
    {2, 0, catalogueMessage<1495>, checkOf<C_point_input>, noFeedback,
     handlerOf<A_contour_to_selection>},
};

template <class Step>
constexpr C_state_row pickContourStates[] = {
    {0, 0, catalogueMessage<137>, checkOf<C_pick_curve_text>, noFeedback, handlerOf<Step>},
};

template <int prompt, class Step>
constexpr C_state_row pointStates[] = {
    {0, 0, catalogueMessage<prompt>, checkOf<C_point_input>, noFeedback, handlerOf<Step>},
};

// The contour commands start with an empty selection; the contour copies that are no longer
// selected go.
void startContourSelection()
{
    emptySelection();
    dropContourCopies();
}

// The offset distance in user units, asked with the stored one as default; an answer that is
// not positive is refused and the stored one kept.
void askOffsetDistance()
{
    C_defaults &s = settings();
    const double stored = s.getOffsetDistanceValue();
    double value = stored;
    C_message(messageOffsetDistance).askDouble(value);
    if (!(value > 0.0)) {
        C_message(messageInvalidValue).show();
        value = stored;
    }
    s.setOffsetDistance(value);
}

constexpr C_command_table windowContourCommand{replacesRunning, windowContourStates,
                                               startContourSelection};
constexpr C_command_table elementContourCommand{
    replacesRunning, pickContourStates<A_element_contour>, startContourSelection};
constexpr C_command_table groupContourCommand{
    replacesRunning, pickContourStates<A_contour_to_group>, startContourSelection};
constexpr C_command_table offsetCommand{
    replacesRunning, pointStates<290, A_offset_selection>, askOffsetDistance};
constexpr C_command_table offsetThroughPointCommand{replacesRunning,
                                                    pointStates<1028, A_offset_through_point>};

} // namespace

void registerContourCommands(C_command_registry &registry)
{
    registry.registerCommand(169, buildCommand<windowContourCommand>);
    registry.registerCommand(43, buildCommand<elementContourCommand>);
    registry.registerCommand(170, buildCommand<groupContourCommand>);
    registry.registerCommand(247, buildCommand<groupContourCommand>);
    registry.registerCommand(109, buildCommand<offsetCommand>);
    registry.registerCommand(263, buildCommand<offsetThroughPointCommand>);
}
