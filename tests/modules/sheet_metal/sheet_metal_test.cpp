/*
 * Checks how picked lines and arcs become the text description of a sheet metal blank, and how the
 * external program that develops it is run. Steps of a command add pieces to the lists of one
 * current blank, which lives outside the fixture and is reached through currentBlank().
 * writeContour() turns those lists into blech.kontur, and runDevelopmentProgram() then starts the
 * program on the folder that holds it. A scripted shell stands in for the user: answers must be
 * queued before the call that asks, and messages and questions are compared afterwards.
 */
#include "modules/sheet_metal/sheet_metal_blank.h"
#include "modules/sheet_metal/sheet_metal_steps.h"

#include "controller/asm_data.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "inputs/input_checks.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>

namespace {

// One row of the table below: the piece, the drawing scale its coordinates are multiplied by, and
// the exact line expected. The pointer is to the base class, so lines and arcs share one table.
struct PieceLineCase
{
    const char *what;
    std::shared_ptr<C_blech_geometric> piece;
    double scale;
    const char *line;
};

// The leading number tells the kind of piece: 1 for a line, 2 for a clockwise arc, 3 for a
// counter-clockwise one. A line goes on with its two ends, an arc with centre, start point and end
// point.
TEST(SheetMetalPiece, WritesItsDescriptionLineScaledByTheDrawingScale)
{
    // The quarter circle about (100, 10) with radius 10 starts at -90 degrees, which is (100, 0),
    // and ends at 0 degrees, which is (110, 10). Spans of 7 and -8 lie beyond a full turn of about
    // 6.28, so start and end are both (2, 1), and the kind is 3 even for the negative span.
    const PieceLineCase cases[] = {
        {"line at 1:10", std::make_shared<C_blech_line>(C_line_geometry({0, 0}, {1, 0}), nullptr),
         10.0, "1 0.000000 0.000000 10.000000 0.000000"},
        {"counter-clockwise arc",
         std::make_shared<C_blech_arc>(C_arc_geometry({100, 10}, 10, -std::numbers::pi / 2, std::numbers::pi / 2), nullptr),
         1.0, "3 100.000000 10.000000 100.000000 0.000000 110.000000 10.000000"},
        {"clockwise arc, never swapped",
         std::make_shared<C_blech_arc>(C_arc_geometry({0, 0}, 5, 0, -std::numbers::pi / 2), nullptr), 2.0,
         "2 0.000000 0.000000 10.000000 0.000000 0.000000 -10.000000"},
        {"full circle marked by span 7",
         std::make_shared<C_blech_arc>(C_arc_geometry({1, 1}, 1, 0, 7.0), nullptr), 1.0,
         "3 1.000000 1.000000 2.000000 1.000000 2.000000 1.000000"},
        {"full circle marked by span -8",
         std::make_shared<C_blech_arc>(C_arc_geometry({1, 1}, 1, 0, -8.0), nullptr), 1.0,
         "3 1.000000 1.000000 2.000000 1.000000 2.000000 1.000000"},
    };
    for (const PieceLineCase &c : cases)
        EXPECT_EQ(c.piece->descriptionLine(c.scale), c.line) << c.what;
}

// swap() takes the point by reference: if it is the arc's end, the arc is turned round, the point
// moves to the new far end and the answer is 2. A point on neither end gives 0.
TEST(SheetMetalPiece, AnArcSwappedAtItsEndTwiceIsAsBefore)
{
    C_blech_arc arc(C_arc_geometry({0, 0}, 10, 0.25, 1.0), nullptr);
    const C_arc_geometry before = arc.getGeometry();
    C_point p = arc.endPoint();
    EXPECT_EQ(arc.swap(p), 2);
    EXPECT_TRUE(arc.isClockwise());
    EXPECT_TRUE(p == C_point(10 * std::cos(0.25), 10 * std::sin(0.25)));
    p = arc.endPoint();
    EXPECT_EQ(arc.swap(p), 2);
    EXPECT_FALSE(arc.isClockwise());
    // The span must come back exactly, from 1 to -1 and to 1 again, while the start angle, which
    // moves to the other end and back, is allowed a tiny rounding difference.
    EXPECT_NEAR(arc.getGeometry().start, before.start, 1e-12);
    EXPECT_EQ(arc.getGeometry().span, before.span);
    C_point elsewhere(50, 50);
    EXPECT_EQ(arc.swap(elsewhere), 0);
}

TEST(SheetMetalPiece, TakesTheDirectionOnlyOfItsOwnElementRunTheOtherWay)
{
    const C_arc_geometry forward({0, 0}, 10, 0.0, std::numbers::pi / 2);
    // Swapped at its own end, this becomes the same quarter circle run from 90 degrees back to 0.
    // It is the only arc here whose direction the piece may take over.
    C_blech_arc reversed(forward, nullptr);
    C_point end = reversed.endPoint();
    reversed.swap(end);

    C_blech_arc piece(forward, nullptr);
    piece.adoptDirectionOf(C_blech_arc(forward, nullptr));
    EXPECT_FALSE(piece.isClockwise()) << "same direction";
    // nextafter() gives the next larger double, so this arc is reversed but has a radius one step
    // off. The comparison of radii is therefore exact, without a tolerance.
    C_arc_geometry wider = reversed.getGeometry();
    wider.rad = std::nextafter(wider.rad, 20.0);
    piece.adoptDirectionOf(C_blech_arc(wider, nullptr));
    EXPECT_FALSE(piece.isClockwise()) << "radius differs in the last bit";
    piece.adoptDirectionOf(reversed);
    EXPECT_TRUE(piece.isClockwise());

    // For a line, the other way round means the same two points exchanged, so the first point
    // changes from (0, 0) to (5, 0).
    C_blech_line line(C_line_geometry({0, 0}, {5, 0}), nullptr);
    line.adoptDirectionOf(C_blech_line(C_line_geometry({5, 0}, {0, 0}), nullptr));
    EXPECT_TRUE(line.getGeometry().p1 == C_point(5, 0));
}

// A drawing with a bent part, a blank and a shell that answers the strip width.
class SheetMetalBlankTest : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        TempDrawingTest::SetUp();
        // Messages are looked up by number in this table, and the tests compare the short texts. A
        // test that provokes a further message needs its number added here; 895 is the width
        // question, shown with a colon as "Width:".
        writeLib("messages_qt", "249\tunreadable\n552\tnot positive\n574\tnot continued\n"
                                "594\tcannot write\n895\tWidth\n"
                                "902\tno blank to develop\n903\tno blank\n"
                                "1373\tnot started\n1374\tfailed\n");
        // This value is the "DICKE: 1.500000" line that opens each expected description.
        settings().setSheetThickness(1.5);
    }
    void TearDown() override
    {
        // The blank is not a member of the fixture, so one left behind would still be there for
        // the next test, and some tests rely on starting with none.
        releaseBlank();
        discardBlank();
        TempDrawingTest::TearDown();
    }

    // The element is handed to the drawing's database and not deleted here; the returned pointer
    // serves only to pick it or look at it later.
    C_geometric *addLine(C_point from, C_point to)
    {
        auto *line = new CLINE(from, to);
        database->add(line);
        return line;
    }
    // Angles are in radians, and a span of 7.0 makes a full circle.
    C_geometric *addArc(C_point centre, double radius, double start, double span)
    {
        auto *arc = new CARC(C_arc_geometry(centre, radius, start, span));
        database->add(arc);
        return arc;
    }
    // One step of a command: the element (or the right button's end marker) picked at the point.
    template <class Step> short pick(C_geometric *element, C_point at = {})
    {
        C_asm_data data;
        data.pushPoint(at);
        data.appendElement(element ? element : noElementMarker());
        // A fresh step object is made for each pick, so the chain can grow only through the
        // current blank. In these tests 0 means that the command goes on, 1 that it ends or is
        // refused, and 2 that it starts again.
        return Step().DoIt(&data, at, 0);
    }
    std::string description() const { return fileText(expandPath("~blech/blech.kontur").c_str()); }

    C_scripted_shell shell;
};

