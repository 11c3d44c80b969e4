/*
 * Builds aql text one statement at a time: call opens a statement in a buffer, the value methods
 * append its arguments, and end passes the finished line to the sink and empties the buffer. One
 * flag tracks whether a comma is due, so each beginGroup needs its endGroup before end.
 */
#include "import_program.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// Negative zero becomes plain 0 too, so "-0" is not written.
double programNumber(double value)
{
    return std::abs(value) < 1e-12 ? 0.0 : value;
}

namespace {

void appendNumber(std::string &text, double value)
{
    // 15 significant digits, as "%.15g" writes them.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, programNumber(value),
                                   std::chars_format::general, 15);
    text.append(digits, end.ptr);
}

} // namespace

// The sink is held by reference and must outlive this object.
C_import_program_text::C_import_program_text(const T_program_sink &sink) : sink(sink)
{
    // Goes out first because every point() refers to o.
    sink("o = DTCreatePointOrigin()\n");
}

void C_import_program_text::separate()
{
    if (!first)
        text += ", ";
    first = false;
}

void C_import_program_text::call(const char *function, std::string_view keptAs)
{
    if (!keptAs.empty())
        text.append(keptAs).append(" = ");
    text.append(function) += '(';
    first = true;
}

void C_import_program_text::number(double value)
{
    separate();
    appendNumber(text, value);
}

void C_import_program_text::integer(int value)
{
    separate();
    text += std::to_string(value);
}

// An aql string literal: the quote, the backslash, the at sign and every byte that is not
// printable ASCII go in as octal escapes, so no text of the file can end the literal.
void C_import_program_text::string(std::string_view value)
{
    separate();
    text += '"';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            continue;
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\' || c == '@') {
            // A backslash, three digits and the closing null. The padding to three keeps a
            // following digit apart: a quote before 1 gives \0421.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            text += escape;
        } else {
            text += c;
        }
    }
    text += '"';
}

void C_import_program_text::boolean(bool value)
{
    separate();
    text += value ? "true" : "false";
}

void C_import_program_text::point(double x, double y)
{
    separate();
    text += "DTCreatePointRelative(o, ";
    // Not number(), which would touch the comma flag inside this nested call.
    appendNumber(text, x);
    text += ", ";
    appendNumber(text, y);
    text += ", 0, 0, 0)";
}

void C_import_program_text::variable(std::string_view name)
{
    separate();
    text += name;
}

void C_import_program_text::beginGroup()
{
    separate();
    text += '{';
    first = true;
}

void C_import_program_text::endGroup()
{
    text += '}';
    // The closed group counts as a value, so integerGroup(3) then integer(4) gives {3}, 4.
    first = false;
}

void C_import_program_text::integerGroup(int value)
{
    beginGroup();
    integer(value);
    endGroup();
}

void C_import_program_text::lineType(int number)
{
    beginGroup();
    string(std::to_string(number));
    integer(0);
    endGroup();
}

void C_import_program_text::end()
{
    text += ")\n";
    // The sink sees a view of the buffer, valid only until the clear below.
    sink(text);
    text.clear();
    first = true;
}
