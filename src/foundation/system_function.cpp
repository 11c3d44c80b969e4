/*
 * A box call drops its box and runs the virtual execute.
 */
#include "foundation/system_function.h"

int C_system_function::execute(int, const char *)
{
    return 34;
}

int C_system_function::executeWithBox(int code, const C_box &)
{
    return execute(code, nullptr);
}
