#pragma once

#include "foundation/system_function.h"

class C_digitizer;

// System function 63: the connection to a digitizer tablet on the serial device of the
// configuration file. Code 0 connects (the device must exist, the key file "DIGITALTASTEN" be
// found in a menu folder and the configured line speed be 2400 or 9600; each failure is shown)
// and opens the menu "DIGITIZER" beside the main menu; a connection already open stays. Code 1
// closes the connection and that menu. Codes 2 and 3 start the commands taking the reference
// points of the drawing area (95) and of the menu area (94); 4 to 6 choose the button that a
// tablet click stands for (1003, 1002, 1001). The answer is always 0.
class D_digitizer : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The open connection; null when none is.
C_digitizer *openDigitizer();
// Closes the connection, as at start-up.
void closeDigitizer();
