/*
 * Drives a controller through calls, input and pointer moves and compares what reaches the engine
 * journal of the scripted commands, the shell and the fake file link. Each fixture test builds a
 * new controller over its own registry, while the journal, the pointer modifier and the command
 * registry are reached through free functions, so tests clear or set what they depend on. The
 * expected journals fix the order of the calls, not just their presence. The last test needs a
 * child process, because it is about destruction at exit.
 */
#include "controller/function_table.h"
#include "controller/grid.h"

#include "inputs/command_launcher.h"
#include "inputs/command_registry.h"
#include "controller/controller_functions.h"
#include "controller/neighbour_links.h"
#include "database/database.h"
#include "database/group.h"
#include "devices/key_codes.h"
#include "foundation/system_function.h"
#include "settings/paths.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"
#include "support/scripted_automaton.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// One entry a line, number and text split by a tab. 1500 has no entry here, and 4044 is expected
// to give the text of entry 0; the test of file results uses both.
const char *const tableMessages = "0\tMeldung null\n"
                                  "34\tnicht vorhanden\n"
                                  "40\tDatei\n"
                                  "49\tkeine Funktion\n"
                                  "59\tElemente\n"
                                  "157\tArbeitsordner\n"
                                  "232\tnicht lesbar\n"
                                  "250\tName\n"
                                  "699\tzurueckgezogen\n"
                                  "968\tErstellt\n"
                                  "969\tGespeichert\n"
                                  "970\tBytes\n"
                                  "971\tnoch ohne Datei\n"
                                  "1044\tMeldung 1044\n";

// A system function that answers what the test sets and counts its calls.
struct C_answering_function : C_system_function
{
    // Static because the table makes the objects through the factory and the test holds no pointer
    // to them. Functions 13, 16, 21 and 71 thus share one answer and one lastText; SetUp resets
    // the answer but not lastText.
    static inline int answer = 0;
    static inline int calls = 0;
    static inline std::string lastText;
    int execute(int, const char *text) override
    {
        ++calls;
        lastText = text ? text : "";
        return answer;
    }
};

C_system_function *makeAnswering(C_function_table *)
{
    return new C_answering_function;
}

// A function that works on a region: it keeps the box it is given.
struct C_region_function : C_system_function
{
    static inline C_box region;
    int executeWithBox(int, const C_box &box) override
    {
        region = box;
        return 0;
    }
};

C_system_function *makeRegion(C_function_table *)
{
    return new C_region_function;
}

// The launcher of system function 20 over the commands the test registers.
C_command_registry &testCommands()
{
    // Lives until the process ends, so a command registered by one test is still there in the
    // next; the tests use different numbers: 3, 5 and 294.
    static C_command_registry commands;
    return commands;
}

C_system_function *makeTestLauncher(C_function_table *controller)
{
    return new D_command_launcher(controller, testCommands());
}

struct C_fake_file_commands : C_file_commands_link
{
    C_string drawingPath() const override { return path; }
    C_string workingFolder() const override { return "/arbeit"; }
    C_string fileNameText(int k) const override { return ("name" + std::to_string(k)).c_str(); }
    bool pathNamesFile() const override { return pathSwitch; }
    void adoptFileNameText() override
    {
        path = fileNameText(1);
        pathSwitch = false;
    }

    C_string path;
    bool pathSwitch = false;
};

