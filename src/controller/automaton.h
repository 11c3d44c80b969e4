#pragma once

#include "controller/asm_data.h"
#include "foundation/geometry.h"
#include "foundation/handler.h"
#include "settings/messages.h"

#include <cstdint>
#include <memory>
#include <vector>

// The command automaton engine. Every interactive command is an automaton of numbered states; the
// controller feeds the running one input events (an input code and the cursor point) one at a
// time. Each state plugs in five objects: an input check that takes or refuses the event, a
// feedback that draws the preview following the cursor, a handler step (A_handler) that acts on
// the collected input and chooses the next state, a status object and the prompt.

// The input code an event carries into the handler step when it was taken while a coordinate
// modifier was in force (the buttons are 1001 to 1003, other codes keys).
inline constexpr int16_t inputModified = 1000;

// Decides whether an event is taken, and turns it into collected input. The check may move the
// cursor (snapping); the handler step and the feedback then receive the moved point.
class C_asm_check
{
public:
    virtual ~C_asm_check() = default;
    // 0 takes the event, anything else refuses it. The base takes every event and collects nothing.
    virtual short check(C_asm_data *data, C_point *cursor, short code);
};

// Feedback modes, combined as bits: remove the preview of the previous call, draw one for this
// cursor. Pointer motion passes both.
inline constexpr unsigned char feedbackRemove = 1;
inline constexpr unsigned char feedbackDraw = 2;

// The preview drawn while a state waits for its input.
class C_asm_feedback
{
public:
    // A new feedback has drawn nothing yet: the preview counts as fresh.
    C_asm_feedback();
    virtual ~C_asm_feedback() = default;
    C_asm_feedback(const C_asm_feedback &) = delete;
    C_asm_feedback &operator=(const C_asm_feedback &) = delete;
    // The base draws nothing.
    virtual void feedback(C_asm_data *data, C_point cursor, unsigned char mode);
};

// Answers the user's status query in a state.
class C_asm_status
{
public:
    virtual ~C_asm_status() = default;
    // The base does nothing.
    virtual void status();
};

// One state: the next state for the handler's answers 0 and 1 and the five objects it owns. A
// null object acts as the base of its kind (a null prompt shows nothing).
class C_asm_state
{
public:
    C_asm_state(int nextOn0, int nextOn1, C_asm_check *check, C_asm_feedback *feedback,
                A_handler *handler, C_asm_status *status, C_message *prompt);

    const int nextOn0;
    const int nextOn1;
    const std::unique_ptr<C_asm_check> check;
    const std::unique_ptr<C_asm_feedback> feedback;
    const std::unique_ptr<A_handler> handler;
    const std::unique_ptr<C_asm_status> status;
    const std::unique_ptr<C_message> prompt;
};

// A command automaton: its states, the input collected in the current run and the state it waits
// in. State 0 is the state it rests in between two runs; entering it again completes a run and
// discards the collected input. Each command's automaton class derives from it and builds its
// states in its constructor.
class c_asm
{
public:
    // The replace flag (1: starting the command discards the running and the suspended command;
    // 0: it suspends the running command while it runs), the state count n and the n states in
    // index order ({s0, s1, ...}), which the automaton owns from here. An entry after the n states
    // may only be null; more states are internal error 30, a null or missing one among the first
    // n error 31, and a next-state index outside 0..n-1 error 37.
    c_asm(int replaceFlag, int n, const std::vector<C_asm_state *> &records);
    virtual ~c_asm();
    c_asm(const c_asm &) = delete;
    c_asm &operator=(const c_asm &) = delete;

    // Restarts the command in state 0: input discarded, state 0's prompt and preview shown, the
    // pointer modifier cleared and a coordinate rotation a point input had saved given back.
    void reset();
    // Feeds one event: -1 when the check refused it (state and input unchanged), else the
    // state waited in after the step.
    int step(short code, C_point cursor);
    // Keeps the cursor and calls the current state's feedback with it.
    void feedback(C_point cursor, unsigned char mode);
    void status();
    void showPrompt();

    int getReplaceFlag() const { return replaceFlag; }
    int getStateCount() const { return static_cast<int>(states.size()); }
    int getCurrentState() const { return current; }
    C_asm_data *getData() { return &data; }

    // Whether this command binds the points of its line chain to the right angles of the
    // coordinate system (see rightAngleMode); the controller sets it when the command starts.
    int16_t getLineChain() const { return lineChain; }
    void setLineChain(int16_t on) { lineChain = on; }

private:
    C_asm_state &currentState() { return *states[static_cast<size_t>(current)]; }
    void enterState(int next);

    C_asm_data data;
    std::vector<std::unique_ptr<C_asm_state>> states;
    int current = 0;
    int replaceFlag;
    C_point cursor;
    int16_t lineChain = 0;
};
