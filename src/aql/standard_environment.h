#pragma once

#include "aql/builtin_context.h"

#include <cstdint>

// The builtins of the table "standard functions" that reach beyond the program's values: shell
// commands, the environment variables, the user through the read-line and error-display hooks,
// and the switches of the calling interpreter (return code, error response, messages, step mode,
// verbose output). Each takes the calling interpreter's context, the argument records, their
// count and the result. A builtin that switches the interpreter does nothing while no
// interpreter runs.

// system(command, ...): runs the command line of the command and the printed further arguments
// through the shell and answers the command's exit status.
void aql_builtin_system(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
// break([prompt]): the interpreter stops in its debug prompt before the next statement.
void aql_builtin_break(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);
// close(): the current input data is closed and released.
void aql_builtin_close(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);
void aql_builtin_prompt(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void aql_builtin_verbose(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                         aql_value &result);
void aql_builtin_return_code(aql_builtin_context &context, aql_value *arguments,
                             std::int32_t count, aql_value &result);
void aql_builtin_error_response(aql_builtin_context &context, aql_value *arguments,
                                std::int32_t count, aql_value &result);
void aql_builtin_getenv(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
// putenv("NAME=value"): sets the variable for this process; a text without '=' or without a
// name changes nothing.
void aql_builtin_putenv(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void aql_builtin_short_messages(aql_builtin_context &context, aql_value *arguments,
                                std::int32_t count, aql_value &result);
void aql_builtin_enable_messages(aql_builtin_context &context, aql_value *arguments,
                                 std::int32_t count, aql_value &result);
void aql_builtin_disable_messages(aql_builtin_context &context, aql_value *arguments,
                                  std::int32_t count, aql_value &result);
void aql_builtin_memory_use(aql_builtin_context &context, aql_value *arguments,
                            std::int32_t count, aql_value &result);
// display_error, display_warning, display_info(text): the text, with a line feed for every '%',
// goes to the error-display hook as an error, a warning or an information.
void aql_builtin_display_error(aql_builtin_context &context, aql_value *arguments,
                               std::int32_t count, aql_value &result);
void aql_builtin_display_warning(aql_builtin_context &context, aql_value *arguments,
                                 std::int32_t count, aql_value &result);
void aql_builtin_display_info(aql_builtin_context &context, aql_value *arguments,
                              std::int32_t count, aql_value &result);
