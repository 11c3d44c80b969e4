#include "aql/standard_text.h"

#include "aql/errors.h"
#include "aql/output.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// The relative tolerance with which pos and rpos compare reals, as the operator == does.
constexpr double equalTolerance = 5e-16;

bool isCharacterCode(const aql_value &value)
{
    return value.is(aql_type::integer) && value.integer() >= 0 && value.integer() <= 255;
}

void setText(aql_value &result, std::string_view bytes)
{
    result.set_string(aql_string(bytes));
}

// Element n of the group, counted from 1; null when n < 1 or the group is shorter.
aql_element *elementAt(const aql_group &group, std::int32_t n)
{
    if (n < 1)
        return nullptr;
    aql_element *element = group.first();
    for (std::int32_t i = 1; element && i < n; ++i)
        element = element->next;
    return element;
}

bool equalValues(aql_report_state &state, const aql_value &left, const aql_value &right)
{
    aql_value validity;
    return aql_compare(state, left, right, validity, aql_kind_equal,
                       equalTolerance) == 0;
}

// The position of the first or last occurrence of a text in a text (0 when there is none or the
// text sought is empty), or of the first or last element of a group equal to a value (no result
// when none is).
void findPosition(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                  aql_value &result, int error, bool last)
{
    if (count != 2) {
        aql_runtime_error(*context.state, error);
        return;
    }
    const aql_value &where = arguments[0], &what = arguments[1];
    if (where.is(aql_type::string) && what.is(aql_type::string)) {
        const std::string_view text = where.string().view(), sought = what.string().view();
        const std::size_t at = last ? text.rfind(sought) : text.find(sought);
        const bool found = !sought.empty() && at != std::string_view::npos;
        result.set_integer(found ? static_cast<std::int32_t>(at) + 1 : 0);
        return;
    }
    if (!where.is(aql_type::group)) {
        aql_runtime_error(*context.state, error);
        return;
    }
    std::int32_t position = 0, found = 0;
    for (aql_element *element = where.group().first(); element; element = element->next) {
        ++position;
        if (equalValues(*context.state, element->value, what)) {
            found = position;
            if (!last)
                break;
        }
    }
    if (found > 0)
        result.set_integer(found);
}

// uppercase and lowercase: a copy of the text with the letters at the 0-based positions from to
// to (both limited to the text) changed to the other case.
void convertCase(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                 aql_value &result, int error, char (*convert)(char))
{
    if (count < 1 || count > 3 || !arguments[0].is(aql_type::string)) {
        aql_runtime_error(*context.state, error);
        return;
    }
    std::string text(arguments[0].string().view());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t from = 0, to = length;
    if (count >= 2) {
        if (!arguments[1].is(aql_type::integer) || arguments[1].integer() < 0) {
            aql_runtime_error(*context.state, 69);
            return;
        }
        from = arguments[1].integer();
    }
    if (count == 3) {
        if (!arguments[2].is(aql_type::integer) || arguments[2].integer() < 0) {
            aql_runtime_error(*context.state, 68);
            return;
        }
        to = arguments[2].integer();
    }
    if (from > to) {
        aql_runtime_error(*context.state, 70);
        return;
    }
    for (std::int32_t i = std::min(from, length); i <= std::min(to, length - 1); ++i)
        text[static_cast<std::size_t>(i)] = convert(text[static_cast<std::size_t>(i)]);
    setText(result, text);
}

char toUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char toLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A translation-table entry: a group of exactly an integer code 0 to 255 and a string.
bool isTranslationEntry(const aql_value &value)
{
    if (aql_group_length(value) != 2)
        return false;
    const aql_element *code = value.group().first();
    return isCharacterCode(code->value) && code->next->value.is(aql_type::string);
}

// The interpreter's translation table; the process has one for builtins called outside any.
aql_translation_table &translationTable(const aql_builtin_context &context)
{
    static aql_translation_table processTable;
    return context.translation_table ? *context.translation_table : processTable;
}

} // namespace

// chr(n): the one character n; 0 gives the empty text.
void aql_builtin_chr(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    if (count != 1 || !isCharacterCode(arguments[0])) {
        aql_runtime_error(*context.state, 174);
        return;
    }
    const std::int32_t n = arguments[0].integer();
    setText(result, n == 0 ? std::string() : std::string(1, static_cast<char>(n)));
}

// replicate(s, n): n copies of the first character of s.
void aql_builtin_replicate(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                           aql_value &result)
{
    if (count != 2 || !arguments[0].is(aql_type::string) || !isCharacterCode(arguments[1])) {
        aql_runtime_error(*context.state, 174);
        return;
    }
    const std::string_view text = arguments[0].string().view();
    const auto n = static_cast<std::size_t>(arguments[1].integer());
    setText(result, text.empty() ? std::string() : std::string(n, text.front()));
}

void aql_builtin_pos(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    findPosition(context, arguments, count, result, 50, false);
}

void aql_builtin_rpos(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result)
{
    findPosition(context, arguments, count, result, 180, true);
}

