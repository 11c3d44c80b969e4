/*
 * Reads the program text in place at a cursor. The routines rest on aql_skip_blanks and
 * aql_lex_keyword: signs, opening brackets and delimiters are matched as keywords, so blanks and
 * comments behind them are skipped too. A number is first gathered into number_parts and becomes
 * an integer or a real only at the end. The plain readers report nothing; those that take an
 * aql_report_state add the errors through report_at, which also moves the cursor to where parsing
 * goes on.
 */
#include "aql/lexer.h"

#include "aql/text_scan.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

using byte = unsigned char;

constexpr int errorInvalidComment = 118;
constexpr int errorNumberOutOfRange = 119;
constexpr int errorInvalidString = 121;

// Plain ASCII ranges, so the answer does not depend on the locale and no byte above 127 counts as
// a letter.
bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_name_character(char c)
{
    return is_letter(c) || is_digit(c) || c == '_';
}

// The value of a digit in the base, or -1.
int digit_value(char c, int base)
{
    if (is_digit(c))
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char closing_partner(char opening)
{
    switch (opening) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    default: return opening;
    }
}

// The parts of a number as they are read: the digits before and after the point and the
// exponent, each accumulated in a double so that no count of digits overflows.
struct number_parts
{
    bool negative = false;
    int base = 10;
    double integer = 0;
    int integerDigits = 0;
    bool fraction = false;
    double fractionValue = 0;
    double exponent = 0;
    bool exponentNegative = false;
};

// A keyword match also skips the blanks behind the sign, so "- 5" reads as -5. One sign at most is
// taken: in "--5" the second "-" is no digit and the number fails.
void read_sign(char *&cursor, number_parts &parts)
{
    if (aql_lex_keyword(cursor, "-"))
        parts.negative = true;
    else
        aql_lex_keyword(cursor, "+");
}

void read_integer_digits(char *&cursor, number_parts &parts)
{
    // Only a small "x" marks the base. "0x" without a digit behind it leaves integerDigits at 0,
    // which aql_lex_number answers as no number.
    if (cursor[0] == '0' && cursor[1] == 'x') {
        parts.base = 16;
        cursor += 2;
    }
    for (int digit; (digit = digit_value(*cursor, parts.base)) >= 0; ++cursor) {
        parts.integer = parts.integer * parts.base + digit;
        ++parts.integerDigits;
    }
}

bool starts_fraction(const char *cursor, bool comma_decimal)
{
    if (*cursor == '.')
        return true;
    // "1,5" is one number, while in "1, 5" the comma stays in the text as a separator.
    return comma_decimal && *cursor == ',' && !aql_is_blank(cursor[1]);
}

void read_fraction(char *&cursor, number_parts &parts)
{
    parts.fraction = true;
    ++cursor;
    double factor = 1;
    for (; is_digit(*cursor); ++cursor) {
        // ".25" adds 0.1 * 2 and then 0.01 * 5. Each step rounds, so another way of summing could
        // change the last bits of a real.
        factor *= 0.1;
        parts.fractionValue += factor * (*cursor - '0');
    }
}

// An "e" or "E" with an optional sign and at least one digit; false, the cursor behind the "e"
// and its sign, when no digit follows.
bool read_exponent(char *&cursor, number_parts &parts)
{
    ++cursor;
    if (*cursor == '-' || *cursor == '+')
        parts.exponentNegative = *cursor++ == '-';
    if (!is_digit(*cursor))
        return false;
    for (; is_digit(*cursor); ++cursor)
        parts.exponent = parts.exponent * 10 + (*cursor - '0');
    return true;
}

// Needs at most 8 digits: the double then holds the value exactly and it fits 32 bits. 0xFFFFFFFF
// gives -1; -0x1 is negated as an unsigned number, 0 - 1 = 0xFFFFFFFF, and gives -1 as well.
std::int32_t hexadecimal_pattern(const number_parts &parts)
{
    auto pattern = static_cast<std::uint32_t>(parts.integer);
    if (parts.negative)
        pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
}

