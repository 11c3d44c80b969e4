#pragma once

#include "controller/automaton.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

// The rubber bands of the circle, arc and slot commands. Point 0 is the latest collected point,
// point 1 the one before. Each follows the common pattern of the drawing feedbacks
// (inputs/feedbacks.h) and draws in the current attributes.

// The span the display draws as the whole circle.
inline constexpr double previewFullSpan = 8.0;

// Start and span of the arc about a centre from the direction a0 through a1 to a2 (all in
// [0, 2 pi)): the sweep that holds the middle direction, counter-clockwise from a0 or from a2, or
// clockwise from a0 (negative span). A middle direction on a bound counts as inside.
void sweepThrough(double a0, double a1, double a2, double &start, double &span);

// The circle about point 0 through the cursor, with crosses on the collected points. The prompt
// line says whether a typed value is a radius (message 1107, the settings' radius switch for
// circles on) or a diameter (1106).
class C_circle_radius_feedback : public C_asm_feedback
{
public:
    C_circle_radius_feedback() : C_circle_radius_feedback(1107, 1106) {}
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

protected:
    // The prompts of a typed radius and of a typed diameter.
    C_circle_radius_feedback(int radiusPrompt, int diameterPrompt)
        : radiusPrompt(radiusPrompt), diameterPrompt(diameterPrompt)
    {
    }

private:
    int radiusPrompt;
    int diameterPrompt;
    C_arc_geometry circle;
};

// The circle with centre lines about point 0 through the cursor: the circle, then the four arms of
// its cross (1.3 radii, turned by the coordinate rotation) in the current attributes with line
// type 2, and the prompt of the circle; no crosses on the points.
class C_axis_circle_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_arc_geometry circle;
};

// The same through point 1, point 0 and the cursor, with crosses on the collected points and no
// prompt. While the three lie on one line the centre of the previous call stays.
class C_axis_circle_3p_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_arc_geometry circle;
};

// The same about the slot's first centre, with the slot's prompts 1314 (radius) and 1313.
class C_slot_circle_feedback : public C_circle_radius_feedback
{
public:
    C_slot_circle_feedback() : C_circle_radius_feedback(1314, 1313) {}
};

// The full circle through point 1, point 0 and the cursor, with crosses on the collected points.
// While the three lie on one line the centre of the previous call stays.
class C_circle_3p_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_arc_geometry circle;
};

// The arc from point 1 through point 0 to the cursor, counter-clockwise or clockwise as point 0
// lies, with crosses on the collected points. While the three lie on one line the centre of the
// previous call stays.
class C_arc_3p_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_arc_geometry arc;
};

// The arc about point 1 from point 0 counter-clockwise to the direction of the cursor, with
// crosses on the collected points.
class C_centre_arc_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_arc_geometry arc;
};

// The slot about the first centre (point 1) and the cursor, its radius the distance from point 1
// to point 0: the half circles away from each other, the two side lines and a cross on the
// first centre.
class C_slot_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_arc_geometry ends[2];
    C_line_geometry sides[2];
};
