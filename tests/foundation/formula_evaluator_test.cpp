/*
 * Runs tables of formulas through the evaluator and compares value and messages. Each table row
 * gets a fresh evaluator in expectEvaluation, so variables and errors do not pass from row to row.
 * The tables look at the messages only; the layout of the error text, and what one evaluator keeps
 * between two calls, have tests of their own.
 */
#include "foundation/formula_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The messages of an error text: every third line.
std::vector<std::string> messagesOf(const C_string &errorText)
{
    std::vector<std::string> messages;
    std::istringstream lines(errorText.c_str());
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n)
        if (n % 3 == 0)
            messages.push_back(line);
    return messages;
}

const char *const notFinite = "Ergebnis ist keine endliche Zahl";

struct Case
{
    std::string text;
    double value;
    // The messages in the order they are reported; empty when the formula must pass without one.
    std::vector<std::string> errors;
};

void expectEvaluation(const Case &c)
{
    C_formula_evaluator evaluator;
    const double value = evaluator.evaluate(c.text.c_str());
    // The tolerance is relative above 1 and absolute below it: 2e-9 for an expected 2000, 1e-12
    // for an expected 0.
    EXPECT_NEAR(value, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))) << c.text;
    EXPECT_EQ(messagesOf(evaluator.errorText()), c.errors) << c.text;
    EXPECT_EQ(evaluator.errorCount(), static_cast<int>(c.errors.size())) << c.text;
    EXPECT_EQ(evaluator.hasErrors(), !c.errors.empty()) << c.text;
}

TEST(FormulaEvaluatorTest, PrecedenceAndGrouping)
{
    // Operators of one level group from the left: "1 < 2 + 1" is (1 < 2) + 1 = 2, and "8/2/2" is
    // 4/2. After the error in "2^3" the 3 is evaluated as a further expression and counts as the
    // last one, while the x in "4x" is dropped and the 4 stays.
    const Case cases[] = {
        {"1+2*3", 7, {}},
        {"(1+2)*3", 9, {}},
        {"-(2+3)*2", -10, {}},
        {"2*-3", -6, {}},
        {"8/2/2", 2, {}},
        {"1-2-3", -4, {}},
        {"1 < 2 + 1", 2, {}},                // a comparison is on the level of + and -
        {"2 > 1 * 3", 0, {}},
        {"1 + 2 & 0 + 1", 1, {}},            // (1 + 2) & (0 + 1)
        {"1 | 0 & 0", 1, {}},                // 1 | (0 & 0)
        {"0.5 & 1", 0, {}},                  // 0.5 truncates to 0
        {"1.5 | 0", 1, {}},
        {"3 > 2 ? 10 : 20", 10, {}},
        {"0 ? 10 : 20", 20, {}},
        {"0.5 ? 1 : 2", 1, {}},              // the condition is not truncated
        {"1 ? 0 ? 3 : 4 : 5", 4, {}},
        {"!0", 1, {}},
        {"!3", 0, {}},
        {"!0.5", 0, {}},
        {"1; 2\n3", 3, {}},                  // the last expression counts
        {"", 0, {}},
        {"  ;  ", 0, {}},
        {"2^3", 3, {"falscher Befehl"}},     // '^' is no operator: it ends the first expression
        {"4x", 4, {"falscher Befehl"}},      // a token after a complete expression is an error
    };
    for (const Case &c : cases)
        expectEvaluation(c);
}

TEST(FormulaEvaluatorTest, NumbersConstantsAndFunctions)
{
    // Only the final result must be finite: sqrt(-1) > 0 compares a NaN, which is false, and so
    // gives a plain 0. Too small a number becomes 0 without a message, too large a one is
    // reported.
    const Case cases[] = {
        {"2*pi", 6.283185307179586, {}},
        {"e", 2.718281828459045, {}},
        {"sqrt(2)", 1.4142135623730951, {}},
        {"cbrt(27)", 3, {}},
        {"log(e)", 1, {}},
        {"sin(0) + cos(0) + tan(0)", 1, {}},
        {"4*atan(1) - pi", 0, {}},
        {"asin(1) - acos(0)", 0, {}},
        {"sinh(0) + cosh(0) + tanh(0)", 1, {}},
        {"2,5", 2, {}},                      // the callers turn a decimal comma into '.'
        {"1.5.3", 1.5, {}},
        {",5", 0, {}},
        {".25", 0.25, {}},
        {"1e3*2", 2000, {}},
        {"2.5e-1", 0.25, {}},
        {"1e-999", 0, {}},
        {"0x10", 0, {"falscher Befehl"}},    // no hexadecimal numbers
        {"sqrt(-1) > 0", 0, {}},             // a value that is not a number in between is fine
        {"cbrt(-8)", 0, {notFinite}},        // cbrt is defined for positive arguments only
        {"1e308*10", 0, {notFinite}},
        {"1e999", 0, {notFinite}},
        {"log(0)", 0, {notFinite}},
    };
    for (const Case &c : cases)
        expectEvaluation(c);
}

