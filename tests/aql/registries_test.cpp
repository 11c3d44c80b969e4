/*
 * Tests the global registries through which aql finds functions, predefined names, object types,
 * attributes and methods. Function tables link themselves in when constructed and leave when
 * destroyed. Object types and their attributes, methods and base links are static objects instead,
 * and stay registered after their test. Tests that add such objects call aql_registry_resolve once
 * all are constructed and before any lookup. Because entries of earlier tests remain, checks rely
 * on the latest registration coming first or on names used in one test only.
 */
#include "aql/registries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

std::string lastRest;

// Answers with the pattern of the row that was found, so a test sees which row matched a name. The
// row is reached through the function value's object data. A failed ASSERT_TRUE leaves just this
// handler, with result untouched.
void recordRest(aql_value &function, aql_value *, std::int32_t, aql_value &result)
{
    void *data = nullptr;
    ASSERT_TRUE(aql_get_object_data(function, data, &aql_standard_function_type()));
    result.set_string(static_cast<const aql_function_row *>(data)->pattern);
}

// Two different numbers tell which of two tables answered for the same name.
void answerOld(aql_value &, aql_value *, std::int32_t, aql_value &result) { result.set_integer(1); }
void answerNew(aql_value &, aql_value *, std::int32_t, aql_value &result) { result.set_integer(2); }

// Calls the handler of the first table in lookup order that knows the name.
aql_value call(const char *name)
{
    aql_value result;
    for (aql_function_table *table = aql_function_tables(); table; table = table->next) {
        aql_value function;
        aql_function_lookup(*table, name, function);
        void *row = nullptr;
        // A table that does not know the name leaves function without function data, so this is
        // false and the next table is asked. If none knows it, the result stays invalid.
        if (aql_get_object_data(function, row, &aql_standard_function_type())) {
            static_cast<const aql_function_row *>(row)->handler(function, nullptr, 0, result);
            return result;
        }
    }
    return result;
}

} // namespace

TEST(AqlRegistries, NamePatternsMatchExactlyOrByPrefixAndGiveTheRest)
{
    // The rest is what the star covers: "abcxyz" against "abc*" gives "xyz". A match with nothing
    // left gives "", so only null means no match. Case counts, and a pattern without a star must
    // equal the whole name.
    struct Case {
        const char *name, *pattern, *rest;   // rest null: no match
    } cases[] = {
        {"abc", "abc*", ""},      {"abcd", "abc*", "d"},   {"abcxyz", "abc*", "xyz"},
        {"ab", "abc*", nullptr},  {"abd", "abc*", nullptr}, {"abc", "abc", ""},
        {"abcd", "abc", nullptr}, {"abc", "abcd", nullptr}, {"anything", "*", "anything"},
        {"", "*", ""},            {"ABC", "abc*", nullptr},
    };
    for (const Case &c : cases) {
        const char *rest = aql_match_name(c.name, c.pattern);
        if (!c.rest)
            EXPECT_EQ(rest, nullptr) << c.name << " " << c.pattern;
        else
            EXPECT_STREQ(rest, c.rest) << c.name << " " << c.pattern;
    }
}

TEST(AqlRegistries, AFunctionRowAnswersEveryNameItsPatternMatchesAndIsCached)
{
    aql_register_builtin_tables();
    // The empty row ends the array, which is handed over without a length.
    static const aql_function_row rows[] = {{"abc*", recordRest}, {"x", recordRest}, {}};
    aql_function_table table("test functions", rows);

    for (const char *name : {"abc", "abcd", "abcxyz", "x"})
        EXPECT_STREQ(aql_value_text(call(name)), name[0] == 'x' ? "x" : "abc*") << name;
    // "xy" fails because the row "x" has no star, and "ab" because it is shorter than the prefix.
    for (const char *name : {"ab", "xy", "", "abd"})
        EXPECT_TRUE(call(name).is(aql_type::invalid)) << name;

    aql_value first, second;
    aql_function_lookup(table, "abcd", first);
    aql_function_lookup(table, "abcd", second);
    // Comparing the objects, not their contents, shows that the second lookup returned the first
    // one's function value instead of making a new one.
    EXPECT_EQ(first.object(), second.object());
}

