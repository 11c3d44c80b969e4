#pragma once

#include "devices/device_stream.h"

#include <cstdint>

// The open connection to a digitizer tablet: the device streams on its serial device, and what
// the digitizer function's codes set on it. The tablet's own protocol is not read here.
class C_digitizer : public C_device_stream
{
public:
    // Opens the device path for reading and writing; error is 0 when both opened, else -1. The
    // line speed is the configured one; the device keeps the line settings it has.
    C_digitizer(const char *path, int lineSpeed, int &error);

    int lineSpeed;
    // Set to 1 when the reference points of the tablet are being taken.
    int mark = 0;
    // The button a tablet click stands for: 1001, 1002 or 1003; 0 until one is chosen.
    int16_t buttonCode = 0;
};
