/*
 * Checks how messages leave the program, how error texts are built, what a folder listing holds
 * and how commands and the system's identity are answered. Output is observed through a recording
 * hook or by capturing the standard streams, and folders are built fresh for the listing. The
 * message hook is shared by the whole process, so the test that installs it also removes it.
 */
#include "aql/system.h"

#include "value_makers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

// Answers an empty path when no folder could be made, which the caller has to check before
// building names below it.
std::filesystem::path freshFolder()
{
    std::string pattern = ::testing::TempDir() + "aql-system-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// Reads until next() answers null and copies each entry. Sorting by name makes fixed indexes
// usable, and a folder that cannot be opened gives an empty list.
std::vector<aql_dir_entry> listing(const std::filesystem::path &folder)
{
    std::vector<aql_dir_entry> entries;
    auto directory = aql_directory::open(folder.c_str());
    if (!directory)
        return entries;
    while (const aql_dir_entry *entry = directory->next())
        entries.push_back(*entry);
    std::sort(entries.begin(), entries.end(),
              [](const aql_dir_entry &a, const aql_dir_entry &b) { return a.name < b.name; });
    return entries;
}

} // namespace

TEST(AqlSystem, MessagesReachTheInstalledHookAndStandardErrorOtherwise)
{
    // The list of heard messages outlives a test, so it is emptied before anything is compared
    // with it.
    heardMessages.clear();
    // Setting a hook answers the one it replaces: null here, and hearMessage when it is taken out
    // below.
    EXPECT_EQ(aql_set_message_hook(&hearMessage), nullptr);
    aql_message_routine("memory size flag overwritten in mem_free");
    // No operand is given, so the %s stays in the message as it stands.
    aql_diagnostic(nullptr, 189, 6, "method argument error : valid arguments are : %s");
    EXPECT_EQ(heardMessages, (std::vector<std::string>{
                         "memory size flag overwritten in mem_free",
                         "aql error 189: method argument error : valid arguments are : %s"}));

    EXPECT_EQ(aql_set_message_hook(nullptr), &hearMessage);
    ::testing::internal::CaptureStderr();
    // Without a hook the text goes to standard error with a line feed added, while the hook
    // received it without one.
    aql_message_routine("still out of memory");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "still out of memory\n");
}

TEST(AqlSystem, TheFormatterGivesTheNumberAndTheTextWithItsOperand)
{
    struct Case
    {
        int number;
        const char *format;
        const char *operand;
        const char *text;
    };
    // The second row has an operand but no %s to take it, so "x.aql" does not appear in the text.
    const Case cases[] = {
        {144, "comparing incompatible types %s", ":  integer & string ",
         "aql error 144: comparing incompatible types :  integer & string "},
        {31, "cannot open AQL file", "x.aql", "aql error 31: cannot open AQL file"},
        // Only the first %s is the operand; a % from the operand is left alone.
        {7, "%s and %s", "100%d", "aql error 7: 100%d and %s"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(aql_format_message(nullptr, c.number, 6, c.format, c.operand), c.text);
    EXPECT_EQ(aql_format_message(nullptr, 11, 6, "invalid argument to sqrt"),
              "aql error 11: invalid argument to sqrt");
}

TEST(AqlSystem, DiagnosticPrintWritesPercentSignsAsTheyAre)
{
    ::testing::internal::CaptureStdout();
    // The text is written as data. Used as a printf format, "%s" without an argument would be
    // undefined behaviour.
    aql_diagnostic_print("file 100%s.aql\n");
    aql_diagnostic_print("second %d line\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "file 100%s.aql\nsecond %d line\n");
}

TEST(AqlSystem, AFolderListingHasEveryEntryWithItsFlags)
{
    const std::filesystem::path folder = freshFolder();
    ASSERT_FALSE(folder.empty());

    EXPECT_EQ(aql_directory::open((folder / "missing").c_str()), nullptr);

    std::vector<aql_dir_entry> entries = listing(folder);
    // A size mismatch ends the test here, before the indexes below could reach past the list.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, ".");
    EXPECT_EQ(entries[1].name, "..");
    EXPECT_TRUE(entries[0].is_directory);

    std::filesystem::create_directory(folder / "sub");
    std::ofstream(folder / ".hidden") << "x";
    std::ofstream(folder / "locked") << "x";
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read);
    // In byte order the dot sorts before letters, so the new entries follow "." and ".." as
    // .hidden, locked and sub at 2, 3 and 4.
    entries = listing(folder);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[2].name, ".hidden");
    EXPECT_TRUE(entries[2].hidden);
    EXPECT_FALSE(entries[2].is_directory);
    EXPECT_EQ(entries[3].name, "locked");
    // The superuser may write despite the missing write permission, so the flag is expected only
    // when the test runs as another user.
    EXPECT_EQ(entries[3].read_only, geteuid() != 0);
    EXPECT_FALSE(entries[3].hidden);
    EXPECT_EQ(entries[4].name, "sub");
    EXPECT_TRUE(entries[4].is_directory);
    EXPECT_FALSE(entries[4].read_only);

    std::filesystem::remove_all(folder);
}

TEST(AqlSystem, TheShellRunsCommandsAndTheSystemIdentifiesItself)
{
    EXPECT_EQ(aql_shell_command("exit 0"), 0);
    // Only a result other than zero is required, so the way the exit code 3 is passed on is left
    // open.
    EXPECT_NE(aql_shell_command("exit 3"), 0);
    const aql_system_identity identity = aql_system_identification();
    EXPECT_EQ(identity.sysname, "Linux");
    EXPECT_FALSE(identity.nodename.empty());
    EXPECT_FALSE(identity.machine.empty());
}
