/*
 * Calls functions of the table "standard functions" inside the test process, against a real
 * temporary folder, the process environment and child processes. The fixture keeps one interpreter
 * entered for the whole test and points its reports and the display, prompt and diagnostic hooks
 * at recorders. Most tests hand a table of cases to check, which compares each result as text
 * along with the error number reported. The cases run in order, and later ones often rely on what
 * earlier ones did. Hooks, working folder, environment variables and the verbose switch outlive a
 * test, so they are put back.
 */
#include "aql/standard_environment.h"
#include "aql/standard_files.h"

#include "aql/files.h"
#include "aql/interpreter.h"
#include "aql/messages.h"
#include "aql/program_files.h"
#include "aql/system.h"

#include "standard_calls.h"
#include "value_makers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What the hooks of the interpreter received.
struct Received
{
    std::vector<std::string> displays;   // "file|line|text|extra|flag|kind"
    std::vector<std::string> prompts;
};
// The hooks are plain functions without a context argument, so what they receive has to be kept
// outside the fixture; SetUp empties it for each test.
Received received;

// Joins the arguments into one string so that a test can compare a whole call at once; file, text
// and extra must not be null.
void recordDisplay(const char *file, int line, const char *text, const char *extra, int flag,
                   int kind)
{
    received.displays.push_back(std::string(file) + "|" + std::to_string(line) + "|" + text +
                                "|" + extra + "|" + std::to_string(flag) + "|" +
                                std::to_string(kind));
}

int recordPrompt(const char *prompt, char *buffer)
{
    // The suffix shows whether the caller passed a buffer to read into; the buffer itself is left
    // untouched.
    received.prompts.push_back(std::string(prompt) + (buffer ? " with a buffer" : ""));
    return 0;
}

// Returns the bytes unchanged; a file that cannot be opened gives an empty string, so absence has
// to be checked with fs::exists.
std::string contents(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write(const fs::path &path, const std::string &bytes)
{
    // The temporary stream closes with this statement, so the bytes are on disk when the function
    // under test opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A running interpreter whose reports are recorded, its hooks recording too, and a fresh
// temporary folder with a file "a.txt" and a folder "sub". The functions are called through
// the table "standard functions" as the function dispatch calls them.
class AqlStandardEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        aql_register_builtin_tables();
        received = {};
        heardMessages.clear();
        // Errors reported through the interpreter are recorded in reports, while plain diagnostics
        // go through the message hook to heardMessages; tests use the difference to tell the two
        // routes apart.
        interpreter.report.message = reports.state.message;
        previousDiagnostics = aql_set_message_hook(hearMessage);
        previousDisplay = aql_set_error_display_hook(recordDisplay);
        previousReadLine = aql_set_read_line_hook(recordPrompt);
        // mkdtemp writes the unique name over the X characters, so it needs a string that can be
        // changed.
        std::string pattern = ::testing::TempDir() + "aql-env-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Resolves symbolic links in the temporary path; otherwise the folder that wd answers
        // after cd could differ in spelling from root.
        root = fs::canonical(pattern);
        write(root / "a.txt", "text\n");
        fs::create_directory(root / "sub");
        workingFolder = fs::current_path();
    }
    void TearDown() override
    {
        // A test may have moved into the folder with cd, so the old working folder is restored
        // before the removal.
        fs::current_path(workingFolder);
        fut_getcwd();
        fs::remove_all(root);
        aql_set_message_hook(previousDiagnostics);
        aql_set_error_display_hook(previousDisplay);
        aql_set_read_line_hook(previousReadLine);
    }

    aql_value call(const char *name, std::vector<aql_value> arguments)
    {
        return aql_call_standard(name, std::move(arguments));
    }
    void check(const std::vector<Case> &cases) { aql_check_standard(reports, cases); }

    // The path is absolute, so a case means the same file whatever the working folder is.
    aql_value path(const std::string &name) const { return text((root / name).string()); }

    Reports reports;
    // Must stay between its neighbours: entered refers to it and so is built after it and
    // destroyed before it, and reports, declared first, outlives the handler copied into it.
    aql_interpreter interpreter;
    aql_entered entered{interpreter};
    fs::path root;
    fs::path workingFolder;
    aql_message_hook previousDiagnostics = nullptr;
    aql_error_display_hook previousDisplay = nullptr;
    aql_read_line_hook previousReadLine = nullptr;
};

