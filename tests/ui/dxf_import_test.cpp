#include "database/database.h"
#include "annotation/text.h"
#include "database/group.h"
#include "devices/input_receiver.h"
#include "platform/folders.h"
#include "elements/line.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/environment_guard.h"
#include "support/scripted_selector.h"
#include "support/started_program.h"
#include "ui/startup.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The program as it starts, with the DXF translator built beside it found along PATH.
class DxfImportTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        const char *path = std::getenv("PATH");
        setenv("PATH", (std::string(TOLVIX_DATATRANS_DIR) + ":" + (path ? path : "")).c_str(), 1);
    }

    // What a key bound to the function does, as a user would press it.
    void press(int module, int command)
    {
        frame().getMenu()->getReceiver()->call(module, command, "");
        handleEvents();
    }

    // The lines of the groups at the top level of the drawing.
    static std::vector<C_line_geometry> placedLines()
    {
        std::vector<C_line_geometry> lines;
        C_group_iterator members(currentDatabase()->getRootGroup());
        while (C_geometric *member = members.next()) {
            auto *group = dynamic_cast<C_group *>(member);
            C_group_iterator inside(group);
            while (C_geometric *element = group ? inside.next() : nullptr)
                if (auto *line = dynamic_cast<CLINE *>(element))
                    lines.push_back(line->getGeometry());
        }
        return lines;
    }

    void click(C_picture *entry)
    {
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }

    EnvironmentGuard pathGuard{"PATH"};
};

// In the DXF output mode the import asks for the file, and the group it makes follows the pointer
// until a click places it and a second one gives its direction.
TEST_F(DxfImportTest, ADxfFileImportedAsAGroupIsPlacedWhereTheUserClicks)
{
    const std::string dxf = (root / "bracket.dxf").string();
    std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n"
                          "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n40\n21\n0\n"
                          "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n0\n21\n20\n"
                          "0\nENDSEC\n0\nEOF\n";
    press(10, 383);
    C_scripted_selector selector;
    selector.chooseFile(root.string(), dxf);
    press(13, 15);
    EXPECT_TRUE(placedLines().empty()) << "the group is not yet in the drawing";

    const C_point at = moveAndClick(QPoint(200, 200));
    moveAndClick(QPoint(300, 200));
    const std::vector<C_line_geometry> lines = placedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].p1.x, at.x, 1e-6);
    EXPECT_NEAR(lines[0].p1.y, at.y, 1e-6);
    EXPECT_NEAR(lines[0].p2.x - lines[0].p1.x, 40, 1e-6);
    EXPECT_NEAR(lines[1].p2.y - lines[1].p1.y, 20, 1e-6);
    EXPECT_TRUE(shell->messages.empty());
}

// The entry reads DXF whatever the output mode: in the drawing output mode the dialog offers DXF
// files, the chosen file is translated and placed, and the output mode stays the drawing's.
TEST_F(DxfImportTest, InTheDrawingOutputModeTheEntryStillReadsTheChosenDxfFile)
{
    const std::string dxf = (root / "winkel.dxf").string();
    std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n"
                          "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n30\n21\n0\n"
                          "0\nENDSEC\n0\nEOF\n";
    const T_output_mode drawingMode = settings().getOutputMode();
    C_scripted_selector selector;
    selector.chooseFile(root.string(), dxf);
    ASSERT_TRUE(clickNestedEntry("extra", "datei", 13, 15));
    handleEvents();
    ASSERT_EQ(selector.requests.size(), 1u);
    EXPECT_EQ(selector.requests[0].kind, 2) << "the dialog offers DXF files";
    EXPECT_EQ(settings().getOutputMode(), drawingMode);

    const C_point at = moveAndClick(QPoint(200, 200));
    moveAndClick(QPoint(300, 200));
    const std::vector<C_line_geometry> lines = placedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].p1.x, at.x, 1e-6);
    EXPECT_NEAR(lines[0].p2.x - lines[0].p1.x, 30, 1e-6);
    EXPECT_TRUE(shell->messages.empty());
}

