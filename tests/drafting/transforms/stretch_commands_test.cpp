#include "drafting/transforms/stretch_commands.h"

#include "support/command_run.h"
#include "dimension/dimension.h"
#include "dimension/variable_dimension.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

class StretchCommandsTest : public ExactClickRunTest
{
protected:
    StretchCommandsTest()
        : ExactClickRunTest(
              {56, 122, 123, 124, 125, 142, 143, 211, 292, 518, 519, 520, 521, 522, 523, 1490,
               1655})
    {
    }

    CLINE *addLine(double x1, double y1, double x2, double y2)
    {
        auto *line = new CLINE(C_point(x1, y1), C_point(x2, y2));
        database->add(line);
        return line;
    }
    void addArc(double x, double y, double r, double start, double span)
    {
        database->add(new CARC(C_arc_geometry(C_point(x, y), r, start, span)));
    }

    // A plate 120 wide and 80 high from the origin: its bottom, right side, top and left side.
    std::vector<CLINE *> addPlate()
    {
        return {addLine(0, 0, 120, 0), addLine(120, 0, 120, 80), addLine(120, 80, 0, 80),
                addLine(0, 80, 0, 0)};
    }
    // The plate's sides as lines() gives them when it is the width wide.
    static Texts plateOfWidth(const std::string &w)
    {
        return {"0 0 " + w + " 0", w + " 0 " + w + " 80", w + " 80 0 80", "0 80 0 0"};
    }

    // The arcs, each as "x y" of its centre rounded to 1e-6.
    Texts arcCentres()
    {
        return describeElements(CARC::typeCode, [](C_geometric *element) {
            const C_arc_geometry &g = static_cast<CARC *>(element)->getGeometry();
            char text[80];
            std::snprintf(text, sizeof text, "%g %g", round6(g.cp.x), round6(g.cp.y));
            return std::string(text);
        });
    }

    // Around the end (40, 0) of the first line: one line wholly inside, an arc with both ends
    // inside, an arc with one end inside and a line far away.
    void addWindowScene()
    {
        addLine(0, 0, 40, 0);
        addLine(32, 2, 38, 2);
        addLine(100, 0, 120, 0);
        addArc(40, -3, 1, 0, pi);
        addArc(30, 0, 3, 0, pi);
    }
    void windowAroundTheEnd()
    {
        start(34);
        click(29.5, -6);
        click(50.5, 6);
        EXPECT_EQ(state(), 2);
    }
};

TEST_F(StretchCommandsTest, WindowMovesTheEndsInsideAndWhatLiesWhollyInside)
{
    addWindowScene();
    windowAroundTheEnd();
    click(40, 0);
    click(40, 10);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(lines(), (Texts{"0 0 40 10", "32 12 38 12", "100 0 120 0"}));
    EXPECT_EQ(arcCentres(), (Texts{"40 7", "30 0"})) << "an arc moves only as a whole";
    EXPECT_EQ(shell.messages, Texts{});

    undo();
    EXPECT_EQ(lines(), (Texts{"0 0 40 0", "32 2 38 2", "100 0 120 0"}));
    EXPECT_EQ(arcCentres(), (Texts{"40 -3", "30 0"}));
    redo();
    EXPECT_EQ(lines(), (Texts{"0 0 40 10", "32 12 38 12", "100 0 120 0"}));
}

// A base point taken with the right button puts the element under it in front of the list a
// second time; it still moves once, though a short displacement leaves it in the window.
TEST_F(StretchCommandsTest, BasePointOnASelectedElementMovesItOnce)
{
    addWindowScene();
    windowAroundTheEnd();
    click(35, 2.5, rightButton);
    click(35, 3);
    EXPECT_EQ(lines(), (Texts{"0 0 40 1", "32 3 38 3", "100 0 120 0"}));
}

// The right button stops the displacement at the element pointed at, which itself stays where
// it is, though the window holds it.
TEST_F(StretchCommandsTest, TargetOnTheRightButtonStopsAtTheBoundary)
{
    addLine(0, 0, 40, 0);
    addLine(50, -20, 50, 20);
    start(34);
    click(35, -25);
    click(55, 25);
    click(40, 0);
    click(51, 0, rightButton);
    EXPECT_EQ(lines(), (Texts{"0 0 50 0", "50 -20 50 20"}));
}

// In a rotated coordinate system the left button points onto the rotated axes through the base
// point.
TEST_F(StretchCommandsTest, RotatedCoordinatesProjectTheTargetOntoTheAxes)
{
    addLine(0, 0, 40, 0);
    settings().setCoordRotation(pi / 4);
    start(34);
    click(35, -5);
    click(45, 5);
    click(40, 0);
    click(50, 1);
    EXPECT_EQ(lines(), Texts{"0 0 45.5 5.5"});
}

