/*
 * Tests how AQL reads and writes through qualifiers such as el_2, and how names are resolved to
 * variables. The first tests call the get and set functions for one qualifier, the next ones
 * follow chains through nested groups and objects, and the last ones look names up in scopes, a
 * global table and the globs. Failures are judged by the error numbers a Reports collects and by
 * the target staying unchanged. Globs outlive a single test, so the tests that declare them use
 * the AqlVariables fixture, which resets them.
 */
#include "aql/variables.h"

#include "aql/errors.h"

#include "value_makers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// {10, 20, 30}
aql_value tens()
{
    // Each call builds a new group, so a test can change its elements without affecting another
    // test or row.
    aql_value v;
    v.set_group();
    for (int n : {10, 20, 30})
        v.group().append(integer(n));
    return v;
}

aql_value object()
{
    aql_value v;
    v.set_object(nullptr, nullptr);
    return v;
}

// The globs live as long as the process: the tests that declare some forget them again.
class AqlVariables : public ::testing::Test
{
protected:
    // Runs even after a failed assertion, so a glob "x" left by one test cannot answer a lookup
    // that the next one expects to stay unresolved.
    void TearDown() override { aql_reset_globs(); }
};

} // namespace

TEST(AqlQualifierGet, GroupQualifiersReadElementsAndMissingOnesAreInvalidWithoutError)
{
    struct Case
    {
        const char *name;
        std::uint16_t type;
        std::vector<std::int32_t> expected;   // the integer, or the group's integers
    };
    // Elements count from 1, and what follows "el_" must be a whole number in range: nothing at
    // all, a trailing letter, a negative number and one too long for an integer each give the
    // invalid value. Unlike a qualifier on a value of the wrong type, none of these is an error.
    const Case cases[] = {
        {"el_2", aql_type::integer, {20}},
        {"el_1", aql_type::integer, {10}},
        {"el_3", aql_type::integer, {30}},
        {"first", aql_type::integer, {10}},
        {"tail", aql_type::group, {20, 30}},
        {"el_4", aql_type::invalid, {}},
        {"el_0", aql_type::invalid, {}},
        {"el_-1", aql_type::invalid, {}},
        {"el_", aql_type::invalid, {}},
        {"el_2x", aql_type::invalid, {}},
        {"el_99999999999999999999", aql_type::invalid, {}},
        {"last", aql_type::invalid, {}},
        {"", aql_type::invalid, {}},
    };
    const aql_value g = tens();
    for (const Case &c : cases) {
        Reports reports;
        // Starts as a valid integer so that the rows expecting the invalid value prove it was
        // overwritten.
        aql_value result = integer(-1);
        aql_qualifier_get(reports.state, g, aql_string(c.name), result);
        EXPECT_EQ(result.type(), c.type) << c.name;
        // Rows for the invalid value have an empty list, so expected[0] may only be read here.
        if (c.type == aql_type::integer) {
            EXPECT_EQ(result.integer(), c.expected[0]) << c.name;
        }
        if (c.type == aql_type::group) {
            EXPECT_EQ(integers(result), c.expected) << c.name;
        }
        EXPECT_TRUE(reports.numbers.empty()) << c.name;
    }
    EXPECT_EQ(integers(g), (std::vector<std::int32_t>{10, 20, 30}));
}

TEST(AqlQualifierGet, EmptyGroupGivesInvalidForFirstAndAnEmptyTail)
{
    Reports reports;
    aql_value empty;
    empty.set_group();
    aql_value result;
    aql_qualifier_get(reports.state, empty, aql_string("first"), result);
    EXPECT_TRUE(result.is(aql_type::invalid));
    aql_qualifier_get(reports.state, empty, aql_string("tail"), result);
    // An empty tail is still a group and not the invalid value that "first" gives. The assertion
    // guards the access to the group that follows.
    ASSERT_TRUE(result.is(aql_type::group));
    EXPECT_EQ(result.group().length(), 0);
}

TEST(AqlQualifierGet, ValuesThatAreNoObjectOrGroupReportErrorFive)
{
    aql_value invalid;
    aql_value real;
    real.set_real(1.5);
    for (const aql_value &value : {integer(5), text("abc"), real, invalid}) {
        Reports reports;
        // A leftover integer would show if the failing call did not reset its result.
        aql_value result = integer(1);
        aql_qualifier_get(reports.state, value, aql_string("x"), result);
        EXPECT_TRUE(result.is(aql_type::invalid));
        ASSERT_EQ(reports.numbers, std::vector<int>{5});
        EXPECT_EQ(reports.state.return_code, -1);
    }
}

