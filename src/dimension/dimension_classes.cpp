#include "dimension/dimension_classes.h"

#include "annotation/hatch.h"
#include "database/element_factory.h"
#include "dimension/dimension.h"
#include "dimension/variable_dimension.h"

namespace {

void textOutlineOfDimension(C_geometric *dimension, C_element_list &first,
                            C_element_list &second, C_group &group, uint8_t layer)
{
    static_cast<CDIMENSION *>(dimension)->cutLinesAtText(first, second, group, layer);
}

} // namespace

void registerDimensionElements()
{
    registerElementType(CDIMENSION::typeCode, makeElement<CDIMENSION>);
    registerElementType(CVARDIM::typeCode, makeElement<CVARDIM>);
    registerDimensionTextOutline(textOutlineOfDimension);
}
