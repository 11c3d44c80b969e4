#pragma once

#include "aql/builtin_context.h"

#include <cstdint>

// The builtin table "io functions": unbuffered byte-level file access through file_descriptor
// objects. Numbers go to and come from the file in the machine's little-endian form: reals as
// 8-byte doubles, integers as 4, 2 or 1 bytes; strings as their bytes, without terminator or
// length. Every error is a runtime report; the builtin then ends without result, except that the
// writers go on with their next value after a value of the wrong type or a failed write.

// The object type "file_descriptor". Its data word points to a block holding the file handle,
// -1 once bin_close has closed it; a closed descriptor is refused like any wrong argument. The
// last release of the object closes a file still open and frees the block.
aql_object_type &aql_file_descriptor_type();

// bin_open(path, mode): the path with its folder prefix expanded, opened for mode "output"
// (created or emptied), "append" (created when missing, written at the end) or "input" (read
// only); a new descriptor. Not two strings: 75; another mode or a failed open: 74.
void aql_bin_open(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                  aql_value &result);
// bin_close(descriptor): closes the file. Not one open descriptor: 77; a failed close: 76.
void aql_bin_close(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                   aql_value &result);

// bin_write(descriptor, values...): reals 8 bytes, integers 4 bytes, strings their bytes.
// bin_write_short: reals 8 bytes, integers their low 2 bytes. bin_write_byte: reals 8 bytes,
// integers their low byte. A first argument that is no open descriptor: 80, 82, 84 and nothing
// is written; a value of another type: 79, 81, 83; a failed write: 78.
void aql_bin_write(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                   aql_value &result);
void aql_bin_write_short(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                         aql_value &result);
void aql_bin_write_byte(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);

// bin_read_int, bin_read_short, bin_read_byte(descriptor): the next 4, 2 or 1 bytes as an integer,
// the shorter ones sign-extended. Not one open descriptor: 92, 93, 94; fewer bytes left: 91.
void aql_bin_read_int(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
void aql_bin_read_short(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void aql_bin_read_byte(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);

// Registers the object type and the table "io functions" for the rest of the process; answers
// the table. Runs once.
const aql_function_table &aql_register_io_functions();
