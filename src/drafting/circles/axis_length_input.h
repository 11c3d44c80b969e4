#pragma once

#include "controller/automaton.h"

// The input check of the last state of the ellipse commands, after the centre (point 1) and the
// axis point (point 0): the line from the centre towards the axis point is the base line. The
// check takes a clicked point as it is, or the two half axes: 'a' (or 'A') asks the half axis
// along the base line, 'b' (or 'B') the one across it. Each is typed (the first key opens the
// question, offering the length typed last) or measured from a click: a as the distance from the
// centre along the base line, b as the distance from the base line. After the first length the
// prompt shows it and asks the other one; with the lower-case letters the pointer then runs on
// the line where the other length is measured (the distance a along the base line, or b off
// it).
//
// With both lengths the check pushes them as the point (a, b) and counts one typed pair in the
// collected input, which tells the step that point 0 holds half axes. The pair is in drawing
// units times the drawing scale, as the ellipse takes it: a typed length is in user units, a
// measured one the distance on the sheet. A typed length counts without its sign.
//
// The buttons give the point as the point input's do: the right button the point of the nearest
// element nearest to the cursor (the element is not listed and its scale not taken), the point
// button the cursor on the grid, the snap button the nearest significant point or the zero
// point. Nothing found: message 56, refused. Any other key while no length is asked is refused.
class C_axis_length_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};
