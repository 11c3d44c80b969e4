#include "drafting/title_block/title_block_fields.h"
#include "annotation/annotation_classes.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/field_texts.h"
#include "support/golden_bytes.h"
#include "support/scripted_shell.h"
#include "support/title_block_drawing.h"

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