// The arc's start at (100, 0) is the line's end, so neither piece has to be turned and both are
// written in the direction they were drawn.
TEST_F(SheetMetalBlankTest, AStripOfALineAndAQuarterCircleIsDescribedPieceByPiece)
{
    C_geometric *line = addLine({0, 0}, {100, 0});
    C_geometric *arc = addArc({100, 10}, 10, -std::numbers::pi / 2, std::numbers::pi / 2);
    newBlank();
    EXPECT_EQ(pick<A_blech_first>(line), 0);
    EXPECT_EQ(pick<A_blech_next>(arc), 0);
    EXPECT_EQ(pick<A_blech_next>(nullptr), 1) << "the right button ends the chain";
    // The width is asked inside writeContour(), not by the steps, because this blank was not set
    // to run at its end.
    shell.answer("40");
    ASSERT_TRUE(currentBlank()->writeContour());
    EXPECT_EQ(description(), "DICKE: 1.500000\n"
                             "BREITE: 40.000000\n"
                             "MASS: NEUTRAL\n"
                             "ART: STREIFEN\n"
                             "1 0.000000 0.000000 100.000000 0.000000\n"
                             "3 100.000000 10.000000 100.000000 0.000000 110.000000 10.000000\n");
    EXPECT_EQ(shell.questions, std::vector<std::string>{"Width:"});
    EXPECT_EQ(static_cast<CLINE *>(line)->getGeometry().p2.x, 100.0) << "the drawing is untouched";
}

