/*
 * Checks the printed folder listing, its heading and one line per entry, and the path and folder
 * handling around it. The fixture fills a folder below the test's root and installs its own
 * message texts, so the expected lines can be spelt out to the character. The listing and path
 * tests compare what free functions return, while the last two drive a C_drawing_overview and read
 * the outcome from overviewFolder() and from what the scripted shell recorded.
 */
#include "exchange/drawing_overview.h"

#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// A folder "zeichnungen" of the test's root, listed with messages 254, 255 and 498.
class DrawingOverviewTest : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the lines below need its root folder.
        TempDrawingTest::SetUp();
        // Messages 156 and 1484 are here for the print test, which expects their texts from the
        // shell.
        writeLib("messages_qt", "156\tnicht lesbar\n157\tVerzeichnis\n254\tVerzeichnis\n"
                                "255\tkeine Zeichnung\n498\tName Datum Format\n1484\tkein Drucker\n");
        folder = root / "zeichnungen";
        fs::create_directories(folder);
    }

    // Saves the current drawing under the name in the folder, on sheet A3 at 1:1, and answers
    // its save date.
    std::string saveDrawingNamed(const std::string &name)
    {
        settings().setSheetFormat(3);
        database->getHeader().setName("Welle");
        const std::string path = (folder / name).string();
        EXPECT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
        int status = 0;
        // The date is read back from the written file, so the expected entry does not depend on
        // the clock at the time of the comparison.
        C_instream in(path.c_str(), status);
        C_drawing_header header;
        header.retrieve(in, 0);
        return header.getDate().c_str();
    }

    Texts entryLines() const
    {
        // The heading takes five lines: stars, folder, stars, column names, stars. The iterator
        // arithmetic relies on at least that many being there.
        const Texts lines = overviewLines(folder.c_str());
        return Texts(lines.begin() + 5, lines.end());
    }

    fs::path folder;
    C_scripted_shell shell;
};

TEST_F(DrawingOverviewTest, AnEmptyFolderPrintsOnlyTheHeading)
{
    const std::string stars(132, '*');
    EXPECT_EQ(overviewLines(folder.c_str()),
              (Texts{stars, "Verzeichnis : " + folder.string(), stars, "Name Datum Format", stars}));
}

TEST_F(DrawingOverviewTest, EachEntryShowsItsDrawingHeaderOrWhatItIs)
{
    const std::string date = saveDrawingNamed("welle.kvd");
    // The listing shows only the first eight characters of the date, so a longer one is needed to
    // prove the cut.
    ASSERT_GT(date.size(), 8u) << "the save date holds a time";
    fs::create_directories(folder / "teile");
    std::ofstream(folder / "notiz.txt") << "keine Zeichnung\n";
    // These names sit at the edge of the 30-character name column: 29 characters get one dot as
    // filler, 30 get none.
    const std::string name30(30, 'n'), name29(29, 'm');
    std::ofstream(folder / name30) << "x";
    std::ofstream(folder / name29) << "x";
    const std::string dashes = "-------- ------  -------- ";

    // The entries are expected sorted by name, whatever order they were created in. "teile" has 5
    // characters and so 25 dots.
    EXPECT_EQ(entryLines(),
              (Texts{name29 + ". " + dashes + "keine Zeichnung",
                     name30 + " " + dashes + "keine Zeichnung",
                     "notiz.txt" + std::string(21, '.') + " " + dashes + "keine Zeichnung",
                     "teile" + std::string(25, '.') + " " + dashes + "Verzeichnis",
                     "welle.kvd" + std::string(21, '.') + " " + date.substr(0, 8) +
                         " DIN A3  1:1      Welle"}));
}

TEST_F(DrawingOverviewTest, ALongLineIsCutTo131Characters)
{
    const std::string name(200, 'l');
    std::ofstream(folder / name) << "x";
    const Texts lines = entryLines();
    ASSERT_EQ(lines.size(), 1u);
    // The name alone overruns the line, so neither the dashes nor the entry's kind are left.
    EXPECT_EQ(lines[0], name.substr(0, 131));
}

TEST_F(DrawingOverviewTest, PathsInsideTheProgramsFoldersTakeTheirPrefix)
{
    const std::string installation = expandPath("$").c_str();
    const std::string user = expandPath("~").c_str();
    struct Case
    {
        std::string path;
        const char *shortened;
    } cases[] = {
        {installation, "$"},
        {installation + "/lib", "$lib"},
        // The user folder lies inside the installation here: the installation comes first.
        {user + "/zeichnungen", "$user/zeichnungen"},
        {"/anderswo/teile", "/anderswo/teile"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(shortenPath(c.path.c_str()).c_str(), c.shortened) << c.path;
    // A null path gives an empty string.
    EXPECT_STREQ(shortenPath(nullptr).c_str(), "");
}

TEST_F(DrawingOverviewTest, TheChosenFolderIsTakenOnlyWhenItExists)
{
    C_drawing_overview overview;
    const C_string working = shortenPath(currentFolder().c_str());
    struct Case
    {
        const char *answer;
        // A missing relative folder falls back to the working folder, a missing absolute one to an
        // empty name; the call returns 0 in each case.
        std::string folder;
    } cases[] = {
        {"$lib", "$lib"},
        {"fehlt", working.c_str()},
        {"/fehlt/auch", ""},
    };
    for (const Case &c : cases) {
        shell.answer(c.answer);
        EXPECT_EQ(overview.chooseOverviewFolder(), 0);
        EXPECT_STREQ(overviewFolder().c_str(), c.folder.c_str()) << c.answer;
    }
    // At the third prompt the overview folder was still the working folder left by the second
    // answer, and that is the default offered.
    EXPECT_EQ(shell.defaults.back(), working.c_str());
}

TEST_F(DrawingOverviewTest, ThePrintListsTheFileCommandsFolderOrSaysWhyNot)
{
    fileFolders().baseFolder = folder.c_str();
    C_drawing_overview overview;
    EXPECT_EQ(overview.printOverview(), 0);
    EXPECT_STREQ(overviewFolder().c_str(), folder.c_str());
    // The whole list is compared, so a readable folder gives this one message and no other.
    EXPECT_EQ(shell.messages, Texts{"kein Drucker"});
    fileFolders().baseFolder = (root / "fehlt").c_str();
    EXPECT_EQ(overview.printOverview(), 0);
    // Messages accumulate across both prints, hence the look at the last one.
    EXPECT_EQ(shell.messages.back(), "nicht lesbar");
}

} // namespace
