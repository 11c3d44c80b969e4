#pragma once

#include "foundation/geometry.h"
#include "foundation/handler.h"

// The steps of the circle, arc and slot commands: they take the points the command has collected,
// put the new circles, arcs and lines into the current drawing (drawn at once on the canvas) and
// answer 0 or 1 for the next state. Point 0 is the latest collected point. Nothing here records
// undo. The circle with centre lines shares the pieces below with the plain circle and only makes
// its own element from them.

// The keys 'r' and 'd' reach a three-point step when the point input placed a point at a typed
// radius or diameter, which is no point of a circle through three points: message 808. True when
// the input was one of them.
bool refusedCircleSizeKey(int inputCode);

// The centre of the circle through the three points; false with message 153 when they lie on one
// line or two of them coincide.
bool centreOfThreePoints(const C_point &p2, const C_point &p1, const C_point &p0, C_point &centre);

// After the centre: the point input of the next state takes a digit key as the start of a typed
// radius or diameter. Answers 0 (the radius state) while the settings' radius switch for circles
// is on, else 1 (the diameter state).
class A_choose_circle_size_input : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The full circle about point 1 through point 0; a point on the centre draws nothing.
class A_create_circle : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The full circle through the points 2, 1 and 0 (the order of input). When two of them coincide
// the other two are the ends of a diameter; three equal points draw nothing (message 292, answer
// 1), points on one line neither (message 153, answer 0).
class A_create_circle_three_points : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The circle with centre lines about point 1 through point 0, its cross turned by the coordinate
// rotation; a point on the centre gives a circle of radius 0. Answers 0.
class A_create_axis_circle : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The circle with centre lines through the points 2, 1 and 0. The keys r and d show message 808
// and answer 1; points on one line or coinciding draw nothing (message 153, answer 0).
class A_create_axis_circle_three_points : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The arc about the centre counter-clockwise from the start point. With three points: centre 2,
// start 1, and point 0 gives the end direction (on the start: message 292, answer 1). With two
// points the collected value is the arc length that was typed instead of the end (0: message
// 292, answer 1).
class A_create_arc : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The arc from point 2 through point 1 to point 0, counter-clockwise or clockwise as the middle
// point lies. An end on the start draws nothing (message 292 when the middle point is there
// too, else 153); points on one line draw nothing (message 153, answer 0).
class A_create_arc_three_points : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Drops any element picked with the first point.
class A_clear_elements : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The full circle of an asked radius through point 1 and point 0, its centre on the left of the
// way from point 1 to point 0. The radius is asked in user units offering half the distance of
// the points; a shorter one is refused (message 211) and asked again. With an element picked
// for point 0, the circle goes through the foot of the perpendicular from the first centre onto
// the element instead, when such a circle exists; else the first circle stays.
class A_create_circle_through_two_points : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The slot about the centres point 2 and point 0, its radius the distance from point 2 to point
// 1: two half circles away from each other joined by the two side lines. Any two coinciding
// points draw nothing.
class A_create_slot : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The radius last accepted for the circle touching two circles, in user units: offered the next
// time, 10.0 when the program starts.
extern double touchingCircleRadius;

// The full circle of an asked radius that touches the two picked circles or arcs from outside;
// an arc counts as its whole circle. Its centre is a crossing of the two circles grown by that
// radius, the one nearer the cursor (the first crossing when both are as near). The radius is
// asked in user units offering touchingCircleRadius; one that is not greater than 0 is refused
// (message 211) and asked again offering 10. Grown circles that do not cross in two points (too
// far apart, one inside the other, the same circle twice) draw nothing: message 108, answer 1.
// Without two picked elements: message 79, answer 0.
class A_create_circle_touching_two_circles : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
