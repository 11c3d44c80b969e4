#pragma once

#include "controller/automaton.h"
#include "database/database.h"

#include <vector>

// The input checks that turn two or more points into a list of elements, and the window and
// polygon steps they share with the plain window and fence selections: the window and polygon
// selections of the selection commands, which take only elements on editable layers, and the
// window selection of groups and curves for the blank.

// A closed polygon as the point list the polygon selections take; it holds its points.
class C_fence_polygon
{
public:
    // The fence of the stacked points: the latest, then every stacked point from the first
    // pushed to the latest.
    explicit C_fence_polygon(C_asm_data *data);
    // The polygon through the points as given; the last repeats the first.
    explicit C_fence_polygon(std::vector<C_point> points);
    ~C_fence_polygon() { outline.clear(); }
    C_fence_polygon(const C_fence_polygon &) = delete;
    C_fence_polygon &operator=(const C_fence_polygon &) = delete;

    const C_point_list &get() const { return outline; }
    const std::vector<C_point> &getCorners() const { return corners; }

private:
    void listCorners();

    std::vector<C_point> corners;
    C_point_list outline;
};

// The list comparison of the selections: entries by address, so that a merged list holds each
// element once.
int compareElementEntries(const void *a, const void *b);

// The found elements join the element list, each once; an empty list changes nothing.
void addFoundElements(C_asm_data *data, C_element_list &found);

using T_window_selection = int (C_database::*)(const C_box &, C_element_list &, int, C_group *,
                                               const C_type_set &);
using T_polygon_selection = int (C_database::*)(const C_point_list &, C_element_list &, int,
                                                C_group *, const C_type_set &);

// The second corner of a window selection, taken by the point input; false when that refuses.
// The selection then collects into found the elements of the set in the hot group's window
// spanned by the two latest points (nothing without a drawing).
bool selectInWindow(C_asm_data *data, C_point *cursor, short code, T_window_selection select,
                    const C_type_set &types, C_element_list &found);

// A corner of a polygon selection: the cursor is pushed as it is; false for the left button, so
// that the corners gather in the state. Any other event closes the polygon (the latest point,
// then every stacked point from the first pushed to the latest) and the selection collects into
// found the elements of every kind in the hot group inside it (nothing without a drawing).
bool selectInFence(C_asm_data *data, const C_point &cursor, short code, T_polygon_selection select,
                   C_element_list &found);

// The window selection of the commands that build or shrink the selection: the point input
// takes the second corner (its refusal refuses). The elements of the hot group whose display box
// lies inside the window of the two latest points, and with the crossing switch of the settings
// those that cut its border, replace the collected input when any were found; only those on
// editable layers are kept, and message 23 tells that others were left out.
class C_window_select_editable : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// The polygon selection of the same commands: every event pushes the cursor unsnapped as a
// corner; the left button is refused, so that the corners gather in the state. Any other event
// closes the polygon and adds the elements of the hot group inside it (with the crossing switch
// also those that cut its border) that lie on editable layers; message 23 tells that others
// were left out.
class C_fence_select_editable : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// The window selection of the blank: after the point input took the second corner, the groups,
// lines, tangents, arcs, circles with axes and fillets of the window (as the window selection of
// the commands finds them) join the element list. The groups are opened for the search and
// closed again afterwards unless they were open before.
class C_window_select_groups : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};
