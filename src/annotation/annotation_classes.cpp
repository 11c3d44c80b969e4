/*
 * Ties the type codes of the annotation elements to the functions that make them: five classes are
 * registered here directly, three through functions of their own.
 */
#include "annotation/annotation_classes.h"

#include "annotation/coord_table_point.h"
#include "annotation/field_text.h"
#include "annotation/hatch.h"
#include "annotation/parts_entry.h"
#include "annotation/pattern_hatch.h"
#include "annotation/posnum.h"
#include "annotation/text.h"
#include "annotation/var_text.h"
#include "database/element_factory.h"

void registerAnnotationElements()
{
    registerElementType(C_text::typeCode, makeElement<C_text>);
    registerElementType(C_field_text::typeCode, makeElement<C_field_text>);
    registerElementType(C_hatch::typeCode, makeElement<C_hatch>);
    registerElementType(C_shatch::typeCode, makeElement<C_shatch>);
    registerElementType(C_var_text::typeCode, makeElement<C_var_text>);
    // This one registers C_coord_table_point from its own source file, so its maker stays beside
    // the class.
    registerCoordTablePointElement();
    registerPosnumElement();
    registerPartsEntryElement();
}
