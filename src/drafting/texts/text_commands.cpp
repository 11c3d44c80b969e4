/*
 * Declares five commands on texts as constant tables. Each table pairs one state row, which names
 * the prompt, the input check and the handler, with a start mode that says whether the running
 * command is replaced or suspended; registerTextCommands enters a builder for each under its
 * number. The work itself happens in the handlers' DoIt.
 */
#include "drafting/texts/text_commands.h"

#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "drafting/texts/text_entry_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

constexpr C_state_row textInputStates[] = {
    {0, 0, catalogueMessage<245>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_text_input>},
};

constexpr C_state_row editTextStates[] = {
    {0, 0, catalogueMessage<149>, checkOf<C_pick_text>, noFeedback, handlerOf<A_edit_text>},
};

constexpr C_state_row copyTextStates[] = {
    {0, 0, catalogueMessage<680>, checkOf<C_pick_text>, noFeedback, handlerOf<A_copy_text>},
};

constexpr C_state_row pasteTextStates[] = {
    {0, 0, catalogueMessage<681>, checkOf<C_pick_text>, noFeedback, handlerOf<A_paste_text>},
};

constexpr C_command_table textInputCommand{replacesRunning, textInputStates};
// Commands 47 and 272 share editTextStates and differ only in the start mode, so a change to that
// row reaches both.
constexpr C_command_table editOneTextCommand{suspendsRunning, editTextStates};
constexpr C_command_table editTextsCommand{replacesRunning, editTextStates};
constexpr C_command_table copyTextCommand{replacesRunning, copyTextStates};
constexpr C_command_table pasteTextCommand{replacesRunning, pasteTextStates};

} // namespace

void registerTextCommands(C_command_registry &registry)
{
    registry.registerCommand(63, buildCommand<textInputCommand>);
    registry.registerCommand(47, buildCommand<editOneTextCommand>);
    registry.registerCommand(272, buildCommand<editTextsCommand>);
    registry.registerCommand(151, buildCommand<copyTextCommand>);
    registry.registerCommand(152, buildCommand<pasteTextCommand>);
}
