/*
 * Runs import programs against a group of a drawing, either a whole program file through the
 * interpreter or single statements through a small reader of its own. Both ways register the host
 * functions, number the worlds and then hold a scope that points the shared host state at the
 * target group until the run ends. A file run can also be restricted by guards that stand for its
 * duration. The statement reader evaluates while it reads, so calls take effect before the rest of
 * their statement is checked.
 */
#include "aql_host/host_runner.h"

#include "aql/calls.h"
#include "aql/files.h"
#include "aql/lexer.h"
#include "aql/runner.h"
#include "aql_host/host_functions.h"
#include "aql_host/host_points.h"
#include "aql_host/host_state.h"
#include "settings/settings.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A shell, other programs, libraries, the environment, the working folder and changes to files
// and folders outside the file statement and bin_open, whose writes the write guard confines.
constexpr std::string_view refusedFunctions[] = {
    "system", "exec",    "load_library", "free_library", "dllcall", "putenv",
    "fremove", "rmdir",  "mkdir",        "fcopy",        "cd",
};

bool allowedFunction(const char *name)
{
    return std::find(std::begin(refusedFunctions), std::end(refusedFunctions), name) ==
           std::end(refusedFunctions);
}

fs::path &scratchFolder()
{
    // Shared between the restriction that sets it and the write guard that reads it; while it is
    // empty, the guard refuses every path.
    static fs::path folder;
    return folder;
}

// Whether the path lies inside the scratch folder, after "..", "." and symbolic links of the
// part that exists are resolved.
bool insideScratchFolder(const std::string &path)
{
    if (scratchFolder().empty() || path.empty())
        return false;
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error)
        return false;
    // Both paths are resolved, so comparing names is enough: with the folder /tmp/s, /tmp/s/a/b
    // gives a/b and passes, /tmp/x gives ../x and fails, and the folder itself gives "." and
    // fails. An empty result means that the two share no root.
    const fs::path relative = resolved.lexically_relative(scratchFolder());
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// While it lives, the refused functions and the writes outside the scratch folder are errors.
class C_restriction
{
public:
    explicit C_restriction(const std::string &folder)
    {
        std::error_code error;
        scratchFolder() = folder.empty() ? fs::path() : fs::weakly_canonical(folder, error);
        // A folder that cannot be resolved counts as none: the run goes on, with the write guard
        // refusing every path.
        if (error)
            scratchFolder().clear();
        previousCallGuard = aql_set_call_guard(allowedFunction);
        previousWriteGuard = aql_set_write_guard(insideScratchFolder);
    }
    ~C_restriction()
    {
        aql_set_write_guard(previousWriteGuard);
        aql_set_call_guard(previousCallGuard);
        scratchFolder().clear();
    }
    C_restriction(const C_restriction &) = delete;
    C_restriction &operator=(const C_restriction &) = delete;

private:
    aql_call_guard previousCallGuard = nullptr;
    aql_write_guard previousWriteGuard = nullptr;
};

} // namespace

// The target group and the scaling of text heights for the time of a run; the handles and the
// contours of the run end with it.
class C_host_run_scope
{
public:
    explicit C_host_run_scope(C_group &target) : scaleTextHeights(settings().getScaleTextHeights())
    {
        hostState().targetGroup = &target;
        settings().setScaleTextHeights(1);
    }
    ~C_host_run_scope()
    {
        settings().setScaleTextHeights(scaleTextHeights);
        endHostRun();
        hostState().targetGroup = nullptr;
    }
    C_host_run_scope(const C_host_run_scope &) = delete;
    C_host_run_scope &operator=(const C_host_run_scope &) = delete;

private:
    std::uint8_t scaleTextHeights;
};

int runHostProgram(const char *programFile, const aql_value &arguments, C_group &target,
                   const C_host_run_options &options)
{
    registerHostFunctions();
    // The locals end in reverse order, the runner first, then the scope, then the restriction, so
    // the guards still stand while the program and its handles are torn down.
    std::optional<C_restriction> restriction;
    if (options.restricted)
        restriction.emplace(options.scratchFolder);
    DTPrescanWorlds(programFile);
    const C_host_run_scope scope(target);
    aql_runner runner(programFile);
    const int code = runner.interpreter().report.return_code;
    return code != 0 ? code : runner.run(arguments);
}

// Reads a statement by recursive descent: the readers below statement take the cursor by
// reference, move it past what they used and write the value into result. A false from one of them
// passes straight up and ends the statement.
struct C_host_statements::C_state
{
    explicit C_state(C_group &target) : scope(target) {}

