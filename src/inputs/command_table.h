#pragma once

#include "controller/automaton.h"
#include "foundation/handler.h"
#include "settings/axonometry.h"
#include "settings/messages.h"

#include <span>

// The command catalogue as data. A command is a table: its replace flag, one row per state and the
// steps its automaton takes when it is built and when it is deleted. One engine, C_table_asm,
// builds the automaton of any table, so a command is written down as its table and nothing else.

// One state: where the handler step's answers 0 and 1 lead, and the makers of the prompt, the input
// check, the feedback and the handler step. Every state gets objects of its own; the status object
// is always the plain one.
struct C_state_row
{
    int nextOn0;
    int nextOn1;
    C_message *(*prompt)();
    C_asm_check *(*check)();
    C_asm_feedback *(*feedback)();
    A_handler *(*handler)();
};

inline constexpr int replacesRunning = 1;
inline constexpr int suspendsRunning = 0;

struct C_command_table
{
    int replaceFlag;
    std::span<const C_state_row> states;
    // Run after the states are built and before they are deleted; null for none.
    void (*onConstruction)() = nullptr;
    void (*onDestruction)() = nullptr;
};

// The makers the rows name.
template <int number> C_message *catalogueMessage()
{
    return new C_message(number);
}
// A prompt of its own text: empty, or the argument text of the launch.
C_message *emptyPrompt();
C_message *argumentPrompt();
template <class Check> C_asm_check *checkOf()
{
    return new Check;
}
template <class Feedback> C_asm_feedback *feedbackOf()
{
    return new Feedback;
}
template <class Handler> A_handler *handlerOf()
{
    return new Handler;
}
// The plain objects: a feedback that draws nothing, a step that does nothing and answers 0.
inline C_asm_feedback *noFeedback()
{
    return new C_asm_feedback;
}
inline A_handler *noHandler()
{
    return new A_handler;
}

// The step of the commands that start without a selection: it empties the selection of the
// current drawing, unmarking what was selected.
void emptySelection();

// The automaton of a command table. The state records are made from the last state to the first,
// each record's objects in the order prompt, status, handler step, feedback, input check, since
// constructors may have effects (every feedback marks the preview fresh).
class C_table_asm : public c_asm
{
public:
    explicit C_table_asm(const C_command_table &table);
    ~C_table_asm() override;

private:
    void (*onDestruction)();
};

// A command of one state that takes the input of the check and runs the step, again and again,
// under the catalogue's prompt; it suspends or replaces the running command.
template <C_message *(*prompt)(), class Check, class Step>
constexpr C_state_row repeatedStates[] = {
    {0, 0, prompt, checkOf<Check>, noFeedback, handlerOf<Step>},
};
template <int prompt, class Check, class Step>
constexpr C_command_table suspending{suspendsRunning,
                                     repeatedStates<catalogueMessage<prompt>, Check, Step>};
template <int prompt, class Check, class Step>
constexpr C_command_table replacing{replacesRunning,
                                    repeatedStates<catalogueMessage<prompt>, Check, Step>};

// The factory of a command: a new automaton of the table.
template <const C_command_table &table> c_asm *buildCommand()
{
    return new C_table_asm(table);
}

// The factory of a command that has a way of its own in the axonometric mode: the plane table
// while the mode is on. The mode counts when the command starts; the automaton keeps working its
// way when the mode changes later.
template <const C_command_table &ordinary, const C_command_table &plane>
c_asm *buildByAxonometricMode()
{
    return axonometry().getMode() != 0 ? buildCommand<plane>() : buildCommand<ordinary>();
}
