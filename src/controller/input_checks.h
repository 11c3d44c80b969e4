#pragma once

#include "controller/automaton.h"

class C_geometric;
class C_group;

// What the input checks share: where they search and how a picked element's scale becomes the
// drawing scale.

// The group the point inputs and pick checks search: the whole drawing while the settings' whole-
// drawing switch is on, else the hot group of the current drawing; null without a drawing.
C_group *inputSearchGroup();

// Picking an element drawn at another scale makes its scale the drawing scale, with the grid
// erased and drawn again for it. Groups, hatches and filled areas (15, 18, 25, 27) carry no scale
// of their own and never change it.
void adoptElementScale(C_geometric *element);
