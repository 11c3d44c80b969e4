/*
 * Tests how aql programs are loaded and how messages reach the screen, a hook or the errmes
 * object. Programs are written to a scratch folder, and constructing an aql_interpreter on a path
 * reads them, leaving the outcome in report, program and include_table. Messages are then mostly
 * raised by calling aql_message with a pointer into a loaded text, from which file and line are
 * found. The hooks are global and take plain functions, so what they collect lies in
 * function-local static vectors that have to be cleared before use.
 */
#include "aql/program_files.h"
#include "aql/messages.h"
#include "aql/registries.h"
#include "aql/system.h"
#include "tree_dump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder and catches routed messages. The hook found at the start is put
// back at the end, so tests outside this fixture are not affected.
class AqlLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process reuse the same path, which TearDown empties by removing it.
        folder = fs::temp_directory_path() / ("aql_loading_" + std::to_string(::getpid()));
        fs::create_directories(folder / "sub");
        previousHook = aql_set_message_hook(record);
        routed().clear();
    }
    void TearDown() override
    {
        aql_set_message_hook(previousHook);
        fs::remove_all(folder);
    }

    // The name may contain "sub/", the only subfolder SetUp makes. The stream is a temporary, so
    // the text is flushed and the file closed before the path is returned to be read.
    std::string write(const std::string &name, const std::string &text)
    {
        const fs::path path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }

    // Static because record has no fixture object to write to. The texts outlive a test, hence the
    // clear in SetUp.
    static std::vector<std::string> &routed()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static void record(std::string_view text) { routed().emplace_back(text); }

    fs::path folder;
    aql_message_hook previousHook = nullptr;
};

