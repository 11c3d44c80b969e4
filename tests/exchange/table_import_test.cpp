#include "exchange/table_import.h"

#include "annotation/text.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "exchange/saving.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/child_process.h"
#include "support/recording_launcher.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// The file commands with a launcher that notes the placing commands, and the table file
// "tabelle.txt" of the test's root.
class TableImportTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "1144\tnicht lesbar\n1145\tTabellendatei\n1146\tzu gross\n");
        C_recording_launcher::asked.clear();
        newDrawing();
        registry.registerFunction(20, makeLauncher);
        registerFileCommands(registry);
        controller = std::make_unique<C_function_table>(registry);
        commands = fileCommands();
        fileFolders().tableFilePath = table().c_str();
    }
    void TearDown() override
    {
        controller.reset();
        closeDrawing();
        clearExportWriters();
        TempInstallation::TearDown();
    }

    std::string table() const { return (root / "tabelle.txt").string(); }
    void writeTable(const std::string &text) const
    {
        std::ofstream(table(), std::ios::binary) << text;
    }
    // A line of the given number of fields.
    static std::string fields(int count)
    {
        std::string line;
        for (int i = 0; i < count; ++i)
            line += "x\t";
        return line + "\n";
    }

    std::vector<std::string> rowTexts() const
    {
        std::vector<std::string> texts;
        C_group_iterator members(commands->getPasteGroup().get());
        while (C_geometric *member = members.next())
            if (auto *text = dynamic_cast<C_text *>(member))
                texts.push_back(text->getText().c_str());
        return texts;
    }
    std::vector<CLINE *> lines() const
    {
        std::vector<CLINE *> found;
        C_group_iterator members(commands->getPasteGroup().get());
        while (C_geometric *member = members.next())
            if (auto *line = dynamic_cast<CLINE *>(member))
                found.push_back(line);
        return found;
    }

    C_scripted_shell shell;
    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    C_filecommands *commands = nullptr;
};

// Tabs separate fields however many stand together; each cell is filled with blanks to its
// column's longest field and one more. A file in UTF-8 comes in as Windows-1252.
TEST_F(TableImportTest, EveryLineBecomesARowTextOfBlankFilledCells)
{
    struct Case
    {
        const char *file;
        std::vector<std::string> rows;
    } cases[] = {
        {"a\tbb\nccc\n", {"a   bb ", "ccc    "}},
        {"a\t\tb\n\tc\td\t\r\n", {"a b ", "c d "}},
        {"eins", {"eins "}},
        // UTF-8, as written on Linux: Windows-1252 characters, widths counted in characters.
        {"Pos\tMa\xC3\x9F" "e\n1\t\xE2\x82\xAC \xE4\xB8\xAD\n",
         {"Pos Ma\xDF" "e ", "1   \x80 ?  "}},
        // The byte-order mark a Windows editor puts before UTF-8 is no character of the table.
        {"\xEF\xBB\xBFPos\tMa\xC3\x9F" "e\n", {"Pos Ma\xDF" "e "}},
        // Windows-1252 stays byte for byte, also where one line alone would pass for UTF-8.
        {"Ma\xDF" "e\t\xE4\n", {"Ma\xDF" "e \xE4 "}},
        {"\xC3\xA4\n\xE4\n", {"\xC3\xA4 ", "\xE4  "}},
    };
    for (const Case &c : cases) {
        writeTable(c.file);
        EXPECT_EQ(commands->execute(86, ""), 0) << c.file;
        EXPECT_EQ(rowTexts(), c.rows) << c.file;
    }
    EXPECT_EQ(C_recording_launcher::asked.back(), (std::pair<int, std::string>{217, "arg"}));
    EXPECT_TRUE(shell.messages.empty());
}

// Rows twice the text height high run down from y = 0; a column is the block width of its
// characters wide. r rows of c columns have r texts and r * (c + 2) + 1 lines.
TEST_F(TableImportTest, TheTableIsRuledByTheTextStyle)
{
    C_text_params &style = *settings().getTextParams();
    style.height = 2.5f;
    style.widthFactor = 1.0f;
    style.charAdvance = 0.2f;
    writeTable("abc\tde\nf\n");
    ASSERT_EQ(commands->importTable(), 0);

    const std::vector<CLINE *> found = lines();
    ASSERT_EQ(found.size(), 2u * (2 + 2) + 1);
    ASSERT_EQ(rowTexts().size(), 2u);
    // The first row: its left edge, the ends of its columns of 4 and 3 characters, its top.
    const double first = 4 * 0.7 * 2.5 * 1.2, second = 3 * 0.7 * 2.5 * 1.2;
    const C_line_geometry expected[] = {
        {C_point(0, -5), C_point(0, 0)},
        {C_point(first, -5), C_point(first, 0)},
        {C_point(first + second, -5), C_point(first + second, 0)},
        {C_point(0, 0), C_point(first + second, 0)},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const C_line_geometry &line = found[i]->getGeometry();
        EXPECT_NEAR(line.p1.x, expected[i].p1.x, 1e-6) << i;
        EXPECT_NEAR(line.p1.y, expected[i].p1.y, 1e-6) << i;
        EXPECT_NEAR(line.p2.x, expected[i].p2.x, 1e-6) << i;
        EXPECT_NEAR(line.p2.y, expected[i].p2.y, 1e-6) << i;
    }
    const C_line_geometry &bottom = found.back()->getGeometry();
    EXPECT_NEAR(bottom.p1.y, -10, 1e-6);
    EXPECT_NEAR(bottom.p2.x, first + second, 1e-6);
    for (CLINE *line : found) {
        EXPECT_EQ(line->getPen(), 1);
        EXPECT_EQ(line->getLineType(), 0);
    }
    C_group_iterator members(commands->getPasteGroup().get());
    const auto *text = dynamic_cast<C_text *>(members.next());
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->getParams().position.x, 1.0, 1e-6);
    EXPECT_NEAR(text->getParams().position.y, -5 - 5.0 / 6, 1e-6);
}

