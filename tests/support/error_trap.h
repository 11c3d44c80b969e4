#pragma once

#include "foundation/error_hook.h"

#include <string>

// While an ErrorTrap lives, internal errors throw an InternalError instead of ending the test
// process, so a test can check the location text and the code.
struct InternalError
{
    std::string location;
    int code;
};

class ErrorTrap
{
public:
    ErrorTrap() { previous = setErrorHook(&ErrorTrap::raise); }
    ~ErrorTrap() { setErrorHook(previous); }
    ErrorTrap(const ErrorTrap &) = delete;
    ErrorTrap &operator=(const ErrorTrap &) = delete;

private:
    static void raise(const char *location, int code) { throw InternalError{location, code}; }
    T_error_hook previous;
};

// Runs the statement and answers the internal error it raised; fails the test when none came.
#define EXPECT_INTERNAL_ERROR(statement, expectedLocation, expectedCode)                           \
    do {                                                                                           \
        ErrorTrap trap_;                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << "no internal error from " #statement;                                 \
        } catch (const InternalError &e_) {                                                        \
            EXPECT_EQ(e_.location, expectedLocation);                                              \
            EXPECT_EQ(e_.code, expectedCode);                                                      \
        }                                                                                          \
    } while (0)
