/*
 * Checks path expansion, splitting, normalising, wildcard matching and whole-file reading against
 * real folders. The fixture makes a temporary folder the home folder, so paths with "~" land
 * inside it and expected results are built from folder(). The code under test remembers folders
 * between calls, which is why the fixture resets it before and after each test. The wildcard tests
 * work on strings alone and need no fixture.
 */
#include "aql/files.h"
#include "support/environment_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace {

// A fresh temporary folder as HOME; the remembered folders start anew.
class AqlFiles : public ::testing::Test
{
protected:
    // mkdtemp replaces the six X in the pattern in place, so the pattern holds the real folder
    // name afterwards.
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "aql-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Results are compared with root as text. If the temporary folder is reached through a
        // symbolic link, only its canonical form equals what normalising returns.
        root = std::filesystem::canonical(pattern);
        setenv("HOME", root.c_str(), 1);
        // The reset follows setenv so that the next question for the home folder reads the new
        // HOME.
        fut_reset();
    }
    void TearDown() override
    {
        // Forgets the folders before they are deleted, so that a later test does not get a path
        // that is gone.
        fut_reset();
        std::filesystem::remove_all(root);
    }
    // The name is relative to root, and its folder must exist. Binary mode keeps zero bytes and
    // line ends as given.
    void write(const std::filesystem::path &file, const std::string &bytes) const
    {
        std::ofstream(root / file, std::ios::binary) << bytes;
    }
    // Ends in a slash, as the expanded prefixes do, so names can be appended directly.
    std::string folder() const { return root.string() + "/"; }

    std::filesystem::path root;
    // Constructed before SetUp changes HOME, and lists each variable that the tests here set or
    // unset.
    EnvironmentGuard environment{"HOME", "HOMEDRIVE", "HOMEPATH"};
};

} // namespace