TEST(AqlRegistries, TheTableRegisteredLastIsAskedFirstUntilItGoes)
{
    static const aql_function_row oldRows[] = {{"same", answerOld}, {"only_old", answerOld}, {}};
    static const aql_function_row newRows[] = {{"same", answerNew}, {}};
    aql_function_table older("older", oldRows);
    {
        // The inner scope ends this table's registration. While it lives it hides "same" in the
        // older table, but "only_old" is still found there because the search goes on past a table
        // without the name.
        aql_function_table newer("newer", newRows);
        EXPECT_EQ(call("same").integer(), 2);
        EXPECT_EQ(call("only_old").integer(), 1);
    }
    EXPECT_EQ(call("same").integer(), 1);
    // With the newer table gone, the older one heads the list again, before any tables registered
    // earlier.
    EXPECT_EQ(aql_function_tables(), &older);
}

TEST(AqlRegistries, PredefinedNamesGiveTheArgumentsConstantsAndLists)
{
    aql_register_builtin_tables();
    // Element 0 is the program's name and the arguments follow from 1, as aql_arg_0 and aql_arg_2
    // show below.
    aql_group arguments = aql_group::create();
    aql_value element;
    for (const char *text : {"prog.aql", "one", "two"}) {
        element.set_string(text);
        arguments.append(element);
    }
    aql_set_argument_group(&arguments);

    // Index 3 is one past the three elements. A missing number, trailing letters, a minus sign and
    // a number too large for 32 bits get no answer either, so the last must not wrap round to a
    // valid index.
    struct Case {
        const char *name, *text;   // text null: no answer
    } cases[] = {
        {"aql_arg_0", "prog.aql"}, {"aql_arg_2", "two"},   {"aql_arg_3", nullptr},
        {"aql_arg_", nullptr},     {"aql_arg_1x", nullptr}, {"aql_arg_-1", nullptr},
        {"aql_arg_99999999999", nullptr}, {"unknown", nullptr},
    };
    for (const Case &c : cases) {
        aql_value result;
        aql_predefined_names(c.name, result);
        if (c.text)
            EXPECT_STREQ(aql_value_text(result), c.text) << c.name;
        else
            EXPECT_TRUE(result.is(aql_type::invalid)) << c.name;
    }

    aql_value list;
    aql_predefined_names("aql_argument_list", list);
    // Two, not three: the list leaves out the program's name and starts with "one".
    ASSERT_EQ(aql_group_length(list), 2);
    EXPECT_STREQ(aql_value_text(list.group().first()->value), "one");

    // Through the predefined names' symbol source, wherever other sources put it in the list.
    aql_symbol_source *predefined = aql_symbol_sources();
    while (predefined && std::strcmp(predefined->name, "aql_meta_symbol_source") != 0)
        predefined = predefined->next;
    ASSERT_NE(predefined, nullptr);
    aql_value pi;
    aql_symbol_lookup(*predefined, "pi", pi);
    EXPECT_DOUBLE_EQ(pi.real(), 3.141592653589793);

    aql_value types;
    aql_predefined_names("aql_object_type_list", types);
    aql_element *first = types.group().first();
    ASSERT_NE(first, nullptr);
    aql_value name;
    // The list of type objects begins with the same type as the registry's own list, so both are
    // compared by the name at their head.
    aql_get_attribute(first->value.object()->type, first->value, "name", name);
    EXPECT_STREQ(aql_value_text(name), aql_object_types()->name);
    // The registry was given a pointer to the local group, so it is taken back before the group
    // goes.
    aql_set_argument_group(nullptr);
}

namespace {

std::string setterLog;

// Logs the part of the name covered by the star, then the value. A setter reached by its exact
// name gets an empty rest and logs "=5;".
void logSet(const aql_value &, const char *rest, const aql_value &value)
{
    setterLog += std::string(rest) + "=" + std::to_string(value.integer()) + ";";
}

// The data pointer is used as a plain number and is never followed, so tests can see which pointer
// reached the getter without allocating anything.
void answerSize(const aql_value &object, const char *, aql_value &result)
{
    result.set_integer(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(object.object()->data)));
}