// A controller over the controller's own functions, the test launcher (20) and answering
// functions at 13, 16, 21 and 71, with a recording shell and file commands.
class ControllerTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", tableMessages);
        registerControllerFunctions(registry);
        registry.registerFunction(20, makeTestLauncher);
        for (int number : {13, 16, 21, 71})
            registry.registerFunction(number, makeAnswering);
        registry.registerFunction(2, makeRegion);
        setFileCommandsLink(&files);
        controller = std::make_unique<C_function_table>(registry);
        C_answering_function::answer = 0;
        engineJournal().clear();
    }
    void TearDown() override
    {
        controller.reset();
        setFileCommandsLink(nullptr);
        TempInstallation::TearDown();
    }

    // Starts a scripted automaton; the journal and the shell start empty afterwards.
    C_scripted_automaton start(const std::string &name, int replaceFlag,
                               const std::vector<std::pair<int, int>> &next)
    {
        // Each pair in next makes one state. {{1, 1}, {0, 0}} gives states 0 and 1, and an
        // accepted input in state 0 leads to state 1. A replaceFlag of 1 replaces the running
        // command, 0 suspends it until the new one ends.
        C_scripted_automaton scripted = scriptedAutomaton(name, replaceFlag, next);
        // The controller takes the command over and deletes it when it ends, so the pointers in
        // the returned struct hold only while the command lives.
        controller->startAutomaton(scripted.automaton);
        forget();
        return scripted;
    }

    void forget()
    {
        engineJournal().clear();
        shell.prompts.clear();
        shell.messages.clear();
        shell.longForms.clear();
    }

    C_scripted_shell shell;
    C_fake_file_commands files;
    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
};

TEST_F(ControllerTest, ANumberWithoutAFunctionShowsMessage49)
{
    for (int number : {140, -1, 0, 24, 131, 3}) {
        SCOPED_TRACE(number);
        shell.messages.clear();
        EXPECT_EQ(controller->call(number, 0, ""), 49);
        EXPECT_EQ(shell.messages, Texts{"keine Funktion"});
    }
}

TEST_F(ControllerTest, ABoxReachesAFunctionForARegionAndOtherFunctionsRunWithoutText)
{
    C_input_receiver &receiver = *controller;
    EXPECT_EQ(receiver.call(2, 1, C_box(1, 2, 3, 4)), 0);
    EXPECT_EQ(C_region_function::region, C_box(1, 2, 3, 4));

    C_answering_function::answer = 232;
    // A value the call must overwrite: an empty lastText afterwards shows that the function ran
    // without a text, not that it was never reached.
    C_answering_function::lastText = "unchanged";
    EXPECT_EQ(receiver.call(21, 1, C_box(1, 2, 3, 4)), 232);
    EXPECT_EQ(C_answering_function::lastText, "");
    EXPECT_EQ(shell.messages, Texts{"nicht lesbar"});
    EXPECT_EQ(receiver.call(24, 1, C_box(1, 2, 3, 4)), 49);
}

TEST_F(ControllerTest, FunctionTenRunsTheNumberedSettingsFunctions)
{
    EXPECT_EQ(controller->call(10, 3, ""), 0);
    EXPECT_EQ(settings().getCurrentPen(), 3);
}

