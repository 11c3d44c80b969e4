/*
 * Answers 34 for a system function that does not override execute.
 */
#include "controller/system_function.h"

int C_system_function::execute(int, const char *)
{
    return 34;
}
