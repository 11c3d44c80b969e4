/*
 * Tests how AQL values compare, convert, share their payloads and give them up again. Table tests
 * run rows of inputs and expected results through one call in a loop, and a trace or streamed name
 * tells which row failed. The error checks use a local Reports, made anew for each row in the
 * tables, so an error number or return code from one row cannot show up in the next. The lifetime
 * tests take a mem_analyse reading before and after an inner block, so whatever the block builds
 * has to be released by its closing brace.
 */
#include "aql/values.h"

#include "aql/errors.h"
#include "aql/interpreter.h"
#include "aql/pool.h"

#include "value_makers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// With this kind, a pair of types that has no order gives error 144. The rows that pass 8 or 9 for
// such a pair get a plain 1 and no error.
constexpr int kindLess = 12;   // any ordering operator

// The operands are held as functions, not values, so they are built only when their row runs and
// can capture the locals of the test.
struct CompareCase
{
    const char *name;
    std::function<aql_value()> left;
    std::function<aql_value()> right;
    int kind;
    // Relative, and used for pairs of reals, also inside groups. 1.0 and 1.0000000000001 differ by
    // about 1e-13: that is equal at 1e-12, but gives -1 at 5e-16. An integer against a real
    // ignores it, so the same two numbers give -1 even at 1e-12.
    double tolerance;
    // Below, equal or above as -1, 0 or 1. For types that are only equal or unequal, 1 means
    // different and says nothing about which is greater.
    int order;
    bool valid;   // false: error 144 and an invalid validity
};

