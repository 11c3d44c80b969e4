/*
 * Checks how the information file of a drawing is found, how its text is decoded, and how the
 * values reach the title block. pdmInfoPath derives the file name, pdmFields picks the data line
 * and gives numbered texts, and unescapedPdmValue covers the escapes on its own. The last two
 * tests run D_pdm_info on a drawing's fields, which needs the drawing path set first.
 */
#include "modules/pdm/pdm_info.h"
#include "settings/file_folders.h"
#include "support/title_block_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// .kvd is added unless the name already ends in it, in capitals or not; another extension stays in
// front of it, so plate.dxf becomes plate.dxf.kvd.
TEST(PdmInfoPath, BelowTheDrawingsFolderOrBesideItNamedAfterTheDrawing)
{
    const struct
    {
        const char *drawing;
        bool beside;
        const char *info;
    } cases[] = {
        {"/work/plate.kvd", false, "/work/.wsm/.info/plate.kvd.pdminfo"},
        {"/work/plate.dxf", false, "/work/.wsm/.info/plate.dxf.kvd.pdminfo"},
        {"/work/PLATE.KVD", false, "/work/.wsm/.info/PLATE.KVD.pdminfo"},
        {"/work/plate", false, "/work/.wsm/.info/plate.kvd.pdminfo"},
        {"/work.d/plate", false, "/work.d/.wsm/.info/plate.kvd.pdminfo"},
        {"/work/plate.kvd", true, "/work/plate.kvd.pdminfo"},
        {"/work/plate.dxf", true, "/work/plate.dxf.kvd.pdminfo"},
        // without a folder the current one: never the root of the file system
        {"plate.kvd", false, ".wsm/.info/plate.kvd.pdminfo"},
        {"plate.kvd", true, "plate.kvd.pdminfo"},
        {"/plate.kvd", false, "/.wsm/.info/plate.kvd.pdminfo"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pdmInfoPath(c.drawing, c.beside), c.info) << c.drawing << " " << c.beside;
}

// Replacing one kind of escape after another would turn \\{at} into @, while a single scan gives
// \{at}. Unknown or unclosed escapes and a lone backslash at the end stay as they are.
TEST(PdmInfoValue, EscapesAreUndoneInOneScanFromTheLeft)
{
    const struct
    {
        const char *value;
        const char *text;
    } cases[] = {
        {"A\\{newline}B", "A\nB"},
        {"a\\\\b", "a\\b"},
        {"\\\\\\\\", "\\\\"},
        {"x\\{at}y\\{colon}z", "x@y:z"},
        // a backslash an escape gives starts no further escape
        {"\\\\{at}", "\\{at}"},
        {"\\\\{newline}", "\\{newline}"},
        {"\\{other} \\x", "\\{other} \\x"},
        {"end\\", "end\\"},
        {"\\{newline", "\\{newline"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(unescapedPdmValue(c.value), c.text) << c.value;
}

// The last data line counts; keys give the numbers the field texts of their names have, and an
// empty value is a blank.
TEST(PdmInfoFields, KeysOfTheLastDataLineGiveTheirFieldsInOrder)
{
    // Only lines with formatdata=3 are data lines, so the last line does not count. Entries with
    // an unknown key, text0, nam10 or too few parts are dropped. An escaped colon does not split
    // its value, and a part after the key is ignored.
    const std::string file =
        "formatdata=3@x:y:old:text1\n"
        "version=2\r\n"
        "formatdata=3@a:b:Plate:text1@a:b::text3@a:b:A\\{newline}B:textA@a:b:r1:ind2"
        "@a:b:c:change1@a:b:d:date8@a:b:n:nam9@a:b:f:feldA@a:b:u:unknown@a:b:zero:text0"
        "@a:b:nokey@@a:b:late:nam10@a:b:x\\{colon}y:text2:extra\r\n"
        "formatdata=2@a:b:not this:text1\n";
    // The order is that of the entries, not of the numbers. The last character of a key can be a
    // letter: textA gives 10.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "Plate"}, {3, " "},  {10, "A\nB"}, {32, "r1"}, {41, "c"},
        {58, "d"},    {69, "n"}, {19, "f"},    {2, "x:y"}};
    std::vector<std::pair<int, std::string>> read;
    for (const C_pdm_field &field : pdmFields(file))
        read.emplace_back(field.number, field.text);
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(pdmFields("no data line\nformatdata=2@a:b:v:text1\n").empty());
    EXPECT_TRUE(pdmFields("").empty());
}

TEST(PdmInfoFields, AtMostSeventyEntriesCountingTheFirst)
{
    // formatdata=3 is the first entry and the loop adds 69, so the entry for text2 is the 71st and
    // is dropped. Repeated keys are all kept.
    std::string line = "formatdata=3";
    for (int i = 0; i < 69; ++i)
        line += "@a:b:v:text1";
    line += "@a:b:late:text2";
    const std::vector<C_pdm_field> fields = pdmFields(line);
    ASSERT_EQ(fields.size(), 69u);
    EXPECT_EQ(fields.back().number, 1);
}

// A two-line field keeps the upper-left corner of its box; a one-line value only replaces the
// text; a field the drawing lacks is passed over.
TEST_F(TitleBlockTest, TheInformationFileFillsTheFieldsOfTheDrawing)
{
    C_field_text *title = field("text1", 100);
    C_field_text *two = field("text2", 80);
    C_field_text *blank = field("text3", 60);
    blank->setText("old\n");
    // Taken before the run, as the second line changes the box.
    const C_point upperLeft = two->getBoxCorners()[1];
    const std::filesystem::path info = root / "work" / ".wsm" / ".info";
    std::filesystem::create_directories(info);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(info / "plate.kvd.pdminfo")
        << "formatdata=3@a:b:Plate:text1@a:b:A\\{newline}B:text2@a:b::text3@a:b:gone:text9\n";
    fileFolders().drawingPath = (root / "work" / "plate.kvd").c_str();

    EXPECT_EQ(D_pdm_info().execute(0, ""), 0);
    EXPECT_STREQ(title->getText().c_str(), "Plate\n");
    EXPECT_STREQ(two->getText().c_str(), "A\nB\n");
    EXPECT_EQ(two->getParams().lineCount, 2);
    EXPECT_NEAR(two->getBoxCorners()[1].x, upperLeft.x, 1e-9);
    EXPECT_NEAR(two->getBoxCorners()[1].y, upperLeft.y, 1e-9);
    EXPECT_STREQ(blank->getText().c_str(), " \n");
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(TitleBlockTest, AMissingInformationFileIsReportedAndChangesNothing)
{
    C_field_text *title = field("text1", 100);
    title->setText("kept\n");
    fileFolders().drawingPath = (root / "plate.kvd").c_str();
    // A missing file still returns 0; only the message tells of it.
    EXPECT_EQ(D_pdm_info().execute(0, ""), 0);
    EXPECT_STREQ(title->getText().c_str(), "kept\n");
    // Has to hold before messages[0] may be read.
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_NE(shell.messages[0].find((root / ".wsm/.info/plate.kvd.pdminfo").string()),
              std::string::npos);
    EXPECT_NE(shell.messages[0].find("no information file"), std::string::npos);
}