TEST_F(AqlStandardEnvironment, ExistenceAccessAndExpansionOfPaths)
{
    // existf accepts a file or a folder, existd only a folder. For file_access a mode with an
    // unknown letter or no letter gives 41, and a missing or wrongly typed argument 42. In
    // file_extend the "~" is replaced by the home folder and the rest follows directly, with no
    // separator added.
    check({
        {"existf", {path("a.txt")}, "boolean true"},
        {"existf", {path("sub")}, "boolean true"},
        {"existf", {path("missing")}, "boolean false"},
        {"existf", {}, "invalid", 40},
        {"existd", {path("sub")}, "boolean true"},
        {"existd", {path("a.txt")}, "boolean false"},
        {"existd", {integer(1)}, "invalid", 40},
        {"file_access", {path("a.txt"), text("rw")}, "boolean true"},
        {"file_access", {path("a.txt"), text("x")}, "boolean false"},
        {"file_access", {path("missing"), text("r")}, "boolean false"},
        {"file_access", {path("missing/x"), text("w")}, "boolean false"},
        {"file_access", {path("a.txt"), text("")}, "invalid", 41},
        {"file_access", {path("a.txt"), text("rq")}, "invalid", 41},
        {"file_access", {path("a.txt")}, "invalid", 42},
        {"file_access", {integer(1), text("r")}, "invalid", 42},
        {"file_extend", {text("plain/name")}, "string plain/name"},
        {"file_extend", {text("~x")}, "string " + fut_home_folder() + "x"},
        {"file_extend", {none}, "invalid", 60},
    });
}

TEST_F(AqlStandardEnvironment, WriteAccessToAMissingFileLeavesNoFileBehind)
{
    // For a missing file, write access means that it could be created; finding that out must not
    // leave the file there.
    EXPECT_EQ(describe(call("file_access", {path("new.txt"), text("w")})), "boolean true");
    EXPECT_FALSE(fs::exists(root / "new.txt"));
}

TEST_F(AqlStandardEnvironment, FoldersAreMadeAndRemovedAndFilesRemoved)
{
    // Each pair of equal calls depends on the order: the second mkdir finds the folder there, and
    // the second rmdir and fremove find nothing. fremove must refuse the folder "sub", which is
    // checked again below.
    check({
        {"mkdir", {path("made")}, "boolean true"},
        {"mkdir", {path("made")}, "boolean false"},
        {"rmdir", {path("made")}, "boolean true"},
        {"rmdir", {path("made")}, "boolean false"},
        {"fremove", {path("sub")}, "boolean false"},
        {"fremove", {path("a.txt")}, "boolean true"},
        {"fremove", {path("a.txt")}, "boolean false"},
    });
    EXPECT_FALSE(fs::exists(root / "made"));
    EXPECT_TRUE(fs::exists(root / "sub"));
}

TEST_F(AqlStandardEnvironment, FcopyCopiesEveryByteAndTellsWhichFileFailed)
{
    std::string bytes;
    // 10000 bytes are 39 full rounds of the 256 values and 16 more, so a copy that stops at a zero
    // byte, translates line ends or handles only one small buffer is noticed.
    for (int i = 0; i < 10000; ++i)
        bytes += static_cast<char>(i % 256);   // zero bytes and "\r\n" among them
    write(root / "big.bin", bytes);
    write(root / "old.bin", "old");

    // The answer adds up: 1 for a source that cannot be read, 2 for a target that cannot be
    // written, 3 for both. So the target is judged even when the source is missing.
    check({
        {"fcopy", {path("big.bin"), path("copy.bin")}, "integer 0"},
        {"fcopy", {path("big.bin"), path("old.bin")}, "integer 0"},
        {"fcopy", {path("missing"), path("a.txt")}, "integer 1"},
        {"fcopy", {path("missing"), path("no.txt")}, "integer 1"},
        {"fcopy", {path("a.txt"), path("nofolder/x")}, "integer 2"},
        {"fcopy", {path("missing"), path("nofolder/x")}, "integer 3"},
        {"fcopy", {path("big.bin"), path("big.bin")}, "integer 0"},
    });
    EXPECT_EQ(contents(root / "copy.bin"), bytes);
    EXPECT_EQ(contents(root / "old.bin"), bytes);
    // Copying a file onto itself must not empty it before it is read.
    EXPECT_EQ(contents(root / "big.bin"), bytes);
    // A missing source must neither empty an existing target nor create a new one.
    EXPECT_EQ(contents(root / "a.txt"), "text\n");
    EXPECT_FALSE(fs::exists(root / "no.txt"));
}

