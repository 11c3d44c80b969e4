/*
 * Gives retired command numbers a defined reaction. Some builders return no command object at all,
 * with or without a message; the others run state tables without handlers, so no step works on the
 * input they take. The tables for 122 to 125 replace the running command, while those for the pick
 * and origin prompts only suspend it.
 */
#include "drafting/general/withdrawn_commands.h"

#include "inputs/feedbacks.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

constexpr int messageWithdrawn = 699;

// The text is fixed here and has no catalogue number, so it needs a prompt function of its own in
// place of catalogueMessage.
C_message *noLongerSupportedPrompt()
{
    return new C_text_message("function no longer supported");
}

constexpr C_state_row noLongerSupportedStates[] = {
    {0, 0, noLongerSupportedPrompt, checkOf<C_point_input>, noFeedback, noHandler},
};

// No element of a drawing is of the kind this pick asks for: every input is refused.
constexpr C_state_row refusedPickStates[] = {
    {0, 0, catalogueMessage<689>, checkOf<C_pick_code25>, noFeedback, noHandler},
};

// Feedback is a parameter because the two uses differ in it as well as in the prompt: 825 goes
// with noFeedback, 235 with C_no_preview_feedback.
template <int prompt, C_asm_feedback *(*feedback)()>
constexpr C_state_row originPointStates[] = {
    {0, 0, catalogueMessage<prompt>, checkOf<C_point_origin_input>, feedback, noHandler},
};

// Either answer leads from the point to the pick row, whose check refuses every input, so the
// command waits there.
constexpr C_state_row originThenRefusedPickStates[] = {
    {1, 1, catalogueMessage<825>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<689>, checkOf<C_pick_code25>, noFeedback, noHandler},
};

constexpr C_command_table noLongerSupportedCommand{replacesRunning, noLongerSupportedStates};
constexpr C_command_table refusedPickCommand{suspendsRunning, refusedPickStates};
constexpr C_command_table originPointCommand{suspendsRunning,
                                             originPointStates<825, noFeedback>};
constexpr C_command_table originPointQuietCommand{
    suspendsRunning, originPointStates<235, feedbackOf<C_no_preview_feedback>>};
constexpr C_command_table originThenRefusedPickCommand{suspendsRunning,
                                                       originThenRefusedPickStates};

// The null result means there is no command to start, so the message is the whole effect.
c_asm *showWithdrawn()
{
    C_message(messageWithdrawn).show();
    return nullptr;
}

c_asm *startNothing()
{
    return nullptr;
}

} // namespace

void registerWithdrawnCommands(C_command_registry &registry)
{
    for (int number : {153, 155, 156, 157})
        registry.registerCommand(number, showWithdrawn);
    registry.registerCommand(229, startNothing);
    for (int number : {122, 123, 124, 125})
        registry.registerCommand(number, buildCommand<noLongerSupportedCommand>);
    registry.registerCommand(154, buildCommand<refusedPickCommand>);
    registry.registerCommand(196, buildCommand<originPointCommand>);
    registry.registerCommand(198, buildCommand<originPointQuietCommand>);
    // Shares the table of 196, so both show prompt 825 and any change to it affects the two
    // together.
    registry.registerCommand(200, buildCommand<originPointCommand>);
    registry.registerCommand(201, buildCommand<originThenRefusedPickCommand>);
}
