#pragma once

#include "controller/automaton.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

#include <array>

// The rubber bands of the straight-line commands. Point 0 is the latest collected point, point 1
// the one before. Each follows the common pattern of the drawing feedbacks (inputs/feedbacks.h)
// and draws in the current attributes unless it says otherwise.

// The cursor bound to the axes about the base point: onto the nearest right-angle direction of
// the rotated coordinate system when it is on, else onto the nearer axis of the current plane in
// the axonometric mode, else the cursor itself.
C_point axisSnapped(const C_point &base, const C_point &cursor);

// The foot of q on the unbounded line through a and b.
C_point footOnLine(const C_point &a, const C_point &b, const C_point &q);

// The corners c0 to c3 of the rectangle over the diagonal c0-c2, its sides along the axes of
// the (rotated) coordinate system or, in the axonometric mode, of the current plane. c1 is the
// corner on c0's horizontal whenever one is.
std::array<C_point, 4> rectangleCorners(const C_point &c0, const C_point &c2);

// The segment from point 0 to the cursor.
class C_line_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
private:
    C_line_geometry line;
};

// The segment from point 0 to the cursor bound to the axes about point 0.
class C_snapped_line_feedback : public C_line_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};

// The unbounded line through point 0 and the cursor bound to the axes about point 0.
class C_infinite_line_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
private:
    C_line_geometry line;
};

// The half of a line centred on point 0 that lies opposite the cursor: from the cursor mirrored
// through point 0 to point 0. In a rotated coordinate system the cursor is bound to its right
// angles first (the axonometric axes do not bind it). Drawn in the plain echo attributes.
class C_centred_line_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
private:
    C_line_geometry line;
};

// The rectangle with the corners A (point 0) and C (the cursor), its sides along the axes of the
// (rotated) coordinate system or, in the axonometric mode, of the current plane. B is the corner
// on A's horizontal whenever one is. The settings' rectangle mode chooses what is drawn: 0 the
// whole rectangle A-B-C-D, 1 the sides A-B-C, 2 the sides A-D-C.
class C_rectangle_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_point a;
    C_point b;
    C_point c;
    C_point d;
};

// The segment from point 0 to the foot of the cursor on the line through point 0 and point 1
// (point 2 instead of point 1 when the collected value is not 0).
class C_projected_line_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
private:
    C_line_geometry line;
};

// The segment from point 0 to the foot of the cursor on the line from point 1 to point 0 (to
// point 2 when the collected value is not 0).
class C_projected_segment_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
private:
    C_line_geometry line;
};

// The perpendicular from the cursor to the first picked element: from its foot on the element to
// the cursor. Nothing is drawn while no element is picked.
class C_perpendicular_to_element_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
private:
    C_line_geometry line;
};