// Stands for a conversion to a base type that changes the pointer. Doubling makes it visible
// whether the conversion ran, and ran once: 21 becomes 42, not 84.
void *twice(void *data)
{
    return reinterpret_cast<void *>(reinterpret_cast<std::intptr_t>(data) * 2);
}

} // namespace

TEST(AqlRegistries, ADynamicWriteIsRefusedByACatchAllSetterButNotByANamedOne)
{
    static aql_object_type type("widget");
    // Linked in registration order, so the named attribute is asked before the catch-all.
    static aql_attribute size("size", type, answerSize, logSet);
    static aql_attribute any("*", type, nullptr, logSet);
    // Has to follow the construction of the type and both attributes, since these are what it
    // resolves.
    aql_registry_resolve();
    aql_value object, value;
    object.set_object(&type, nullptr);
    value.set_integer(5);

    EXPECT_EQ(aql_set_attribute(&type, object, "colour", value, false), 0);
    // The last argument marks a dynamic write. The same name was accepted above without it; with
    // it the catch-all is not called, and the log gains no entry.
    EXPECT_EQ(aql_set_attribute(&type, object, "colour", value, true), -1);
    EXPECT_EQ(aql_set_attribute(&type, object, "size", value, true), 0);
    // Two entries for three writes: "colour" as the rest of "*", nothing for the refused write,
    // then the empty rest of the named "size".
    EXPECT_EQ(setterLog, "colour=5;=5;");
}

TEST(AqlRegistries, AttributesMethodsAndDataAreReachedThroughBaseTypes)
{
    static aql_object_type base("base");
    static aql_object_type derived("derived");
    static aql_object_type unrelated("unrelated");
    static aql_attribute size("size", base, answerSize);
    // A parameter list ends with an empty entry, so this one describes a method without
    // parameters.
    static const aql_parameter none[] = {{}};
    static aql_method first("grow", base, aql_type::integer, nullptr, none, nullptr);
    static aql_method second("grow", base, aql_type::real, nullptr, none, nullptr);
    static aql_base_type link(base, derived, twice);
    aql_registry_resolve();

    aql_value object;
    // The object belongs to the derived type and holds 21. The getter is registered for the base
    // and reads 42, so the data was converted on the way.
    object.set_object(&derived, reinterpret_cast<void *>(21));
    aql_value result;
    aql_get_attribute(&derived, object, "size", result);
    EXPECT_EQ(result.integer(), 42);

    aql_value method;
    aql_get_attribute(&derived, object, "grow", method);
    ASSERT_TRUE(method.is(aql_type::method));
    // Both "grow" methods form one chain hanging on the method value: the found one has a
    // successor, and that is the last.
    EXPECT_EQ(method.method()->next_overload->next_overload, nullptr);
    EXPECT_NE(method.method()->next_overload, nullptr);

    void *data = nullptr;
    EXPECT_TRUE(aql_get_object_data(object, data, &base));
    EXPECT_EQ(data, reinterpret_cast<void *>(42));
    // Without a base link between the types no data is given, and a value that is no object, such
    // as the number below, is refused in the same way.
    EXPECT_FALSE(aql_get_object_data(object, data, &unrelated));
    aql_value number;
    number.set_integer(3);
    EXPECT_FALSE(aql_get_object_data(number, data, &base));

    aql_value missing;
    aql_get_attribute(&derived, object, "nothing", missing);
    EXPECT_TRUE(missing.is(aql_type::invalid));
}

namespace {

// Sums the data values instead of counting calls, so the total tells whose data was destroyed: 1
// for the owned object, 100 for the borrowed one.
int destroyed = 0;
void countDestruction(void *data)
{
    destroyed += static_cast<int>(reinterpret_cast<std::intptr_t>(data));
}

} // namespace

