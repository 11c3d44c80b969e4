/*
 * Runs small programs through the interpreter and compares what they leave in the global r,
 * written as type and text, together with the message numbers they report. The tables of cases
 * pass through expectPrograms, which hands each text to runAndRead; expectExpressions is the same
 * path with "r = " put in front. A fresh aql_test_program serves each run, so variables don't
 * carry over from one case to the next. Process-wide state does carry over: the builtin tables,
 * the symbol source and the memory limit are set up by the tests that use them, before their first
 * program runs.
 */
#include "run_program.h"

#include "aql/output.h"
#include "aql/pool.h"
#include "aql/registries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A value as "type:printed", or "invalid".
std::string typeAndText(const aql_value &value)
{
    // An invalid value is described by the bare word, so expected results carry no type prefix for
    // it.
    if (value.is(aql_type::invalid))
        return "invalid";
    aql_output printer;
    printer.print_value(value, 0, -1, 'g', false, false);
    // The text is copied into a string of its own, because the printer ends with this function.
    return std::string(aql_type_name(value.type())) + ":" + std::string(printer.pending());
}

// What one run left behind; the message numbers stand in the order of reporting, and comparisons
// depend on that order.
struct evaluated
{
    std::string value;
    std::vector<int> messages;
};

// Runs the program and describes the global r afterwards.
evaluated runAndRead(const std::string &program, bool lenient = false, bool realDivision = false)
{
    aql_test_program test(program);
    // Both switches belong to the interpreter and have to be set between its construction and the
    // run.
    test.interpreter.lenient_booleans = lenient;
    test.interpreter.real_division = realDivision;
    const aql_run_result run = test.run();
    // The pointer leads into the interpreter's globals, so r is turned into text while test is
    // still alive. A null pointer becomes "(no r)", which keeps a program that made no r apart
    // from one whose r is invalid.
    const aql_value *r = test.interpreter.globals.find("r");
    return {r ? typeAndText(*r) : "(no r)", run.messages};
}

// One row of a table. The two texts are borrowed pointers, so whatever owns them must outlive the
// call that receives the table.
struct evaluation_case
{
    const char *expression;
    const char *value;
    std::vector<int> messages;
};

// Runs the prefix and each case's text as a program and compares r and the messages.
void expectPrograms(const std::vector<evaluation_case> &cases, const char *prefix,
                    bool lenient = false, bool realDivision = false)
{
    for (const evaluation_case &c : cases) {
        // The prefix is joined without a separator, so it has to end in its own space, or be empty
        // when the case is a whole program.
        const evaluated got = runAndRead(std::string(prefix) + c.expression, lenient, realDivision);
        EXPECT_EQ(got.value, c.value) << c.expression;
        EXPECT_EQ(got.messages, c.messages) << c.expression;
    }
}

void expectExpressions(const std::vector<evaluation_case> &cases, bool lenient = false,
                       bool realDivision = false)
{
    expectPrograms(cases, "r = ", lenient, realDivision);
}

// Integer sums wrap at 32 bits: 2147483646 + 3 is 2147483649, and less 4294967296 that is
// -2147483647. A group takes any other operand as one more element, at the end where it stands,
// even an undefined one, while two groups are joined. Message 152 belongs to two undefined
// operands, 153 to other pairs that can't be added.
TEST(AqlEval, AdditionByTypePair)
{
    expectExpressions({
        {"1 + 2", "integer:3", {}},
        {"1 + 2.5", "real:3.5", {}},
        {"1 + true", "integer:2", {}},
        {"true + true", "integer:2", {}},
        {"2.5 + true", "real:3.5", {}},
        {"true + 0.5", "real:1.5", {}},
        {"2147483646 + 3", "integer:-2147483647", {}},
        {"\"ab\" + \"cd\"", "string:abcd", {}},
        {"{1} + 2", "group:{ 1, 2 }", {}},
        {"{1} + \"a\"", "group:{ 1, \"a\" }", {}},
        {"{1} + u", "group:{ 1, ****************** }", {}},
        {"1 + {2}", "group:{ 1, 2 }", {}},
        {"\"a\" + {2}", "group:{ \"a\", 2 }", {}},
        {"{1, 2} + {3}", "group:{ 1, 2, 3 }", {}},
        {"1 + \"a\"", "invalid", {153}},
        {"\"a\" + 1", "invalid", {153}},
        {"true + \"a\"", "invalid", {153}},
        {"u + v", "invalid", {152}},
    });
}

