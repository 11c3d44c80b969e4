#pragma once

#include "controller/automaton.h"
#include "foundation/geometry_records.h"

// The circle or arc of an axonometric plane that the ellipse shows, in that plane's coordinates,
// and the plane's code: the first of the planes 5, 6 and 7 whose ellipses run in the direction
// of the ellipse's axis (within 1e-12). The arc covers the ellipse's arc whichever way the plane
// turns. False when the axis runs in no plane's direction.
bool planeCircleOf(const C_ellipse_geometry &ellipse, int &plane, C_arc_geometry &circle);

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

// The tangent from the cursor to the first picked ellipse that shows a circle of an axonometric
// plane, found in that plane: it touches the circle on the side where the ellipse was picked
// (point 0), a touching point off an elliptic arc giving way to the other. Nothing is drawn
// while the first element is no such ellipse, the cursor lies inside the circle or no touching
// point lies on the arc.
class C_axo_tangent_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_line_geometry tangent;
};