TEST_F(AqlStandardEnvironment, WrongArgumentsOfTheFileFunctionsAreAPlainDiagnostic)
{
    // Set to a known value, because the check below is that these mistakes leave it alone.
    interpreter.report.return_code = 0;
    for (const char *function : {"mkdir", "rmdir", "fremove", "fcopy", "display_error",
                                 "display_warning", "display_info"})
        EXPECT_EQ(describe(call(function, {integer(1)})), "invalid") << function;
    EXPECT_EQ(heardMessages,
              (std::vector<std::string>{
                  "aql error 189: method argument error : valid arguments are : mkdir(string)",
                  "aql error 189: method argument error : valid arguments are : rmdir(string)",
                  "aql error 189: method argument error : valid arguments are : fremove(string)",
                  "aql error 189: method argument error : valid arguments are : "
                  "fcopy(string, string)",
                  "aql error 189: method argument error : valid arguments are : "
                  "display_error(string)",
                  "aql error 189: method argument error : valid arguments are : "
                  "display_warning(string)",
                  "aql error 189: method argument error : valid arguments are : "
                  "display_info(string)",
              }));
    // These functions bypass the interpreter's report: the mistake is heard only through the
    // message hook, and nothing is displayed.
    EXPECT_TRUE(reports.numbers.empty());
    EXPECT_EQ(interpreter.report.return_code, 0);
    EXPECT_TRUE(received.displays.empty());
}

TEST_F(AqlStandardEnvironment, CdChangesTheWorkingFolderThatWdAnswers)
{
    // A failed cd leaves the folder as it was, which the second wd shows.
    check({
        {"cd", {path("sub")}, "boolean true"},
        {"wd", {}, "string " + (root / "sub").string()},
        {"cd", {path("missing")}, "boolean false"},
        {"wd", {}, "string " + (root / "sub").string()},
        {"cd", {}, "invalid", 43},
        {"wd", {integer(1)}, "invalid", 45},
    });
    // The library's own working folder follows cd too, and ends in a slash, which the answer of wd
    // does not.
    EXPECT_EQ(fut_working_folder(), (root / "sub").string() + "/");
}

TEST_F(AqlStandardEnvironment, EnvironmentVariablesAreSetAndRead)
{
    ::unsetenv("TOLVIX_AQL_TEST");
    // The text is split at its first "=", so "a=b c" is the value. Without "=" or with an empty
    // name nothing is set and no error is reported, as the unchanged value shows; nothing after
    // "=" sets an empty string, which is not the same as an unset variable.
    check({
        {"getenv", {text("TOLVIX_AQL_TEST")}, "invalid"},
        {"putenv", {text("TOLVIX_AQL_TEST=a=b c")}, "invalid"},
        {"getenv", {text("TOLVIX_AQL_TEST")}, "string a=b c"},
        {"putenv", {text("TOLVIX_AQL_TEST")}, "invalid"},
        {"putenv", {text("=x")}, "invalid"},
        {"getenv", {text("TOLVIX_AQL_TEST")}, "string a=b c"},
        {"putenv", {text("TOLVIX_AQL_TEST=")}, "invalid"},
        {"getenv", {text("TOLVIX_AQL_TEST")}, "string "},
        {"getenv", {}, "invalid", 73},
        {"putenv", {integer(1)}, "invalid", 194},
    });
    ::unsetenv("TOLVIX_AQL_TEST");
}

