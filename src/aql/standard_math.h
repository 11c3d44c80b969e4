#pragma once

#include "aql/builtin_context.h"

#include <cstdint>

// The numeric builtins of the table "standard functions": mathematics in degrees, abs, min and
// max, mod, the conversions round, int and real, random numbers and the date. Each takes the
// calling interpreter's context, the argument records, their count and the result.

void aql_builtin_sqrt(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
void aql_builtin_exp(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_sin(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_cos(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_tan(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_asin(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
void aql_builtin_acos(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
void aql_builtin_atan(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
void aql_builtin_atan2(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);
void aql_builtin_log(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_ln(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                    aql_value &result);
void aql_builtin_abs(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_min(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_max(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_mod(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_round(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);
void aql_builtin_int(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result);
void aql_builtin_real(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
void aql_builtin_random(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void aql_builtin_date(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);

// Seeds the generator of random(), whose state the whole process shares; the interpreter seeds
// it at every program run.
void aql_random_seed(std::uint32_t seed);
