/*
 * Describes the PDM commands as constant tables of input states and registers a builder for each
 * command number. A row pairs a prompt and a check of the input with a handler.
 */
#include "modules/pdm/pdm_commands.h"

#include "modules/pdm/pdm_link.h"
#include "modules/pdm/pdm_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"

namespace {

// A group, hatch, plane or parts-list entry is picked and flashed, then a point finishes.
template <class Finish>
constexpr C_state_row pickGroupThenPointStates[] = {
    {1, 0, catalogueMessage<242>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<234>, checkOf<C_point_origin_input>, noFeedback, handlerOf<Finish>},
};

constexpr C_state_row pdmOperationStates[] = {
    {0, 0, catalogueMessage<1132>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_pdm_group_operation>},
};

// The tables are constexpr because buildCommand takes them as template arguments, which must be
// known at compile time.
constexpr C_command_table pickOnlyCommand{suspendsRunning, pickGroupThenPointStates<A_handler>};
constexpr C_command_table pdmStoreCommand{suspendsRunning,
                                          pickGroupThenPointStates<A_pdm_store_group>};
constexpr C_command_table pdmOperationCommand{suspendsRunning, pdmOperationStates};

} // namespace

void registerPdmCommands(C_command_registry &registry)
{
    registry.registerCommand(268, buildCommand<pickOnlyCommand>);
    registry.registerCommand(269, buildCommand<pickOnlyCommand>);
    // The PDM link starts these two commands through the same constants, after it has set
    // pendingOperation.
    registry.registerCommand(commandPdmStoreGroup, buildCommand<pdmStoreCommand>);
    registry.registerCommand(commandPdmGroupOperation, buildCommand<pdmOperationCommand>);
}
