#pragma once

#include "inputs/point_input.h"
#include "foundation/handler.h"

// The steps that change how far an element reaches without replacing it: the trim of one end to
// a target point, and the change of its length or opening angle by a typed value. The element
// is the first of the element list and stays there; neither step records an undo step.

// The name a trimmed element carries until the trim command lets it go: the preview then knows
// that the element is on the screen again.
inline constexpr const char *trimmedMark = "trim_ok";

// The typed value of a length change, asked with message 127 and the unit of the drawing
// (" mm", " m", " km", " in", else " [freie Masseinheit]") or, for an angle, " Grad" or " Gon".
// The question offers the last value given (10 at start); an answer that is no finite number
// keeps it. A length comes back in model millimetres (typed / the unit factor), an angle as
// typed.
double askChangeValue(bool angle);

// The last value askChangeValue took back to 10, as at program start.
void resetChangeValue();

// The target of a trim. The right button takes the crossing of the element to trim with the
// element under the cursor (any type, members of groups included) that lies nearest to the
// cursor, the crossings on the extensions of both counting too; nothing under the cursor, or no
// crossing, refuses the event. Every other event is the point input.
class C_trim_target_input : public C_point_input
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// The end of the element nearer the pick point (point 1) moves to the foot of the target
// (point 0) on it, and the element is named "trim_ok" for the preview to know. A fillet is left
// alone (answer 0). A target not strictly inside the drawing area grown to 1.5 times about the
// origin is message 553 (answer 1), and so is a target that takes a line's end onto or past its
// other end message 1494; an element on a locked layer stays as it is (answer 0). An
// element left alone is drawn again, since the first step of the trim took it off the screen.
class A_trim_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The element picked at point 0 is flashed and the value asked (askChangeValue: an angle for
// arcs, ellipses and the circle and ellipse with centre lines, else a length); the element's
// length changes by it, or to it while the settings' absolute switch is on, at the end nearer
// the point or, with the symmetric switch, at both ends. Answers 0; an element on a locked layer
// clears the collected input and answers 1.
class A_change_length : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
