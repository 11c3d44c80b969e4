/*
 * Keeps the program's one modifier record and parks the coordinate rotation in it while an angle
 * is entered.
 */
#include "settings/pointer_modifier.h"

#include "settings/settings.h"

namespace {
C_pointer_modifier modifier;
} // namespace

void C_pointer_modifier::clearLetters()
{
    pendingLetter = 0;
    activeLetter = 0;
    prompt.reset();
}

void C_pointer_modifier::suspendRotation()
{
    if (!settings().isCoordRotated())
        return;
    // The angle must be read before the rotation is cleared, since getCoordRotation answers 0 once
    // it is off.
    savedRotation = settings().getCoordRotation();
    settings().clearCoordRotation();
    rotationSaved = 1;
}

void C_pointer_modifier::endRotationSuspension()
{
    if (!rotationSaved)
        return;
    settings().setCoordRotation(savedRotation);
    rotationSaved = 0;
    savedRotation = 0.0;
}

C_pointer_modifier &pointerModifier()
{
    return modifier;
}

void resetPointerModifier()
{
    modifier = C_pointer_modifier();
}
