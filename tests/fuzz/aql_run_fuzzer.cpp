// aql programs parsed and run: the input, up to its first NUL, is a program that an interpreter
// of its own parses and runs. A few bytes stand for a long text, so that long operator chains
// and deep nesting are tried: "\x01" COUNT ":" PIECE "\x02" is PIECE written COUNT times.
//
// Each input runs in a scratch folder that is emptied after it. The program may write files
// there with file statements and run them with the builtin aql, nested a few levels deep; a
// file statement must name a plain file of the scratch folder by a string constant, and a
// program that includes files is skipped. The other builtins that reach beyond the computation
// (folders, other commands, libraries, the environment, the terminal, input data) answer
// nothing here, so that a run touches nothing outside.
//
// The host functions run against a scratch drawing of their own for each input, so a program may
// make points, worlds, layers and elements as an imported drawing's program does.
//
// What a run leaves in the process (globs, the last message, the random generator, the host's
// points, worlds and layers) is reset before the next input, so that a finding replays from its
// input alone. A watchdog interrupts
// a program that runs longer than a moment, as Ctrl-C would, and then starts no further nested
// program. Whatever the program, the run ends and nothing crashes.

#include "aql/interpreter.h"
#include "aql/messages.h"
#include "aql/parser.h"
#include "aql/program_files.h"
#include "aql/registries.h"
#include "aql/runner.h"
#include "aql/standard_math.h"
#include "aql/system.h"
#include "aql/tree.h"
#include "aql/variables.h"
#include "aql_host/host_functions.h"
#include "aql_host/host_points.h"
#include "aql_host/host_state.h"
#include "database/database.h"
#include "fuzz_support.h"
#include "settings/settings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

void answerNothing(aql_builtin_context &, aql_value *, std::int32_t, aql_value &) {}

// The generator is seeded from the clock whenever a program starts; here each draw seeds it
// from the number of draws of the input, so that the numbers depend on the input alone.
std::uint32_t draws = 0;

void reproducibleRandom(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result)
{
    aql_random_seed(++draws);
    aql_builtin_random(context, arguments, count, result);
}

// The builtins that reach beyond the computation. A table registered last is asked first, so
// rows of these names that answer nothing hide the real ones.
const char *const maskedNames[] = {
    "aql_special", "new_aql", "new_aql_special", "system", "exec", "break", "verbose", "read",
    "prompt", "get", "relget", "line", "close", "parse_*", "read_string", "bin_open", "cd",
    "mkdir", "rmdir", "fcopy", "fremove", "dir", "putenv", "translation_table", "enum_printers",
    "load_library", "free_library", "dllcall",
};

const aql_function_row *maskedRows()
{
    static std::vector<aql_function_row> rows;
    for (const char *name : maskedNames)
        rows.push_back({name, aql_builtin_row<answerNothing>});
    rows.push_back({"random", aql_builtin_row<reproducibleRandom>});
    rows.push_back({nullptr, nullptr});
    return rows.data();
}

void quiet(std::string_view) {}

// Interrupts the running program once its time is up.
std::atomic<std::int64_t> deadline{0};   // steady-clock milliseconds; 0: nothing runs
constexpr std::int64_t runMilliseconds = 50;

std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool timeIsUp()
{
    const std::int64_t until = deadline.load();
    return until != 0 && now() > until;
}

void watch()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (timeIsUp())
            aql_interrupt_requested = 1;
    }
}

// ---- the input's text

constexpr char repeatStart = '\x01';
constexpr char repeatEnd = '\x02';
constexpr std::size_t maxRepeats = 100000;
// Room for chains of some 50 000 operators. A longer text full of syntax errors, each with its
// message, would take more than the time an input has without finding a fault.
constexpr std::size_t maxProgramBytes = std::size_t(128) << 10;

// The input with each repeat written out; the text stops growing at maxProgramBytes.
std::string expandRepeats(std::string_view input)
{
    std::string text;
    while (!input.empty()) {
        const std::size_t start = input.find(repeatStart);
        text += input.substr(0, start);
        if (start == std::string_view::npos)
            break;
        input.remove_prefix(start + 1);
        std::size_t count = 0;
        const auto [digitsEnd, error] =
            std::from_chars(input.data(), input.data() + input.size(), count);
        input.remove_prefix(std::size_t(digitsEnd - input.data()));
        if (error != std::errc() || input.empty() || input.front() != ':')
            continue;
        input.remove_prefix(1);
        const std::string_view piece = input.substr(0, input.find(repeatEnd));
        input.remove_prefix(std::min(input.size(), piece.size() + 1));
        for (std::size_t i = 0; i < std::min(count, maxRepeats) && !piece.empty() &&
                                text.size() + piece.size() <= maxProgramBytes;
             ++i)
            text += piece;
    }
    return text;
}

// ---- what a program may touch

// A name of a file in the current folder that no prefix expands: letters, digits, '_' and
// '.', not first.
bool plainName(std::string_view name)
{
    if (name.empty() || name.size() > 32 || name.front() == '.')
        return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.')
            return false;
    return true;
}

bool confinedList(const aql_statement *list);

