#pragma once

#include "foundation/geometry.h"

// Where a drawing surface sends what the user does on it: the controller. Pointer motion, the
// input codes of mouse buttons and keys (devices/key_codes.h) with their world point, and the
// calls that bound buttons and keys make directly.
class C_input_receiver
{
public:
    virtual ~C_input_receiver() = default;

    // The pointer moved to the world point; answers what the running command answers.
    virtual int pointerMoved(C_point world) = 0;
    // A mouse button or key, with the world point of the pointer.
    virtual void input(short code, C_point world) = 0;
    // Runs the system function as a menu entry does, with its code and argument text.
    virtual int call(int number, int code, const char *text) = 0;
    // The same with a box in place of the text: call(functionRedraw, 1, box) redraws the box.
    virtual int call(int number, int code, const C_box &box) = 0;
};

// The system function that redraws: code 0 everything, code 1 the box passed.
inline constexpr int functionRedraw = 21;
