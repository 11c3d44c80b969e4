/*
 * Runs small programs through the interpreter and compares what they print and which error numbers
 * they report. Most tests pass rows of program, output and messages to aql_expect_runs; those that
 * need the interpreter itself build an aql_test_program, run it or call into it as a host would,
 * and read its result. Builtins, tables, types, attributes and methods made here are static
 * objects, registered before the programs that name them and kept for the rest of the process.
 * Globs, the error display hook and the screen channel also outlive a program, so tests that set
 * them put them back.
 */
#include "run_program.h"

#include "aql/builtin_context.h"
#include "aql/expressions.h"
#include "aql/messages.h"
#include "aql/pool.h"
#include "aql/registries.h"
#include "aql/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <string>
#include <vector>

namespace {

TEST(AqlCalls, UserFunctionsBindByValueAndByReference)
{
    // A `var` parameter writes through to the caller's variable, also across two calls: 2 becomes
    // 20 by way of f and g. Without `var` the caller keeps its 1. The output "ba12" shows that
    // arguments are evaluated from the last to the first yet bound in their written order. The
    // last row calls a function that was announced with `forward` and given no body, which reports
    // 176.
    aql_expect_runs({
        {"function f(var a) a = a + 1 end x = 1 f(x) [x]", "2", {}},
        {"function g(var b) b = b * 10 end function f(var a) g(a) end x = 2 f(x) [x]", "20", {}},
        {"function f(a) a = 5 end x = 1 f(x) [x]", "1", {}},
        {"function f(a) return (a * 2) end [f(3)]", "6", {}},
        {"function f() `in` end [valid(f())]", "infalse", {}},
        // A call that gives no result leaves an operand invalid, on either side.
        {"function f() `in` end [valid(f() + 1)] [valid(1 + f())]", "infalseinfalse", {153, 153}},
        {"function a() `a` return (1) end function b() `b` return (2) end "
         "function f(x, y) [x] [y] end f(a(), b())",
         "ba12", {}},
        {"function fib(n) if n < 2 then return (n) end return (fib(n - 1) + fib(n - 2)) end "
         "[fib(15)]",
         "610", {}},
        {"function f() for x in {1, 2, 3} do if x = 2 then return (x) end end end [f()]", "2", {}},
        {"x = 1 function f() y = x return (y) end [f()]", "1", {}},
        {"function g() forward function f() return (g()) end function g() return (5) end [f()]",
         "5", {}},
        {"function g() forward g()", "", {176}},
    });
}

TEST(AqlCalls, DeepRecursionIsRefusedAndTheProgramGoesOn)
{
    // The refusal is reported once, not again at each level being left, and it fails the call
    // without stopping the program, so the text after it is still printed.
    aql_expect_runs({{"function r(n) return (r(n + 1)) end x = r(0) `after`", "after", {191}}});
}

// Nesting that takes no value-stack slots, or too few to be refused by them, is refused before
// the processor stack runs out, with the same error.
TEST(AqlCalls, RecursionThroughEvalAndCallByGroupIsRefusedAndTheProgramGoesOn)
{
    // eval and call_by_group are found by name in these tables, so they must be registered before
    // the programs run.
    aql_register_builtin_tables();
    // The first program recurses without end through eval. The second wraps {"max", {1, 2}} in
    // 100000 layers of {"call_by_group", ...}, and each dispatch peels off one layer by making
    // another.
    for (const char *program : {
             "function f() return (eval(\"f()\")) end x = f() `after`",
             "h = {\"max\", {1, 2}} i = 0 while i < 100000 do h = {\"call_by_group\", h} "
             "i = i + 1 end x = call_by_group(\"call_by_group\", h) `after`",
         }) {
        const aql_run_result run = aql_run_program(program);
        EXPECT_EQ(run.output, "after") << program;
        // Searches for 191 instead of comparing the whole list, because other messages may
        // accompany the refusal.
        EXPECT_NE(std::find(run.messages.begin(), run.messages.end(), 191), run.messages.end())
            << program;
    }
}

// The memory a program holds after evaluating a text n times.
long long heldAfterEvaluating(int n)
{
    aql_test_program test("i = 0 while i < " + std::to_string(n) +
                          " do x = eval(\"{i, \\\"text\\\"}\") i = i + 1 end");
    test.run();
    // Read while the program still exists, so its own memory is included. Two results are
    // comparable because the programs differ only in the digits of n.
    return mem_bytes_in_use();
}

TEST(AqlCalls, AnEvaluatedTextLeavesNoTreeBehind)
{
    aql_register_builtin_tables();
    // A first run whose result is dropped: whatever is allocated once and then kept is in place
    // before the baseline is taken.
    heldAfterEvaluating(10);
    const long long few = heldAfterEvaluating(10);
    // The two runs differ by 19990 evaluations, so even one byte left behind by each would exceed
    // the 4096 allowed.
    EXPECT_LT(heldAfterEvaluating(20000) - few, 4096);
    // A function value made from a text keeps its name when the text's tree has gone.
    aql_expect_runs({{"function f() return (1) end h = eval(\"FUNCTION f\") "
                      "x = eval(\"{1, 2, 3}\") [h] ` ` [h()]",
                      "function f 1", {}}});
}

// An error of an evaluated text is shown each time, though the next text may take its place.
TEST(AqlCalls, AnErrorInEvaluatedTextsIsShownEachTime)
{
    aql_register_builtin_tables();
    // Static so that the lambda below can count without capturing; a lambda with captures would
    // not convert to a plain function pointer.
    static int shownErrors = 0;
    // A static keeps its value when the test is repeated in one process, so it is reset at each
    // start.
    shownErrors = 0;
    const aql_error_display_hook previous = aql_set_error_display_hook(
        [](const char *, int, const char *, const char *, int, int) { ++shownErrors; });
    aql_test_program test("i = 0 while i < 3 do x = eval(\"1 / 0\") i = i + 1 end");
    // Sends the interpreter's reports through aql_message, which leads to the display hook, and
    // hands its answer back to the reporter.
    test.interpreter.report.message = [&test](const char *position, std::string_view text,
                                              int code) {
        return aql_message(test.interpreter, position, text, code);
    };
    test.run();
    aql_forget_messages();
    aql_set_error_display_hook(previous);
    EXPECT_EQ(shownErrors, 3);
}

TEST(AqlCalls, AStoppedProgramReportsAtEveryCallLevel)
{
    // The division reports 158, then 173 follows for g, for f and for the main program. Neither
    // `no` is printed, since no level resumes after the failed call.
    aql_expect_runs({{"function g() x = 1 / 0 end function f() g() `no` end f() `no`", "",
                 {158, 173, 173, 173}}},
               1);
}

TEST(AqlCalls, FunctionValues)
{
    // With a wrong argument count, 104 is reported and the call still happens, matched from the
    // last argument back: h(1, 2) gives a the 2 and answers 3, and h(1) on f(a, b) gives b the 1.
    // Calling a variable that holds an integer reports 136, as for an unknown function.
    aql_expect_runs({
        {"function f(a) return (a + 1) end h = FUNCTION f [h(1)]", "2", {}},
        {"function f(a) return (a + 1) end h = FUNCTION f [h(1, 2)]", "3", {104}},
        {"function f(a, b) return (b) end h = FUNCTION f [h(1)]", "1", {104}},
        {"n = 5 n(1)", "", {136}},
        {"function outer() y = 5 function inner() return (y) end h = FUNCTION inner "
         "return (h()) end [outer()]",
         "5", {}},
        // Called after its enclosing function returned, a nested function finds no frame of it.
        {"function outer() y = 5 function inner() return (y) end return (FUNCTION inner) end "
         "h = outer() [valid(h())]",
         "false", {}},
    });
}

// Globs outlive the programs that set them; each case gives the table back empty.
class AqlEndedPrograms : public ::testing::Test
{
protected:
    void TearDown() override { aql_reset_globs(); }
};

// A function value kept where its program's end does not reach: a glob, a group in a glob, a
// host's value. Once the program is gone the value is invalid and a call of it is refused.
TEST_F(AqlEndedPrograms, AFunctionValueOfAnEndedProgramIsInvalid)
{
    // Declared outside the block so that it outlives the interpreter whose function it refers to.
    aql_value kept;
    {
        aql_test_program ended("glob g glob h function f() return (1) end g = FUNCTION f "
                               "h = {FUNCTION f} [g] [h]");
        EXPECT_EQ(ended.run().output, "function f{ function f }");
        aql_eval_text(ended.interpreter, "FUNCTION f", kept);
        ASSERT_TRUE(kept.is(aql_type::function));
    }
    // The new programs see the old globs by declaring the same names. In the second row the group
    // survives with an invalid element, which prints as asterisks. In the third, `=` inside the
    // brackets compares: the dead function value does not equal the new program's own f, though
    // both had the same name.
    aql_expect_runs({
        {"glob g [type(g)] [valid(g)] x = g()", "invalidfalse", {136}},
        {"glob h [h] x = h.el_1 [x]", "{ ****************** }******************", {143}},
        {"glob h function f() end [h = {FUNCTION f}]", "false", {}},
    });
    aql_value result;
    EXPECT_EQ(aql_call_function_value(kept, result, nullptr), -1);
}

// ---- builtins by name

void failWith26(aql_builtin_context &context, aql_value *, std::int32_t, aql_value &)
{
    aql_runtime_error(*context.state, 26);
}
void failWith29(aql_builtin_context &context, aql_value *, std::int32_t, aql_value &)
{
    aql_runtime_error(*context.state, 29);
}
void answerCount(aql_builtin_context &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    // Packs the argument count and the first argument into one number: the call with (7, 8)
    // answers 2 * 100 + 7 = 207. It reads arguments[0] unchecked, so it must be called with at
    // least one argument.
    result.set_integer(count * 100 + arguments[0].integer());
}

void interrupt(aql_builtin_context &, aql_value *, std::int32_t, aql_value &)
{
    // raise returns after the signal handler has run, so the interrupt is already pending when the
    // builtin hands control back to the program.
    std::raise(SIGINT);
}
void interruptAndAnswerTrue(aql_builtin_context &, aql_value *, std::int32_t, aql_value &result)
{
    std::raise(SIGINT);
    // Keeps the loop condition true, so that nothing but the interrupt can end the loop.
    result.set_boolean(true);
}

// Both tables define calls_test_first_fails and calls_test_both_fail, with different outcomes, so
// a result tells which definition ran. The row of null pointers ends the table.
const aql_function_row earlierRows[] = {
    {"calls_test_interrupt", aql_builtin_row<interrupt>},
    {"calls_test_interrupt_true", aql_builtin_row<interruptAndAnswerTrue>},
    {"calls_test_first_fails", aql_builtin_row<answerCount>},
    {"calls_test_both_fail", aql_builtin_row<failWith29>},
    {nullptr, nullptr},
};
const aql_function_row laterRows[] = {
    {"calls_test_first_fails", aql_builtin_row<failWith26>},
    {"calls_test_both_fail", aql_builtin_row<failWith26>},
    {nullptr, nullptr},
};

// Registered once, the earlier first.
void registerTestTables()
{
    // Function statics are constructed in order at the first call and not again. The order
    // matters: the table registered later is tried first.
    static aql_function_table earlier("calls test earlier", earlierRows);
    static aql_function_table later("calls test later", laterRows);
}

TEST(AqlCalls, BuiltinsByNameTryEveryDefinition)
{
    aql_register_builtin_tables();
    registerTestTables();
    // The second row answers 207 without a message: the later table's error 26 is held back
    // because the earlier table's definition accepts the call. When both fail, both errors appear
    // in the order tried, 26 and then 29.
    aql_expect_runs({
        {"[len(\"abc\")]", "3", {}},
        {"[calls_test_first_fails(7, 8)]", "207", {}},
        {"x = calls_test_both_fail()", "", {26, 29}},
        {"calls_test_no_such_function(1)", "", {136}},
    });
}

TEST(AqlCalls, AnInterruptStopsTheProgramAfterTheStatementRunning)
{
    registerTestTables();
    aql_test_program test("i = 0 while i < 3 do [i] calls_test_interrupt() i = i + 1 end `after`");
    // The screen channel is shared by the process, so it is set for this run and taken away again
    // right after it.
    aql_screen_sink().set_channel(aql_output_line);
    EXPECT_EQ(test.interpreter.run(), -1);
    aql_screen_sink().set_channel(nullptr);
    // The interrupt comes in the first round, after [i] printed 0. The statement that raised it
    // finishes, but the increment after it no longer runs.
    EXPECT_EQ(test.result.output, "0");
    EXPECT_EQ(test.result.messages, (std::vector<int>{2, 173}));
}

TEST(AqlCalls, AnInterruptStopsALoopWithAnEmptyBody)
{
    registerTestTables();
    // With no statement in the body, the interrupt has to be noticed by the loop itself; a check
    // made only after statements would leave this running for good.
    aql_test_program test("while calls_test_interrupt_true() do end `after`");
    EXPECT_EQ(test.interpreter.run(), -1);
    EXPECT_EQ(test.result.output, "");
    EXPECT_EQ(test.result.messages, (std::vector<int>{2, 173}));
}

TEST(AqlCalls, AnInterruptStopsACallFromOutside)
{
    registerTestTables();
    aql_test_program test("function f() i = 0 while true do calls_test_interrupt() i = i + 1 end "
                          "return (i) end");
    aql_value result;
    // An argument list ends with a null pointer, so this one passes no arguments.
    aql_value *none[] = {nullptr};
    // The call answers 0 although it was interrupted; the interruption shows in the messages
    // alone.
    EXPECT_EQ(aql_call_by_name(test.interpreter, "f", result, none), 0);
    EXPECT_EQ(test.result.messages, (std::vector<int>{2, 173}));
    // The interrupt is taken: the next call runs to its end.
    aql_test_program next("function g() return (5) end");
    EXPECT_EQ(aql_call_by_name(next.interpreter, "g", result, none), 0);
    EXPECT_TRUE(result.is(aql_type::integer) && result.integer() == 5);
}

TEST(AqlCalls, TextACallFromOutsideLeavesGoesToItsInterpreterAtTheEnd)
{
    // Declared before the block because the screen callback still writes to it while the
    // interpreter is being destroyed.
    std::string shown;
    {
        aql_test_program test("function f() `partial` end");
        test.interpreter.screen = [&shown](std::string_view line) { shown += line; };
        aql_value result;
        aql_value *none[] = {nullptr};
        ASSERT_EQ(aql_call_by_name(test.interpreter, "f", result, none), 0);
        // The text has no line end, so it is held back after the call and reaches the screen when
        // the program object goes.
        EXPECT_EQ(shown, "");
    }
    EXPECT_EQ(shown, "partial");
}

TEST(AqlCalls, CallsFromOutside)
{
    aql_test_program test("function f(a, var b) b = a * 2 return (a + 1) end "
                          "function g() return (FUNCTION f) end");
    aql_value a, b, result;
    a.set_integer(3);
    // Host values are passed by address, so the `var` parameter can write to b: with a = 3 the
    // function sets b to 6 and returns 4.
    aql_value *values[] = {&a, &b, nullptr};
    EXPECT_EQ(aql_call_by_name(test.interpreter, "f", result, values), 0);
    EXPECT_TRUE(result.is(aql_type::integer) && result.integer() == 4);
    EXPECT_TRUE(b.is(aql_type::integer) && b.integer() == 6);
    // An unknown name is refused through the return value alone; the message list is still empty
    // at the end of the test.
    EXPECT_EQ(aql_call_by_name(test.interpreter, "h", result, values), -1);

    aql_value function;
    EXPECT_EQ(aql_call_by_name(test.interpreter, "g", function, nullptr), 0);
    a.set_integer(10);
    EXPECT_EQ(aql_call_function_value(function, result, values), 0);
    EXPECT_TRUE(result.is(aql_type::integer) && result.integer() == 11);
    // a holds an integer, not a function, so the call is refused, again without a message.
    EXPECT_EQ(aql_call_function_value(a, result, values), -1);
    EXPECT_TRUE(test.result.messages.empty());
}

// ---- select and sort

TEST(AqlSelect, WhereSortAndSelectList)
{
    const std::string g = "g = {{1, 2}, {3, 4}}\n";
    const std::string r = " [r]";
    // One select expression yields plain values and two yield a group per element. A condition
    // that is not boolean selects nothing and reports nothing. Elements with equal keys keep their
    // order, also with `desc`: "a" stays before "c". `and group` gathers the elements with equal
    // keys into a group of their own. Keys of mixed types report 166 and keys that are groups
    // report 167, and both leave the order as it was.
    aql_expect_runs({
        {"g = {} r = select .el_1 from g" + r, "{  }", {}},
        {g + "r = select .el_2 from g where .el_1 > 1" + r, "{ 4 }", {}},
        {g + "r = g where .el_1 > 1" + r, "{ { 3, 4 } }", {}},
        {g + "r = select .el_2, .el_1 from g" + r, "{ { 2, 1 }, { 4, 3 } }", {}},
        {g + "r = g where .el_1" + r, "{  }", {}},
        {g + "r = select . from g.el_1 where . > 1" + r, "{ 2 }", {}},
        {"r = select .x from 5" + r, "******************", {163, 143}},
        {"g = {{2, \"a\"}, {1, \"b\"}, {2, \"c\"}} r = select .el_2 from g sort by .el_1 desc" + r,
         "{ \"a\", \"c\", \"b\" }", {}},
        {"g = {{2, \"a\"}, {1, \"b\"}, {2, \"c\"}} r = select .el_2 from g sort by .el_1" + r,
         "{ \"b\", \"a\", \"c\" }", {}},
        {"g = {{1, 2}, {2, 1}, {1, 1}} r = g sort by .el_1 and group, .el_2" + r,
         "{ { { 1, 1 }, { 1, 2 } }, { { 2, 1 } } }", {}},
        {"g = {\"b\", \"ab\", \"a\"} r = g sort by ." + r, "{ \"a\", \"ab\", \"b\" }", {}},
        {"g = {true, false} r = g sort by ." + r, "{ false, true }", {}},
        {"g = {{1}, {2.0}} r = g sort by .el_1" + r, "{ { 1 }, { 2 } }", {166}},
        {"g = {{{2}}, {{1}}} r = g sort by .el_1" + r, "{ { { 2 } }, { { 1 } } }", {167}},
    });
}

} // namespace

