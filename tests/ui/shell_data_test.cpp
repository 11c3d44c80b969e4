#include "inputs/command_registry.h"
#include "controller/automaton.h"
#include "controller/system_function_registry.h"
#include "foundation/system_function.h"
#include "shell_data.h"
#include "support/program_tables.h"
#include "support/temp_installation.h"
#include "ui/menu_file.h"
#include "ui/startup.h"
#include "ui/tooltips.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path sourceTree = TOLVIX_TEST_SOURCE_DIR;

const char *const installedMenus[] = {"std", "prot", "bearb", "extra", "bemass", "passung", "datei",
                                     "system"};

// Commands whose factory may start nothing: 78 and 79 act at once while no further view is
// open; the fillet commands ask their radius first and start only with an answer; the symbol
// labels start only with a readable symbol drawing.
bool mayStartNothing(int command)
{
    for (int quiet : {78, 79, 22, 26, 55, 184, 286, 306, 112, 113})
        if (command == quiet)
            return true;
    return false;
}

std::string contents(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The menus, help files and cursors in the tree are what tools/make_shell_data makes of their
// sources: an entry added to a source but not generated fails here.
TEST(ShellData, TheInstalledFilesAreGeneratedFromTheirSources)
{
    const fs::path output = fs::path(::testing::TempDir()) / "shell_data";
    fs::remove_all(output);
    std::string error;
    ASSERT_TRUE(writeShellData((sourceTree / "tools" / "shell_data").string(), output.string(),
                               error))
        << error;
    int files = 0;
    for (const fs::directory_entry &file : fs::recursive_directory_iterator(output)) {
        if (!file.is_regular_file())
            continue;
        const fs::path relative = fs::relative(file.path(), output);
        EXPECT_EQ(contents(file.path()), contents(sourceTree / relative)) << relative;
        ++files;
    }
    EXPECT_GE(files, 2 + 32 + 10);
    fs::remove_all(output);
}

TEST(ShellData, EveryMenuReads)
{
    for (const char *name : installedMenus) {
        std::string bytes;
        ASSERT_TRUE(readMenuFile((sourceTree / "menu" / name).c_str(), bytes)) << name;
        for (bool left : {false, true}) {
            C_menu_contents menu;
            EXPECT_EQ(parseMenu(bytes, left, false, menu), 0) << name;
            EXPECT_FALSE(menu.entries.empty()) << name;
        }
    }
}

// The main menu reads the hidden state page "P_DIM" first: the fit class the fit menu shows
// pressed is chosen there too, so applying a fit works before that menu was ever opened.
TEST(ShellData, TheFitTheFitMenuShowsPressedIsChosenFromTheStart)
{
    const auto pressedEntries = [](const char *name) {
        std::string bytes;
        EXPECT_TRUE(readMenuFile((sourceTree / "menu" / name).c_str(), bytes)) << name;
        C_menu_contents menu;
        EXPECT_EQ(parseMenu(bytes, false, true, menu), 0) << name;
        std::vector<std::string> pressed;
        for (const C_menu_line &entry : menu.entries)
            if (entry.kind.c_str()[0] == 'R')
                pressed.push_back(std::to_string(entry.module) + " " +
                                  std::to_string(entry.command) + " " + entry.text.c_str());
        return pressed;
    };
    EXPECT_EQ(pressedEntries("passung"), std::vector<std::string>{"110 2 H7"});
    EXPECT_EQ(pressedEntries("P_DIM"), pressedEntries("passung"));
}

using ShellDataProgramTest = TempInstallation;

// Every entry of the installed menus calls a system function the program has (with function 20
// a command it has) and shows a help text. The commands that make folders as they start make
// them in the test's own user folder.
TEST_F(ShellDataProgramTest, EveryEntryCallsWhatTheProgramHas)
{
    setenv("TOLVIX", sourceTree.c_str(), 1);
    registerProgramTables();
    const auto functions = systemFunctionRegistry().build(nullptr);
    for (const char *name : installedMenus) {
        std::string bytes;
        ASSERT_TRUE(readMenuFile((sourceTree / "menu" / name).c_str(), bytes)) << name;
        C_menu_contents menu;
        ASSERT_EQ(parseMenu(bytes, false, false, menu), 0) << name;
        for (const C_menu_line &entry : menu.entries) {
            if (entry.module == 0)
                continue;
            const std::string call = std::string(name) + ": " + std::to_string(entry.module) +
                                     " " + std::to_string(entry.command);
            ASSERT_TRUE(entry.module > 0 && entry.module < systemFunctionCount) << call;
            EXPECT_NE(functions[size_t(entry.module)].function, nullptr) << call;
            if (entry.module == 20 && !mayStartNothing(entry.command)) {
                ASSERT_TRUE(entry.command >= 0 && entry.command < commandCount) << call;
                EXPECT_NE(std::unique_ptr<c_asm>(commandRegistry().create(entry.command)), nullptr)
                    << call;
            }
            EXPECT_STRNE(entryTooltip(entry.module, entry.command, entry.text.c_str(),
                                      entry.label.c_str())
                             .c_str(),
                         "?")
                << call;
        }
    }
}

TEST(ShellData, SourceErrorsNameTheirLine)
{
    const auto entryAt = [](const std::string &x) {
        return "entry T 20 1\nlabel x\nhelp h\nat " + x + " 0\nicon\n.X\nend\n";
    };
    const struct
    {
        std::string source;
        std::string error;
    } cases[] = {
        {"menu bad\nrows 41\n\nentry T 20 1\nlabel x\nat 0 0\nicon\n.X\nend\n",
         "bad.menu:4: an entry that calls a function has a help text"},
        {"menu bad\ncolumns 51\nrows 26\n" + entryAt("25") + entryAt("27"),
         "bad.menu:11: the entry lies outside the menu's columns and rows"},
        {"menu bad\ncolumns 51\nrows 26\n" + entryAt("25") + entryAt("25"),
         "bad.menu:11: two entries at one place"},
    };
    const fs::path sources = fs::path(::testing::TempDir()) / "shell_sources";
    for (const auto &c : cases) {
        fs::remove_all(sources);
        fs::create_directories(sources);
        std::ofstream(sources / "bad.menu") << c.source;
        std::string error;
        EXPECT_FALSE(writeShellData(sources.string(), (sources / "out").string(), error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    fs::remove_all(sources);
}
