#pragma once

#include "foundation/geometry.h"
#include "foundation/handler.h"

#include <array>

// The steps of the straight-line commands: they take the points and elements the command has
// collected, put the new lines into the current drawing (drawn at once on the canvas) and answer
// 0 or 1 for the next state. Point 0 is the latest collected point. Two points that coincide
// make no line: message 292 and the answer 1. Nothing here records undo.

// A line from the previous point (point 1) to the end point. With the element button the end is
// where the line towards the cursor (bound to the axes like the rubber band) first meets the
// picked element, seen from the cursor, or the element's point nearest to the cursor when the
// line does not meet it; with the grid button point 0 is bound to the axes about the start. The
// end point replaces point 0, so that a chain goes on from it.
class A_create_line : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The same with a construction line through the two points.
class A_create_construction_line : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A chain of lines that ends in an arrowhead: each new end point draws the next line (answer 0,
// the chain goes on from it); giving the last end point again draws two barbs back along the
// last line there and answers 1. Giving the start point again before any line is message 292.
class A_create_polyline_with_arrow : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    void drawArrowhead(const C_point &tip);

    // The direction from the last line's end back to its start (radians, 0 to 2 pi).
    double lastAngle = 0.0;
    // 1 while the chain has a line that the arrowhead can end.
    int segmentDrawn = 0;
};

// Turns the piece of the picked construction line between its crossings with the other
// construction lines of the hot group, the piece nearest to the cursor, into a line. The
// construction line stays. Without a picked element nothing happens. Answers 0.
class A_convert_construction_line : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The bisector of two picked lines, in three steps. The first takes the two lines (picked at
// the points 1 and 0) and pushes the two points of their bisector, far point first; lines
// without a bisector give message 767 and the answer 1.
class A_compute_bisector : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The start of the bisector line: the foot of point 0 on the bisector replaces it; with the
// element button the crossing of the bisector with the picked element nearest to that foot.
// When the start is the bisector's own point (the lines' crossing) the collected value becomes
// 1.0, which tells the rubber band to take the far point.
class A_set_bisector_start : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The end of the bisector line, found as the start was, and the line from start to end; the
// collected input is cleared and the value set back to 0.0. An end on the start draws nothing
// (message 292, answer 1).
class A_create_bisector : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The rectangle over the diagonal from point 1 to point 0, or two of its sides as the settings'
// rectangle mode says: 0 all four, 1 the sides from the first corner through its neighbour on
// the same horizontal, 2 the other two.
class A_create_rectangle : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Asks for the number of corners of the regular polygon, offering 6. Fewer than 3 or more than
// 1000 corners are refused with message 16 in a message box, since the command's prompt takes
// the prompt line again at once (answer 1); the count serves the further polygons of the command
// without a new question. A cancelled question draws nothing: the command waits for a centre
// again (answer 1).
class A_ask_polygon_corners : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The regular polygon about the centre (point 1) whose first corner is point 0, with a named
// point at its centre (drawn only while auxiliary elements are shown); in the axonometric mode
// the polygon lies in the current plane. The collected input is cleared.
class A_create_polygon : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The perpendicular from point 0 onto the element picked first (a line, arc, circle, fillet,
// ellipse, text or spline): the line from the foot of point 0 on the element to point 0. After a
// right click (input code 1001) the element the point input put in front of the list is the
// limit: the line ends at its crossing with the limit nearest to point 0. An element of another
// kind answers 1; a point on the element makes no line (message 292, answer 1).
class A_create_perpendicular_line : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The perpendicular bisector of a line, arc or fillet, in three steps. The first takes the
// picked element's end points and pushes the bisector's far point and then the midpoint of the
// end points, the two points the rubber band and the next steps draw the bisector through. A
// full circle, or end points that coincide, give message 806; any other kind of element answers
// 1 without a message.
class A_perpendicular_bisector_start : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first end of the line: the foot of point 0 on the bisector replaces it; with the element
// button the crossing of the bisector with the picked element nearest to that foot, unless that
// crossing lies far off both the element and the bisector's half towards the far point. When the
// end is the midpoint the collected value becomes 1.0, which tells the rubber band to take the
// far point. Answers 0.
class A_perpendicular_bisector_first : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The second end, found as the first was, and the line between the two ends; the collected input
// is cleared and the value set back to 0.0. An end on the first end draws nothing (message 292,
// answer 1).
class A_perpendicular_bisector_line : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
