#pragma once

#include "database/geometric.h"
#include "foundation/geometry.h"
#include "foundation/handler.h"

// The handler steps of the pipe commands and what they share with the pipe previews. A pipe is
// drawn as walls at half the nominal pipe width on both sides of its centre line; the
// construction helper makes the elements, the steps work out the points.
//
// A pipe may start on a picked line or arc: the element the first point was taken on is kept in
// the collected input (A_keep_pipe_start, A_flash_line_or_arc), since the later point inputs put
// the elements they find in front of the element list. The pipe then continues the element from
// its end nearer the pick, its centre line half a width beside the element, so that the element
// lines up with one of the pipe's walls.

// Half the nominal pipe width in drawing units at the drawing scale.
double pipeHalfWidth();

// Where a pipe continuing an element starts and the direction (radians, in [0, pi)) it runs.
struct C_pipe_start
{
    C_point start;
    double direction = 0.0;
};

// The continuation of the line or arc from its end nearer the pick: the end moved by half the
// width square to the element, toward the side whose direction angle lies in [0, pi).
C_pipe_start pipeContinuation(C_geometric *element, const C_point &pick);

// The foot of the point on the pipe's centre line: the point straightened onto the run.
C_point alongPipe(const C_pipe_start &from, const C_point &point);

// The point bound to the right angles of the rotated coordinate system about the base point; the
// point itself while the coordinate system is not rotated.
C_point straightened(const C_point &base, const C_point &point);

// The start, corner and end of the next piece of a pipe chain from the points p2, p1 and p0
// (oldest first). After a previous element the start continues it from its end nearer the pick,
// the corner is straightened onto that run; else the corner and the end are straightened
// against the points before them.
struct C_pipe_corner
{
    C_point a;
    C_point b;
    C_point c;
};
C_pipe_corner pipeCorner(C_geometric *previous, const C_point &pick, const C_point &p2,
                         const C_point &p1, const C_point &p0);

// The piece from the start round the corner, with a bend or with mitred walls, appended to the
// list; the corner and the end become the start and the corner of the next piece.
void makeCornerPiece(C_pipe_corner &corner, bool mitre, C_element_list &made);

// The line or arc the first point was taken on is kept for the steps of the run; any other
// element counts as none.
class A_keep_pipe_start : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A pipe run from point 1 to point 0; after a kept element the run continues it and its end is
// the foot of point 0 on that run. Start and end coinciding: message 292, nothing drawn, answer
// 1; else answer 0.
class A_pipe_segment : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A line or an arc at the front of the element list is flashed and kept for the bend: answer 0.
// Anything else keeps nothing: answer 1.
class A_flash_line_or_arc : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A bend toward point 0: after a kept element it continues the element (picked at point 1),
// else it leaves point 2 in the direction of point 1. Answer 0.
class A_pipe_bend : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The next piece of a pipe chain: the run from point 2 to the corner at point 1, turning toward
// point 0, with a bend (left variant) or mitred walls (right variant). A kept element is used
// for the first piece only; it is continued from its end nearer point 2 (left) or point 1
// (right). Points 1 and 0 become the corrected corner and end, so that the next point continues
// from them; when those coincide the chain ends with answer 1, else the answer is 0.
class A_pipe_branch_left : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

class A_pipe_branch_right : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
