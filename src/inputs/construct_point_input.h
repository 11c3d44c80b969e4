#pragma once

#include "controller/automaton.h"

// The input check of the construction-line and pipe commands. It takes a point as the point
// input does (a click or a Cartesian keyboard entry) and appends one entry to the element list
// with every point: the element the middle button's curve snap found the point on, or the
// marker 1 for none. The key 'w' asks the angle of the next construction bend.
class C_construct_point_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};
