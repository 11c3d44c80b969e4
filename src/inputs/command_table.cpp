/*
 * Turns a command table into an automaton: each row's makers build one state, and the states go to
 * the base class.
 */
#include "inputs/command_table.h"

#include "inputs/command_launcher.h"
#include "database/database.h"

#include <vector>

C_message *emptyPrompt()
{
    return new C_text_message("");
}

C_message *argumentPrompt()
{
    return new C_text_message(commandArgument());
}

void emptySelection()
{
    if (C_database *database = currentDatabase())
        database->clearTmpList();
}

namespace {

C_asm_state *buildState(const C_state_row &row)
{
    // Separate statements fix the order; as arguments of one call the makers would run in an
    // unspecified order.
    C_message *prompt = row.prompt();
    auto *status = new C_asm_status;
    A_handler *handler = row.handler();
    C_asm_feedback *feedback = row.feedback();
    C_asm_check *check = row.check();
    return new C_asm_state(row.nextOn0, row.nextOn1, check, feedback, handler, status, prompt);
}

std::vector<C_asm_state *> buildStates(std::span<const C_state_row> rows)
{
    std::vector<C_asm_state *> states(rows.size());
    // The test compares i before decrementing it, so the unsigned index ends at 0: 3 rows give 2,
    // 1, 0.
    for (size_t i = rows.size(); i-- > 0;)
        states[i] = buildState(rows[i]);
    return states;
}

} // namespace

C_table_asm::C_table_asm(const C_command_table &table)
    : c_asm(table.replaceFlag, static_cast<int>(table.states.size()), buildStates(table.states)),
      onDestruction(table.onDestruction)
{
    if (table.onConstruction)
        table.onConstruction();
}

C_table_asm::~C_table_asm()
{
    // A destructor's body runs before its base's, so the states still exist here.
    if (onDestruction)
        onDestruction();
}
