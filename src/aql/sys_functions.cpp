/*
 * Implements the builtins that reach the operating system: folder listing, child processes,
 * printers and shared libraries. Each handler checks its arguments first, and on a bad form it
 * reports a runtime error by number and returns. Library calls run through one process-wide
 * registry: load_library enters a handle, dllcall looks it up to find a function, and free_library
 * removes it. The printer list comes from a callback that must be installed beforehand, also one
 * for the whole process. The table at the end ties the program's function names to the handlers.
 */
#include "aql/sys_functions.h"

#include "aql/files.h"
#include "aql/output.h"
#include "aql/system.h"
#include "aql/versions.h"
#include "platform/programs.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace {

// The build stamp of the builtin function tables.
const aql_version aqlFuncVersion("aql_func", __DATE__, __TIME__);

// The libraries load_library opened, by the handle the program holds. Only these handles are
// ever given to the system, so a made-up number cannot reach dlclose or dlsym.
struct LoadedLibraries
{
    std::map<std::int32_t, void *> byHandle;
    // Counts up only, and freeing does not lower it. After loads 1 and 2, freeing 2 makes the next
    // load 3, so a stale 2 stays unknown. The first handle is 1, which leaves 0 for a failed load.
    std::int32_t lastHandle = 0;
};

LoadedLibraries &loadedLibraries()
{
    static LoadedLibraries libraries;
    return libraries;
}

// The system's library of a handle argument; null for anything else.
void *loadedLibrary(const aql_value &handle)
{
    // 0 is what load_library answers on failure, so a program that passes it on unchecked gets the
    // error report of the caller here.
    if (!handle.is(aql_type::integer) || handle.integer() == 0)
        return nullptr;
    const auto &byHandle = loadedLibraries().byHandle;
    auto found = byHandle.find(handle.integer());
    return found == byHandle.end() ? nullptr : found->second;
}

aql_printer_lister &printerLister()
{
    static aql_printer_lister lister = nullptr;
    return lister;
}

aql_value stringValue(const std::string &text)
{
    aql_value value;
    value.set_string(text.c_str());
    return value;
}

// True for a count of 0, which lets dir() without arguments pass.
bool allStrings(const aql_value *arguments, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        if (!arguments[i].is(aql_type::string))
            return false;
    return true;
}

// With "dir" only folders pass, with "fil" only other entries; -1 when the text is neither.
int entryKindFilter(const aql_value &kind)
{
    static const char *const kinds[] = {"dir", "fil"};
    std::int32_t index = 0;
    return aql_value_choice(kind, index, kinds, 2) ? index : -1;
}

// A string's record only points at the value's text, with no copy, so the argument must stay alive
// and unchanged until the called function has returned.
aql_dll_record argumentRecord(const aql_value &value)
{
    aql_dll_record record;
    switch (value.type()) {
    case aql_type::real:
        record.type = aql_type::real;
        record.payload.real = value.real();
        break;
    case aql_type::integer:
        record.type = aql_type::integer;
        record.payload.integer = value.integer();
        break;
    case aql_type::string:
        record.type = aql_type::string;
        record.payload.text = value.string().text();
        break;
    case aql_type::boolean:
        record.type = aql_type::boolean;
        record.payload.boolean = value.boolean() ? 1 : 0;
        break;
    // Other types keep type 0 and a zero payload. They still take a record, so the values after
    // them keep their positions.
    default:
        break;
    }
    return record;
}

// The result record's value; a returned text is copied and then freed as the protocol says.
void takeResult(aql_dll_record &record, aql_value &result)
{
    switch (record.type) {
    case aql_type::real:
        result.set_real(record.payload.real);
        break;
    case aql_type::integer:
        result.set_integer(record.payload.integer);
        break;
    case aql_type::boolean:
        result.set_boolean(record.payload.boolean != 0);
        break;
    case aql_type::string:
        // A string record with a null text leaves the program without a result, and there is
        // nothing to free.
        if (record.payload.text) {
            result.set_string(record.payload.text);
            std::free(const_cast<char *>(record.payload.text));
        }
        break;
    default:
        break;
    }
}

} // namespace

void aql_dir(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
             aql_value &result)
{
    // -1 means no filter with fewer than three arguments, but an unknown word with exactly three,
    // which the check below turns into error 142.
    int kindFilter = count == 3 ? entryKindFilter(arguments[2]) : -1;
    if (count > 3 || !allStrings(arguments, count) || (count == 3 && kindFilter < 0)) {
        aql_runtime_error(*context.state, 142);
        return;
    }
    std::string folder = count >= 1 && arguments[0].string().length() > 0
                             ? aql_value_text(arguments[0])
                             : ".";
    std::unique_ptr<aql_directory> listing = aql_directory::open(folder.c_str());
    if (!listing)
        return;
    // The group is made only once the folder is open, so a folder with no matching entry gives an
    // empty group and one that cannot be opened gives no result.
    result.set_group();
    aql_value name;
    while (const aql_dir_entry *entry = listing->next()) {
        if (count >= 2 && !aql_wildcard_match(entry->name, aql_value_text(arguments[1])))
            continue;
        // For "dir" the filter is 0 and an entry with is_directory false is skipped; for "fil" it
        // is 1 and one with is_directory true is skipped.
        if (kindFilter >= 0 && entry->is_directory != (kindFilter == 0))
            continue;
        name.set_string(entry->name.c_str());
        result.group().append(name);
    }
}

