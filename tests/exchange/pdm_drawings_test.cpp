#include "exchange/file_commands.h"

#include "annotation/annotation_classes.h"
#include "annotation/field_text.h"
#include "controller/function_table.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/saving.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/recording_launcher.h"
#include "support/recording_window.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int pdmFileLayer = 5;
constexpr int pdmWriteLayer = 3;

C_text *plainText(const char *content, const C_point &at)
{
    C_text_params params;
    params.position = at;
    params.text = content;
    params.countLines();
    return new C_text(params);
}

// The texts and field texts below the group: "text:<string>" or "field:<name>", oldest first.
std::vector<std::string> textsBelow(C_group *group)
{
    std::vector<std::string> found;
    C_group_deep_iterator below(group);
    while (C_geometric *element = below.next()) {
        if (auto *field = dynamic_cast<C_field_text *>(element))
            found.push_back(std::string("field:") + field->getFieldName().c_str());
        else if (auto *text = dynamic_cast<C_text *>(element))
            found.push_back(std::string("text:") + text->getText().c_str());
    }
    return found;
}

// The PDM drawing "pdm/4711_B.kvd", saved at scale 1:2 on sheet A1: a line on layer 5, which it
// names "Datei", and a title-block group holding a change-block placeholder, a field marker and
// a plain text. The file commands run under a controller whose launcher (20) and sheet-format
// function (6) note what they are asked; the application information's template lists an "A3"
// line before the contact line.
class PdmDrawingTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "49\tnicht vorhanden\n93\tLayer nicht lesbar\n216\tName\n"
                                "243\tEinfuegen?\n1280\tkeine Vorlage\n1281\tnicht geschrieben\n");
        writeLib("cdb.appinfo", "# PDM\r\nseries=A3\ncontact=PDMA3@CONTACT\nA3 und A3\n");
        fs::create_directories(root / "pdm");
        drawing = root / "pdm" / "4711_B.kvd";
        registerAnnotationElements();
        newDrawing();
        auto *line = new CLINE(C_point(0, 0), C_point(10, 0));
        line->setLayer(pdmFileLayer);
        database->add(line);
        auto *block = new C_group;
        plainText("nam3\n", C_point(0, 20))->link(block);
        plainText("F12\n", C_point(0, 30))->link(block);
        plainText("Welle\n", C_point(0, 40))->link(block);
        database->add(block);
        settings().getLayerTable().setName(pdmFileLayer, "Datei");
        settings().setScale(2.0);
        settings().setSheetFormat(1);
        database->getHeader().setFromSettings(settings());
        EXPECT_EQ(saveDrawing(drawing.c_str(), T_output_mode::drawing, 0, 0), 0);
        settings().setScale(1.0);
        settings().setSheetFormat(3);
        settings().getLayerTable().setName(pdmFileLayer, nullptr);
        newDrawing();
        registry.registerFunction(6, makeLauncher);
        registry.registerFunction(20, makeLauncher);
        registerFileCommands(registry);
        controller = std::make_unique<C_function_table>(registry);
        commands = fileCommands();
        commands->execute(49, "0");
        settings().setWritingLayer(pdmWriteLayer);
        setMainWindowLink(&window);
        C_recording_launcher::asked.clear();
    }
    void TearDown() override
    {
        setMainWindowLink(nullptr);
        controller.reset();
        closeDrawing();
        resetFileFolders();
        clearExportWriters();
        TempInstallation::TearDown();
    }

    // A drawing of its own with a name, a line and a field marker at the top level.
    void fillDrawing()
    {
        database->add(new CLINE(C_point(0, 0), C_point(0, 10)));
        database->add(plainText("F7\n", C_point(50, 50)));
        fileFolders().quickSaveName = (root / "alt.kvd").c_str();
    }
    // The groups the drawing holds.
    std::vector<C_group *> drawingGroups()
    {
        std::vector<C_group *> groups;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *member = members.next())
            if (C_group *group = member->asGroup())
                groups.push_back(group);
        return groups;
    }
    fs::path appInfo() const { return root / "pdm" / ".wsm" / ".info" / "4711_B.kvd.appinfo"; }

    fs::path drawing;
    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    C_filecommands *commands = nullptr;
    C_scripted_shell shell;
    C_recording_window window;
};

