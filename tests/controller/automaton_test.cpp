/*
 * Drives a c_asm automaton through scripted states and compares the journal they write with the
 * exact order of calls expected. One step removes the preview, asks the state's check, runs its
 * handler and draws the next state's preview; a refusal ends it after the check. The points,
 * elements and values collected on the way live in C_asm_data, whose point stack and element list
 * are tested on their own at the end. The journal, the pointer modifier and the surface state are
 * shared between tests, so each test clears or presets what it compares.
 */
#include "controller/automaton.h"
#include "controller/neighbour_links.h"
#include "devices/surface_state.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"
#include "support/error_trap.h"
#include "support/scripted_automaton.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// A three-state automaton: state 0 goes to 1 on 0 and to 2 on 1; states 1 and 2 go back to 0.
struct EngineTest : ::testing::Test
{
    // The unique_ptr owns the automaton, while scripted.automaton goes on holding the same raw
    // pointer and must not be used once the owner has been reset. The journal is emptied last, so
    // a test starts with nothing written during construction.
    EngineTest()
    {
        scripted = scriptedAutomaton("A", 1, {{1, 2}, {0, 0}, {0, 0}});
        automaton.reset(scripted.automaton);
        engineJournal().clear();
    }
    // Tests leave letters in the shared pointer modifier, and a leftover activeLetter would change
    // the event code that the next test's handler receives.
    ~EngineTest() override { resetPointerModifier(); }

    C_scripted_state &state(int i) { return scripted.states[static_cast<size_t>(i)]; }

    // Members are destroyed in reverse order, so the automaton goes first and the shell is still
    // there while the states are deleted.
    C_scripted_shell shell;
    C_scripted_automaton scripted;
    std::unique_ptr<c_asm> automaton;
};

// The result of step() is the index of the state reached. The handler's entry already says "points
// 1", so the point is stored before DoIt runs and a handler can read its own event's point from
// the data.
TEST_F(EngineTest, AStepRemovesThePreviewChecksRunsTheHandlerAndDrawsTheNextStatesPreview)
{
    // Cleared first, so the 1 found afterwards must come from the step.
    surfaceState().previewFresh = 0;
    EXPECT_EQ(automaton->step(1002, C_point(1, 2)), 1);
    EXPECT_EQ(engineJournal(), (Journal{"A0.feedback 1 1,2", "A0.check 1002 1,2",
                                        "A0.DoIt 1002 1,2 points 1", "A1.feedback 2 1,2"}));
    EXPECT_EQ(surfaceState().previewFresh, 1);
    EXPECT_EQ(automaton->getData()->getPointCount(), 1);
    EXPECT_TRUE(shell.prompts.empty()) << "the controller shows the new prompt, not the engine";

    // Coming back to state 0 completes the run: the input is discarded, the value kept.
    automaton->getData()->setValue(7.5);
    // Both next states of state 1 are 0, so this second step ends the run whatever its handler
    // answers.
    EXPECT_EQ(automaton->step(1003, C_point(3, 4)), 0);
    EXPECT_EQ(automaton->getData()->getPointCount(), 0);
    EXPECT_EQ(automaton->getData()->getValue(), 7.5);
}

// A refusal returns -1 and the journal has no DoIt entry. The one point counted is that of the
// accepted first step; the refused 5,6 is not stored. The preview still has to be redrawn, because
// it was removed before the check was asked.
TEST_F(EngineTest, ARefusedEventKeepsStateInputAndModifierAndRedrawsThePreviewWhereItWas)
{
    automaton->step(1002, C_point(1, 2));
    state(1).check->refuse = true;
    pointerModifier().activeLetter = 'X';
    engineJournal().clear();

    EXPECT_EQ(automaton->step(1001, C_point(5, 6)), -1);
    EXPECT_EQ(engineJournal(),
              (Journal{"A1.feedback 1 5,6", "A1.check 1001 5,6", "A1.feedback 2 5,6"}));
    EXPECT_EQ(automaton->getCurrentState(), 1);
    EXPECT_EQ(automaton->getData()->getPointCount(), 1);
    EXPECT_EQ(pointerModifier().activeLetter, 'X');
}