TEST_F(AqlFiles, PrefixesStandForTheirFolders)
{
    std::filesystem::create_directories(root / "prog" / "sub");
    fut_set_lib(folder() + "std");
    // The ".." is resolved when "#" is expanded: "#x" becomes prog/x. The folder sub is created
    // above so that the path can be walked.
    fut_set_program_path(folder() + "prog/sub/../main.aql");
    struct Case
    {
        std::string path;
        std::string expanded;
    };
    // A prefix counts only as the first character, so "lib/~x" stays as it is. Separators of both
    // kinds behind it are swallowed: "~//\x" becomes folder() + "x". A bare "+" ends in a slash
    // although the library was set without one.
    const Case cases[] = {
        {"", ""},
        {"~/lib/x.aql", folder() + "lib/x.aql"},
        {"~\\lib/x.aql", folder() + "lib/x.aql"},
        {"~//\\x", folder() + "x"},
        {"~", folder()},
        {"+", folder() + "std/"},
        {"+x.aql", folder() + "std/x.aql"},
        {"#x", folder() + "prog/x"},
        {"lib/~x", "lib/~x"},
        {"/abs/x", "/abs/x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fut_expand_path(c.path), c.expanded) << c.path;

    // A program path given with the prefix itself stands beside the executable.
    fut_set_program_path("#/main.aql");
    // On Linux /proc/self/exe is a link to the running program, here the test binary.
    EXPECT_EQ(fut_expand_path("#x"),
              std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/x");
}

TEST_F(AqlFiles, TheHomeFolderComesFromHomeOrTheDriveAndPath)
{
    // Without HOME the drive and path are joined, backslashes become slashes and a final slash is
    // added.
    unsetenv("HOME");
    setenv("HOMEDRIVE", "C:", 1);
    setenv("HOMEPATH", "\\Users\\anna", 1);
    EXPECT_EQ(fut_home_folder(), "C:/Users/anna/");

    // The first answer is remembered, so the missing HOMEDRIVE shows only after a reset. HOMEPATH
    // alone is not enough, and the current folder "./" is the answer.
    fut_reset();
    unsetenv("HOMEDRIVE");
    EXPECT_EQ(fut_home_folder(), "./");
}

TEST_F(AqlFiles, TheStandardLibraryRefusesEmptyAndRecursivePathsAndDefaultsToTheProgramFolder)
{
    // Needed first, because the default library "#" is the folder of the program.
    fut_set_program_path(folder() + "main.aql");
    ::testing::internal::CaptureStdout();
    fut_set_lib("");
    // "+" itself stands for the library folder, so a library path starting with it would refer to
    // itself. Both refused calls leave the library unset, which leads to the default below.
    fut_set_lib("+x");
    EXPECT_EQ(fut_get_lib(), folder());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Can't set empty or recursive standard library path \"\"\n"
              "Can't set empty or recursive standard library path \"+x\"\n"
              "ERROR (internal): fut_get_lib() called before std_lib was set.\n"
              "                  Using default: '#'\n");

    fut_set_lib("~/aql");
    EXPECT_EQ(fut_get_lib(), folder() + "aql/");
}

TEST_F(AqlFiles, PathsSplitAtTheLastSeparator)
{
    struct Case
    {
        const char *path;
        std::string folder;
        const char *name;
    };
    // The last separator of either kind splits, and the folder part keeps its own separators. A
    // trailing one is dropped first: "a/b/" gives "a" and "b". With no separator the folder is
    // ".", while "/c" leaves it empty.
    const Case cases[] = {
        {"a/b/c.aql", "a/b", "c.aql"},  {"a\\b/c", "a\\b", "c"}, {"a/b\\c", "a/b", "c"},
        {"a/b/", "a", "b"},             {"c.aql", ".", "c.aql"}, {"/c", "", "c"},
        {"~/c", root.string(), "c"},
    };
    for (const Case &c : cases) {
        std::string folderPart, name;
        ASSERT_TRUE(fut_get_dirname_basename(c.path, folderPart, name)) << c.path;
        EXPECT_EQ(folderPart, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
    std::string folderPart, name;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(fut_get_dirname_basename("", folderPart, name));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR: fut_get_dirname_basename(): input name has length null\n");
}

TEST_F(AqlFiles, NormalisingResolvesFoldersWithoutLeavingTheWorkingFolder)
{
    std::filesystem::create_directories(root / "a" / "b");
    // The link leads to a/b, so "link/.." is a when the link is followed. Cancelling the names as
    // text would give root/b, which does not exist.
    std::filesystem::create_symlink(root / "a" / "b", root / "link");
    const std::filesystem::path before = std::filesystem::current_path();
    std::string result;
    EXPECT_TRUE(fut_normalize_dirname("~/a/b/../b/.", result, true));
    EXPECT_EQ(result, folder() + "a/b");
    // Like entering the folder: the link is followed before "..".
    EXPECT_TRUE(fut_normalize_dirname(folder() + "link/../b", result, true));
    EXPECT_EQ(result, folder() + "a/b");
    // With false as the last argument only the folder must exist: x.aql is not created, yet it
    // stays in the result.
    EXPECT_TRUE(fut_normalize_dirname("~/a/./b/x.aql", result, false));
    EXPECT_EQ(result, folder() + "a/b/x.aql");

    // A failing call must leave the result untouched. A missing folder, a missing parent and a
    // plain file used as a folder are tried.
    result = "kept";
    EXPECT_FALSE(fut_normalize_dirname("~/missing", result, true));
    EXPECT_FALSE(fut_normalize_dirname("~/missing/x.aql", result, false));
    write("file", "x");
    EXPECT_FALSE(fut_normalize_dirname("~/file", result, true));
    EXPECT_EQ(result, "kept");
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(AqlFiles, TheWorkingFolderIsReadAgainOnRequest)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(root);
    EXPECT_EQ(fut_working_folder(), folder());
    std::filesystem::create_directory(root / "sub");
    std::filesystem::current_path(root / "sub");
    // Still the old folder, since the first answer is remembered. fut_getcwd reads it again.
    EXPECT_EQ(fut_working_folder(), folder());
    EXPECT_EQ(fut_getcwd(), folder() + "sub/");
    // Must happen before TearDown deletes the folder the process stands in.
    std::filesystem::current_path(before);
}

TEST(AqlWildcard, StarsTakeOneOrMoreCharactersAndNoneOnlyAtTheEnd)
{
    struct Case
    {
        const char *name;
        const char *pattern;
        bool matches;
        const char *captured;
    };
    // The captured text joins what the stars took, in order: for "*.*" on "a.b.c" the first takes
    // "a.b" and the second "c", giving "a.bc". "abc*" matches "abc" because the name is used up
    // there, whereas "a*c" on "ac" would need an empty star in the middle.
    const Case cases[] = {
        {"abc", "a*", true, "bc"},
        {"abc", "a*c", true, "b"},
        {"abc", "abc*", true, ""},
        {"abc", "abc", true, ""},
        {"ac", "a*c", false, ""},
        {"abc", "ab", false, ""},
        {"ab", "abc", false, ""},
        {"abcdef", "ab*f", true, "cde"},
        {"abcbc", "a*c", true, "bcb"},          // the first star takes as much as it can
        {"a.b.c", "*.*", true, "a.bc"},
        {"", "*", true, ""},
        {"", "", true, ""},
        {"x", "", false, ""},
        {"file.aql", "*.aql", true, "file"},
        {".aql", "*.aql", false, ""},
    };
    for (const Case &c : cases) {
        // The old content shows that a match replaces the text, even with an empty capture.
        std::string captured = "old";
        EXPECT_EQ(aql_wildcard_match(c.name, c.pattern, &captured), c.matches)
            << c.name << " ~ " << c.pattern;
        if (c.matches) {
            EXPECT_EQ(captured, c.captured) << c.name << " ~ " << c.pattern;
        }
        EXPECT_EQ(aql_wildcard_match(c.name, c.pattern), c.matches);
    }
}

TEST(AqlWildcard, ManyStarsOnALongNameAnswerAtOnce)
{
    const std::string name(3000, 'a');
    // There is no b to find, so a matcher that tried each way of sharing 3000 characters among 40
    // stars would practically not end.
    EXPECT_FALSE(aql_wildcard_match(name, std::string(40, '*') + "b"));
    EXPECT_TRUE(aql_wildcard_match(name, "a*a*a*a*a*a*a*a*a*a*"));
}

TEST_F(AqlFiles, WholeFilesAreReadWithZerosAroundTheText)
{
    // The explicit length keeps the zero byte and the y behind it; a plain literal would stop at
    // the zero.
    write("prog.aql", std::string("x = 1\0y", 7));
    write("empty.aql", "");
    const fut_file file("~/prog.aql");
    EXPECT_EQ(file.path(), folder() + "prog.aql");
    ASSERT_NE(file.text(), nullptr);
    EXPECT_EQ(file.size(), 7);
    EXPECT_EQ(std::string(file.text(), 7), std::string("x = 1\0y", 7));
    // Four zero bytes stand before the text and one behind it, so looking back a few bytes from
    // the start stays within the buffer.
    for (int back = 1; back <= 4; ++back)
        EXPECT_EQ(file.text()[-back], '\0');
    EXPECT_EQ(file.text()[7], '\0');

    // An empty file gives an empty text and a missing one gives null, so null tells the two apart.
    // A folder counts as empty.
    const fut_file empty(folder() + "empty.aql");
    ASSERT_NE(empty.text(), nullptr);
    EXPECT_STREQ(empty.text(), "");
    EXPECT_EQ(empty.size(), 0);

    EXPECT_EQ(fut_file("~/missing.aql").text(), nullptr);

    const fut_file folderRead("~");
    ASSERT_NE(folderRead.text(), nullptr);
    EXPECT_STREQ(folderRead.text(), "");
}
