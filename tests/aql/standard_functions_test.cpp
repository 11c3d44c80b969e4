/*
 * Calls the standard functions by name and compares what each call leaves, written out as text
 * such as "real 0.5", and the error number it reports. The fixture registers the tables and
 * installs a context that points at recorded reports and a translation table, then puts the
 * earlier context back. Most tests hand over a list of cases: function name, arguments, expected
 * text and, for a reported error, its number. Cases of one list run in order on shared state,
 * which the group and translation tests rely on.
 */
#include "aql/standard_functions.h"

#include "aql/standard_math.h"
#include "aql/standard_text.h"

#include "standard_calls.h"
#include "value_makers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

// Calls the functions of the table "standard functions" as the function dispatch does: the
// name looked up in the table, its handler called with the argument records, their count and an
// invalid result, while the context of an interpreter that records its errors is installed.
class AqlStandardFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the first call, because functions are looked up by name in the
        // registered tables. GoogleTest runs this for each test, so registering again in the same
        // process must do no harm.
        aql_register_builtin_tables();
        // The installed context is a member of this fixture, which GoogleTest destroys after the
        // test, so TearDown must put the earlier pointer back or a dangling one would stay
        // installed.
        previous = aql_set_builtin_context(&context);
    }
    void TearDown() override { aql_set_builtin_context(previous); }

    aql_value call(const char *name, std::vector<aql_value> arguments)
    {
        return aql_call_standard(name, std::move(arguments));
    }
    void check(const std::vector<Case> &cases) { aql_check_standard(reports, cases); }

    // Stands before context, whose initialiser takes the addresses of this member and of
    // translations. Members are destroyed in reverse order, so both outlive the context that
    // points at them.
    Reports reports;
    // GoogleTest builds a new fixture for each test, so entries set by one test do not reach the
    // next.
    aql_translation_table translations;
    aql_builtin_context context{&reports.state, {}, &translations};
    aql_builtin_context *previous = nullptr;
};

TEST_F(AqlStandardFunctions, MathematicsWorksInDegreesAndGivesNothingOutsideItsDomain)
{
    // Angles are degrees, so sin(30) is 0.5, and atan2 uses the signs of both arguments: (-1, -1)
    // gives -135, not 45. The logarithm called log has base 10 and ln is the natural one. A
    // boolean counts as a number, acos(true) being acos(1), but the text "4" is not converted.
    // exp(1000) exceeds the range of a double and must come back invalid instead of infinite.
    check({
        {"sin", {integer(30)}, "real 0.5"},
        {"cos", {real(60)}, "real 0.5"},
        {"tan", {integer(45)}, "real 1"},
        {"tan", {integer(90)}, "invalid"},
        {"asin", {real(0.5)}, "real 30"},
        {"asin", {integer(2)}, "invalid"},
        {"acos", {boolean(true)}, "real 0"},
        {"acos", {real(-1.5)}, "invalid"},
        {"atan", {integer(1)}, "real 45"},
        {"atan2", {integer(1), integer(1)}, "real 45"},
        {"atan2", {real(-1), integer(-1)}, "real -135"},
        {"sqrt", {integer(16)}, "real 4"},
        {"sqrt", {integer(-1)}, "invalid"},
        {"sqrt", {text("4")}, "invalid"},
        {"exp", {integer(0)}, "real 1"},
        {"exp", {integer(1000)}, "invalid"},
        {"log", {integer(1000)}, "real 3"},
        {"log", {integer(0)}, "invalid"},
        {"ln", {real(1)}, "real 0"},
        {"ln", {integer(-1)}, "invalid"},
    });
}

