#pragma once

#include "aql/builtin_context.h"

#include <cstdint>

// The builtins that read the calling interpreter's current input data (the text a "file NAME
// input" statement loaded) item by item at its cursor, and the user's answers through the
// read-line hook. Whatever the data holds (zero bytes, no final line feed, unclosed quotes), the
// cursor stays within its text, from its first byte to just behind its last. A data item is a
// number, a quoted text or a word up to the next blank ("true" and "false" booleans, any other
// word a string), or else an expression.

// get(): the data item at the cursor; the cursor then stands right after the item. Without input
// data the item is read from a line answered to the prompt "> ". get(line): the item at the
// start of that line (51 when it is no line of the input data). More arguments: 52.
void aql_builtin_get(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
// relget(n): the item at the start of the line n lines after (n < 0: before) the cursor's line;
// when there is no such line the cursor goes to the start of its own line and there is no
// result. Not one integer, or no input data: 57.
void aql_builtin_relget(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
// line(): the cursor's line, from 1; no result without input data.
void aql_builtin_line(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
// read(prompt): the data item of a line answered to the prompt.
void aql_builtin_read(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);

// The parse_ builtins need input data; without it, or with wrong arguments, they report their
// error. parse_keyword(word): true with the cursor past the word and its blanks when the word
// stands there as a whole word, else false and the cursor stays.
void aql_builtin_parse_keyword(aql_builtin_context &context, aql_value *arguments,
                               std::int32_t count, aql_value &result);
// parse_name(): the name at the cursor (its first 31 characters); no result when none is there.
void aql_builtin_parse_name(aql_builtin_context &context, aql_value *arguments,
                            std::int32_t count, aql_value &result);
// parse_number(): the integer or real at the cursor; no result when none is there.
void aql_builtin_parse_number(aql_builtin_context &context, aql_value *arguments,
                              std::int32_t count, aql_value &result);
// parse_line(): the rest of the cursor's line without its line end (a line feed, a carriage
// return, or both); the cursor goes past the line end. No result at the end of the text.
void aql_builtin_parse_line(aql_builtin_context &context, aql_value *arguments,
                            std::int32_t count, aql_value &result);
// parse_back_blanks(): the cursor moves back over space characters.
void aql_builtin_parse_back_blanks(aql_builtin_context &context, aql_value *arguments,
                                   std::int32_t count, aql_value &result);
// parse_move(n): the cursor moves n bytes when it stays within the text, else not at all.
void aql_builtin_parse_move(aql_builtin_context &context, aql_value *arguments,
                            std::int32_t count, aql_value &result);

// Rows of the table "io functions".
// parse_string(): the quoted text or the word at the cursor, as a string; the cursor moves
// behind it and its blanks. No result when the quoted text is not closed on its line.
void aql_parse_string(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
// read_string([prompt]): a line answered to the prompt (" > " by default) as a string, without
// the control characters in front of it and cut at the next control character or tab.
void aql_read_string(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
// parse_comment(): the cursor moves past blanks and comments; true when there was a comment.
void aql_parse_comment(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);
