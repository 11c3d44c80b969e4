#pragma once

#include "database/geometric.h"
#include "devices/display.h"

#include <cstdint>
#include <vector>

// Operations on lists of elements. The lists never own the elements they point to.
//
// Curve pieces are lines (11), arcs (12), circles with axes (16), fillets (26), ellipses (13)
// and ellipses with axes (17). A chain is a list of curve pieces in which each piece ends where
// the next one starts; pieces are reversed where needed to make it so. Two points coincide when
// they are less than 1e-6 apart.

// Every element is drawn erased, and after half a second drawn again. Nothing is drawn (and
// nothing waits) without a display.
void flashElements(const C_element_list &list, C_display *display = mainDisplay());

// Lines, arcs and ellipses of every kind: the elements that chain.
bool isCurvePiece(int code);

// Moves the curve pieces of the input list into the output list as one chain that grows at both
// ends. Pieces that attach nowhere stay in the input list. A point marker is deleted; once the
// chain has begun it also stops the chaining. Any other element sets the error flag and is
// dropped from both lists. True when the input list ends empty.
bool chainElements(C_element_list &input, C_element_list &output, bool &error);

// Orders the pieces of the input list into a chain that grows at its end, and puts them in that
// order both into the output list and back into the input list. Elements of a group named
// "3D_GROUP_STORED" are dropped from the input list. When an element is not a curve piece the
// error flag is set and both lists are left as they were.
void orderChain(C_element_list &input, C_element_list &output, bool &error);

// The elements of the list in list order, the list unchanged; empty entries of a C_mglist are
// left out.
std::vector<C_geometric *> elementsOf(const C_element_list &list);
std::vector<C_geometric *> elementsOf(C_mglist &list);

// Takes every element out of the list and deletes it; the caller has unlinked them.
void deleteElements(C_element_list &list);

// The first element of the list is the reference. Each further element that is a copy of it is
// put on the layer; every other goes into the rest list. The list ends empty (the reference is
// taken out and left as it is). True when the rest list is not empty.
bool setLayerOfCopies(C_element_list &list, int layer, C_element_list &rest);

// As setLayerOfCopies, but every copy of the reference is taken out of the current drawing and
// deleted.
bool deleteCopies(C_element_list &list, C_element_list &rest);

// Writes the contours of the listed elements (lines and groups of curve pieces named
// "CONTOUR_+", "CONTOUR_-" or "REFERENCE") to the user folder's "~Modul_in.math" for the
// calculation module. The geometry is written at element scale 1.0 from copies; the drawing's
// own elements are left as they are. scale receives the common element scale of the written
// pieces (-1.0 when they differ, 0.0 when none was written). 0 on success, -1 on an error, -2
// for an empty list.
int16_t writeModuleContour(const C_element_list &list, double &scale);
