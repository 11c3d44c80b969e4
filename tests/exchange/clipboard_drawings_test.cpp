/*
 * Drives the file commands that load a drawing into the paste group and hand it on for placing or
 * insert it. A test calls execute() with a command number and a text, then inspects the paste
 * group, the commands asked of the recording launcher, and the drawing itself. Commands 19 and 108
 * load the clipboard file, 21 the coordinate-table symbol and 30 a named file, while 25 sets the
 * flag that decides whether the loaded elements keep their layers. Settings, layer table, file
 * folders and the static records are shared state, so the order in SetUp and the resets between
 * cases matter.
 */
#include "exchange/file_commands.h"

#include "controller/function_table.h"
#include "database/assoc_list.h"
#include "database/drawing_file.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/saving.h"
#include "foundation/streams.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/recording_display.h"
#include "support/environment_guard.h"
#include "support/recording_launcher.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An element that notes the paste scale factors when the placing of a loaded group reaches it.
class C_factor_probe : public C_geometric
{
public:
    // store() writes this code into the file and loading looks it up, so the maker must be
    // registered under it before a file with a probe is read.
    static constexpr int typeCode = 200;
    // Static because loading creates a new probe to which the test holds no pointer.
    static inline std::vector<std::pair<double, double>> seen;

    int type() override { return typeCode; }
    void store(C_outstream &out) override { storeHeader(out, typeCode); }
    void transform2(C_matrix, double) override
    {
        // Noted at this very moment because the factors are back at 1 by the time the command
        // returns.
        seen.emplace_back(pasteScaleFactors().dimension, pasteScaleFactors().text);
    }
};

// Differs from the writing layer, so an element's layer tells whether it was kept or replaced.
constexpr int fileLayer = 5;
constexpr int writeLayer = 3;

// A controller with the file commands and a recording launcher; the working folder is a fresh
// folder of its own, and the clipboard drawing "~CandP" in the user folder holds two related
// lines (0,0)-(10,0) and (0,0)-(0,10) on layer 5, which the file names "Datei", and a probe.
class ClipboardTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "0\tArbeitsordner\n216\tName der Zeichnung\n"
                                "249\tZwischenablage nicht lesbar\n");
        registerElementType(C_factor_probe::typeCode, makeElement<C_factor_probe>);
        // Static records outlive a test and would otherwise carry over into this one.
        C_factor_probe::seen.clear();
        C_recording_launcher::asked.clear();
        clipboard = expandPath("~CandP").c_str();
        // Writing the fixture fills the current drawing, so the newDrawing() after it gives the
        // test an empty one.
        writeFixture(clipboard);
        newDrawing();
        registry.registerFunction(20, makeLauncher);
        registerFileCommands(registry);
        // Built once the launcher and the file commands stand in the registry; only then is
        // fileCommands() asked for.
        controller = std::make_unique<C_function_table>(registry);
        commands = fileCommands();
        settings().setWritingLayer(writeLayer);
        display.window = C_box(-100, -100, 100, 100);
        setMainDisplay(&display);
        // After the settings, which start in the user folder.
        fs::create_directories(root / "arbeit");
        fs::current_path(root / "arbeit");
    }
    void TearDown() override
    {
        // The display is a member of the fixture, so the global pointer to it must not outlast the
        // test.
        setMainDisplay(nullptr);
        controller.reset();
        closeDrawing();
        clearExportWriters();
        TempInstallation::TearDown();
    }

    // Replaces the current drawing and leaves the fixture's elements in it; a caller that needs an
    // empty drawing calls newDrawing() afterwards. The file takes over the origin and scale set at
    // the time of the call.
    void writeFixture(const std::string &path)
    {
        newDrawing();
        auto *a = new CLINE(C_point(0, 0), C_point(10, 0));
        auto *b = new CLINE(C_point(0, 0), C_point(0, 10));
        // Entered on both sides, so that partnerOf() finds the other line from either one.
        a->relate(1, b);
        b->relate(1, a);
        for (CLINE *line : {a, b}) {
            line->setLayer(fileLayer);
            database->add(line);
        }
        database->add(new C_factor_probe);
        // The name is set only while the file is saved: the file then carries "Datei", and the
        // running layer table does not.
        settings().getLayerTable().setName(fileLayer, "Datei");
        ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
        settings().getLayerTable().setName(fileLayer, nullptr);
    }

    // The lines of a group, oldest first.
    static std::vector<CLINE *> linesOf(C_group *group)
    {
        // The cast passes over the probe. Lines inside a nested group are not collected, since the
        // group itself is the member.
        std::vector<CLINE *> lines;
        C_group_iterator members(group);
        while (C_geometric *member = members.next())
            if (auto *line = dynamic_cast<CLINE *>(member))
                lines.push_back(line);
        return lines;
    }
    // Gives the partner of the first relation, or null for an element without relations.
    static C_geometric *partnerOf(C_geometric *element)
    {
        int16_t code = 0;
        C_geometric *partner = nullptr;
        C_relation_data *data = nullptr;
        C_assoc_iterator relations(element->getRelations());
        return relations.next(code, partner, data) ? partner : nullptr;
    }
    // Counts the top level only: an inserted group is one member, however many lines it holds.
    int drawingMembers()
    {
        int count = 0;
        C_group_iterator members(database->getRootGroup());
        while (members.next())
            ++count;
        return count;
    }

    C_scripted_shell shell;
    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    C_filecommands *commands = nullptr;
    C_recording_display display;
    std::string clipboard;
};