    const C_host_run_scope scope;
    aql_report_state report;
    // Found by their names as views: a hash of the text, no string made for the search.
    struct C_name_hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const
        {
            return std::hash<std::string_view>()(name);
        }
    };
    std::unordered_map<std::string, aql_value, C_name_hash, std::equal_to<>> variables;
    std::string text;

    // For "b1 = DTCreateLine(...)" the name and the sign are read and kept becomes b1; for
    // "DTCreateLine(...)" no sign follows the name, so the cursor goes back to the start and the
    // whole text is read as a value.
    bool statement(char *cursor)
    {
        char *start = cursor;
        aql_name_buffer name;
        std::string kept;
        if (aql_lex_name(cursor, name) && aql_lex_keyword(cursor, "="))
            kept = name.data();
        else
            cursor = start;
        aql_value result;
        // Text left after the value fails the statement: its calls have run by then, but the
        // variable keeps its former value.
        if (!value(cursor, result) || *aql_skip_blanks(cursor) != '\0')
            return false;
        keep(kept, result);
        return true;
    }

    void keep(std::string_view name, const aql_value &result)
    {
        if (name.empty())
            return;
        const auto found = variables.find(name);
        if (found == variables.end())
            variables.emplace(std::string(name), result);
        else
            found->second = result;
    }

    bool value(char *&cursor, aql_value &result)
    {
        const char first = *aql_skip_blanks(cursor);
        if (first == '{')
            return group(++cursor, result);
        if (first == '"')
            return string(cursor, result);
        aql_name_buffer name;
        if (aql_lex_name(cursor, name))
            return named(cursor, name.data(), result);
        return number(cursor, result);
    }

    // The terminator is written into the statement's text itself, which is why run works on a
    // writable copy.
    bool string(char *&cursor, aql_value &result)
    {
        char *begin = nullptr;
        char *end = nullptr;
        if (!aql_lex_string_constant(report, cursor, begin, end))
            return false;
        *end = '\0';
        result.set_string(begin);
        return true;
    }

    // A constant true or false, a call or a variable.
    bool named(char *&cursor, std::string_view name, aql_value &result)
    {
        if (name == "true" || name == "false") {
            result.set_boolean(name == "true");
            return true;
        }
        if (aql_lex_keyword(cursor, "("))
            return call(cursor, name, result);
        return variable(name, result);
    }

    bool number(char *&cursor, aql_value &result)
    {
        std::int32_t integer = 0;
        double real = 0.0;
        switch (aql_lex_number_constant(report, cursor, integer, real, false)) {
        case aql_number_kind::integer:
            result.set_integer(integer);
            return true;
        case aql_number_kind::real:
            result.set_real(real);
            return true;
        default:
            return false;
        }
    }

    // "{}" gives an empty group. After a comma another value must follow, so "{1, 2}" is read and
    // "{1, }" fails.
    bool group(char *&cursor, aql_value &result)
    {
        result.set_group();
        if (aql_lex_keyword(cursor, "}"))
            return true;
        do {
            aql_value element;
            if (!value(cursor, element))
                return false;
            result.group().append(element);
        } while (aql_lex_keyword(cursor, ","));
        return aql_lex_keyword(cursor, "}");
    }

    bool call(char *&cursor, std::string_view name, aql_value &result)
    {
        // The function is looked up before its arguments are read, so an unknown name fails
        // without running the calls nested in them.
        const aql_function_handler function = hostFunction(name);
        if (!function)
            return false;
        std::vector<aql_value> arguments;
        if (!aql_lex_keyword(cursor, ")")) {
            do {
                // A nested call fills a vector of its own, so the reference to the new entry stays
                // valid while its value is read.
                if (!value(cursor, arguments.emplace_back()))
                    return false;
            } while (aql_lex_keyword(cursor, ","));
            if (!aql_lex_keyword(cursor, ")"))
                return false;
        }
        invoke(function, arguments, result);
        return true;
    }

    static void invoke(aql_function_handler function, std::vector<aql_value> &arguments,
                       aql_value &result)
    {
        aql_value functionValue;
        function(functionValue, arguments.data(), static_cast<std::int32_t>(arguments.size()),
                 result);
    }

    bool variable(std::string_view name, aql_value &result) const
    {
        const auto found = variables.find(name);
        if (found == variables.end())
            return false;
        result = found->second;
        return true;
    }
};

// The scope opened with the state lasts until this object is destroyed, so the target group and
// the text scaling stay set between statements. Runs must not overlap: the first to end would
// clear the target group for the other.
C_host_statements::C_host_statements(C_group &target)
{
    registerHostFunctions();
    // Such a program defines no worlds: its run starts in the base world.
    DTPrescanWorlds("");
    state = std::make_unique<C_state>(target);
}

C_host_statements::~C_host_statements() = default;

bool C_host_statements::run(std::string_view statement)
{
    state->text.assign(statement);
    return state->statement(state->text.data());
}

// Skips the reading of text and calls the handler directly. Only this way marks an unneeded result
// as unused; run leaves that mark off even for a statement without a variable.
bool C_host_statements::call(std::string_view function, std::vector<aql_value> &arguments,
                             std::string_view keptAs)
{
    const aql_function_handler handler = hostFunction(function);
    if (!handler)
        return false;
    aql_value result;
    {
        // Set for this call alone, however it ends.
        struct C_unused_result
        {
            explicit C_unused_result(bool unused) { hostState().resultUnused = unused; }
            ~C_unused_result() { hostState().resultUnused = false; }
        } const unused(keptAs.empty());
        C_state::invoke(handler, arguments, result);
    }
    state->keep(keptAs, result);
    return true;
}

// The pointer stays valid until this object is destroyed, since entries are never removed and a
// growing map does not move them; a later statement that keeps the same name changes the value
// behind it.
const aql_value *C_host_statements::variable(std::string_view name) const
{
    const auto found = state->variables.find(name);
    return found == state->variables.end() ? nullptr : &found->second;
}