void aql_exec(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
              aql_value &result)
{
    if (count < 1 || !arguments[0].is(aql_type::string)) {
        aql_runtime_error(*context.state, 141);
        return;
    }
    std::vector<std::string> programArguments;
    for (std::int32_t i = 1; i < count; ++i)
        programArguments.push_back(arguments[i].is(aql_type::string)
                                       ? std::string(arguments[i].string().view())
                                       : aql_printed_text(*context.state, arguments[i]));
    // Must come before the child starts, or text the program has already written could appear
    // after the child's output.
    if (context.flush_output)
        context.flush_output();
    result.set_integer(runProgramWait(aql_value_text(arguments[0]), programArguments));
}

void aql_enum_printers(aql_builtin_context &context, aql_value *, std::int32_t count,
                       aql_value &result)
{
    if (count != 0) {
        aql_runtime_error(*context.state, 32);
        return;
    }
    // Set before the lister is consulted, so that a missing or failing lister still leaves an
    // empty group as the result.
    result.set_group();
    std::vector<aql_printer> printers;
    if (!printerLister())
        return;
    if (!printerLister()(printers)) {
        aql_runtime_error(*context.state, 140);
        return;
    }
    for (const aql_printer &printer : printers) {
        aql_value entry;
        entry.set_group();
        for (const std::string *text : {&printer.name, &printer.processor, &printer.port})
            entry.group().append(stringValue(*text));
        result.group().append(entry);
    }
}

void aql_set_printer_lister(aql_printer_lister lister)
{
    printerLister() = lister;
}

void aql_load_library(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result)
{
    if (count != 1 || !arguments[0].is(aql_type::string)) {
        aql_runtime_error(*context.state, 32);
        return;
    }
    // RTLD_NOW resolves the library's undefined functions here, so a missing one makes the load
    // fail with 0 instead of breaking a later dllcall. RTLD_LOCAL keeps its symbols from serving
    // libraries loaded afterwards.
    void *library = dlopen(aql_value_text(arguments[0]), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        result.set_integer(0);
        return;
    }
    LoadedLibraries &libraries = loadedLibraries();
    // Loading the same file twice gives two handles. dlopen counts its openings, so each handle
    // needs its own free_library.
    std::int32_t handle = ++libraries.lastHandle;
    libraries.byHandle[handle] = library;
    result.set_integer(handle);
}

void aql_free_library(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &)
{
    void *library = count == 1 ? loadedLibrary(arguments[0]) : nullptr;
    if (!library) {
        aql_runtime_error(*context.state, 32);
        return;
    }
    loadedLibraries().byHandle.erase(arguments[0].integer());
    dlclose(library);
}

void aql_dllcall(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                 aql_value &result)
{
    void *library = count >= 2 ? loadedLibrary(arguments[0]) : nullptr;
    // The second argument is read only when a library was found, which implies at least two
    // arguments.
    if (!library || !arguments[1].is(aql_type::string)) {
        aql_runtime_error(*context.state, 32);
        return;
    }
    // A symbol carries no type, so the function named must really have the form aql_dll_function.
    auto function = reinterpret_cast<aql_dll_function>(dlsym(library, aql_value_text(arguments[1])));
    if (!function)
        return;
    // Values start at the third argument: dllcall(h, "f", 3, "x") passes a count of 2, first an
    // integer record with 3, then a string record.
    std::vector<aql_dll_record> records;
    for (std::int32_t i = 2; i < count; ++i)
        records.push_back(argumentRecord(arguments[i]));
    // Starts with type 0, so a function that answers non-zero without setting a type gives no
    // result.
    aql_dll_record answer;
    if (function(&answer, static_cast<std::int32_t>(records.size()),
                 records.empty() ? nullptr : records.data()) != 0)
        takeResult(answer, result);
}

void aql_switch_show_activity(aql_builtin_context &context, aql_value *arguments,
                              std::int32_t count, aql_value &)
{
    if (count != 1)
        aql_runtime_error(*context.state, 32);
    else if (!arguments[0].is(aql_type::boolean))
        aql_runtime_error(*context.state, 8);
}

// Both statics are set up at the first call and live as long as the process; later calls answer
// the same table.
const aql_function_table &aql_register_sys_functions()
{
    static const aql_function_row rows[] = {
        {"dir", aql_builtin_row<aql_dir>},
        {"exec", aql_builtin_row<aql_exec>},
        {"enum_printers", aql_builtin_row<aql_enum_printers>},
        {"load_library", aql_builtin_row<aql_load_library>},
        {"free_library", aql_builtin_row<aql_free_library>},
        {"dllcall", aql_builtin_row<aql_dllcall>},
        {"switch_show_activity", aql_builtin_row<aql_switch_show_activity>},
        {},
    };
    static aql_function_table table("sys functions", rows);
    return table;
}