TEST(AqlQualifierSet, GroupElementsAreReplacedAndEveryFailureIsErrorWithTargetUnchanged)
{
    struct Case
    {
        const char *name;
        bool accepted;
        std::vector<std::int32_t> after;
    };
    const Case cases[] = {
        {"el_2", true, {10, 5, 30}},
        {"first", true, {5, 20, 30}},
        {"el_3", true, {10, 20, 5}},
        {"el_9", false, {10, 20, 30}},
        {"el_0", false, {10, 20, 30}},
        {"tail", false, {10, 20, 30}},
        {"other", false, {10, 20, 30}},
    };
    for (const Case &c : cases) {
        Reports reports;
        aql_value g = tens();
        // The final true allows new attributes on objects but never makes a group grow: el_9 on
        // three elements is refused all the same.
        EXPECT_EQ(aql_qualifier_set(reports.state, g, aql_string(c.name), integer(5), true),
                  c.accepted) << c.name;
        EXPECT_EQ(integers(g), c.after) << c.name;
        EXPECT_EQ(reports.numbers, c.accepted ? std::vector<int>{} : std::vector<int>{181})
            << c.name;
    }
}

TEST(AqlQualifierSet, ScalarsStringsAndEmptyGroupsRefuseWithErrorOneEightyOne)
{
    aql_value empty;
    empty.set_group();
    // The loop variable is a copy, so the refused call works on target and not on the listed
    // values.
    for (aql_value target : {integer(5), text("abc"), empty}) {
        Reports reports;
        const std::uint16_t type = target.type();
        EXPECT_FALSE(aql_qualifier_set(reports.state, target, aql_string("first"), integer(1), true));
        EXPECT_EQ(target.type(), type);
        ASSERT_EQ(reports.numbers, std::vector<int>{181});
    }
    aql_value s = text("abc");
    Reports reports;
    // A string is not addressed by character, so el_1 leaves its text as it was.
    aql_qualifier_set(reports.state, s, aql_string("el_1"), integer(1), true);
    EXPECT_EQ(s.string().view(), "abc");
}

TEST(AqlQualifierSet, ObjectAttributesAreMadeOnlyWhenDynamicAndReadBack)
{
    Reports reports;
    aql_value a = object();
    EXPECT_FALSE(aql_qualifier_set(reports.state, a, aql_string("name"), text("bolt"), false));
    EXPECT_EQ(reports.numbers, std::vector<int>{181});
    aql_value result;
    // Reading an attribute the object lacks is no error: the list of numbers still holds just the
    // one 181 at the end.
    aql_qualifier_get(reports.state, a, aql_string("name"), result);
    EXPECT_TRUE(result.is(aql_type::invalid));

    EXPECT_TRUE(aql_qualifier_set(reports.state, a, aql_string("name"), text("bolt"), true));
    // Once the attribute exists, it can be replaced without permission to make new ones.
    EXPECT_TRUE(aql_qualifier_set(reports.state, a, aql_string("name"), text("nut"), false));
    aql_qualifier_get(reports.state, a, aql_string("name"), result);
    EXPECT_EQ(result.string().view(), "nut");
    EXPECT_EQ(reports.numbers, std::vector<int>{181});
}

TEST(AqlDesignator, ChainsOfQualifiersReachNestedGroupsAndObjects)
{
    Reports reports;
    aql_value inner = tens();
    aql_value outer;
    outer.set_group();
    outer.group().append(integer(1));
    // The element shares the group of inner, which the write further down relies on.
    outer.group().append(inner);
    aql_value result;
    // Each qualifier works on the result of the one before: el_2 gives {10, 20, 30}, tail gives
    // {20, 30} and first gives 20.
    aql_qualifiers_get(reports.state, outer, std::vector{text("el_2"), text("tail"), text("first")},
                       result);
    ASSERT_TRUE(result.is(aql_type::integer));
    EXPECT_EQ(result.integer(), 20);

    // outer.el_2.el_3 = 7 changes the inner group, which the variable 'inner' shares
    EXPECT_TRUE(aql_qualifiers_set(reports.state, outer, std::vector{text("el_2"), text("el_3")},
                                   integer(7), false));
    EXPECT_EQ(integers(inner), (std::vector<std::int32_t>{10, 20, 7}));

    aql_value a = object();
    // Needs true because g does not exist yet. The next call can pass false, since it replaces an
    // element that is already there.
    aql_qualifiers_set(reports.state, a, std::vector{text("g")}, tens(), true);
    aql_qualifiers_set(reports.state, a, std::vector{text("g"), text("first")}, integer(0), false);
    aql_qualifiers_get(reports.state, a, std::vector{text("g")}, result);
    EXPECT_EQ(integers(result), (std::vector<std::int32_t>{0, 20, 30}));
    EXPECT_TRUE(reports.numbers.empty());
}

