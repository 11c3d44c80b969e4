/*
 * Clears static annotation state so that one test cannot affect another.
 */
#include "annotation/annotation_floor.h"

#include "annotation/stroke_font.h"
#include "annotation/var_text.h"

void resetAnnotationFloor()
{
    resetStrokeFonts();
    forgetMissingGlyphNote();
    C_var_text::displayMode = 0;
}
