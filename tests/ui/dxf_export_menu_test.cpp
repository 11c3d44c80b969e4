#include "database/attr_geometric.h"
#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/dxf_lines.h"
#include "support/environment_guard.h"
#include "support/started_program.h"
#include "ui/prompt_box.h"


#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The main menu's DXF output over a drawing saved before as "platte.kvd"; the converter is the
// one built beside the program.
class DxfExportMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        setenv("PATH", (std::string(TOLVIX_DXFOUT_FOLDER) + ":" + std::getenv("PATH")).c_str(), 1);
        currentDatabase()->add(new CLINE(C_line_geometry({10, 10}, {200, 100})));
        fileFolders().drawingPath = (root / "platte.kvd").c_str();
        fileFolders().quickSaveName = (root / "platte.kvd").c_str();
    }

    void click(int module, int command)
    {
        C_picture *entry = mainEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << " " << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }

    // The one message of a save that wrote the file.
    void expectWrittenMessage(const fs::path &file)
    {
        EXPECT_EQ(shell->messages, std::vector<std::string>{
                                       std::string(C_message(1485).getText()) + " " + file.string()});
    }

    // Saves with the drawing's name "Platte": "platte.dxf" holds the drawing's line, the save
    // says so, and the drawing file is left alone.
    void saveAndExpectTheLineAsDxf()
    {
        shell->answer("Platte");
        click(13, 48);
        expectWrittenMessage(root / "platte.dxf");
        EXPECT_FALSE(fs::exists(root / "platte.kvd"));
        C_dxf_lines dxf;
        DL_Dxf reader;
        ASSERT_TRUE(reader.in((root / "platte.dxf").string(), &dxf));
        ASSERT_EQ(dxf.lines.size(), 1u);
        EXPECT_DOUBLE_EQ(dxf.lines[0].x1, 10.0);
        EXPECT_DOUBLE_EQ(dxf.lines[0].y2, 100.0);
    }

    // Saves with the drawing's name "Platte": the save says it wrote "platte.igs", the drawing
    // file is left alone and "platte.igs" holds an IGES line entity whose directory entry has the line font
    // pattern, level and colour given, eight columns each.
    void saveAndExpectTheLineAsIges(const char *fontLevelAndColour)
    {
        shell->answer("Platte");
        click(13, 48);
        expectWrittenMessage(root / "platte.igs");
        EXPECT_FALSE(fs::exists(root / "platte.kvd"));
        std::ifstream in(root / "platte.igs");
        std::vector<std::string> lineEntries;
        for (std::string line; std::getline(in, line);)
            if (line.size() >= 73 && line[72] == 'D' && line.compare(0, 8, "     110") == 0)
                lineEntries.push_back(line);
        ASSERT_EQ(lineEntries.size(), 2u);
        EXPECT_EQ(lineEntries[0].substr(24, 16) + lineEntries[1].substr(16, 8),
                  fontLevelAndColour);
    }

    EnvironmentGuard path{"PATH"};
    EnvironmentGuard sanitizerOptions{"ASAN_OPTIONS"};
};

// The DXF output stays pressed and shows in the status row; a save then writes "platte.dxf"
// with the drawing's line, and the drawing file is left alone.
TEST_F(DxfExportMenuTest, TheDxfOutputSavesTheDrawingAsDxf)
{
    click(10, 154);
    EXPECT_EQ(mainEntry(10, 154)->getState(), 1);
    EXPECT_EQ(frame().titleField().textEdit()->toPlainText(), QStringLiteral("DXF-Ausgabe"));

    saveAndExpectTheLineAsDxf();
    click(10, 153);
}

// DXF through the translator, in the menu "datei", stays pressed as the DXF output does while the
// drawing output lets go; a save then writes the translator file and the translator built beside
// the program makes "platte.dxf" of it.
TEST_F(DxfExportMenuTest, TheTranslatorOutputSavesTheDrawingAsDxfThroughTheTranslator)
{
    setenv("PATH", (std::string(TOLVIX_DATATRANS_DIR) + ":" + std::getenv("PATH")).c_str(), 1);
    ASSERT_TRUE(clickNestedEntry("extra", "datei", 10, 383));
    handleEvents();
    EXPECT_EQ(furtherEntry(10, 383)->getState(), 1);
    EXPECT_EQ(mainEntry(10, 153)->getState(), 0);
    EXPECT_EQ(frame().titleField().textEdit()->toPlainText(), QStringLiteral("DXF-Ausgabe"));

    saveAndExpectTheLineAsDxf();
    click(10, 153);
}