// The removal and the check see the raw 9.7,20.2. From the handler on, the snapped 10,20 is used,
// and this is also the point that is stored.
TEST_F(EngineTest, ACheckThatSnapsHandsTheMovedPointToTheHandlerAndTheFeedback)
{
    state(0).check->snapTo = C_point(10, 20);
    automaton->step(1002, C_point(9.7, 20.2));
    EXPECT_EQ(engineJournal(), (Journal{"A0.feedback 1 9.7,20.2", "A0.check 1002 9.7,20.2",
                                        "A0.DoIt 1002 10,20 points 1", "A1.feedback 2 10,20"}));
    EXPECT_EQ(*automaton->getData()->getPoint(0), C_point(10, 20));
}

// Answers 0 and 1 index the two next states: from state 0 they lead to 1 and 2 and keep the point.
// The answers -1, 2 and 459 lead back to state 0 with no points left.
TEST_F(EngineTest, TheHandlersAnswerChoosesTheNextStateAndAnyOtherAnswerRestartsTheCommand)
{
    struct Case
    {
        short answer;
        int state;
        int points;
    };
    for (Case c : {Case{0, 1, 1}, Case{1, 2, 1}, Case{-1, 0, 0}, Case{2, 0, 0}, Case{459, 0, 0}}) {
        SCOPED_TRACE(c.answer);
        automaton->reset();
        // This has to follow reset(), which itself shows the prompt of state 0.
        shell.prompts.clear();
        state(0).handler->answer = c.answer;
        EXPECT_EQ(automaton->step(1002, C_point(1, 1)), c.state);
        EXPECT_EQ(automaton->getData()->getPointCount(), c.points);
        EXPECT_EQ(shell.prompts, c.state == 0 ? Journal{"prompt A0"} : Journal{})
            << "a restart shows state 0's prompt";
    }
}

TEST_F(EngineTest, AnEventTakenUnderAModifierReachesTheHandlerAsCode1000AndUsesTheModifierUp)
{
    pointerModifier().activeLetter = 'L';
    automaton->step(1002, C_point(1, 1));
    // A step writes four entries, feedback, check, DoIt and feedback, so the handler's entry is
    // number 2 for the first step and number 6 for the second.
    EXPECT_EQ(engineJournal()[2], "A0.DoIt 1000 1,1 points 1");
    EXPECT_EQ(pointerModifier().activeLetter, 0);

    automaton->step(1002, C_point(1, 1));
    EXPECT_EQ(engineJournal()[6], "A1.DoIt 1002 1,1 points 2");
}

TEST_F(EngineTest, ARestartClearsInputAndModifierAndShowsStateZerosPromptAndPreview)
{
    struct RecordingWindow : C_main_window_link
    {
        void resetDragMode() override { ++resets; }
        int resets = 0;
    } window;
    setMainWindowLink(&window);

    // This sets the cursor that the restart uses again. The step at 1,1 draws previews too but
    // does not replace it, so the restart draws at 4,5.
    automaton->feedback(C_point(4, 5), 3);
    automaton->step(1002, C_point(1, 1));
    C_pointer_modifier &modifier = pointerModifier();
    modifier.pendingLetter = 'W';
    modifier.activeLetter = 'X';
    modifier.value = 2.5;
    modifier.promptText = "W=";
    modifier.prompt = std::make_unique<C_message>(modifier.promptText);
    engineJournal().clear();
    // Zeroed just before the restart, so that calls made by the feedback or the step are not
    // counted.
    window.resets = 0;

    automaton->reset();
    EXPECT_EQ(automaton->getCurrentState(), 0);
    EXPECT_EQ(automaton->getData()->getPointCount(), 0);
    EXPECT_EQ(shell.prompts, Journal{"prompt A0"});
    EXPECT_EQ(engineJournal(), Journal{"A0.feedback 2 4,5"}) << "the cursor of the last feedback";
    EXPECT_EQ(window.resets, 1);
    EXPECT_EQ(modifier.pendingLetter, 0);
    EXPECT_EQ(modifier.activeLetter, 0);
    EXPECT_EQ(modifier.prompt, nullptr);
    // The letters and the prompt are cleared, but the modifier's value outlives the restart.
    EXPECT_EQ(modifier.value, 2.5);
    // The window is a local object, so the link must be taken back before the test returns or it
    // would point to a dead object.
    setMainWindowLink(nullptr);
}

