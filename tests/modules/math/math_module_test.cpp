/*
 * Exercises the path from marked contours to a finished section report: marks go into a
 * C_math_module, it runs an external "mathmodul", and the result text is converted for the text
 * window or a spreadsheet. Some tests put the result file down by hand, with or without a small
 * shell script as the program; the last two run the built program. The fixture's module, scripted
 * shell, drawing and user folder are shared by the steps of a test, which read back files,
 * messages, text boxes and marks. A computation moves its marks from the new list to the computed
 * list, so the order of calls within a test matters.
 */
#include "modules/math/math_module.h"

#include "modules/math/math_marking_steps.h"
#include "controller/asm_data.h"
#include "elements/arc.h"

#include "database/element_lists.h"
#include "database/group.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "section_properties.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

namespace {

// What "mathmodul" answers for a 100 x 50 rectangle with a hole of radius 10 in its middle:
// perimeter 300 + 20 pi, centroid (50, 25), area 5000 - 100 pi, second moments
// 100 * 50^3 / 12 - pi 10^4 / 4 and 50 * 100^3 / 12 - pi 10^4 / 4, section moduli the moments
// divided by 25 and 50.
constexpr char rectangleWithHole[] = "Umfang: 362.831853\n"
                                     "Schwerpunkt xs: 50.0 ys: 25.0\n"
                                     "CMARKER 50.0 25.0\n"
                                     "Flaeche: 4685.840735\r\n"
                                     "Traegheitsmoment (Schwerpunkt): Ix: 1033812.685\n"
                                     "Traegheitsmoment Iy: 4158812.685\n"
                                     "Widerstandsmoment: Wx: 41352.507 Wy: 83176.254\n"
                                     "berechnet\n";

constexpr char rectangleReport[] = "Umfang: 362.832 mm\n"
                                   "Schwerpunkt xs: 40.000 ys: 20.000  mm\n"
                                   "Flaeche: 4685.841  mm2\n"
                                   "Traegheitsmoment (Schwerpunkt):  Ix: 103.381  cm4\n"
                                   "Traegheitsmoment Iy: : 415.881  cm4\n"
                                   "Widerstandsmoment:  Wx: 41.353  cm3    Wy: 83.176  cm3\n";

// Joins a temporary installation, which holds the message table and the exchanged files, with an
// empty drawing that receives the point markers.
class MathModuleTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // One message per line, number and text separated by a tab. The texts of 599 to 602 and
        // 880 are the words that begin the result lines, so changing one here also changes what
        // ReportShowsEveryLineTheProgramWrites feeds to the converter.
        writeLib("messages_qt", "459\tprogram failed\n593\tbad result\n599\tSchwerpunkt\n"
                                "600\tFlaeche\n601\tUmfang\n602\tTraegheitsmoment\n"
                                "660\ttoo many\n661\tsame marks\n662\tclear marks?\n"
                                "880\tWiderstandsmoment\n");
        newDrawing();
        // Three decimals and an origin away from zero make rounding and the origin shift visible
        // in the expected texts.
        settings().getDimStyle()->decimals = 3;
        settings().setOriginPoint(C_point(10, 5));
    }
    void TearDown() override
    {
        // The settings are reached through a global function and not through the fixture, so the
        // values are put back here to keep them from leaking into later tests.
        settings().getDimStyle()->decimals = 2;
        settings().setOriginPoint(C_point(0, 0));
        settings().setUnitFactor(1.0);
        closeDrawing();
        TempInstallation::TearDown();
    }

    void writeResults(const char *text) const
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the module reads it. Binary mode keeps the "\r\n" of the sample as
        // written.
        std::ofstream(expandPath("~Modul_out.math").c_str(), std::ios::binary) << text;
    }
    // A contour group of one line, named for its role.
    static C_group *contour(const char *name, C_point from, C_point to)
    {
        // The group and its line are not added to the database, so a marked contour leaves the
        // drawing empty.
        auto *group = new C_group();
        group->setName(name);
        (new CLINE(from, to))->link(group);
        return group;
    }
    // A program "mathmodul" on the search path that notes its task, writes the reason on
    // standard error and ends with the exit code.
    void installProgram(int exitCode, const std::string &reason = "")
    {
        std::filesystem::path bin = root / "bin";
        std::filesystem::create_directories(bin);
        // The script overwrites the task file, so it holds the letter of the last run only. The
        // reason is set between single quotes and must not contain one itself; printf with '%s'
        // passes percent signs and backslashes on unchanged.
        std::ofstream(bin / "mathmodul", std::ios::binary)
            << "#!/bin/sh\necho \"$1\" > \"$KVD_USERDIR/task\"\nprintf '%s' '" << reason
            << "' >&2\nexit " << exitCode << "\n";
        std::filesystem::permissions(bin / "mathmodul", std::filesystem::perms::owner_all);
        // The folder of the script comes first, so it is found before any other program of the
        // same name.
        setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    }

    // The first element of the drawing is a point marker at (x, y).
    void expectMarkerAt(double x, double y) const
    {
        // This relies on the contours staying out of the drawing, as otherwise a line would come
        // first and the cast would give null.
        auto *marker =
            dynamic_cast<C_point_marker *>(C_group_iterator(database->getRootGroup()).next());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(marker, nullptr);
        C_point position;
        marker->significantPoint(position);
        EXPECT_NEAR(position.x, x, 1e-9);
        EXPECT_NEAR(position.y, y, 1e-9);
    }
    // The program "mathmodul" of the build on the search path.
    static void useBuiltProgram()
    {
        setenv("PATH", (std::string(TOLVIX_MATHMODUL_FOLDER) + ":/usr/bin:/bin").c_str(), 1);
    }
    // A contour group of the closed polygon through the corners.
    static C_group *polygonContour(std::initializer_list<C_point> corners)
    {
        auto *group = new C_group();
        group->setName("CONTOUR_+");
        const std::vector<C_point> points(corners);
        // The remainder joins the last corner to the first: with four corners, i = 3 gives the
        // side from point 3 to point 0. Callers therefore must not repeat the first corner at the
        // end.
        for (size_t i = 0; i < points.size(); ++i)
            (new CLINE(points[i], points[(i + 1) % points.size()]))->link(group);
        return group;
    }

    EnvironmentGuard pathGuard{{"PATH"}};
    // Declared before the module, so it is destroyed after it and outlives every call the module
    // makes.
    C_scripted_shell shellScript;
    // The marking steps are not handed a module, yet their marks turn up in this one.
    C_math_module module;
};

