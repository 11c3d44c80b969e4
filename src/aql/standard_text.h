#pragma once

#include "aql/aql_string.h"
#include "aql/builtin_context.h"

#include <array>
#include <cstdint>
#include <optional>

// The text and group builtins of the table "standard functions": characters, positions, parts
// and cases of texts, elements of groups, and the character translation table. Positions count
// from 1, except the 0-based ranges of uppercase and lowercase. Each takes the calling
// interpreter's context, the argument records, their count and the result.

void aql_builtin_chr(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_replicate(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                           aql_value &result);
void aql_builtin_pos(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_rpos(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
void aql_builtin_index(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);
void aql_builtin_set(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_substr(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void aql_builtin_uppercase(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                           aql_value &result);
void aql_builtin_lowercase(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                           aql_value &result);
// string(v [, width [, precision [, format letter]]]): the text the output sink writes for v.
void aql_builtin_string(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void aql_builtin_translation_table(aql_builtin_context &context, aql_value *arguments,
                                   std::int32_t count, aql_value &result);
void aql_builtin_translate(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                           aql_value &result);

// Per character code, the text that translate puts in the character's place, or none. Each
// interpreter holds one, with every entry empty at first.
struct aql_translation_table
{
    std::array<std::optional<aql_string>, 256> entries;
};
