#pragma once

#include "database/geometric.h"
#include "foundation/geometry.h"

#include <functional>

// Preparing the elements of a window for plotting.

// Walks the members of the group, oldest first: a member whose box does not meet the window is
// skipped, one that lies inside the window goes to the inside list, a plain group that crosses
// the window is walked in turn, a colour-area hatch lying inside the inner box is taken inside
// whole, and any other member that crosses the window goes to the crossing list. What lies
// inside is handed to inside as it is met, so that a drawing's elements need no list of their
// own. The list owns nothing.
void collectInWindow(C_group *group, const C_box &window, const C_box &inner,
                     const std::function<void(C_geometric *)> &inside, C_element_list &crossing);

// Cuts each element of the list at the edges of the closed polygon (the points in order, the last
// joined to the first) and sorts the pieces by their middle point: inside the polygon to the
// inside list, else to the outside list. The pieces are new elements owned by the caller.
void splitByPolygon(const C_element_list &elements, const C_point_list &polygon,
                    C_element_list &inside, C_element_list &outside);