TEST_F(SheetMetalBlankTest, ChainingRefusesWhatDoesNotContinueTheChain)
{
    C_geometric *first = addLine({0, 0}, {10, 0});
    // This line touches the first one at its start, not its end, so it can follow only if the
    // first piece is turned round.
    C_geometric *meetsStart = addLine({0, 0}, {0, 10});
    C_geometric *apart = addLine({50, 50}, {60, 50});
    // Mode 1 changes only the MASS line to MAXIMAL; the blank is still a strip and still asks for
    // its width.
    settings().setSheetMetalMode(1);
    newBlank();
    EXPECT_EQ(pick<A_blech_first>(first), 0);
    // Refused picks, here the same line again and then one that touches nothing, also answer 0.
    // The user gets a message and can go on picking, and the chain keeps its single piece.
    EXPECT_EQ(pick<A_blech_next>(first), 0);
    EXPECT_EQ(pick<A_blech_next>(apart), 0);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"not continued", "not continued"}));
    EXPECT_EQ(pick<A_blech_next>(meetsStart), 0);
    EXPECT_EQ(currentBlank()->entries(C_blech_blank::chainList).size(), 2U);
    shell.answer("20");
    ASSERT_TRUE(currentBlank()->writeContour());
    // The first line now runs from its former end into the corner the second one leaves.
    EXPECT_EQ(description(), "DICKE: 1.500000\n"
                             "BREITE: 20.000000\n"
                             "MASS: MAXIMAL\n"
                             "ART: STREIFEN\n"
                             "1 10.000000 0.000000 0.000000 0.000000\n"
                             "1 0.000000 0.000000 0.000000 10.000000\n");
}

