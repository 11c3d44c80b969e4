#pragma once

#include "controller/automaton.h"
#include "elements/ellipse.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

// The rubber bands of the ellipse command and of the circle and arc commands in the axonometric
// mode, where a circle of the current axonometric plane shows as an ellipse whose axis runs in
// the plane's direction. Point 0 is the latest collected point, point 1 the one before. Each
// follows the common pattern of the drawing feedbacks (inputs/feedbacks.h) and draws in the
// current attributes. The geometry below is shared with the steps that make the elements.

// The full ellipse about the centre with its axis towards the axis point and the corner of its
// bounding rectangle in the axis frame (the half axes are the corner's distances along and across
// the axis, so a corner on the axis gives b = 0).
C_ellipse_geometry ellipseWithCorner(const C_point &centre, const C_point &axisPoint,
                                     const C_point &corner);

// The full ellipse that shows the circle of the current plane about the centre through the point.
C_ellipse_geometry planeCircle(const C_point &centre, const C_point &onCircle);

// The centre of the circle of the current plane through the three drawing points, found in the
// plane's coordinates: 0 with the centre set, 1 with it unchanged when they lie on one line.
int planeCircleCentre(const C_point &p1, const C_point &p2, const C_point &p3, C_point &centre);

// The arc of the ellipse from the start point past the through point to the end point.
C_ellipse_arc_record arcOf(const C_ellipse_geometry &ellipse, const C_point &start,
                           const C_point &through, const C_point &end);

// The point at distance r from the centre in the middle of the counter-clockwise turn from the
// direction of the start point to that of the end point.
C_point middleOfTurn(const C_point &centre, double r, const C_point &start, const C_point &end);

// The ellipse about point 1 with its axis towards point 0 and the cursor as the corner of its
// bounding rectangle, with crosses on the collected points.
class C_ellipse_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_ellipse_geometry ellipse;
};

// As the ellipse feedback, with the centre lines along the ellipse's axes instead of the crosses.
class C_axis_ellipse_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_ellipse_geometry ellipse;
};

// The plane's circle about point 0 through the cursor, with crosses on the collected points.
class C_axo_circle_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_ellipse_geometry ellipse;
};

// The plane's circle through point 1, point 0 and the cursor, with crosses on the collected
// points. While the three lie on one line in the plane the centre of the previous call stays.
class C_axo_circle_3p_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_ellipse_geometry ellipse;
};

// The plane's arc from point 1 through point 0 to the cursor, with crosses on the collected
// points. While the three lie on one line in the plane the centre of the previous call stays.
class C_axo_arc_3p_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_ellipse_geometry ellipse;
};

// The plane's arc about point 1 from point 0 counter-clockwise to the direction of the cursor,
// with crosses on the collected points.
class C_axo_centre_arc_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    C_ellipse_geometry ellipse;
};
