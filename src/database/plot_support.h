#pragma once

#include "database/geometric.h"
#include "foundation/geometry.h"

// Preparing the elements of a window for plotting.

// Walks the members of the group: a member whose box does not meet the window is skipped, one
// that lies inside the window goes to the inside list, a plain group that crosses the window is
// walked in turn, a hatch lying inside the second box goes to the inside list whole, and any
// other member that crosses the window goes to the partial list. The lists own nothing.
void sortForPlot(C_group *group, const C_box &window, const C_box &secondBox,
                 C_element_list &inside, C_element_list &partial);

// Cuts each element of the partial list at the edges of the window outline (four corners in
// order) and appends the pieces inside the window to the pieces list. The pieces are new
// elements owned by the caller; the pieces outside are deleted here.
void clipForPlot(const C_element_list &partial, const C_point_list &outline,
                 C_element_list &pieces);