TEST_F(AqlStandardEnvironment, SystemRunsTheCommandLineAndAnswersItsExitStatus)
{
    // The arguments are joined with blanks into one command line, so "exit" and 4 run as "exit 4".
    // The `test` commands answer 0 only if 1.5 and true are written as exactly that text. The
    // first argument must be a string.
    check({
        {"system", {text("exit 3")}, "integer 3"},
        {"system", {text("exit"), integer(4)}, "integer 4"},
        {"system", {text("test"), real(1.5), text("="), text("1.5")}, "integer 0"},
        {"system", {text("test"), boolean(true), text("="), text("true")}, "integer 0"},
        {"system", {}, "invalid", 34},
        {"system", {integer(1)}, "invalid", 34},
    });
}

TEST_F(AqlStandardEnvironment, SystemTakesAtMost27FurtherArguments)
{
    // The shell function writes the number of arguments it gets to a file. Of the 40 integers
    // passed, 27 arrive, and the call still answers 0.
    std::vector<aql_value> many = {text("f() { echo $# >" + (root / "count").string() + "; }; f")};
    for (int i = 0; i < 40; ++i)
        many.push_back(integer(i));
    EXPECT_EQ(describe(call("system", many)), "integer 0");
    EXPECT_EQ(contents(root / "count"), "27\n");
}

TEST_F(AqlStandardEnvironment, SwitchesOfTheInterpreter)
{
    // The verbose switch does not belong to the fixture's interpreter, so its value is kept here
    // and set again by the last case of the second table.
    const bool verbose = aql_verbose();
    check({
        {"return_code", {integer(7)}, "invalid"},
        {"error_response", {text("stop")}, "invalid"},
        {"verbose", {boolean(!verbose)}, "invalid"},
        {"short_messages", {boolean(true)}, "boolean false"},
        {"short_messages", {boolean(true)}, "boolean true"},
        {"short_messages", {integer(1)}, "invalid"},
        {"disable_messages", {}, "invalid"},
        {"break", {}, "invalid"},
    });
    EXPECT_EQ(interpreter.report.return_code, 7);
    EXPECT_EQ(interpreter.report.error_response, 1);
    EXPECT_EQ(aql_verbose(), !verbose);
    // short_messages answers the setting it replaces, hence false and then true; the call with an
    // integer changes nothing and reports no error.
    EXPECT_TRUE(interpreter.short_messages);
    EXPECT_TRUE(interpreter.messages_off);
    EXPECT_TRUE(interpreter.step_mode);
    // break without an argument turns step mode on with this default prompt; a text argument
    // replaces the prompt.
    EXPECT_EQ(interpreter.debug_prompt, "%f line %n : %l --- break > ");

    check({
        {"error_response", {text("continue")}, "invalid"},
        {"enable_messages", {}, "invalid"},
        {"break", {text("stop here> ")}, "invalid"},
        {"verbose", {boolean(verbose)}, "invalid"},
    });
    EXPECT_EQ(interpreter.report.error_response, 0);
    EXPECT_FALSE(interpreter.messages_off);
    EXPECT_EQ(interpreter.debug_prompt, "stop here> ");
    EXPECT_EQ(aql_verbose(), verbose);
}

TEST_F(AqlStandardEnvironment, SwitchesRefuseWrongArguments)
{
    check({
        {"return_code", {real(1)}, "invalid", 59},
        {"return_code", {}, "invalid", 59},
        {"error_response", {text("halt")}, "invalid", 61},
        {"error_response", {integer(1)}, "invalid", 61},
        {"verbose", {integer(1)}, "invalid", 39},
        {"break", {integer(1)}, "invalid", 38},
        {"break", {text("a"), text("b")}, "invalid", 38},
        {"enable_messages", {integer(1)}, "invalid", 188},
        {"disable_messages", {integer(1)}, "invalid", 188},
        {"memory_use", {integer(1)}, "invalid", 188},
        {"prompt", {}, "invalid", 36},
        {"close", {integer(1)}, "invalid", 62},
    });
    // Three functions share the number 188, so the text is checked to see that it names the one
    // called.
    EXPECT_NE(std::find(reports.texts.begin(), reports.texts.end(),
                        "aql error 188: memory_use argument error : no argument expected"),
              reports.texts.end());
    // The two refused break calls must not have turned step mode on.
    EXPECT_FALSE(interpreter.step_mode);
}

