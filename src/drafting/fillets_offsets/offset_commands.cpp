/*
 * Describes the two offset commands as state tables and enters them under their numbers. Each row
 * pairs a prompt with an input check and a handler, whose answer 0 or 1 picks the row's first or
 * second number as the next row. Command 70 has a builder of its own, because its distance is
 * asked before the table runs.
 */
#include "drafting/fillets_offsets/offset_commands.h"

#include "drafting/fillets_offsets/offset_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>

namespace {

constexpr int messageAskOffsetDistance = 287;
constexpr int messageValueTooSmall = 211;

constexpr C_state_row offsetStates[] = {
    {0, 0, catalogueMessage<288>, checkOf<C_pick_adopt_scale>, noFeedback, handlerOf<A_parallel>},
};

// The point row returns to itself on answer 0, so one element serves many points; a refused offset
// answers 1 and leads back to the pick.
constexpr C_state_row offsetThroughPointStates[] = {
    {1, 0, catalogueMessage<288>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_flash_element>},
    {1, 0, catalogueMessage<1027>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_parallel_through_point>},
};

constexpr C_command_table offsetCommand{replacesRunning, offsetStates};
constexpr C_command_table offsetThroughPointCommand{replacesRunning, offsetThroughPointStates};

// The stored distance (user units) is offered; an answer not above 0 keeps it, with message 211.
void askOffsetDistance()
{
    // An infinite answer is above 0 too, hence the second test; NaN already fails the first.
    C_defaults &s = settings();
    double distance = s.getOffsetDistanceValue();
    C_message(messageAskOffsetDistance).askDouble(distance);
    if (distance > 0.0 && std::isfinite(distance))
        s.setOffsetDistance(distance);
    else
        C_message(messageValueTooSmall).show();
}

c_asm *buildOffsetCommand()
{
    // Asked once per start, not per pick: A_parallel uses the stored distance for each copy.
    askOffsetDistance();
    return new C_table_asm(offsetCommand);
}

} // namespace

void registerOffsetCommands(C_command_registry &registry)
{
    registry.registerCommand(70, buildOffsetCommand);
    registry.registerCommand(262, buildCommand<offsetThroughPointCommand>);
}
