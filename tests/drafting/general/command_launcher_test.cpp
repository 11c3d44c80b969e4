/*
 * Checks how the launcher registered as function 20 turns a command number and an argument text
 * into a running command, and what it leaves alone when it starts none. Each fixture test goes
 * through controller->call(20, number, argument) and then looks at the returned number, the
 * shell's messages and the controller's running automaton. The launcher under test finds its
 * factories in one registry shared by the whole process, so what one test registers is still there
 * for the next. The last test exercises a registry directly, without a controller.
 */
#include "inputs/command_launcher.h"
#include "drafting/drafting.h"
#include "inputs/command_registry.h"
#include "controller/function_table.h"
#include "support/scripted_automaton.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

C_command_registry &testCommands()
{
    // A function-local static, because makeTestLauncher is handed over as a plain function and
    // receives only the controller. Entries are not removed between tests: a new test needs a
    // number of its own, and 229 has to stay unregistered here.
    static C_command_registry commands;
    return commands;
}

C_system_function *makeTestLauncher(C_function_table *controller)
{
    return new D_command_launcher(controller, testCommands());
}

c_asm *makeTwoStates()
{
    return scriptedAutomaton("N", 1, {{1, 1}, {0, 0}}).automaton;
}

// A controller whose launcher starts the commands the test registers, running command A.
class LauncherTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "0\tnull\n49\tkeine Funktion\n699\tzurueckgezogen\n");
        registry.registerFunction(20, makeTestLauncher);
        controller = std::make_unique<C_function_table>(registry);
        running = scriptedAutomaton("A", 1, {{1, 1}, {0, 0}});
        controller->startAutomaton(running.automaton);
        // This input takes A from state 0 to state 1 with one stored point, so a restarted or
        // replaced A would show in expectRunningUntouched().
        controller->input(1002, C_point(1, 1));
        // Cleared only after A has been set up, so that later entries can come only from the call
        // being tested.
        engineJournal().clear();
        shell.prompts.clear();
    }
    void TearDown() override
    {
        // The controller goes first, while the temporary installation still exists.
        controller.reset();
        TempInstallation::TearDown();
    }

    // The running command is A, untouched: still in state 1 with its point and no preview call.
    void expectRunningUntouched()
    {
        EXPECT_EQ(controller->getRunning(), running.automaton);
        EXPECT_EQ(running.automaton->getCurrentState(), 1);
        EXPECT_EQ(running.automaton->getData()->getPointCount(), 1);
        EXPECT_TRUE(engineJournal().empty());
    }

    C_scripted_shell shell;
    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    C_scripted_automaton running;
};

TEST_F(LauncherTest, ACommandNumberOutsideTheTableIsMessage49AndKeepsTheArgument)
{
    for (int number : {commandCount, -1}) {
        SCOPED_TRACE(number);
        shell.messages.clear();
        // The text differs per number, so the second round cannot pass on the argument left by the
        // first.
        const std::string argument = "Argument " + std::to_string(number);
        EXPECT_EQ(controller->call(20, number, argument.c_str()), 49);
        EXPECT_EQ(shell.messages, Texts{"keine Funktion"});
        EXPECT_STREQ(commandArgument(), argument.c_str());
        expectRunningUntouched();
    }
}

TEST_F(LauncherTest, TheArgumentIsACopyThatOutlivesTheCallersText)
{
    testCommands().registerCommand(7, makeTwoStates);
    {
        std::string text = "ST.LAENGE";
        controller->call(20, 7, text.c_str());
        // Overwrites the caller's text before it goes out of scope; a launcher that kept only the
        // pointer could not still yield "ST.LAENGE".
        text.assign("anders");
    }
    EXPECT_STREQ(commandArgument(), "ST.LAENGE");
    // A null argument reads back as empty text, and it replaces the earlier one even though 229
    // starts nothing.
    controller->call(20, 229, nullptr);
    EXPECT_STREQ(commandArgument(), "");
}

TEST_F(LauncherTest, ANumberWithoutAFactoryIsMessage49AndKeepsTheRunningCommand)
{
    EXPECT_EQ(controller->call(20, 229, ""), 49);
    EXPECT_EQ(shell.messages, Texts{"keine Funktion"});
    expectRunningUntouched();
}

TEST_F(LauncherTest, ARegisteredCommandStartsInStateZero)
{
    testCommands().registerCommand(42, makeTwoStates);
    EXPECT_EQ(controller->call(20, 42, ""), 0);
    c_asm *started = controller->getRunning();
    ASSERT_NE(started, running.automaton);
    EXPECT_EQ(started->getStateCount(), 2);
    EXPECT_EQ(started->getCurrentState(), 0);
    // A is ended rather than suspended beneath the new command.
    EXPECT_EQ(controller->getSuspended(), nullptr) << "a replacing command";
}

TEST_F(LauncherTest, AWithdrawnCommandShowsMessage699AndKeepsTheRunningCommand)
{
    registerDrafting();
    C_system_function_registry programLauncher;
    programLauncher.registerFunction(20, [](C_function_table *c) -> C_system_function * {
        // Built without testCommands(), so the numbers are looked up among the program's commands,
        // not the test's.
        return new D_command_launcher(c);
    });
    C_function_table program(programLauncher);
    program.startAutomaton(scriptedAutomaton("B", 1, {{1, 1}, {0, 0}}).automaton);
    program.input(1002, C_point(1, 1));
    for (int number : {153, 155, 156, 157}) {
        shell.messages.clear();
        // A withdrawn number returns 0 although nothing starts, whereas a number without a factory
        // returns 49.
        EXPECT_EQ(program.call(20, number, ""), 0);
        EXPECT_EQ(shell.messages, Texts{"zurueckgezogen"});
        EXPECT_EQ(program.getRunning()->getCurrentState(), 1);
        EXPECT_EQ(program.getRunning()->getData()->getPointCount(), 1);
    }
}

TEST(CommandRegistry, RefusesNumbersOutsideTheTableTakenNumbersAndNullFactories)
{
    C_command_registry commands;
    EXPECT_TRUE(commands.registerCommand(0, makeTwoStates));
    const int last = commandCount - 1;
    EXPECT_TRUE(commands.registerCommand(last, makeTwoStates));
    EXPECT_FALSE(commands.registerCommand(0, makeTwoStates));
    EXPECT_FALSE(commands.registerCommand(commandCount, makeTwoStates));
    EXPECT_FALSE(commands.registerCommand(-1, makeTwoStates));
    EXPECT_FALSE(commands.registerCommand(1, nullptr));
    // Only the repeated 0 is recorded; the out-of-range numbers and the null factory are refused
    // without an entry.
    EXPECT_EQ(commands.getNumbersRegisteredTwice(), std::vector<int>{0});
    EXPECT_EQ(commands.create(1), nullptr);
    // The caller owns what create() returns.
    std::unique_ptr<c_asm> made(commands.create(last));
    EXPECT_NE(made, nullptr);
}

} // namespace