// Opened into an empty drawing, the file comes in as a selected group with its change-block
// placeholder made a field text in its place; the drawing takes the file's scale, sheet, title
// and names (a name left from an earlier drawing gives way), and the application information
// beside the file carries number and index. The contact line keeps the whole number although an
// "A3" line came first.
TEST_F(PdmDrawingTest, OpeningMakesAGroupWithRevisionFieldsAndWritesTheApplicationInformation)
{
    fileFolders().quickSaveName = (root / "alt.kvd").c_str();
    fileFolders().drawingPath = (root / "pdm" / "4711_B").c_str();
    EXPECT_EQ(commands->execute(104, ""), 0);

    const std::vector<C_group *> groups = drawingGroups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(textsBelow(groups[0]),
              (std::vector<std::string>{"field:nam3\n", "text:F12\n", "text:Welle\n"}));
    EXPECT_EQ(database->getTmpList().count(), 1);
    EXPECT_EQ(C_tlist_iterator<C_geometric>(database->getTmpList()).next(), groups[0]);
    EXPECT_EQ(settings().getScale(), 2.0);
    EXPECT_EQ(settings().getSheetFormat(), 1);
    EXPECT_EQ(settings().getLayerTable().getName(pdmFileLayer), "Datei");
    EXPECT_EQ(C_recording_launcher::asked,
              (std::vector<std::pair<int, std::string>>{{10000, "0"}}));
    EXPECT_EQ(window.titles, std::vector<std::string>{"Tolvix 2013: " + drawing.string() + " (" +
                                                      std::to_string(getpid()) + ")|4711_B.kvd"});
    EXPECT_EQ(fileFolders().quickSaveName, (root / "pdm" / "4711_B").c_str());
    EXPECT_EQ(fileText(appInfo()), "# PDM\nseries=47\ncontact=4711@B\n47 und A3\n");
    EXPECT_TRUE(shell.messages.empty());
}

// Loaded into a named drawing of its own, the file's field markers become field texts, the
// drawing's own marker at the top level and the change-block placeholder stay texts, the drawing
// keeps its name and settings, and no application information is written.
TEST_F(PdmDrawingTest, LoadingIntoAFilledDrawingMakesFieldMarkersOfGroupsFieldTexts)
{
    fillDrawing();
    fileFolders().drawingPath = drawing.c_str();
    EXPECT_EQ(commands->execute(100, ""), 0);

    const std::vector<C_group *> groups = drawingGroups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(textsBelow(groups[0]),
              (std::vector<std::string>{"text:nam3\n", "field:F12\n", "text:Welle\n"}));
    EXPECT_EQ(textsBelow(database->getRootGroup()).front(), "text:F7\n");
    EXPECT_EQ(settings().getScale(), 1.0);
    EXPECT_TRUE(window.titles.empty());
    EXPECT_EQ(fileFolders().drawingPath, (root / "alt.kvd").c_str());
    EXPECT_EQ(fileFolders().quickSaveName, (root / "alt.kvd").c_str());
    EXPECT_FALSE(fs::exists(root / "pdm" / ".wsm"));
}

// A file that is missing or cannot be read whole leaves the drawing, its settings and its names
// as they were.
TEST_F(PdmDrawingTest, AFileThatCannotBeReadLeavesTheDrawingAsItWas)
{
    const std::string good = fileText(drawing);
    const size_t layers = good.find("\xCC\xCC\xCC\xCC");
    ASSERT_NE(layers, std::string::npos);
    const struct
    {
        const char *name;
        std::string bytes; // empty: no file
        int result;
    } cases[] = {
        {"fehlt_A.kvd", "", 1093},
        {"text_A.kvd", "kein Zeichnungsformat\n", 1093},
        {"layer_A.kvd", good.substr(0, layers + 2), 93},
        {"kurz_A.kvd", good.substr(0, good.size() - 3), 1093},
    };
    fileFolders().quickSaveName = (root / "alt.kvd").c_str();
    for (const auto &c : cases) {
        for (int command : {104, 100}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(command));
            if (!c.bytes.empty())
                std::ofstream(root / "pdm" / c.name, std::ios::binary) << c.bytes;
            fileFolders().drawingPath = (root / "pdm" / c.name).c_str();
            EXPECT_EQ(commands->execute(command, ""), c.result);
            EXPECT_TRUE(drawingGroups().empty());
            EXPECT_EQ(settings().getScale(), 1.0);
            EXPECT_TRUE(window.titles.empty());
            EXPECT_EQ(fileFolders().quickSaveName, (root / "alt.kvd").c_str());
        }
    }
    EXPECT_FALSE(fs::exists(root / "pdm" / ".wsm"));
}