namespace {

// ---- objects of a registered type: attributes and methods

aql_object_type &shapeType()
{
    // Constructed on first use, so the attributes and methods below can refer to the type whatever
    // the order of static initialisation.
    static aql_object_type type("calls_test_shape");
    return type;
}

// Stands in for per-object data: the accessors ignore the object they are given, so the value is
// shared by all shapes and outlives a program.
std::int32_t storedSize = 7;

void readSize(const aql_value &, const char *, aql_value &result)
{
    result.set_integer(storedSize);
}
void writeSize(const aql_value &, const char *, const aql_value &value)
{
    storedSize = value.integer();
}
void grow(aql_object *, aql_value *arguments, aql_value &result)
{
    result.set_integer(arguments[0].integer() + 1);
}
void growText(aql_object *, aql_value *arguments, aql_value &result)
{
    result.set_string(aql_string_concat(arguments[0].string(), "+"));
}
void bump(aql_object *, aql_value *arguments, aql_value &)
{
    // Works on the caller's variable, because the parameter is declared as a reference; the result
    // is left unset to match the declared type `invalid`.
    arguments[0].set_integer(arguments[0].integer() + 1);
}
void shapeObject(const char *name, aql_value &result)
{
    // For any other name the result stays untouched, so this source answers for one name alone.
    if (std::string(name) == "calls_test_object")
        result.set_object(&shapeType(), nullptr);
}

TEST(AqlCalls, ObjectAttributesAndMethods)
{
    static aql_attribute size("size", shapeType(), readSize, writeSize);
    // An empty entry ends each parameter list. The two methods named "grow" differ only in these
    // lists, and the argument's type decides between them.
    static const aql_parameter byInteger[] = {{1, aql_type::integer, nullptr}, {}};
    static const aql_parameter byText[] = {{1, aql_type::string, nullptr}, {}};
    static const aql_parameter byReference[] = {{1, aql_type::reference, nullptr}, {}};
    static aql_method growInteger("grow", shapeType(), aql_type::integer, nullptr, byInteger, grow);
    static aql_method growString("grow", shapeType(), aql_type::string, nullptr, byText, growText);
    static aql_method bumpVariable("bump", shapeType(), aql_type::invalid, nullptr, byReference,
                                   bump);
    static aql_symbol_source source("calls_test_source", shapeObject);
    // Must follow the definitions above and precede the programs, which find the object, its
    // attribute and its methods by name.
    aql_registry_resolve();

    const std::string o = "o = calls_test_object\n";
    // The first row prints 7, stores 3, prints it and puts 7 back, since the size outlives the
    // program. An unknown attribute cannot be assigned (181) unless DYNAMIC creates it. A real
    // argument, a surplus argument and a constant passed where a reference is wanted each match no
    // overload and report 189.
    aql_expect_runs({
        {o + "[o.size] o.size = 3 [o.size] o.size = 7", "73", {}},
        {o + "o.color = 1 [valid(o.color)]", "false", {181}},
        {o + "o.color = DYNAMIC 2 [o.color]", "2", {}},
        {o + "[o.grow(5)] [o.grow(\"a\")]", "6a+", {}},
        // The argument is evaluated once, though the first overload does not take it.
        {o + "function t() `e` return (\"a\") end [o.grow(t())]", "ea+", {}},
        {o + "x = 1 o.bump(x) o.bump(x) [x]", "3", {}},
        {o + "o.grow(1.5) o.grow(1, 2) o.bump(1)", "", {189, 189, 189}},
    });
}

} // namespace

TEST(AqlCalls, EvalReadsATextAndCallByGroupSpreadsAGroup)
{
    aql_register_builtin_tables();
    // The evaluated text sees the program's variables: with x = 4 the first row gives 4 * 2 + 1 =
    // 9. A failed dispatch reports 136 and yields an invalid value, whose use in the print
    // statement adds 143.
    aql_expect_runs({
        {"x = 4 [eval(\"x * 2 + 1\")]", "9", {}},
        {"[eval(\"{1, x}\")]", "{ 1, ****************** }", {143}},
        {"y = eval(1)", "", {44}},
        {"[call_by_group(\"max\", {1, 5, 3})]", "5", {}},
        // The dispatch reaches builtins and host functions, not the program's own functions.
        {"function f(a, b) return (a - b) end [call_by_group(\"f\", {7, 2})]",
         "******************", {136, 143}},
        {"[call_by_group(\"nothing\", {})]", "******************", {136, 143}},
    });
}