TEST_F(ControllerTest, AFunctionsResultBecomesAMessageUnlessItIs0Or1)
{
    struct Case
    {
        int number;
        int answer;
        Texts messages;
        Texts prompts;
    };
    // Results 0 and 1 are silent and bring the running command's prompt back; the others show the
    // message of that number and no prompt. Function 68 is not registered by the fixture itself
    // but comes with the controller's own functions, and its result 34 does not depend on answer.
    const Case cases[] = {
        {21, 0, {}, {"prompt A0"}},
        {21, 1, {}, {"prompt A0"}},
        {21, 232, {"nicht lesbar"}, {}},
        {21, 1044, {"Meldung 1044"}, {}},
        {68, 0, {"nicht vorhanden"}, {}},
    };
    start("A", 1, {{0, 0}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        forget();
        C_answering_function::answer = c.answer;
        EXPECT_EQ(controller->call(c.number, 5, "text"), c.number == 68 ? 34 : c.answer);
        EXPECT_EQ(shell.messages, c.messages);
        EXPECT_EQ(shell.prompts, c.prompts);
    }
    EXPECT_EQ(C_answering_function::lastText, "text");
}

TEST_F(ControllerTest, TheRunningCommandsPreviewIsRemovedAroundMostFunctions)
{
    start("A", 1, {{0, 0}});
    // The first number after feedback is the mode: 1 removes the preview, 2 draws it, 3 does both.
    // Removal is expected twice, before and after the function, even for 24, which has no function
    // at all.
    const Texts removal{"A0.feedback 1 0,0"};
    struct Case
    {
        int number;
        Texts journal;
    };
    const Case cases[] = {
        {21, {removal[0], removal[0]}},
        {24, {removal[0], removal[0]}},
        {13, {}},
        {16, {}},
        {20, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        engineJournal().clear();
        controller->call(c.number, 500, "");
        EXPECT_EQ(engineJournal(), c.journal);
    }
}

TEST_F(ControllerTest, AFileCommandsResultAbove1000NamesAFileInTheLongMessageBox)
{
    // A result carries a file number in its thousands and a message in the rest: 3232 is file 3
    // and message 232. The two high rows lose only 8000: 9500 leaves 1500 yet names file 9, and
    // 12044 leaves 4044 with nothing before the colon.
    struct Case
    {
        int answer;
        int message;
        const char *shown;
    };
    const Case cases[] = {
        {3232, 232, "name3:\nnicht lesbar"},
        {9500, 1500, "name9:\n"}, // an entry the catalogue leaves unset
        {12044, 4044, ":\nMeldung null"},
    };
    start("A", 1, {{0, 0}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        forget();
        C_answering_function::answer = c.answer;
        EXPECT_EQ(controller->call(13, 0, ""), c.message);
        EXPECT_EQ(shell.messages, Texts{c.shown});
        EXPECT_EQ(shell.longForms, std::vector<bool>{true});
    }
}

TEST_F(ControllerTest, FileNameTextOneNamesTheDrawingWhileTheSwitchSaysSoAndBecomesItsPath)
{
    start("A", 1, {{0, 0}});
    // File 1, message 232. The first call finds the switch on and shows the drawing's path, then
    // adopts name1 and turns the switch off, so the second call with the same result shows another
    // name.
    C_answering_function::answer = 1232;
    files.path = "/z/alt.kvd";
    files.pathSwitch = true;
    controller->call(13, 0, "");
    controller->call(13, 0, "");
    EXPECT_EQ(shell.messages, (Texts{"/z/alt.kvd:\nnicht lesbar", "name1:\nnicht lesbar"}));
    EXPECT_EQ(files.path, "name1");
}

TEST_F(ControllerTest, WithoutARunningCommandAFileResultIsAPlainMessage)
{
    // With a command running this would be split into file 1 and message 44; without one the whole
    // number is looked up.
    C_answering_function::answer = 1044;
    EXPECT_EQ(controller->call(13, 0, ""), 1044);
    EXPECT_EQ(shell.messages, Texts{"Meldung 1044"});
    EXPECT_EQ(shell.longForms, std::vector<bool>{false});
}

TEST_F(ControllerTest, InputStepsTheRunningCommandAndShowsItsNextPrompt)
{
    C_scripted_automaton a = start("A", 1, {{1, 1}, {0, 0}});
    controller->input(1002, C_point(1, 2));
    // The old preview goes first, already at the new point. The point is collected before DoIt
    // runs, hence points 1, and the preview of the next state comes last.
    EXPECT_EQ(engineJournal(), (Texts{"A0.feedback 1 1,2", "A0.check 1002 1,2",
                                      "A0.DoIt 1002 1,2 points 1", "A1.feedback 2 1,2"}));
    EXPECT_EQ(shell.prompts, Texts{"prompt A1"});

    a.states[1].check->refuse = true;
    controller->input(1002, C_point(1, 2));
    EXPECT_EQ(a.automaton->getCurrentState(), 1);
    EXPECT_EQ(shell.prompts, (Texts{"prompt A1", "prompt A1"})) << "a refusal prompts again";
}

TEST_F(ControllerTest, TheControllersLettersNeverReachTheCommand)
{
    C_database database;
    setCurrentDatabase(&database);
    start("A", 1, {{0, 0}});
    for (char letter : std::string("CcEeHhPpVvZz"))
        controller->input(letter, C_point(0, 0));
    for (const std::string &line : engineJournal())
        EXPECT_EQ(line.find("check"), std::string::npos) << line;
    EXPECT_EQ(engineJournal(), (Texts{"A0.status", "A0.status"})) << "H asks for the status";
    ASSERT_EQ(shell.messages.size(), 6u);
    // rfind from position 0 can match only at the very start, so this tests a prefix. Capital and
    // small letter follow each other, so 0, 2 and 4 are the first of each pair of messages.
    EXPECT_EQ(shell.messages[0].rfind("   Erstellungsdatum: ", 0), 0u) << shell.messages[0];
    EXPECT_EQ(shell.messages[2], "Elemente: 1") << "the root counts itself";
    EXPECT_EQ(shell.messages[4], "   Tolvix 2013.1  rev. 3");
    EXPECT_EQ(shell.prompts.size(), 10u) << "every letter but H prompts again";
    // The current drawing is a local of this test, so the global pointer to it is dropped before
    // it is destroyed.
    setCurrentDatabase(nullptr);
}

TEST_F(ControllerTest, TheDrawingInformationListsTheFileOfTheDrawing)
{
    C_database database;
    database.getHeader().setName("Welle");
    setCurrentDatabase(&database);
    start("A", 1, {{0, 0}});

    // Three presses, three stages: no path, a path without a file behind it, and a file of five
    // bytes. The box then has 2, 5 and 6 lines, and the expected heights are 40 for each line: 80,
    // 200 and 240.
    controller->input('Z', C_point(0, 0));
    files.path = (root / "welle.kvd").c_str();
    controller->input('z', C_point(0, 0));
    // The stream is a temporary and closes at the end of this statement, so the five bytes are
    // written out before the next letter asks for the size.
    std::ofstream(root / "welle.kvd") << "12345";
    controller->input('z', C_point(0, 0));

    const std::string path = files.path.c_str();
    const std::string withoutSize = "Arbeitsordner: /arbeit\nDatei: " + path +
                                    "\nName: Welle\nErstellt: \nGespeichert: ";
    ASSERT_EQ(shell.textBoxes.size(), 3u);
    EXPECT_EQ(shell.textBoxes[0].text, "Arbeitsordner: /arbeit\nnoch ohne Datei");
    EXPECT_EQ(shell.textBoxes[0].height, 80);
    EXPECT_EQ(shell.textBoxes[1].text, withoutSize);
    EXPECT_EQ(shell.textBoxes[1].height, 200);
    EXPECT_EQ(shell.textBoxes[2].text, withoutSize + "\nBytes: 5");
    EXPECT_EQ(shell.textBoxes[2].x, 105);
    EXPECT_EQ(shell.textBoxes[2].y, 170);
    EXPECT_EQ(shell.textBoxes[2].width, 800);
    EXPECT_EQ(shell.textBoxes[2].height, 240);
    EXPECT_EQ(settings().getTextParams()->text, (withoutSize + "\nBytes: 5\n").c_str());
    EXPECT_EQ(settings().getTextParams()->lineCount, 6);
    setCurrentDatabase(nullptr);
}

TEST_F(ControllerTest, AnAnnouncedModifierRenewsItsPromptAfterEachInput)
{
    start("A", 1, {{0, 0}});
    C_pointer_modifier &modifier = pointerModifier();
    modifier.pendingLetter = 'L';
    modifier.promptText = "L=";
    modifier.prompt = std::make_unique<C_message>(modifier.promptText);
    controller->input('5', C_point(0, 0));
    EXPECT_EQ(shell.prompts, Texts{"L="});
}

TEST_F(ControllerTest, ASuspendingCommandResumesTheOneItInterruptedWhereItWas)
{
    C_scripted_automaton b = start("B", 1, {{1, 1}, {0, 0}});
    controller->input(1002, C_point(1, 1));
    // This position, not the point of the later input, is where B's preview must come back: 7,8 in
    // the last journal line.
    controller->pointerMoved(C_point(7, 8));
    C_scripted_automaton a = start("A", 0, {{0, 0}});
    EXPECT_EQ(controller->getSuspended(), b.automaton);
    EXPECT_EQ(controller->getRunning(), a.automaton);

    // A has a single step, so this input ends it. Its preview is drawn after DoIt, removed again,
    // and the command deleted before B comes back, still in state 1 with its one point.
    controller->input(1002, C_point(2, 2));
    EXPECT_EQ(controller->getRunning(), b.automaton);
    EXPECT_EQ(controller->getSuspended(), nullptr);
    EXPECT_EQ(b.automaton->getCurrentState(), 1);
    EXPECT_EQ(b.automaton->getData()->getPointCount(), 1);
    EXPECT_EQ(engineJournal(),
              (Texts{"A0.feedback 1 2,2", "A0.check 1002 2,2", "A0.DoIt 1002 2,2 points 1",
                     "A0.feedback 2 2,2", "A0.feedback 1 0,0", "A0.deleted",
                     "B1.feedback 2 7,8"}))
        << "the resumed preview is drawn at the last cursor";
    EXPECT_EQ(shell.prompts, (Texts{"prompt B1", "prompt B1"}));
}

TEST_F(ControllerTest, OnlyOneCommandIsSuspendedAndAReplacingCommandEndsBoth)
{
    C_scripted_automaton b = start("B", 1, {{0, 0}});
    start("A", 0, {{0, 0}});
    // Called directly, since start() would clear the journal under test. B already holds the one
    // place for a suspended command, so A is deleted instead of suspended.
    controller->startAutomaton(scriptedAutomaton("C", 0, {{0, 0}}).automaton);
    EXPECT_EQ(engineJournal(), (Texts{"A0.feedback 1 0,0", "A0.deleted", "C0.feedback 2 0,0"}));
    EXPECT_EQ(controller->getSuspended(), b.automaton);

    controller->input(1002, C_point(0, 0));
    EXPECT_EQ(controller->getRunning(), b.automaton) << "C's end resumes B";

    start("A", 0, {{0, 0}});
    controller->startAutomaton(scriptedAutomaton("D", 1, {{0, 0}}).automaton);
    EXPECT_EQ(engineJournal(), (Texts{"A0.feedback 1 0,0", "A0.deleted", "B0.deleted",
                                      "D0.feedback 2 0,0"}));
    EXPECT_EQ(controller->getSuspended(), nullptr);
}

// A step that starts command 5 through the launcher, as a handler step may.
struct C_launching_handler : C_recording_handler
{
    explicit C_launching_handler(C_function_table &controller)
        : C_recording_handler("L0"), controller(controller)
    {
    }
    // Replaces the command whose step is still running. The controller must keep that command, and
    // this handler with it, alive until DoIt returns: the journal line after the call is written
    // from inside the old step.
    short DoIt(C_asm_data *, C_point, int) override
    {
        controller.call(20, 5, "");
        engineJournal().push_back("L0.launched");
        return 0;
    }
    C_function_table &controller;
};

c_asm *makeOneState()
{
    return scriptedAutomaton("N", 1, {{0, 0}}).automaton;
}

TEST_F(ControllerTest, ACommandReplacedByItsOwnStepIsDeletedWhenTheStepIsOver)
{
    testCommands().registerCommand(5, makeOneState);
    auto *launching = new C_launching_handler(*controller);
    controller->startAutomaton(
        new c_asm(1, 1, {new C_asm_state(0, 0, nullptr, nullptr, launching, nullptr, nullptr)}));
    engineJournal().clear();
    controller->input(1002, C_point(0, 0));
    // N0 is drawn while the step of L0 is still under way; the deletion waits until after
    // L0.launched.
    EXPECT_EQ(engineJournal(), (Texts{"N0.feedback 2 0,0", "L0.launched", "L0.deleted"}));
    EXPECT_NE(controller->getRunning(), nullptr);
    EXPECT_EQ(controller->getRunning()->getStateCount(), 1);
}

TEST_F(ControllerTest, StartingNothingChangesNothing)
{
    C_scripted_automaton a = start("A", 1, {{0, 0}});
    EXPECT_EQ(controller->startAutomaton(nullptr), 0);
    EXPECT_EQ(controller->getRunning(), a.automaton);
    EXPECT_TRUE(engineJournal().empty());
}

TEST_F(ControllerTest, TheIdleCommandTakesPointsUntilTheFirstReplacingCommand)
{
    // The unary plus turns the lambda into a plain function pointer: the controller is given a way
    // to make a check, not a finished one.
    EXPECT_EQ(controller->createIdleAutomaton(+[]() { return new C_asm_check; }), 0);
    EXPECT_EQ(shell.prompts, Texts{"     "});
    c_asm *idle = controller->getRunning();
    EXPECT_EQ(idle->getReplaceFlag(), 1);
    EXPECT_EQ(idle->getStateCount(), 1);
    controller->input(1002, C_point(3, 3));
    EXPECT_EQ(idle->getCurrentState(), 0);
    EXPECT_EQ(idle->getData()->getPointCount(), 0);

    C_scripted_automaton a = start("A", 1, {{0, 0}});
    EXPECT_EQ(controller->getRunning(), a.automaton);
}

// Escape in the middle of a run starts the command again; Escape in its resting state with
// nothing collected ends it, its preview with it, and the idle command takes points again.
TEST_F(ControllerTest, AnEndKeyRestartsARunAndEndsACommandAtRest)
{
    controller->createIdleAutomaton(+[]() { return new C_asm_check; });
    C_scripted_automaton a = start("A", 1, {{1, 1}, {0, 0}});
    controller->input(1002, C_point(1, 1));
    forget();
    controller->input(keyEscape, C_point(0, 0));
    EXPECT_EQ(controller->getRunning(), a.automaton);
    EXPECT_EQ(a.automaton->getCurrentState(), 0);

    forget();
    controller->input(keyEscape, C_point(0, 0));
    EXPECT_EQ(engineJournal(), (Texts{"A0.feedback 1 0,0", "A0.deleted", "A1.deleted"}));
    ASSERT_NE(controller->getRunning(), nullptr);
    // One state tells the idle command from A, which has two.
    EXPECT_EQ(controller->getRunning()->getStateCount(), 1);
    EXPECT_EQ(shell.prompts.back(), "     ");
}

TEST_F(ControllerTest, ARestartBeginsTheRunningCommandAnew)
{
    C_scripted_automaton a = start("A", 1, {{1, 1}, {0, 0}});
    controller->input(1002, C_point(1, 1));
    forget();
    // The preview of the state being left is removed before that of state 0 is drawn, and the
    // collected point is dropped.
    controller->restartAutomaton();
    EXPECT_EQ(a.automaton->getCurrentState(), 0);
    EXPECT_EQ(a.automaton->getData()->getPointCount(), 0);
    EXPECT_EQ(engineJournal(), (Texts{"A1.feedback 1 0,0", "A0.feedback 2 0,0"}));
    EXPECT_EQ(shell.prompts, Texts{"prompt A0"});
}

c_asm *makeChain()
{
    rightAngleMode = 1; // as the line-chain commands do while they are built
    return scriptedAutomaton("K", 1, {{0, 0}}).automaton;
}

c_asm *makeSuspending()
{
    return scriptedAutomaton("S", 0, {{0, 0}}).automaton;
}

TEST_F(ControllerTest, ALineChainKeepsItsRightAnglesAcrossOtherCallsAndSuspension)
{
    // The mode is a global that makeChain sets and makeSuspending leaves alone. The 0 during the
    // suspension and the 1 after it must therefore come from the controller's side, which has to
    // keep the mode with the command it was built for.
    testCommands().registerCommand(3, makeChain);
    testCommands().registerCommand(294, makeSuspending);
    EXPECT_EQ(controller->call(20, 3, ""), 0);
    EXPECT_EQ(rightAngleMode, 1);

    controller->call(21, 0, "");
    EXPECT_EQ(rightAngleMode, 1) << "a redraw in the middle of the chain";

    controller->call(20, 294, "");
    EXPECT_EQ(rightAngleMode, 0) << "the suspending command does not bind its points";
    controller->input(1002, C_point(0, 0));
    EXPECT_EQ(rightAngleMode, 1) << "the resumed chain binds them again";
}

// One modifier and one move: cursor is the raw position, adjusted the expected one. value is a
// coordinate or a length, but for W and w an angle in degrees, which the test turns into radians.
struct PointerCase
{
    const char *name;
    int16_t letter;
    double value;
    bool rotated;
    C_point cursor;
    C_point adjusted;
};

void PrintTo(const PointerCase &c, std::ostream *out)
{
    *out << c.name;
}

class PointerModifierTest : public ControllerTest, public ::testing::WithParamInterface<PointerCase>
{
};

TEST_P(PointerModifierTest, TheActiveModifierBindsThePointer)
{
    const PointerCase &c = GetParam();
    const double degree = std::numbers::pi / 180;
    settings().setOriginPoint(C_point(0, 0));
    // The rotation is 0, so the axes keep their directions; that it is set at all is what makes L
    // snap to the nearest axis.
    if (c.rotated)
        settings().setCoordRotation(0);
    start("A", 1, {{0, 0}});
    C_pointer_modifier &modifier = pointerModifier();
    modifier.activeLetter = c.letter;
    modifier.value = c.letter == 'W' || c.letter == 'w' ? c.value * degree : c.value;
    modifier.latestPoint = C_point(1, 1);
    modifier.linePoint = C_point(0, 1);
    modifier.lineAngle = 0;

    controller->pointerMoved(c.cursor);
    EXPECT_EQ(shell.coordinateTexts.size(), 1u) << "the status line shows the cursor";
    EXPECT_NEAR(controller->getCursor().x, c.adjusted.x, 1e-9);
    EXPECT_NEAR(controller->getCursor().y, c.adjusted.y, 1e-9);
    ASSERT_EQ(engineJournal().size(), 1u);
    EXPECT_EQ(engineJournal()[0].rfind("A0.feedback 3 ", 0), 0u) << "remove and draw";
}

// A direction of 50 degrees is 40 from the y axis and 50 from the x axis, so the snap for a length
// of 10 gives (0, 10).
const double cos50 = std::cos(50 * std::numbers::pi / 180);
const double sin50 = std::sin(50 * std::numbers::pi / 180);

// L keeps the direction and sets the distance from the origin: (3, 4) is 5 away, so 10 doubles it
// to (6, 8). l measures from the latest point (1, 1): (1, 5) with 2 gives (1, 3). W puts the
// cursor on a line through the origin, w on one through the latest point: at 90 degrees (3, 4)
// becomes (1, 4). Near an axis, the rotated L drops the smaller coordinate and keeps the sign of
// the larger: (-3, -0.5) with 5 gives (-5, 0).
INSTANTIATE_TEST_SUITE_P(
    Letters, PointerModifierTest,
    ::testing::Values(PointerCase{"none", 0, 0, false, {3, 4}, {3, 4}},
                      PointerCase{"X", 'X', 25, false, {3, 4}, {25, 4}},
                      PointerCase{"y", 'y', -2, false, {3, 4}, {3, -2}},
                      PointerCase{"W", 'W', 0, false, {3, 4}, {3, 0}},
                      PointerCase{"w", 'w', 90, false, {3, 4}, {1, 4}},
                      PointerCase{"a", 'a', 0, false, {3, 4}, {3, 1}},
                      PointerCase{"L", 'L', 10, false, {3, 4}, {6, 8}},
                      PointerCase{"L rotated", 'L', 10, true, {10 * cos50, 10 * sin50}, {0, 10}},
                      PointerCase{"L rotated, near x", 'L', 5, true, {3, 0.5}, {5, 0}},
                      PointerCase{"L rotated, near -x", 'L', 5, true, {-3, -0.5}, {-5, 0}},
                      PointerCase{"L rotated, near -y", 'L', 5, true, {0.5, -3}, {0, -5}},
                      PointerCase{"l", 'l', 2, false, {1, 5}, {1, 3}}),
    [](const auto &info) {
        // GoogleTest wants unique names of letters, digits and underscores. "L rotated, near -x"
        // has index 9 and becomes L_rotated__near__x_9; the index keeps names apart that differ
        // only in punctuation. The cast is needed because isalnum is undefined for negative values
        // other than EOF.
        std::string name;
        for (char ch : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name + "_" + std::to_string(info.index);
    });

TEST_F(ControllerTest, AModifierHoldsThePointerUntilAnEventUsesItUp)
{
    start("A", 1, {{0, 0}});
    pointerModifier().activeLetter = 'X';
    pointerModifier().value = 25;
    // X holds over several moves: 3 and 5 both become 25, while y follows freely. The input uses
    // it up, so the same move afterwards gives 5.
    controller->pointerMoved(C_point(3, 4));
    controller->pointerMoved(C_point(5, 6));
    EXPECT_EQ(controller->getCursor(), C_point(25, 6));
    controller->input(1002, C_point(25, 6));
    controller->pointerMoved(C_point(5, 6));
    EXPECT_EQ(controller->getCursor(), C_point(5, 6));
}

TEST_F(ControllerTest, ThePreviewFollowsTheGridPointAClickWouldGive)
{
    start("A", 1, {{0, 0}});
    grid().switchOn();
    // Rounding to whole numbers would give 3,3; the expected 2,4 shows the grid at work.
    controller->pointerMoved(C_point(2.9, 3.1));
    grid().switchOff();
    EXPECT_EQ(engineJournal(), Texts{"A0.feedback 3 2,4"});
}

TEST_F(ControllerTest, RelativeCoordinatesOfThePointerCountFromTheLatestPointEntered)
{
    settings().setRelativeCoordinates(1);
    pointerModifier().latestPoint = C_point(10, 0);
    // 12 - 10 = 2 and 5 - 0 = 5. The test starts no command: the status line is written all the
    // same.
    controller->pointerMoved(C_point(12, 5));
    ASSERT_EQ(shell.coordinateTexts.size(), 1u);
    EXPECT_NE(shell.coordinateTexts[0].find("x=   2.00"), std::string::npos)
        << shell.coordinateTexts[0];
    EXPECT_NE(shell.coordinateTexts[0].find("y=   5.00"), std::string::npos);
}

// The installed catalogue (beside the test program) has the controller's texts.
TEST_F(ControllerTest, TheShippedCatalogueHasTheControllersMessages)
{
    // The variable goes first, then the folders, then the catalogue, so that the texts are looked
    // up in the installed place and not in the table that SetUp wrote. Entries 0, 232 and 1044 of
    // that table are not asked for here.
    unsetenv("TOLVIX");
    resetFolders();
    resetCatalogue();
    for (int n : {34, 40, 49, 59, 157, 250, 699, 968, 969, 970, 971})
        EXPECT_STRNE(C_message(n).getText(), "") << n;
}

} // namespace

namespace {

// Qt ends the process with exit() when the display goes away: the drawing is destroyed among the
// statics, after the controller's own, and its elements still tell their loss to the controller.
TEST(ControllerAtExitTest, ADrawingDestroyedAtExitAfterTheControllersStaticsEndsCleanly)
{
    // The child starts the test program anew instead of going on from a fork, so statics made by
    // earlier tests do not exist there and cannot disturb the order of destruction set up below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit destroys the statics in reverse order of their making: first those that building
    // the controller brought about, then the drawing, then the controller. The group gives the
    // drawing an element to lose. A crash on the way would keep the child from ending with code 0.
    EXPECT_EXIT(
        {
            // The holders first, so that the statics the controller makes go before them.
            static std::unique_ptr<C_function_table> controller;
            static std::unique_ptr<C_database> drawing;
            drawing = std::make_unique<C_database>();
            drawing->add(new C_group);
            controller = std::make_unique<C_function_table>();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
