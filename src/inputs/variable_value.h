#pragma once

class CVARDIM;

// A variable dimension takes a value on the canvas: the dimension and the elements bound to it
// erase their picture, the value is applied (the bound elements follow, then what depends on
// them), and everything is drawn again.
void applyVariableValue(CVARDIM &variable, double value);