TEST_F(AqlStandardFunctions, MathematicsReportsItsOwnErrorForAWrongArgumentCount)
{
    // Each function has a number of its own, so a wrong row in the table shows up as a wrong
    // number. atan2 also uses its number 19 for argument types and refuses the boolean that acos
    // accepts.
    check({
        {"sqrt", {}, "invalid", 11},
        {"exp", {integer(1), integer(2)}, "invalid", 12},
        {"sin", {}, "invalid", 13},
        {"cos", {}, "invalid", 14},
        {"tan", {}, "invalid", 15},
        {"asin", {}, "invalid", 16},
        {"acos", {}, "invalid", 17},
        {"atan", {}, "invalid", 18},
        {"atan2", {integer(1)}, "invalid", 19},
        {"atan2", {boolean(true), integer(1)}, "invalid", 19},
        {"atan2", {integer(1), text("1")}, "invalid", 19},
        {"log", {}, "invalid", 20},
        {"ln", {}, "invalid", 21},
    });
}

// One real among the arguments makes the result real even when an integer wins: max(2, 7, 3.5) is
// real 7. A boolean stays boolean only among booleans, so min(3, true) is integer 1. Without
// arguments min is invalid with no number given, while a text or an invalid value gives 29 for min
// and 30 for max.
TEST_F(AqlStandardFunctions, AbsMinAndMaxKeepOrWidenTheType)
{
    // Two's complement has no positive counterpart for this value, so abs is expected to hand it
    // back unchanged, still negative.
    const std::int32_t smallest = std::numeric_limits<std::int32_t>::min();
    check({
        {"abs", {real(-2.5)}, "real 2.5"},
        {"abs", {integer(-3)}, "integer 3"},
        {"abs", {integer(smallest)}, "integer " + std::to_string(smallest)},
        {"abs", {boolean(true)}, "integer 1"},
        {"abs", {text("-1")}, "invalid", 22},
        {"abs", {}, "invalid", 22},
        {"min", {integer(1), real(2.5)}, "real 1"},
        {"min", {integer(3), boolean(true)}, "integer 1"},
        {"max", {boolean(true), boolean(false)}, "boolean true"},
        {"max", {integer(2), integer(7), real(3.5)}, "real 7"},
        {"max", {integer(-2)}, "integer -2"},
        {"min", {}, "invalid"},
        {"min", {integer(1), text("0")}, "invalid", 29},
        {"max", {none}, "invalid", 30},
    });
}

TEST_F(AqlStandardFunctions, ModKeepsTheSignOfTheDividendAndSnapsARealRemainderNearZeroOrTheDivisor)
{
    // The sign follows the dividend: 7 by -3 leaves 1 and -7 by 3 leaves -1. The smallest integer
    // by -1 needs care, since its quotient does not fit in 32 bits and the C++ operator is
    // undefined there. Among reals, 0.3 by 0.1 leaves a remainder just under 0.1, and 0.1 * 3 by
    // 0.1 one just above zero. Both must become 0, while 0.35 by 0.1 keeps its true remainder of
    // 0.05.
    check({
        {"mod", {integer(7), integer(-3)}, "integer 1"},
        {"mod", {integer(-7), integer(3)}, "integer -1"},
        {"mod", {integer(std::numeric_limits<std::int32_t>::min()), integer(-1)}, "integer 0"},
        {"mod", {integer(7), integer(0)}, "invalid", 26},
        {"mod", {real(0.3), real(0.1)}, "real 0"},
        {"mod", {real(0.1 * 3), real(0.1)}, "real 0"},
        {"mod", {real(-0.1 * 3), real(0.1)}, "real 0"},
        {"mod", {real(0.35), real(0.1)}, "real 0.05"},
        {"mod", {real(7.5), integer(2)}, "real 1.5"},
        {"mod", {real(-7.5), integer(2)}, "real -1.5"},
        {"mod", {real(7), integer(0)}, "invalid", 26},
        {"mod", {boolean(true), integer(1)}, "invalid", 26},
        {"mod", {integer(1)}, "invalid", 26},
    });
}

