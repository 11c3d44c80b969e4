/*
 * Leaves opening the path to the base class and just stores the line speed.
 */
#include "devices/digitizer.h"

C_digitizer::C_digitizer(const char *path, int lineSpeed, int &error)
    : C_device_stream(path, error), lineSpeed(lineSpeed)
{
}
