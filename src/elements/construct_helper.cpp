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
