#include "inputs/command_table.h"

#include "inputs/point_input.h"
#include "inputs/command_registry.h"
#include "controller/function_table.h"
#include "support/program_tables.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

Texts &made()
{
    static Texts journal;
    return journal;
}

template <int state> C_message *recordedPrompt()
{
    made().push_back("prompt " + std::to_string(state));
    return new C_text_message("p");
}
template <int state> C_asm_check *recordedCheck()
{
    made().push_back("check " + std::to_string(state));
    return new C_asm_check;
}
template <int state> C_asm_feedback *recordedFeedback()
{
    made().push_back("feedback " + std::to_string(state));
    return new C_asm_feedback;
}
template <int state> A_handler *recordedHandler()
{
    made().push_back("handler " + std::to_string(state));
    return new A_handler;
}
void built()
{
    made().push_back("built");
}
void deleting()
{
    made().push_back("deleting");
}

template <int s>
constexpr C_state_row recordedRow{0, 1, recordedPrompt<s>, recordedCheck<s>, recordedFeedback<s>,
                                  recordedHandler<s>};
constexpr C_state_row recordedStates[] = {recordedRow<0>, recordedRow<1>};
constexpr C_command_table recordedCommand{suspendsRunning, recordedStates, built, deleting};
constexpr C_command_table replacingCommand{replacesRunning, recordedStates, built, deleting};

// The states are made from the last to the first, each one's objects prompt first and input check
// last, since constructors may have effects; the table's own steps come after and before.
TEST(CommandTable, StatesAreBuiltFromTheLastAndTheTablesStepsFrameTheAutomaton)
{
    made().clear();
    c_asm *automaton = buildCommand<recordedCommand>();
    EXPECT_EQ(made(), (Texts{"prompt 1", "handler 1", "feedback 1", "check 1", "prompt 0",
                             "handler 0", "feedback 0", "check 0", "built"}));
    EXPECT_EQ(automaton->getReplaceFlag(), suspendsRunning);
    EXPECT_EQ(automaton->getStateCount(), 2);
    made().clear();
    delete automaton;
    EXPECT_EQ(made(), Texts{"deleting"});
}

class IdleCommandsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "1\tm1\n");
        registerProgramTables();
        controller = std::make_unique<C_function_table>();
        controller->createIdleAutomaton(checkOf<C_point_input>);
    }
    void TearDown() override
    {
        controller.reset();
        TempInstallation::TearDown();
    }

    C_scripted_shell shell;
    std::unique_ptr<C_function_table> controller;
};

// The journal tells the commands apart: the running command and the one it suspended each note
// their deletion, and the idle automaton that follows is built anew with its single state.
TEST_F(IdleCommandsTest, EachIdleNumberEndsTheRunningAndTheSuspendedCommand)
{
    const int idle[] = {0,   33,  98,  107, 145, 146, 147, 206, 209, 210, 219,
                        220, 238, 239, 242, 243, 244, 245, 246, 251, 252};
    for (int number : idle) {
        SCOPED_TRACE(number);
        controller->startAutomaton(buildCommand<replacingCommand>());
        controller->startAutomaton(buildCommand<recordedCommand>()); // suspends the first
        ASSERT_NE(controller->getSuspended(), nullptr);
        made().clear();
        ASSERT_EQ(controller->call(20, number, ""), 0);
        EXPECT_EQ(made(), (Texts{"deleting", "deleting"}));
        EXPECT_EQ(controller->getSuspended(), nullptr);
        c_asm *running = controller->getRunning();
        EXPECT_EQ(running->getStateCount(), 1);
        EXPECT_EQ(shell.prompts.back(), "");
        // A point is taken and dropped again.
        controller->input(1002, C_point(1, 2));
        EXPECT_EQ(running->getCurrentState(), 0);
        EXPECT_EQ(running->getData()->getPointCount(), 0);
    }
}

} // namespace
