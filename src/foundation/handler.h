#pragma once

#include "foundation/geometry.h"

// The collected input of a command automaton (point stack, picked elements, values kept between
// steps); it belongs to the command engine.
class C_asm_data;

// The step of one state of a command automaton: the work done once the state's input is
// complete. Every command's steps derive from it; a state owns its handler and destroys it.
//
// The engine reads the result: 0 goes on to the state's first next state, 1 to its second, any
// other value resets the command to its state 0 (handlers that show an error message return its
// number).
class A_handler
{
public:
    A_handler() = default;
    A_handler(const A_handler &) = delete;
    A_handler &operator=(const A_handler &) = delete;
    virtual ~A_handler() = default;

    // The step, for the input data, the cursor point in world coordinates and the code of the
    // event that completed the input. A plain handler only collects input: it does nothing and
    // goes on to the first next state.
    virtual short DoIt(C_asm_data *data, C_point cursor, int inputCode);
};
