#pragma once

class C_defaults;

// The system function that runs the defaults functions.
inline constexpr int defaultsFunction = 10;

// The numbered defaults functions, which the settings object runs as system function 10: code
// is the function number, text the menu entry's argument. Answers 0, 1 (done without a message)
// or the number of a message to show; an unknown number shows message 49 and answers 0.
int runDefaultsFunction(C_defaults &defaults, int code, const char *text);

// The axonometric mode ends: while it was on, its display gives way to the display of the
// coordinate system, polar for the polar system, else Cartesian.
void endAxonometricMode(C_defaults &defaults);
