#include "annotation/annotation_classes.h"

#include "annotation/field_text.h"
#include "annotation/text.h"
#include "database/element_factory.h"

void registerAnnotationElements()
{
    registerElementType(C_text::typeCode, makeElement<C_text>);
    registerElementType(C_field_text::typeCode, makeElement<C_field_text>);
}