// A drawing saved through the DXF output comes back through the import as a group in the menu
// Datei of Extras, placed by two clicks: the insertion point and the direction.
TEST_F(DxfImportTest, ADrawingSavedAsDxfFromTheMenuComesBackAsAGroupFromTheMenu)
{
    setenv("PATH", (std::string(TOLVIX_DXFOUT_FOLDER) + ":" + std::getenv("PATH")).c_str(), 1);
    currentDatabase()->add(new CLINE(C_line_geometry({10, 10}, {50, 10})));
    currentDatabase()->add(new CLINE(C_line_geometry({10, 10}, {10, 30})));
    fileFolders().drawingPath = (root / "platte.kvd").c_str();
    fileFolders().quickSaveName = (root / "platte.kvd").c_str();
    click(mainEntry(10, 154));
    shell->answer("Platte");
    click(mainEntry(13, 48));
    ASSERT_TRUE(std::filesystem::exists(root / "platte.dxf"));
    EXPECT_EQ(shell->messages.size(), 1u) << "the save says which file it wrote";
    shell->messages.clear();

    press(10, 383);
    C_scripted_selector selector;
    selector.chooseFile(root.string(), (root / "platte.dxf").string());
    ASSERT_TRUE(clickNestedEntry("extra", "datei", 13, 15));
    handleEvents();
    EXPECT_TRUE(placedLines().empty()) << "the group is not yet in the drawing";
    const C_point at = moveAndClick(QPoint(200, 200));
    moveAndClick(QPoint(300, 200));
    const std::vector<C_line_geometry> lines = placedLines();
    ASSERT_EQ(lines.size(), 2u);
    // The drawing's origin goes to the insertion point.
    EXPECT_NEAR(lines[0].p1.x, at.x + 10, 1e-6);
    EXPECT_NEAR(lines[0].p1.y, at.y + 10, 1e-6);
    EXPECT_NEAR(lines[0].p2.x - lines[0].p1.x, 40, 1e-6);
    EXPECT_NEAR(lines[1].p2.y - lines[1].p1.y, 20, 1e-6);
    EXPECT_TRUE(shell->messages.empty());
}

// "tolvix -pdf_convert kopf.dxf ersetzen.txt": the program starts with the title block filled
// in from the substitutions, converted by the dxfin built beside it, as the group "XX_HEAD".
class TitleBlockStartTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        const char *path = std::getenv("PATH");
        setenv("PATH", (std::string(TOLVIX_DATATRANS_DIR) + ":" + (path ? path : "")).c_str(), 1);
        registerProgramTables();
    }

    EnvironmentGuard pathGuard{"PATH"};
};

TEST_F(TitleBlockStartTest, TheCommandLinesTitleBlockArrivesFilledInTheNewDrawing)
{
    std::ofstream(root / "kopf.dxf") << "0\nSECTION\n2\nENTITIES\n"
                                        "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n180\n21\n0\n"
                                        "0\nTEXT\n8\n0\n10\n5\n20\n5\n40\n3.5\n1\nDATUM\n"
                                        "0\nENDSEC\n0\nEOF\n";
    std::ofstream(root / "ersetzen.txt") << "DATUM\t01.12.2013\n";
    {
        C_program program(parseStartMode({"tolvix", "-pdf_convert", (root / "kopf.dxf").string(),
                                          (root / "ersetzen.txt").string()},
                                         isFolder));
        ASSERT_EQ(program.start(), -1);
        C_group_iterator members(currentDatabase()->getRootGroup());
        auto *head = dynamic_cast<C_group *>(members.next());
        ASSERT_NE(head, nullptr);
        EXPECT_STREQ(head->getName().c_str(), "XX_HEAD");
        C_group_iterator inside(head);
        inside.next();
        auto *date = dynamic_cast<C_text *>(inside.next());
        ASSERT_NE(date, nullptr);
        EXPECT_STREQ(date->getParams().text.c_str(), "01.12.2013\n");
        EXPECT_EQ(members.next(), nullptr);
    }
}

} // namespace