TEST_F(MathModuleTest, ReportsTheSectionPropertiesInTheDrawingUnitAndCentimetres)
{
    writeResults(rectangleWithHole);
    C_string text;
    short lines = 0;

    ASSERT_EQ(module.writeReport(text, lines), 0);

    // The same report arrives in three places: the caller's string, the file ~Modul_rslt.math and
    // the text of the text settings.
    EXPECT_EQ(std::string(text.c_str()), rectangleReport);
    EXPECT_EQ(fileText(expandPath("~Modul_rslt.math").c_str()), rectangleReport);
    // Every line but the marker counts, the unrecognised one too.
    EXPECT_EQ(lines, 7);
    EXPECT_EQ(std::string(settings().getTextParams()->text.c_str()), rectangleReport);
}

TEST_F(MathModuleTest, ConvertsValuesByTheUnitFactor)
{
    struct Case
    {
        const char *input;
        double unitFactor;
        const char *expected;
    };
    // Lengths and areas follow the unit factor: 2000000 * 0.001^2 = 2 m2 and 254 / 25.4 = 10 inch.
    // Moments stay in cm4 whatever the factor, 10000 / 10^4 = 1. The factor 0.5 leaves 5 mm as it
    // is, and a value that rounds to zero loses its minus sign.
    const Case cases[] = {
        {"Flaeche: 2000000\n", 0.001, "Flaeche: 2.000  m2\n"},
        {"Traegheitsmoment Ix: 10000\nFlaeche: 2000000\n", 0.001,
         "Traegheitsmoment Ix: : 1.000  cm4\nFlaeche: 2.000  m2\n"},
        {"Umfang: 254\n", 1.0 / 25.4, "Umfang: 10.000 inch\n"},
        {"Umfang: 5\n", 0.5, "Umfang: 5.000 mm\n"},
        {"Umfang: -0.0001\n", 1.0, "Umfang: 0.000 mm\n"},
    };
    for (const Case &c : cases) {
        C_math_results results = convertMathResults(c.input, T_result_layout::report,
                                                    c.unitFactor, 3, 1.0, C_point(0, 0));
        std::string all;
        for (const std::string &line : results.lines)
            all += line;
        EXPECT_EQ(all, c.expected) << c.input;
        EXPECT_EQ(results.status, 0) << c.input;
    }
}