// The title-block output, in the menu "datei", says so in the status row; a save hands the drawing to the outside
// program "kopfout" with the target, and says which file it wrote when kopfout succeeds.
TEST_F(DxfExportMenuTest, TheTitleBlockOutputHandsTheSaveToKopfout)
{
    fs::create_directories(root / "bin");
    const fs::path kopfout = root / "bin" / "kopfout";
    const fs::path record = root / "run.txt";
    std::ofstream(kopfout) << "#!/bin/sh\nfor a; do echo \"$a\" >> " << record << "; done\n";
    fs::permissions(kopfout, fs::perms::owner_all);
    setenv("PATH", ((root / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);

    ASSERT_TRUE(clickNestedEntry("extra", "datei", 10, 301));
    handleEvents();
    EXPECT_EQ(furtherEntry(10, 301)->getState(), 1);
    EXPECT_EQ(frame().titleField().textEdit()->toPlainText(),
              QStringLiteral("Schriftkopf-Ausgabe"));
    shell->answer("Platte");
    click(13, 48);
    expectWrittenMessage(root / "platte.kvd");
    std::ifstream in(record);
    std::vector<std::string> arguments;
    for (std::string line; std::getline(in, line);)
        arguments.push_back(line);
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[1], (root / "platte.kvd").string());
    click(10, 153);
}

// The IGES output, in the menu "datei", stays pressed while the drawing output lets go; a save
// then writes "platte.igs" through the converter built beside the program, with the drawing's
// line as an IGES line entity.
TEST_F(DxfExportMenuTest, TheIgesOutputSavesTheDrawingAsIges)
{
    setenv("PATH", (std::string(TOLVIX_IGESOUT_DIR) + ":" + std::getenv("PATH")).c_str(), 1);
    unwindAllocationsFully();
    ASSERT_TRUE(clickNestedEntry("extra", "datei", 10, 155));
    handleEvents();
    EXPECT_EQ(furtherEntry(10, 155)->getState(), 1);
    EXPECT_EQ(mainEntry(10, 153)->getState(), 0);
    EXPECT_EQ(frame().titleField().textEdit()->toPlainText(), QStringLiteral("IGES-Ausgabe"));

    saveAndExpectTheLineAsIges("       1       1      -3");
    click(10, 153);
}

// A save in the IGES output whose converter fails names the IGES file and igesout, not the
// drawing, which this save does not write.
TEST_F(DxfExportMenuTest, AFailedIgesOutputNamesTheIgesFileAndItsConverter)
{
    fs::create_directories(root / "bin");
    const fs::path igesout = root / "bin" / "igesout";
    std::ofstream(igesout) << "#!/bin/sh\nexit 1\n";
    fs::permissions(igesout, fs::perms::owner_all);
    setenv("PATH", ((root / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
    ASSERT_TRUE(clickNestedEntry("extra", "datei", 10, 155));
    handleEvents();
    shell->answer("Platte");
    click(13, 48);
    EXPECT_EQ(shell->messages, std::vector<std::string>{(root / "platte.igs").string() + ":\n" +
                                                        C_message(58).getText()});
    EXPECT_FALSE(fs::exists(root / "platte.igs"));
    click(10, 153);
}

// IGES through the translator, in the menu "datei", stays pressed while the drawing output lets
// go; a save then writes the translator file and the translator built beside the program makes
// "platte.igs" of it, the line on its layer, in its colour and line type.
TEST_F(DxfExportMenuTest, TheIgesTranslatorOutputSavesTheDrawingAsIgesThroughTheTranslator)
{
    setenv("PATH", (std::string(TOLVIX_DATATRANS_DIR) + ":" + std::getenv("PATH")).c_str(), 1);
    unwindAllocationsFully();
    C_attr_geometric *line = dynamic_cast<C_attr_geometric *>(
        C_group_iterator(currentDatabase()->getRootGroup()).next());
    line->setLayer(7);
    line->setLineType(2);
    ASSERT_TRUE(clickNestedEntry("extra", "datei", 10, 384));
    handleEvents();
    EXPECT_EQ(furtherEntry(10, 384)->getState(), 1);
    EXPECT_EQ(mainEntry(10, 153)->getState(), 0);
    EXPECT_EQ(frame().titleField().textEdit()->toPlainText(), QStringLiteral("IGES-Ausgabe"));

    saveAndExpectTheLineAsIges("      -3       7      -5");
    click(10, 153);
    EXPECT_EQ(furtherEntry(10, 384)->getState(), 0);

    // A key bound to the function presses the entry as well.
    settings().execute(384, "");
    handleEvents();
    EXPECT_EQ(furtherEntry(10, 384)->getState(), 1);
    click(10, 153);
}

} // namespace
