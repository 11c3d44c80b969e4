#pragma once

#include "controller/automaton.h"

#include <cstdint>

class C_geometric;
class C_group;

// The generic input checks the command states plug in: the snap input, the typed direction and
// the window and fence selections (the pick checks are in pick_checks.h). None keeps anything
// between two events.

// The pick depth that descends into groups and hatches, so that their members are picked; depth 0
// takes groups as a whole.
inline constexpr int allDepths = 32768;

// An element-list entry standing for a point without an element of its own (the snap input puts
// it there). The steps reading the list treat it as they treat null.
C_geometric *noElementMarker();
// Whether an element-list entry names an element: neither null nor the no-element marker.
bool isElement(const C_geometric *entry);

// Set to 1 by the snap input when its point is no significant point of an element (right and
// left button); the dimension steps read it to warn about an approximate point, and clear it.
extern int16_t snappedPointFlag;

// The group the point inputs and pick checks search: the whole drawing while the settings' whole-
// drawing switch is on, else the hot group of the current drawing; null without a drawing.
C_group *inputSearchGroup();

// Whether the point lies within the snap radius of the cursor on the main canvas (a few pixels,
// by the pick radius size): a snap reaches no farther, so a click in free space stays where it
// was made. Without a main canvas only the cursor itself is within.
bool withinSnapRadius(const C_point &cursor, const C_point &p);

// Picking an element drawn at another scale makes its scale the drawing scale, with the grid
// erased and drawn again for it. Groups, hatches and filled areas (15, 18, 25, 27) carry no scale
// of their own and never change it.
void adoptElementScale(C_geometric *element);

// The picked element's layer (1 to 254) becomes the writing layer and is made editable; other
// layer numbers change nothing.
void adoptElementLayer(C_geometric *element);

// Right button: the nearest point on the element of the snap set under the cursor, or the cursor
// itself; left button: the cursor snapped to the grid; either appends the no-element marker and
// sets snappedPointFlag. Middle button: the nearest end point, centre, intersection or zero point
// within the snap radius, appending the element it lies on or the marker (an intersection of
// elements of different scales sets the input value to 1.0); with none that near, the cursor
// snapped to the grid as the left button gives it. Keys, and every event while a typed
// coordinate waits for its other value, give their point as the point input does, with the
// marker: a typed point is bound to no element.
class C_snap_point_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// The window selection: the point input takes the event (its refusal refuses); the elements of
// the hot group inside the window spanned by the two latest points join the element list.
class C_window_select : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// The fence selection: every event pushes the cursor as a corner. The left button is refused, so
// that the corners gather in the state; any other event closes the polygon over all stacked
// points and adds the elements of the hot group inside it or crossing its border.
class C_fence_select : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// 'W' and 'w' ask for an angle (message 134) measured from the direction of the last segment,
// the one from the second-latest to the latest point, and push a point practically at infinity
// in that direction from the latest point. Every other event goes to the point input. The state
// using it is reached only after two points.
class C_direction_point_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};
