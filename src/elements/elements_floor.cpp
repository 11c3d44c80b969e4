/*
 * Returns shared construction options and mark numbers to their starting values.
 */
#include "elements/elements_floor.h"

#include "database/mark_numbers.h"
#include "elements/construct_helper.h"

void resetElementsFloor()
{
    resetConstructHelper();
    markNumbers() = C_mark_numbers{};
}
