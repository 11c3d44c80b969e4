#pragma once

#include "database/geometric.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

// The offset (equidistant) of a chain of lines, arcs, circles with axes and fillets whose end
// points meet: each element gets its parallel at the settings' offset distance on the picked
// side, and the parallels are trimmed to one another at every corner of the chain.
//
// The record owns no element. The contour elements are the caller's: the run reverses those
// that run against the chain but never deletes or keeps one. The parallels go to the caller.
class C_offset_chain
{
public:
    // Runs the whole offset of the contour on the side of the picked point and appends the new
    // elements to the output list. The contour list is left as it was. An offset that does not
    // exist at the distance appends nothing (see collapsed).
    C_offset_chain(const C_element_list &contour, C_point pick, C_element_list &output);
    // Empties the three working lists.
    ~C_offset_chain();
    C_offset_chain(const C_offset_chain &) = delete;
    C_offset_chain &operator=(const C_offset_chain &) = delete;

    // Orders and orients the contour around the nearest element into the chain, held in
    // reverse in the ordered list. The reference segment, offset vector and reference point
    // receive the reference state of the chain's last element, the offset vector scaled to the
    // offset distance and pointing to the picked side. Elements of another kind than the chain
    // kinds show message 538 and are left out (a nearest element of such a kind leaves the
    // chain empty); elements that attach nowhere are left out silently. The contour list ends
    // empty. 1 when the chain closes, else 0.
    int orderChain(C_element_list &contour, C_geometric *nearest, C_point pick,
                   C_line_geometry &reference, C_point &offset, C_point &referencePoint);
    // Moves the elements of the input list to the front of the output list (so the output holds
    // them in reverse), after trimming the given end (1 the start, 2 the end) of each to the
    // element before it in the input order; a closed chain also trims the first to the last
    // and moves the first behind the last.
    static void joinChain(C_element_list &in, C_element_list &out, int closed, int end);

    // True when the chain had elements but has no offset at the distance: no element has a
    // parallel, a joined parallel runs against its element or has no length left, or two
    // neighbouring parallels do not meet. An inward offset deeper than the contour allows does
    // that: the ends of the parallels pass each other, or the parallels no longer cross.
    bool collapsed() const { return collapsedChain; }

private:
    C_element_list ordered;
    C_element_list offsets;
    C_element_list joined;
    bool collapsedChain = false;
};

// The kinds an offset chain is made of: lines, arcs, circles with axes and fillets.
bool isChainElement(int type);
