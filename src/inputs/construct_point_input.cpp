#include "inputs/construct_point_input.h"

short C_construct_point_input::check(C_asm_data *, C_point *, short)
{
    return 1;
}