TEST_F(AqlStandardEnvironment, MemoryUseCountsThePools)
{
    // The amount depends on what else the process has allocated, so only its type and sign are
    // checked.
    const aql_value used = call("memory_use", {});
    ASSERT_TRUE(used.is(aql_type::integer));
    EXPECT_GE(used.integer(), 0);
}

TEST_F(AqlStandardEnvironment, DisplayedTextsGoToTheErrorDisplayHookWithLineBreaks)
{
    call("display_error", {text("one%two")});
    call("display_warning", {text("careful")});
    call("display_info", {text("50%")});
    // Each "%" becomes a line break, even at the end: "50%" arrives as "50" and an empty line. The
    // last number tells error, warning and info apart as 1, 2 and 3.
    EXPECT_EQ(received.displays, (std::vector<std::string>{"_memory_|0|one\ntwo||0|1",
                                                           "_memory_|0|careful||0|2",
                                                           "_memory_|0|50\n||0|3"}));
}

TEST_F(AqlStandardEnvironment, PromptShowsTheTextAndReadsNothing)
{
    EXPECT_EQ(describe(call("prompt", {text("Name? ")})), "invalid");
    // The recorded text has no suffix, so prompt passed no buffer and could not have read an
    // answer.
    EXPECT_EQ(received.prompts, std::vector<std::string>{"Name? "});
}

TEST_F(AqlStandardEnvironment, CloseReleasesTheCurrentInputData)
{
    auto data = std::make_unique<aql_input_data>();
    data->name = "data.txt";
    interpreter.input_data.push_back(std::make_unique<aql_input_data>());
    interpreter.input_data.push_back(std::move(data));
    // The interpreter owns the data through its list and this is only a pointer into it, so close
    // has to clear it when it removes the entry.
    interpreter.current_input = interpreter.input_data.back().get();

    // The second close finds no current input and does nothing; it must not take the unnamed entry
    // instead.
    check({{"close", {}, "invalid"}, {"close", {}, "invalid"}});
    EXPECT_EQ(interpreter.current_input, nullptr);
    ASSERT_EQ(interpreter.input_data.size(), 1u);
    EXPECT_TRUE(interpreter.input_data.front()->name.empty());
}

TEST_F(AqlStandardEnvironment, StringWritesTheValueAsTheOutputSinkDoes)
{
    // The arguments after the value are width, precision and format. A positive width aligns right
    // and a negative one left; precision 2 keeps two digits of 3.14159, giving "3.1" padded to 8
    // characters, and cuts a string to that many characters. A wrongly typed one reports 48, 47 or
    // 46 by its position, yet the value is still written; no argument or more than four give 49
    // and no text.
    check({
        {"string", {text("as it is")}, "string as it is"},
        {"string", {none}, "invalid"},
        {"string", {integer(12), integer(5)}, "string    12"},
        {"string", {integer(12), integer(-5)}, "string 12   "},
        {"string", {real(3.14159), integer(8), integer(2)}, "string      3.1"},
        {"string", {integer(255), integer(0), none, text("x")}, "string ff"},
        {"string", {text("abcdef"), integer(0), integer(3)}, "string abc"},
        {"string", {integer(12), none}, "string 12"},
        {"string", {integer(12), real(5)}, "string 12", 48},
        {"string", {integer(12), integer(0), text("2")}, "string 12", 47},
        {"string", {integer(12), integer(0), integer(0), integer(1)}, "string 12", 46},
        {"string", {}, "invalid", 49},
        {"string", {integer(1), integer(1), integer(1), text("g"), integer(1)}, "invalid", 49},
    });
}

} // namespace