// A string minus a pattern keeps what the star matched, so "abcdef" - "ab*f" leaves cde; a pattern
// that doesn't match gives invalid without a message. Subtracting from a group removes every equal
// element, and a product of groups keeps the left elements found on the right, duplicates
// included. Integer division cuts towards zero, -7 / 2 being -3. The smallest integer divided by
// -1 has no 32-bit quotient and comes back unchanged. An integer zero divisor reports 158, a real
// one 165.
TEST(AqlEval, SubtractionMultiplicationDivision)
{
    expectExpressions({
        {"5 - 7", "integer:-2", {}},
        {"5 - 1.5", "real:3.5", {}},
        {"true - 1", "integer:0", {}},
        {"-2147483646 - 3", "integer:2147483647", {}},
        {"\"abcdef\" - \"ab*f\"", "string:cde", {}},
        {"\"abc\" - \"x*\"", "invalid", {}},
        {"{1, 2, 2, 3} - {2}", "group:{ 1, 3 }", {}},
        {"{1, 2, 2, 3} - 2", "group:{ 1, 3 }", {}},
        {"{1, \"a\"} - 1", "group:{ \"a\" }", {}},
        {"2 - {2}", "invalid", {150}},
        {"\"a\" - 1", "invalid", {150}},
        {"u - v", "invalid", {149}},
        {"3 * 4", "integer:12", {}},
        {"65536 * 65536", "integer:0", {}},
        {"true * false", "boolean:false", {}},
        {"true * true", "boolean:true", {}},
        {"2 * true", "integer:2", {}},
        {"2 * 1.5", "real:3", {}},
        {"true * 1.5", "real:1.5", {}},
        {"{1, 2, 2} * {2, 3}", "group:{ 2, 2 }", {}},
        {"\"a\" * \"b\"", "invalid", {154}},
        {"\"a\" * 2", "invalid", {155}},
        {"7 / 2", "integer:3", {}},
        {"-7 / 2", "integer:-3", {}},
        {"7 / 2.0", "real:3.5", {}},
        {"true / 2", "integer:0", {}},
        {"5 / true", "integer:5", {}},
        {"1.5 / true", "real:1.5", {}},
        {"(-2147483646 - 2) / -1", "integer:-2147483648", {}},
        {"1 / 0", "invalid", {158}},
        {"1 / false", "invalid", {158}},
        {"true / true", "invalid", {159}},
        {"\"a\" / 2", "invalid", {160}},
        {"1 / 0.0", "invalid", {165}},
    });
}

TEST(AqlEval, RealDivisionGivesARealOnlyForARemainder)
{
    // The third argument turns on real_division while logic stays strict. 7 / 2 leaves a remainder
    // and becomes 3.5; 6 / 2 leaves none and remains an integer.
    expectExpressions({{"7 / 2", "real:3.5", {}}, {"6 / 2", "integer:3", {}}}, false, true);
}

