#pragma once

// drawOnCanvas, which the creation steps use with these, is the element store's.
#include "database/geometric.h"

#include <functional>
#include <memory>
#include <vector>

// What the creation steps share: putting a new element into the drawing and refusing points that
// coincide.

// Erases the element from the canvas (nothing without a canvas).
void eraseFromCanvas(C_geometric *element);

// Draws the drawing on the canvas again in the area of a text (textGapOf) that was placed,
// moved or taken away there, and along the centre lines crossing it: they break or close as a
// redraw shows them. Nothing for an empty area or without a canvas.
void redrawTextArea(const C_box &area);
// The united text gaps (textGapOf) of the elements; empty when none has a text lines leave free.
C_box textGapsOf(const std::vector<C_geometric *> &elements);
// Draws the centre lines that meet the area again, after texts moved into it or out of it: a
// centre line lays its dashes out along the pieces the texts break it into. Nothing when no such
// line meets the area, or without a canvas.
void redrawLinesBrokenIn(const C_box &textArea);
// Erases the element from the canvas, changes it and draws it again, with the areas of its
// text before and after the change.
void redrawChanged(C_geometric &element, const std::function<void()> &change);

// Whether the drawing can keep the element: it is not invalid, which a save would leave out,
// and its box lies within the drawing's coordinates (largestCoordinate), which a typed value
// far beyond them spoils (a pipe 1e300 wide; a radius of 1e200, squared, overflows).
bool isKeepable(C_geometric &element);

// Destroys a trial copy without the drawing looking for it in the selection, where a trial
// copy never is: that walk through the whole selection for each copy made a move of 100 000
// selected elements take 13 s instead of 40 ms.
struct C_trial_deleter
{
    void operator()(C_geometric *trial) const;
};
using T_trial_copy = std::unique_ptr<C_geometric, C_trial_deleter>;

// A copy of the element outside the drawing, standing in no group, to try an edit on before
// the element itself takes it; null when the element makes no copy.
T_trial_copy trialCopy(C_geometric &element);

// Whether the drawing can keep every element of the list; when not, message 1490 says that
// nothing was drawn. The list stays as it is.
bool keepsAll(const C_tlist<C_geometric> &elements);

// Inserts the element into the current drawing, which owns it from here, and draws it. An
// element that the drawing cannot keep is deleted instead, and message 1490 says that nothing
// was drawn. Answers whether it went in.
bool insertAndDraw(C_geometric *element);
// The same for elements that make one figure (the sides of a rectangle): all of them go in, or
// none with one message when one of them cannot be kept.
bool insertAndDraw(std::vector<std::unique_ptr<C_geometric>> elements);

// Two points that must differ coincide: message 292; answers 1, the next state on 1.
short refuseCoincidentPoints();
