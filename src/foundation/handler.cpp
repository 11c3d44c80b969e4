/*
 * Supplies the default step, which reads none of its arguments, so a null data pointer does no
 * harm here.
 */
#include "foundation/handler.h"

short A_handler::DoIt(C_asm_data *, C_point, int)
{
    return 0;
}
