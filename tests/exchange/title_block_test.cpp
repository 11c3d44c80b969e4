/*
 * Checks how a title block is filled and inserted. importTitleBlock takes a DXF template and a
 * file of tab-separated pairs, replaces lines of the template, hands the result to the converter
 * registered as "dxfin" and puts the drawing it delivers into the open one as a group. The
 * converter here is a lambda that keeps the text it was given and answers with a drawing saved in
 * the set-up, so no DXF has to be read. Failures show in the shell's messages and in missing
 * groups, not in the returned number.
 */
#include "exchange/converters.h"

#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "support/drawing_files.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A title block "kopf.dxf" and a drawing with one line that the converter "dxfin" delivers for
// it; the converter keeps the filled DXF text it was given.
class TitleBlockTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "49\tnicht vorhanden\n1090\tkein Schriftkopf\n");
        newDrawing();
        database->add(new CLINE(C_point(0, 0), C_point(180, 0)));
        ASSERT_EQ(saveDrawing(path("kopf.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
        // The line now lives only in the saved file. Tests begin with an empty drawing, so a group
        // found at its top can only come from an import.
        newDrawing();
        write("kopf.dxf", "TEXT\nDATUM\nNAME und DATUM\nZEICHNER\n");
        registerConverter("dxfin", [this](const C_string &source, const C_string &target) {
            filled = fileText(source.c_str());
            fs::copy_file(path("kopf.kvd"), target.c_str(), fs::copy_options::overwrite_existing);
            return 0;
        });
    }
    void TearDown() override
    {
        // The converter's lambda captures the fixture, which is gone after the test, so it must
        // not stay registered.
        registerConverter("dxfin", nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    std::string path(const char *name) const { return (root / name).string(); }
    void write(const char *name, const std::string &text) const
    {
        std::ofstream(root / name, std::ios::binary) << text;
    }
    int import(const char *substitutions)
    {
        write("ersetzen.txt", substitutions);
        return commands.importTitleBlock(C_string(path("kopf.dxf").c_str()),
                                         C_string(path("ersetzen.txt").c_str()));
    }
    // The groups at the top of the drawing with their names.
    std::vector<std::string> groupNames() const
    {
        std::vector<std::string> names;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *member = members.next())
            if (auto *group = dynamic_cast<C_group *>(member))
                names.push_back(group->getName().c_str());
        return names;
    }

    C_scripted_shell shell;
    C_filecommands commands{nullptr};
    std::string filled;
};

// The line "NAME und DATUM" holds two texts to find. In the first case DATUM is listed before
// NAME, so the whole line becomes 01.12.2013 and not Schulz. In the second the '#' in its
// replacement drops the DATUM pair, so the same line falls to NAME and becomes Schulz, without the
// carriage return that ended the pair.
TEST_F(TitleBlockTest, EachLineHoldingATextToFindBecomesTheLineOfTheFirstSuchText)
{
    const struct
    {
        const char *name;
        const char *substitutions;
        const char *filled;
    } cases[] = {
        {"a line holding two texts takes the first one listed",
         "ZEICHNER\tMeier\nDATUM\t01.12.2013\nNAME\tSchulz\n",
         "TEXT\n01.12.2013\n01.12.2013\nMeier\n"},
        {"a line with '#' is a comment, also in the replacement",
         "# Kopf\nDATUM\t#01.12.2013\nNAME\tSchulz\r\n",
         "TEXT\nDATUM\nSchulz\nZEICHNER\n"},
        {"an empty line is no pair", "\n\t\nZEICHNER\tMeier\n",
         "TEXT\nDATUM\nNAME und DATUM\nMeier\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(import(c.substitutions), 0) << c.name;
        EXPECT_EQ(filled, c.filled) << c.name;
    }
    // The cases share one drawing and an import does not replace an earlier title block, so three
    // runs leave three groups of the same name.
    EXPECT_EQ(groupNames(), std::vector<std::string>(3, "XX_HEAD"));
    EXPECT_TRUE(shell.messages.empty());
}

// UNUSED0 to UNUSED99 use up the hundred places without matching a line. The ZEICHNER pair is
// number 101, so its line stays as it was in the template.
TEST_F(TitleBlockTest, OnlyAHundredPairsAreTaken)
{
    std::string substitutions;
    for (int i = 0; i < 100; ++i)
        substitutions += "UNUSED" + std::to_string(i) + "\tx\n";
    EXPECT_EQ(import((substitutions + "ZEICHNER\tMeier\n").c_str()), 0);
    EXPECT_EQ(filled, "TEXT\nDATUM\nNAME und DATUM\nZEICHNER\n");
}

TEST_F(TitleBlockTest, TheTitleBlockComesAsTheGroupXxHeadWithTheConvertedElements)
{
    database->add(new CLINE(C_point(0, 0), C_point(0, 10)));
    const C_string name = database->getHeader().getName();
    EXPECT_EQ(import("DATUM\theute\n"), 0);
    C_group_iterator members(database->getRootGroup());
    // The first member is the line added above; the title block comes behind it.
    members.next();
    auto *head = dynamic_cast<C_group *>(members.next());
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->getName().c_str(), "XX_HEAD");
    // Two elements: the group counts itself besides the converted line.
    EXPECT_EQ(head->countElements(), 2);
    EXPECT_TRUE(database->isModified());
    EXPECT_STREQ(database->getHeader().getName().c_str(), name.c_str());
    // The filled copy and the converted drawing go.
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root / "user"))
        EXPECT_EQ(entry.path().filename().string().find("~"), std::string::npos) << entry.path();
}

TEST_F(TitleBlockTest, WithoutItsFilesOrConverterNothingIsInserted)
{
    EXPECT_EQ(commands.importTitleBlock(C_string(path("kopf.dxf").c_str()),
                                        C_string(path("fehlt.txt").c_str())),
              0);
    write("ersetzen.txt", "DATUM\theute\n");
    EXPECT_EQ(commands.importTitleBlock(C_string(path("fehlt.dxf").c_str()),
                                        C_string(path("ersetzen.txt").c_str())),
              0);
    EXPECT_EQ(shell.messages, std::vector<std::string>(2, "kein Schriftkopf"));
    shell.messages.clear();

    registerConverter("dxfin", nullptr);
    EXPECT_EQ(import("DATUM\theute\n"), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"dxfin: nicht vorhanden"});
    // A converter that is there but reports failure with 1 must not lead to a group either.
    registerConverter("dxfin", [](const C_string &, const C_string &) { return 1; });
    EXPECT_EQ(import("DATUM\theute\n"), 0);
    EXPECT_TRUE(groupNames().empty());
}

} // namespace
