#pragma once

#include "foundation/strings.h"

class C_system_function_registry;

// System function 4, the group functions: 0 makes the drawing's own group the hot group, 3 the
// group around the hot group; 2 flashes the groups among the hot group's members, 10 the hot
// group itself and names it; 1 groups the selection, 7 chains it into a group "3D_GROUP". 4
// hatches the selection in the settings' hatch style (line type 3 taken as 0), 5 and 6 with
// solid lines at 45 and 135 degrees, 18 fills it as a colour area in the fill colour of the
// settings. 8 writes the group hierarchy, 11 its form with the database tags, 9 the quantity
// list and 14 its spreadsheet copy; 12 and 13 do nothing. Any other code answers 49.
void registerGroupFunctions(C_system_function_registry &registry);