TEST_F(AqlStandardFunctions, RoundIntAndRealConvertNumbersAndTextsHoldingNumbers)
{
    // round takes halves away from zero, so -1.5 becomes -2 and 2.5 becomes 3. int cuts toward
    // zero but first accepts a value that is almost whole: 2.99999999999999 gives 3, 2.9999 gives
    // 2. Results beyond 32 bits report 6. round refuses an integer but takes a text holding a
    // number; int accepts a boolean, real does not. A text that holds no number is invalid without
    // a number of its own.
    check({
        {"round", {real(-1.5)}, "integer -2"},
        {"round", {real(2.5)}, "integer 3"},
        {"round", {text("2.5")}, "integer 3"},
        {"round", {text("two")}, "invalid"},
        {"round", {real(1e10)}, "invalid", 6},
        {"round", {integer(3)}, "invalid", 28},
        {"round", {}, "invalid", 28},
        {"int", {real(2.9999)}, "integer 2"},
        {"int", {real(2.99999999999999)}, "integer 3"},
        {"int", {real(-1.5)}, "integer -1"},
        {"int", {real(-2.99999999999999)}, "integer -3"},
        {"int", {integer(7)}, "integer 7"},
        {"int", {boolean(true)}, "integer 1"},
        {"int", {text("12.7")}, "integer 12"},
        {"int", {text("abc")}, "invalid"},
        {"int", {real(3e10)}, "invalid", 6},
        {"int", {group({})}, "invalid", 27},
        {"real", {integer(3)}, "real 3"},
        {"real", {real(2.5)}, "real 2.5"},
        {"real", {text("1e3")}, "real 1000"},
        {"real", {text(" 0x10")}, "real 16"},
        {"real", {text("x1")}, "invalid"},
        {"real", {boolean(true)}, "invalid", 25},
        {"real", {integer(1), integer(2)}, "invalid", 25},
    });
}

TEST_F(AqlStandardFunctions, RandomStaysBetweenZeroAndOneAndRepeatsAfterTheSameSeed)
{
    // The seed's value does not matter, only that the same one is used again below.
    aql_random_seed(12345);
    std::vector<double> first;
    for (int i = 0; i < 2000; ++i) {
        const aql_value r = call("random", {});
        ASSERT_TRUE(r.is(aql_type::real));
        ASSERT_GE(r.real(), 0.0);
        ASSERT_LE(r.real(), 1.0);
        first.push_back(r.real());
    }
    // Seeding again restarts the sequence. The values are compared exactly, without a tolerance,
    // because the same seed must give the same doubles bit for bit.
    aql_random_seed(12345);
    for (double x : first)
        ASSERT_EQ(call("random", {}).real(), x);
    // Kept behind the replay, so that this failing call cannot fall between the two sequences
    // being compared.
    check({{"random", {integer(1)}, "invalid", 177}});
}

TEST_F(AqlStandardFunctions, DateGivesTheCurrentTime)
{
    // Read before the call, so the function's time cannot be earlier unless the clock is set back.
    // The cast matches the 32-bit integer in which a date value holds its seconds.
    const auto before = static_cast<std::int32_t>(std::time(nullptr));
    const aql_value now = call("date", {});
    ASSERT_TRUE(now.is(aql_type::date));
    EXPECT_GE(now.integer(), before);
    // The slack of five seconds lets the clock tick between the two readings on a slow machine.
    EXPECT_LE(now.integer(), before + 5);
    check({{"date", {integer(1)}, "invalid", 37}});
}

TEST_F(AqlStandardFunctions, TypeEmptyLenAndSearchDescribeValues)
{
    // Static, so the type lives until the program ends and outlasts the values that point at it.
    static aql_object_type thing("test_thing");
    aql_value object;
    object.set_object(&thing, nullptr);
    // type names an object by its own type, not by the word object. empty accepts groups but
    // reports 7 for a text, even an empty one. len counts bytes, including a zero byte, which is
    // why that text is made with an explicit length of 3; in a group it also counts an invalid
    // element. An unknown name in search is merely invalid, while an argument that is no text
    // reports 24.
    check({
        {"type", {integer(1)}, "string integer"},
        {"type", {real(1)}, "string real"},
        {"type", {group({})}, "string group"},
        {"type", {none}, "string invalid"},
        {"type", {object}, "string test_thing"},
        {"type", {}, "invalid", 8},
        {"empty", {group({})}, "boolean true"},
        {"empty", {group({integer(1)})}, "boolean false"},
        {"empty", {text("")}, "invalid", 7},
        {"len", {text(std::string_view("a\0b", 3))}, "integer 3"},
        {"len", {group({integer(1), none})}, "integer 2"},
        {"len", {integer(5)}, "invalid", 23},
        {"search", {text("pi")}, "real 3.14159265359"},
        {"search", {text("no such name")}, "invalid"},
        {"search", {integer(1)}, "invalid", 24},
    });
}

