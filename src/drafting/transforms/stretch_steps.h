#pragma once

#include "foundation/handler.h"

// The steps of the stretch commands. The picked elements move what lies inside an outline by the
// displacement from the base point (point 1) to the target: the ends of a line inside move, an
// element wholly inside moves as a whole, each element class decides how it follows. Elements on
// layers that are not editable stay as they are; the dependants follow the changed elements.
//
// The target is point 0. The right button stops at the first picked element, the boundary: the
// target becomes the crossing of the path from the base point to the pointed point with it that
// lies nearest to the pointed point (the pointed point itself when they do not cross), and the
// boundary is not stretched. In a rotated coordinate system both mouse buttons point at the
// cursor projected onto the rotated axes through the base point.
//
// A stretch that would leave an element the drawing cannot keep changes nothing: a line whose
// end lands on its other end shows message 292, as the line command does, any other such
// element (carried beyond the drawing's coordinates) message 1490.
//
// Each step records itself as the undoable step and answers 0.

// The outline is the window of the two corners, points 3 and 2.
class A_stretch_window : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The outline is the fence through the points below the base point: point 2, the first point
// given, and on up to point 3, closed at point 2.
class A_stretch_polygon : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The steps of the stretch to a dimension value. The first asks the value the picked dimension
// shall read (message 520, the value it reads now as default, with its decimals) and keeps the
// dimension and the value for the stretch. A value the dimension cannot read (0 or less, which
// would turn the stretched part inside out, or a length beyond the drawing's coordinates) is
// refused with message 211 and asked again; a cancel keeps the value it reads now. The stretch
// moves what lies inside the outline by the shift of the dimension's measured point inside it
// that makes the dimension read the value; a dimension that is not linear, or whose points lie
// both inside or both outside, gives no shift. The stretch records itself as the undoable step
// and answers 0. A variable dimension takes the value itself, its bound elements following, and
// the command waits for the next dimension; a value it cannot take (CVARDIM::takesValue) is
// refused and asked again in the same way.
class A_ask_dim_value : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The outline is the window of the two latest points.
class A_dim_value_window : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The outline is the fence through all stacked points.
class A_dim_value_polygon : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