// With the symbol factor 2, rule 0 leaves both factors at 1, rule 1 sets the dimension factor to 1
// / 2 = 0.5, and rule 2 sets both to 0.5. The geometry is doubled under every rule.
TEST_F(ClipboardTest, ThePasteRuleSetsTheScaleFactorsForTheLoadOnlyAndTheSymbolFactorScales)
{
    struct Case
    {
        int command;
        int rule;
        std::pair<double, double> during; // dimension, text
    };
    const Case cases[] = {
        {19, 0, {1.0, 1.0}},
        {19, 1, {0.5, 1.0}},
        {19, 2, {0.5, 0.5}},
        {108, 2, {0.5, 0.5}},
        {21, 2, {1.0, 1.0}},   // the coordinate-table symbol keeps its sizes
    };
    // Command 21 reads this file instead of the clipboard; with the same content, the checks in
    // the loop fit all commands.
    fs::copy_file(clipboard, expandPath("~koortab.sym").c_str());
    settings().setSymbolFactor(2.0);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " rule " << c.rule);
        C_factor_probe::seen.clear();
        settings().setPasteScaleRule(c.rule);
        EXPECT_EQ(commands->execute(c.command, ""), 0);
        // The comparison with a single pair also requires that the placing reaches the probe
        // exactly once per load.
        EXPECT_EQ(C_factor_probe::seen, (std::vector<std::pair<double, double>>{c.during}));
        EXPECT_EQ(pasteScaleFactors().dimension, 1.0);
        EXPECT_EQ(pasteScaleFactors().text, 1.0);
        const std::vector<CLINE *> lines = linesOf(commands->getPasteGroup().get());
        ASSERT_EQ(lines.size(), 2u);
        // The end point (10, 0) of the first line times the symbol factor 2.
        EXPECT_EQ(lines[0]->getGeometry().p2, C_point(20, 0));
        EXPECT_EQ(lines[1]->getGeometry().p2, C_point(0, 20));
    }
    EXPECT_EQ(drawingMembers(), 0) << "a paste only loads; the placing command inserts";
}