// Power binds tighter than the sign, so -2 ** 2 is -4, and it groups from the left: 2 ** 3 ** 2 is
// 8 ** 2 = 64, not 2 ** 9 = 512. Unlike a sum, an integer power that doesn't fit reports message 6
// instead of wrapping. The remainder takes the sign of the left operand. Shift counts work modulo
// 32, so 1 << 33 shifts by one, and a right shift keeps the sign.
TEST(AqlEval, PowerModuloShiftsAndSigns)
{
    expectExpressions({
        {"2 ** 10", "integer:1024", {}},
        {"-2 ** 2", "integer:-4", {}},
        {"2 ** 3 ** 2", "integer:64", {}},
        {"2 ** 31", "invalid", {6}},
        {"4 ** 0.5", "real:2", {}},
        {"2.0 ** 3", "real:8", {}},
        {"(-8.0) ** 0.5", "invalid", {}},
        {"true ** true", "invalid", {156}},
        {"\"a\" ** 2", "invalid", {157}},
        {"-7 mod 3", "integer:-1", {}},
        {"7.5 mod 2", "real:1.5", {}},
        // 0.3 is read as a little more than three times 0.1.
        {"0.3 mod 0.1", "real:0", {}},
        {"(-0.3) mod 0.1", "real:0", {}},
        {"7 mod -1", "integer:0", {}},
        {"(-2147483646 - 2) mod -1", "integer:0", {}},
        {"1 mod 0", "invalid", {26}},
        {"true mod 2", "invalid", {26}},
        {"1 << 33", "integer:2", {}},
        {"1 << 31", "integer:-2147483648", {}},
        {"-8 >> 1", "integer:-4", {}},
        {"1.0 << 1", "invalid", {161}},
        {"1 >> \"a\"", "invalid", {162}},
        {"-true", "integer:-1", {}},
        {"-(1.5)", "real:-1.5", {}},
        {"-(\"a\")", "invalid", {151}},
        {"+true", "integer:1", {}},
        {"+(\"a\")", "invalid", {175}},
    });
}

// The empty message lists beside 1 / 0 prove that the right operand is skipped once the left one
// decides. A left operand of the wrong type also stops there: "a" and 1 / 0 = 1 reports 146 but no
// 158. Two integers combine bit by bit, 5 and 3 being 101 and 011 in binary, hence 1 for "and", 7
// for "or". On groups "or" is a union without duplicates and "and" an intersection.
TEST(AqlEval, StrictLogic)
{
    expectExpressions({
        {"true or 1 / 0 = 1", "boolean:true", {}},
        {"false and 1 / 0 = 1", "boolean:false", {}},
        {"false or true", "boolean:true", {}},
        {"false or 1", "invalid", {130}},
        {"true and 1", "invalid", {129}},
        {"5 and 3", "integer:1", {}},
        {"5 or 3", "integer:7", {}},
        {"5 or true", "invalid", {130}},
        {"not 0", "integer:-1", {}},
        {"not true", "boolean:false", {}},
        {"not \"a\"", "invalid", {147}},
        {"\"a\" or true", "invalid", {145}},
        {"\"a\" and 1 / 0 = 1", "invalid", {146}},
        {"{1, 2} or {2, 3}", "group:{ 1, 2, 3 }", {}},
        {"{1, 2} and {2, 3}", "group:{ 2 }", {}},
        {"{1} or 1", "invalid", {130}},
    });
}

// With the switch on, numbers count as true unless they are zero, so 5 and 3 is true rather than
// the 1 of the strict rule. Short-circuiting still applies, groups still combine as sets, and
// strings are still refused.
TEST(AqlEval, LenientLogicUsesTruthValues)
{
    expectExpressions(
        {
            {"1 and 2.5", "boolean:true", {}},
            {"5 and 3", "boolean:true", {}},
            {"0.0 or 0", "boolean:false", {}},
            {"1 or 1 / 0 = 1", "boolean:true", {}},
            {"not 0", "boolean:true", {}},
            {"0 or \"a\"", "invalid", {130}},
            {"{1} or {2}", "group:{ 1, 2 }", {}},
            {"\"a\" and true", "invalid", {146}},
        },
        true);
}

// Equality between a number and a string is simply false, whereas ordering them reports 144.
// Membership compares whole elements, so {2} is found in {1, {2}} as a group. Asking valid(u)
// about an undefined name reports nothing.
TEST(AqlEval, ComparisonsMembershipAndConstants)
{
    expectExpressions({
        {"1 < 2", "boolean:true", {}},
        {"2 <= 2", "boolean:true", {}},
        {"2 >= 3", "boolean:false", {}},
        {"1 = 1.0", "boolean:true", {}},
        {"\"a\" < \"b\"", "boolean:true", {}},
        {"1 = \"a\"", "boolean:false", {}},
        {"1 != \"a\"", "boolean:true", {}},
        {"1 < \"a\"", "invalid", {144}},
        {"2 in {1, 2}", "boolean:true", {}},
        {"{2} in {1, {2}}", "boolean:true", {}},
        {"3 in {1, 2}", "boolean:false", {}},
        {"2 in 5", "invalid", {148}},
        {"valid(u)", "boolean:false", {}},
        {"valid(1)", "boolean:true", {}},
        {"nl", "string:\n", {}},
        {"{1, {2, \"x\"}}", "group:{ 1, { 2, \"x\" } }", {}},
    });
}