// A file statement names the screen or a plain file by a string constant; the blocks of any
// other statement hold only such file statements.
bool confinedStatement(const aql_statement &statement)
{
    switch (statement.kind) {
    case aql_statement_kind::file: {
        const aql_node *name = statement.file.name;
        return !name || (name->kind() == aql_node_kind::string && plainName(name->string->view()));
    }
    case aql_statement_kind::for_loop:
        return confinedList(statement.for_loop.body) &&
               confinedList(statement.for_loop.separator);
    case aql_statement_kind::switch_statement:
        return confinedList(statement.switch_statement.cases) &&
               confinedList(statement.switch_statement.otherwise);
    case aql_statement_kind::case_entry:
        return confinedList(statement.case_entry.block);
    case aql_statement_kind::if_statement:
        return confinedList(statement.if_statement.then_block) &&
               confinedList(statement.if_statement.else_block);
    case aql_statement_kind::while_loop:
        return confinedList(statement.while_loop.body);
    default:
        return true;
    }
}

bool confinedList(const aql_statement *list)
{
    for (const aql_statement *statement = list; statement; statement = statement->next)
        if (!confinedStatement(*statement))
            return false;
    return true;
}

// The function's body and those of the functions declared in it.
bool confinedScope(const aql_scope &scope)
{
    if (!confinedList(scope.body))
        return false;
    for (const aql_symbol *symbol = scope.symbols.get(); symbol; symbol = symbol->next.get())
        if (symbol->kind == aql_symbol_kind::function && !confinedScope(*symbol->function))
            return false;
    return true;
}

bool includesFiles(std::string_view text)
{
    return text.find("include") != std::string_view::npos;
}

// ---- nested programs

constexpr int maxNestedRuns = 8;
int nestedRuns = 0;

// The text of a plain file of the scratch folder, or nothing when there is none or it is too
// long to be a program of this run.
bool readProgram(const char *file, std::string &text)
{
    if (!plainName(file))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return text.size() <= maxProgramBytes;
}

// The run hook of the builtin aql: runs a program the input wrote into the scratch folder, as
// the default hook would, when it is confined like the input. Any other program counts as one
// that cannot be read.
int runNested(const char *file, const aql_value &arguments, aql_runner_callback callback)
{
    std::string text;
    if (nestedRuns >= maxNestedRuns || timeIsUp() || !readProgram(file, text) ||
        includesFiles(text))
        return -3;
    aql_runner runner(file, callback);
    aql_interpreter &interpreter = runner.interpreter();
    interpreter.screen = quiet;
    if (interpreter.program && !confinedScope(*interpreter.program))
        return -3;
    ++nestedRuns;
    const int code = runner.run(arguments);
    --nestedRuns;
    return code;
}

// ---- between inputs

fs::path &scratchFolder()
{
    static fs::path folder;
    return folder;
}

void emptyScratchFolder()
{
    std::error_code ignored;
    for (const fs::directory_entry &entry : fs::directory_iterator(scratchFolder(), ignored))
        fs::remove_all(entry.path(), ignored);
}

// errmes answers each part of the last message once; asking for every part forgets it.
void forgetLastMessage()
{
    aql_value errmes;
    aql_predefined_names("errmes", errmes);
    for (const char *part : {"text", "code", "line", "file"}) {
        aql_value ignored;
        aql_get_attribute(&aql_errmes_type(), errmes, part, ignored);
    }
}

void resetProcessState()
{
    resetHostState();
    resetWorldState();
    DTFreePointTable();
    settings().getLayerTable().resetAll();
    aql_interrupt_requested = 0;
    aql_reset_globs();
    forgetLastMessage();
    draws = 0;
    emptyScratchFolder();
}

void runProgram(std::vector<char> &text)
{
    aql_interpreter interpreter;
    interpreter.screen = quiet;
    int code = 0;
    {
        const aql_entered entered(interpreter);
        aql_parser parser = aql_make_parser(interpreter);
        code = aql_parse_text_block(parser, text.data(), interpreter.program->body,
                                    *interpreter.program);
    }
    if (code != 0 || !confinedScope(*interpreter.program))
        return;
    C_database drawing;
    setCurrentDatabase(&drawing);
    hostState().targetGroup = drawing.getRootGroup();
    deadline = now() + runMilliseconds;
    interpreter.run();
    deadline = 0;
    endHostRun();
    hostState().targetGroup = nullptr;
    setCurrentDatabase(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::installErrorHook();
    fuzz::setUpFolders(false);
    scratchFolder() = fuzz::runFolder() / "scratch";
    fs::create_directories(scratchFolder());
    aql_set_message_hook(quiet);
    aql_set_run_hook(runNested);
    fuzz::installQuietShell();
    // Built before the first input: building the settings makes the user folder current.
    settings();
    registerHostFunctions();
    static aql_function_table masked("fuzz masked functions", maskedRows());
    std::thread(watch).detach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data),
                                 std::find(data, data + size, 0) - data);
    const std::string program = expandRepeats(input);
    if (includesFiles(program))
        return 0;
    std::vector<char> text(program.c_str(), program.c_str() + program.size() + 1);
    {
        const fuzz::C_current_folder_scope folder;
        fs::current_path(scratchFolder());
        runProgram(text);
    }
    resetProcessState();
    return 0;
}