TEST_F(StretchCommandsTest, FenceMovesTheEndsItEncloses)
{
    addLine(0, 0, 40, 0);
    addLine(-10, 30, 10, 30);
    start(35);
    click(35, -5);
    click(45, -5);
    click(45, 5);
    EXPECT_EQ(state(), 1) << "the left button only adds fence points";
    EXPECT_EQ(pointCount(), 3);
    click(35, 5, rightButton);
    EXPECT_EQ(state(), 2);
    click(40, 0);
    click(40, 10);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(lines(), (Texts{"0 0 40 10", "-10 30 10 30"}));

    undo();
    EXPECT_EQ(lines(), (Texts{"0 0 40 0", "-10 30 10 30"}));
    redo();
    EXPECT_EQ(lines(), (Texts{"0 0 40 10", "-10 30 10 30"}));
}

// The width of a line from (0, 0) to (40, 0), its dimension line 10 below, stretched by a window
// or a fence around the right end until it reads 50; the undo gives the 40 back. When the
// dimension is deleted after its pick, the command starts over and nothing moves.
TEST_F(StretchCommandsTest, ADimensionValueStretchMovesTheEndInsideUntilTheDimensionReadsIt)
{
    struct Case
    {
        const char *name;
        int command;
        bool fence;
        bool deleted;
    };
    const Case cases[] = {
        {"window", 110, false, false},
        {"fence", 108, true, false},
        {"deleted dimension", 110, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        CLINE *line = addLine(0, 0, 40, 0);
        auto *width = new CDIMENSION(line, line, C_point(0, 0), C_point(40, 0), C_point(20, -10));
        database->add(width);
        shell.answer("50");
        start(c.command);
        click(20, -10);
        EXPECT_EQ(state(), 1);
        EXPECT_EQ(shell.questions.back(), "m520:");
        if (c.deleted) {
            database->addToTmpList(width);
            shell.yes();
            EXPECT_EQ(controller->call(32, 0, ""), 0);
            EXPECT_EQ(state(), 0);
        }
        click(35, -5);
        if (c.fence) {
            click(45, -5);
            click(45, 5);
            click(35, 5, rightButton);
        } else {
            click(45, 5);
        }
        if (c.deleted) {
            EXPECT_EQ(lines(), (Texts{"0 0 40 0"}));
            continue;
        }
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(lines(), (Texts{"0 0 50 0"}));
        EXPECT_NEAR(width->measure(0), 50, 1e-9);
        undo();
        EXPECT_EQ(lines(), (Texts{"0 0 40 0"}));
        // The undo read the drawing anew: the dimension is another element now.
        auto *restored = dynamic_cast<CDIMENSION *>(database->getRootGroup()->getFirst());
        ASSERT_NE(restored, nullptr);
        EXPECT_NEAR(restored->measure(0), 40, 1e-9);
    }
}

// A stretch that puts a line's end onto its other end would leave a line of no length, which no
// drawing file holds, and one that carries a line beyond the drawing's coordinates a line the
// drawing cannot hold either: both are refused where they are made (a dimension value of 0 at
// its question), and the line and its dimension come through a save and a load as they were.
TEST_F(StretchCommandsTest, AStretchLeavingALineTheDrawingCannotKeepIsRefused)
{
    struct Case
    {
        const char *name;
        C_point from, to;
        std::function<void()> stretch;
        const char *message;
    };
    const Case cases[] = {
        {"window round the end, onto the other end", {0, 0}, {100, 0},
         [this] {
             start(34);
             click(90, -5);
             click(110, 5);
             click(100, 0);
             click(0, 0);
         },
         "m292"},
        {"fence round the end, onto the other end", {0, 0}, {100, 0},
         [this] {
             start(35);
             click(90, -5);
             click(110, -5);
             click(110, 5);
             click(90, 5, rightButton);
             click(100, 0);
             click(0, 0);
         },
         "m292"},
        {"dimension asked to read 0, the question cancelled", {0, 0}, {100, 0},
         [this] {
             shell.answer("0");
             shell.cancel();
             start(110);
             click(50, -10);
             click(90, -5);
             click(110, 5);
         },
         "m211"},
        {"whole line carried beyond the coordinates", {6e11, 0}, {6e11 + 100, 0},
         [this] {
             start(34);
             click(6e11 - 10, -5);
             click(6e11 + 110, 5);
             click(-9e11, 0);
             click(9e11, 0);
         },
         "m1490"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        shell.messages.clear();
        CLINE *line = addLine(c.from.x, c.from.y, c.to.x, c.to.y);
        database->add(new CDIMENSION(line, line, c.from, c.to, c.from + C_point(50, -10)));
        const Texts before = lines();
        c.stretch();
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(shell.messages, Texts{c.message});
        EXPECT_EQ(lines(), before);
        savedBeforeAndAfterReading();
        EXPECT_EQ(lines(), before);
        EXPECT_EQ(countOfType(CDIMENSION::typeCode), 1);
    }
}

// A plate 120 wide and 80 high, its width dimensioned 15 below: the value the width shall read
// is typed, and the window round the right side moves it. A value that no plate can take (none,
// a negative one that would turn the plate inside out, one far beyond the drawing) is refused,
// and the question comes again; the plate takes the next answer. So is one not above half a unit
// of the dimension's second decimal, with its own reason: 0.005 itself would leave the width a
// rounding rest below it, which reads "0". A text that is no finite number the formula evaluator
// refuses with its own message, and the question comes again too.
TEST_F(StretchCommandsTest, ATypedDimensionValueThePlateCannotTakeIsAskedAgain)
{
    struct Case
    {
        const char *typed;
        const char *refusal;
        size_t evaluatorRefusals;
        const char *width;
    };
    const Case cases[] = {
        {"150", nullptr, 0, "150"},      {"0", "m211", 0, "100"},
        {"-40", "m211", 0, "100"},       {"1e308", "m211", 0, "100"},
        {"1e308*10", nullptr, 1, "100"}, {"inf", nullptr, 1, "100"},
        {"nan", nullptr, 1, "100"},      {"1e-320", "m1655", 0, "100"},
        {"1e-7", "m1655", 0, "100"},     {"0.001", "m1655", 0, "100"},
        {"0.004", "m1655", 0, "100"},    {"0.005", "m1655", 0, "100"},
        {"0.0051", nullptr, 0, "0.0051"}, {"0.01", nullptr, 0, "0.01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        newDrawing();
        shell.messages.clear();
        shell.keyBoxes.clear();
        CLINE *bottom = addPlate()[0];
        auto *width = new CDIMENSION(bottom, bottom, C_point(0, 0), C_point(120, 0),
                                     C_point(60, -15));
        database->add(width);
        shell.answer(c.typed);
        if (c.refusal || c.evaluatorRefusals)
            shell.answer("100");
        start(110);
        click(60, -15);
        click(110, -30);
        click(140, 95);
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(shell.unanswered(), 0u);
        EXPECT_EQ(shell.messages, c.refusal ? Texts{c.refusal} : Texts{});
        EXPECT_EQ(shell.keyBoxes.size(), c.evaluatorRefusals);
        EXPECT_EQ(lines(), plateOfWidth(c.width));
        EXPECT_NEAR(width->measure(0), std::stod(c.width), 1e-9);
    }
}

// The plate's width as a variable dimension whose right end the bottom, the right side and the
// top follow: a typed width takes the plate along. A width of 0, a negative one, which would
// turn the plate inside out, one beyond what the dimension can apply and one it may show as 0
// are refused, and the question comes again.
TEST_F(StretchCommandsTest, ATypedVariableValueThePlateCannotTakeIsAskedAgain)
{
    struct Case
    {
        const char *typed;
        const char *refusal;
        const char *width;
    };
    const Case cases[] = {
        {"150", nullptr, "150"},
        {"0", "m211", "100"},
        {"-50", "m211", "100"},
        {"5e9", "m211", "100"},
        {"1e-7", "m1655", "100"},
        {"0.005", "m1655", "100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        newDrawing();
        shell.messages.clear();
        const std::vector<CLINE *> sides = addPlate();
        auto *width = new CVARDIM;
        C_geometric *none = nullptr;
        *width->getDimRecord() =
            CDIMENSION(none, none, C_point(0, 0), C_point(120, 0), C_point(60, -15)).getRecord();
        width->setFixPoint(1);
        database->add(width);
        width->relate(22, sides[0]);
        width->relate(21, sides[1]);
        width->relate(22, sides[1]);
        width->relate(21, sides[2]);
        shell.answer(c.typed);
        if (c.refusal)
            shell.answer("100");
        start(110);
        click(60, -15);
        EXPECT_EQ(shell.unanswered(), 0u);
        EXPECT_EQ(shell.messages, c.refusal ? Texts{c.refusal} : Texts{});
        EXPECT_EQ(lines(), plateOfWidth(c.width));
        EXPECT_NEAR(width->measuredValue(), std::stod(c.width), 1e-9);
    }
}

} // namespace
