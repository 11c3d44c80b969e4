#pragma once

#include "foundation/geometry.h"
#include "foundation/messages.h"
#include "foundation/strings.h"

#include <cstdint>
#include <memory>

// The coordinate modifier the user types while a command waits for a point: a letter and its
// value that bind the pointer to a line, a circle or a coordinate until the next accepted event.
// The point inputs fill it in, the controller applies it to every pointer motion, and the command
// engine turns an event taken under it into input code 1000 and clears it when a command restarts.
struct C_pointer_modifier
{
    // In force for pointer motion: 'L', 'l' (distance from the zero point or the latest point),
    // 'W', 'w' (angle from the latest point), 'X', 'x', 'Y', 'y' (a fixed coordinate), 'a', 'b'
    // (the guide line below); 0 for none.
    int16_t activeLetter = 0;
    // Announced in the prompt line while its value is typed; 0 for none.
    int16_t pendingLetter = 0;
    // A distance ('L', 'l'), an angle in radians ('W', 'w') or a drawing coordinate ('X' .. 'y').
    double value = 0.0;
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

    // Forgets the letters and the prompt message; the values stay.
    void clearLetters();
};

// The one modifier record of the program.
C_pointer_modifier &pointerModifier();

// Sets every field back to its start value (for tests).
void resetPointerModifier();
