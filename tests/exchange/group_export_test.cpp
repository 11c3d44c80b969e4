/*
 * Runs the export of a group through command 54 and checks the file written, the messages shown
 * and that the group is gone afterwards. A test hands over a new group, sets the target path and
 * output mode, queues the shell's answers and then executes the command. Native files are read
 * back as drawings, while in the converter modes shell scripts record their arguments and keep a
 * copy of their input. Other tests call the text file writer, the option reader and the command
 * builder directly. Settings and translator state are shared, so the fixture resets them between
 * tests.
 */
#include "exchange/translator_export.h"

#include "saving_fixture.h"

#include "database/drawing_header.h"
#include "database/translator_file.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The group export of the file commands: the export group holds the lines (0,0)-(20,0) and
// (20,0)-(20,10) on layer 2 with the reference point (100, 50); the converters are fakes in the
// folder bin of the root, found first.
class GroupExportTest : public SavingTest
{
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        writeLib("messages_qt", (std::string(savingCatalogue) + "233\tNOTHING\n246\tEXISTS\n"
                                                                "822\tWRITE ERROR\n870\tLEFT OUT\n"
                                                                "943\tTeil\n")
                                    .c_str());
        fs::create_directories(root / "bin");
        // The inherited path stays behind the bin folder, because the fake scripts still need cp
        // from it.
        setenv("PATH", ((root / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
        resetTranslatorExportSwitches();
    }
    void TearDown() override
    {
        settings().setOutputMode(T_output_mode::drawing);
        resetTranslatorExportSwitches();
        resetTranslatorState();
        SavingTest::TearDown();
    }

    // The group lives on the heap and the caller must hand it on or delete it. The lines keep the
    // order in which they are linked, and tests rely on that by index.
    C_group *partGroup()
    {
        auto *group = new C_group();
        for (const auto &[from, to] : {std::pair{C_point(0, 0), C_point(20, 0)},
                                       std::pair{C_point(20, 0), C_point(20, 10)}}) {
            auto *line = new CLINE(from, to);
            line->setLayer(2);
            line->link(group);
        }
        return group;
    }

    // Exports the part group in the output mode to "teil", the name prompt answered by name.
    int exportPart(T_output_mode mode, const char *name = "Welle")
    {
        // The command uses up the group, so a new one is built for each call.
        commands.takeExportGroup(partGroup(), C_point(100, 50));
        // The path has no extension; the command adds one by output mode, such as teil.sym for a
        // native file or teil.dxf for DXF.
        fileFolders().auxFilePath = file("teil").c_str();
        settings().setOutputMode(mode);
        shell.answer(name);
        return commands.execute(54, "");
    }

    // A converter that notes its arguments, keeps the file it was given (its argument number
    // source) and exits with the code.
    void fakeProgram(const char *name, int source, int exitCode)
    {
        const fs::path script = root / "bin" / name;
        // Arguments are appended to run.txt one per line, so a second run adds to the first, while
        // the copy named given is overwritten. The source must be a single digit, since the shell
        // reads $10 as $1 followed by 0. The temporary stream closes the script at the end of the
        // statement, before it can be run.
        std::ofstream(script) << "#!/bin/sh\nfor a; do echo \"$a\" >> " << file("run.txt")
                              << "; done\ncp \"$" << source << "\" " << file("given")
                              << "\nexit " << exitCode << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    // The header and the lines of a drawing file, read into a drawing of its own.
    struct C_read_back
    {
        C_string name;
        C_point origin;
        std::vector<C_line_geometry> lines;
    };
    C_read_back readBack(const std::string &path)
    {
        C_read_back found;
        // Loading fills the current database, so a local one takes its place for the time of the
        // read. The check on the load does not return early, so the swap back below is reached
        // even when loading fails.
        C_database *drawing = currentDatabase();
        C_database opened;
        setCurrentDatabase(&opened);
        EXPECT_EQ(loadDrawing(path.c_str(), nullptr), 0) << path;
        found.name = opened.getHeader().getName();
        found.origin = opened.getHeader().getOrigin();
        C_group_deep_iterator each(opened.getRootGroup());
        while (C_geometric *element = each.next())
            if (auto *line = dynamic_cast<CLINE *>(element))
                found.lines.push_back(line->getGeometry());
        // The former drawing must be current again before the local database is destroyed at the
        // end of the function.
        setCurrentDatabase(drawing);
        return found;
    }
};

TEST_F(GroupExportTest, ANativeFileKeepsTheCoordinatesWithTheReferencePointAsItsOrigin)
{
    // A name other than the answered one shows that the file's header gets "Welle" without the
    // open drawing being renamed.
    database->getHeader().setName("Getriebe");
    EXPECT_EQ(exportPart(T_output_mode::drawing), 0);
    const C_read_back part = readBack(file("teil.sym"));
    EXPECT_EQ(part.name, "Welle");
    EXPECT_EQ(part.origin, C_point(100, 50));
    ASSERT_EQ(part.lines.size(), 2u);
    // The end point is stored as drawn, not shifted by (100, 50); only the origin in the header
    // carries the reference point.
    EXPECT_EQ(part.lines[1].p2, C_point(20, 10));
    // The drawing keeps its own name, and the group is consumed.
    EXPECT_EQ(database->getHeader().getName(), "Getriebe");
    EXPECT_EQ(commands.getPasteGroup().get(), nullptr);
    EXPECT_TRUE(shell.messages.empty());

    // With the group used up, a second run has nothing to export: it reports that and still
    // returns 0.
    EXPECT_EQ(commands.execute(54, ""), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"NOTHING"});
}

TEST_F(GroupExportTest, ACancelledNamePromptStillWritesTheFileUnderTheDefaultName)
{
    commands.takeExportGroup(partGroup(), C_point(0, 0));
    fileFolders().auxFilePath = file("teil").c_str();
    shell.cancel();
    EXPECT_EQ(commands.execute(54, ""), 0);
    // The capital letter tells the default name, message 943 of the catalogue, from the file name
    // "teil".
    EXPECT_EQ(readBack(file("teil.sym")).name, "Teil");
}

TEST_F(GroupExportTest, AnExistingFileIsReplacedOnlyAfterTheQuestion)
{
    std::ofstream(file("teil.sym")) << "old";
    fileFolders().auxFilePath = file("teil").c_str();
    // The refusal comes first, so the old file is still there to raise the question again in the
    // second pass. The group is dropped even on a no, hence the new one in each pass.
    for (const bool replace : {false, true}) {
        commands.takeExportGroup(partGroup(), C_point(0, 0));
        shell.answer("Welle");
        replace ? shell.yes() : shell.no();
        EXPECT_EQ(commands.execute(54, ""), 0);
        EXPECT_EQ(shell.questions.back(), file("teil.sym") + ":\nEXISTS");
        EXPECT_EQ(commands.getPasteGroup().get(), nullptr);
        if (!replace) {
            EXPECT_EQ(fileText(file("teil.sym")), "old");
        }
    }
    EXPECT_EQ(readBack(file("teil.sym")).lines.size(), 2u);
}

TEST_F(GroupExportTest, AsDxfTheReferencePointBecomesTheOriginAndTheTemporaryFileGoes)
{
    fakeProgram("dxfout", 1, 0);
    EXPECT_EQ(exportPart(T_output_mode::dxf), 0);
    const std::vector<std::string> run = fileLines(file("run.txt"));
    ASSERT_GE(run.size(), 3u);
    EXPECT_EQ(run[1], file("teil.dxf"));
    // The first argument is the temporary drawing. It is gone by now, so the check of its contents
    // below uses the copy the script made while running.
    EXPECT_FALSE(fs::exists(run[0]));
    const C_read_back given = readBack(file("given"));
    ASSERT_EQ(given.lines.size(), 2u);
    // The reference point is subtracted: (0, 0) becomes (-100, -50), and (20, 10) becomes (20 -
    // 100, 10 - 50) = (-80, -40).
    EXPECT_EQ(given.lines[0].p1, C_point(-100, -50));
    EXPECT_EQ(given.lines[1].p2, C_point(-80, -40));
    EXPECT_TRUE(shell.messages.empty());
}

// A converter that fails or is missing: the file name and message 251; nothing is left behind.
TEST_F(GroupExportTest, AFailedOrMissingConverterIsReportedWithTheFileName)
{
    struct C_case
    {
        T_output_mode mode;
        const char *program;  // a fake that fails, or none
        int source;           // the fake's argument that names the file it is given
    };
    // The order matters, as a fake stays in the bin folder for the later passes: dwgconv is
    // created only in the last case, after the DWG translator has run without it.
    for (const C_case &c :
         {C_case{T_output_mode::dxf, "dxfout", 1}, C_case{T_output_mode::iges, nullptr, 0},
          C_case{T_output_mode::dwgTranslator, nullptr, 0},
          C_case{T_output_mode::igesTranslator, "dwgconv", 3}}) {
        if (c.program)
            fakeProgram(c.program, c.source, 1);
        shell.messages.clear();
        // The command returns 0 even when the converter fails, so the failure shows only in the
        // message.
        EXPECT_EQ(exportPart(c.mode), 0);
        EXPECT_EQ(shell.messages, std::vector<std::string>{file("teil") + ":\nNOT WRITTEN"})
            << c.mode;
        EXPECT_EQ(commands.getPasteGroup().get(), nullptr);
    }
    for (const auto &entry : fs::directory_iterator(expandPath("~").c_str()))
        EXPECT_NE(entry.path().filename().string()[0], '~') << entry.path();
}

TEST_F(GroupExportTest, TheTranslatorGetsTheTextFileOfTheGroupMovedToTheReferencePoint)
{
    // The origin point of the settings appears under "@reference" in the text file; it does not
    // take part in moving the coordinates.
    settings().setOriginPoint(C_point(3, 4));
    settings().getLayerTable().setName(2, "Kontur");
    // The fourth argument is the text file handed to the translator, after the two switches and
    // the target file.
    fakeProgram("dwgconv", 4, 0);
    EXPECT_EQ(exportPart(T_output_mode::dxfTranslator), 0);
    const std::vector<std::string> run = fileLines(file("run.txt"));
    ASSERT_EQ(run.size(), 5u);
    EXPECT_EQ(run[0], "-dxfout");
    EXPECT_EQ(run[1], "-acad14");
    EXPECT_EQ(run[2], file("teil.dxf"));
    EXPECT_TRUE(run[4].ends_with("datatranslator/dxfout_neu.cfg")) << run[4];

    const std::vector<std::string> text = fileLines(file("given"));
    // The four numbers after "@general 0" are the smallest and largest x, then the smallest and
    // largest y, of the moved group: 0 - 100, 20 - 100, 0 - 50 and 10 - 50.
    const std::vector<std::string> header = {
        "TOP: Output from Tolvix", "@fileversion", "#1", "#Version 1.0", "#Tolvix", "", "",
        "@general 0", "#-100.000000", "#-80.000000", "#-50.000000", "#-40.000000", "#0", "#0", "",
        "@reference 0", "#3.000000", "#4.000000", "#0", "", "", "@layer 2"};
    ASSERT_GT(text.size(), header.size());
    EXPECT_EQ(std::vector<std::string>(text.begin(), text.begin() + header.size()), header);
    // Both lines lie on layer 2, yet the layer is announced once.
    EXPECT_EQ(std::count(text.begin(), text.end(), "@layer 2"), 1);
    EXPECT_NE(std::find(text.begin(), text.end(), "#Kontur"), text.end());
    EXPECT_EQ(std::count_if(text.begin(), text.end(),
                            [](const std::string &line) { return line.starts_with("@line"); }),
              2);
}

TEST_F(GroupExportTest, TheBoxLinesGiveTheGroupsExtent)
{
    C_group *group = partGroup();
    settings().setOutputMode(T_output_mode::dwgTranslator);
    ASSERT_TRUE(writeGroupTranslatorFile(file("box.txt").c_str(), *group));
    const std::vector<std::string> text = fileLines(file("box.txt"));
    ASSERT_GT(text.size(), 12u);
    // Written directly, without the command, the group is not moved, so the box stays at 0 to 20
    // by 0 to 10.
    EXPECT_EQ(std::vector<std::string>(text.begin() + 8, text.begin() + 12),
              (std::vector<std::string>{"#0.000000", "#20.000000", "#0.000000", "#10.000000"}));
    // No command took this group over, so the test deletes it.
    delete group;
}

// The yes words are exact; the group and contour switches outlast an option file that does not
// name them, while the auxiliary switch and the font map start anew with each file.
TEST_F(GroupExportTest, TheOptionFileSetsTheSwitchesOfTheTextFile)
{
    struct C_case
    {
        const char *file;
        bool contour, groups, auxiliary;
        size_t fonts;
    };
    // The cases build on one another. "OTHER yes" names no known switch, so contour stays on and
    // groups stay off from the case before, while the auxiliary switch falls back to off. In the
    // last case "YES" is not an accepted word and turns contour off. The font line with the single
    // name "solo" adds no entry, which leaves two.
    const C_case cases[] = {
        {"", false, true, false, 0},
        {"DWGOUT_CONTOUR ja\nTRANOUT_GRUPPEN Nein\nDWGOUT_HILFSELEMENTE Yes\n"
         "DWGOUT_Tolvix_Font romans DIN1\nTRAN_Tolvix_Font txt std\nTRANOUT_Tolvix_Font solo\n",
         true, false, true, 2},
        {"OTHER yes\n", true, false, false, 0},
        {"TRANOUT_CONTOUR YES\nDWGOUT_GRUPPEN yes\n", false, true, false, 0},
    };
    for (const C_case &c : cases) {
        std::istringstream in(c.file);
        readTranslatorExportOptions(in);
        const C_translator_state &state = translatorState();
        EXPECT_EQ(state.contourOption, c.contour) << c.file;
        EXPECT_EQ(state.groupOption, c.groups) << c.file;
        EXPECT_EQ(state.auxiliaryOption, c.auxiliary) << c.file;
        EXPECT_EQ(state.fontMap.size(), c.fonts) << c.file;
        if (c.fonts > 0) {
            // The map leads from the second name of an option line to the first: "txt std" turns
            // std into txt.
            EXPECT_EQ(translatorFontName("std"), std::string("txt"));
        }
    }
}

// With filled areas written the release stays at most 2000 and the program is "datatrans";
// without, "dwgconv" writes DWG only with the converter variant.
TEST_F(GroupExportTest, TheTranslatorAndItsReleaseFollowTheFilledAreasWritten)
{
    fs::create_directories(root / "user" / "datatranslator");
    std::ofstream(root / "user" / "datatranslator" / "dwgout.cfg") << "TRAN_ACAD 2004\n";
    struct C_case
    {
        T_output_mode mode;
        int planes, variant;
        std::vector<std::string> start;
    };
    // The option file asks for 2004: one filled area lowers that to 2000, none leaves it. The IGES
    // case has a filled area too, but keeps dwgconv and gets no release switch.
    const C_case cases[] = {
        {T_output_mode::dwgTranslator, 1, 1, {"datatrans", "-dwgout", "-acad2000", "T", "S"}},
        {T_output_mode::dwgTranslator, 0, 1, {"dwgconv", "-dwgout", "-acad2004", "T", "S"}},
        {T_output_mode::dwgTranslator, 0, 0, {"datatrans", "-dwgout", "-acad2004", "T", "S"}},
        {T_output_mode::dxfTranslator, 0, 0, {"dwgconv", "-dxfout", "-acad14", "T", "S"}},
        {T_output_mode::igesTranslator, 1, 0, {"dwgconv", "-igesout", "T", "S"}},
    };
    for (const C_case &c : cases) {
        translatorState().planeCounter = c.planes;
        settings().setOutputMode(c.mode);
        settings().setDwgConverterVariant(static_cast<int16_t>(c.variant));
        // The source is passed before the target, but the command line names the target first.
        const std::vector<std::string> command = translatorExportCommand(c.mode, "S", "T");
        // The extra element is the last argument, which is counted but not compared.
        ASSERT_EQ(command.size(), c.start.size() + 1) << c.mode;
        EXPECT_EQ(std::vector<std::string>(command.begin(), command.end() - 1), c.start)
            << c.mode << " " << c.planes;
    }
}

} // namespace
