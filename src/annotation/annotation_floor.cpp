#include "annotation/annotation_floor.h"

#include "annotation/stroke_font.h"

void resetAnnotationFloor()
{
    resetStrokeFonts();
}
