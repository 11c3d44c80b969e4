#pragma once

struct C_hatch_params;
class C_system_function_registry;

// Hatches the selected contour: a hatch of the parameters (a colour area with the fill flag)
// over the selected elements joins the drawing, and the selection is emptied. A selected element
// of the drawing is copied into the hatch; one outside the drawing (a contour copy) is taken
// itself. Nothing happens without a selection.
void hatchSelection(const C_hatch_params &params, bool fill);

// System function 4, the group functions, with its hatch codes: 4 hatches the selection in the
// settings' hatch style (line type 3 taken as 0), 5 and 6 with solid lines at 45 and 135
// degrees, 18 fills it as a colour area in the fill colour of the settings. Any other code
// answers 49.
void registerGroupFunctions(C_system_function_registry &registry);
