#pragma once

class C_geometric;
class C_group;

// Drawings of the file versions 480 to 499 left the intersection of the reference dimension of an
// NC dimension wrong; a pass after reading such a drawing puts it right. The dimension elements
// install the step that mends one element, since the drawing database knows no dimensions.

using T_old_nc_fix = void (*)(C_geometric &element);
// Null takes the step away: then the pass does nothing.
void setOldNcDimensionFix(T_old_nc_fix fix);

// Whether a drawing of the file version needs the pass.
bool writesOldNcDimensions(int version);

// Every element of the group and of the plain groups below it, oldest first, takes the step.
void fixOldNcDimensions(C_group &group);
