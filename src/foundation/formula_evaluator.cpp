#include "foundation/formula_evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <numbers>
#include <string_view>

namespace {

using Function = double (*)(double);

struct C_named_function
{
    std::string_view name;
    Function function;
};

// cbrt as exp(log(x) / 3): defined for positive arguments only, so cbrt(-8) is not a number.
constexpr C_named_function functions[] = {
    {"sin", [](double x) { return std::sin(x); }},
    {"cos", [](double x) { return std::cos(x); }},
    {"tan", [](double x) { return std::tan(x); }},
    {"asin", [](double x) { return std::asin(x); }},
    {"acos", [](double x) { return std::acos(x); }},
    {"atan", [](double x) { return std::atan(x); }},
    {"sinh", [](double x) { return std::sinh(x); }},
    {"cosh", [](double x) { return std::cosh(x); }},
    {"tanh", [](double x) { return std::tanh(x); }},
    {"log", [](double x) { return std::log(x); }},
    {"sqrt", [](double x) { return std::sqrt(x); }},
    {"cbrt", [](double x) { return std::exp(std::log(x) / 3.0); }},
};

// The function of that name, or null.
Function findFunction(const std::string &name)
{
    for (const C_named_function &f : functions)
        if (f.name == name)
            return f.function;
    return nullptr;
}

// Blanks between tokens; a line break is not one, it ends an expression as ';' does.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool continuesNumber(char c)
{
    return isDigit(c) || c == '.' || c == ',';
}

// The characters that are tokens of their own; some of them ('"', '^', '@') have no meaning and
// end an expression.
bool isOperator(char c)
{
    return c != '\0' && std::strchr("!\"&()*+-/:<=>?^|@", c) != nullptr;
}

// A decimal number beyond the range of double: infinity when it is too large, 0 (or the nearest
// subnormal) when it is too small.
double outOfRangeValue(const char *begin, const char *end)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    return strtod_l(std::string(begin, end).c_str(), nullptr, cLocale);
}

// The truth of a value for '&' and '|': its integer part is not 0.
bool isTrue(double value)
{
    return std::trunc(value) != 0.0;
}

} // namespace

C_formula_evaluator::C_formula_evaluator()
    : variables{{"pi", std::numbers::pi}, {"e", 2.718281828459045}}
{
}

double C_formula_evaluator::evaluate(const char *source)
{
    if (!source)
        source = "";
    const size_t length = strnlen(source, maxFormulaLength + 1);
    text.assign(source, std::min<size_t>(length, maxFormulaLength));
    cursor = text.c_str();
    if (length > maxFormulaLength) {
        cursor += text.size();
        reportError("Formel zu lang");
        return 0.0;
    }
    double value = 0.0;
    while (*cursor != '\0') {
        scan();
        if (token == endToken)
            continue;
        value = expression();
        // A token the grammar cannot continue with ("2^3", "4x") would otherwise be dropped
        // silently and the user would get a number other than the one meant.
        if (token != endToken)
            reportError("falscher Befehl");
    }
    if (!std::isfinite(value)) {
        reportError("Ergebnis ist keine endliche Zahl");
        return 0.0;
    }
    return value;
}

// ---- grammar ----

double C_formula_evaluator::primary()
{
    switch (token) {
    case nameToken: {
        const std::string named = name;
        scan();
        if (token == '(')
            return call(named);
        if (token == '=')
            return assignment(named);
        return variableValue(named);
    }
    case numberToken: {
        const double value = number;
        scan();
        return value;
    }
    case '!':
        scan();
        return primary() == 0.0 ? 1.0 : 0.0;
    case '(': {
        scan();
        const double value = expression();
        closeParenthesis();
        return value;
    }
    case '-':
        scan();
        return -primary();
    default:
        reportError("Elementarteil erwartet");
        return 0.0;
    }
}

double C_formula_evaluator::term()
{
    double value = primary();
    for (;;) {
        if (token == '*') {
            scan();
            value *= primary();
        } else if (token == '/') {
            scan();
            const double divisor = primary();
            if (divisor == 0.0) {
                reportError("Division durch Null");
                return 0.0;
            }
            value /= divisor;
        } else {
            return value;
        }
    }
}

