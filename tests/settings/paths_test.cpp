/*
 * Exercises how the user, installation and administrator folders follow from environment
 * variables, how names with the prefixes ~, $ and ! become paths, and how the ring of format
 * buffers hands out its results. The path cases use a fixture that builds a throw-away folder
 * tree, sets the variables and clears the process-wide folders. Since those folders are fixed at
 * first use, a test sets its variables before the first expansion and calls resetFolders() to have
 * them read again. The formatting cases need no folder tree.
 */
#include "foundation/format_ring.h"
#include "settings/paths.h"
#include "support/environment_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder holding home, user, installation and administrator folders; the environment
// points at it and the process-wide folders start unset.
class PathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TempDir follows TMPDIR, which the tests change: take it before the first change.
        static const std::string base = ::testing::TempDir();
        std::string pattern = base + "tolvix-paths-XXXXXX";
        // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer that
        // belongs to this test.
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "home");
        fs::create_directories(root / "install");
        setenv("HOME", at("home").c_str(), 1);
        setenv("TOLVIX", at("install").c_str(), 1);
        setenv("TMPDIR", root.c_str(), 1);
        unsetenv("KVD_USERDIR");
        unsetenv("ZIDUVI_HOME");
        unsetenv("TOLVIX_HOME");
        // Comes after the variables are set, so that the next lookup takes its folders from them.
        resetFolders();
    }
    void TearDown() override
    {
        fs::remove_all(root);
        resetFolders();
    }

    // The name must be relative: joining an absolute path would discard the root. The result is a
    // temporary, so at(...).c_str() holds only within the full expression.
    std::string at(const char *name) const { return (root / name).string(); }

    void makeFile(const std::string &name) const
    {
        fs::create_directories(fs::path(name).parent_path());
        std::ofstream(name) << "x";
    }

    fs::path root;
    // As a member it is constructed before SetUp changes a variable and destroyed after TearDown.
    EnvironmentGuard environment{"HOME", "TOLVIX", "TMPDIR", "KVD_USERDIR", "ZIDUVI_HOME",
                                 "TOLVIX_HOME", "PATH"};
};

