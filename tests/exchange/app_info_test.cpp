/*
 * Tests the side file written for a drawing: where it lies, how template lines are filled in, how
 * number and index are read from the drawing's name, and the file command that writes it. The two
 * line functions edit a string in place; the sheet one also tells whether the line is kept. The
 * command tests run from template and drawing header to the written file and the messages shown.
 */
#include "exchange/app_info.h"

#include "database/drawing_header.h"
#include "exchange/file_commands.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(PdmSideFile, LiesInTheInfoFolderBelowTheDrawingsFolder)
{
    // A name that ends in .kvd, in either case, is kept; to the others .kvd is added, so the files
    // of 4711_B.dwg and 4711_B.kvd do not collide. With beside set, the .wsm/.info folders are
    // left out.
    struct Case
    {
        const char *drawing;
        bool beside;
        const char *file;
    } cases[] = {
        {"/pdm/4711_B.kvd", false, "/pdm/.wsm/.info/4711_B.kvd.appinfo"},
        {"/pdm/4711_B.KVD", false, "/pdm/.wsm/.info/4711_B.KVD.appinfo"},
        {"/pdm/4711_B.dwg", false, "/pdm/.wsm/.info/4711_B.dwg.kvd.appinfo"},
        {"/pdm/4711", false, "/pdm/.wsm/.info/4711.kvd.appinfo"},
        // A name without a folder stays in the current folder, never the root.
        {"4711.kvd", false, ".wsm/.info/4711.kvd.appinfo"},
        {"/pdm/4711.kvd", true, "/pdm/4711.kvd.appinfo"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pdmSideFilePath(c.drawing, "appinfo", c.beside), c.file) << c.drawing;
}

TEST(AppInfoSheetLine, TheFirstA3BecomesTheSheetSizeAndAFreeFormatDropsTheLine)
{
    // The size replaces the digit of the first A3, so 1 gives A1; -1 stands for a free format. A
    // line without an A3 is kept even then.
    struct Case
    {
        const char *line;
        int size;
        bool kept;
        const char *result;
    } cases[] = {
        {"format=A3", 1, true, "format=A1"},
        {"A3 und A3", 0, true, "A0 und A3"},
        {"format=A3", 3, true, "format=A3"},
        {"format=A3", -1, false, ""},
        {"application=Tolvix", -1, true, "application=Tolvix"},
    };
    for (const Case &c : cases) {
        std::string line = c.line;
        EXPECT_EQ(appInfoSheetLine(line, c.size), c.kept) << c.line << " " << c.size;
        if (c.kept) {
            EXPECT_EQ(line, c.result);
        }
    }
}

TEST(PdmDocument, NumberBeforeTheFirstUnderscoreIndexAfterItNeitherWithTheExtension)
{
    // Folder and last extension go first, then the first underscore splits the rest: 47_1_B.x.kvd
    // becomes 47_1_B.x, and that 47 and 1_B.x. Without an underscore the index is empty.
    struct Case
    {
        const char *drawing;
        const char *number;
        const char *index;
    } cases[] = {
        {"/pdm/4711_B.kvd", "4711", "B"},
        {"/pdm/4711.kvd", "4711", ""},
        {"4711_B", "4711", "B"},
        {"/pdm.alt/47_1_B.x.kvd", "47", "1_B.x"},
        {"/pdm/_B.kvd", "", "B"},
    };
    for (const Case &c : cases) {
        const C_pdm_document document = pdmDocumentOf(c.drawing);
        EXPECT_EQ(document.number, c.number) << c.drawing;
        EXPECT_EQ(document.index, c.index) << c.drawing;
    }
}

// The contact word is matched first, so its own "A3" stays; a short number fills the "A3" alone.
TEST(AppInfoDocumentLine, TheContactWordTakesNumberAndIndexAnA3TheFirstTwoCharacters)
{
    // One replacement is made per line: in "A3 A3" the first becomes 47, from 4711, and the second
    // stays.
    struct Case
    {
        const char *line;
        const char *number;
        const char *result;
    } cases[] = {
        {"contact=PDMA3@CONTACT; A3", "4711", "contact=4711@B; A3"},
        {"series=A3 A3", "4711", "series=47 A3"},
        {"series=A3", "7", "series=7"},
        {"application=Tolvix", "4711", "application=Tolvix"},
    };
    for (const Case &c : cases) {
        std::string line = c.line;
        appInfoDocumentLine(line, {c.number, "B"});
        EXPECT_EQ(line, c.result) << c.line;
    }
}

// File command 107 over the drawing named "pdm/4711_B.kvd" in the temporary folder.
class AppInfoCommandTest : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        TempDrawingTest::SetUp();
        writeLib("messages_qt", "1281\tnot written\n1286\tno template\n1289\tno name\n"
                                "1290\twritten:\n");
        // The first line ends in CR LF and the second in LF; the written file is expected with LF
        // alone.
        writeLib("cdb_or.appinfo", "application=Tolvix\r\nformat=A3\n");
        drawing = root / "pdm" / "4711_B.kvd";
        fileFolders().quickSaveName = drawing.c_str();
    }
    void TearDown() override
    {
        resetFileFolders();
        TempDrawingTest::TearDown();
    }
    void setSheet(int size)
    {
        settings().setSheetFormat(size);
        database->getHeader().setFromSettings(settings());
    }
    void setFreeFormat() { database->getHeader().setFreeFormat(C_box(0, 0, 500, 300)); }

    std::filesystem::path drawing;
    C_filecommands commands{nullptr};
    C_scripted_shell shell;
};

TEST_F(AppInfoCommandTest, WritesTheTemplateWithTheSheetSizeAndSaysWhere)
{
    setSheet(1);
    // The command returns 0 on failure as well, so success shows in the file and the message.
    EXPECT_EQ(commands.execute(107, ""), 0);
    const auto written = root / "pdm" / ".wsm" / ".info" / "4711_B.kvd.appinfo";
    EXPECT_EQ(fileText(written), "application=Tolvix\nformat=A1\n");
    EXPECT_EQ(shell.messages, std::vector<std::string>{"written:\n" + written.string()});

    // The second run replaces the file instead of adding to it, and the format line is gone.
    setFreeFormat();
    EXPECT_EQ(commands.execute(107, ""), 0);
    EXPECT_EQ(fileText(written), "application=Tolvix\n");
}

TEST_F(AppInfoCommandTest, AMissingNameOrTemplateIsReported)
{
    fileFolders().quickSaveName = "";
    EXPECT_EQ(commands.execute(107, ""), 0);
    fileFolders().quickSaveName = drawing.c_str();
    std::filesystem::remove(root / "lib" / "cdb_or.appinfo");
    EXPECT_EQ(commands.execute(107, ""), 0);
    // The shell is not cleared between the runs, so both messages stand in order: the empty name
    // first, then the removed template.
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"no name", "no template"}));
    EXPECT_FALSE(std::filesystem::exists(root / "pdm" / ".wsm" / ".info" / "4711_B.kvd.appinfo"));
}

} // namespace