// The provider of test_part objects: a part for an object with data, nothing for one without.
aql_object_type &partType()
{
    // Built at the first call and the same object from then on, so the test can recognise a part
    // by comparing type addresses.
    static aql_object_type type("test_part");
    return type;
}

void providePart(const aql_value &object, aql_value &result)
{
    // Without data the result keeps the invalid value it came with, and subobject then adds
    // nothing to its group. A part shares the data pointer of its whole.
    if (object.object()->data)
        result.set_object(&partType(), object.object()->data);
}

TEST_F(AqlStandardFunctions, ObjectTypeAndSubobjectDescribeAnObject)
{
    static aql_object_type whole("test_whole");
    static aql_subobject_provider parts(whole, providePart);
    // A second provider for the same type that never sets a result, so the group below must have
    // one element and not two.
    static aql_subobject_provider nothing(whole, [](const aql_value &, aql_value &) {});
    // Follows the declarations above, so that the type and both its providers exist when the
    // registry is resolved.
    aql_registry_resolve();
    // Only the address is used: a non-null pointer is what makes the provider deliver a part.
    static int data = 0;
    aql_value object, empty;
    object.set_object(&whole, &data);
    empty.set_object(&whole, nullptr);

    // The answer is itself an object, describing the type, so the type's name has to be read from
    // it as an attribute.
    aql_value meta = call("object_type", {object});
    aql_value name;
    ASSERT_TRUE(meta.is(aql_type::object));
    aql_get_attribute(meta.object()->type, meta, "name", name);
    EXPECT_STREQ(aql_value_text(name), "test_whole");

    const aql_value provided = call("subobject", {object});
    // An assertion that ends the test, because the next line follows the pointer to the first
    // element, which an empty group would not have.
    ASSERT_EQ(aql_group_length(provided), 1);
    EXPECT_EQ(provided.group().first()->value.object()->type, &partType());
    EXPECT_EQ(aql_group_length(call("subobject", {empty})), 0);

    check({
        {"object_type", {integer(1)}, "invalid", 9},
        {"object_type", {}, "invalid", 9},
        {"subobject", {group({})}, "invalid", 10},
    });
}

TEST_F(AqlStandardFunctions, CharactersAndPositionsInTexts)
{
    // Positions count from 1, and 0 means not found; searching for an empty text also gives 0.
    // replicate repeats only the first character of its text, so "xyz" three times is "xxx". index
    // gives a character as a signed byte: 0xe9 is 233, and 233 - 256 is -23. An index outside the
    // text is invalid without a number, while wrong argument types report 63.
    check({
        {"chr", {integer(65)}, "string A"},
        {"chr", {integer(0)}, "string "},
        {"chr", {integer(256)}, "invalid", 174},
        {"chr", {text("A")}, "invalid", 174},
        {"replicate", {text("xyz"), integer(3)}, "string xxx"},
        {"replicate", {text(""), integer(3)}, "string "},
        {"replicate", {text("x"), integer(-1)}, "invalid", 174},
        {"pos", {text("abcabc"), text("bc")}, "integer 2"},
        {"rpos", {text("abcabc"), text("bc")}, "integer 5"},
        {"pos", {text("abc"), text("")}, "integer 0"},
        {"rpos", {text("abc"), text("x")}, "integer 0"},
        {"pos", {text(std::string_view("a\0b", 3)), text("b")}, "integer 3"},
        {"pos", {integer(1), integer(1)}, "invalid", 50},
        {"rpos", {text("a")}, "invalid", 180},
        {"index", {text("a\xe9"), integer(2)}, "integer -23"},
        {"index", {text("ab"), integer(0)}, "invalid"},
        {"index", {text("ab"), integer(3)}, "invalid"},
        {"index", {integer(1), integer(1)}, "invalid", 63},
        {"index", {text("ab"), real(1)}, "invalid", 63},
    });
}

