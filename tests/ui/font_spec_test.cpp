#include "settings/paths.h"
#include "support/child_process.h"
#include "support/drawing_files.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "ui/font_spec.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

struct C_line_case
{
    const char *line;
    const char *name;
    float values[5];   // height, width factor, slant, character advance, line advance
};

// A fresh user folder and the installation's catalogue, for the messages.
class FontSpecFile : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        initUserFolder();
    }

    C_string path() const { return expandPath("~/defaults/fontspec.cfg"); }
};

} // namespace

// The numbers come from the end of the line, so a name may hold blanks; a line is taken as far
// as its numbers are sound, and never a NaN or a value an editor would not take.
TEST(FontSpecLine, NumbersFromTheEndAndSoundOnesOnly)
{
    const C_line_case cases[] = {
        {"DIN1 3.50 0.80 15.00 0.30 1.50", "DIN1", {3.5f, 0.8f, 15.0f, 0.3f, 1.5f}},
        {"DejaVu Sans 3.50 0.80 -15.00 0.30 1.50", "DejaVu Sans", {3.5f, 0.8f, -15.0f, 0.3f, 1.5f}},
        {"Font 2 3.50 0.80 15.00 0.30 1.50", "Font 2", {3.5f, 0.8f, 15.0f, 0.3f, 1.5f}},
        {"  wide\tname  3.5\t0.8 15 0.3 1.5", "wide\tname", {3.5f, 0.8f, 15.0f, 0.3f, 1.5f}},
        // an older file's short lines fill the fields from the height on
        {"std 5", "std", {5.0f, 1.0f, 0.0f, 0.2f, 1.0f}},
        {"std", "std", {2.5f, 1.0f, 0.0f, 0.2f, 1.0f}},
        {"", "", {2.5f, 1.0f, 0.0f, 0.2f, 1.0f}},
        // read as far as the numbers are sound
        {"std 3.5 nan 15 0.3 1.5", "std", {3.5f, 1.0f, 0.0f, 0.2f, 1.0f}},
        {"std 3.5 0.8 90 0.3 1.5", "std", {3.5f, 0.8f, 0.0f, 0.2f, 1.0f}},
        {"std 1e999 0.8 15 0.3 1.5", "std", {2.5f, 1.0f, 0.0f, 0.2f, 1.0f}},
        {"std -1 0.8 15 0.3 1.5", "std", {2.5f, 1.0f, 0.0f, 0.2f, 1.0f}},
        {"std 3.5 inf", "std", {3.5f, 1.0f, 0.0f, 0.2f, 1.0f}},
        {"std 3.5 0.8 15 0.3 11", "std", {3.5f, 0.8f, 15.0f, 0.3f, 1.0f}},
    };
    for (const C_line_case &c : cases) {
        const C_text_params style = fontSpecRecord(C_string(c.line));
        EXPECT_STREQ(style.font.c_str(), c.name) << c.line;
        const float read[5] = {style.height, style.widthFactor, style.slant, style.charAdvance,
                               style.lineAdvance};
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(read[i], c.values[i]) << c.line << " field " << i;
    }
}

TEST(FontSpecLine, ANameReadsBackWhenItHasTextAndNoLineBreak)
{
    EXPECT_TRUE(fontNameReadsBack("DejaVu Sans"));
    EXPECT_FALSE(fontNameReadsBack(""));
    EXPECT_FALSE(fontNameReadsBack(" \t "));
    EXPECT_FALSE(fontNameReadsBack("two\nlines"));
    EXPECT_FALSE(fontNameReadsBack("two\rlines"));
}

TEST_F(FontSpecFile, AtMostTwentyLinesAreReadEmptyOnesIncluded)
{
    std::ofstream out(path().c_str());
    for (int i = 0; i < 25; ++i)
        out << (i == 1 ? std::string() : "f" + std::to_string(i) + " 3.00") << "\n";
    out.close();
    const std::vector<C_text_params> records = readFontSpecFile(path().c_str());
    ASSERT_EQ(records.size(), 20u);
    EXPECT_STREQ(records[1].font.c_str(), "");
    EXPECT_STREQ(records[19].font.c_str(), "f19");
    EXPECT_FLOAT_EQ(records[19].height, 3.0f);
    EXPECT_TRUE(readFontSpecFile((root / "none.cfg").c_str()).empty());
}

// A name read never holds a line break, not even a lone carriage return.
TEST_F(FontSpecFile, ALoneCarriageReturnEndsALine)
{
    std::ofstream(path().c_str(), std::ios::binary) << "a 3\rb 4\r\nc 5\n";
    const std::vector<C_text_params> records = readFontSpecFile(path().c_str());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_STREQ(records[0].font.c_str(), "a");
    EXPECT_FLOAT_EQ(records[0].height, 3.0f);
    EXPECT_STREQ(records[1].font.c_str(), "b");
    EXPECT_STREQ(records[2].font.c_str(), "c");
}

// Rows without a name are left out without a word; a name that would not read back is left out
// too, and the caller learns of it. What is written reads back as it was.
TEST_F(FontSpecFile, TheRewriteKeepsTheNamedRowsAndTheyReadBack)
{
    C_scripted_shell shell;
    const std::vector<C_font_spec_row> rows = {
        {"DejaVu Sans", {3.5, 0.8, 15.0, 0.3, 1.5}},
        {"", {2.5, 1.0, 0.0, 0.2, 1.0}},
        {"   ", {2.5, 1.0, 0.0, 0.2, 1.0}},
        {"two\nlines", {2.5, 1.0, 0.0, 0.2, 1.0}},
        {" std ", {2.5, 1.0, -22.5, 0.2, 1.0}},
    };
    EXPECT_FALSE(writeFontSpecFile(path(), rows));
    EXPECT_EQ(fileText(path().c_str()),
              "DejaVu Sans 3.50 0.80 15.00 0.30 1.50\nstd 2.50 1.00 -22.50 0.20 1.00\n");
    const std::vector<C_text_params> back = readFontSpecFile(path().c_str());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_STREQ(back[0].font.c_str(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(back[0].slant, 15.0f);
    EXPECT_STREQ(back[1].font.c_str(), "std");
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(writeFontSpecFile(path(), {rows[0]}));
}

// A disk that fills up during the rewrite keeps the old file, and the user is told.
TEST_F(FontSpecFile, AFailedRewriteKeepsTheOldFile)
{
    const std::string old = "old 2.50 1.00 0.00 0.20 1.00\n";
    std::ofstream(path().c_str()) << old;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        C_scripted_shell shell;
        std::vector<C_font_spec_row> rows(20, {"a long font name", {2.5, 1.0, 0.0, 0.2, 1.0}});
        writeFontSpecFile(path(), rows);
        _exit(shell.messages.size() == 1 ? 0 : 1);
    }
    EXPECT_EQ(exitCodeWithin(child, std::chrono::seconds(60)), 0);
    EXPECT_EQ(fileText(path().c_str()), old);
}
