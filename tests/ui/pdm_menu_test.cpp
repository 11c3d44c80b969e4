#include "modules/pdm/pdm_link.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/scripted_selector.h"
#include "support/started_program.h"
#include "ui/prompt_box.h"

#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A tagged group of one line in the drawing and a PDM client below CADDOK_HOME that notes its
// arguments and keeps a copy of the drawing it is given.
class PdmMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        const fs::path folder = root / "cdb" / "tolvix_system" / "system";
        fs::create_directories(folder);
        const fs::path work = root / "home" / "CDB_CAD";
        std::ofstream(folder / "qd_main")
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (root / "args").string() << "'\n"
            << "cp '" << (work / "ZCH_AKT.kvd").string() << "' '" << (root / "stored.kvd").string()
            << "'\n";
        fs::permissions(folder / "qd_main", fs::perms::owner_all);
        setenv("CADDOK_HOME", (root / "cdb").c_str(), 1);
        resetPdmState();
        currentDatabase()->setGroupsClosed();
        auto *group = new C_group();
        (new CLINE(C_line_geometry(canvas()->pixelToWorld(200, 300),
                                   canvas()->pixelToWorld(400, 300))))->link(group);
        group->recomputeBox();
        group->setTag(C_string(pdmNumberTag), C_string("4711"));
        group->setTag(C_string(pdmIndexTag), C_string("B"));
        currentDatabase()->add(group);
        settings().setSheetFormat(2);
    }
    void TearDown() override
    {
        resetPdmState();
        StartedProgramTest::TearDown();
    }
    void clickPdmEntry(int module, int command)
    {
        C_picture *entry = furtherEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << " " << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }

    EnvironmentGuard caddok{"CADDOK_HOME"};
};

// "PDM direkt" off, "PDM ablegen" lets the user pick the group and its reference point; the
// client then stores that group under its number and index.
TEST_F(PdmMenuTest, StoringAPickedGroupHandsItsNumberToTheClient)
{
    openNestedMenu("extra", "datei");
    openFromFurtherMenu("pdm");
    clickPdmEntry(10, 159);
    EXPECT_EQ(settings().getPdmDirectMode(), 0);
    clickPdmEntry(122, 2);
    moveAndClick(QPoint(300, 300));
    moveAndClick(QPoint(250, 250));

    EXPECT_EQ(fileText(root / "args"), "4711\nB\nOP_11\nA2\n");
    EXPECT_TRUE(looksLikeDrawingFile((root / "stored.kvd").c_str()));
    EXPECT_TRUE(shell->messages.empty());
}

