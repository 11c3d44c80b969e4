/*
 * Turns the text of an input into one finite number, or into an error count and message that last
 * until the next call.
 */
#include "controller/formula_evaluator.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char *skipBlanks(const char *p)
{
    while (isBlank(*p))
        ++p;
    return p;
}

bool startsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

// The whole text as one finite number in the C notation; false for anything else.
bool parseNumber(const char *text, double &value)
{
    const char *p = skipBlanks(text);
    // std::from_chars takes a minus but no plus, so "+5" is read from the 5, while "+-5" stays
    // whole and fails.
    if (*p == '+' && startsNumber(p[1]))
        ++p;
    const char *end = p + std::strlen(p);
    auto [stop, status] = std::from_chars(p, end, value);
    // An empty text or "1e999" fails by status; "inf" and "nan" parse and are refused as not
    // finite.
    if (status != std::errc() || !std::isfinite(value))
        return false;
    return *skipBlanks(stop) == '\0';
}

} // namespace

double C_formula_evaluator::evaluate(const char *text)
{
    double value = 0.0;
    if (text && parseNumber(text, value)) {
        errors = 0;
        message = nullptr;
        return value;
    }
    errors = 1;
    message = C_string("Keine g\xFCltige Zahl: ") + (text ? text : "");
    // A refused "nan" may have left its value behind, so zero is returned explicitly.
    return 0.0;
}