// The real value of the parts; false when it leaves the range of a double.
bool real_value(const number_parts &parts, double &real)
{
    const double sign = parts.negative ? -1 : 1;
    const double exponent = parts.exponentNegative ? -parts.exponent : parts.exponent;
    errno = 0;
    // "12.5e2" is (12 + 0.5) * 100 = 1250. The power is checked on its own, so 1e-400 is refused
    // like 1e400. isfinite catches what errno does not show, such as digits before the point that
    // already add up to infinity.
    const double scale = std::pow(parts.base, exponent);
    const bool rangeError = errno == ERANGE;
    real = (sign * parts.integer + sign * parts.fractionValue) * scale;
    return !rangeError && std::isfinite(real);
}

// Moves the cursor to position inside a text that the cursor also points into.
void move_cursor(char *&cursor, const char *position)
{
    // Adding the distance yields a writable pointer from a const one without a cast.
    cursor += position - cursor;
}

int report_at(aql_report_state &state, int number, char *&cursor)
{
    const char *position = cursor;
    const int result = aql_parse_error(state, number, position);
    move_cursor(cursor, position);
    return result;
}

} // namespace

bool aql_is_name_start(char c)
{
    return is_letter(c) || c == '$';
}

bool aql_is_name_character(char c)
{
    return is_name_character(c);
}

bool aql_is_blank(char c)
{
    const auto value = static_cast<signed char>(c);
    return value != 0 && value <= 32;
}

char *aql_skip_blanks(char *&cursor)
{
    // Blanks and comments may alternate, so the loop ends only when a pass over the blanks is
    // followed by no comment.
    for (;;) {
        while (aql_is_blank(*cursor))
            ++cursor;
        const char *before = cursor;
        if (aql_skip_comments(cursor) == before)
            return cursor;
    }
}

bool aql_lex_name(char *&cursor, aql_name_buffer &buffer)
{
    buffer.fill(0);
    aql_skip_blanks(cursor);
    if (!aql_is_name_start(*cursor))
        return false;
    std::size_t kept = 0;
    buffer[kept++] = *cursor++;
    for (; is_name_character(*cursor); ++cursor) {
        // Index 31 is never written and keeps the zero from fill. Of a name with 40 characters 31
        // are stored, but the cursor passes all 40.
        if (kept < aql_name_size - 1)
            buffer[kept++] = *cursor;
    }
    aql_skip_blanks(cursor);
    return true;
}

bool aql_lex_keyword(char *&cursor, std::string_view word)
{
    // The match runs on a copy, so a word that fails halfway leaves the caller's cursor alone and
    // the next word can be tried at the same place.
    char *p = cursor;
    aql_skip_blanks(p);
    // The zero byte ends the text and matches no byte of a word, not even a zero in it.
    for (const char c : word) {
        if (*p == 0 || *p != c)
            return false;
        ++p;
    }
    if (!word.empty() && (is_letter(word.back()) || is_digit(word.back())) && is_name_character(*p))
        return false;
    cursor = aql_skip_blanks(p);
    return true;
}

aql_number_kind aql_lex_number(char *&cursor, std::int32_t &integer, double &real,
                               bool comma_decimal)
{
    number_parts parts;
    aql_skip_blanks(cursor);
    read_sign(cursor, parts);
    read_integer_digits(cursor, parts);
    if (parts.base == 10 && starts_fraction(cursor, comma_decimal))
        read_fraction(cursor, parts);
    if ((parts.integerDigits > 0 || parts.fraction) && (*cursor == 'e' || *cursor == 'E')) {
        if (!read_exponent(cursor, parts))
            return aql_number_kind::none;
        parts.fraction = true; // an exponent makes the number real as a fraction does
    }
    // The cursor is not put back here: after "-x" it stands on the "x". A caller that wants to try
    // something else must keep the old position itself.
    if (parts.integerDigits == 0 && !parts.fraction)
        return aql_number_kind::none;

    if (!real_value(parts, real))
        return aql_number_kind::out_of_range;
    aql_skip_blanks(cursor);
    if (parts.base == 16 && parts.integerDigits <= 8) {
        integer = hexadecimal_pattern(parts);
        return aql_number_kind::integer;
    }
    // The test is on the magnitude, before the sign is applied, so the conversion cannot overflow;
    // 2147483647 and -2147483647 both stay reals.
    if (parts.base == 10 && !parts.fraction && parts.integer < 2147483647.0) {
        integer = static_cast<std::int32_t>(parts.negative ? -parts.integer : parts.integer);
        return aql_number_kind::integer;
    }
    return aql_number_kind::real;
}