TEST_F(ClipboardTest, AFileDrawnAtAnotherScaleIsPlacedFromItsOriginInTheDrawingsScale)
{
    // Origin and scale must be set before the file is written, since it is saved with them, and go
    // back to (0, 0) and 1 before the drawing that receives the paste.
    settings().setOriginPoint(C_point(5, 5));
    settings().setScale(2.0);
    writeFixture(clipboard);
    settings().setOriginPoint(C_point(0, 0));
    settings().setScale(1.0);
    newDrawing();
    settings().setSymbolFactor(3.0);

    EXPECT_EQ(commands->execute(19, ""), 0);
    // A point q of the file lands at 3 * 2 * (q - (5, 5)).
    const std::vector<CLINE *> lines = linesOf(commands->getPasteGroup().get());
    ASSERT_EQ(lines.size(), 2u);
    // With the combined factor 3 * 2 = 6, the point (0, 0) lands at 6 * (0 - 5) = -30 on both
    // axes, and (10, 0) at 6 * (10 - 5) = 30 in x and -30 in y.
    EXPECT_EQ(lines[0]->getGeometry().p1, C_point(-30, -30));
    EXPECT_EQ(lines[0]->getGeometry().p2, C_point(30, -30));
    EXPECT_EQ(lines[1]->getGeometry().p2, C_point(-30, 30));
}

TEST_F(ClipboardTest, ThePasteStartsThePlacingCommandByTheInsertLayerFlag)
{
    struct Case
    {
        int command;
        const char *flag;
        int started;
        int layer;
    };
    // Flag "0" moves the elements to the writing layer and "1" keeps the file's layer, and each
    // choice starts a different placing command: 183 or 218 after 19, 303 or 304 after 108. The
    // symbol of command 21 keeps its layer even with flag "0" and starts 217.
    const Case cases[] = {
        {19, "0", 183, writeLayer}, {19, "1", 218, fileLayer},  {108, "0", 303, writeLayer},
        {108, "1", 304, fileLayer}, {21, "0", 217, fileLayer},
    };
    fs::copy_file(clipboard, expandPath("~koortab.sym").c_str());
    C_layer_table &layers = settings().getLayerTable();
    // The file calls the same layer "Datei", so a load that took over the file's names would show
    // here.
    layers.setName(fileLayer, "Eigen");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " flag " << c.flag);
        C_recording_launcher::asked.clear();
        commands->execute(25, c.flag);
        EXPECT_EQ(commands->execute(c.command, ""), 0);
        EXPECT_EQ(C_recording_launcher::asked,
                  (std::vector<std::pair<int, std::string>>{{c.started, "arg"}}));
        C_group *pasted = commands->getPasteGroup().get();
        ASSERT_NE(pasted, nullptr);
        // The placing works on the paste group itself, not on a second copy of it.
        EXPECT_EQ(placementCopy(), pasted);
        // The group is named after its file without the leading "~", and an ending stays part of
        // the name.
        EXPECT_EQ(pasted->getName(), c.command == 21 ? "koortab.sym" : "CandP");
        for (CLINE *line : linesOf(pasted))
            EXPECT_EQ(line->getLayer(), c.layer);
        EXPECT_EQ(layers.getName(fileLayer), "Eigen") << "the drawing's layer names stay";
        // Loading may change the merge mode for its own time only; left changed, it would affect
        // the next file that is opened.
        EXPECT_EQ(layers.getMergeMode(), C_layer_table::mergeReplace);
    }
}

