/*
 * Checks that the evaluator turns a text into one number or into exactly one error. Each table row
 * gets a fresh evaluator, so its error count starts from zero; the last test reuses one evaluator
 * to show that a good text wipes the error of the bad text before it.
 */
#include "controller/formula_evaluator.h"

#include <gtest/gtest.h>

namespace {

TEST(FormulaEvaluatorTest, OneNumberWithBlanksAround)
{
    struct Case
    {
        const char *text;
        double value;
    };
    const Case cases[] = {
        {"1.5", 1.5}, {"  42 ", 42.0}, {"\t-3e2\t", -300.0}, {"+.5", 0.5}, {"0", 0.0},
    };
    for (const Case &c : cases) {
        C_formula_evaluator evaluator;
        EXPECT_DOUBLE_EQ(evaluator.evaluate(c.text), c.value) << c.text;
        EXPECT_FALSE(evaluator.hasErrors()) << c.text;
        EXPECT_EQ(evaluator.errorCount(), 0) << c.text;
    }
}

TEST(FormulaEvaluatorTest, AnythingElseIsOneErrorNamingTheText)
{
    const char *const texts[] = {"", "   ", "abc", "1.5x", "1,5", "1 2", "--1", "+-1",
                                 "nan", "inf", "1e999", "0x10"};
    for (const char *text : texts) {
        C_formula_evaluator evaluator;
        EXPECT_EQ(evaluator.evaluate(text), 0.0) << text;
        EXPECT_TRUE(evaluator.hasErrors()) << text;
        EXPECT_EQ(evaluator.errorCount(), 1) << text;
        // \xFC is ü in Latin-1; the escape ends before the l, which is no hex digit.
        EXPECT_EQ(evaluator.errorText(), (C_string("Keine g\xFCltige Zahl: ") + text).c_str())
            << text;
    }
}

TEST(FormulaEvaluatorTest, EachEvaluationStartsWithoutErrors)
{
    C_formula_evaluator evaluator;
    evaluator.evaluate("x");
    C_string kept = evaluator.errorText();
    EXPECT_DOUBLE_EQ(evaluator.evaluate("2.25"), 2.25);
    EXPECT_FALSE(evaluator.hasErrors());
    // After a good text the error text has a null data pointer, not merely no characters.
    EXPECT_EQ(evaluator.errorText().data(), nullptr);
    EXPECT_EQ(kept, "Keine g\xFCltige Zahl: x");   // the copy outlives the next evaluation
}

} // namespace
