/*
 * Checks loading and importing foreign drawings through a translator program that is found along
 * PATH. Tests either load a file into the drawing with readDrawing, after setting the output mode
 * and the drawing path, or let runTranslatorImport fill a group of their own. They compare shapes,
 * attributes, texts or element counts and search the user folder for temporary files left behind.
 * Host state, output mode and window link are global, so the fixture puts them back after a test.
 * A derived fixture sets the file commands behind a controller to check the import as a group to
 * place, and the last test reads option files without the translator.
 */
#include "exchange/translator_import.h"

#include "annotation/text.h"
#include "aql_host/host_points.h"
#include "controller/function_table.h"
#include "aql_host/host_state.h"
#include "database/group.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "exchange/file_commands.h"
#include "exchange/saving.h"
#include "exchange/translator_export.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/dxf_samples.h"
#include "support/environment_guard.h"
#include "support/ezdxf_script.h"
#include "support/recording_launcher.h"
#include "support/recording_window.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <dxflib/dl_dxf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A drawing to load DXF files into with the translator built beside the program, which the
// loads find along PATH.
class TranslatorImportTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // path is PATH as it was before the test. The translator's folder goes in front of it, so
        // that this build's translator is found before another of the same name.
        setenv("PATH", (std::string(TOLVIX_DATATRANS_DIR) + ":" + path).c_str(), 1);
        newDrawing();
        setMainWindowLink(&window);
        resetHostState();
    }
    void TearDown() override
    {
        resetHostState();
        resetWorldState();
        DTFreePointTable();
        // The window is a member of this fixture and ends with it, so the global link to it must
        // be cleared here.
        setMainWindowLink(nullptr);
        settings().setOutputMode(T_output_mode::drawing);
        closeDrawing();
        TempInstallation::TearDown();
    }

    // A DXF file of a line from (-50, 20) to (-30, 20) and a circle about (-40, 40) of radius 5.
    std::string writeDxf(const char *name) const
    {
        const std::string file = (root / name).string();
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> out(dxf.out(file.c_str(), DL_Codes::AC1015));
        dxf.writeHeader(*out);
        // dxflib's writeHeader leaves the HEADER section open for further variables, so it has to
        // be closed before the entities begin.
        out->sectionEnd();
        out->sectionEntities();
        const DL_Attributes attributes("0", 3, 0, "BYLAYER", 1.0);
        dxf.writeLine(*out, DL_LineData(-50, 20, 0, -30, 20, 0), attributes);
        dxf.writeCircle(*out, DL_CircleData(-40, 40, 0, 5), attributes);
        out->sectionEnd();
        out->dxfEOF();
        out->close();
        return file;
    }

    // Gives one row an element, in the group's order. A circle and an arc are both a CARC and both
    // read "circle", without start or sweep; an element of another type reads "?" and so still
    // counts in a comparison. "%g" rounds to six significant digits, which hides tiny errors of a
    // move.
    static std::vector<std::string> shapes(const C_group *group)
    {
        std::vector<std::string> rows;
        C_group_iterator it(group);
        while (C_geometric *e = it.next()) {
            char text[100] = "?";
            if (auto *line = dynamic_cast<CLINE *>(e)) {
                const C_line_geometry &g = line->getGeometry();
                std::snprintf(text, sizeof text, "line %g %g %g %g", g.p1.x, g.p1.y, g.p2.x,
                              g.p2.y);
            } else if (auto *arc = dynamic_cast<CARC *>(e)) {
                const C_arc_geometry &g = arc->getGeometry();
                std::snprintf(text, sizeof text, "circle %g %g r %g", g.cp.x, g.cp.y, g.rad);
            }
            rows.push_back(text);
        }
        return rows;
    }

    // The temporary files of the translator left in the user folder.
    std::vector<std::string> leftOvers() const
    {
        std::vector<std::string> names;
        // Looks only at the top of the user folder. The prefix is the same after DXF and IGES
        // runs, not just after DWG.
        for (const auto &entry : fs::directory_iterator(expandPath("~").c_str()))
            if (entry.path().filename().string().starts_with("~dwg-"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    EnvironmentGuard path_guard{"PATH"};
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    C_filecommands commands{nullptr};
    C_recording_window window;
};

TEST_F(TranslatorImportTest, AReplaceLoadOfADxfFileMovesItsCornerToTheOriginAndTakesItsTitle)
{
    settings().setOutputMode(T_output_mode::dxfTranslator);
    fileFolders().drawingPath = writeDxf("part.dxf").c_str();
    EXPECT_EQ(commands.readDrawing(0), 0);
    // The elements reach from x = -50 to -30 and from y = 20, the line, to 45, the top of the
    // circle (40 + 5). Moving the corner (-50, 20) to the origin gives the circle the centre (-40
    // + 50, 40 - 20) = (10, 20) and the area the top 45 - 20 = 25.
    EXPECT_EQ(shapes(database->getRootGroup()),
              std::vector<std::string>({"line 0 0 20 0", "circle 10 20 r 5"}));
    EXPECT_EQ(settings().getDrawingArea()->min.x, 0);
    EXPECT_EQ(settings().getDrawingArea()->max.y, 25);
    EXPECT_TRUE(database->isModified());
    ASSERT_FALSE(window.titles.empty());
    EXPECT_NE(window.titles.back().find("part.dxf"), std::string::npos);
    EXPECT_EQ(leftOvers(), std::vector<std::string>());
}

// Points along an element's course: the ends and the middle of a line, an arc or an ellipse
// counter-clockwise, and of each piece of a spline.
std::vector<C_point> course(C_geometric *element)
{
    // Takes the geometry by value because normalizeSweep changes its start and span. Brought to
    // one direction, an arc gives the same three points whichever way round it was stored.
    const auto sweep = [](C_ellipse_geometry g) {
        normalizeSweep(g.start, g.span);
        return std::vector<C_point>{g.pointAt(g.start), g.pointAt(g.start + g.span / 2),
                                    g.pointAt(g.start + g.span)};
    };
    if (auto *line = dynamic_cast<CLINE *>(element)) {
        const C_line_geometry &g = line->getGeometry();
        return {g.p1, (g.p1 + g.p2) * 0.5, g.p2};
    }
    if (auto *arc = dynamic_cast<CARC *>(element))
        return sweep(arc->getGeometry().toEllipse());
    if (auto *ellipse = dynamic_cast<CELLIPSE *>(element))
        return sweep(ellipse->getGeometry());
    std::vector<C_point> points;
    // A spline gives three points a piece, so the point where two pieces meet comes twice. One
    // spline of two pieces and two splines of one piece therefore give the same six points, which
    // lets the drawn spline be compared with its loaded pieces. An element of another type, such
    // as a point marker, gives none.
    if (auto *spline = dynamic_cast<C_spline *>(element))
        for (int i = 0; i < spline->getCurve().segmentCount(); ++i)
            for (const double t : {0.0, 0.5, 1.0})
                points.push_back(spline->getCurve().pointAt(i, t));
    return points;
}

// The IGES translator mode loads an IGES file through the translator: its lines, circles, arcs,
// ellipses and elliptic arcs come on their courses, layers, colours and line types, a spline as
// its cubic pieces; named points are left out.
TEST_F(TranslatorImportTest, AnIgesFileLoadsThroughTheTranslator)
{
    using std::numbers::pi;
    setenv("PATH", (std::string(TOLVIX_IGES_FOLDER) + ":" + std::getenv("PATH")).c_str(), 1);
    EnvironmentGuard sanitizerOptions{"ASAN_OPTIONS"};
    unwindAllocationsFully();
    C_spline_curve curve;
    for (const C_point &p : {C_point(10, 50), C_point(5, 10), C_point(5, -10), C_point(20, 50),
                             C_point(5, 10), C_point(10, 0), C_point(30, 55)})
        curve.points.append(p);
    struct Element
    {
        C_attr_geometric *element;
        int layer, colour, lineType;
    };
    // The line starts at (0, 0) and nothing lies left of or below that point, so moving the
    // drawing's corner to the origin, as a replace load does, changes no coordinate.
    const std::vector<Element> drawn = {
        {new CLINE(C_point(0, 0), C_point(40, 10)), 3, 2, 1},
        {new CARC(C_point(20, 20), 5.0), 4, 5, 0},
        {new CARC(C_arc_geometry(C_point(30, 30), 4.0, 0.5, -2.0)), 4, 0, 61},
        {new CELLIPSE(C_ellipse_geometry(C_point(50, 30), 8.0, 3.0, pi / 6, 0.0, 8.0)), 5, 7, 2},
        {new CELLIPSE(C_ellipse_geometry(C_point(50, 60), 6.0, 2.0, 0.0, 0.5, 2.0)), 5, 1, 3},
        {new C_spline(curve), 6, 3, 0},
        {new C_point_marker(C_point(5, 5), 0, 0.0, C_string(""), 0), 6, 3, 0},
    };
    std::vector<std::pair<int, std::vector<int>>> expected;
    std::vector<C_point> expectedCourse;
    for (const Element &e : drawn) {
        e.element->setLayer(e.layer);
        e.element->setColor(e.colour);
        e.element->setLineType(e.lineType);
        database->add(e.element);
        const std::vector<C_point> points = course(e.element);
        expectedCourse.insert(expectedCourse.end(), points.begin(), points.end());
        // The spline comes as one spline a piece.
        const int type = e.element->type();
        // The five elements before the spline give one entry each, the spline two and the marker
        // none: seven entries. With three course points an entry that makes 21 points.
        for (int piece = 0; piece < (dynamic_cast<C_spline *>(e.element) ? 2 : 1); ++piece)
            if (!dynamic_cast<C_point_marker *>(e.element))
                expected.push_back({type, {e.layer, e.colour, e.lineType}});
    }
    // igesout reads the drawing with the installation's message catalogue.
    writeLib("messages_qt", "93\tUNREADABLE\n");
    const std::string drawing = (root / "drawing.kvd").string();
    const std::string iges = (root / "part.igs").string();
    ASSERT_EQ(saveDrawing(drawing.c_str(), T_output_mode::iges, 0, 0), 0);
    ASSERT_EQ(runProgramWait("igesout", {drawing, iges}), 0);
    // From here on the elements to compare come from the IGES file alone; what was drawn is known
    // from the lists collected above.
    newDrawing();

    settings().setOutputMode(T_output_mode::igesTranslator);
    fileFolders().drawingPath = iges.c_str();
    EXPECT_EQ(commands.readDrawing(0), 0);
    std::vector<std::pair<int, std::vector<int>>> loaded;
    std::vector<C_point> loadedCourse;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next()) {
        auto *attributed = dynamic_cast<C_attr_geometric *>(member);
        ASSERT_NE(attributed, nullptr);
        loaded.push_back({member->type(),
                          {attributed->getLayer(), attributed->getColor(),
                           attributed->getLineType()}});
        const std::vector<C_point> points = course(member);
        loadedCourse.insert(loadedCourse.end(), points.begin(), points.end());
    }
    EXPECT_EQ(loaded, expected);
    ASSERT_EQ(loadedCourse.size(), expectedCourse.size());
    for (std::size_t i = 0; i < loadedCourse.size(); ++i) {
        EXPECT_NEAR(loadedCourse[i].x, expectedCourse[i].x, 1e-6) << i;
        EXPECT_NEAR(loadedCourse[i].y, expectedCourse[i].y, 1e-6) << i;
    }
    EXPECT_EQ(leftOvers(), std::vector<std::string>());
}

// The translator reads a cleaned copy of a file named ".dxf": its byte 0xB1 arrives as 0x7F. A
// UTF-8 text of a file from AC1021 on keeps its plus-minus sign, whose second byte is 0xB1, and
// arrives in Windows-1252 with its other signs (it arrived undecoded, every sign as two).
TEST_F(TranslatorImportTest, TheTranslatorReadsADxfFileWithItsByteB1As7FAndItsUtf8TextsWhole)
{
    // In the second case each of the four signs is two bytes in UTF-8 and one in Windows-1252: C3
    // 9F becomes DF and C2 B1 becomes B1. The literals are broken after some hex escapes because
    // such an escape takes every hex digit that follows; B1 and a digit 1 behind it would be read
    // as one escape.
    const struct
    {
        const char *version;
        std::string text;
        std::string arrives;
    } cases[] = {
        {"AC1015", "5\xb1" "1", "5\x7f" "1\n"},
        {"AC1032", "Ma\xc3\x9f \xc3\x98" "20 \xc2\xb1" "0,1 90\xc2\xb0",
         "Ma\xdf \xd8" "20 \xb1" "0,1 90\xb0\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        // The ending is in capitals here, so the cleaning must find the file whatever the case of
        // its name.
        const std::string file = (root / "sign.DXF").string();
        // Group codes and values alternate line by line. $ACADVER carries the version, which
        // decides whether the text after code 1 is read as single bytes or as UTF-8.
        std::ofstream(file, std::ios::binary)
            << "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\n" << c.version
            << "\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nTEXT\r\n8\r\n0\r\n"
               "10\r\n0\r\n20\r\n0\r\n40\r\n2.5\r\n1\r\n"
            << c.text << "\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
        C_group group;
        ASSERT_EQ(runTranslatorImport(T_output_mode::dxfTranslator, file.c_str(), group,
                                      T_translator_user::group),
                  0);
        C_group_iterator it(&group);
        auto *text = dynamic_cast<C_text *>(it.next());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->getParams().text.c_str()), c.arrives);
        EXPECT_EQ(leftOvers(), std::vector<std::string>());
    }
}

