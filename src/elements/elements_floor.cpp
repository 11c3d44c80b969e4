#include "elements/elements_floor.h"

#include "elements/construct_helper.h"

void resetElementsFloor()
{
    resetConstructHelper();
}
