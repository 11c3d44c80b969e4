#include "actions/pdm_info.h"
#include "actions/title_block_fields.h"
#include "annotation/annotation_classes.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/field_texts.h"
#include "support/golden_bytes.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The strings one after the other as the drawing file writes them.
std::string drawingStrings(const std::vector<std::string> &strings)
{
    std::string bytes;
    for (const std::string &text : strings) {
        const Bytes written = text16(text);
        bytes.append(written.begin(), written.end());
    }
    return bytes;
}

// A drawing of the test's own with a small catalogue for the messages.
class TitleBlockTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "251\tnot written\n1279\tno information file\n"
                                "1457\tno answer\n");
        registerAnnotationElements();
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    C_field_text *field(const char *name, double y)
    {
        return addFieldText(*database, name, C_point(10, y));
    }

    C_scripted_shell shell;
};

// Texts through the exchange with the title-block program; each test puts its own program first
// on PATH.
class TitleBlockExchangeTest : public TitleBlockTest
{
protected:
    void SetUp() override
    {
        TitleBlockTest::SetUp();
        std::filesystem::create_directories(bin);
        setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);
        temp = tempFolder().c_str();
    }

    // A "schriftkopf" that keeps a copy of the exchange file, writes the answer bytes when
    // there are any and exits with the code.
    void installProgram(const std::string &answer, int exitCode)
    {
        std::ofstream(root / "answer", std::ios::binary) << answer;
        std::ofstream script(bin / "schriftkopf");
        script << "#!/bin/sh\ncp '" << exchangePath() << "' '" << (root / "seen").string()
               << "'\n";
        if (!answer.empty())
            script << "cp '" << (root / "answer").string() << "' '" << answerPath() << "'\n";
        script << "exit " << exitCode << "\n";
        script.close();
        std::filesystem::permissions(bin / "schriftkopf", std::filesystem::perms::owner_all);
    }
    std::string exchangePath() const { return temp + "/kvd_schriftkopf.dat"; }
    std::string answerPath() const { return temp + "/kvd_schriftkopf_neu.dat"; }
    int run() { return D_title_block_file().execute(0, ""); }

    const EnvironmentGuard path{{"PATH"}};
    std::filesystem::path bin = root / "bin";
    std::string temp;
};

} // namespace

TEST(TitleBlockText, ABackslashAndNTypedGiveABlankAndALineBreak)
{
    const struct
    {
        const char *typed;
        const char *text;
    } cases[] = {{"Welle\\nlang", "Welle \nlang"},
                 {"a\\n\\nb", "a \n \nb"},
                 {"\\n", " \n"},
                 {"no break\\", "no break\\"},
                 {"C:\\new", "C: \new"},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_STREQ(withTypedLineBreaks(c.typed).c_str(), c.text) << c.typed;
}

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
    const std::string file =
        "formatdata=3@x:y:old:text1\n"
        "version=2\r\n"
        "formatdata=3@a:b:Plate:text1@a:b::text3@a:b:A\\{newline}B:textA@a:b:r1:ind2"
        "@a:b:c:change1@a:b:d:date8@a:b:n:nam9@a:b:f:feldA@a:b:u:unknown@a:b:zero:text0"
        "@a:b:nokey@@a:b:late:nam10@a:b:x\\{colon}y:text2:extra\r\n"
        "formatdata=2@a:b:not this:text1\n";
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
    const C_point upperLeft = two->getBoxCorners()[1];
    const std::filesystem::path info = root / "work" / ".wsm" / ".info";
    std::filesystem::create_directories(info);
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
    EXPECT_EQ(D_pdm_info().execute(0, ""), 0);
    EXPECT_STREQ(title->getText().c_str(), "kept\n");
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_NE(shell.messages[0].find((root / ".wsm/.info/plate.kvd.pdminfo").string()),
              std::string::npos);
    EXPECT_NE(shell.messages[0].find("no information file"), std::string::npos);
}

// The program sees the fields 1 to 49, a blank for each the drawing lacks; its answer fills the
// fields, five sharp s empty one, a longer text keeps the box's upper-left corner. The answer
// goes, the exchange file stays.
TEST_F(TitleBlockExchangeTest, TheProgramsAnswerFillsTheFields)
{
    C_field_text *first = field("text1", 100);
    first->setText("Plate\n");
    C_field_text *second = field("text2", 80);
    second->setText("two\nlines\n");
    C_field_text *emptied = field("text3", 60);
    emptied->setText("old\n");
    C_field_text *beyond = field("nam1", 40);
    beyond->setText("61\n");
    const C_point upperLeft = first->getBoxCorners()[1];
    std::vector<std::string> answer(49, "");
    answer[0] = "Shaft with a long name";
    answer[1] = "2";
    answer[2] = "\xDF\xDF\xDF\xDF\xDF";
    installProgram(drawingStrings(answer), 0);

    EXPECT_EQ(run(), 0);
    std::vector<std::string> sent(49, " ");
    sent[0] = "Plate";
    sent[1] = "two\nlines";
    sent[2] = "old";
    EXPECT_EQ(fileText(root / "seen"), drawingStrings(sent));
    EXPECT_STREQ(first->getText().c_str(), "Shaft with a long name\n");
    EXPECT_NEAR(first->getBoxCorners()[1].x, upperLeft.x, 1e-9);
    EXPECT_NEAR(first->getBoxCorners()[1].y, upperLeft.y, 1e-9);
    EXPECT_STREQ(second->getText().c_str(), "2\n");
    EXPECT_STREQ(emptied->getText().c_str(), "");
    EXPECT_STREQ(beyond->getText().c_str(), "61\n");
    EXPECT_FALSE(std::filesystem::exists(answerPath()));
    EXPECT_TRUE(std::filesystem::exists(exchangePath()));
    EXPECT_TRUE(shell.messages.empty());
}

// No program, a failed run, an answer short of 49 strings, or none but a stale one from an
// earlier run: the user is told and the title block stays.
TEST_F(TitleBlockExchangeTest, WithoutAWholeAnswerTheTitleBlockStaysAndTheUserIsTold)
{
    C_field_text *first = field("text1", 100);
    first->setText("Plate\n");
    const std::string whole = drawingStrings(std::vector<std::string>(49, "new"));
    const struct
    {
        const char *what;
        bool program;
        std::string answer;
        int exitCode;
        bool stale;
    } cases[] = {
        {"no program", false, "", 0, false},
        {"failed run", true, whole, 1, false},
        {"short answer", true, whole.substr(0, 40), 0, false},
        {"stale answer", true, "", 0, true},
    };
    for (const auto &c : cases) {
        shell.messages.clear();
        std::filesystem::remove(bin / "schriftkopf");
        if (c.program)
            installProgram(c.answer, c.exitCode);
        if (c.stale)
            std::ofstream(answerPath(), std::ios::binary) << whole;
        EXPECT_EQ(run(), 0) << c.what;
        EXPECT_STREQ(first->getText().c_str(), "Plate\n") << c.what;
        EXPECT_EQ(shell.messages, std::vector<std::string>{"no answer"}) << c.what;
        EXPECT_FALSE(std::filesystem::exists(answerPath())) << c.what;
    }
}