TEST(AqlRegistries, TheLastReleaseOfAnObjectOwningItsDataCallsTheTypesDestructor)
{
    static aql_object_type type("resource", countDestruction);
    aql_value owner, shared, borrowed;
    owner.set_object(&type, reinterpret_cast<void *>(1));
    // The flag sits on the object, not on the value, so the copy made below shares the ownership
    // and no second one arises.
    owner.object()->owns_data = true;
    borrowed.set_object(&type, reinterpret_cast<void *>(100));
    shared.copy(owner);

    // The copy still holds the object, so nothing is destroyed yet; releasing that copy is what
    // calls the destructor.
    owner.release();
    EXPECT_EQ(destroyed, 0);
    shared.release();
    EXPECT_EQ(destroyed, 1);
    // This was the last value holding its object, but without owns_data the destructor is not
    // called; otherwise the sum would be 101.
    borrowed.release();
    EXPECT_EQ(destroyed, 1);
}

namespace {

// The value of a qualifier chain such as {"methods", "0", "pars"}: a number picks a group element.
aql_value valueAt(aql_value value, std::initializer_list<const char *> path)
{
    // Each step replaces value by what it leads to. Every value a step starts from must be a group
    // or an object, since anything else has no attributes to ask.
    for (const char *step : path) {
        aql_value next;
        if (value.is(aql_type::group)) {
            // Indexes count from 0. Running past the end leaves next invalid instead of picking
            // the last element.
            aql_element *element = value.group().first();
            for (int i = std::atoi(step); element && i > 0; --i)
                element = element->next;
            if (element)
                next.copy(element->value);
        } else {
            aql_get_attribute(value.object()->type, value, step, next);
        }
        value = next;
    }
    return value;
}

// Elements come in two forms: strings are taken as they are, objects by their "name" attribute.
// Parameter lists mix both, so a list such as "shape;real;" needs the two cases.
std::string names(const aql_value &group)
{
    std::string joined;
    for (aql_element *element = group.group().first(); element; element = element->next)
        joined += element->value.is(aql_type::string)
                      ? std::string(aql_value_text(element->value)) + ";"
                      : aql_value_text(valueAt(element->value, {"name"})) + std::string(";");
    return joined;
}

} // namespace

TEST(AqlRegistries, MetaObjectsDescribeATypesAttributesBasesAndMethods)
{
    aql_register_builtin_tables();
    static aql_object_type base("shape");
    static aql_object_type derived("circle");
    static aql_attribute radius("radius", derived, answerSize);
    static aql_attribute any("tag*", derived, answerSize);
    static aql_base_type link(base, derived);
    // Shows three ways a parameter type is described: an object with a known type gives that type,
    // a plain type gives its name as a string, and an object without a type, as in byAny, reads
    // "unknown".
    static const aql_parameter byShape[] = {{1, aql_type::object, &base}, {1, aql_type::real}, {}};
    static const aql_parameter byAny[] = {{1, aql_type::object, nullptr}, {}};
    static aql_method first("fit", derived, aql_type::boolean, nullptr, byShape, nullptr);
    static aql_method second("fit", derived, aql_type::object, &base, byAny, nullptr);
    aql_registry_resolve();

    aql_value types;
    aql_predefined_names("aql_object_type_list", types);
    // Types are listed with the latest registration first, and circle is constructed after shape,
    // so index 0 is circle whatever other tests have registered.
    aql_value circle = valueAt(types, {"0"});
    EXPECT_STREQ(aql_value_text(valueAt(circle, {"name"})), "circle");
    // Attributes keep their registration order, unlike types and methods, and a pattern is listed
    // as written, with its star.
    EXPECT_EQ(names(valueAt(circle, {"attributes"})), "radius;tag*;");
    EXPECT_EQ(names(valueAt(circle, {"base_class_list"})), "shape;");
    EXPECT_EQ(names(valueAt(circle, {"methods"})), "fit;fit;");
    // The overload registered last heads the list.
    EXPECT_EQ(names(valueAt(circle, {"methods", "0", "pars"})), "unknown;");
    // The result follows the same rule as parameters: a known object type is itself an object with
    // a name, while boolean below is a bare string.
    EXPECT_STREQ(aql_value_text(valueAt(circle, {"methods", "0", "result", "name"})), "shape");
    EXPECT_EQ(names(valueAt(circle, {"methods", "1", "pars"})), "shape;real;");
    EXPECT_STREQ(aql_value_text(valueAt(circle, {"methods", "1", "result"})), "boolean");
}