TEST_F(AqlStandardFunctions, SubstrUppercaseAndLowercase)
{
    // substr takes first and last positions counted from 1, so 2 and 4 of "abcdef" give "bcd".
    // uppercase and lowercase count theirs from 0: 1 and 2 change b and c. In both, a last
    // position beyond the end is cut to the text and one before the first is an error. The byte
    // 0xe4 stays as it is, since only ASCII letters are expected to change here.
    check({
        {"substr", {text("abcdef"), integer(2), integer(4)}, "string bcd"},
        {"substr", {text("abcdef"), integer(2)}, "string bcdef"},
        {"substr", {text("abc"), integer(2), integer(10)}, "string bc"},
        {"substr", {text("abc"), integer(5)}, "string "},
        {"substr", {text("abc"), integer(0)}, "invalid", 67},
        {"substr", {text("abc")}, "invalid", 67},
        {"substr", {text("abc"), integer(2), integer(1)}, "invalid", 66},
        {"substr", {text("abc"), integer(2), text("3")}, "invalid", 66},
        {"uppercase", {text("abcdef"), integer(1), integer(2)}, "string aBCdef"},
        {"uppercase", {text("ab\xe4z")}, "string AB\xe4Z"},
        {"uppercase", {text("abc"), integer(2), integer(9)}, "string abC"},
        {"lowercase", {text("ABC"), integer(1)}, "string Abc"},
        {"uppercase", {text("abc"), integer(-1)}, "invalid", 69},
        {"uppercase", {text("abc"), integer(0), real(1)}, "invalid", 68},
        {"lowercase", {text("abc"), integer(2), integer(1)}, "invalid", 70},
        {"uppercase", {integer(1)}, "invalid", 71},
        {"lowercase", {}, "invalid", 72},
    });
}

TEST_F(AqlStandardFunctions, GroupElementsAreFoundCopiedAndSetInTheProgramsGroup)
{
    // The cases hold copies of this value, but the copies share one group, so a successful set
    // shows up here as well.
    aql_value numbers = group({integer(1), real(2.0), integer(1)});
    // The integer 2 finds the real 2.0, so elements are compared by value across number types. A
    // value not found in a group gives invalid, not 0 as in a text. set leaves its result invalid
    // even when it succeeds, so only a missing error number and the check below tell success from
    // failure.
    check({
        {"pos", {numbers, integer(2)}, "integer 2"},
        {"rpos", {numbers, integer(1)}, "integer 3"},
        {"pos", {numbers, integer(5)}, "invalid"},
        {"index", {numbers, integer(2)}, "real 2"},
        {"index", {numbers, integer(4)}, "invalid"},
        {"set", {numbers, integer(2), text("two")}, "invalid"},
        {"set", {numbers, integer(0), integer(5)}, "invalid", 178},
        {"set", {numbers, integer(4), integer(5)}, "invalid", 178},
        {"set", {numbers, integer(1), none}, "invalid", 179},
        {"set", {numbers, integer(1)}, "invalid", 179},
    });
    // Only the second element has changed, which shows that the four failing calls wrote nothing
    // into the group.
    EXPECT_EQ(describe(numbers), "group {integer 1, string two, integer 1}");
}