TEST_F(ClipboardTest, AClipboardFileThatDoesNotLoadAnswers249AndLeavesNoPasteGroup)
{
    // Empty bytes stand for a file that is not there at all, since the loop then writes none.
    const std::pair<const char *, std::string> files[] = {
        {"missing", ""},
        {"not a drawing", "kein Zeichnungsformat\n"},
    };
    for (const auto &[what, bytes] : files) {
        SCOPED_TRACE(what);
        // A paste that succeeds comes first, so that there is an old group which the failed one
        // must clear away.
        ASSERT_EQ(commands->execute(19, ""), 0);
        ASSERT_NE(commands->getPasteGroup().get(), nullptr);
        C_recording_launcher::asked.clear();
        fs::remove(clipboard);
        if (!bytes.empty())
            std::ofstream(clipboard, std::ios::binary) << bytes;
        EXPECT_EQ(commands->execute(19, ""), 249);
        EXPECT_EQ(commands->getPasteGroup().get(), nullptr);
        EXPECT_EQ(placementCopy(), nullptr);
        // The record was emptied after the good paste, so an entry here would mean that placing
        // was started without a group.
        EXPECT_TRUE(C_recording_launcher::asked.empty());
        EXPECT_EQ(settings().getLayerTable().getMergeMode(), C_layer_table::mergeReplace);
        // Restores the clipboard for the next round, and newDrawing() drops the elements this puts
        // into the drawing.
        writeFixture(clipboard);
        newDrawing();
    }
}

// Unlike the paste commands, command 30 puts the elements into the drawing at once: the drawing
// receives a copy and the paste group stays as loaded.
TEST_F(ClipboardTest, InsertingAFileAddsADrawnCopyOnTheWriteLayerWithItsRelationsJoined)
{
    EXPECT_EQ(commands->execute(30, clipboard.c_str()), 0);

    C_group *pasted = commands->getPasteGroup().get();
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(drawingMembers(), 1);
    C_group_iterator top(database->getRootGroup());
    auto *inserted = dynamic_cast<C_group *>(top.next());
    ASSERT_NE(inserted, nullptr);
    EXPECT_NE(inserted, pasted);
    const std::vector<CLINE *> copies = linesOf(inserted);
    ASSERT_EQ(copies.size(), 2u);
    // The relations must join the copies to each other; a partner from the paste group would
    // dangle once that group is replaced.
    EXPECT_EQ(partnerOf(copies[0]), copies[1]);
    EXPECT_EQ(partnerOf(copies[1]), copies[0]);
    for (CLINE *line : copies)
        EXPECT_EQ(line->getLayer(), writeLayer);
    for (CLINE *line : linesOf(pasted))
        EXPECT_EQ(line->getLayer(), writeLayer);
    EXPECT_NE(std::find(display.lines.begin(), display.lines.end(), "repaint"),
              display.lines.end());
    EXPECT_TRUE(C_recording_launcher::asked.empty()) << "the insertion starts no command";
}

TEST_F(ClipboardTest, WithoutATextTheFileToInsertIsAskedAndTheDrawingPathStays)
{
    commands->execute(49, "0");
    // Offered as the default of the question, and must not be replaced by the file that is
    // inserted.
    fileFolders().drawingPath = "plan.kvd";
    // The answer has to be queued before the command runs, since the question is asked within
    // execute().
    shell.answer(clipboard);
    EXPECT_EQ(commands->execute(30, ""), 0);
    EXPECT_EQ(shell.questions, std::vector<std::string>{"Name der Zeichnung: "});
    EXPECT_EQ(shell.defaults, std::vector<std::string>{"plan.kvd"});
    EXPECT_EQ(drawingMembers(), 1);
    EXPECT_EQ(fileFolders().drawingPath, "plan.kvd");
}

