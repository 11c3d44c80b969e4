/*
 * Evaluates short expression texts and checks the resulting value, the return code and the names
 * handed to a callback. Each test builds its own interpreter, declares the globals it needs and
 * then parses or evaluates, so no interpreter state passes from one test to the next. Errors are
 * observed through the interpreter's report, whose message hook one test replaces to collect
 * numbers.
 */
#include "aql/expressions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct expression_case
{
    const char *text;
    const char *expected;   // the value as text
};

// The leading letter keeps types apart: integer 3 gives "i3", real 3 gives "r3.000000" and the
// string "true" gives "strue". std::to_string writes reals with six decimals.
std::string text_of(const aql_value &value)
{
    switch (value.type()) {
    case aql_type::integer: return "i" + std::to_string(value.integer());
    case aql_type::real: return "r" + std::to_string(value.real());
    case aql_type::boolean: return value.boolean() ? "true" : "false";
    case aql_type::string: return "s" + std::string(value.string().view());
    default: return "invalid";
    }
}

TEST(AqlExpressions, TextsEvaluateInTheInterpretersVariables)
{
    aql_interpreter interpreter;
    interpreter.globals.declare("x")->set_integer(5);
    const expression_case cases[] = {
        {"7 / 2", "r3.500000"},
        {"x * 2 + 1", "i11"},
        {"  x > 4 and true  ", "true"},
        {"\"a\" + \"b\"", "sab"},
        {"undeclared", "invalid"},
    };
    for (const expression_case &c : cases) {
        aql_value result;
        // The call returns 0 even for "undeclared", whose value is invalid: a name without a value
        // is no error here.
        EXPECT_EQ(aql_eval_text(interpreter, c.text, result), 0);
        EXPECT_EQ(text_of(result), c.expected) << c.text;
    }
    EXPECT_EQ(interpreter.report.return_code, 0);
}

TEST(AqlExpressions, ASyntaxErrorGivesNoTreeAndReturnCodeMinusOne)
{
    aql_interpreter interpreter;
    std::vector<int> numbers;
    interpreter.report.message = [&](const char *, std::string_view, int code) {
        // Only the low 14 bits are kept as the message number.
        numbers.push_back(code & 0x3fff);
        return false;
    };
    EXPECT_EQ(aql_parse_expression_text(interpreter, "1 +"), nullptr);
    EXPECT_EQ(interpreter.report.return_code, -1);
    EXPECT_EQ(aql_parse_expression_text(interpreter, "1 2"), nullptr);
    EXPECT_EQ(numbers, (std::vector<int>{126, 172}));

    // A return code already at -2 is not raised to -1 by a later syntax error.
    interpreter.report.return_code = -2;
    EXPECT_EQ(aql_parse_expression_text(interpreter, "1 +"), nullptr);
    EXPECT_EQ(interpreter.report.return_code, -2);
    interpreter.report.return_code = 0;
    EXPECT_NE(aql_parse_expression_text(interpreter, "1 + 1"), nullptr);
    EXPECT_EQ(interpreter.report.return_code, 0);
}

TEST(AqlExpressions, UnknownNamesGoToTheCallback)
{
    aql_interpreter interpreter;
    interpreter.globals.declare("known")->set_integer(1);
    // Declared but given no value, so it is reported just like the undeclared "other".
    interpreter.globals.declare("empty");
    std::vector<std::string> names;
    aql_expression_options options;
    options.unknown_name_callback = [&](const aql_designator &d) { names.emplace_back(d.name); };
    aql_parse_expression_text(interpreter, "known + empty + pi + other.x", options);
    EXPECT_EQ(names, (std::vector<std::string>{"empty", "other"}));

    names.clear();
    // Without the check every name in the text is passed on, even the declared "known" and the
    // built-in "pi".
    options.check_names = false;
    aql_parse_expression_text(interpreter, "known + pi", options);
    EXPECT_EQ(names, (std::vector<std::string>{"known", "pi"}));
}

TEST(AqlExpressions, ConstantTextsAreReadBeforeExpressions)
{
    aql_interpreter interpreter;
    const struct
    {
        const char *text;
        bool constant_mode;
        const char *expected;
        const char *rest;
    } cases[] = {
        {"12 rest", true, "i12", "rest"},
        {"1,5", true, "r1.500000", ""},
        {"true", true, "true", ""},
        {"\"a b\" c", true, "sa b", "c"},
        {"word next", true, "sword", "next"},
        {"1 + 2", false, "i3", ""},
    };
    for (const auto &c : cases) {
        std::string text = c.text;
        // The cursor points into text's own buffer, so text must stay alive and unchanged in size
        // while it is used.
        char *cursor = text.data();
        aql_value result;
        aql_value_of_text(interpreter, cursor, result, c.constant_mode, true);
        EXPECT_EQ(text_of(result), c.expected) << c.text;
        EXPECT_EQ(std::string(cursor).substr(0, std::string(c.rest).size()), c.rest) << c.text;
    }
}

} // namespace
