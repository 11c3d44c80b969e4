#include "dimension/dimension_classes.h"

#include "database/element_factory.h"
#include "dimension/dimension.h"

void registerDimensionElements()
{
    registerElementType(CDIMENSION::typeCode, makeElement<CDIMENSION>);
}
