#pragma once

struct C_hatch_params;
class C_group;
class C_system_function_registry;

// Filling the selected contour: with hatch lines or a colour area (hatchSelection), or with
// copies of a pattern drawing (system function 88).

// Hatches the selected contour: a hatch of the parameters (a colour area with the fill flag)
// over the selected elements joins the drawing, and the selection is emptied. A selected element
// of the drawing is copied into the hatch; one outside the drawing (a contour copy) is taken
// itself. Nothing happens without a selection. A line hatch takes the user's spacing once given
// in this run, before that a spacing that suits the contour's size.
void hatchSelection(const C_hatch_params &params, bool fill);

// The pattern drawing that pattern fills copy; null until one is loaded and after a load that
// failed. It lives outside the drawing.
C_group *patternGroup();
// Forgets the pattern drawing, as at start-up.
void resetPatternGroup();

// System function 88, the pattern fill module: code 1 loads the drawing file named by the text
// as the pattern drawing (a file that cannot be read leaves none) and fills; code 0 fills. A
// fill makes a pattern hatch from the selected contour and a copy of the pattern drawing and
// empties the selection; it answers 0, 708 without a selection and 709 without a pattern
// drawing. Any other code answers 49.
void registerPatternFill(C_system_function_registry &registry);