// Groups nested 100 000 deep compare by their elements like any others: one is equal to itself
// and to a twin built alike, and no greater than itself.
TEST(AqlEval, DeeplyNestedGroupsCompareByTheirElements)
{
    // The prefix wraps g and h separately, so their equality can't be settled by both being the
    // same group. {h} is one level deeper than g and therefore differs. A comparison that called
    // itself once per level would need 100 000 nested calls here.
    expectPrograms({
        {"r = {(g = g), (g > g), (g = h), (g = {h})}", "group:{ true, false, true, false }", {}},
    }, "g = {} h = {} i = 0 while i < 100000 do g = {g} h = {h} i = i + 1 end ");
}

// Integers in variables, in assignments and in loop conditions are computed without values made
// for them; the results and errors are those of the operator tables, and any other operand, a
// qualified one or one read through a var parameter included, gives the tables' answer.
TEST(AqlEval, IntegerVariablesFollowTheOperatorTables)
{
    // An error inside an expression travels on: (a mod b) + 1 reports 26 for the zero divisor and
    // then 153 for adding 1 to the invalid result. With r + 1 < 7 the loop sees r as 0, 2, 4 and
    // stops at 6, since 7 < 7 is false. Comparing "a" with 1 gives 144, after which the loop
    // refuses its invalid condition with 169 and skips the body, leaving r at 0.
    expectPrograms({
        {"a = 2147483646 b = 3 r = a + b", "integer:-2147483647", {}},
        {"a = -2147483646 b = 3 r = a - b", "integer:2147483647", {}},
        {"a = 65536 r = a * a", "integer:0", {}},
        {"a = -7 b = 3 r = (a + 0) mod b", "integer:-1", {}},
        {"a = -2147483646 - 2 b = -1 r = a mod b", "integer:0", {}},
        {"a = 1 b = 0 r = a mod b", "invalid", {26}},
        {"a = 1 b = 0 r = (a mod b) + 1", "invalid", {26, 153}},
        {"a = 7 b = 2 r = a / b - 1", "integer:2", {}},
        {"a = 2.5 b = 2 r = a * b + b", "real:7", {}},
        {"a = true r = a + 1", "integer:2", {}},
        {"a = \"x\" r = a - 1", "invalid", {150}},
        {"g = {5} r = g.first * 2", "integer:10", {}},
        {"r = u + 1", "invalid", {153}},
        {"function f(n) return (n * 2 + 1) end r = f(4)", "integer:9", {}},
        {"function f(var n) n = n * 3 + 1 end r = 2 f(r)", "integer:7", {}},
        {"function f(var n) x = n - 1 return (x) end a = 5 r = f(a)", "integer:4", {}},
        {"r = 0 while r + 1 < 7 do r = r + 2 end", "integer:6", {}},
        {"a = 3 r = 0 if a * 2 >= a + 3 then r = 1 end", "integer:1", {}},
        {"a = 1.5 r = 0 if a > 1 then r = 1 end", "integer:1", {}},
        {"a = \"a\" r = 0 while a < 1 do r = 1 end", "integer:0", {144, 169}},
    }, "");
}

// ---- designators