// The line ends at (0, 0), which is 180 degrees on the circle about (10, 0). A half turn clockwise
// from there passes the picked point (10, 10) and ends at (20, 0), where the last line begins.
TEST_F(SheetMetalBlankTest, AFullCircleContinuesTheChainAsTheHalfOnThePickedSide)
{
    C_geometric *line = addLine({-10, 0}, {0, 0});
    C_geometric *circle = addArc({10, 0}, 10, 0, 7.0);
    C_geometric *after = addLine({20, 0}, {30, 0});
    newBlank();
    pick<A_blech_first>(line);
    EXPECT_EQ(pick<A_blech_next>(circle, {10, 10}), 0);
    // This is a reference to the blank's own list, so the size checked at the end includes the
    // piece added in between.
    const auto &chain = currentBlank()->entries(C_blech_blank::chainList);
    ASSERT_EQ(chain.size(), 2U);
    const auto &half = static_cast<const C_blech_arc &>(*chain[1]).getGeometry();
    EXPECT_DOUBLE_EQ(half.start, std::numbers::pi);
    EXPECT_EQ(half.span, -std::numbers::pi) << "picked above: clockwise over the top";
    EXPECT_EQ(pick<A_blech_next>(after), 0) << "the far end meets the next piece";
    EXPECT_EQ(chain.size(), 3U);
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(SheetMetalBlankTest, ATrayListsItsAreaAndEachCutAfterASeparator)
{
    settings().setSheetMetalMode(2);
    C_blech_blank &blank = newBlank();
    const C_line_geometry sides[] = {
        {{0, 0}, {100, 0}}, {{100, 0}, {100, 50}}, {{100, 50}, {0, 50}}, {{0, 50}, {0, 0}}};
    // The pieces are put in directly, without steps or drawing elements, so this test covers only
    // the writing of the lists.
    for (const C_line_geometry &side : sides)
        blank.addPiece(C_blech_blank::areaList, std::make_unique<C_blech_line>(side, nullptr));
    blank.addPiece(C_blech_blank::cutList, std::make_unique<C_blech_line>(sides[0], nullptr));
    // One separator between two cuts is enough: the first SCHNITT heading is written without one,
    // and the separator produces the second.
    blank.addSeparator();
    blank.addPiece(C_blech_blank::cutList, std::make_unique<C_blech_line>(sides[2], nullptr));
    ASSERT_TRUE(blank.writeContour());
    EXPECT_EQ(description(), "DICKE: 1.500000\n"
                             "BREITE: 0.000000\n"
                             "MASS: NEUTRAL\n"
                             "ART: WANNE\n"
                             "FLAECHE: \n"
                             "1 0.000000 0.000000 100.000000 0.000000\n"
                             "1 100.000000 0.000000 100.000000 50.000000\n"
                             "1 100.000000 50.000000 0.000000 50.000000\n"
                             "1 0.000000 50.000000 0.000000 0.000000\n"
                             "SCHNITT: \n"
                             "1 0.000000 0.000000 100.000000 0.000000\n"
                             "SCHNITT: \n"
                             "1 100.000000 50.000000 0.000000 50.000000\n");
    EXPECT_TRUE(shell.questions.empty()) << "no width is asked";
}

TEST_F(SheetMetalBlankTest, ACorrectionAtScaleOneToTwoDoublesThePiecesButNotItsOrigin)
{
    // Mode 3 writes a KORREKTUR, which has a START line but asks for no width, so no answer is
    // queued.
    settings().setSheetMetalMode(3);
    settings().setScale(2.0);
    C_geometric *line = addLine({0, 0}, {10, 0});
    C_geometric *arc = addArc({10, 5}, 5, -std::numbers::pi / 2, std::numbers::pi);
    auto *group = new C_group();
    database->add(group);
    newBlank();
    C_asm_data window;
    // The cast gives the braced list a single element type; without it the list's type could not
    // be deduced from a group pointer and base pointers.
    for (C_geometric *element : {static_cast<C_geometric *>(group), line, arc})
        window.appendElement(element);
    // The window's point becomes the START line and stays 3 4, while the pieces are doubled: the
    // arc's centre (10, 5) is written as 20 10 and its end (10, 10) as 20 20.
    window.pushPoint({3, 4});
    EXPECT_EQ(A_blech_window().DoIt(&window, {3, 4}, 0), 0);
    EXPECT_EQ(currentBlank()->entries(C_blech_blank::areaList).size(), 2U) << "a group gives none";
    // In this mode the first picked element goes below SCHNITT, separate from the area that the
    // window filled.
    pick<A_blech_first>(line);
    ASSERT_TRUE(currentBlank()->writeContour());
    EXPECT_EQ(description(), "DICKE: 1.500000\n"
                             "BREITE: 0.000000\n"
                             "MASS: NEUTRAL\n"
                             "ART: KORREKTUR\n"
                             "START: 3.000000 4.000000\n"
                             "FLAECHE: \n"
                             "1 0.000000 0.000000 20.000000 0.000000\n"
                             "3 20.000000 10.000000 20.000000 0.000000 20.000000 20.000000\n"
                             "SCHNITT: \n"
                             "1 0.000000 0.000000 20.000000 0.000000\n");
}

TEST_F(SheetMetalBlankTest, TheTrayAreaIsTheContourThroughThePickedElement)
{
    C_geometric *bottom = addLine({0, 0}, {100, 0});
    addLine({100, 0}, {100, 50});
    addLine({100, 50}, {0, 50});
    addLine({0, 50}, {0, 0});
    settings().setSheetMetalMode(2);
    newBlank();
    // Only the bottom side is picked; the other three are found because their ends meet it and
    // each other.
    EXPECT_EQ(pick<A_blech_area>(bottom, {50, 0}), 0);
    const C_blech_blank &blank = *currentBlank();
    ASSERT_NE(blank.getContourDatabase(), nullptr);
    EXPECT_EQ(blank.getContourDatabase()->countElements(), 1 + 4) << "the root and the sides";
    EXPECT_EQ(blank.entries(C_blech_blank::areaList).size(), 4U) << "chained all round";

    // A cut starts on an element of the area, picked in the contour database.
    C_asm_data data;
    C_point onArea(50, 0);
    // Code 1002 picks at the cursor, and 1001 is the right button, as the test without a blank
    // shows. The element found is a copy in the contour database, which is what a cut has to start
    // on.
    ASSERT_EQ(C_pick_blank_curve().check(&data, &onArea, 1002), 0);
    C_geometric *areaElement = data.takeElement();
    EXPECT_NE(areaElement, bottom) << "not the drawing's own line";
    EXPECT_TRUE(blank.getContourDatabase()->getRootGroup()->containsElement(areaElement));
    EXPECT_EQ(pick<A_blech_cut_start>(areaElement), 0);
    EXPECT_EQ(blank.entries(C_blech_blank::cutList).size(), 1U);
}

TEST_F(SheetMetalBlankTest, StepsAndTheBlankCurveWithoutABlankRefuse)
{
    C_geometric *line = addLine({0, 0}, {10, 0});
    EXPECT_EQ(pick<A_blech_first>(line), 1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"no blank"});
    C_asm_data data;
    C_point cursor(5, 0);
    EXPECT_EQ(C_pick_blank_curve().check(&data, &cursor, 1002), 1);
    EXPECT_EQ(C_pick_blank_curve().check(&data, &cursor, 1001), 0) << "the right button ends";
    // Asking to develop without a blank still answers 0, so only the message tells that nothing
    // was done.
    EXPECT_EQ(D_sheet_metal_link().execute(1, nullptr), 0);
    EXPECT_EQ(shell.messages.back(), "no blank to develop");
}

