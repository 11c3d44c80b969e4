#pragma once

#include "foundation/geometry.h"

// The box of the selection as last computed: the transformation previews show it, and the steps
// that change the selection compute it again. Both corners at (0, 0) until the first time. A new
// drawing leaves it as it was: the selection is empty then, and the next step that fills it
// computes the box anew before a preview shows it.
C_box &selectionBox();

// selectionBox becomes the union of the boxes of the selection's elements; with an empty
// selection it stays as it was.
void updateSelectionBox();