TEST_F(MathModuleTest, SpreadsheetDropsTheSecondWordWhereThereIsOneAndSeparatesByTabs)
{
    // The origin is multiplied by the factor 2.0 before it is subtracted: 50 - 2 * 10 = 30 and 25
    // - 2 * 5 = 15. The perimeter 12.5 is not affected by that factor.
    C_math_results results = convertMathResults(
        "Umfang U 12.5\nSchwerpunkt S xs: 50 ys: 25\nCMARKER 1 2\n"
        "Widerstandsmoment: Wx: 1000 Wy: 2000\n",
        T_result_layout::spreadsheet, 1.0, 1, 2.0, C_point(10, 5));
    ASSERT_EQ(results.lines.size(), 3U);
    EXPECT_EQ(results.lines[0], "Umfang:\t\t12.5 mm\n");
    EXPECT_EQ(results.lines[1], "Schwerpunkt:\txs:\t30.0\tys:\t15.0 mm\n");
    EXPECT_EQ(results.lines[2], "Widerstandsmoment:\t Wx:\t1.0  cm3\t Wy:\t2.0  cm3\n");
    // In this layout the CMARKER line yields neither a text line nor a marker, so four input lines
    // leave three.
    EXPECT_TRUE(results.markers.empty());

    // The lines mathmodul writes for the text window, without the second word, are read too.
    results = convertMathResults("Umfang: 12.5\nSchwerpunkt xs: 50 ys: 25\nFlaeche: 3\n",
                                 T_result_layout::spreadsheet, 1.0, 1, 2.0, C_point(10, 5));
    EXPECT_EQ(results.status, 0);
    EXPECT_EQ(results.lines, std::vector<std::string>({"Umfang:\t\t12.5 mm\n",
                                                       "Schwerpunkt:\txs:\t30.0\tys:\t15.0 mm\n",
                                                       "Flaeche:\t\t3.0 mm2\n"}));
}

TEST_F(MathModuleTest, LineWithoutItsValueStopsTheReport)
{
    // The second line has a label but no number. The text keeps the line converted before it, and
    // the third line is no longer read.
    writeResults("Umfang: 10\nFlaeche:\nUmfang: 20\n");
    C_string text;
    short lines = 0;
    EXPECT_EQ(module.writeReport(text, lines), 593);
    EXPECT_EQ(std::string(text.c_str()), "Umfang: 10.000 mm\n");

    // A missing result file is told apart from a bad one: both writers answer -1 instead of 593.
    std::filesystem::remove(expandPath("~Modul_out.math").c_str());
    EXPECT_EQ(module.writeReport(text, lines), -1);
    EXPECT_EQ(module.writeSpreadsheet(), -1);
}

TEST_F(MathModuleTest, MarkerLinePlacesAPointMarkerAtElementScale)
{
    C_group *outer = contour("CONTOUR_+", C_point(0, 0), C_point(100, 0));
    module.markElement(outer);
    installProgram(0);
    // The script writes no results itself, so the module reads this text after the run. It must be
    // in place before execute is called.
    writeResults("CMARKER 50.0 25.0\nUmfang: 1\n");

    ASSERT_EQ(module.execute(12, "arg"), 0);

    EXPECT_EQ(fileText(expandPath("~task").c_str()), "a\n");
    // The marker sits at the plain drawing coordinates; the origin (10, 5) shifts only the numbers
    // in the report.
    expectMarkerAt(50.0, 25.0);
    ASSERT_EQ(shellScript.textBoxes.size(), 1U);
    EXPECT_EQ(shellScript.textBoxes[0].height, 40);
    EXPECT_EQ(module.getComputedMarks().count(), 1);
    EXPECT_EQ(module.getNewMarks().count(), 0);

    // Shown again in its own place, five lines taller each.
    EXPECT_EQ(module.execute(6, ""), 0);
    ASSERT_EQ(shellScript.textBoxes.size(), 2U);
    EXPECT_EQ(shellScript.textBoxes[1].height, 70);
}

