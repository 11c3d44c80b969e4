#pragma once

#include "foundation/geometry.h"

// The box of the selection as last computed: the transformation previews show it, and the steps
// that change the selection compute it again. Both corners at (0, 0) until the first time.
C_box &selectionBox();

// selectionBox becomes the union of the boxes of the selection's elements; with an empty
// selection it stays as it was.
void updateSelectionBox();
