#pragma once

#include "database/geometric.h"
#include "inputs/kept_element.h"
#include "foundation/handler.h"

// The handler steps that cut, divide or take out picked elements, and switch circles and ellipses
// between plain and with centre lines. What they take out goes into the drawing's ring of erased
// elements (the plain deletion is in inputs/element_deletion.h).

// The two picked elements are cut at each other: each one on an editable layer that the other
// divides is replaced by its pieces in its own group. Two picks of one element change nothing.
// Answers 0.
class A_split_mutual : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked element loses the segment between its crossings with the elements around it that
// lies nearest to the cursor: the segment goes to the ring of erased elements, the other parts
// replace the element in its group. An element that nothing cuts is deleted whole only after
// question 1724 is answered yes. A picked element that makes no pieces (a text, a spline)
// stays. Answers 79 when nothing was picked and 23 when the element's layer is not editable,
// which restart the command, else 0.
class A_delete_segment : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The elements of the hot group inside or crossing an outline are cut at it once question 346 is
// answered yes: each is replaced in its group by its pieces, and the pieces inside the outline
// become the selection. Two input points span a rectangle; more are the corners of a polygon.
// Answers 0.
class A_cut_at_outline : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first picked element is the reference; every element picked after it gets a gap of twice
// the interruption gap of the settings where it crosses the reference: the element is cut
// between the parallels to the reference at the gap on either side, the piece between them
// goes to the ring of erased elements and the others replace the element in its group. An
// element that ends within the gap loses that end, one that lies wholly within it leaves the
// drawing. Elements on locked layers, splines and the reference itself stay (answer 0). A
// missing element, a reference that is a spline or has left the drawing: answer 1, back to
// the first state for a new reference.
class A_interrupt_at_crossing : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    C_kept_element reference;
};

// The picked element is replaced by a new group of n equal pieces in its group, n asked with
// message 284 (again after message 285 while below 1); a cancelled question changes nothing.
// Each piece marks its end points. Texts, ellipses and splines, or no element: message 21.
// Pieces too short to keep (shorter than two points can be told apart) are message 1490, and
// the element stays as it is.
// Answers 0.
class A_divide_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A picked arc or circle becomes a circle with centre lines and back, in its place in its group
// with its name and attributes; other elements stay as they are. No element: answers 1, else 0.
class A_toggle_circle_axes : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The same between ellipses and ellipses with centre lines.
class A_toggle_ellipse_axes : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The selection leaves the drawing as the database erases it: fillets first, elements on locked
// layers stay (message 658).
void eraseSelection();
