#include "devices/shortcuts.h"

#include "settings/settings.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Binding lines with the cases of the line syntax; the comments say what each line shows.
const char shortcutFixture[] =
    "# Testbelegung\n"
    "#Kommentar\t70\t1\t2\tkeine Belegung\n"   // a comment adds nothing, whatever follows
    "\n"
    "Zurueck\t8\t21\t0\tText mit Blanks\tzweiter Text\n"
    "Vor\t\t\t16\t10\t148\n"                   // a run of tabs is one separator
    "nur Code\t65\n"                           // number and code of the line before, no text
    "Null\t0\t30\t31\tkeine\n"                 // code 0 binds nothing ...
    "geerbt\t66\n"                             // ... but its number and code are kept
    "kein Wert\tabc\t40\t41\n"                 // a code that is not a number binds nothing
    "doppelt\t8\t99\t99\tnie\n"                // the first binding of a code wins
    "zu gross\t4294967304\t50\t51\n"           // beyond an int: no binding, not button 8
    "CRLF\t16777268\t7\t8\tF5\r\n";

class ShortcutsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        settings().setShortcutsOn(1);
    }
    void TearDown() override
    {
        resetShortcuts();
        TempInstallation::TearDown();
    }

    fs::path userFile() const { return root / "user" / "defaults" / "shortcuts.cfg"; }

    void writeUserFile(const std::string &text) const
    {
        fs::create_directories(userFile().parent_path());
        std::ofstream(userFile(), std::ios::binary) << text;
    }
};

TEST_F(ShortcutsTest, BindingLinesGiveEntriesInFileOrderAndTheFirstOfACodeWins)
{
    writeUserFile(shortcutFixture);
    readShortcuts();

    const struct
    {
        int code;
        int number;
        int argument;
        const char *text;
    } expected[] = {
        {8, 21, 0, "Text mit Blanks"},
        {16, 10, 148, nullptr},
        {65, 10, 148, nullptr},
        {66, 30, 31, nullptr},
        {16777268, 7, 8, "F5"},
    };
    EXPECT_EQ(shortcutCount(), 6);  // the second binding of 8 counts but never fires
    for (const auto &entry : expected) {
        SCOPED_TRACE(entry.code);
        const C_shortcut *shortcut = findShortcut(entry.code);
        ASSERT_NE(shortcut, nullptr);
        EXPECT_EQ(shortcut->number, entry.number);
        EXPECT_EQ(shortcut->argument, entry.argument);
        EXPECT_EQ(shortcut->text, entry.text);
    }
    for (int unbound : {0, 70, 1, 4})
        EXPECT_EQ(findShortcut(unbound), nullptr) << unbound;
}

TEST_F(ShortcutsTest, BindingsBeyondTheFiftiethAreIgnored)
{
    std::string text = "# viele\n";
    for (int n = 1; n <= 60; ++n)
        text += "Taste\t" + std::to_string(1000 + n) + "\t21\t" + std::to_string(n) + "\n";
    writeUserFile(text);
    readShortcuts();

    EXPECT_EQ(shortcutCount(), maxShortcuts);
    ASSERT_NE(findShortcut(1050), nullptr);
    EXPECT_EQ(findShortcut(1050)->argument, 50);
    EXPECT_EQ(findShortcut(1051), nullptr);
}

TEST_F(ShortcutsTest, ReadingAgainReplacesTheTable)
{
    writeUserFile("a\t8\t1\t2\n");
    readShortcuts();
    writeUserFile("b\t16\t3\t4\n");
    readShortcuts();

    EXPECT_EQ(shortcutCount(), 1);
    EXPECT_EQ(findShortcut(8), nullptr);
    EXPECT_NE(findShortcut(16), nullptr);
}

TEST_F(ShortcutsTest, SwitchedOffTheFileIsNeitherReadNorConsulted)
{
    writeUserFile("a\t8\t1\t2\n");
    settings().setShortcutsOn(0);
    readShortcutsWhenOn();
    EXPECT_EQ(shortcutCount(), 0);

    settings().setShortcutsOn(1);
    readShortcutsWhenOn();
    EXPECT_NE(findShortcut(8), nullptr);
    settings().setShortcutsOn(0);
    EXPECT_EQ(findShortcut(8), nullptr);
}

TEST_F(ShortcutsTest, AMissingUserFileIsCopiedFromTheInstallation)
{
    writeLib("shortcuts.cfg", "# Vorgabe\nVor\t16\t21\t0\n");
    readShortcuts();

    EXPECT_TRUE(fs::exists(userFile()));
    ASSERT_NE(findShortcut(16), nullptr);
    EXPECT_EQ(findShortcut(16)->number, 21);
}

TEST_F(ShortcutsTest, NoFileAnywhereGivesAnEmptyTable)
{
    readShortcuts();
    EXPECT_EQ(shortcutCount(), 0);
    EXPECT_FALSE(fs::exists(userFile()));

    fs::create_directories(userFile());  // a folder in the file's place cannot be read
    readShortcuts();
    EXPECT_EQ(shortcutCount(), 0);
}

TEST_F(ShortcutsTest, TheInstalledFileBindsTheBackButtonToARedraw)
{
    fs::copy_file(fs::path(TOLVIX_TEST_LIB) / "shortcuts.cfg", root / "lib" / "shortcuts.cfg");
    readShortcuts();

    EXPECT_EQ(shortcutCount(), 1);
    const C_shortcut *back = findShortcut(8);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->number, 21);
    EXPECT_EQ(back->argument, 0);
}

} // namespace
