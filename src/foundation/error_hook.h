#pragma once

// Internal errors (an index out of range, a null pointer put into a list, a list destroyed while
// it still holds entries, ...) are never returned to the caller: they go to one replaceable hook
// with a location text and an error code 0..41. The default hook reports on standard error,
// lets the user-interface shell attempt a rescue save and ends the program.

using T_error_hook = void (*)(const char *location, int code);
using T_rescue_handler = void (*)(int signal);

// The default hook: "location: text\n" on standard error, the rescue, then exit code 1.
void reportFatalError(const char *location, int code);

// Replaces the hook and returns the previous one.
T_error_hook setErrorHook(T_error_hook hook);

// The rescue save that the default hook runs (installed by the user-interface shell).
T_rescue_handler setRescueHandler(T_rescue_handler handler);

// Calls the current hook. A hook that returns has not ended the program, so the process ends
// here: no caller ever continues after an internal error.
[[noreturn]] void fatalError(const char *location, int code);

// The developer's text of an error code; "" for codes outside 0..41.
const char *errorText(int code);