// index(g, n): a copy of element n; index(s, n): the code of character n as a signed byte.
// No result when n lies outside.
void aql_builtin_index(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result)
{
    if (count != 2 || !arguments[1].is(aql_type::integer)) {
        aql_runtime_error(*context.state, 63);
        return;
    }
    const aql_value &where = arguments[0];
    const std::int32_t n = arguments[1].integer();
    if (where.is(aql_type::group)) {
        if (const aql_element *element = elementAt(where.group(), n))
            result.copy(element->value);
    } else if (where.is(aql_type::string)) {
        const std::string_view text = where.string().view();
        if (n >= 1 && n <= static_cast<std::int32_t>(text.size()))
            result.set_integer(static_cast<signed char>(text[static_cast<std::size_t>(n - 1)]));
    } else {
        aql_runtime_error(*context.state, 63);
    }
}

// set(g, n, v): element n of the program's group becomes a copy of v. set(s, n, c): character n
// of the handler's own copy of s becomes c, which leaves the program's string as it is.
void aql_builtin_set(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &)
{
    if (count != 3 || !arguments[1].is(aql_type::integer)) {
        aql_runtime_error(*context.state, 179);
        return;
    }
    aql_value &target = arguments[0];
    const aql_value &value = arguments[2];
    const std::int32_t n = arguments[1].integer();
    if (target.is(aql_type::group) && !value.is(aql_type::invalid)) {
        if (aql_element *element = elementAt(target.group(), n))
            element->value.copy(value);
        else
            aql_runtime_error(*context.state, 178);
    } else if (target.is(aql_type::string) && value.is(aql_type::string) &&
               value.string().length() == 1) {
        if (n < 1 || n > target.string().length())
            aql_runtime_error(*context.state, 178);
        else
            target.string().make_exclusive(0)[n - 1] = value.string().text()[0];
    } else {
        aql_runtime_error(*context.state, 179);
    }
}

// substr(s, from[, to]): the characters from position from to the end or to position to.
void aql_builtin_substr(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result)
{
    if (count < 2 || count > 3 || !arguments[0].is(aql_type::string) ||
        !arguments[1].is(aql_type::integer) || arguments[1].integer() < 1) {
        aql_runtime_error(*context.state, 67);
        return;
    }
    const std::string_view text = arguments[0].string().view();
    const auto from = static_cast<std::size_t>(arguments[1].integer());
    std::size_t to = text.size();
    if (count == 3) {
        const aql_value &last = arguments[2];
        if (!last.is(aql_type::integer) || last.integer() < arguments[1].integer()) {
            aql_runtime_error(*context.state, 66);
            return;
        }
        to = std::min(to, static_cast<std::size_t>(last.integer()));
    }
    const std::size_t begin = std::min(from - 1, text.size());
    setText(result, text.substr(begin, to > begin ? to - begin : 0));
}

void aql_builtin_uppercase(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                           aql_value &result)
{
    convertCase(context, arguments, count, result, 71, toUpper);
}

void aql_builtin_lowercase(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                           aql_value &result)
{
    convertCase(context, arguments, count, result, 72, toLower);
}

// translation_table(): empties every entry. translation_table(g): each element of g, a pair of
// a code and a text, sets the entry of that code, in order until a bad element.
void aql_builtin_string(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result)
{
    if (count < 1 || count > 4) {
        aql_runtime_error(*context.state, 49);
        return;
    }
    const aql_value &value = arguments[0];
    if (value.is(aql_type::invalid))
        return;
    if (count == 1 && value.is(aql_type::string)) {
        result = value;
        return;
    }
    // An invalid value in the place of a setting counts as absent; another type is reported
    // and the text is written with the default all the same.
    auto given = [&](std::int32_t at, std::uint16_t type, int error) {
        if (at >= count || arguments[at].is(aql_type::invalid))
            return false;
        if (arguments[at].is(type))
            return true;
        aql_runtime_error(*context.state, error);
        return false;
    };
    const std::int32_t width = given(1, aql_type::integer, 48) ? arguments[1].integer() : 0;
    const bool explicitPrecision = given(2, aql_type::integer, 47);
    const std::int32_t precision = explicitPrecision ? arguments[2].integer() : 0;
    const char letter = given(3, aql_type::string, 46) ? arguments[3].string().text()[0] : 0;
    setText(result, aql_printed_text(*context.state, value, width, precision, letter,
                                     explicitPrecision));
}

void aql_builtin_translation_table(aql_builtin_context &context, aql_value *arguments,
                                   std::int32_t count, aql_value &)
{
    std::array<std::optional<aql_string>, 256> &table = translationTable(context).entries;
    if (count == 0) {
        table.fill(std::nullopt);
        return;
    }
    if (count > 1)
        return;
    if (!arguments[0].is(aql_type::group)) {
        aql_runtime_error(*context.state, 64);
        return;
    }
    for (aql_element *element = arguments[0].group().first(); element; element = element->next) {
        if (!isTranslationEntry(element->value)) {
            aql_runtime_error(*context.state, 64);
            return;
        }
        const aql_element *code = element->value.group().first();
        table[static_cast<std::size_t>(code->value.integer())] = code->next->value.string();
    }
}

// translate(s): a new text of the characters of s, each replaced by its translation-table entry
// when it has one.
void aql_builtin_translate(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                           aql_value &result)
{
    if (count != 1 || !arguments[0].is(aql_type::string)) {
        aql_runtime_error(*context.state, 65);
        return;
    }
    const std::array<std::optional<aql_string>, 256> &table = translationTable(context).entries;
    std::string translated;
    for (const char c : arguments[0].string().view()) {
        const std::optional<aql_string> &entry = table[static_cast<unsigned char>(c)];
        if (entry)
            translated += entry->view();
        else
            translated += c;
    }
    setText(result, translated);
}
