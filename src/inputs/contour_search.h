#pragma once

#include "database/database.h"
#include "foundation/strings.h"
#include "foundation/type_set.h"

#include <array>
#include <memory>
#include <vector>

// The closed contour through a picked element, in a drawing whose elements cross one another
// freely. The elements of the drawing are never changed: the search cuts the elements near its
// path at their intersections into fragments of a store of its own, walks from node to node
// taking at each the fragment with the smallest turn to the right, and hands back copies of the
// fragments walked. Only elements a node of the walk comes near are cut, so the work grows with
// the contour, not with the drawing.
//
// The constructor does the whole search. On success the copies are in the area list (the caller
// owns them); on failure the error code and text are set and the list stays empty. A "no" to the
// progress question, asked every 100 fragments, stops the search with neither.
//
// With the debug dumps wanted, the search writes to standard output the fragments each cut
// element gives and every fragment it walks.
class C_text;

class C_contour_search
{
public:
    // mode 1 keeps only the boundary (fragments walked out and back at dead ends are dropped);
    // any other mode walks a second lap and keeps every fragment walked once.
    C_contour_search(C_database *source, C_geometric *startGeo, C_point pick, int mode,
                     C_element_list *areaList, int *errorCode, C_string *errorText,
                     C_type_set types);
    ~C_contour_search();
    C_contour_search(const C_contour_search &) = delete;
    C_contour_search &operator=(const C_contour_search &) = delete;

private:
    bool search(C_geometric *startGeo, C_point pick, int mode, C_element_list *areaList,
                int *errorCode, C_string *errorText);
    // Cuts one element of the searched group at the elements near it; they wait to be cut.
    void fragmentation(C_geometric *elem);
    // Cuts the waiting elements whose box comes near the node.
    void collectElemList(const C_point &nodePoint);
    // The fragment that leaves the node with the smallest turn from the one arriving; the
    // current one when no other leaves (a dead end); null when no fragment meets the node.
    C_geometric *next_angle_frag(C_geometric *current, const C_point &nodePoint);
    bool isPart(C_geometric *element) const;
    void walkOnto(C_geometric *fragment);
    void takeResult(int mode, C_element_list *areaList);
    void removeTextLines();

    C_database *source;
    C_group *base;
    std::unique_ptr<C_database> db_frags;
    C_type_set types;
    const bool dumping;
    std::vector<C_geometric *> partnerList;
    std::vector<C_geometric *> fragmentedList;
    std::vector<C_geometric *> partList;
    // The box lines of a text picked as start, linked into the searched group for the search.
    std::vector<C_geometric *> textLines;
};

// The sides of the text's box that have a length, as new lines: four, two for a box of no width
// or height, none for a text without extent.
std::vector<C_geometric *> textBoxSides(C_text *text);

// The element types every contour search of the commands works with: lines, tangent lines,
// arcs, circles with axes, fillets, ellipses and ellipses with axes.
const C_type_set &contourTypes();

// The closed contour through the start element at the point, searched in the source over the
// types (the contour types unless named); the copies go into the list. A failed search shows one message of the search's
// error code followed by its text, leaves the list empty and answers false. A "no" to the
// progress question leaves the list empty too, without a message.
bool findContour(C_database *source, C_geometric *start, const C_point &pick, int mode,
                 C_element_list &found, const C_type_set &types = contourTypes());
