#pragma once

#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

#include <cstdint>

// Axonometric views on the flat sheet. Three axes i, j and k are drawn as directions with the
// angles of the settings; the planes they span have the codes 5 (axes i and k), 6 (k and j) and 7
// (j and i). Any code other than 5 and 6 is taken as plane 7. The object keeps, for the current
// settings, the foreshortening of each axis, the axis ratio of the ellipse that shows a circle of
// each plane, and the matrices that map plane coordinates (u, v) to drawing coordinates
// (u x first axis + v x second axis, each foreshortened) and back.
class C_axonometry
{
public:
    // Mode 0 (off), plane 5, factors and matrices computed from the settings.
    C_axonometry();

    // Rebuilds the factors and matrices from the settings. Type 1 is the fixed isometry: it also
    // writes the angles 30, 150 and 90 degrees into the settings. Axis angles that give no real
    // foreshortening leave that axis unshortened (ratio and factor 1).
    void compute();

    int16_t getMode() const { return mode; }
    // The drawing grid follows the new mode first.
    void setMode(int16_t m);
    int16_t getPlane() const { return plane; }
    void setPlane(int16_t code) { plane = code; }

    // Long over short semi-axis of the ellipse that shows a circle of the plane.
    double getPlaneRatio() const { return getPlaneRatioOf(plane); }
    double getPlaneRatioOf(int code) const { return ratio[planeIndex(code)]; }
    // The plane's two axis angles as (first, second): 5 (i, k), 6 (k, j), 7 (j, i).
    C_point getPlaneAxisAngles(int code) const;
    // The foreshortenings of the current plane's two axes, in the order of getPlaneAxisAngles.
    C_point getPlaneScales() const { return planeScales(planeIndex(plane)); }
    // The foreshortening of each axis.
    double getFactorI() const { return scaleI; }
    double getFactorJ() const { return scaleJ; }
    double getFactorK() const { return scaleK; }
    // The direction of the axis normal to the plane, which orients the plane's ellipses.
    double getPlaneAngle() const { return getPlaneAngleOf(plane); }
    double getPlaneAngleOf(int code) const;

    const C_matrix &getPlaneMatrix() const { return getPlaneMatrixOf(plane); }
    const C_matrix &getPlaneMatrixOf(int code) const { return planeMatrix[planeIndex(code)]; }
    const C_matrix &getPlaneInverse() const { return getPlaneInverseOf(plane); }
    const C_matrix &getPlaneInverseOf(int code) const { return planeInverse[planeIndex(code)]; }
    // The working matrix of the current plane, with which the commands construct in it, and its
    // inverse. Plane 5 works with its plane matrix.
    const C_matrix &getCurrentMatrix() const { return workMatrix[planeIndex(plane)]; }
    const C_matrix &getCurrentInverse() const { return workInverse[planeIndex(plane)]; }

    // A drawing point in the plane's coordinates, and back.
    C_point viewToPlane(const C_point &point, int code) const;
    C_point planeToView(const C_point &point, int code) const;
    // The vector from a to b in the plane's coordinates.
    C_point planeVector(const C_point &a, const C_point &b, int code) const;

    // The cursor moved onto the nearer axis direction through base in the current plane; at equal
    // distances onto the second axis. A plane whose two axes are parallel leaves the cursor.
    C_point snapToAxis(const C_point &base, const C_point &cursor) const;
    // The semi-axes (a, b) of the plane's ellipse about the centre, rotated by rotation, that
    // passes through the point.
    C_point ellipseAxes(const C_point &centre, const C_point &point, double rotation,
                        int code) const;
    // The axes the segment runs along: bit 1 axis i, bit 2 axis j, bit 4 axis k.
    int axisMask(const C_line_geometry &segment) const;
    int axisMaskOfPair(const C_line_geometry &first, const C_line_geometry &second) const
    {
        return axisMask(first) | axisMask(second);
    }

private:
    static int planeIndex(int code) { return code == 5 ? 0 : code == 6 ? 1 : 2; }
    C_point planeScales(int index) const;

    int16_t mode = 0;
    int16_t plane = 5;
    double ratio[3] = {1.0, 1.0, 1.0};     // planes 5, 6, 7
    double scaleI = 1.0;
    double scaleJ = 1.0;
    double scaleK = 1.0;
    C_matrix planeMatrix[3];
    C_matrix planeInverse[3];
    C_matrix workMatrix[3];
    C_matrix workInverse[3];
};

// The one axonometry of the run, built on first use; reset drops it (for tests).
C_axonometry &axonometry();
void resetAxonometry();
