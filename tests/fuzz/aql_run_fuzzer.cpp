// aql programs parsed and run: the input, up to its first NUL, is a program that an interpreter
// of its own parses and runs. The builtins that reach beyond the computation (files, folders,
// other programs, libraries, the environment, the terminal, input data) answer nothing here, and
// a program that speaks of files or includes is skipped, so that a run touches nothing outside.
// A watchdog interrupts a program that runs longer than a moment, as Ctrl-C would. Whatever the
// program, the run ends and nothing crashes.

#include "aql/interpreter.h"
#include "aql/loading.h"
#include "aql/parser.h"
#include "aql/registries.h"
#include "aql/system.h"
#include "fuzz_support.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

void answerNothing(aql_builtin_context &, aql_value *, std::int32_t, aql_value &) {}

// The builtins that reach beyond the computation. A table registered last is asked first, so
// rows of these names that answer nothing hide the real ones.
const char *const maskedNames[] = {
    "aql", "aql_special", "new_aql", "new_aql_special", "system", "exec", "break", "verbose",
    "read", "prompt", "get", "relget", "line", "close", "parse_*", "read_string", "bin_open",
    "cd", "mkdir", "rmdir", "fcopy", "fremove", "dir", "putenv", "translation_table",
    "enum_printers", "load_library", "free_library", "dllcall",
};

const aql_function_row *maskedRows()
{
    static std::vector<aql_function_row> rows;
    for (const char *name : maskedNames)
        rows.push_back({name, aql_builtin_row<answerNothing>});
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

void watch()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::int64_t until = deadline.load();
        if (until != 0 && now() > until)
            aql_interrupt_requested = 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::installErrorHook();
    fuzz::setUpFolders(false);
    aql_set_message_hook(quiet);
    aql_register_builtin_tables();
    static aql_function_table masked("fuzz masked functions", maskedRows());
    std::thread(watch).detach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    input.resize(std::strlen(input.c_str()));
    if (input.find("file") != std::string::npos || input.find("include") != std::string::npos)
        return 0;
    std::vector<char> text(input.c_str(), input.c_str() + input.size() + 1);

    aql_interpreter interpreter;
    interpreter.screen = quiet;
    int code = 0;
    {
        const aql_entered entered(interpreter);
        aql_parser parser = aql_make_parser(interpreter);
        code = aql_parse_text_block(parser, text.data(), interpreter.program->body,
                                    *interpreter.program);
    }
    if (code == 0) {
        deadline = now() + runMilliseconds;
        interpreter.run();
        deadline = 0;
        aql_interrupt_requested = 0;
    }
    return 0;
}