TEST_F(SheetMetalBlankTest, EachStartReplacesTheBlankAndCodeFourGivesItUp)
{
    D_sheet_metal_link link;
    link.execute(0, nullptr);
    C_blech_blank *first = currentBlank();
    ASSERT_NE(first, nullptr);
    // The piece marks the old blank. Comparing addresses would prove nothing, since a new blank
    // may be allocated where the old one was; an empty chain shows that it was replaced.
    first->addPiece(C_blech_blank::chainList,
                    std::make_unique<C_blech_line>(C_line_geometry({0, 0}, {1, 0}), nullptr));
    // Code 3 starts a blank that runs the development program when its chain ends.
    link.execute(3, nullptr);
    ASSERT_NE(currentBlank(), nullptr);
    EXPECT_TRUE(currentBlank()->runsAtEnd());
    EXPECT_TRUE(currentBlank()->entries(C_blech_blank::chainList).empty());
    link.execute(4, nullptr);
    EXPECT_EQ(currentBlank(), nullptr);
}

// The development program, put first on PATH as a script of the test.
class DevelopmentProgramTest : public SheetMetalBlankTest
{
protected:
    // Can be called several times in one test: the script is overwritten, and PATH is built from
    // the value saved at the start, so folders do not pile up and an earlier change of PATH is
    // undone.
    void install(const std::string &script)
    {
        const std::filesystem::path bin = root / "bin";
        std::filesystem::create_directories(bin);
        // The stream is a temporary and closes at the end of this statement, so the script is
        // completely written before it can be started.
        std::ofstream(bin / "kvd_blech") << "#!/bin/sh\n" << script;
        std::filesystem::permissions(bin / "kvd_blech", std::filesystem::perms::owner_all);
        setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    }
    std::string resultPath() const { return expandPath("~blech/blech.dxf").c_str(); }

    EnvironmentGuard pathGuard{"PATH"};
    // Read while the fixture is constructed, before a test changes PATH. PATH must be set then,
    // because a string cannot be made from a null pointer.
    std::string path = std::getenv("PATH");
};

TEST_F(DevelopmentProgramTest, RunsInTheBlankFolderAndNeverTakesAStaleResult)
{
    newBlank();
    // A result left from an earlier run. The script below succeeds without writing one, so if the
    // file were still there afterwards, the old result could be mistaken for a new one.
    std::ofstream(resultPath()) << "0\nEOF\n";
    // The program gets the blank's folder as its first argument. The copy shows what the
    // description held while the program ran.
    install("cp \"$1/blech.kontur\" \"$1/seen\"\n");
    shell.answer("10");
    ASSERT_TRUE(currentBlank()->writeContour());
    EXPECT_TRUE(runDevelopmentProgram());
    EXPECT_EQ(fileText(expandPath("~blech/seen").c_str()), description());
    EXPECT_FALSE(std::filesystem::exists(resultPath())) << "the earlier result was dropped";
}