TEST_F(PathsTest, UserFolderIsCreatedWithItsDefaultsFolder)
{
    struct Case
    {
        const char *userDir;     // KVD_USERDIR relative to the root, or null for unset
        const char *expected;    // the user folder relative to the root
    };
    const Case cases[] = {
        {nullptr, "home/Tolvix"},
        {"", "home/Tolvix"},
        {"users/anna/tolvix", "users/anna/tolvix"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // Each row needs its own reset, because the row before has already set the user folder.
        resetFolders();
        // Three states are told apart: null unsets the variable, "" sets it to an empty value,
        // other text becomes a path below the root. Unset and empty must both give the folder
        // below HOME.
        if (c.userDir)
            setenv("KVD_USERDIR", *c.userDir ? at(c.userDir).c_str() : "", 1);
        else
            unsetenv("KVD_USERDIR");
        // Asking for the folder must not set it up: it stays unset and empty until
        // initUserFolder() runs.
        EXPECT_FALSE(isUserFolderSet());
        EXPECT_STREQ(userFolder().c_str(), "");

        initUserFolder();

        EXPECT_TRUE(isUserFolderSet());
        EXPECT_EQ(userFolder(), at(c.expected).c_str());
        EXPECT_TRUE(fs::is_directory(at(c.expected) + "/defaults"));
        EXPECT_STREQ(std::getenv("TOLVIX_HOME"), at(c.expected).c_str());
        EXPECT_STREQ(std::getenv("HOME"), at("home").c_str());
    }
}

TEST_F(PathsTest, InitUserFolderKeepsAnExistingFolder)
{
    makeFile(at("home/Tolvix/defaults/Pdefaults"));
    initUserFolder();
    EXPECT_TRUE(fs::exists(at("home/Tolvix/defaults/Pdefaults")));
}

TEST_F(PathsTest, ExpandPathJoinsThePrefixFolder)
{
    setenv("ZIDUVI_HOME", at("site").c_str(), 1);
    initUserFolder();
    const std::string user = at("home/Tolvix");
    const std::string installation = at("install");
    const std::string administrator = at("site") + "/Tolvix";
    struct Case
    {
        const char *path;
        std::string expected;
    };
    // A prefix counts only as the first character, so "/abs/~x" stays unchanged. "$lib" and "$/x"
    // both get exactly one slash after the folder.
    const Case cases[] = {
        {"~", user},
        {"$", installation},
        {"!", administrator},
        {"~/defaults/Pdefaults", user + "/defaults/Pdefaults"},
        {"$lib/messages_qt", installation + "/lib/messages_qt"},
        {"$/x", installation + "/x"},
        {"!lib", administrator + "/lib"},
        {"plain/name.kvd", "plain/name.kvd"},
        {"/abs/~x", "/abs/~x"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expandPath(c.path), c.expected.c_str()) << c.path;
}

TEST_F(PathsTest, TildeBeforeInitialisationSetsUpTheUserFolder)
{
    EXPECT_EQ(expandPath("~/x"), (at("home/Tolvix") + "/x").c_str());
    EXPECT_TRUE(isUserFolderSet());
    EXPECT_TRUE(fs::is_directory(at("home/Tolvix/defaults")));
}

TEST_F(PathsTest, AdministratorFolderFollowsZiduviHome)
{
    struct Case
    {
        const char *value;   // null for unset
        std::string expected;
    };
    // With or without a trailing slash the result has a single separator. An unset or empty
    // variable falls back to the installation folder.
    const Case cases[] = {
        {"/srv/site/", "/srv/site/Tolvix"},
        {"/srv/site", "/srv/site/Tolvix"},
        {nullptr, at("install")},
        {"", at("install")},
    };
    for (const Case &c : cases) {
        resetFolders();
        if (c.value)
            setenv("ZIDUVI_HOME", c.value, 1);
        else
            unsetenv("ZIDUVI_HOME");
        EXPECT_EQ(expandPath("!"), c.expected.c_str()) << (c.value ? c.value : "(unset)");
    }
}

TEST_F(PathsTest, FoldersAreFixedByTheFirstExpansion)
{
    setenv("ZIDUVI_HOME", "/srv/one", 1);
    // Even a name without a prefix fixes the folders, so the changes to the variables below come
    // too late.
    expandPath("x");
    setenv("TOLVIX", "/elsewhere", 1);
    setenv("ZIDUVI_HOME", "/srv/two", 1);
    EXPECT_EQ(expandPath("$"), at("install").c_str());
    EXPECT_EQ(expandPath("!"), "/srv/one/Tolvix");
}

TEST_F(PathsTest, UnsetTolvixFindsTheLibraryBesideTheProgramAndExportsIt)
{
    unsetenv("TOLVIX");
    C_string lib = expandPath("$lib");
    const char *exported = std::getenv("TOLVIX");
    ASSERT_NE(exported, nullptr);
    EXPECT_STRNE(exported, "/");
    EXPECT_EQ(lib, (std::string(exported) + "/lib").c_str());
    EXPECT_TRUE(fs::is_directory(lib.c_str()));
}

TEST_F(PathsTest, SearchPathTakesAbsoluteNamesAsTheyAre)
{
    C_string found;
    // An absolute name gives 1 although no such file exists; the result does not tell that the
    // file is there. "$lib/missing" becomes absolute by expansion and skips the list in the same
    // way.
    EXPECT_EQ(searchPath("/no/such/file", "~lib,!lib,$lib", found), 1);
    EXPECT_EQ(found, "/no/such/file");
    EXPECT_EQ(searchPath("$lib/missing", "~lib", found), 1);
    EXPECT_EQ(found, (at("install") + "/lib/missing").c_str());
}

TEST_F(PathsTest, SearchPathTriesTheListInOrder)
{
    setenv("ZIDUVI_HOME", at("site").c_str(), 1);
    const std::string user = at("home/Tolvix") + "/lib/config";
    const std::string site = at("site") + "/Tolvix/lib/config";
    const std::string installation = at("install") + "/lib/config";
    C_string found;

    // With no file anywhere the result is 0, and found still holds the last candidate of the list.
    // The files are then made from the last folder to the first, so each new one must win over
    // those already there.
    EXPECT_EQ(searchPath("config", "~lib,!lib,$lib", found), 0);
    EXPECT_EQ(found, installation.c_str());

    makeFile(installation);
    EXPECT_EQ(searchPath("config", "~lib,!lib,$lib", found), 1);
    EXPECT_EQ(found, installation.c_str());

    makeFile(site);
    EXPECT_EQ(searchPath("config", "~lib,!lib,$lib", found), 1);
    EXPECT_EQ(found, site.c_str());

    makeFile(user);
    EXPECT_EQ(searchPath("config", "~lib,!lib,$lib", found), 1);
    EXPECT_EQ(found, user.c_str());
}

TEST_F(PathsTest, SearchPathWithAnEmptyListGivesTheName)
{
    C_string found;
    EXPECT_EQ(searchPath("relative/name", "", found), 0);
    EXPECT_EQ(found, "relative/name");
}

TEST_F(PathsTest, FindInFoldersLooksInUserThenInstallationThenAdministrator)
{
    setenv("ZIDUVI_HOME", at("site").c_str(), 1);
    const std::string site = at("site") + "/Tolvix/datatranslator/dwgout.cfg";
    const std::string installation = at("install") + "/datatranslator/dwgout.cfg";
    const std::string user = at("home/Tolvix") + "/datatranslator/dwgout.cfg";
    C_string found;

    // The leading blank of the folder name does not appear in the path. A failed search leaves the
    // administrator path, the last one tried here, whereas the lists above end with the
    // installation folder.
    EXPECT_EQ(findInFolders(" datatranslator", "dwgout.cfg", found), 0);
    EXPECT_EQ(found, site.c_str());

    makeFile(site);
    EXPECT_EQ(findInFolders(" datatranslator", "dwgout.cfg", found), 1);
    EXPECT_EQ(found, site.c_str());

    makeFile(installation);
    EXPECT_EQ(findInFolders(" datatranslator", "dwgout.cfg", found), 1);
    EXPECT_EQ(found, installation.c_str());

    makeFile(user);
    EXPECT_EQ(findInFolders(" datatranslator", "dwgout.cfg", found), 1);
    EXPECT_EQ(found, user.c_str());
}

// Processes that look for the user's copy of a configuration file at once each find it whole:
// the copy is made under another name and only then takes the file's name.
TEST_F(PathsTest, UserDefaultsFileIsFoundWholeByProcessesCopyingItAtOnce)
{
    const std::string installed = at("install/lib/large.cfg");
    fs::create_directories(fs::path(installed).parent_path());
    // 32 << 20 is 33554432 bytes, which makes a copy take long enough for the processes to
    // overlap; a partial copy shows by its size.
    const std::string text(32 << 20, 'x');
    std::ofstream(installed, std::ios::binary) << text;
    initUserFolder();
    for (int round = 0; round < 3; ++round) {
        fs::remove(at("home/Tolvix/defaults/large.cfg"));
        // The children start together once the pipe is closed.
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 8; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                char none = 0;
                close(start[1]);
                // read returns 0 only when every write end is closed, including the copies that
                // the other children inherited. No child therefore gets past this loop before all
                // eight are forked.
                while (read(start[0], &none, 1) > 0) {
                }
                const C_string copy = userDefaultsFile("large.cfg");
                std::error_code error;
                // _exit leaves the child without running the parent's test clean-up. If file_size
                // fails it returns the largest value instead of throwing, which differs from the
                // text size and gives status 1.
                _exit(fs::file_size(copy.c_str(), error) == text.size() ? 0 : 1);
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
    }
    EXPECT_EQ(fs::file_size(at("home/Tolvix/defaults/large.cfg")), text.size());
    // One entry means that no intermediate copy stays behind in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(at("home/Tolvix/defaults")),
                            fs::directory_iterator()),
              1);
}