TEST_F(EngineTest, DeletingTheAutomatonDeletesEveryStatesObjectsOnce)
{
    // This leaves the fixture's pointer null, so nothing is deleted a second time when the fixture
    // goes.
    automaton.reset();
    EXPECT_EQ(engineJournal(), (Journal{"A0.deleted", "A1.deleted", "A2.deleted"}));
}

TEST_F(EngineTest, StatusAndPromptAreThoseOfTheCurrentState)
{
    automaton->step(1002, C_point(0, 0));
    engineJournal().clear();
    automaton->status();
    automaton->showPrompt();
    EXPECT_EQ(engineJournal(), Journal{"A1.status"});
    EXPECT_EQ(shell.prompts, Journal{"prompt A1"});
}

class EngineRotationTest : public TempInstallation
{
};

TEST_F(EngineRotationTest, ARestartGivesBackTheRotationAPointInputSaved)
{
    C_scripted_shell shell;
    std::unique_ptr<c_asm> automaton(scriptedAutomaton("R", 1, {{0, 0}}).automaton);
    // With the rotation off beforehand, the 0.5 found after the restart can only come from the
    // saved value.
    settings().clearCoordRotation();
    pointerModifier().rotationSaved = 1;
    pointerModifier().savedRotation = 0.5;

    automaton->reset();
    EXPECT_TRUE(settings().isCoordRotated());
    EXPECT_EQ(settings().getCoordRotation(), 0.5);
    EXPECT_EQ(pointerModifier().rotationSaved, 0);
    EXPECT_EQ(pointerModifier().savedRotation, 0.0);
    // This fixture has no destructor that resets the modifier, unlike EngineTest, so the test does
    // it by hand.
    resetPointerModifier();
}

