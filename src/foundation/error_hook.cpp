/*
 * Turns an internal error into a report and the end of the process. fatalError hands location and
 * code to the current hook, at first reportFatalError, which prints the text, runs a rescue
 * handler if one is set and exits. Hook and handler are single values for the whole process, so a
 * caller that replaces one for a while must put back the returned previous value.
 */
#include "foundation/error_hook.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The position is the error code: code 37, which the chunked lists pass, finds "out of range". An
// entry inserted or removed would shift the texts of all later codes.
const char *const errorTexts[] = {
    "get from empty C_slist",
    "out of memory",
    "currentLayer out of bounds",
    "element alreday removed from database",
    "element not found",
    "element found",
    "parameter out of bounds",
    "can't insert an item",
    "can't remove an item",
    "can't open output file",
    "unknown datatype detected",
    "error on appending in tree",
    "can't open input file",
    "element already added to database",
    "list isn't empty",
    "element not removed from database",
    "no more points",
    "geometric belongs to someone",
    "geometric is already linked",
    "geometric is not linked",
    "can't open a X display",
    "can't create a X window",
    "can't create a X cursor",
    "name of color not in 'rgb' database",
    "can't get hardware color",
    "fatal error on X-I/O",
    "X server does not support my cursor size",
    "can't open a X font",
    "can't make a Pixmap or Bitmap",
    "can't retrive data associated with the event-sending X window",
    "Too many states",
    "Too few states",
    "virtual base function called",
    "",
    "",
    "",
    "Something strange happend",
    "out of range",
    "no elements in data",
    "try to insert or append nil pointer",
    "no enough points",
    "Don't like linked geometrics",
};
constexpr int errorTextCount = sizeof(errorTexts) / sizeof(errorTexts[0]);

T_error_hook currentHook = reportFatalError;
T_rescue_handler rescueHandler = nullptr;

} // namespace

const char *errorText(int code)
{
    return code >= 0 && code < errorTextCount ? errorTexts[code] : "";
}

void reportFatalError(const char *location, int code)
{
    std::fprintf(stderr, "%s: %s\n", location ? location : "", errorText(code));
    // The message is written out before the rescue, which might not return.
    std::fflush(stderr);
    if (rescueHandler)
        rescueHandler(0);
    std::exit(1);
}

T_error_hook setErrorHook(T_error_hook hook)
{
    T_error_hook previous = currentHook;
    // Null brings back the default, so fatalError can call the hook unchecked.
    currentHook = hook ? hook : reportFatalError;
    return previous;
}

T_rescue_handler setRescueHandler(T_rescue_handler handler)
{
    T_rescue_handler previous = rescueHandler;
    rescueHandler = handler;
    return previous;
}

void fatalError(const char *location, int code)
{
    currentHook(location, code);
    // Reached only when the hook returns; [[noreturn]] forbids going back to the caller.
    std::exit(1);
}
