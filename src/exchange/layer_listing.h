#pragma once

#include "foundation/strings.h"

// The layer listing file to read for a typed name: the name with the listing's extension when
// such a file exists, else the name as typed.
C_string layerListingToRead(const C_string &path);