// A state with its two next states and null for all five objects, for tests that need just the
// shape of the automaton.
C_asm_state *plainState(int next0 = 0, int next1 = 0)
{
    return new C_asm_state(next0, next1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The second argument is the number of states. A list longer than it gives 30; a missing or null
// state, or a count of 0, gives 31; a next state outside the list gives 37, as with index 2 where
// just 0 and 1 exist.
TEST(Automaton, AStateListThatDoesNotMatchTheCountIsAnInternalError)
{
    EXPECT_INTERNAL_ERROR(c_asm(1, 1, {plainState(), plainState()}), "c_asm (Constructor)", 30);
    EXPECT_INTERNAL_ERROR(c_asm(1, 2, {plainState(), nullptr}), "c_asm (Constructor)", 31);
    EXPECT_INTERNAL_ERROR(c_asm(1, 2, {plainState()}), "c_asm (Constructor)", 31);
    EXPECT_INTERNAL_ERROR(c_asm(1, 0, {}), "c_asm (Constructor)", 31);
    EXPECT_INTERNAL_ERROR(c_asm(1, 2, {plainState(0, 2), plainState()}), "c_asm (Constructor)",
                          37);
    // A null after the counted states is accepted as the end of the list and is not counted.
    c_asm terminated(0, 1, {plainState(), nullptr});
    EXPECT_EQ(terminated.getStateCount(), 1);
    EXPECT_EQ(terminated.getReplaceFlag(), 0);
}

TEST(Automaton, AStateWithoutObjectsTakesEveryEventAndGoesToItsFirstNextState)
{
    C_scripted_shell shell;
    c_asm automaton(1, 2, {plainState(1, 1), plainState()});
    automaton.reset();
    EXPECT_EQ(automaton.step(1002, C_point(1, 1)), 1);
    automaton.feedback(C_point(2, 2), 3);
    automaton.status();
    automaton.showPrompt();
    EXPECT_TRUE(shell.prompts.empty());
}

TEST(Automaton, ANewFeedbackMarksThePreviewFresh)
{
    surfaceState().previewFresh = 0;
    C_asm_feedback feedback;
    EXPECT_EQ(surfaceState().previewFresh, 1);
}

// With three points the valid indexes are 0 for the latest to 2 for the first; 3 and -1 are
// internal errors.
TEST(AsmData, ThePointstackCountsFromTheLatestPoint)
{
    C_asm_data data;
    data.pushPoint(C_point(1, 1)).pushPoint(C_point(2, 2)).pushPoint(C_point(3, 3));
    EXPECT_EQ(data.getPointCount(), 3);
    EXPECT_EQ(*data.getPoint(0), C_point(3, 3));
    EXPECT_EQ(*data.getPoint(2), C_point(1, 1));
    EXPECT_INTERNAL_ERROR(data.getPoint(3), "C_asm_data, Pointstack", 37);
    EXPECT_INTERNAL_ERROR(data.getPoint(-1), "C_asm_data, Pointstack", 37);
}

TEST(AsmData, ClearDiscardsPointsElementsAndTypedValuesButKeepsTheValue)
{
    C_asm_data data;
    int element = 0;
    data.pushPoint(C_point(1, 1));
    data.appendElement(reinterpret_cast<C_geometric *>(&element));
    data.addTypedValues(1);
    data.setValue(2.0);
    data.clear();
    EXPECT_EQ(data.getPointCount(), 0);
    EXPECT_TRUE(data.getElementList()->isEmpty());
    EXPECT_EQ(data.getTypedValues(), 0);
    EXPECT_EQ(data.getValue(), 2.0);
}

// Elements stand in by address only: the lists never look at them.
struct AsmDataElements : ::testing::Test
{
    C_geometric *element(int i) { return reinterpret_cast<C_geometric *>(&storage[i]); }

    // The list passes pointers to its entries, not the entries, hence one dereference before
    // comparing. All elements lie in one array, so the address order is the index order.
    static int byAddress(const void *a, const void *b)
    {
        const auto *x = *static_cast<const char *const *>(a);
        const auto *y = *static_cast<const char *const *>(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }

    std::vector<C_geometric *> contents(C_asm_data &data)
    {
        std::vector<C_geometric *> found;
        auto it = data.newElementIterator();
        while (C_geometric *e = it->next())
            found.push_back(e);
        return found;
    }

    int storage[4] = {};
    C_asm_data data;
    C_tlist<C_geometric> other;
};

TEST_F(AsmDataElements, AnEmptyListTakesAllOfTheOther)
{
    other.append(element(1));
    other.append(element(2));
    data.addElements(&other, byAddress);
    EXPECT_EQ(contents(data), (std::vector{element(1), element(2)}));
    EXPECT_TRUE(other.isEmpty());
}

// The other list is emptied even when its element was a duplicate and nothing was added.
TEST_F(AsmDataElements, ASingleElementGoesToTheFrontUnlessTheListHoldsItAlready)
{
    data.appendElement(element(1));
    other.append(element(2));
    data.addElements(&other, byAddress);
    EXPECT_EQ(contents(data), (std::vector{element(2), element(1)}));

    other.append(element(1));
    data.addElements(&other, byAddress);
    EXPECT_EQ(contents(data), (std::vector{element(2), element(1)}));
    EXPECT_TRUE(other.isEmpty());
}

// Merging 1, 3 with 1, 2 leaves 3, 2, 1: the shared entry appears once, and the result runs from
// the highest address to the lowest.
TEST_F(AsmDataElements, SeveralElementsAreMergedWithEqualEntriesKeptOnce)
{
    data.appendElement(element(1));
    data.appendElement(element(3));
    other.append(element(1));
    other.append(element(2));
    data.addElements(&other, byAddress);
    EXPECT_EQ(contents(data), (std::vector{element(3), element(2), element(1)}));
    EXPECT_TRUE(other.isEmpty());
}

TEST_F(AsmDataElements, TakeAndInsertWorkAtTheFront)
{
    data.appendElement(element(1));
    data.insertElement(element(2));
    EXPECT_EQ(data.takeElement(), element(2));
    EXPECT_EQ(data.takeElement(), element(1));
    // Taking from an empty list gives null and is no error.
    EXPECT_EQ(data.takeElement(), nullptr);
}

} // namespace