// The translator's DXF program runs line by line: a drawing whose whole program would take many
// times the memory an aql program may have arrives whole (the runner stopped such a program).
TEST_F(TranslatorImportTest, ADxfDrawingArrivesWholeThroughTheTranslatorHoweverLargeItsProgram)
{
    const std::string file = (root / "lines.dxf").string();
    std::ofstream(file, std::ios::binary) << linesOnTenLayers(20000);
    // The limit is 2,097,152 bytes, some 104 for each of the 20000 lines. It is a named object so
    // that it lives until the import below has run.
    const C_aql_memory_limit limit(std::int64_t(2) << 20);
    C_group group;
    ASSERT_EQ(runTranslatorImport(T_output_mode::dxfTranslator, file.c_str(), group,
                                  T_translator_user::group),
              0);
    int lines = 0;
    C_group_iterator made(&group);
    while (C_geometric *element = made.next())
        lines += dynamic_cast<CLINE *>(element) != nullptr;
    EXPECT_EQ(lines, 20000);
    EXPECT_EQ(leftOvers(), std::vector<std::string>());
}

// A DXF file that the translator reads only in part, cut short, nested too deep or with a circle
// without radius, is imported as far as it goes, and the user is told why with the file's name.
TEST_F(TranslatorImportTest, ADxfFileReadInPartIsImportedAndNamedWithTheReason)
{
    writeLib("messages_qt", "1581\tIN PART\n1582\tBEYOND\n1616\tLEFT OUT\n");
    std::ifstream in(writeDxf("part.dxf"), std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    // Cutting at the last "EOF" loses only the end mark, so both elements still come. The chain of
    // 17 brings 16 elements and a message. In flat.dxf the circle has 0 after code 40, its radius,
    // and is left out, while the line behind it still arrives. The uncut file must give no message
    // at all.
    const struct
    {
        const char *name;
        std::string dxf;
        int elements;
        std::vector<std::string> messages;
    } cases[] = {
        {"cut.dxf", whole.substr(0, whole.rfind("EOF")), 2, {"IN PART"}},
        {"deep.dxf", dxfBlockChain(17), 16, {"BEYOND"}},
        {"flat.dxf",
         "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n0\n0\nLINE\n8\n0\n10\n0\n"
         "20\n0\n11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n",
         1, {"LEFT OUT"}},
        {"whole.dxf", whole, 2, {}},
    };
    for (const auto &c : cases) {
        const std::string file = (root / c.name).string();
        std::ofstream(file, std::ios::binary) << c.dxf;
        C_scripted_shell shell;
        C_group group;
        EXPECT_EQ(runTranslatorImport(T_output_mode::dxfTranslator, file.c_str(), group,
                                      T_translator_user::group),
                  0)
            << c.name;
        // The group counts itself.
        EXPECT_EQ(group.countElements(), c.elements + 1) << c.name;
        std::vector<std::string> expected;
        for (const std::string &message : c.messages)
            expected.push_back(file + ": " + message);
        EXPECT_EQ(shell.messages, expected) << c.name;
    }
    EXPECT_EQ(leftOvers(), std::vector<std::string>());
}

// The translator mode brings a DXF file's dimensions as the program's dimensions, as the DXF
// import does, with their measured values and fixed texts, loaded or imported as a group; its
// DXF export writes them as the lines, arrowheads and texts the drawing shows.
TEST_F(TranslatorImportTest, TheTranslatorBringsAndTakesADxfFilesDimensions)
{
    const std::string file = (root / "dimensions.dxf").string();
    // Its dimension style shows millimetres, as the drawing's unit.
    runEzdxf(root, "doc = ezdxf.new('R2010', setup=True, units=4)\n"
                   "doc.dimstyles.get('EZDXF').dxf.dimlfac = 1\n"
                   "msp = doc.modelspace()\n"
                   "msp.add_line((0, 0), (100, 0))\n"
                   "msp.add_linear_dim(base=(50, 20), p1=(0, 0), p2=(100, 0)).render()\n"
                   "msp.add_linear_dim(base=(50, -20), p1=(0, 0), p2=(100, 0), "
                   "text='ca. 100').render()\n"
                   "doc.saveas('" + file + "')\n");
    const auto texts = [](const C_group *group) {
        std::vector<std::string> found;
        C_group_iterator made(group);
        while (C_geometric *element = made.next())
            if (auto *dimension = dynamic_cast<CDIMENSION *>(element))
                found.push_back(dimension->getRecord().text.c_str());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> expected{"100", "ca. 100"};
    C_group group;
    ASSERT_EQ(runTranslatorImport(T_output_mode::dxfTranslator, file.c_str(), group,
                                  T_translator_user::group),
              0);
    EXPECT_EQ(texts(&group), expected);
    settings().setOutputMode(T_output_mode::dxfTranslator);
    fileFolders().drawingPath = file.c_str();
    ASSERT_EQ(commands.readDrawing(0), 0);
    EXPECT_EQ(texts(database->getRootGroup()), expected);
    const std::string exported = (root / "exported.dxf").string();
    ASSERT_EQ(exportThroughTranslator(T_output_mode::dxfTranslator, exported.c_str()), 0);
    // Of the 19 lines one is the drawn line and 18 belong to the two dimensions. The dimensions
    // have become plain elements, so their texts are now found as TEXT.
    EXPECT_EQ(runEzdxf(root, "doc = ezdxf.readfile('" + exported + "')\n"
                             "for kind in ('LINE', 'TEXT'):\n"
                             "    print(kind, len(doc.modelspace().query(kind)))\n"
                             "print(sorted(t.dxf.text for t in doc.modelspace().query('TEXT')))\n"),
              "LINE 19\nTEXT 2\n['100', 'ca. 100']\n");
}

TEST_F(TranslatorImportTest, AFailingTranslatorFailsTheLoadOrTheImportAndLeavesNoFiles)
{
    // The translator of this build reads no IGES; DWG files are not even handed to it.
    const std::string dwg = (root / "old.dwg").string();
    // The start of the content tells the cases apart: AC1015 is a version mark of DWG files, so
    // this one is known as DWG and refused with a result of its own, while the damaged file has no
    // such mark and gives the general failure.
    std::ofstream(dwg) << "AC1015";
    const std::string damaged = (root / "damaged.dwg").string();
    std::ofstream(damaged) << "no drawing";
    const std::string dxf = writeDxf("part.dxf");
    C_group group;
    for (const auto user : {T_translator_user::load, T_translator_user::group})
        EXPECT_EQ(runTranslatorImport(T_output_mode::dwgTranslator, dwg.c_str(), group, user),
                  resultDwgUnavailable);
    // A load fails with 1093 and an import as a group with 1094, whereas an unavailable DWG gives
    // both users the same result.
    EXPECT_EQ(runTranslatorImport(T_output_mode::dwgTranslator, damaged.c_str(), group,
                                  T_translator_user::load),
              1093);
    EXPECT_EQ(runTranslatorImport(T_output_mode::dwgTranslator, damaged.c_str(), group,
                                  T_translator_user::group),
              1094);
    EXPECT_EQ(runTranslatorImport(T_output_mode::igesTranslator, dxf.c_str(), group,
                                  T_translator_user::group),
              1094);
    // A DXF drawing named as DWG is read all the same.
    fs::copy_file(dxf, root / "part.dwg");
    EXPECT_EQ(runTranslatorImport(T_output_mode::dwgTranslator, (root / "part.dwg").c_str(), group,
                                  T_translator_user::group),
              0);
    // The group itself, the line and the circle. The same group went through the failed calls
    // above, so this also shows that none of them left an element in it.
    EXPECT_EQ(group.countElements(), 3);
    EXPECT_EQ(leftOvers(), std::vector<std::string>());
}

// The file commands behind a controller whose command launcher records what it is asked.
class GroupImportTest : public TranslatorImportTest
{
protected:
    // The launcher and the file commands go into the registry first, then the function table is
    // built on it, and last fileCommands() is asked for the commands. The launcher's list is
    // static and would otherwise still hold what earlier tests asked.
    void SetUp() override
    {
        TranslatorImportTest::SetUp();
        C_recording_launcher::asked.clear();
        registry.registerFunction(20, makeLauncher);
        registerFileCommands(registry);
        controller = std::make_unique<C_function_table>(registry);
        fileCommand = fileCommands();
        settings().setOutputMode(T_output_mode::dxfTranslator);
    }
    void TearDown() override
    {
        // Puts back the flag that the test leaves at 1, before the controller goes. The base's
        // tear-down, which closes the drawing, comes last.
        fileCommand->execute(25, "0");
        controller.reset();
        clearExportWriters();
        TranslatorImportTest::TearDown();
    }

    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    C_filecommands *fileCommand = nullptr;
};

TEST_F(GroupImportTest, ADxfFileComesAsTheGroupToPlaceWhereItLiesAndStartsThePlacingCommand)
{
    const std::string file = writeDxf("part.dxf");
    // The argument of command 25 picks the placing command that command 17 starts afterwards: 61
    // for "0" and 106 for "1".
    for (const auto &[flag, placing] : {std::pair("0", 61), std::pair("1", 106)}) {
        C_recording_launcher::asked.clear();
        fileCommand->execute(25, flag);
        EXPECT_EQ(fileCommand->execute(17, file.c_str()), 0);
        EXPECT_EQ(C_recording_launcher::asked,
                  (std::vector<std::pair<int, std::string>>{{placing, "arg"}}));
        ASSERT_NE(fileCommand->getPasteGroup().get(), nullptr);
        // The coordinates are those written to the file. Unlike a replace load, the import as a
        // group does not move the corner to the origin.
        EXPECT_EQ(shapes(fileCommand->getPasteGroup().get()),
                  std::vector<std::string>({"line -50 20 -30 20", "circle -40 40 r 5"}));
        // An empty drawing counts 1, because the root group counts itself.
        EXPECT_EQ(database->getRootGroup()->countElements(), 1) << "nothing in the drawing";
    }
    EXPECT_EQ(leftOvers(), std::vector<std::string>());
    // Emptied so that the placing command of the loop's last round is not taken for one started by
    // the missing file.
    C_recording_launcher::asked.clear();
    EXPECT_EQ(fileCommand->execute(17, (root / "missing.dxf").c_str()), 2249);
    EXPECT_TRUE(C_recording_launcher::asked.empty());
}

TEST(ImportOptions, TheOptionFileSetsTheKeysOfItsUser)
{
    // The first case shows three prefixes accepted for a load: TRAN_, DWGIN_ and TRANIN_. OTHER_
    // is passed over. Splines come as lines for "Nein" but not for "ja". A key without its value,
    // as in the last case, leaves its factor at 1.
    const struct
    {
        T_translator_user user;
        const char *file;
        std::size_t fonts, factors;
        double others, dimensions;
        bool splinesAsLines;
    } cases[] = {
        {T_translator_user::load,
         "TRAN_Tolvix_Font arial DIN1\nDWGIN_Tolvix_fontfac arial 0.8\n"
         "TRANIN_Tolvix_fontfac_others 1.5\nTRAN_Tolvix_dimheight_fac 2\nTRAN_SPLINE Nein\n",
         1, 1, 1.5, 2, true},
        {T_translator_user::load, "TRAN_SPLINE ja\nOTHER_Tolvix_Font a b\n", 0, 0, 1, 1, false},
        // The import as a group takes no "TRAN_" keys and no spline key.
        {T_translator_user::group,
         "TRAN_Tolvix_Font arial DIN1\nTRANIN_Tolvix_Font arial DIN1\nDWGIN_SPLINE no\n"
         "DWGIN_Tolvix_fontfac_others\n",
         1, 0, 1, 1, false},
    };
    for (const auto &c : cases) {
        // The state is global: without the reset the factors 1.5 and 2 of the first case could
        // still stand in the second, which expects 1.
        resetHostState();
        std::istringstream in(c.file);
        readImportOptions(in, c.user);
        const C_host_state &state = hostState();
        EXPECT_EQ(state.fontMap.size(), c.fonts) << c.file;
        EXPECT_EQ(state.fontFactors.size(), c.factors) << c.file;
        EXPECT_EQ(state.othersFactor, c.others) << c.file;
        EXPECT_EQ(state.dimensionHeightFactor, c.dimensions) << c.file;
        EXPECT_EQ(state.splineOption, c.splinesAsLines) << c.file;
    }
    // The tables hold 256 entries; a new file starts them anew.
    std::string many;
    // Three hundred different names, f0 to f299, so 44 of them find no place.
    for (int i = 0; i < 300; ++i)
        many += "DWGIN_Tolvix_fontfac f" + std::to_string(i) + " 0.5\n";
    std::istringstream in(many);
    readImportOptions(in, T_translator_user::load);
    EXPECT_EQ(hostState().fontFactors.size(), 256U);
    std::istringstream none("");
    readImportOptions(none, T_translator_user::load);
    EXPECT_EQ(hostState().fontFactors.size(), 0U);
    resetHostState();
}

} // namespace
