#include "elements/construct_helper.h"

namespace {

C_construct_helper helper;

} // namespace

C_construct_helper &constructHelper()
{
    return helper;
}

void resetConstructHelper()
{
    helper = C_construct_helper();
}

void C_construct_helper::makeSideParallels(C_point, C_point, C_element_list &) {}

void C_construct_helper::makeBend(double, C_point, C_point, C_element_list &) {}

void C_construct_helper::makeBendAbout(C_point, C_point, C_point, C_element_list &) {}

void C_construct_helper::makeBendCorner(C_point, C_point &, C_point &, C_element_list &) {}

void C_construct_helper::makeMitreCorner(C_point, C_point &, C_point &, C_element_list &) {}

void C_construct_helper::endDirection(C_geometric *, C_point, C_point &, double &) {}