TEST(AqlDesignators, GroupQualifiersReadAndWrite)
{
    // Elements count from 1. Reading el_0 or el_4 of this group gives invalid silently, but
    // writing outside it reports 181 and changes nothing. Assigning g to h shares the group, so a
    // write through h.el_1 shows in g. A bracketed qualifier takes its name from a string; with an
    // integer there, 132 is reported and the result is the group itself.
    const std::string g = "g = {10, 20, 30}\n";
    const struct
    {
        std::string program;
        const char *value;
        std::vector<int> messages;
    } cases[] = {
        {g + "r = g.el_2", "integer:20", {}},
        {g + "r = g.first", "integer:10", {}},
        {g + "r = g.tail", "group:{ 20, 30 }", {}},
        {g + "r = g.el_4", "invalid", {}},
        {g + "r = g.el_0", "invalid", {}},
        {g + "g.el_2 = 5 r = g", "group:{ 10, 5, 30 }", {}},
        {g + "g.el_9 = 5 r = g", "group:{ 10, 20, 30 }", {181}},
        {g + "h = g h.el_1 = 0 r = g", "group:{ 0, 20, 30 }", {}},
        {g + "s = \"first\" r = g.[s]", "integer:10", {}},
        {g + "s = 1 r = g.[s]", "group:{ 10, 20, 30 }", {132}},
        {"n = 5 r = n.x", "invalid", {5}},
    };
    for (const auto &c : cases) {
        const evaluated got = runAndRead(c.program);
        EXPECT_EQ(got.value, c.value) << c.program;
        EXPECT_EQ(got.messages, c.messages) << c.program;
    }
}

void resolveTestSymbol(const char *name, aql_value &result)
{
    // A name it doesn't know leaves the result untouched, which is why eval_test_unknown ends as
    // invalid.
    if (std::strcmp(name, "eval_test_answer") == 0)
        result.set_integer(42);
}

TEST(AqlDesignators, UnresolvedNamesComeFromTheSymbolSources)
{
    // Being static, the source lives on after the test. It is constructed before the registry is
    // resolved, and both steps come before the programs that look names up.
    static aql_symbol_source source("eval_test_source", resolveTestSymbol);
    aql_registry_resolve();
    EXPECT_EQ(runAndRead("r = eval_test_answer + 1").value, "integer:43");
    EXPECT_EQ(runAndRead("r = eval_test_unknown").value, "invalid");
}

// ---- operator chains

// A chain of n operators joining the operand to the start, as a program would write it.
std::string chain(std::string start, const std::string &step, int n)
{
    // The start was passed by value and grows in place: "r = 1" with " + 1" and n = 2 gives "r = 1
    // + 1 + 1".
    for (int i = 0; i < n; ++i)
        start += step;
    return start;
}

TEST(AqlEval, ChainsOfAnyLengthAreEvaluated)
{
    aql_register_builtin_tables();
    constexpr int n = 25000;
    // The c_str() pointers belong to temporary strings that last until the end of this full
    // expression, call included; storing the table in a variable first would leave them dangling.
    // In the third case each step subtracts 2 and adds 1, so r ends at 2 - 25000 = -24998.
    expectPrograms({
        {(chain("r = \"a\"", " + \"a\"", n) + " r = len(r)").c_str(), "integer:25001", {}},
        {chain("r = 1", " + 1", n).c_str(), "integer:25001", {}},
        {chain("x = 2 r = x", " - x + 1", n).c_str(), "integer:-24998", {}},
        {chain("r = 1.5", " * 1.0", n).c_str(), "real:1.5", {}},
        {(chain("r = false", " or false", n) + " or true").c_str(), "boolean:true", {}},
        {(chain("r = {}", " + 1", n) + " r = len(r)").c_str(), "integer:25000", {}},
        {(chain("if 0", " + 1", n) + " = 25000 then r = 1 end").c_str(), "integer:1", {}},
    }, "");
}

// ---- runaway memory

// Gives a program a few megabytes more than the process holds now, for as long as it lives.
class SmallMemoryLimit
{
public:
    // 4 << 20 is 4194304 bytes on top of the present use. Setting a limit hands back the former
    // one, which the destructor reinstates.
    SmallMemoryLimit() : previous(mem_set_limit(mem_bytes_in_use() + (4 << 20))) {}
    ~SmallMemoryLimit() { mem_set_limit(previous); }
    // A copy would reinstate the former limit a second time, possibly in the middle of another
    // object's life.
    SmallMemoryLimit(const SmallMemoryLimit &) = delete;
    SmallMemoryLimit &operator=(const SmallMemoryLimit &) = delete;

private:
    long long previous;
};

