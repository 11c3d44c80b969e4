#include "dimension/dimension_explode.h"

#include "database/attr_geometric.h"
#include "database/group.h"

void addExploded(C_group &group, C_attr_geometric *element, const C_attributes &attributes)
{
    element->setAttributes(attributes);
    element->link(&group);
}