// A failing program's reason, written on standard error in UTF-8 or in Windows-1252, is shown
// below the message in the program's Windows-1252.
TEST_F(DevelopmentProgramTest, AMissingOrFailingProgramIsReportedWithItsReason)
{
    newBlank();
    // PATH now names only a folder without the program, so it cannot be started at all, which has
    // its own message, different from that for a program that ends with an error.
    setenv("PATH", (root / "empty").c_str(), 1);
    EXPECT_FALSE(runDevelopmentProgram());
    install("exit 3\n");
    EXPECT_FALSE(runDevelopmentProgram());
    // The literals are split after \xbc because the following c is a hexadecimal digit and would
    // be read as part of the escape. The two bytes c3 bc are one letter in UTF-8 and arrive as the
    // single byte fc.
    install("echo 'kvd_blech: St\xc3\xbc" "ck 2: L\xc3\xbc" "cke' >&2\nexit 2\n");
    EXPECT_FALSE(runDevelopmentProgram());
    // The byte df followed by a line break is not valid UTF-8, so it is taken as Windows-1252
    // already and shown unchanged.
    install("printf 'kvd_blech: zu gro\xdf\\n' >&2\nexit 1\n");
    EXPECT_FALSE(runDevelopmentProgram());
    EXPECT_EQ(shell.messages, (std::vector<std::string>{
                                  "not started", "failed",
                                  "failed\nkvd_blech: St\xfc" "ck 2: L\xfc" "cke",
                                  "failed\nkvd_blech: zu gro\xdf"}));
}

// The width question offers nothing at first and asks again, with the reason, while the answer
// is not greater than 0; the next strip is offered the width given last. A cancel writes no
// description and runs nothing.
TEST_F(DevelopmentProgramTest, TheStripWidthIsAskedUntilItIsGreaterThanZeroAndOfferedAgain)
{
    C_geometric *line = addLine({0, 0}, {10, 0});
    // The copy proves that the program ran and with which width, while exit 1 keeps the
    // development from succeeding.
    install("cp \"$1/blech.kontur\" \"$1/seen\"\nexit 1\n");
    const std::string seen = expandPath("~blech/seen").c_str();
    newBlank().setRunAtEnd();
    pick<A_blech_first>(line);
    shell.answer("0");
    shell.answer("-5");
    shell.answer("40");
    // With the run at the end set, this one pick closes the chain, asks for the width three times,
    // writes the description and runs the program.
    EXPECT_EQ(pick<A_blech_next>(nullptr), 2);
    // A refused answer is not offered again: the second and third questions are as empty as the
    // first.
    EXPECT_EQ(shell.defaults, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"not positive", "not positive", "failed"}));
    EXPECT_NE(fileText(seen.c_str()).find("BREITE: 40.000000\n"), std::string::npos);

    // Both files of the first run are removed, so that finding either one later could only mean
    // that the cancelled run wrote it.
    std::filesystem::remove(seen);
    std::filesystem::remove(expandPath("~blech/blech.kontur").c_str());
    newBlank().setRunAtEnd();
    pick<A_blech_first>(line);
    shell.cancel();
    EXPECT_EQ(pick<A_blech_next>(nullptr), 2);
    // Only the accepted 40 is remembered, across the change of blank, and it is offered with two
    // decimals.
    EXPECT_EQ(shell.defaults.back(), "40.00");
    EXPECT_FALSE(std::filesystem::exists(seen)) << "a cancelled width runs nothing";
    EXPECT_FALSE(std::filesystem::exists(expandPath("~blech/blech.kontur").c_str()));
    EXPECT_EQ(shell.messages.size(), 3U);
}

TEST_F(DevelopmentProgramTest, AFailedDevelopmentAtTheEndStartsTheCommandAgain)
{
    C_geometric *line = addLine({0, 0}, {10, 0});
    newBlank().setRunAtEnd();
    pick<A_blech_first>(line);
    install("exit 1\n");
    shell.answer("10");
    // Answer 2 rather than the 1 of a chain that merely ends, since after the failure there is no
    // result to place.
    EXPECT_EQ(pick<A_blech_next>(nullptr), 2) << "no blank waits to be placed";
    EXPECT_EQ(shell.messages, std::vector<std::string>{"failed"});
}

TEST_F(DevelopmentProgramTest, AMissingResultIsNamedWithItsPath)
{
    C_blech_blank &blank = newBlank();
    // No program has run, so there is no blech.dxf to read. The message puts the full path on a
    // line of its own above the reason and is shown in the long form.
    EXPECT_FALSE(blank.readResultDxf());
    ASSERT_EQ(shell.messages.size(), 1U);
    EXPECT_EQ(shell.messages[0], resultPath() + ":\nunreadable");
    EXPECT_TRUE(shell.longForms[0]);
}

} // namespace
