#pragma once

#include "controller/automaton.h"
#include "foundation/geometry_records.h"

// The tangent from the cursor to the first picked circle, arc or fillet, touching it on the side
// where it was picked (point 0): of the two touching points one off the arc gives way to the
// other. Nothing is drawn while the first element is of another kind, the cursor lies inside the
// circle or no touching point lies on the arc; the collected points are marked.
class C_tangent_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_line_geometry tangent;
};
