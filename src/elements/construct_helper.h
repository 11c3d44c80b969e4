#pragma once

#include <cstdint>

// The options of the construction routines, one record for the whole program. Both switches are
// on at start.
class C_construct_helper
{
public:
    // On: a pipe run keeps its centre line beside the two walls; off: only the walls stay.
    int16_t getCentreLineSwitch() const { return centreLine; }
    void setCentreLineSwitch(int16_t on) { centreLine = on; }
    // On: the construction point input snaps to the nearest curve point with the middle button.
    int16_t isCurveSnap() const { return curveSnap; }
    void setCurveSnap(int16_t on) { curveSnap = on; }

private:
    int16_t centreLine = 1;
    int16_t curveSnap = 1;
};

C_construct_helper &constructHelper();
// Both switches back to their start (for tests).
void resetConstructHelper();
