#pragma once

#include "foundation/geometry.h"
#include "foundation/handler.h"

class C_asm_data;
class C_geometric;
class C_group;

// The handler steps of the strand commands: single straight pieces, bends of four kinds and
// whole strands, loose in the drawing or collected in one strand group. The pieces come from the
// profile object (profile.h); a step answers 1, with nothing drawn, when it builds none.
// Point 0 is the latest stacked point, point 1 the one before, point 2 the one before that.

// The end point moved onto the element: to the crossing of the line from the start through the
// end with the element nearest to the end, else to the element's point nearest to the end. No
// element: the end.
C_point endAtElement(const C_point &start, const C_point &end, C_geometric *element);

// Point 0 made square to point 1 in a rotated coordinate system: for a right click (1001) also
// moved onto the element picked with it; for a left click (1002) only projected; any other input
// kept. In a rotated system the result becomes the last point. Without rotation point 0 as it is.
C_point adjustedPoint(short inputCode, C_asm_data *data);

// A straight piece from a to b, or a corner bend at corner c from p toward t (p and t become the
// bend's start and end; with a, c, t in line or coinciding both become the corner), with its
// filled area when that option is on, into the group (which enters the drawing with its first
// piece) or else into the drawing, and drawn. 0 when a piece was made, else 1.
int addStraightPiece(C_point a, C_point b, C_group *group);
int addCornerBend(C_point &p, C_point c, C_point &t, short inputCode, C_group *group);

// The end of a strand command finishes its strand and clears what it kept: the last piece of a
// strand drawn with tangent bends is drawn to its full length when no bend followed it; the last
// straight piece of a strand group is built. Nothing is built while there is no drawing.
void finishDrawnStrand();
void finishStrandGroup();

// 174: a straight piece from point 1 to point 0 snapped to the angle steps (after a right click
// ended on the picked element). Points that coincide: message 292, answer 1.
class A_place_profile : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// 231: a straight piece from point 1 to point 0 adjusted to the rotated coordinate system.
class A_straight_piece : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// 172, 175: point 0 snapped to the angle steps about point 1, unless given with the middle
// button; it becomes the last point.
class A_snap_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// 175: the corner bend at point 2 from point 1 toward point 0.
class A_corner_bend : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// 172, 176: the bend leaving point 1 tangent to the direction from point 2, turning toward
// point 0, which becomes the bend's end.
class A_tangent_bend : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// 232, 233: point 0 adjusted as adjustedPoint does; the pointer moves to its reflection in
// point 1, straight ahead of the bend's corner.
class A_mirror_cursor : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// 232: the corner bend at point 2 from point 1 toward point 0.
class A_chain_bend : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// 233: the circular bend leaving point 2 tangent to the direction from point 1 toward point 0;
// coinciding or aligned points answer 1.
class A_arc_bend : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// 176: the next straight piece of a strand from point 1 toward point 0. After a click it ends a
// bend radius before the point, leaving room for the tangent bend that the next point makes
// (answer 0); a click nearer than the radius builds no piece and lets the bend start at point 1.
// A typed point gets the full piece.
class A_draw_strand : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// 230, state 1: the next corner of a strand group; nothing is built until the bend at it is
// known. The same point twice answers 1.
class A_strand_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// 230, state 2: the bend at the corner point 1 toward point 0 and the straight piece up to it,
// into the strand group; the bend's end becomes the next piece's start.
class A_strand_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
