#include "dimension/dimension_classes.h"

#include "annotation/hatch.h"
#include "database/assoc_list.h"
#include "database/element_factory.h"
#include "database/old_nc_dimensions.h"
#include "dimension/dimension.h"
#include "dimension/variable_dimension.h"

#include <utility>

namespace {

void textOutlineOfDimension(C_geometric *dimension, C_element_list &first,
                            C_element_list &second, C_group &group, uint8_t layer)
{
    static_cast<CDIMENSION *>(dimension)->cutLinesAtText(first, second, group, layer);
}

// An NC dimension of an old drawing with the bits 0x01, 0x04 and 0x10 all set gives each of its
// reference dimensions (relation -2) its intersection from its p1 or p2.
void fixOldNcDimension(C_geometric &element)
{
    auto *dimension = dynamic_cast<CDIMENSION *>(&element);
    if (!dimension || (dimension->getNc() & 0x15) != 0x15)
        return;
    const C_dim_record &record = dimension->getRecord();
    C_assoc_iterator walk(std::as_const(*dimension).getRelations());
    int16_t code = 0;
    C_geometric *partner = nullptr;
    C_relation_data *data = nullptr;
    while (walk.next(code, partner, data))
        if (auto *reference = dynamic_cast<CDIMENSION *>(partner); code == -2 && reference)
            reference->adjustIntersection(record.p1, record.p2);
}

} // namespace

void registerDimensionElements()
{
    registerElementType(CDIMENSION::typeCode, makeElement<CDIMENSION>);
    registerElementType(CVARDIM::typeCode, makeElement<CVARDIM>);
    registerDimensionTextOutline(textOutlineOfDimension);
    setOldNcDimensionFix(fixOldNcDimension);
}
