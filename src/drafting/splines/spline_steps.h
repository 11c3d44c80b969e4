#pragma once

#include "foundation/geometry.h"
#include "foundation/handler.h"

#include <memory>

class C_spline;

// The steps of the spline commands. None records undo. A step that would leave a spline with two
// consecutive control points alike (which no drawing file keeps) leaves it as it was.

// Called after every point of a spline through points. A new point that differs from the one
// before answers 0: the next one is asked. The last point given twice ends the input: with at
// least two points before it, the spline through them (oldest first) is inserted into the
// drawing and drawn, its tangents interpolated; in both cases the input is cleared and the
// answer is 1.
class A_create_spline : public A_handler
{
public:
    explicit A_create_spline(bool closed) : closed(closed) {}
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    // The directions of the end tangents, asked with messages 578 and 579 in the angle unit;
    // the chords of the first and the last segment are offered.
    static void askEndTangents(C_spline &spline);

    bool closed;
};

// The open spline; its end directions are asked.
class A_create_open_spline : public A_create_spline
{
public:
    A_create_open_spline() : A_create_spline(false) {}
};

// The closed spline: the first point follows the last; nothing is asked. A last point given on
// the first closes the curve there.
class A_create_closed_spline : public A_create_spline
{
public:
    A_create_closed_spline() : A_create_spline(true) {}
};

// Takes the picked spline and the control point nearest to the latest point (c; the first of
// equally near ones). The preview, a spline of two segments through the neighbours of c with
// the latest point in the middle and the tangents of the segments on both sides, replaces the
// one before; the spline and the preview go into the element list and the value becomes c + 0.1.
// Answers 0, or 1 without a spline.
class A_pick_spline_point : public A_handler
{
public:
    A_pick_spline_point();
    ~A_pick_spline_point() override;
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    std::unique_ptr<C_spline> preview;
};

// The preview's middle point moves to the latest point. Answers 0.
class A_drag_spline_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The control point of the value's index takes the preview's middle point and the tangents on
// both sides of it; a closed spline's first point takes its last along. The input is cleared.
// Answers 0; 1 for an index outside the spline.
class A_modify_spline : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked spline gets all its tangents anew by interpolation. Answers 0.
class A_interpolate_spline : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The control point of the picked spline nearest to the latest point goes. An open spline of
// one segment and a closed one of two stay (answer 1); else 0.
class A_delete_spline_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Inside a segment of the picked spline, at the curve point nearest to the latest point, a new
// control point divides the segment (answer 1). Beyond an end of an open spline the latest point
// becomes its new end, which is then picked for moving as A_pick_spline_point does (answer 0);
// at an end point itself that end is picked. Anything else answers 1 without a change.
class A_insert_spline_point : public A_pick_spline_point
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    // Adds p as the new end next to end point i (0 or the segment count); false when it may not.
    static bool extendAt(C_spline &spline, int i, const C_point &p);
};