TEST_F(AqlStandardFunctions, SetOnATextChangesOnlyTheFunctionsOwnCopy)
{
    // Unlike a group, a text is not shared with the caller, so the successful set at position 2
    // leaves this value alone. The replacement must be one character, and position 4 lies behind
    // the three of "abc".
    const aql_value word = text("abc");
    check({
        {"set", {word, integer(2), text("X")}, "invalid"},
        {"set", {word, integer(4), text("X")}, "invalid", 178},
        {"set", {word, integer(1), text("XY")}, "invalid", 179},
    });
    EXPECT_EQ(describe(word), "string abc");
}

TEST_F(AqlStandardFunctions, TheTranslationTableReplacesCharactersInTranslate)
{
    // The order matters, because each call builds on the table left by those before it. After the
    // first, A becomes "ae" and "ABA" reads "aeBae". The second also removes B before it fails,
    // giving "aeae". The refused calls and the empty group change nothing, so "ABC" reads "aeC". A
    // call without arguments clears the table.
    check({
        {"translation_table", {group({group({integer(65), text("ae")})})}, "invalid"},
        {"translate", {text("ABA")}, "string aeBae"},
        // Entries before a bad element stay set; an empty text removes its character.
        {"translation_table",
         {group({group({integer(66), text("")}), group({integer(256), text("x")})})},
         "invalid",
         64},
        {"translate", {text("ABA")}, "string aeae"},
        {"translation_table", {group({group({integer(67)})})}, "invalid", 64},
        {"translation_table", {integer(1)}, "invalid", 64},
        {"translation_table", {integer(1), integer(2)}, "invalid"},
        {"translation_table", {group({})}, "invalid"},
        {"translate", {text("ABC")}, "string aeC"},
        {"translation_table", {}, "invalid"},
        {"translate", {text("ABC")}, "string ABC"},
        {"translate", {integer(65)}, "invalid", 65},
    });
}

TEST_F(AqlStandardFunctions, TheRowsWithoutAFunctionOfTheirOwnAreUnrecognised)
{
    // These names are found in the table but answer with the same number 136, with or without an
    // argument.
    check({
        {"aql_special", {}, "invalid", 136},
        {"new_aql", {text("x.aql")}, "invalid", 136},
        {"new_aql_special", {}, "invalid", 136},
        {"encrypt", {text("x.aql")}, "invalid", 136},
    });
}

TEST_F(AqlStandardFunctions, TheRowsKeepTheOrderOfTheFunctionList)
{
    // The full sequence of names. A name without a row is passed over by the search below, so the
    // table may hold fewer rows, but not a row missing from this list.
    const std::vector<std::string> order = {
        "empty", "search", "type", "object_type", "subobject", "get", "relget", "sqrt", "exp",
        "sin", "cos", "tan", "asin", "acos", "atan", "atan2", "log", "ln", "abs", "min", "max",
        "len", "real", "int", "chr", "aql", "aql_special", "new_aql", "new_aql_special",
        "delete_aql", "system", "read", "date", "break", "cd", "wd", "string", "pos", "rpos",
        "close", "line", "mod", "round", "prompt", "verbose", "index", "set", "substr",
        "replicate", "eval", "uppercase", "lowercase", "parse_keyword", "parse_name",
        "parse_number", "parse_line", "parse_back_blanks", "parse_move", "existf", "existd",
        "return_code", "file_access", "error_response", "translation_table", "translate",
        "file_extend", "getenv", "putenv", "random", "encrypt", "short_messages",
        "enable_messages", "disable_messages", "memory_use", "display_error", "display_warning",
        "display_info", "call_by_group", "mkdir", "rmdir", "fcopy", "fremove"};
    auto next = order.begin();
    // The rows end with one whose pattern is null, so no count is needed.
    for (const aql_function_row *row = aql_register_standard_functions().rows; row->pattern;
         ++row) {
        // The search starts at the previous match, not at the beginning. A table with "type"
        // before "search" would therefore reach the end of the list and fail, though both names
        // are in it.
        next = std::find(next, order.end(), row->pattern);
        ASSERT_NE(next, order.end()) << row->pattern << " out of order";
    }
    EXPECT_STREQ(aql_register_standard_functions().name, "standard functions");
}

} // namespace
