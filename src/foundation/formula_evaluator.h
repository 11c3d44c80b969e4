#pragma once

#include "foundation/strings.h"

#include <functional>
#include <string>
#include <unordered_map>

// Evaluates the text typed where the program asks for a number. The text may be a formula:
// arithmetic with variables and assignments, the comparisons < and >, the logical operators !, &
// and |, the conditional ?:, the constants pi and e and the functions sin, cos, tan, asin, acos,
// atan, sinh, cosh, tanh, log (natural), sqrt and cbrt (radians). Expressions are separated by ';'
// or a line break; the value is that of the last one: "a = 3; a * 2" gives 6, "a = 3" alone 0.
// '.' is the decimal point; callers turn a typed decimal comma into '.' first ("2,5" gives 2).
//
// An error never stops the evaluation: the failing construct yields 0 and the rest goes on, so a
// text with errors still gives a number. Each error adds three lines to the error text: the
// formula, a caret under the last character read, and the message. The value is always finite:
// a result that is not a finite number is an error and gives 0. A text longer than
// maxFormulaLength is an error as a whole; the bound also bounds the nesting of the recursive
// descent, which takes at least one character per level.
//
// One evaluator is meant for one evaluation; variables and errors stay for a further one.
class C_formula_evaluator
{
public:
    static constexpr int maxFormulaLength = 512;
    static constexpr int maxNameLength = 51;   // longer names are cut to this

    C_formula_evaluator();

    double evaluate(const char *text);   // a null text is the empty text

    // Asked for a name the text reads before assigning it (pi and e are assigned from the
    // start): true with the value when the name stands for one, else the name is missing.
    using T_lookup = std::function<bool(const std::string &name, double &value)>;
    void setLookup(T_lookup answer) { lookup = std::move(answer); }

    bool hasErrors() const { return errors > 0; }
    int errorCount() const { return errors; }
    C_string errorText() const { return report.c_str(); }   // three lines per error

private:
    enum Token : int {
        endToken = 256, // beyond every character token
        numberToken,
        nameToken,
    };

    double primary();
    double term();
    double expression();

    double call(const std::string &functionName);
    double assignment(const std::string &variableName);
    double variableValue(const std::string &variableName);
    void closeParenthesis();

    void scan();
    void scanNumber();
    void scanName();
    void reportError(const char *message);

    std::string text;
    const char *cursor = nullptr;
    int token = endToken;
    double number = 0.0;
    std::string name;
    std::unordered_map<std::string, double> variables;
    T_lookup lookup;
    std::string report;
    int errors = 0;
};
