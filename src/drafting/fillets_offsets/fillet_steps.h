#pragma once

#include "foundation/geometry.h"
#include "foundation/handler.h"

// The steps of the fillet and corner commands. A fillet goes between two lines, arcs or circles
// with the settings' fillet radius; the fillet element computes itself and trims its partners,
// and these steps pick the partners, insert the fillet, redraw what depends on the changed
// elements and record the one-step undo. Answers are the next state's 0 or 1.

// The fillet at the corner of the two elements nearest to the cursor: fewer than two there is
// message 201, different element scales message 702 (answer 0 both). Between two lines a cursor
// exactly on one of them must be at an end it shares with the other, else message 908 and the
// answer 1. A radius that does not fit changes nothing and says nothing.
//
// While the axonometric mode is on the fillet lies in the current plane: ellipses (the plane's
// circles) are partners too, the fillet is built in the plane's coordinates and goes into the
// drawing as the elliptic arc that shows it, a plain element that does not follow its partners.
class A_create_fillet : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

protected:
    // Whether the fillet leaves its partners as they are.
    virtual bool leavesPartners() const { return false; }
};

// The same with a fillet that leaves its partners untrimmed.
class A_create_fillet_marked : public A_create_fillet
{
protected:
    bool leavesPartners() const override { return true; }
};

// The fillet between the first two elements of the list (they stay there), on the sides of the
// points they were picked at, in the axonometric plane as above. A missing or unsuitable element
// is message 201, a radius that does not fit message 807. Answers 0.
class A_fillet_element_pair : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first element of command 55 must be a line or an arc, or while the axonometric mode is on
// an ellipse: it is flashed (answer 0). Else an ellipse is refused quietly, anything else with
// message 201; the collected input is cleared (answer 1).
class A_check_fillet_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked fillet computes itself with the settings' radius; the undo goes back to the radius
// it had. A fillet without both partners is message 201. Answers 0.
class A_change_fillet_radius : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked fillet becomes a plain arc of its geometry; its partners keep their shape. Answers 0.
class A_dissolve_fillet : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The two picked lines are trimmed or extended to their crossing, each keeping the end on the
// side of the point it was picked at. Parallel lines are message 191, a line whose other end is
// the crossing message 1494; lines on a locked layer stay as they are. Answers 0.
class A_trim_to_corner : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The chamfer line of the settings' length and angle between the two picked lines, which are
// shortened to it. A failed chamfer shows message 187, 837, 838 or 191, or 1490 for a chamfer
// too short to be a line, and changes nothing.
// Answers 0.
class A_chamfer_lines : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The circles of the fillet radius touching both picked circular elements, offered one at a time
// from the settings' candidate list: the first is shown (answer 0). None, or elements of
// different scales, answer 1.
class A_radius_circle_candidates : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Event 1003 shows the next candidate (answer 1); 1001 and 1002 turn the shown one into the
// fillet between the two elements, trimming arcs, and answer 0.
class A_accept_radius_circle : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