TEST(AqlResolvePath, BangNamesLieInTheFolderOfTheFileBeingRead)
{
    // One separator after the bang is swallowed, so "!lib.aql" and "!/lib.aql" agree. A current
    // file without a folder leaves the bare name, and a name without a bang comes back unchanged
    // even when it is relative.
    const struct
    {
        const char *current;
        const char *name;
        const char *path;
    } cases[] = {
        {"/a/b/main.aql", "!lib.aql", "/a/b/lib.aql"},
        {"/a/b/main.aql", "!/lib.aql", "/a/b/lib.aql"},
        {"C:\\a\\main.aql", "!\\lib.aql", "C:\\a\\lib.aql"},
        {"main.aql", "!lib.aql", "lib.aql"},
        {"/a/b/main.aql", "lib.aql", "lib.aql"},
        {"/a/b/main.aql", "/x/lib.aql", "/x/lib.aql"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(aql_resolve_path(c.current, c.name), c.path) << c.current << " " << c.name;
}

TEST_F(AqlLoading, AProgramReadsItsIncludesRelativeToItsFolder)
{
    write("sub/lib.aql", "function twice(x) return (x * 2) end\ny = 1\n");
    // The include stands first, so y takes global slot G1 and x gets G2. The line after "end" is
    // not part of the program: z is missing from the dump below.
    const std::string main = write("sub/main.aql", "include !lib.aql\nx = twice(y)\nend\nz = 1\n");
    aql_interpreter interpreter(main, nullptr);
    ASSERT_EQ(interpreter.report.return_code, 0);
    ASSERT_TRUE(interpreter.program);
    aql_tree_dump dump;
    EXPECT_EQ(dump.statements(interpreter.program->body), "(set G1 1) (set G2 (call twice@0 y#G1))");
    EXPECT_EQ(interpreter.include_table.size(), 2u);
    // After the include has been read, the current path is the main file's again, not that of
    // lib.aql.
    EXPECT_EQ(interpreter.current_file_path, main);
}

TEST_F(AqlLoading, FailuresDropTheProgram)
{
    // A main file that cannot be opened gives -3, and so does the text starting with "key". Errors
    // within a program's text give -2, and a missing include counts among these.
    const struct
    {
        const char *text;   // null: no such file
        int return_code;
    } cases[] = {
        {nullptr, -3},
        {"key 1 2 \3 enciphered", -3},
        {"x = )\n", -2},
        {"include missing.aql\n", -2},
    };
    for (const auto &c : cases) {
        const std::string path = c.text ? write("p.aql", c.text) : (folder / "none.aql").string();
        aql_interpreter interpreter(path, nullptr);
        EXPECT_EQ(interpreter.report.return_code, c.return_code) << (c.text ? c.text : "missing");
        EXPECT_FALSE(interpreter.program);
    }
}

TEST_F(AqlLoading, TheHundredAndFirstFileIsNotRead)
{
    // The file includes itself, so only the limit on files ends the reading. The table holds
    // exactly aql_max_files entries, and the include that goes beyond it makes the load fail.
    write("self.aql", "include !self.aql\n");
    aql_interpreter interpreter((folder / "self.aql").string(), nullptr);
    EXPECT_EQ(interpreter.include_table.size(), aql_max_files);
    EXPECT_EQ(interpreter.report.return_code, -2);
}

TEST_F(AqlLoading, AMessageIsShownOnceAtItsPlaceWithFileAndLine)
{
    const std::string path = write("m.aql", "x = 1\ny = 2\n");
    aql_interpreter interpreter(path, nullptr);
    const char *second_line = interpreter.include_table[0]->text() + 6;
    // The code packs two numbers: 5 + 6 * 16384 = 98309, with severity 6 in the multiples of
    // 16384. The result is true just for the repeat; a different text at the same place is new and
    // is shown.
    EXPECT_FALSE(aql_message(interpreter, second_line, "aql error 5: text", 5 + 6 * 16384));
    EXPECT_TRUE(aql_message(interpreter, second_line, "aql error 5: text", 5 + 6 * 16384));
    EXPECT_FALSE(aql_message(interpreter, second_line, "aql error 6: other", 6 + 6 * 16384));
    EXPECT_EQ(routed(), (std::vector<std::string>{"*** " + path + " --- line 2 : aql error 5: text",
                                                  "*** " + path + " --- line 2 : aql error 6: other"}));

    routed().clear();
    aql_output_file devNull{"/dev/null", true};
    interpreter.error_output.record = &devNull;
    EXPECT_FALSE(aql_message(interpreter, second_line, "aql error 7: silent", 7));
    // The record is taken off again so that messages_off alone has to silence the next message.
    // Silenced messages return false, as they are no repeats.
    interpreter.error_output.record = nullptr;
    interpreter.messages_off = true;
    EXPECT_FALSE(aql_message(interpreter, second_line, "aql error 8: silent", 8));
    EXPECT_TRUE(routed().empty());
}

std::vector<std::string> &displayed()
{
    static std::vector<std::string> texts;
    return texts;
}
// Joins all arguments into one string so that a single comparison checks them together. An empty
// extra shows up as "::". The three texts must not be null, as strings are built from them.
void display(const char *file, int line, const char *text, const char *extra, int kind,
             int severity)
{
    displayed().push_back(std::string(file) + ":" + std::to_string(line) + ":" + text + ":" +
                          extra + ":" + std::to_string(kind) + ":" + std::to_string(severity));
}

TEST_F(AqlLoading, AnErrorDisplayHookShowsTheMessagesOfTheScreen)
{
    const std::string path = write("m.aql", "x = 1\ny = 2\n");
    aql_interpreter interpreter(path, nullptr);
    const char *second_line = interpreter.include_table[0]->text() + 6;
    displayed().clear();
    // The hook is global, so the previous one is kept and put back before the results are
    // compared.
    const aql_error_display_hook previous = aql_set_error_display_hook(display);
    EXPECT_FALSE(aql_message(interpreter, second_line, "aql error 5: text", 5 + 6 * 16384));
    EXPECT_TRUE(aql_message(interpreter, second_line, "aql error 5: text", 5 + 6 * 16384));
    // With short messages a repeated message is shown again, without its place.
    interpreter.short_messages = true;
    EXPECT_FALSE(aql_message(interpreter, second_line, "aql error 5: text", 5 + 6 * 16384));
    aql_output_file devNull{"/dev/null", true};
    interpreter.error_output.record = &devNull;
    EXPECT_FALSE(aql_message(interpreter, second_line, "aql error 7: silent", 7));
    aql_set_error_display_hook(previous);
    EXPECT_EQ(displayed(), (std::vector<std::string>{path + ":2:aql error 5: text::1:6",
                                                     "_memory_:0:aql error 5: text::1:6"}));
    // A display hook takes the place of the message hook; a message does not go to both.
    EXPECT_TRUE(routed().empty());
}

TEST_F(AqlLoading, AfterSendingTheErrorOutputToDevNullNoMessageIsShown)
{
    displayed().clear();
    const aql_error_display_hook previous = aql_set_error_display_hook(display);
    aql_interpreter interpreter(
        write("quiet.aql", "x = 1 / 0\nfile \"/dev/null\" error_output\ny = 1 / 0\n"), nullptr);
    EXPECT_EQ(interpreter.run(), -1);
    aql_set_error_display_hook(previous);
    EXPECT_EQ(displayed().size(), 1u);
    EXPECT_TRUE(routed().empty());
}

TEST_F(AqlLoading, ASecondInterruptBeforeTheProgramHasStoppedAsksToQuit)
{
    // This interpreter never runs, so nothing resets stop between the two interrupts. The first
    // only sets it, without a message; the second finds it set and sends the request to quit.
    aql_interpreter interpreter;
    aql_handle_interrupt(interpreter);
    EXPECT_EQ(interpreter.report.stop, 1);
    EXPECT_TRUE(routed().empty());
    aql_handle_interrupt(interpreter);
    ASSERT_EQ(routed().size(), 1u);
    EXPECT_NE(routed()[0].find("interrupted aql program - please quit"), std::string::npos);
}

// Fetches the errmes object by its predefined name and reads one attribute. Reading changes state:
// a part once answered is gone for the next call, so the order of calls in a test matters.
aql_value errmesAttribute(const char *name)
{
    aql_value errmes;
    aql_predefined_names("errmes", errmes);
    aql_value result;
    aql_get_attribute(&aql_errmes_type(), errmes, name, result);
    return result;
}

TEST_F(AqlLoading, ErrmesAnswersEachPartOfTheLastMessageOnce)
{
    aql_register_builtin_tables();
    const std::string path = write("e.aql", "x = 1\n\ny = 2\n");
    aql_interpreter interpreter(path, nullptr);
    const aql_entered entered(interpreter);
    aql_message(interpreter, interpreter.include_table[0]->text() + 7, "aql error 5: text",
                5 + 6 * 16384);
    EXPECT_EQ(errmesAttribute("text").string().view(), "aql error 5: text");
    // A text already read is answered as an empty string, while line, code and file become
    // invalid.
    EXPECT_EQ(errmesAttribute("text").string().view(), "");
    EXPECT_EQ(errmesAttribute("line").integer(), 3);
    EXPECT_TRUE(errmesAttribute("line").is(aql_type::invalid));
    EXPECT_EQ(errmesAttribute("code").integer(), 5 + 6 * 16384);
    EXPECT_TRUE(errmesAttribute("code").is(aql_type::invalid));
    EXPECT_EQ(errmesAttribute("file").string().view(), path);
    EXPECT_TRUE(errmesAttribute("file").is(aql_type::invalid));
}

// A nested program's message, read after that program ended, still knows where it was; also
// one that was shown before, whose place is found only when it is asked for.
TEST_F(AqlLoading, ErrmesAnswersWhereTheLastMessageWasAfterItsProgramEnded)
{
    aql_register_builtin_tables();
    const std::string path = write("e.aql", "x = 1\n\ny = 2\n");
    {
        aql_interpreter interpreter(path, nullptr);
        const aql_entered entered(interpreter);
        for (int shown = 0; shown < 2; ++shown)
            aql_message(interpreter, interpreter.include_table[0]->text() + 7,
                        "aql error 5: text", 5 + 6 * 16384);
    }
    // The interpreter has been destroyed by now, so the place has to be known without it.
    EXPECT_EQ(errmesAttribute("line").integer(), 3);
    EXPECT_EQ(errmesAttribute("file").string().view(), path);
    EXPECT_EQ(errmesAttribute("text").string().view(), "aql error 5: text");
    EXPECT_EQ(errmesAttribute("code").integer(), 5 + 6 * 16384);
}

// Does nothing, so that the time measured below contains no output.
void ignoreError(const char *, int, const char *, const char *, int, int) {}

// A program full of errors: each message is placed without counting through the text again
// and looking through all messages shown before.
TEST_F(AqlLoading, EachOfManyMessagesIsPlacedInShortTime)
{
    aql_register_builtin_tables();
    constexpr int lines = 30000;
    std::string program;
    for (int line = 0; line < lines; ++line)
        program += "x = 1\n";
    aql_interpreter interpreter(write("many.aql", program), nullptr);
    const aql_entered entered(interpreter);
    const aql_error_display_hook previous = aql_set_error_display_hook(ignoreError);
    const char *text = interpreter.include_table[0]->text();

    const auto start = std::chrono::steady_clock::now();
    // Offset 4 is the digit in each 6-character line, so a place within a line must be found too.
    // Every message has its own place and is therefore no repeat. Counting from the start each
    // time would pass about 90,000 characters per message, 2.7 billion in all.
    for (int line = 0; line < lines; ++line)
        aql_message(interpreter, text + 6 * line + 4, "aql error 126: text", 126 + 6 * 16384);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(errmesAttribute("line").integer(), lines);
    aql_message(interpreter, text + 6 * 99 + 4, "aql error 126: other", 5 + 6 * 16384);
    EXPECT_EQ(errmesAttribute("line").integer(), 100);
    aql_set_error_display_hook(previous);
    EXPECT_LT(took, std::chrono::seconds(2));
}

} // namespace
