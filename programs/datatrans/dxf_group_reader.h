#pragma once

#include <algorithm>
#include <charconv>
#include <string_view>

// The groups of a DXF text, a code line and a value line each, without their white space.
class C_group_reader
{
public:
    explicit C_group_reader(std::string_view text) : text(text) {}

    // The next group; false at the end of the text.
    bool next(int &code, std::string_view &value)
    {
        if (at >= text.size())
            return false;
        const std::string_view codeLine = line();
        value = line();
        code = -1;
        std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code);
        return true;
    }

    // A group's value as a number, or fallback where it is none.
    static double real(std::string_view value, double fallback = 0.0)
    {
        double number = fallback;
        std::from_chars(value.data(), value.data() + value.size(), number);
        return number;
    }

private:
    std::string_view line()
    {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view found = text.substr(std::min(at, end), end - std::min(at, end));
        at = end + 1;
        const std::size_t first = found.find_first_not_of(" \t\r");
        if (first == std::string_view::npos)
            return {};
        return found.substr(first, found.find_last_not_of(" \t\r") - first + 1);
    }

    std::string_view text;
    std::size_t at = 0;
};