TEST(FormulaEvaluatorTest, VariablesAndAssignments)
{
    // Cut at 51 characters, the 60 letters and the 51 letters followed by "b" become the same
    // name, so the second finds the 7 stored under the first.
    const std::string longName(60, 'a');
    // An assignment creates its variable with 0 before the right side is read, so "a = a + 1"
    // reports nothing and gives 1. In "a = b = 2" the inner assignment sets b to 2 but yields 0,
    // which goes to a; the sum is 2.
    const Case cases[] = {
        {"x+1", 1, {"Variable nicht gefunden"}},
        {"x+x", 0, {"Variable nicht gefunden"}},   // reported once, then it exists
        {"x=2; x+1", 3, {}},
        {"a = 3", 0, {}},                          // an assignment yields 0
        {"a = 3; a * 2", 6, {}},
        {"a = a + 1; a", 1, {}},
        {"a = b = 2; a + b", 2, {}},
        {"0 ? a=5 : 1; a", 5, {}},                 // both branches are evaluated
        {"1 & (a=5); a", 5, {}},                   // so is the right side of & and |
        {"pi = 3; pi", 3, {}},
        {"sin = 2; sin(0) + sin", 2, {}},          // functions and variables apart
        {longName + " = 7; " + std::string(51, 'a') + "b", 7, {}},   // names are cut at 51
    };
    for (const Case &c : cases)
        expectEvaluation(c);
}

TEST(FormulaEvaluatorTest, ErrorsYieldZeroForTheFailingPartAndGoOn)
{
    // A failing part counts as 0 and the rest is still calculated: 2*(1/0)+1 is 2*0+1 = 1. "((("
    // reports the missing operand once, then a missing parenthesis for each of the three left
    // open.
    const Case cases[] = {
        {"1/0", 0, {"Division durch Null"}},
        {"2*(1/0)+1", 1, {"Division durch Null"}},
        {"foo(2)+1", 1, {"Funktion nicht gefunden"}},
        {"sin(0", 0, {") fehlt"}},
        {"(1+2", 3, {") fehlt"}},
        {"1 ? 2", 0, {": fehlt"}},
        {"*2", 0, {"Elementarteil erwartet"}},
        {"1 + ", 1, {"Elementarteil erwartet"}},
        {"1 # 2", 2, {"falscher Befehl"}},         // the unknown character is stepped over
        {"\xE4", 0, {"falscher Befehl"}},
        {"y/0 + z", 0, {"Variable nicht gefunden", "Division durch Null", "Variable nicht gefunden"}},
        {"(((", 0, {"Elementarteil erwartet", ") fehlt", ") fehlt", ") fehlt"}},
    };
    for (const Case &c : cases)
        expectEvaluation(c);
}

TEST(FormulaEvaluatorTest, ErrorTextShowsTheFormulaAndACaretUnderTheLastCharacterRead)
{
    C_formula_evaluator evaluator;
    evaluator.evaluate("1/0");
    EXPECT_EQ(evaluator.errorText(), "1/0\n  ^\nDivision durch Null\n");

    C_formula_evaluator unknown;
    unknown.evaluate("1 # zwei");
    // Each error repeats the formula with its own caret: first under the '#', then under the last
    // letter of the unknown name.
    EXPECT_EQ(unknown.errorText(), "1 # zwei\n  ^\nfalscher Befehl\n"
                                   "1 # zwei\n       ^\nVariable nicht gefunden\n");
    EXPECT_EQ(unknown.errorCount(), 2);
}

TEST(FormulaEvaluatorTest, AFurtherEvaluationKeepsVariablesAndErrors)
{
    C_formula_evaluator evaluator;
    evaluator.evaluate("a = 4; b");
    // b was reported and created with 0 by the first call, so this gives 4*2 + 0 and adds no
    // second error.
    EXPECT_DOUBLE_EQ(evaluator.evaluate("a * 2 + b"), 8.0);
    EXPECT_EQ(evaluator.errorCount(), 1);
}

TEST(FormulaEvaluatorTest, LengthIsBoundedAndTheLongestTextNestsToItsEnd)
{
    const int longest = C_formula_evaluator::maxFormulaLength;
    // One character is left for the "1" between the parentheses, so the text has at most the
    // longest length: a limit of 10 would give 4 pairs and 9 characters.
    const int pairs = (longest - 1) / 2;
    // The rows of '-' and '!' expect the result of an odd number of signs, so they hold only while
    // the maximum length is even. The row of nines needs a limit above 308 digits, where a double
    // overflows.
    const Case cases[] = {
        {std::string(pairs, '(') + "1" + std::string(pairs, ')'), 1, {}},
        {std::string(longest - 1, '-') + "1", -1, {}},
        {std::string(longest - 1, '!') + "0", 1, {}},
        {std::string(longest - 1, ' ') + "7", 7, {}},
        {std::string(longest, '9'), 0, {notFinite}},
        {std::string(longest, ' ') + "7", 0, {"Formel zu lang"}},
        {std::string(100000, '('), 0, {"Formel zu lang"}},
    };
    for (const Case &c : cases)
        expectEvaluation(c);

    C_formula_evaluator overlong;
    overlong.evaluate((std::string(longest, '2') + "+1").c_str());
    // The caret stands under the last kept character, and the "+1" beyond the limit does not
    // appear.
    const std::string expected = std::string(longest, '2') + "\n" + std::string(longest - 1, ' ') +
                                 "^\nFormel zu lang\n";
    EXPECT_EQ(overlong.errorText(), expected.c_str());   // only the kept part is shown
}

} // namespace