// A file that cannot be read or is too large gives its message and no table; the merge mode of
// the layer names is given back either way.
TEST_F(TableImportTest, AMissingOrOversizedFileGivesItsMessageAndNoTable)
{
    struct Case
    {
        std::string file;
        const char *message;
    } cases[] = {
        {std::string(), "nicht lesbar"},
        {fields(101), "zu gross"},
        {[] {
             std::string text;
             for (int i = 0; i < 61; ++i)
                 text += fields(100);
             return text;
         }(),
         "zu gross"},
        {std::string(6001, '\n'), "zu gross"},
    };
    settings().getLayerTable().setMergeMode(C_layer_table::mergeAppend);
    for (const Case &c : cases) {
        writeTable("a\n");
        ASSERT_EQ(commands->importTable(), 0);
        if (c.file.empty())
            std::remove(table().c_str());
        else
            writeTable(c.file);
        shell.messages.clear();
        EXPECT_EQ(commands->importTable(), 0);
        EXPECT_EQ(shell.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(commands->getPasteGroup().get(), nullptr);
        EXPECT_EQ(settings().getLayerTable().getMergeMode(), C_layer_table::mergeAppend);
    }
    writeTable(fields(100) + fields(59));
    EXPECT_EQ(commands->importTable(), 0);
    EXPECT_EQ(rowTexts().size(), 2u);
}

// Only a regular file of at most 16 MB is read: a pipe would block the window until another
// program wrote to it (a child reads it, so that a hang ends with the child), and a file of one
// endless line is refused by its size.
TEST_F(TableImportTest, OnlyARegularFileOfBoundedSizeIsRead)
{
    const std::string pipe = (root / "tabelle.fifo").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t child = fork();
    if (child == 0) {
        C_table_cells cells;
        _exit(readTableFile(pipe.c_str(), cells) == T_table_read::cannotOpen ? 0 : 1);
    }
    EXPECT_EQ(exitCodeWithin(child, std::chrono::seconds(10)), 0);

    C_table_cells cells;
    EXPECT_EQ(readTableFile(root.c_str(), cells), T_table_read::cannotOpen);
    writeTable("a\tb\n");
    std::filesystem::resize_file(table(), C_table_cells::maxFileBytes + 1);
    EXPECT_EQ(readTableFile(table().c_str(), cells), T_table_read::tooLarge);
    EXPECT_TRUE(cells.rows.empty());
}

TEST_F(TableImportTest, TheStartAsksForTheFileWithTheLastAsDefault)
{
    commands->execute(49, "0");
    writeTable("a\n");
    shell.cancel();
    EXPECT_EQ(commands->execute(85, ""), 0);
    EXPECT_TRUE(C_recording_launcher::asked.empty());

    shell.answer(table());
    EXPECT_EQ(commands->execute(85, ""), 0);
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"Tabellendatei: ", "Tabellendatei: "}));
    EXPECT_EQ(shell.defaults[0], table());
    EXPECT_EQ(rowTexts(), std::vector<std::string>{"a "});
}

TEST_F(TableImportTest, TheDrawingNameBecomesATextForCommand61)
{
    EXPECT_EQ(commands->execute(94, ""), 0);
    EXPECT_TRUE(C_recording_launcher::asked.empty());

    fileFolders().quickSaveName = "/zeichnungen/welle.kvd";
    EXPECT_EQ(commands->execute(94, ""), 0);
    const auto *text = dynamic_cast<C_text *>(placementCopy());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "/zeichnungen/welle.kvd");
    EXPECT_EQ(text->getParams().position, C_point(0, 0));
    EXPECT_EQ(text->getParams().lineCount, 1);
    EXPECT_EQ(C_recording_launcher::asked,
              (std::vector<std::pair<int, std::string>>{{61, "arg"}}));
}

} // namespace
