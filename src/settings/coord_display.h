#pragma once

#include "foundation/geometry.h"

// The cursor position in the coordinate field of the status bar, after every pointer move. The
// settings own one display at a time and replace it when the coordinate system changes.
//
// Each kind shows the cursor relative to a reference: the origin, or in relative mode the last
// point entered (labels in lower case then). Lengths are shown in the drawing's unit at the
// drawing's scale, with the number of decimals the unit needs; on the one-line layout (menu bar
// at the left) both values stand on one line, else on two.

// The Cartesian display: x and y.
class C_coord_display
{
public:
    virtual ~C_coord_display() = default;
    virtual void show(C_point cursor) const;
};

// Length and angle from the reference, the angle in the angle unit. A free unit factor leaves the
// field as it is.
class C_polar_coord_display : public C_coord_display
{
public:
    void show(C_point cursor) const override;
};

// The two coordinates in the current axonometric plane. A free unit factor leaves the field as it
// is.
class C_axo_coord_display : public C_coord_display
{
public:
    void show(C_point cursor) const override;
};

// The last point entered, relative to the origin: the reference of the relative display. It is the
// latest point of the coordinate-modifier record, which the point inputs keep.
C_point relativeReferencePoint();
void setRelativeReferencePoint(const C_point &point);