// In direct mode "PDM laden" replaces the drawing by the one the client delivers; a delivery that
// cannot be read is reported and leaves the drawing as it was.
TEST_F(PdmMenuTest, LoadingInDirectModeReplacesTheDrawing)
{
    const fs::path client = root / "cdb" / "tolvix_system" / "system" / "qd_main";
    const fs::path delivered = root / "home" / "CDB_CAD" / "ZCH_AKT.kvd";
    std::ofstream(client) << "#!/bin/sh\ncp '" << (root / "deliver.kvd").string() << "' '"
                          << delivered.string() << "'\n";
    fs::permissions(client, fs::perms::owner_all);
    std::ofstream(root / "deliver.kvd") << "no drawing";
    openNestedMenu("extra", "datei");
    openFromFurtherMenu("pdm");
    C_group *group = static_cast<C_group *>(C_group_iterator(currentDatabase()->getRootGroup()).next());
    clickPdmEntry(122, 4);
    EXPECT_EQ(shell->messages.size(), 1u);
    EXPECT_EQ(C_group_iterator(currentDatabase()->getRootGroup()).next(), group);

    // A drawing of one line, saved from an empty drawing, is delivered next.
    currentDatabase()->setModified(0);
    shell->messages.clear();
    currentDatabase()->remove(group);
    delete group;
    currentDatabase()->add(new CLINE(C_line_geometry({0, 0}, {30, 0})));
    ASSERT_EQ(saveDrawing((root / "deliver.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    currentDatabase()->setModified(0);
    clickPdmEntry(122, 4);
    EXPECT_TRUE(shell->messages.empty());
    C_geometric *first = C_group_iterator(currentDatabase()->getRootGroup()).next();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<CLINE *>(first), nullptr);
}

// "PDM-Anwendungsinfo" in the menu "Datei" writes the application information of the saved
// drawing from the installation's template, with the drawing's sheet size.
TEST_F(PdmMenuTest, TheApplicationInformationFollowsTheDrawingsSheet)
{
    fileFolders().quickSaveName = (root / "platte.kvd").c_str();
    currentDatabase()->getHeader().setFromSettings(settings());
    ASSERT_TRUE(clickNestedEntry("extra", "datei", 13, 107));
    const std::string written = fileText(root / ".wsm" / ".info" / "platte.kvd.appinfo");
    EXPECT_NE(written.find("format=A2\n"), std::string::npos) << written;
    EXPECT_EQ(shell->messages.size(), 1u);
}

// "PDM-Datei öffnen" on a filled drawing asks whether the file goes in, then for the file, and
// brings the drawing 4711_B in as a further group with its application information beside it.
TEST_F(PdmMenuTest, OpeningAPdmFileAddsItsGroupAndWritesTheApplicationInformation)
{
    fs::create_directories(root / "pdm");
    const fs::path delivered = root / "pdm" / "4711_B.kvd";
    ASSERT_EQ(saveDrawing(delivered.c_str(), T_output_mode::drawing, 0, 0), 0);
    fileFolders().quickSaveName = "";
    openNestedMenu("extra", "datei");
    openFromFurtherMenu("pdm");
    shell->yes();
    C_scripted_selector selector;
    selector.chooseFile((root / "pdm").string(), delivered.string());
    clickPdmEntry(13, 103);

    int members = 0;
    C_group_iterator top(currentDatabase()->getRootGroup());
    while (top.next())
        ++members;
    EXPECT_EQ(members, 2);
    const std::string written = fileText(root / "pdm" / ".wsm" / ".info" / "4711_B.kvd.appinfo");
    EXPECT_NE(written.find("contact=4711@B\n"), std::string::npos) << written;
    EXPECT_NE(written.find("numberrange=47\n"), std::string::npos) << written;
    EXPECT_EQ(fileFolders().quickSaveName, delivered.c_str());
    EXPECT_TRUE(shell->messages.empty());
    EXPECT_EQ(shell->unanswered(), 0u);
}

// "PDM-Gruppe übergeben" refuses to work outside the PDM output; once "PDM-Ausgabe" is pressed,
// a selected group the PDM system knows, in a drawing with a part number, leads to the save under
// a new name.
TEST_F(PdmMenuTest, HandingAGroupOverNeedsThePdmOutputAndSavesTheDrawing)
{
    C_group *group =
        static_cast<C_group *>(C_group_iterator(currentDatabase()->getRootGroup()).next());
    group->setTag(C_string("DB"), C_string("4711"));
    currentDatabase()->getTmpList().append(group);
    currentDatabase()->getHeader().setPartNumber("4711");
    openNestedMenu("extra", "datei");
    openFromFurtherMenu("pdm");
    clickPdmEntry(13, 37);
    EXPECT_EQ(shell->messages.size(), 1u) << "only in the PDM output";

    shell->messages.clear();
    clickPdmEntry(10, 157);
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::browser);
    EXPECT_EQ(frame().titleField().textEdit()->toPlainText(), QStringLiteral("PDM-Ausgabe"));
    C_scripted_selector selector;
    selector.chooseFile(root.string(), (root / "uebergabe.kvd").string());
    shell->answer("Uebergabe");
    clickPdmEntry(13, 37);
    EXPECT_TRUE(shell->messages.empty());
    EXPECT_TRUE(looksLikeDrawingFile((root / "uebergabe.kvd").c_str()));
    QTest::mouseClick(mainEntry(10, 153)->getLabelWidget(), Qt::LeftButton);
    handleEvents();
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::drawing);
    currentDatabase()->getTmpList().clear();
}

} // namespace