TEST(AqlCompare, FollowsTheRuleOfEachPairOfTypes)
{
    // Only the addresses matter here: they are two distinct data words for the object rows, and
    // the two values below are the reference targets.
    int objectData = 0, otherData = 0;
    aql_value target, other;
    const auto dated = [](std::int32_t s) { aql_value v; v.set_date(s); return v; };
    // Hides the helper of the same name from value_makers.h inside this test, which is why the
    // rows using it need a capture.
    const auto boolean = [](bool b) { aql_value v; v.set_boolean(b); return v; };
    const auto object = [](void *data) { aql_value v; v.set_object(nullptr, data); return v; };
    const auto reference = [](aql_value *to) { aql_value v; v.set_reference(to); return v; };
    const aql_interpreter owner;
    const auto function = [&owner](std::uintptr_t d) {
        aql_value v;
        // 16 and 32 become scope pointers that point at no scope, so the comparison must go by the
        // pointer itself and never follow it.
        v.set_function(reinterpret_cast<const aql_scope *>(d), owner);
        return v;
    };
    // Some rows pin down details that are easy to lose. The byte 0xe4 is 228 and sorts after 'z'
    // (122), but as a signed char it would be -28 and sort before it. Texts with a zero byte are
    // given with their length, since a plain literal would end at that byte. A shorter text is
    // less than its extension, while a shorter group is merely different and gives 1. Invalid
    // values are equal to each other, yet ordering them is an error.
    const CompareCase cases[] = {
        {"reals within a relative tolerance", [] { return real(1.0); }, [] { return real(1.0000000000001); }, 8, 1e-12, 0, true},
        {"reals beyond a tight tolerance", [] { return real(1.0); }, [] { return real(1.0000000000001); }, kindLess, 5e-16, -1, true},
        {"equal reals", [] { return real(2.5); }, [] { return real(2.5); }, 8, 5e-16, 0, true},
        {"zeros", [] { return real(0.0); }, [] { return real(0.0); }, 8, 5e-16, 0, true},
        {"opposite reals", [] { return real(1.0); }, [] { return real(-1.0); }, kindLess, 5e-16, 1, true},
        {"integer and real exactly", [] { return integer(1); }, [] { return real(1.0000000000001); }, 8, 1e-12, -1, true},
        {"real and integer by value", [] { return real(2.0); }, [] { return integer(2); }, kindLess, 5e-16, 0, true},
        {"real above integer", [] { return real(2.5); }, [] { return integer(2); }, kindLess, 5e-16, 1, true},
        {"integers signed", [] { return integer(-5); }, [] { return integer(3); }, kindLess, 0, -1, true},
        {"dates", [&] { return dated(100); }, [&] { return dated(50); }, kindLess, 0, 1, true},
        {"texts at a differing byte", [] { return text("abc"); }, [] { return text("abd"); }, kindLess, 0, -1, true},
        {"a prefix is less", [] { return text("ab"); }, [] { return text("abc"); }, kindLess, 0, -1, true},
        {"bytes above 127 after letters", [] { return text("\xe4"); }, [] { return text("z"); }, kindLess, 0, 1, true},
        {"zero bytes inside a text", [] { return text({"a\0b", 3}); }, [] { return text({"a\0c", 3}); }, kindLess, 0, -1, true},
        {"empty texts", [] { return text(""); }, [] { return text(""); }, 8, 0, 0, true},
        {"objects with one data word", [&] { return object(&objectData); }, [&] { return object(&objectData); }, 8, 0, 0, true},
        {"objects are only unequal", [&] { return object(&objectData); }, [&] { return object(&otherData); }, kindLess, 0, 1, true},
        {"equal groups", [] { return group({integer(1), integer(2)}); }, [] { return group({integer(1), integer(2)}); }, 8, 0, 0, true},
        {"groups of other lengths", [] { return group({integer(1), integer(2)}); }, [] { return group({integer(1), integer(2), integer(3)}); }, 8, 0, 1, true},
        {"different groups give no order", [] { return group({integer(1)}); }, [] { return group({integer(2)}); }, kindLess, 0, 1, true},
        {"nested groups", [] { return group({integer(1), group({text("x")})}); }, [] { return group({integer(1), group({text("x")})}); }, 8, 0, 0, true},
        {"nested groups differ", [] { return group({group({text("x")})}); }, [] { return group({group({text("y")})}); }, 8, 0, 1, true},
        {"group elements with a tolerance", [] { return group({real(1.0)}); }, [] { return group({real(1.0000000000001)}); }, 8, 1e-12, 0, true},
        {"elements of different types", [] { return group({text("1")}); }, [] { return group({integer(1)}); }, 8, 0, 1, true},
        {"booleans alike", [&] { return boolean(true); }, [&] { return boolean(true); }, kindLess, 0, 0, true},
        {"booleans differ", [&] { return boolean(false); }, [&] { return boolean(true); }, kindLess, 0, 1, true},
        {"one function", [&] { return function(16); }, [&] { return function(16); }, 8, 0, 0, true},
        {"two functions", [&] { return function(16); }, [&] { return function(32); }, 8, 0, 1, true},
        {"one reference target", [&] { return reference(&target); }, [&] { return reference(&target); }, 8, 0, 0, true},
        {"two reference targets", [&] { return reference(&target); }, [&] { return reference(&other); }, 9, 0, 1, true},
        {"two invalid values are equal", [] { return aql_value(); }, [] { return aql_value(); }, 8, 0, 0, true},
        {"a text and an integer differ", [] { return text("1"); }, [] { return integer(1); }, 8, 0, 1, true},
        {"a date and an integer differ", [&] { return dated(1); }, [] { return integer(1); }, 9, 0, 1, true},
        {"a boolean is no integer", [&] { return boolean(true); }, [] { return integer(1); }, 8, 0, 1, true},
        {"ordering a text and an integer", [] { return text("1"); }, [] { return integer(1); }, kindLess, 0, 1, false},
        {"ordering a date and an integer", [&] { return dated(1); }, [] { return integer(1); }, kindLess, 0, 1, false},
        {"ordering invalid values", [] { return aql_value(); }, [] { return aql_value(); }, kindLess, 0, 1, false},
    };
    for (const CompareCase &c : cases) {
        SCOPED_TRACE(c.name);
        Reports reports;
        // Starts as an integer so that the type check below proves the call wrote to it, with a
        // boolean on success and the invalid value on error.
        aql_value validity = integer(7);
        std::int16_t order = aql_compare(reports.state, c.left(), c.right(), validity, c.kind, c.tolerance);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(validity.type(), c.valid ? aql_type::boolean : aql_type::invalid);
        EXPECT_EQ(reports.numbers, c.valid ? std::vector<int>{} : std::vector<int>{144});
        EXPECT_EQ(reports.state.return_code, c.valid ? 0 : -1);
    }
}

TEST(AqlCompare, NamesBothTypesWhenOrderingIncompatibleValues)
{
    Reports reports;
    aql_value validity;
    aql_compare(reports.state, text("a"), integer(1), validity, kindLess, 5e-16);
    // Has to stop the test on failure, because the next check reads texts[0].
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_NE(reports.texts[0].find("comparing incompatible types :  string & integer "),
              std::string::npos)
        << reports.texts[0];
}