TEST_F(MathModuleTest, SecondComputationReusesTheContoursWithTheNewReference)
{
    module.markElement(contour("CONTOUR_+", C_point(0, 0), C_point(100, 0)));
    ASSERT_EQ(module.execute(13, ""), 593);
    ASSERT_EQ(module.getComputedMarks().count(), 1);

    // Only a reference is new here, which does not count as a new contour. The computation
    // therefore keeps the contour of the first run and adds the line, giving two computed marks.
    auto *reference = new CLINE(C_point(0, -10), C_point(100, -10));
    reference->setName("REFERENCE");
    module.markElement(reference);
    EXPECT_EQ(module.hasNewContours(), 0);
    EXPECT_EQ(module.execute(13, ""), 593);
    EXPECT_EQ(module.getComputedMarks().count(), 2);
    EXPECT_EQ(module.getNewMarks().count(), 0);
    EXPECT_NE(fileText(expandPath("~Modul_in.math").c_str()).find("REFERENCE"),
              std::string::npos);
}

TEST_F(MathModuleTest, RefusesMarksItCannotCompute)
{
    // Nothing marked: nothing to export.
    EXPECT_EQ(module.execute(0, ""), 711);

    // The same contour twice: the user is asked, and a yes clears every mark.
    module.markElement(contour("CONTOUR_+", C_point(0, 0), C_point(100, 0)));
    module.markElement(contour("CONTOUR_+", C_point(0, 0), C_point(100, 0)));
    // The answer has to be queued before execute, which asks its question during the call.
    shellScript.yes();
    EXPECT_EQ(module.execute(0, ""), 0);
    EXPECT_EQ(shellScript.messages.back(), "same marks");
    EXPECT_EQ(module.getNewMarks().count(), 0);

    // The loop makes 101 contours, each at its own x, so the refusal comes from their number and
    // not from two equal ones.
    for (int i = 0; i <= 100; ++i)
        module.markElement(contour("CONTOUR_-", C_point(i, 0), C_point(i, 1)));
    EXPECT_EQ(module.execute(0, ""), 663);
    EXPECT_EQ(module.getNewMarks().count(), 0);
}

// A refusal shows the message and below it the reason the program wrote on standard error, in
// the program's Windows-1252 whether the program wrote UTF-8 or Windows-1252. Another exit code
// shows nothing.
TEST_F(MathModuleTest, ProgramThatFailsShowsItsMessageWithItsReason)
{
    // The string literals are split after an escape because a hexadecimal escape takes in every
    // hex digit that follows, and the "c" of "cke" or "che" is one. The expected texts also lose
    // the line end of the reason.
    const struct
    {
        int exitCode;
        std::string reason;
        std::vector<std::string> shown;
    } cases[] = {
        {1, "", {"program failed"}},
        {1, "mathmodul: Kontur 1 ist offen: L\xc3\xbc" "cke nach St\xc3\xbc" "ck 2\n",
         {"program failed\nmathmodul: Kontur 1 ist offen: L\xfc" "cke nach St\xfc" "ck 2"}},
        {1, "mathmodul: Fl\xe4" "che 0\r\n", {"program failed\nmathmodul: Fl\xe4" "che 0"}},
        {2, "usage", {}},
    };
    writeResults("Umfang: 1\n");
    for (const auto &c : cases) {
        // Each pass marks a contour with the same coordinates as the last one, and no question
        // about equal marks appears, since the earlier contour no longer counts as new.
        module.markElement(contour("CONTOUR_+", C_point(0, 0), C_point(100, 0)));
        installProgram(c.exitCode, c.reason);
        shellScript.messages.clear();
        EXPECT_EQ(module.execute(1, ""), 0);
        EXPECT_EQ(fileText(expandPath("~task").c_str()), "b\n");
        EXPECT_EQ(shellScript.messages, c.shown) << c.reason;
    }
    // No run opened a text box although a readable result file was there, and execute still
    // returned 0.
    EXPECT_TRUE(shellScript.textBoxes.empty());
}

