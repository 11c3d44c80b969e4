#pragma once

#include "foundation/geometry.h"
#include "foundation/strings.h"
#include "settings/messages.h"

#include <cstdint>
#include <memory>

// The coordinate modifier the user types while a command waits for a point: a letter and its
// value that bind the pointer to a line, a circle or a coordinate until the next accepted event.
// The point inputs fill it in, the controller applies it to every pointer motion, and the command
// engine turns an event taken under it into input code 1000 and clears it when a command restarts.
struct C_pointer_modifier
{
    // In force for pointer motion: 'L', 'l' (distance from the zero point or the latest point),
    // 'W', 'w' (angle about the zero point or the latest point), 'X', 'x', 'Y', 'y' (a fixed
    // coordinate), 'a', 'b' (the guide line below); 0 for none.
    int16_t activeLetter = 0;
    // Announced in the prompt line while its value is typed; 0 for none.
    int16_t pendingLetter = 0;
    // A distance ('L', 'l'), an angle in radians ('W', 'w') or a drawing coordinate ('X' .. 'y').
    double value = 0.0;
    // The same value as the user gave it, in user length or angle units, for the prompt that
    // asks the second coordinate.
    double firstValue = 0.0;
    // The guide line of 'a' and 'b': base point and direction in radians.
    C_point linePoint;
    double lineAngle = 0.0;
    // The latest input point relative to the zero point of the coordinate system.
    C_point latestPoint;
    // The modifier prompt and the message that shows it; no message while no prompt is up.
    C_string promptText;
    std::unique_ptr<C_message> prompt;
    // Set while a point input has turned the coordinate system for a typed entry; the rotation to
    // give back then.
    int16_t rotationSaved = 0;
    double savedRotation = 0.0;

    // The answers last given to the point input's questions for a radius, a diameter, the width
    // across flats and the angle of a polygon corner; offered again the next time.
    double lastRadius = 0.0;
    double lastDiameter = 0.0;
    double lastWidthAcrossFlats = 0.0;
    double lastPolygonAngle = 0.0;
    // The number of sides the polygon command last took; the width across flats places the
    // corner of that polygon.
    int polygonSideCount = 6;
    // The half axes of an ellipse last typed (user units), offered again the next time.
    double defaultLengthA = 10.0;
    double defaultLengthB = 10.0;
    // Set by the circle command before it waits for a point: the next digit key of the point
    // input opens the radius or diameter question with that digit. Any other event clears it.
    int16_t circleValueEntry = 0;
    // Cleared while a point is given by its angle; the axis point input then keeps the point off
    // the rotated axes. The axis point input sets it again after each point.
    int16_t axisProjectionAllowed = 1;

    // Forgets the letters and the prompt message; the values stay.
    void clearLetters();
    // An angle entry is given in the unturned coordinate system: a rotation in force is saved
    // and switched off (nothing happens while it is off) until the entry ends, when it is given
    // back.
    void suspendRotation();
    void endRotationSuspension();
};

// The one modifier record of the program.
C_pointer_modifier &pointerModifier();

// Sets every field back to its start value (for tests).
void resetPointerModifier();