// One group is equal to itself at once, however deep it is; two groups compare by their
// elements at any depth.
TEST(AqlCompare, DeepGroupsCompareByTheirElementsAndAGroupEqualsItself)
{
    // The innermost element inside a group, inside as many groups again as the depth says.
    const auto nested = [](int depth, const aql_value &innermost) {
        // Depth 0 already gives one group, so depth d wraps the innermost element in d + 1 groups.
        // Each round adds only one group, since the new one shares the old one as its element.
        aql_value g = group({innermost});
        for (int level = 0; level < depth; ++level)
            g = group({g});
        return g;
    };
    // At this depth, a comparison that called itself once per level could run out of stack.
    const aql_value deep = nested(100000, integer(1));
    // Equal in content but sharing no group with deep, so the shortcut for identical groups cannot
    // help at any level.
    const aql_value twin = nested(100000, integer(1));
    const aql_value otherInside = nested(100000, integer(2));
    // After 100000 groups on both sides, the integer 1 here meets one more group in deep, so the
    // types differ at the bottom.
    const aql_value shallower = nested(99999, integer(1));
    // A new outer group around the group directly inside deep: the outermost groups differ, and
    // one level down both sides hold the same one.
    const aql_value sharing = group({deep.group().first()->value});
    struct Case
    {
        const char *name;
        // A reference, so that the rows naming deep twice pass the very same value on both sides.
        const aql_value &left;
        const aql_value &right;
        int kind;
        int order;
    };
    const Case cases[] = {
        {"the same group", deep, deep, 8, 0},
        {"the same group ordered", deep, deep, kindLess, 0},
        {"a twin built alike", deep, twin, 8, 0},
        {"a twin built alike ordered", twin, deep, kindLess, 0},
        {"another innermost element", deep, otherInside, 8, 1},
        {"one level less", deep, shallower, 9, 1},
        {"a group sharing the inner groups", sharing, deep, 8, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reports reports;
        aql_value validity;
        EXPECT_EQ(aql_compare(reports.state, c.left, c.right, validity, c.kind, 0), c.order);
        EXPECT_TRUE(validity.is(aql_type::boolean));
        EXPECT_TRUE(reports.numbers.empty());
    }
}

// A comparison inside a group that holds itself would never end: such a group is equal only
// where the other side holds the very same group, and the answer is the same from either side.
TEST(AqlCompare, AGroupHoldingItselfEqualsOnlyThatGroup)
{
    aql_value loop = group({});
    // The element shares the group it is appended to, so the group now holds a reference to
    // itself.
    loop.group().append(loop);
    aql_value twin = group({});
    twin.group().append(twin);
    const aql_value holder = group({loop});
    const aql_value otherHolder = group({loop});
    // Against loop, the first elements are loop and a group that only holds loop. These are not
    // the same group, so the answer is 1, although one step further down both sides would reach
    // loop. In holder the first element is loop itself, which gives 0.
    const aql_value deeperHolder = group({group({loop})});
    struct Case
    {
        const char *name;
        const aql_value &left;
        const aql_value &right;
        int order;
    };
    const Case cases[] = {
        {"itself", loop, loop, 0},
        {"a twin holding itself", loop, twin, 1},
        {"a group holding it", loop, holder, 0},
        {"two groups holding it", holder, otherHolder, 0},
        {"a group holding it deeper", loop, deeperHolder, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reports reports;
        aql_value validity;
        EXPECT_EQ(aql_compare(reports.state, c.left, c.right, validity, 8, 0), c.order);
        EXPECT_EQ(aql_compare(reports.state, c.right, c.left, validity, 8, 0), c.order);
    }
    // Break the cycles so that both groups are freed.
    loop.group().first()->value.set_invalid();
    twin.group().first()->value.set_invalid();
}

TEST(AqlFloatToInt, RoundsHalfAwayFromZeroWithinTheIntegerRange)
{
    struct Case
    {
        double real;
        std::int32_t expected;
        bool refused;
    };
    // Both ends of the integer type stand for a refusal, even where the rounded number would fit.
    // So 2147483646.4 becomes 2147483646 and is accepted, while 2147483646.6 rounds to 2147483647
    // and is refused with that same number as the result. Only errno and error 6 tell the caller
    // about it. NaN gives the lower end. The lower end is written as a subtraction because
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {2.5, 3, false},
        {-2.5, -3, false},
        {0.49, 0, false},
        {-0.49, 0, false},
        {2147483646.4, 2147483646, false},
        {-2147483647.4, -2147483647, false},
        {2147483646.6, 2147483647, true},   // rounds to the largest integer, which is refused
        {-2147483647.6, -2147483647 - 1, true},
        {1e300, 2147483647, true},
        {-std::numeric_limits<double>::infinity(), -2147483647 - 1, true},
        {std::nan(""), -2147483647 - 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.real);
        Reports reports;
        // Successful calls need not clear errno, so a refusal in an earlier row would otherwise
        // still be seen here.
        errno = 0;
        EXPECT_EQ(aql_float_to_int(reports.state, c.real), c.expected);
        EXPECT_EQ(errno, c.refused ? 1 : 0);
        EXPECT_EQ(reports.numbers, c.refused ? std::vector<int>{6} : std::vector<int>{});
    }
}

TEST(AqlValue, AssignmentSharesAGroupAndCopyMakesANewOne)
{
    aql_value first = group({integer(1), integer(2)});
    aql_value second;
    // Despite its name, copy on a value shares the group just as assignment does. The 5 written
    // through second and the 3 appended through third therefore both show in first.
    second.copy(first);
    aql_value third = first;
    second.group().first()->value.set_integer(5);
    third.group().append(integer(3));
    EXPECT_EQ(integers(first), (std::vector<std::int32_t>{5, 2, 3}));
    EXPECT_TRUE(second.group().shares(first.group()));

    aql_value copied;
    // Only copy on the group itself makes new elements, so the changes to copied leave first
    // alone.
    copied.set_group(first.group().copy());
    copied.group().first()->value.set_integer(9);
    copied.group().append(integer(4));
    EXPECT_EQ(integers(first), (std::vector<std::int32_t>{5, 2, 3}));
    EXPECT_EQ(integers(copied), (std::vector<std::int32_t>{9, 2, 3, 4}));
}

TEST(AqlValue, TakesAnElementOfTheGroupItAloneHolds)
{
    const std::function<aql_value()> elements[] = {
        [] { return integer(7); },
        [] { return text("seven"); },
        [] { return group({integer(7)}); },
    };
    for (const auto &element : elements) {
        aql_value expected = element();
        aql_value only = group({element()});
        // The source lies inside the group that this call releases. The element must be secured
        // before the old group goes, or it would be read after being freed.
        only.copy(only.group().first()->value);
        aql_value validity;
        Reports reports;
        EXPECT_EQ(aql_compare(reports.state, only, expected, validity, 8, 0), 0)
            << aql_type_name(expected.type());
    }
}

TEST(AqlValue, StringsAreSharedUntilOneIsChanged)
{
    aql_value first = text("abc");
    aql_value second = first;
    aql_value element = group({first});
    // Checked before the changes, because strings copied at once would pass the later checks as
    // well. Unlike a group, a shared string is separated from the others when one holder changes
    // it.
    EXPECT_TRUE(second.string().shares(first.string()));
    EXPECT_TRUE(element.group().first()->value.string().shares(first.string()));

    second.string().append('d');
    element.group().first()->value.string().truncate(1);
    EXPECT_EQ(first.string().view(), "abc");
    EXPECT_EQ(second.string().view(), "abcd");
    EXPECT_EQ(element.group().first()->value.string().view(), "a");
}

TEST(AqlGroup, TailHoldsAllButTheFirstElement)
{
    aql_value one = group({integer(1)});
    aql_group tail = one.group().tail();
    // The tail of a single element is an empty group, not a null one, so elements can be appended
    // to it, and they do not reach the original.
    EXPECT_FALSE(tail.is_null());
    EXPECT_EQ(tail.first(), nullptr);
    tail.append(integer(2));
    EXPECT_EQ(tail.length(), 1);
    EXPECT_EQ(integers(one), std::vector<std::int32_t>{1});

    EXPECT_EQ(aql_group::create().tail().length(), 0);
    aql_value three = group({integer(1), text("x"), integer(3)});
    aql_value rest;
    rest.set_group(three.group().tail());
    EXPECT_EQ(aql_group_length(rest), 2);
    // The tail has elements of its own, but their strings are still shared with the original.
    EXPECT_TRUE(rest.group().first()->value.string().shares(three.group().first()->next->value.string()));
}

TEST(AqlGroup, NextWalksToTheEndAndStops)
{
    aql_value g = group({integer(1), integer(2)});
    aql_element *cursor = g.group().first();
    EXPECT_TRUE(aql_group_next(cursor));
    EXPECT_EQ(cursor->value.integer(), 2);
    // Stepping past the last element returns false and sets the cursor to null. Calling again with
    // the null cursor is allowed and returns false too.
    EXPECT_FALSE(aql_group_next(cursor));
    EXPECT_EQ(cursor, nullptr);
    EXPECT_FALSE(aql_group_next(cursor));
}

TEST(AqlValue, PayloadsLiveUntilTheirLastReferenceGoes)
{
    // Only the difference between the two readings counts, so memory held before this test does
    // not disturb it.
    const long long before = mem_analyse(false);
    {
        int data = 42;
        aql_value object;
        object.set_object(nullptr, &data);
        Reports reports;
        ASSERT_EQ(object.object()->set_attribute(reports.state, aql_string("list"),
                                                 group({text("kept")}), true), 0);
        aql_value holder = group({object, text("x")});
        aql_value method;
        method.set_method(nullptr, object.object());
        object.set_integer(0);     // the group and the method still hold the object
        holder.set_invalid();      // now only the method does
        ASSERT_EQ(method.object()->data, &data);
        // Takes a share of the attribute's group while the object still exists. It has to outlive
        // the object, whose last reference is dropped two lines on.
        aql_value list;
        method.object()->get_attribute(aql_string("list"), list);
        method.set_invalid();      // the object goes; its attribute's group lives on in list
        EXPECT_EQ(list.group().first()->value.string().view(), "kept");
    }
    EXPECT_EQ(mem_analyse(false), before);
}

TEST(AqlGroup, ADeeplyNestedGroupIsFreedWithoutRecursion)
{
    const long long before = mem_analyse(false);
    {
        aql_value nested = group({});
        // The closing brace below releases the whole chain through its outermost group. One nested
        // call per level would need 200000 stack frames.
        for (int level = 0; level < 200000; ++level)
            nested = group({nested});
    }
    EXPECT_EQ(mem_analyse(false), before);
}

TEST(AqlObject, DynamicAttributesAreFoundByTheirExactName)
{
    Reports reports;
    aql_value object;
    object.set_object(nullptr, nullptr);
    aql_object &o = *object.object();

    EXPECT_EQ(o.set_attribute(reports.state, aql_string("size"), integer(1), false), -1);
    EXPECT_EQ(reports.numbers, std::vector<int>{181});

    EXPECT_EQ(o.set_attribute(reports.state, aql_string("size"), integer(1), true), 0);
    EXPECT_EQ(o.set_attribute(reports.state, aql_string("size"), integer(2), false), 0);
    // A known text shows that a lookup under a wrong name, here one differing only in case, leaves
    // the result untouched and reports nothing.
    aql_value read = text("unchanged");
    o.get_attribute(aql_string("Size"), read);
    EXPECT_EQ(read.string().view(), "unchanged");
    o.get_attribute(aql_string("size"), read);
    EXPECT_EQ(read.integer(), 2);
    EXPECT_EQ(reports.numbers.size(), 1u);
}

TEST(AqlValue, AccessorsAnswerOnlyForTheirType)
{
    aql_value word = text("circle");
    aql_value number = integer(3);
    // Room for three characters and the closing zero: "circle" is cut to "cir", and the call still
    // succeeds.
    char buffer[4];
    EXPECT_TRUE(aql_value_to_text(word, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "cir");
    EXPECT_FALSE(aql_value_to_text(number, buffer, sizeof buffer));
    EXPECT_STREQ(aql_value_text(word), "circle");
    EXPECT_EQ(aql_value_text(number), nullptr);

    const char *const choices[] = {"line", "circle", "arc"};
    std::int32_t index = -1;
    EXPECT_TRUE(aql_value_choice(word, index, choices, 3));
    EXPECT_EQ(index, 1);
    // With a count of 1 only "line" is looked at, so a word further along the table is not found.
    EXPECT_FALSE(aql_value_choice(word, index, choices, 1));
    EXPECT_FALSE(aql_value_choice(number, index, choices, 3));

    void *data = nullptr;
    const aql_object_type *type = nullptr;
    EXPECT_FALSE(aql_object_info(number, data, type));
    EXPECT_EQ(aql_group_length(number), -1);
    EXPECT_EQ(aql_group_length(group({number, word})), 2);

    EXPECT_STREQ(aql_type_name(aql_type::invalid), "invalid");
    EXPECT_STREQ(aql_type_name(aql_type::group), "group");
    EXPECT_STREQ(aql_type_name(aql_type::method), "method");
    EXPECT_STREQ(aql_type_name(3), "invalid");
}

} // namespace