TEST(AqlDesignator, AGroupAssignedToASecondVariableChangesThroughEither)
{
    Reports reports;
    aql_value g = tens();
    aql_value h = g;   // h = g
    EXPECT_TRUE(aql_qualifiers_set(reports.state, h, std::vector{text("el_1")}, integer(0), false));
    EXPECT_EQ(integers(g), (std::vector<std::int32_t>{0, 20, 30}));
    // Still shared after the write, so the element was replaced in place and not in a copy of the
    // group.
    EXPECT_TRUE(h.group().shares(g.group()));
}

TEST(AqlDesignator, ANonStringExpressionQualifierIsErrorOneThirtyTwoAndSkipped)
{
    Reports reports;
    aql_value a = object();
    aql_qualifier_set(reports.state, a, aql_string("name"), text("bolt"), true);

    aql_value result;
    aql_qualifiers_get(reports.state, a, std::vector{text("name")}, result);   // a.[s], s = "name"
    EXPECT_EQ(result.string().view(), "bolt");

    // The integer is reported and then left out of the chain, which leaves no qualifier, and the
    // result is the starting value.
    aql_qualifiers_get(reports.state, a, std::vector{integer(3)}, result);     // s = 3: a itself
    ASSERT_TRUE(result.is(aql_type::object));
    EXPECT_EQ(result.object(), a.object());
    EXPECT_EQ(reports.numbers, std::vector<int>{132});

    aql_value g = tens();
    // With its only qualifier skipped there is no element to write to, so the call returns false
    // instead of replacing g as a whole. It adds a second 132 and no 181.
    EXPECT_FALSE(aql_qualifiers_set(reports.state, g, std::vector{integer(1)}, integer(0), false));
    EXPECT_EQ(integers(g), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(reports.numbers, (std::vector<int>{132, 132}));
}

TEST(AqlDesignator, AFailedInnerQualifierLeavesTheTargetUnchanged)
{
    Reports reports;
    aql_value n = integer(5);
    aql_value result;
    aql_qualifiers_get(reports.state, n, std::vector{text("x")}, result);   // n.x
    EXPECT_TRUE(result.is(aql_type::invalid));
    EXPECT_EQ(reports.numbers, std::vector<int>{5});

    aql_value g = tens();
    // The chain breaks at el_9, before the last qualifier. Reading el_9 by itself would report
    // nothing, but the write that cannot be carried out reports 181 once.
    EXPECT_FALSE(aql_qualifiers_set(reports.state, g, std::vector{text("el_9"), text("first")},
                                    integer(0), false));
    EXPECT_EQ(integers(g), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(reports.numbers, (std::vector<int>{5, 181}));
}

TEST_F(AqlVariables, NameHashUsesSignedBytes)
{
    EXPECT_EQ(aql_name_hash(""), 0u);
    // The earlier byte is multiplied by 61 and the later one added: 98 + 61 * 97 = 6015.
    EXPECT_EQ(aql_name_hash("ab"), 'b' + 61u * 'a');
    // As a signed byte 0xff is -1, which wraps to 0xffffffff. Taken as unsigned it would give 255.
    EXPECT_EQ(aql_name_hash("\xff"), 0xffffffffu);
}

TEST_F(AqlVariables, GlobalsAreFoundAtTheirSignificantLengthAndKeepTheirAddress)
{
    aql_global_table globals;
    EXPECT_EQ(globals.find("x"), nullptr);
    aql_value *x = globals.declare("x");
    x->set_integer(5);
    // Adds enough names to make the table grow. A binding keeps a plain pointer to its entry, so x
    // must not move.
    for (int i = 0; i < 3000; ++i)
        globals.declare("v" + std::to_string(i));
    EXPECT_EQ(globals.declare("x"), x);
    EXPECT_EQ(globals.find("x")->integer(), 5);

    const std::string longName(40, 'n');
    aql_value *n = globals.declare(longName);
    // The first 31 characters decide: 31 times 'n' followed by "zzz" finds the name of 40, while
    // 30 times 'n' is a different name.
    EXPECT_EQ(globals.find(longName.substr(0, 31) + "zzz"), n);
    EXPECT_EQ(globals.find(longName.substr(0, 30)), nullptr);

    x->set_group();
    // Drops the values but keeps the names, so the entry is still found afterwards and reads as
    // invalid.
    globals.release_values();
    EXPECT_TRUE(globals.find("x")->is(aql_type::invalid));
}

TEST_F(AqlVariables, LookupSearchesScopesOutwardThenGlobalsThenGlobs)
{
    aql_global_table globals;
    aql_scope root;
    aql_scope function;
    function.enclosing = &root;

    // Nothing is declared yet. From here on, each declaration of x is made in a place searched
    // earlier than the previous one, so the answer moves inward step by step.
    EXPECT_EQ(aql_lookup(function, globals, "x").scope_index, aql_scope_unresolved);

    aql_value *glob = aql_declare_glob("x");
    EXPECT_EQ(aql_lookup(function, globals, "x").entry, glob);

    aql_value *global = globals.declare("x");
    aql_binding b = aql_lookup(function, globals, "x");
    EXPECT_EQ(b.scope_index, aql_scope_table);
    EXPECT_EQ(b.entry, global);

    // Slots count from 1 within each scope: y takes 1 and x takes 2 in root, while the first local
    // of function gets 1 again.
    EXPECT_EQ(aql_declare_local(root, "y"), 1);
    EXPECT_EQ(aql_declare_local(root, "x"), 2);   // a for variable at the top level
    b = aql_lookup(function, globals, "x");
    // The number of scopes to step outward: 1 is the scope enclosing function, and 0 further down
    // is function itself.
    EXPECT_EQ(b.scope_index, 1);
    EXPECT_EQ(b.slot, 2);

    EXPECT_EQ(aql_declare_local(function, "x"), 1);   // the function's own local hides it
    b = aql_lookup(function, globals, "x");
    EXPECT_EQ(b.scope_index, 0);
    EXPECT_EQ(b.slot, 1);
    EXPECT_FALSE(b.by_reference);
}

TEST_F(AqlVariables, ByReferenceParametersAndFunctionSymbolsAreTold)
{
    aql_global_table globals;
    aql_scope root;
    aql_scope inner;
    inner.enclosing = &root;

    auto parameter = std::make_unique<aql_symbol>();
    parameter->kind = aql_symbol_kind::parameter;
    parameter->name = "p";
    parameter->slot = 1;
    parameter->by_reference = true;
    // Replaces the whole symbol list of the scope, which is fine only because inner has no symbols
    // yet.
    inner.symbols = std::move(parameter);
    EXPECT_TRUE(aql_lookup(inner, globals, "p").by_reference);
    // The parameter already holds slot 1, and locals are numbered on from there.
    EXPECT_EQ(aql_declare_local(inner, "q"), 2);

    auto function = std::make_unique<aql_symbol>();
    function->kind = aql_symbol_kind::function;
    // Function symbols carry a leading plus in their name, which callers of aql_find_function
    // leave out. The plus keeps functions apart from variables, so looking up "f" as a variable
    // below finds nothing.
    function->name = "+f";
    function->function = &inner;
    root.symbols = std::move(function);

    const aql_function_found found = aql_find_function(inner, "f");
    ASSERT_NE(found.symbol, nullptr);
    EXPECT_EQ(found.symbol->function, &inner);
    EXPECT_EQ(found.depth, 1);
    EXPECT_EQ(aql_find_function(inner, "+f").symbol, nullptr);
    EXPECT_EQ(aql_lookup(inner, globals, "f").scope_index, aql_scope_unresolved);
}

TEST_F(AqlVariables, GlobsAreSharedByEveryInterpreterOfTheProcess)
{
    aql_global_table first;
    aql_global_table second;
    aql_scope root;
    // Neither global table declares the name, so both lookups have to fall through to the one
    // glob, at the same address.
    aql_value *g = aql_declare_glob("shared");
    g->set_integer(42);
    EXPECT_EQ(aql_declare_glob("shared"), g);
    EXPECT_EQ(aql_lookup(root, first, "shared").entry, g);
    EXPECT_EQ(aql_lookup(root, second, "shared").entry, g);
    ASSERT_NE(aql_globs(), nullptr);
}

TEST_F(AqlVariables, TheDummyValueReadsInvalidAfterAStrayWrite)
{
    aql_dummy_value().set_integer(3);
    // The second call hands out the invalid value again, so what one caller writes into the dummy
    // cannot be read by the next.
    EXPECT_TRUE(aql_dummy_value().is(aql_type::invalid));
}