TEST(AqlEval, AProgramThatTakesTooMuchMemoryIsStoppedWhateverBuildsIt)
{
    // The tables are registered before the limit is taken, so memory they need isn't drawn from
    // the small allowance.
    aql_register_builtin_tables();
    const SmallMemoryLimit limit;
    // Each loop doubles its value without end, through string addition, translation, a selection
    // over a group or group addition. A string of one character passes 4 MiB after about 22
    // doublings, so the stop comes quickly. The text after the loop would be printed only if the
    // program carried on.
    for (const char *program : {
             "s = \"x\" while true do s = s + s end `never`",
             "translation_table({{120, \"xx\"}}) s = \"x\" while true do s = translate(s) end "
             "`never`",
             "translation_table({{120, \"xx\"}}) g = {\"x\", \"x\"} "
             "while true do g = select translate(.) from g end `never`",
             "g = {1} while true do g = g + g end `never`",
         }) {
        const aql_run_result run = aql_run_program(program);
        EXPECT_EQ(run.output, "") << program;
        // This has to be an ASSERT, because front() on an empty list is undefined.
        ASSERT_FALSE(run.messages.empty()) << program;
        EXPECT_EQ(run.messages.front(), 195) << program;
        // Other messages may follow the first, but the memory message itself must not be repeated.
        EXPECT_EQ(std::count(run.messages.begin(), run.messages.end(), 195), 1) << program;
    }
}

// ---- the reuse of groups and strings in "+"

TEST(AqlEval, GrowingAGroupOrStringLeavesItsSharersAlone)
{
    aql_register_builtin_tables();
    // h still holds the group when g grows, so the addition may not append to it in place. The
    // cases below apply the same rule to a right operand that is overwritten, to both operands
    // being one value, and to strings.
    EXPECT_EQ(runAndRead("g = {1} h = g g = g + 2 r = h").value, "group:{ 1 }");
    EXPECT_EQ(runAndRead("g = {1} h = g g = g + 2 r = g").value, "group:{ 1, 2 }");
    EXPECT_EQ(runAndRead("x = {1} y = {2} y = x + y r = x").value, "group:{ 1 }");
    EXPECT_EQ(runAndRead("x = {1} y = {2} y = x + y r = y").value, "group:{ 1, 2 }");
    EXPECT_EQ(runAndRead("x = {1} y = {2} y = 0 + y r = {x, y}").value,
              "group:{ { 1 }, { 0, 2 } }");
    EXPECT_EQ(runAndRead("g = {1} g = g + g r = g").value, "group:{ 1, 1 }");
    EXPECT_EQ(runAndRead("s = \"a\" t = s s = s + \"b\" r = {s, t}").value,
              "group:{ \"ab\", \"a\" }");
    EXPECT_EQ(runAndRead("s = \"a\" s = s + s s = s + s r = s").value, "string:aaaa");
    // Every evaluation of a string constant shares one text, which no append may change.
    EXPECT_EQ(runAndRead("i = 0 while i < 2 do s = \"a\" s = s + \"b\" i = i + 1 end r = s").value,
              "string:ab");
    // The patterns check the grown text as well as its length: "xyxy*" takes off 4 of the 2000
    // characters, "*yxyx*y" takes off 4 and the final y, leaving 1995.
    EXPECT_EQ(runAndRead("s = \"\" i = 0 while i < 1000 do s = s + \"xy\" i = i + 1 end "
                         "r = {len(s), len(s - \"xyxy*\"), len(s - \"*yxyx*y\")}")
                  .value,
              "group:{ 2000, 1996, 1995 }");
    // The loop appends 0 to 999, so the element counted as 1000 holds 999.
    EXPECT_EQ(runAndRead("g = {} i = 0 while i < 1000 do g = g + i i = i + 1 end r = g.el_1000")
                  .value,
              "integer:999");
}

} // namespace
