#pragma once

#include "database/geometric.h"
#include "foundation/geometry_records.h"
#include "foundation/geometry.h"

#include <cstdint>

// The pipe runs and the options of the construction routines, one record for the whole program.
// A pipe is a centre line with two walls at half the nominal pipe width on either side. The
// operations append the elements they make to the output list; the caller inserts them. Each one
// that changes the offset distance of the settings sets it back before it returns.
class C_construct_helper
{
public:
    // The pen of the centre lines (its low byte is used).
    int16_t getPen() const { return pen; }
    void setPen(int16_t number) { pen = number; }
    // On: a pipe run keeps its centre line beside the two walls; off: only the walls stay.
    int16_t getCentreLineSwitch() const { return centreLine; }
    void setCentreLineSwitch(int16_t on) { centreLine = on; }
    // On: the construction point input snaps to the nearest curve point with the middle button.
    int16_t isCurveSnap() const { return curveSnap; }
    void setCurveSnap(int16_t on) { curveSnap = on; }
    // The span (radians) of the next bend; 0 lets the bend follow its target point.
    double getAngle() const { return angle; }
    void setAngle(double radians) { angle = radians; }

    // A straight pipe from p1 to p2: left wall, right wall, centre line.
    void makeSideParallels(C_point p1, C_point p2, C_element_list &output);
    // A bend leaving start in the direction (radians) toward target, or by the construction
    // angle when one is set (it is used once).
    void makeBend(double direction, C_point start, C_point target, C_element_list &output);
    // A bend about the centre from p to q, at most half a turn.
    void makeBendAbout(C_point centre, C_point p, C_point q, C_element_list &output);
    // A straight pipe from p1 to the bend round the corner at p2 toward p3, and the bend; p2
    // becomes the bend's end. When the first piece is too short for the bend nothing is made and
    // p2 and p3 become p1.
    void makeBendCorner(C_point p1, C_point &p2, C_point &p3, C_element_list &output);
    // A straight pipe from p1 to the corner at p2 with mitred walls; p2 becomes the point on
    // the second piece where the next pipe starts.
    void makeMitreCorner(C_point p1, C_point &p2, C_point &p3, C_element_list &output);
    // The end of a line or an arc nearer the pick point and the direction (radians) into the
    // element there; other elements leave both unchanged.
    static void endDirection(C_geometric *element, C_point pick, C_point &end, double &direction);

private:
    // The walls and the centre arc of the bend.
    void appendBend(const C_arc_geometry &bend, C_element_list &output);
    // The centre line goes into the output while the switch is on, else it is deleted.
    void appendCentre(C_geometric *centre, C_element_list &output) const;

    int16_t pen = 1;
    int16_t centreLine = 1;
    int16_t curveSnap = 1;
    double angle = 0;
};

C_construct_helper &constructHelper();
// The record back to its start (for tests).
void resetConstructHelper();
