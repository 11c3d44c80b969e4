#pragma once

#include "foundation/strings.h"

// Evaluates the text of a numeric input. For now the text must be one number (blanks around it
// allowed, '.' as the decimal point); anything else is an error with a text for the user.
class C_formula_evaluator
{
public:
    C_formula_evaluator() = default;

    // The value of the text; 0.0 when it has errors. Each call starts without errors.
    double evaluate(const char *text);

    bool hasErrors() const { return errors > 0; }
    int errorCount() const { return errors; }
    C_string errorText() const { return message; }   // one line per error

private:
    int errors = 0;
    C_string message;
};
