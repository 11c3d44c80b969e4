#pragma once

#include "controller/automaton.h"
#include "controller/system_function_registry.h"
#include "devices/input_receiver.h"
#include "foundation/geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class C_geometric;
enum class T_element_loss;

// Set while the running command binds the points of its line chain to the right angles of the
// coordinate system (the point inputs read it). Every system-function call clears it; the
// controller sets it again from the command that runs afterwards.
extern int16_t rightAngleMode;

// The message of a result above 1000: the rest after the file-name code (the thousands digit),
// above 9000 the result less 8000. Smaller results are the message themselves.
inline int messageOfResult(int result)
{
    if (result <= 1000)
        return result;
    return result <= 9000 ? result % 1000 : result - 8000;
}

// Starts command `command` through the command launcher (function 20) with the text as its
// argument; answers the launcher's result, 0 without a controller.
int startCommand(C_function_table *controller, int command, const char *text);

// The controller: the single receiver of the program's input. Pointer motion goes, adjusted by
// the coordinate modifier, to the running command's preview; input events go to the running
// command automaton, except a few letter keys the controller answers itself; numbered system
// functions are called through its table, and their results become messages. It owns the
// running command and at most one suspended command.
//
// A command keeps the elements it picked from one step to the next. When a system function takes
// one of them out of the drawing or frees it, the command holding it starts again (the running
// one) or is dropped (the suspended one) as the function ends; so is a suspended command whose
// element the running command's step took away. No step follows such an element.
class C_function_table : public C_input_receiver
{
public:
    // Builds the table of system functions from the registry.
    explicit C_function_table(
        const C_system_function_registry &functions = systemFunctionRegistry());
    ~C_function_table() override;
    C_function_table(const C_function_table &) = delete;
    C_function_table &operator=(const C_function_table &) = delete;

    // The command that runs until the first real command replaces it, and again whenever the
    // commands end: one state that takes points through an input check the maker gives (the
    // program's point input) and does nothing with them, prompt five blanks. Answers 0.
    int createIdleAutomaton(C_asm_check *(*makePointInput)());

    // Pointer motion: the cursor adjusted by the active coordinate modifier and snapped to the
    // drawing grid is shown in the status line and goes to the running command's preview.
    // Answers 0.
    int pointerMoved(C_point cursor) override;
    // A button or key: the letters C, E, H, P, V and Z (either case) are answered here; Escape
    // and Backspace end the run of the running command, which starts again in state 0 (a line
    // chain ends there, its lines stay; the collected points and a typed entry under way go);
    // a replacing command that waits in state 0 with nothing collected ends, its preview with
    // it, and the idle command follows. Any other code is a step of the running command. The end
    // of a suspending command resumes the suspended one.
    void input(short code, C_point cursor) override;
    // Runs system function `number` with code and text: 0, 1 or the message number shown.
    int call(int number, int code, const char *text) override;
    // The same with a box in place of the text (the redraw of a region).
    int call(int number, int code, const C_box &box) override;

    // Makes the automaton the running command (null changes nothing): one with replace flag 1
    // discards the running and the suspended command; one with flag 0 suspends the running
    // command, or discards it when one is suspended already. Answers 0.
    int startAutomaton(c_asm *automaton);
    // The suspended command runs again where it was interrupted; the running one is discarded.
    void resumeAutomaton();
    // The running command starts again in state 0.
    void restartAutomaton();
    // The suspended command is discarded: nothing resumes it any more.
    void dropSuspendedAutomaton();
    // The running and the suspended command end, the running one's preview with it; the idle
    // command takes points again.
    void endAutomata();
    // Shows catalogue message n in the short message box.
    void showMessage(int n);

    c_asm *getRunning() const { return running.get(); }
    c_asm *getSuspended() const { return suspended.get(); }
    // The last pointer position after the modifier's adjustment.
    C_point getCursor() const { return cursor; }

private:
    class C_input_step;

    C_system_function *functionAt(int number) const;
    int run(int number, const std::function<int(C_system_function &)> &execute);
    void removePreview(int number);
    int showFileNameMessage(int result);
    void showPromptAfterInput();
    bool answerLetter(short code);
    static bool isEndKey(short code);
    void resumeAfterSuspendingCommand(int state);
    bool waitsUnused() const;
    void endRunning();
    void showDrawingInformation();
    C_point adjustedByModifier(C_point at) const;
    void discard(std::unique_ptr<c_asm> automaton);
    static void noteLossInEveryTable(C_geometric *element, T_element_loss loss);
    void noteLoss(C_geometric *element);
    bool holdsLost(c_asm *automaton) const;
    void letGoOfLost(bool runningToo);

    std::unique_ptr<c_asm> running;
    std::unique_ptr<c_asm> suspended;
    C_asm_check *(*makeIdleInput)() = nullptr;
    C_point cursor;
    // While a step runs, the automata replaced meanwhile; deleted when the step is over.
    int stepping = 0;
    // The depth of the inputs and function calls being handled.
    int handling = 0;
    std::vector<std::unique_ptr<c_asm>> discarded;
    // The elements that the running or the suspended command held when they were lost.
    std::vector<C_geometric *> lost;
    std::array<C_system_function_entry, systemFunctionCount> functions;
};
