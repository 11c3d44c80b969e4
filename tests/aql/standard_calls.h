#pragma once

#include "aql/standard_functions.h"

#include "value_makers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// How the tests call the functions of the table "standard functions" and state their results.

// A value as text, so that a table of cases can state what it expects: "invalid", "integer 3",
// "real 0.5" (12 significant digits), "boolean true", "string abc", "group {integer 1, ...}".
inline std::string describe(const aql_value &value)
{
    char number[64];
    switch (value.type()) {
    case aql_type::invalid:
        return "invalid";
    case aql_type::integer:
        return "integer " + std::to_string(value.integer());
    case aql_type::real:
        std::snprintf(number, sizeof number, "real %.12g", value.real());
        return number;
    case aql_type::boolean:
        return value.boolean() ? "boolean true" : "boolean false";
    case aql_type::string:
        return "string " + std::string(value.string().view());
    case aql_type::group: {
        std::string text = "group {";
        for (aql_element *element = value.group().first(); element; element = element->next)
            text += describe(element->value) + (element->next ? ", " : "");
        return text + "}";
    }
    default:
        return aql_type_name(value.type());
    }
}

struct Case
{
    const char *function;
    std::vector<aql_value> arguments;
    std::string expected;   // as describe writes it
    int error = 0;          // the error number reported, 0: none
};

// Calls the function as the function dispatch does: the name looked up in the table, its
// handler called with the argument records, their count and an invalid result.
inline aql_value aql_call_standard(const char *name, std::vector<aql_value> arguments)
{
    aql_value function, result;
    aql_function_lookup(aql_register_standard_functions(), name, function);
    void *row = nullptr;
    EXPECT_TRUE(aql_get_object_data(function, row, &aql_standard_function_type())) << name;
    if (row)
        static_cast<const aql_function_row *>(row)->handler(
            function, arguments.data(), static_cast<std::int32_t>(arguments.size()), result);
    return result;
}

// Calls each case's function and expects its result and the one error it reports, or none.
inline void aql_check_standard(Reports &reports, const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        reports.numbers.clear();
        const aql_value result = aql_call_standard(c.function, c.arguments);
        const std::string label = c.function + (" case " + std::to_string(&c - cases.data()));
        EXPECT_EQ(describe(result), c.expected) << label;
        EXPECT_EQ(reports.numbers, c.error ? std::vector<int>{c.error} : std::vector<int>{})
            << label;
    }
}