// A reference must be a line lying horizontal or vertical, within 1e-5, and of some length; a
// marked one sets off the computation with the task "r".
TEST_F(MathModuleTest, ReferenceLineMustBeHorizontalOrVertical)
{
    installProgram(0);
    writeResults("");
    module.markElement(contour("CONTOUR_+", C_point(0, 0), C_point(100, 0)));
    struct Case
    {
        C_geometric *picked;
        short result;
        // A running total, as the messages are not cleared between cases: the arc is refused
        // silently, while the slanted line and the point add one message each.
        size_t messages;
    };
    // The limit of 1e-5 lies between the two lines: a rise of 1e-3 is refused and one of 9e-6
    // accepted. The third line is vertical but only 1e-6 long, so it fails for its length.
    auto *slanted = new CLINE(C_point(0, 0), C_point(100, 1e-3));
    auto *level = new CLINE(C_point(0, 0), C_point(100, 9e-6));
    auto *point = new CLINE(C_point(5, 5), C_point(5, 5 + 1e-6));
    auto *arc = new CARC(C_point(0, 0), 10.0);
    // The accepted line stands last because it starts the computation, which moves the marks to
    // the computed list.
    const Case cases[] = {{arc, -1, 0}, {slanted, -1, 1}, {point, -1, 2}, {level, 0, 2}};
    for (const Case &c : cases) {
        database->add(c.picked);
        C_asm_data data;
        data.appendElement(c.picked);
        A_mark_reference_line step;
        EXPECT_EQ(step.DoIt(&data, C_point(), 0), c.result);
        EXPECT_EQ(shellScript.messages.size(), c.messages);
    }
    EXPECT_EQ(fileText(expandPath("~task").c_str()), "r\n");
    ASSERT_EQ(module.getComputedMarks().count(), 2);
    EXPECT_STREQ(elementsOf(module.getComputedMarks()).back()->getNameText(), "REFERENCE");
}

// The same contour marked twice gives two groups of copies; the drawing keeps its own lines.
TEST_F(MathModuleTest, MarkingTheSameContourTwiceGivesTwoGroups)
{
    const C_point corners[] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
    CLINE *first = nullptr;
    for (int i = 0; i < 4; ++i) {
        auto *side = new CLINE(corners[i], corners[(i + 1) % 4]);
        database->add(side);
        first = first ? first : side;
    }
    for (int pass = 0; pass < 2; ++pass) {
        C_asm_data data;
        // Only one side is handed over as the picked element, together with the point of the
        // click.
        data.appendElement(first);
        data.pushPoint(C_point(20, 0));
        A_mark_inner_contour step;
        EXPECT_EQ(step.DoIt(&data, C_point(20, 0), 0), 0);
    }
    ASSERT_EQ(module.getNewMarks().count(), 2);
    for (C_geometric *mark : elementsOf(module.getNewMarks())) {
        EXPECT_STREQ(mark->getNameText(), "CONTOUR_-");
        // The marked groups hang in no other group, so they are not part of the drawing.
        EXPECT_EQ(mark->isLinked(), false);
    }
}

// Every line "mathmodul" writes is one the report recognises, and shows as the user reads it.
TEST_F(MathModuleTest, ReportShowsEveryLineTheProgramWrites)
{
    // The same plate as in the samples above. The arc runs from 0 to 7, more than 2 pi, and counts
    // as a full circle, as the area 5000 - 100 pi shows.
    const std::string contours =
        "{\nCONTOUR_+\nL 0 0 100 0\nL 100 0 100 50\nL 100 50 0 50\nL 0 50 0 0\n"
        "CONTOUR_-\nA 50 25 10 0 7\nZ 0 0\n}\n";
    C_section_file file;
    C_section_properties properties;
    std::string error;
    ASSERT_TRUE(readSectionFile(contours, file, error));
    ASSERT_TRUE(computeSection(file, properties, error));
    // The labels are assigned by position, so the order of the message numbers must follow the
    // order of the fields.
    const C_result_labels labels{C_message(599).getText(), C_message(600).getText(),
                                 C_message(601).getText(), C_message(602).getText(),
                                 C_message(880).getText()};
    std::string lines;
    ASSERT_TRUE(writeResultLines('a', properties, labels, lines, error));

    C_math_results results =
        convertMathResults(lines, T_result_layout::report, 1.0, 3, 1.0, C_point(10, 5));

    EXPECT_EQ(results.status, 0);
    ASSERT_EQ(results.lines.size(), 10U);
    EXPECT_EQ(results.windowLines, 10);
    EXPECT_EQ(results.lines[0], "Umfang: 362.832 mm\n");
    EXPECT_EQ(results.lines[1], "Flaeche: 4685.841  mm2\n");
    EXPECT_EQ(results.lines[2], "Schwerpunkt xs: 40.000 ys: 20.000  mm\n");
    // The radius of gyration is the root of moment over area: sqrt(1033812.685 / 4685.841) =
    // 14.8534.
    EXPECT_EQ(results.lines[3],
              "Traegheitsmoment (Schwerpunkt, Tr\xe4gheitsradius ix = 14.8534 mm):  Ix: "
              "103.381  cm4\n");
    EXPECT_EQ(results.lines[6], "Traegheitsmoment (Hauptachse 1 unter 90.0000 Grad):  I1: "
                                "415.881  cm4\n");
    EXPECT_EQ(results.lines[8], "Widerstandsmoment:  Wx: 41.353  cm3    Wy: 83.176  cm3\n");
    ASSERT_EQ(results.markers.size(), 1U);
    // The marker keeps x = 50 while the report line shows 40, the value less the origin.
    EXPECT_DOUBLE_EQ(results.markers[0].x, 50.0);
}