// Without its template the open still loads the drawing and says that the template is missing.
TEST_F(PdmDrawingTest, OpeningWithoutTheTemplateLoadsAndSaysSo)
{
    fs::remove(root / "lib" / "cdb.appinfo");
    fileFolders().drawingPath = drawing.c_str();
    EXPECT_EQ(commands->execute(104, ""), 0);
    EXPECT_EQ(drawingGroups().size(), 1u);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"keine Vorlage"});
    EXPECT_FALSE(fs::exists(appInfo()));
}

// The front ends ask whether a filled drawing takes the file, also before an insert, then the
// name; a no or a cancelled name loads nothing.
TEST_F(PdmDrawingTest, TheFrontEndsAskForAFilledDrawingThenForTheName)
{
    fillDrawing();
    for (int command : {103, 99, 110}) {
        SCOPED_TRACE(command);
        shell.no();
        EXPECT_EQ(commands->execute(command, ""), 0);
        shell.yes();
        shell.cancel();
        EXPECT_EQ(commands->execute(command, ""), 0);
    }
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"Einfuegen?", "Einfuegen?", "Name: ",
                                                         "Einfuegen?", "Einfuegen?", "Name: ",
                                                         "Einfuegen?", "Einfuegen?", "Name: "}));
    EXPECT_TRUE(drawingGroups().empty());
    EXPECT_EQ(commands->getPasteGroup().get(), nullptr);

    shell.yes();
    shell.answer(drawing.string());
    EXPECT_EQ(commands->execute(99, ""), 0);
    EXPECT_EQ(drawingGroups().size(), 1u);
}

// The insert loads the file as the paste group, the drawing's layer names and merge mode kept,
// on the write layer or its own layers by the insert-layer flag, and starts the placing command.
TEST_F(PdmDrawingTest, InsertingLoadsThePasteGroupAndStartsThePlacing)
{
    const struct
    {
        const char *flag;
        int started;
        int layer;
    } cases[] = {{"0", 61, pdmWriteLayer}, {"1", 106, pdmFileLayer}};
    C_layer_table &layers = settings().getLayerTable();
    layers.setName(pdmFileLayer, "Eigen");
    fileFolders().drawingPath = (root / "pdm" / "4711_B").c_str();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flag);
        commands->execute(25, c.flag);
        C_recording_launcher::asked.clear();
        EXPECT_EQ(commands->execute(111, ""), 0);
        EXPECT_EQ(C_recording_launcher::asked,
                  (std::vector<std::pair<int, std::string>>{{c.started, "arg"}}));
        C_group *pasted = commands->getPasteGroup().get();
        ASSERT_NE(pasted, nullptr);
        C_group_deep_iterator below(pasted);
        while (C_geometric *element = below.next()) {
            if (auto *line = dynamic_cast<CLINE *>(element)) {
                EXPECT_EQ(line->getLayer(), c.layer);
            }
        }
        EXPECT_EQ(layers.getName(pdmFileLayer), "Eigen");
        EXPECT_EQ(layers.getMergeMode(), C_layer_table::mergeReplace);
        EXPECT_TRUE(drawingGroups().empty());
    }

    fileFolders().drawingPath = (root / "pdm" / "fehlt").c_str();
    EXPECT_EQ(commands->execute(111, ""), 1093);
    std::ofstream(root / "pdm" / "kaputt.kvd") << "kein Zeichnungsformat\n";
    fileFolders().drawingPath = (root / "pdm" / "kaputt.kvd").c_str();
    EXPECT_EQ(commands->execute(111, ""), 2249);
    EXPECT_EQ(commands->getPasteGroup().get(), nullptr);
    EXPECT_EQ(layers.getMergeMode(), C_layer_table::mergeReplace);
}

} // namespace
