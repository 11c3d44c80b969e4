#pragma once

#include "aql/aql_string.h"
#include "aql/errors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The lexical routines of the parser. There is no token stream: the parser reads the program
// text in place with a cursor and asks these routines to match a keyword or read a name, a
// number or a text at the cursor. The text is writable and ends with a zero byte, which no
// routine reads past. Every routine skips the blanks in front of what it reads and, on success,
// the blanks behind it.

// Bytes 1 to 32 are blanks, and since bytes are compared as signed characters, 128 to 255 too.
// The zero byte ends the text and is never a blank.
bool aql_is_blank(char c);

// Moves the cursor past blanks and the comments among them ("/* ... */", "// ..." to the line
// end); answers the new position.
char *aql_skip_blanks(char *&cursor);

// A name begins with a letter or "$" and goes on with letters, digits and "_".
bool aql_is_name_start(char c);
bool aql_is_name_character(char c);

// A name keeps its first 31 characters and a zero byte; longer names are read whole and agree
// with every name that has the same first 31 characters.
constexpr std::size_t aql_name_size = 32;
using aql_name_buffer = std::array<char, aql_name_size>;

// A letter or "$" followed by letters, digits and "_": copied into the buffer, the cursor moved
// past the whole name and the blanks behind it, true. Otherwise an empty buffer, the cursor only
// past the leading blanks, false.
bool aql_lex_name(char *&cursor, aql_name_buffer &buffer);

// The word at the cursor, after blanks: true with the cursor past the word and the blanks behind
// it. A word that ends in a letter or a digit must not be followed by a letter, a digit or "_"
// ("end" is not found in "endif"). Also matches operators and punctuation ("(", "**", ">=").
// On false the cursor stays where it was.
bool aql_lex_keyword(char *&cursor, std::string_view word);

enum class aql_number_kind : int { out_of_range = -2, none = 0, integer = 1, real = 2 };

// A number with an optional sign: "0x" and up to 8 hexadecimal digits is the integer of that
// 32-bit pattern, more digits a real; a decimal magnitude below 2147483647 without a fraction or
// an exponent is an integer, anything else a real. With comma_decimal a "," not followed by a
// blank starts the fraction like ".". An "e" without exponent digits makes it no number, the
// cursor behind the "e" and its sign. A value that does not fit a double is out of range, the
// cursor right behind it. integer is set for an integer, real for every number.
aql_number_kind aql_lex_number(char *&cursor, std::int32_t &integer, double &real,
                               bool comma_decimal);

// The opening character (matched like a keyword), then the bytes up to its partner: ")" for "(",
// "]" for "[", "}" for "{", else the same character; no nesting. True with the content in the
// buffer and the cursor behind the closing character; false, the cursor unchanged, when the text
// ends first or the content does not fit into size - 1 bytes.
bool aql_lex_bracketed(char *&cursor, char opening, char *buffer, std::size_t size);

// The delimiter (matched like a keyword), then the bytes up to the next delimiter: true with the
// content in out and the cursor behind the closing delimiter; false, the cursor unchanged, when
// there is no closing delimiter.
bool aql_lex_delimited(char *&cursor, char delimiter, aql_string &out);

// Output text at its opening delimiter: the text up to the closing delimiter, where a doubled
// delimiter stands for one delimiter character. The text is compacted in place between begin
// and end, with a carriage return turned into a blank; the bytes it frees become blanks, so the
// program text keeps its length and line numbers. Answers true with the cursor behind the
// closing delimiter and its blanks, false when the text runs to the end of the program text.
bool aql_lex_output_text(char *&cursor, char delimiter, char *&begin, char *&end);

// The lexical errors, reported through the syntax-error reporter, which moves the cursor to the
// next line. The cursor lies in state.source.

// At a "/" where a statement begins: moves past the comments and blanks there; a "/" that begins
// no comment is error 118 and answers false.
bool aql_lex_statement_comments(aql_report_state &state, char *&cursor);

// A string constant at the cursor (after blanks): its escapes and @-codes decoded in place
// between begin and end, true. No double quote there: false, nothing reported. A line end, a
// tab or the end of the text before the closing quote: error 121, false.
bool aql_lex_string_constant(aql_report_state &state, char *&cursor, char *&begin, char *&end);

// aql_lex_number, with an out-of-range value reported as error 119.
aql_number_kind aql_lex_number_constant(aql_report_state &state, char *&cursor,
                                        std::int32_t &integer, double &real, bool comma_decimal);
