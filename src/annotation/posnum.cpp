#include "annotation/posnum.h"

C_posnum::C_posnum() = default;

C_posnum::C_posnum(const C_point &p1, const C_point &textPosition, C_geometric *reference,
                   int number, short circle)
{
    (void)p1;
    (void)textPosition;
    (void)reference;
    (void)number;
    (void)circle;
}

C_posnum::C_posnum(const C_posnum &other) : C_attr_geometric(other) {}

C_posnum::C_posnum(C_posnum &source, C_address_map &map) : C_attr_geometric(source, map) {}

void registerPosnumElement() {}
