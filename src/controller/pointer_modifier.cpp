/*
 * Keeps the single modifier record; a reset assigns a fresh one, which also destroys its prompt
 * message.
 */
#include "controller/pointer_modifier.h"

namespace {
C_pointer_modifier modifier;
} // namespace

void C_pointer_modifier::clearLetters()
{
    pendingLetter = 0;
    activeLetter = 0;
    prompt.reset();
}

C_pointer_modifier &pointerModifier()
{
    return modifier;
}

void resetPointerModifier()
{
    modifier = C_pointer_modifier();
}
