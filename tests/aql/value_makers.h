#pragma once

#include "aql/errors.h"
#include "aql/values.h"

#include <cstdint>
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