// With flag "1" the elements keep layer 5, so those on a layer that may not be edited are taken
// out of the paste group. The lines stay if all layers are unlocked or layer 5 is editable, and go
// if it is for display only.
TEST_F(ClipboardTest, InsertingWithTheLayersKeptLeavesOnlyMembersOnEditableLayers)
{
    struct Case
    {
        const char *what;
        bool allUnlocked;
        bool fileLayerEditable;
        size_t lines;   // left in the paste group; the probe lies on no layer and stays
    };
    const Case cases[] = {
        {"all layers unlocked", true, false, 2},
        {"the file's layer editable", false, true, 2},
        {"the file's layer locked", false, false, 0},
    };
    commands->execute(25, "1");
    // The file's layer states are merged into those of a drawing that has elements.
    database->add(new CLINE(C_point(1, 1), C_point(2, 2)));
    C_layer_table &layers = settings().getLayerTable();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Layer states carry over from one case to the next, so each starts locked again and then
        // sets its own.
        layers.relockAll();
        if (c.allUnlocked)
            layers.unlockAll();
        if (c.fileLayerEditable)
            layers.setEditable(fileLayer);
        else
            layers.setDisplayOnly(fileLayer);
        EXPECT_EQ(commands->execute(30, clipboard.c_str()), 0);
        C_group *pasted = commands->getPasteGroup().get();
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(placementCopy(), pasted);
        EXPECT_EQ(linesOf(pasted).size(), c.lines);
        // Two elements are counted besides the lines in every case, the probe being one of them.
        EXPECT_EQ(pasted->countElements(), static_cast<int>(c.lines) + 2);
        // The one member is the line added above: with the layers kept, the command inserts
        // nothing itself and leaves the group to be placed.
        EXPECT_EQ(drawingMembers(), 1);
    }
}

// The dialog only shows the folder: the answer "anders" is ignored, and the working folder stays
// as it was.
TEST_F(ClipboardTest, TheWorkingFolderIsShownInTheTextDialog)
{
    shell.answer("anders");
    EXPECT_EQ(commands->execute(14, ""), 0);
    EXPECT_EQ(shell.questions, std::vector<std::string>{"Arbeitsordner:"});
    EXPECT_EQ(shell.defaults, std::vector<std::string>{fs::current_path().string()});
    EXPECT_EQ(fs::current_path(), root / "arbeit");
}

} // namespace

namespace {

// In the DXF output mode the converter "dxfin" built beside the program turns a DXF file into
// the drawing that opens, or into the group that the import places; its file then goes.
TEST_F(ClipboardTest, InTheDxfOutputModeTheConverterReadsTheDxfFileToOpenOrImport)
{
    EnvironmentGuard pathGuard{"PATH"};
    // Put in front, so that the converter just built is found before an installed one; the guard
    // restores the old value.
    setenv("PATH", (std::string(TOLVIX_DXFIN_FOLDER) + ":" + std::getenv("PATH")).c_str(), 1);
    const std::string dxf = (root / "arbeit" / "winkel.dxf").string();
    // One line on layer 0 from (1, 2) to (41, 2): groups 10 and 20 hold its start, 11 and 21 its
    // end.
    std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n11\n41\n21\n2\n"
                          "0\nENDSEC\n0\nEOF\n";
    settings().setOutputMode(T_output_mode::dxf);
    // Counts the converter's files left in the user folder itself, without its subfolders.
    const auto convertedFiles = [this] {
        int count = 0;
        for (const fs::directory_entry &entry : fs::directory_iterator(root / "user"))
            count += entry.path().filename().string().starts_with("~conv-");
        return count;
    };

    fileFolders().drawingPath = dxf.c_str();
    EXPECT_EQ(commands->readDrawing(0), 0);
    std::vector<CLINE *> lines = linesOf(database->getRootGroup());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->getGeometry().p1.y, 2);

    // The import takes its file from auxFilePath, whereas opening took it from drawingPath; the 61
    // is the command started once the group is loaded.
    fileFolders().auxFilePath = dxf.c_str();
    EXPECT_EQ(commands->clipboardDrawings().importDxfDwg(61), 0);
    EXPECT_EQ(C_recording_launcher::asked, (std::vector<std::pair<int, std::string>>{{61, "arg"}}));
    ASSERT_NE(commands->getPasteGroup().get(), nullptr);
    lines = linesOf(commands->getPasteGroup().get());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->getGeometry().p2.x, 41);
    // Checked after both conversions, so neither the opening nor the import may leave its
    // converted file behind.
    EXPECT_EQ(convertedFiles(), 0);
}

} // namespace