bool aql_lex_bracketed(char *&cursor, char opening, char *buffer, std::size_t size)
{
    char *p = cursor;
    // A size of 0 is refused first, since size - 1 below would wrap around to a huge limit. The
    // match also skips blanks behind the opening character, so "( ab )" yields "ab " with only the
    // trailing blank kept.
    if (size == 0 || !aql_lex_keyword(p, std::string_view(&opening, 1)))
        return false;
    const char *close = std::strchr(p, closing_partner(opening));
    if (close == nullptr)
        return false;
    const auto length = static_cast<std::size_t>(close - p);
    if (length > size - 1)
        return false;
    std::memcpy(buffer, p, length);
    buffer[length] = 0;
    move_cursor(cursor, close + 1);
    return true;
}

bool aql_lex_delimited(char *&cursor, char delimiter, aql_string &out)
{
    char *p = cursor;
    if (!aql_lex_keyword(p, std::string_view(&delimiter, 1)))
        return false;
    const char *close = std::strchr(p, delimiter);
    if (close == nullptr)
        return false;
    out = aql_string(std::string_view(p, static_cast<std::size_t>(close - p)));
    move_cursor(cursor, close + 1);
    return true;
}

bool aql_lex_output_text(char *&cursor, char delimiter, char *&begin, char *&end)
{
    // The caller must have the cursor on the opening delimiter; it is not checked. With a quote as
    // delimiter, "a""b" is compacted to a"b: four bytes are read and three written, and the one
    // left over becomes a blank. out never passes in, so no unread byte is overwritten.
    char *in = cursor + 1;
    char *out = in;
    begin = in;
    for (;;) {
        if (*in == 0) {
            end = out;
            std::memset(out, ' ', static_cast<std::size_t>(in - out));
            cursor = in;
            return false;
        }
        if (*in == delimiter && in[1] != delimiter)
            break;
        if (*in == delimiter)
            ++in; // a doubled delimiter: keep one of the pair
        *out++ = *in == '\r' ? ' ' : *in;
        ++in;
    }
    end = out;
    std::memset(out, ' ', static_cast<std::size_t>(in - out));
    cursor = in + 1;
    aql_skip_blanks(cursor);
    return true;
}

bool aql_lex_statement_comments(aql_report_state &state, char *&cursor)
{
    aql_skip_blanks(cursor);
    // The skip has already taken every real comment, so a "/" still standing here begins none.
    if (*cursor != '/')
        return true;
    report_at(state, errorInvalidComment, cursor);
    return false;
}

bool aql_lex_string_constant(aql_report_state &state, char *&cursor, char *&begin, char *&end)
{
    aql_skip_blanks(cursor);
    if (*cursor != '"')
        return false;
    if (!aql_read_quoted(cursor, begin, end, ' ')) {
        // The reader has skipped the line end that stopped it; the error lies behind the text
        // decoded so far, and parsing resumes on the line after it.
        char *position = end;
        report_at(state, errorInvalidString, position);
        // The reader may already be further on than the line the report moved to; the later place
        // is kept, so parsing never goes back.
        cursor = std::max(cursor, position);
        return false;
    }
    aql_skip_blanks(cursor);
    return true;
}

aql_number_kind aql_lex_number_constant(aql_report_state &state, char *&cursor,
                                        std::int32_t &integer, double &real, bool comma_decimal)
{
    const aql_number_kind kind = aql_lex_number(cursor, integer, real, comma_decimal);
    // Only a value out of range is reported. For none the caller decides, since the text may hold
    // something other than a number.
    if (kind == aql_number_kind::out_of_range)
        report_at(state, errorNumberOutOfRange, cursor);
    return kind;
}