// '&', '|' and '?' take a whole expression on their right: they bind weaker than everything after
// them and group to the right. Both operands and both branches are always evaluated.
double C_formula_evaluator::expression()
{
    double value = term();
    for (;;) {
        switch (token) {
        case '+':
            scan();
            value += term();
            break;
        case '-':
            scan();
            value -= term();
            break;
        case '<': {
            scan();
            const double right = term();
            value = value < right ? 1.0 : 0.0;
            break;
        }
        case '>': {
            scan();
            const double right = term();
            value = value > right ? 1.0 : 0.0;
            break;
        }
        case '&': {
            scan();
            const double right = expression();
            value = isTrue(value) && isTrue(right) ? 1.0 : 0.0;
            break;
        }
        case '|': {
            scan();
            const double right = expression();
            value = isTrue(value) || isTrue(right) ? 1.0 : 0.0;
            break;
        }
        case '?': {
            scan();
            const double first = expression();
            if (token != ':') {
                reportError(": fehlt");
                return 0.0;
            }
            scan();
            const double second = expression();
            value = value != 0.0 ? first : second;
            break;
        }
        default:
            return value;
        }
    }
}

// The current token is the '(' after the function's name. An unknown function still reads its
// argument, so the rest of the text keeps its meaning.
double C_formula_evaluator::call(const std::string &functionName)
{
    const Function function = findFunction(functionName);
    if (!function)
        reportError("Funktion nicht gefunden");
    scan();
    const double argument = expression();
    closeParenthesis();
    return function ? function(argument) : 0.0;
}

// The current token is the '='. The variable exists before its value is read, so "a = a + 1"
// finds a. The assignment itself yields 0.
double C_formula_evaluator::assignment(const std::string &variableName)
{
    double &variable = variables[variableName];
    scan();
    variable = expression();
    return 0.0;
}

// A missing variable is reported once and then exists with the value 0.
double C_formula_evaluator::variableValue(const std::string &variableName)
{
    const auto found = variables.find(variableName);
    if (found != variables.end())
        return found->second;
    double value = 0.0;
    if (lookup && lookup(variableName, value))
        return variables[variableName] = value;
    reportError("Variable nicht gefunden");
    variables[variableName] = 0.0;
    return 0.0;
}

void C_formula_evaluator::closeParenthesis()
{
    if (token == ')')
        scan();
    else
        reportError(") fehlt");
}

// ---- scanner ----

// Reads the next token. The end of the text stays where it is, so scanning on gives the end token
// again; ';' and a line break are read and end the expression.
void C_formula_evaluator::scan()
{
    while (isBlank(*cursor))
        ++cursor;
    const char c = *cursor;
    if (c == '\0') {
        token = endToken;
    } else if (c == ';' || c == '\n') {
        ++cursor;
        token = endToken;
    } else if (continuesNumber(c)) {
        scanNumber();
    } else if (isLetter(c)) {
        scanName();
    } else {
        ++cursor;
        token = c;
        if (!isOperator(c)) {
            token = endToken;
            reportError("falscher Befehl");
        }
    }
}

// The decimal number from the cursor ('.' as the decimal point, an exponent allowed); where no
// number can be read, as in ",5", its value is 0. Further digits, points and commas belong to
// the token: "2,5" is the number 2 and "1.5.3" the number 1.5.
void C_formula_evaluator::scanNumber()
{
    const char *end = text.c_str() + text.size();
    number = 0.0;
    const auto [stop, status] = std::from_chars(cursor, end, number);
    if (status == std::errc::result_out_of_range)
        number = outOfRangeValue(cursor, stop);
    cursor = stop;
    while (continuesNumber(*cursor))
        ++cursor;
    token = numberToken;
}

// A letter and the letters and digits after it; only the first maxNameLength characters name
// the variable or function.
void C_formula_evaluator::scanName()
{
    const char *start = cursor;
    while (isLetter(*cursor) || isDigit(*cursor))
        ++cursor;
    name.assign(start, std::min<size_t>(cursor - start, maxNameLength));
    token = nameToken;
}

// Adds the formula, a caret under the last character read and the message to the error text.
void C_formula_evaluator::reportError(const char *message)
{
    const size_t read = cursor - text.c_str();
    report += text;
    report += '\n';
    report.append(read > 0 ? read - 1 : 0, ' ');
    report += "^\n";
    report += message;
    report += '\n';
    ++errors;
}