TEST(FormatRing, ElevenCallsReuseTheFirstBuffer)
{
    resetFolders();
    const char *first = ringSprintf("%d", 0);
    // Nine more calls must leave the first text alone, and the eleventh call gets its buffer back.
    // A result therefore lasts for nine further calls, wherever in the ring the test starts.
    for (int i = 1; i < 10; ++i) {
        const char *later = ringSprintf("%d", i);
        EXPECT_NE(later, first);
        EXPECT_STREQ(first, "0");
    }
    const char *eleventh = ringSprintf("%s-%d", "again", 10);
    EXPECT_EQ(eleventh, first);
    EXPECT_STREQ(first, "again-10");
}

TEST(FormatRing, LongTextIsCutToTheBuffer)
{
    const std::string longText(70000, 'x');
    const char *result = ringSprintf("%s", longText.c_str());
    // 49999 characters and the closing null fill 50000 bytes; the rest of the 70000 is dropped.
    EXPECT_EQ(std::strlen(result), 49999u);
    // The neighbouring buffer is untouched.
    EXPECT_STREQ(ringSprintf("next"), "next");
    EXPECT_EQ(std::strlen(result), 49999u);
}

} // namespace

TEST_F(PathsTest, FilesOfTheThreeFoldersAreListedUserFirstEachSortedWithoutCase)
{
    setenv("ZIDUVI_HOME", at("site").c_str(), 1);
    initUserFolder();
    // Plain byte order would put "Beta" before "alpha", so these names show that case is ignored.
    makeFile(at("home/Tolvix/menu/zeta"));
    makeFile(at("home/Tolvix/menu/Beta"));
    makeFile(at("home/Tolvix/menu/alpha"));
    fs::create_directories(at("home/Tolvix/menu/unterordner"));
    makeFile(at("site/Tolvix/menu/verwaltung"));
    makeFile(at("install/menu/std"));
    const std::string list = at("liste.txt");
    auto listed = [&list] {
        std::ifstream in(list);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };

    listFilesInFolders("menu", list.c_str());
    EXPECT_EQ(listed(), "~menu/alpha\n~menu/Beta\n~menu/zeta\n!menu/verwaltung\n$menu/std\n")
        << "no sub-folders";

    // No reset follows, yet the administrator entries must vanish at once. The installation folder
    // must not be listed a second time in their place, although "!" falls back to it.
    unsetenv("ZIDUVI_HOME");
    listFilesInFolders("menu", list.c_str());
    EXPECT_EQ(listed(), "~menu/alpha\n~menu/Beta\n~menu/zeta\n$menu/std\n")
        << "no administrator folder without ZIDUVI_HOME";

    // The lines of the previous call must be gone. listed() also gives an empty string when the
    // file cannot be opened.
    listFilesInFolders("fehlt", list.c_str());
    EXPECT_EQ(listed(), "") << "missing folders list nothing";
}
