#pragma once

#include "aql/builtin_context.h"

#include <cstdint>

// The file and folder builtins of the table "standard functions". existf, existd, file_access,
// file_extend and fcopy expand the folder prefixes of their paths (~ + #); cd, mkdir, rmdir and
// fremove take the path as written. A failing system call answers false (fcopy: a status). Wrong
// arguments of mkdir, rmdir, fremove and fcopy are a plain diagnostic that leaves the return
// code alone; the others report their own error number. Each takes the calling interpreter's
// context, the argument records, their count and the result.

void aql_builtin_existf(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void aql_builtin_existd(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result);
// file_access(path, mode): whether the path may be read (r), written (w) and run (x) as the mode
// letters ask. For w a missing file is created for the test and removed again.
void aql_builtin_file_access(aql_builtin_context &context, aql_value *arguments,
                             std::int32_t count, aql_value &result);
void aql_builtin_file_extend(aql_builtin_context &context, aql_value *arguments,
                             std::int32_t count, aql_value &result);
void aql_builtin_cd(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                    aql_value &result);
void aql_builtin_wd(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                    aql_value &result);
void aql_builtin_mkdir(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);
void aql_builtin_rmdir(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);
void aql_builtin_fremove(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                         aql_value &result);
// fcopy(from, to): copies the file byte for byte and answers 0; 1 when the source cannot be
// opened, 2 the destination, 3 neither; 5 when a read or write fails. A copy onto the source
// itself leaves it as it is and answers 0.
void aql_builtin_fcopy(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);
