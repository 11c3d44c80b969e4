/*
 * Runs a command as a chain of states, one input event at a time. For each event step removes the
 * preview, lets the state's check take or refuse the input, runs the handler and enters the state
 * its answer selects. The collected data is shared by all states of a run and cleared whenever
 * state 0 is entered.
 */
#include "controller/automaton.h"

#include "controller/neighbour_links.h"
#include "devices/key_codes.h"
#include "devices/surface_state.h"
#include "foundation/error_hook.h"
#include "settings/pointer_modifier.h"

#include <utility>

short C_asm_check::check(C_asm_data *, C_point *, short)
{
    return 0;
}

C_asm_feedback::C_asm_feedback()
{
    surfaceState().previewFresh = 1;
}

void C_asm_feedback::feedback(C_asm_data *, C_point, unsigned char) {}

void C_asm_status::status() {}

C_asm_state::C_asm_state(int nextOn0, int nextOn1, C_asm_check *check, C_asm_feedback *feedback,
                         A_handler *handler, C_asm_status *status, C_message *prompt)
    : nextOn0(nextOn0), nextOn1(nextOn1), check(check), feedback(feedback), handler(handler),
      status(status), prompt(prompt)
{
}

namespace {

constexpr const char *constructorLocation = "c_asm (Constructor)";

bool isStateIndex(int index, int n)
{
    return index >= 0 && index < n;
}

short runCheck(C_asm_state &s, C_asm_data *data, C_point *cursor, short code)
{
    return s.check ? s.check->check(data, cursor, code) : 0;
}

void runFeedback(C_asm_state &s, C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (s.feedback)
        s.feedback->feedback(data, cursor, mode);
}

short runHandler(C_asm_state &s, C_asm_data *data, C_point cursor, short code)
{
    return s.handler ? s.handler->DoIt(data, cursor, code) : 0;
}

void showPromptOf(C_asm_state &s)
{
    if (s.prompt)
        s.prompt->showPrompt();
}

} // namespace

c_asm::c_asm(int replaceFlag, int n, const std::vector<C_asm_state *> &records)
    : replaceFlag(replaceFlag)
{
    // Every record is owned at once, so none is lost when a faulty list is reported.
    bool missingState = n < 1;
    bool surplusState = false;
    int read = 0;
    for (C_asm_state *record : records) {
        if (read < n) {
            missingState = missingState || !record;
            ++read;
        } else if (!record) {
            // A null after the first n records ends the list, so with n = 2 the records {a, b,
            // null} are accepted.
            break;
        } else {
            surplusState = true;
        }
        states.emplace_back(record);
    }
    if (missingState || read < n)
        fatalError(constructorLocation, 31);
    if (surplusState)
        fatalError(constructorLocation, 30);
    // Checked once here, so that currentState can index the states without a test of its own.
    for (const auto &s : states)
        if (!isStateIndex(s->nextOn0, n) || !isStateIndex(s->nextOn1, n))
            fatalError(constructorLocation, 37);
}

c_asm::~c_asm()
{
    states.clear();
    data.clear();
}

void c_asm::reset()
{
    // State and data are set back first, because the prompt and the preview below belong to state
    // 0 and must not see old input.
    current = 0;
    data.clear();
    showPromptOf(currentState());
    mainWindowLink().resetDragMode();
    runFeedback(currentState(), &data, cursor, feedbackDraw);
    C_pointer_modifier &modifier = pointerModifier();
    modifier.clearLetters();
    modifier.endRotationSuspension();
}

int c_asm::step(short code, C_point eventCursor)
{
    C_asm_state &s = currentState();
    runFeedback(s, &data, eventCursor, feedbackRemove);
    // A key comes with the point of the surface's corner: the preview after it stays at the
    // pointer.
    const bool byKey = !isButtonCode(code);
    // The check gets the address of the cursor and may move it; preview and handler then use the
    // moved point. A refusal draws the removed preview again and runs no handler.
    if (runCheck(s, &data, &eventCursor, code) != 0) {
        runFeedback(s, &data, byKey ? cursor : eventCursor, feedbackDraw);
        return -1;
    }
    C_pointer_modifier &modifier = pointerModifier();
    // The modifier letter counts for one taken event: the handler sees inputModified instead of
    // the real code, and the letter is cleared. A refused event leaves it in force.
    if (modifier.activeLetter != 0) {
        code = inputModified;
        modifier.activeLetter = 0;
    }
    const short answer = runHandler(s, &data, eventCursor, code);
    // An answer other than 0 or 1 abandons the run and restarts the command.
    if (answer == 0 || answer == 1)
        enterState(answer == 0 ? s.nextOn0 : s.nextOn1);
    else
        reset();
    mainWindowLink().resetDragMode();
    surfaceState().previewFresh = 1;
    // The state is looked up again, since the handler's answer may have changed it; s still means
    // the state that took the event.
    runFeedback(currentState(), &data, byKey ? cursor : eventCursor, feedbackDraw);
    return current;
}

void c_asm::enterState(int next)
{
    current = next;
    // A step from state 0 to itself also clears the data, which is how a command with one state
    // ends each run.
    if (current == 0)
        data.clear();
}

void c_asm::feedback(C_point at, unsigned char mode)
{
    // Only this call stores the pointer's position; step falls back on it for events that come
    // from keys.
    cursor = at;
    runFeedback(currentState(), &data, cursor, mode);
}

void c_asm::status()
{
    if (currentState().status)
        currentState().status->status();
}

void c_asm::showPrompt()
{
    showPromptOf(currentState());
}