TEST_F(MathModuleTest, ComputesWithTheProgramBesideIt)
{
    useBuiltProgram();
    module.markElement(polygonContour({{0, 0}, {40, 0}, {40, 20}, {0, 20}}));

    // No contour is marked between this computation and the next, so the next one works on the
    // computed marks of this one.
    ASSERT_EQ(module.execute(0, ""), 0);
    ASSERT_EQ(shellScript.textBoxes.size(), 1U);
    EXPECT_EQ(shellScript.textBoxes[0].text, "Umfang: 120.000 mm\nFlaeche: 800.000  mm2\n");

    // The centroid, marked in the drawing; the origin of the settings lies at (10, 5).
    ASSERT_EQ(module.execute(2, ""), 0);
    ASSERT_EQ(shellScript.textBoxes.size(), 2U);
    EXPECT_EQ(shellScript.textBoxes[1].text,
              "Flaeche: 800.000  mm2\nSchwerpunkt xs: 10.000 ys: 5.000  mm\n");
    expectMarkerAt(20.0, 10.0);

    // An open contour is refused by the program, which the module reports with the reason.
    module.markElement(contour("CONTOUR_+", C_point(0, 0), C_point(100, 0)));
    EXPECT_EQ(module.execute(0, ""), 0);
    // rfind with position 0 tests only the start of the message, leaving the wording of the reason
    // open.
    EXPECT_EQ(shellScript.messages.back().rfind("program failed\nmathmodul: ", 0), 0U)
        << shellScript.messages.back();
    EXPECT_EQ(shellScript.textBoxes.size(), 2U);
}

// An ellipse reaches the program as arcs close to it: a plate with an elliptic hole, and a
// half ellipse closed by its axis, give their areas to a millionth.
TEST_F(MathModuleTest, EllipsesInAContourGiveTheirAreas)
{
    using std::numbers::pi;
    useBuiltProgram();
    module.markElement(polygonContour({{0, 0}, {100, 0}, {100, 60}, {0, 60}}));
    auto *hole = new C_group();
    hole->setName("CONTOUR_-");
    (new CELLIPSE(C_ellipse_geometry({50, 30}, 30, 12, 0.4, 0, 8.0)))->link(hole);
    module.markElement(hole);
    auto *halfEllipse = new C_group();
    halfEllipse->setName("CONTOUR_+");
    (new CELLIPSE(C_ellipse_geometry({200, 0}, 20, 10, 0, 0, pi)))->link(halfEllipse);
    (new CLINE(C_point(180, 0), C_point(220, 0)))->link(halfEllipse);
    module.markElement(halfEllipse);

    ASSERT_EQ(module.execute(0, ""), 0);

    // The second line is the area's: its label, a colon and the value.
    std::istringstream lines(fileText(expandPath("~Modul_out.math").c_str()));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line) && std::getline(lines, line)) << "no area line";
    // The value is taken from the program's own output, not from the report, whose three decimals
    // would blur the comparison.
    const double area = std::stod(line.substr(line.rfind(' ') + 1));
    // 6000 - 1130.973 + 314.159 = 5183.186, so the tolerance is about 0.005.
    const double expected = 6000 - pi * 30 * 12 + pi * 20 * 10 / 2;
    EXPECT_NEAR(area, expected, 1e-6 * expected);
}

} // namespace
