#pragma once

#include "foundation/geometry_records.h"

class C_attr_geometric;
class C_group;

// Sets the attributes on a new element and makes it the group's newest member.
void addExploded(C_group &group, C_attr_geometric *element, const C_attributes &attributes);
