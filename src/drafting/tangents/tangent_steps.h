#pragma once

#include "foundation/handler.h"

// The handler steps of the tangent commands.

// The tangent from the through point (point 0) to the circle or arc picked at point 1, touching
// it on the side of the pick (of two touching points one off the arc gives way to the other). It
// is a tangent line related to the circle, so that it follows the circle's later changes. After a
// right click (input code 1001) the element the point input put in front of the list is set
// aside: the tangent goes to the circle picked first. No circle: message 79 as the prompt,
// answer 1; a through point inside the circle: message 78 as the prompt, answer 1; no touching
// point on the arc: answer 1.
class A_tangent_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The tangent from the through point (point 0) to the ellipse picked at point 1 that shows a
// circle of an axonometric plane, found in that plane as for a circle: a plain line from the
// touching point to the through point. After a right click the element the point input put in
// front of the list is set aside. No ellipse: message 79 as the prompt, answer 1; an ellipse in
// no plane's direction or no touching point on its arc: answer 1; a through point inside the
// circle: message 78 as the prompt, answer 1.
class A_plane_tangent_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The line picked second is moved, keeping its direction, until it touches the circle or arc
// picked first on the side of the line's foot from the centre (a line crossing the circle moves
// out on the side its foot lies); a line through the centre stays. The line and its dependants
// are drawn again. Without both elements: message 77 as the prompt, answer 1.
class A_make_tangent : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A line touching the two picked circles or arcs: A picked first (pick point 1), B second (pick
// point 0). When the way between the pick points crosses the way between the centres the inner
// (crossing) tangent is drawn, otherwise the outer one; each touching point lies on the side of
// the centre line where its circle was picked. The inner tangent runs from B to A, the outer one
// from the smaller circle to the larger (A when the radii are equal). Circles that allow no such
// tangent of some length (one inside the other or touching inside, the same centre, touching or
// overlapping circles for the inner tangent):
// message 1481, answer 1. A touching point off its arc: answer 1 without a message. Without two
// picked elements: message 77, the input is cleared, answer 0. A drawn line clears the input.
class A_tangent_2_circles : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
