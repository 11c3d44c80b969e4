#pragma once

#include "aql/errors.h"
#include "aql/values.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// What the aql tests build their values and report states from.

// A report state that records the numbers and texts of the errors it shows.
struct Reports
{
    aql_report_state state;
    std::vector<int> numbers;
    std::vector<std::string> texts;

    Reports()
    {
        state.message = [this](const char *, std::string_view text, int code) {
            numbers.push_back(code - aql_message_code(0));
            texts.emplace_back(text);
            return false;
        };
    }
};

inline aql_value integer(std::int32_t n)
{
    aql_value v;
    v.set_integer(n);
    return v;
}

inline aql_value real(double x)
{
    aql_value v;
    v.set_real(x);
    return v;
}

inline aql_value text(std::string_view bytes)
{
    aql_value v;
    v.set_string(aql_string(bytes));
    return v;
}

inline aql_value boolean(bool b)
{
    aql_value v;
    v.set_boolean(b);
    return v;
}

inline aql_value group(std::initializer_list<aql_value> elements)
{
    aql_value v;
    v.set_group();
    for (const aql_value &element : elements)
        v.group().append(element);
    return v;
}

// The invalid value, where a call needs a value that is none.
inline const aql_value none;

// The integers of a group, in order.
inline std::vector<std::int32_t> integers(const aql_value &group)
{
    std::vector<std::int32_t> result;
    for (aql_element *e = group.group().first(); e; e = e->next)
        result.push_back(e->value.integer());
    return result;
}

// The texts the message hook was handed, in order, when a test sets hearMessage as the hook.
inline std::vector<std::string> heardMessages;
inline void hearMessage(std::string_view text)
{
    heardMessages.emplace_back(text);
}
