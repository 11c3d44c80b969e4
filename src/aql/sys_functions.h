#pragma once

#include "aql/builtin_context.h"

#include <cstdint>
#include <string>
#include <vector>

// The builtin table "sys functions": folder listings, running programs, the installed printers
// and calls into shared libraries. Every error is a runtime report; the builtin then ends
// without result.

// The 16-byte records through which dllcall and the called function exchange values. type is 1
// for a real, 2 an integer, 4 a string, 64 a boolean and 0 for anything else; the payload holds
// the double, the 32-bit integer, the zero-terminated text or the boolean's byte.
struct aql_dll_record
{
    std::int32_t type = 0;
    std::int32_t reserved = 0;
    union {
        double real;
        std::int32_t integer;
        const char *text;
        unsigned char boolean;
    } payload{};
};
static_assert(sizeof(aql_dll_record) == 16);

// The form of a function dllcall calls: (result record, number of argument records, argument
// records or null). A non-zero answer means the result record holds the result; a text it
// returns was allocated with malloc and is freed after it has been copied.
using aql_dll_function = unsigned char (*)(aql_dll_record *result, std::int32_t count,
                                           aql_dll_record *arguments);

// dir([folder [, pattern [, "dir" or "fil"]]]): a new group of the folder's entry names ("."
// when no folder or an empty one is given), "." and ".." included, in listing order; with a
// pattern only the names that match it, with "dir" only folders, with "fil" only other entries.
// No result when the folder cannot be listed; other argument forms: 142.
void aql_dir(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
             aql_value &result);

// exec(program, arguments...): flushes the interpreter's output, runs the program (found along
// PATH) with the arguments as the output printer writes them (strings as they are, of any
// length), waits for it and answers its exit code, -1 when it cannot be started or does not exit
// normally. No argument or a program that is no string: 141.
void aql_exec(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
              aql_value &result);

// One installed printer as enum_printers gives it.
struct aql_printer
{
    std::string name;
    std::string processor;
    std::string port;
};
// Lists the installed printers into the vector; false when the system could not list them.
using aql_printer_lister = bool (*)(std::vector<aql_printer> &printers);
// The aql library links no Qt: the program that has a print system installs the lister (null:
// none). Without one enum_printers answers an empty group.
void aql_set_printer_lister(aql_printer_lister lister);

// enum_printers(): a group of {name, print processor, port} per installed printer, in the
// lister's order. Arguments given: 32; the lister failed: 140, and the group stays empty.
void aql_enum_printers(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result);

// load_library(file name): a handle for the library (0 when it cannot be loaded); the library
// stays loaded until free_library. No single string: 32.
void aql_load_library(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
// free_library(handle): unloads the library. Not one handle of a loaded library: 32.
void aql_free_library(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result);
// dllcall(handle, function name, values...): calls the library's function with the values as
// argument records and answers its result: a real, integer, boolean or string; invalid for
// another type or a zero answer; nothing, and no report, when the library has no such function.
// Not a handle of a loaded library and a string: 32.
void aql_dllcall(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                 aql_value &result);

// switch_show_activity(boolean): has no further effect. Not one argument: 32; no boolean: 8.
void aql_switch_show_activity(aql_builtin_context &context, aql_value *arguments,
                              std::int32_t count, aql_value &result);

// Registers the table "sys functions" for the rest of the process; answers the table. Runs once.
const aql_function_table &aql_register_sys_functions();
