#include "drafting/fillets_offsets/fillet_commands.h"

#include "support/command_run.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "settings/axonometry.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

class FilletCommandsTest : public ExactClickRunTest
{
protected:
    FilletCommandsTest()
        : ExactClickRunTest({20, 56, 91, 108, 136, 166, 187, 191, 201, 575, 702, 807, 835, 837, 838,
                             839, 864, 908, 909, 1105, 1139, 1490, 1494, 1723})
    {
    }

    CLINE *addLine(double x1, double y1, double x2, double y2)
    {
        auto *line = new CLINE(C_point(x1, y1), C_point(x2, y2));
        database->add(line);
        return line;
    }
    // The rectangle (0, 0) - (40, 20), bottom, right, top and left side.
    void addRectangle()
    {
        addLine(0, 0, 40, 0);
        addLine(40, 0, 40, 20);
        addLine(40, 20, 0, 20);
        addLine(0, 20, 0, 0);
    }
    void startWithRadius(int command, const char *radius)
    {
        shell.answer(radius);
        start(command);
    }

    // The fillets, each as "x y r<radius>" rounded to 1e-6.
    Texts fillets()
    {
        return describeElements(CFILLET::typeCode, [](C_geometric *element) {
            const C_arc_geometry &g = static_cast<CFILLET *>(element)->getGeometry();
            char text[120];
            std::snprintf(text, sizeof text, "%g %g r%g", round6(g.cp.x), round6(g.cp.y),
                          round6(g.rad));
            return std::string(text);
        });
    }
};

TEST_F(FilletCommandsTest, RoundsACornerPointedAtAndUndoRestoresIt)
{
    addRectangle();
    startWithRadius(22, "5");
    EXPECT_EQ(settings().getFilletRadiusValue(), 5.0);
    click(3, 2);
    EXPECT_EQ(fillets(), Texts{"5 5 r5"});
    EXPECT_EQ(lines(), (Texts{"5 0 40 0", "40 0 40 20", "40 20 0 20", "0 20 0 5"}));
    EXPECT_EQ(state(), 0);

    undo();
    EXPECT_EQ(fillets(), Texts{});
    EXPECT_EQ(lines(), (Texts{"0 0 40 0", "40 0 40 20", "40 20 0 20", "0 20 0 0"}));
    // The redo puts the same fillet back, following its partners again.
    redo();
    EXPECT_EQ(fillets(), Texts{"5 5 r5"});
    EXPECT_EQ(lines(), (Texts{"5 0 40 0", "40 0 40 20", "40 20 0 20", "0 20 0 5"}));
    CFILLET *fillet = elementsOf<CFILLET>().front();
    ASSERT_NE(fillet->getFirstElement(), nullptr);
    EXPECT_TRUE(fillet->hasRelation(25));

    // A second corner with the same command; 26 is the same command.
    click(37, 18);
    EXPECT_EQ(fillets(), (Texts{"5 5 r5", "35 15 r5"}));
    shell.answer("5");
    start(26);
    click(37, 2);
    EXPECT_EQ(fillets().size(), 3u);
    EXPECT_EQ(shell.messages, Texts{});
}

// A cut at a window across a fillet and both its partners: the fillet is cut before them, since
// erasing a partner turns it into a plain arc that the cut would no longer know.
TEST_F(FilletCommandsTest, ACutAcrossAFilletAndItsPartnersCutsTheFilletToo)
{
    addRectangle();
    startWithRadius(22, "5");
    click(3, 2);
    ASSERT_EQ(fillets(), Texts{"5 5 r5"});
    shell.yes();
    start(81);
    click(-5, -5);
    click(10, 10);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(fillets(), Texts{});
    EXPECT_EQ(lines(), (Texts{"40 0 40 20", "40 20 0 20", "40 0 10 0", "10 0 5 0", "0 5 0 10",
                              "0 10 0 20"}));
    // The rounding inside the window is cut and selected as the pieces of the lines are.
    const std::vector<CARC *> arcs = elementsOf<CARC>();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs.front()->getGeometry().cp, C_point(5, 5));
    EXPECT_TRUE(arcs.front()->isInList());
    EXPECT_EQ(database->getTmpList().count(), 3);
}

// The lines the fillet steps trim keep their untrimmed copies in the order the steps made them,
// and a drawing read back keeps them in the order of the file: the drawing saves the same after
// reading. Two corner fillets, alone and in a row of copies turned by 33.3 degrees.
TEST_F(FilletCommandsTest, FilletedLinesSaveTheSameAfterReading)
{
    for (const int copies : {0, 3}) {
        SCOPED_TRACE(copies);
        newDrawing();
        addRectangle();
        startWithRadius(22, "5");
        click(3, 2);
        startWithRadius(22, "7");
        click(37, 18);
        if (copies > 0) {
            C_group_iterator members(database->getRootGroup());
            while (C_geometric *member = members.next())
                database->addToTmpList(member);
            shell.answer("33.3");
            shell.answer(std::to_string(copies).c_str());
            start(69);
            click(0, 0);
            click(50, 0);
        }
        EXPECT_EQ(fillets().size(), 2u * (copies + 1));
        const auto [first, second] = savedBeforeAndAfterReading();
        EXPECT_TRUE(second == first);
    }
}

TEST_F(FilletCommandsTest, CornerPicksThatFindNoCornerChangeNothing)
{
    addLine(0, 0, 40, 0);
    startWithRadius(22, "5");
    click(3, 2);
    EXPECT_EQ(shell.messages, Texts{"m1723"}) << "a line, but no second element there";

    addLine(20, 0, 20, 20);
    shell.messages.clear();
    click(5, 0);
    EXPECT_EQ(shell.messages, Texts{"m908"}) << "on a line, away from the corner";
    EXPECT_EQ(state(), 0);

    // Elements of different scales.
    shell.messages.clear();
    elementsOf<CLINE>().back()->setScale(2);
    shell.answer("5");
    start(22);
    click(21, 2);
    EXPECT_EQ(shell.messages, Texts{"m702"});
}

TEST_F(FilletCommandsTest, UntrimmedFilletLeavesTheLinesWhole)
{
    addRectangle();
    startWithRadius(306, "5");
    click(3, 2);
    EXPECT_EQ(fillets(), Texts{"5 5 r5"});
    EXPECT_EQ(lines(), (Texts{"0 0 40 0", "40 0 40 20", "40 20 0 20", "0 20 0 0"}));
}

// A line rounded into two fillets keeps its one untrimmed copy when the first fillet goes with
// its other partner (divided into parts here): the second fillet still needs it, and without it
// the drawing read back dissolved that fillet into an arc.
TEST_F(FilletCommandsTest, ALineOfTwoFilletsKeepsItsCopyWhenOneFilletGoes)
{
    addRectangle();
    addLine(50, 0, 150, 0);
    startWithRadius(306, "20");
    click(40, 10);
    click(50, 9);
    ASSERT_EQ(fillets(), (Texts{"20 20 r20", "60 20 r20"}));
    shell.answer("2");
    start(117);
    click(5, 0);
    ASSERT_EQ(fillets(), Texts{"60 20 r20"});
    const CFILLET *fillet = elementsOf<CFILLET>().front();
    for (C_geometric *partner : {fillet->getFirstElement(), fillet->getSecondElement()})
        EXPECT_NE(partner->getAttached(), nullptr) << lineText(partner);

    const auto [first, second] = savedBeforeAndAfterReading();
    EXPECT_TRUE(second == first);
    EXPECT_EQ(fillets(), Texts{"60 20 r20"});
}

TEST_F(FilletCommandsTest, RadiusQuestionRepeatsUntilPositiveAndCancelStartsNothing)
{
    settings().setFilletRadius(0);
    shell.answer("");
    shell.answer("-1");
    shell.answer("3");
    start(22);
    EXPECT_EQ(shell.messages, (Texts{"m136", "m136"}));
    EXPECT_EQ(settings().getFilletRadiusValue(), 3.0);
    EXPECT_EQ(shell.questions.size(), 3u);

    shell.cancel();
    start(184);
    EXPECT_EQ(settings().getFilletRadiusValue(), 3.0);
    EXPECT_EQ(shell.unanswered(), 0u);
    click(3, 2); // still command 22
    EXPECT_EQ(shell.messages.back(), "m56");
}

TEST_F(FilletCommandsTest, FilletsTwoPickedElementsOnThePickedSides)
{
    CLINE *bottom = addLine(-20, 0, 20, 0);
    addLine(0, -20, 0, 20);
    startWithRadius(55, "4");
    click(10, 0);
    EXPECT_EQ(state(), 1);
    click(0, -10);
    EXPECT_EQ(fillets(), Texts{"4 -4 r4"});
    EXPECT_EQ(lines(), (Texts{"4 0 20 0", "0 -20 0 -4"}));
    EXPECT_EQ(state(), 0);
    EXPECT_NE(bottom->getAttached(), nullptr);

    // A radius that does not fit: message 807, nothing changed.
    addLine(100, 0, 100, 3);
    addLine(102, 0, 102, 3);
    shell.answer("50");
    start(55);
    click(100, 1);
    click(102, 1);
    EXPECT_EQ(shell.messages, Texts{"m807"});
}

TEST_F(FilletCommandsTest, NewRadiusIsUndoneToTheOldOne)
{
    addRectangle();
    startWithRadius(22, "5");
    click(3, 2);
    startWithRadius(184, "2");
    click(5 - 5 * std::cos(pi / 4), 5 - 5 * std::sin(pi / 4));
    EXPECT_EQ(fillets(), Texts{"2 2 r2"});
    EXPECT_EQ(lines(), (Texts{"2 0 40 0", "40 0 40 20", "40 20 0 20", "0 20 0 2"}));
    undo();
    EXPECT_EQ(fillets(), Texts{"5 5 r5"});
    EXPECT_EQ(lines(), (Texts{"5 0 40 0", "40 0 40 20", "40 20 0 20", "0 20 0 5"}));
    redo();
    EXPECT_EQ(fillets(), Texts{"2 2 r2"});
}

TEST_F(FilletCommandsTest, DissolvedFilletIsAnArcAndTheLinesAreFree)
{
    addRectangle();
    startWithRadius(22, "5");
    click(3, 2);
    start(214);
    click(5 - 5 * std::cos(pi / 4), 5 - 5 * std::sin(pi / 4));
    EXPECT_EQ(fillets(), Texts{});
    ASSERT_EQ(elementsOf<CARC>().size(), 1u);
    EXPECT_EQ(elementsOf<CARC>().front()->getGeometry().cp, C_point(5, 5));
    EXPECT_EQ(lines(), (Texts{"5 0 40 0", "40 0 40 20", "40 20 0 20", "0 20 0 5"}));
    for (CLINE *line : elementsOf<CLINE>()) {
        EXPECT_TRUE(line->getRelations().isEmpty());
        EXPECT_EQ(line->getAttached(), nullptr);
    }
}

// A dimension of the fillet measures the arc that the fillet dissolves into, with the radius it
// showed.
TEST_F(FilletCommandsTest, ADimensionOfADissolvedFilletMeasuresItsArc)
{
    addRectangle();
    startWithRadius(22, "5");
    click(3, 2);
    ASSERT_EQ(elementsOf<CFILLET>().size(), 1u);
    C_point position(20, 10);
    C_point_list points;
    points.append(&position);
    auto *radius = new CDIMENSION(elementsOf<CFILLET>().front(), points, 1);
    points.clear();
    database->add(radius);
    ASSERT_EQ(radius->getElement(1), elementsOf<CFILLET>().front());
    const double before = radius->measure(0);
    start(214);
    click(5 - 5 * std::cos(pi / 4), 5 - 5 * std::sin(pi / 4));
    ASSERT_EQ(elementsOf<CARC>().size(), 1u);
    EXPECT_EQ(radius->getElement(1), elementsOf<CARC>().front());
    EXPECT_EQ(radius->measure(0), before);
}

TEST_F(FilletCommandsTest, TrimsTwoLinesToTheirCorner)
{
    addLine(2, 0, 30, 0);
    addLine(0, 3, 0, 30);
    start(278);
    click(20, 0);
    click(0, 20);
    EXPECT_EQ(lines(), (Texts{"0 0 30 0", "0 0 0 30"}));
    undo();
    EXPECT_EQ(lines(), (Texts{"2 0 30 0", "0 3 0 30"}));

    // Crossing lines keep the picked sides; parallel lines have no corner.
    addLine(-10, 10, 10, 10);
    addLine(5, 0, 5, 30);
    start(278);
    click(-5, 10);
    click(5, 25);
    EXPECT_EQ(lines()[2], "-10 10 5 10");
    EXPECT_EQ(lines()[3], "5 10 5 30");
    addLine(0, 50, 10, 50);
    click(5, 50);
    click(30, 0);
    EXPECT_EQ(shell.messages, Texts{"m191"});
}

TEST_F(FilletCommandsTest, ChamfersTwoLinesAndUndoTakesTheChamferBack)
{
    settings().setAngleUnit(360);
    addLine(0, 0, 40, 0);
    addLine(0, 0, 0, 40);
    shell.answer("-5");
    shell.answer("45");
    start(25);
    EXPECT_EQ(settings().getChamferLength(), 5.0);
    EXPECT_NEAR(settings().getChamferAngleRadians(), pi / 4, 1e-12);
    click(20, 0);
    click(0, 20);
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_EQ(lines()[0], "5 0 40 0");
    EXPECT_EQ(lines()[1], "0 5 0 40");
    undo();
    EXPECT_EQ(lines(), (Texts{"0 0 40 0", "0 0 0 40"}));
    redo();
    EXPECT_EQ(lines().size(), 3u);

    // Parallel lines: message 191, no undo step.
    addLine(0, 60, 40, 60);
    addLine(0, 70, 40, 70);
    shell.answer("5");
    shell.answer("45");
    start(25);
    click(20, 60);
    click(20, 70);
    EXPECT_EQ(shell.messages, Texts{"m191"});

    // A chamfer too short to be a line: message 1490, the lines stay as they are.
    const Texts before = lines();
    shell.answer("1e-300");
    shell.answer("45");
    start(25);
    click(20, 0);
    click(0, 20);
    EXPECT_EQ(shell.messages, (Texts{"m191", "m1490"}));
    EXPECT_EQ(lines(), before);
}

// A chamfer or corner that takes a line up to its other end would leave it a point, which the
// next save leaves out, and a fillet touching a line's carrier past its end would turn the line
// round beyond it: refused, and the drawing stays as it was.
TEST_F(FilletCommandsTest, ALineTakenUpToItsOtherEndIsRefused)
{
    settings().setAngleUnit(360);
    const auto cornerAtFarEnd = [this] {
        addLine(0, 0, 30, 0);
        addLine(30, 5, 30, 20);
    };
    const struct
    {
        const char *name;
        std::function<void()> drawing;
        std::function<void()> run;
        const char *message;
    } cases[] = {
        {"25 chamfer as long as the left side", [this] { addRectangle(); },
         [this] {
             shell.answer("20");
             shell.answer("45");
             start(25);
             click(0, 15);
             click(10, 20);
         },
         "m837"},
        {"22 fillet touching the left side's line past its end", [this] { addRectangle(); },
         [this] {
             startWithRadius(22, "25");
             click(3, 2);
         },
         "m807"},
        {"278 corner at the far end of the picked line", cornerAtFarEnd,
         [this] {
             start(278);
             click(34, 0);
             click(30, 15);
         },
         "m1494"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        shell.messages.clear();
        c.drawing();
        const Texts before = lines();
        c.run();
        EXPECT_EQ(shell.messages, Texts{c.message});
        EXPECT_EQ(lines(), before);
        EXPECT_EQ(fillets(), Texts{});
    }
}

TEST_F(FilletCommandsTest, ChamferAngleComesIntoOneTurn)
{
    const struct
    {
        double typed, unit, stored;
    } cases[] = {{750, 360, 30}, {720, 360, 360}, {-30, 360, 330}, {360, 360, 360},
                 {0, 360, 0},    {-360, 360, 0},  {450, 400, 50},  {-50, 400, 350}};
    for (const auto &c : cases)
        EXPECT_EQ(chamferAngleInTurn(c.typed, c.unit, 7), c.stored) << c.typed;
    EXPECT_EQ(chamferAngleInTurn(std::nan(""), 360, 7), 7);
    EXPECT_EQ(chamferAngleInTurn(1e300, 360, 7), 360) << "a whole number of turns";
}

// A radius far beyond the drawing's numbers overflows a construction with circles (its square
// is infinite): no circle or fillet is made, the partners stay as they were, and a message says
// so. (Between two lines such a fillet stays finite, far away.)
TEST_F(FilletCommandsTest, ARadiusBeyondTheDrawingsNumbersMakesNothingAndSaysSo)
{
    const auto farCircles = [this] {
        database->add(new CARC(C_point(60, 30), 8));
        database->add(new CARC(C_point(-40, -40), 15));
    };
    // A fillet of radius 5 between them has its centre at (10.5, 10.71) above the gap.
    const auto nearCircles = [this] {
        database->add(new CARC(C_point(0, 0), 10));
        database->add(new CARC(C_point(21, 0), 10));
    };
    const auto roundedCircles = [&] {
        nearCircles();
        startWithRadius(55, "5");
        click(0, 10);
        click(21, 10);
        ASSERT_EQ(fillets().size(), 1u);
    };
    struct Case
    {
        const char *name;
        std::function<void()> drawing;
        std::function<void(const char *radius)> run;
        const char *message;
    };
    const Case cases[] = {
        {"286 fillet circle touching two circles", farCircles,
         [this](const char *r) {
             startWithRadius(286, r);
             click(52, 30, rightButton);
             click(-25, -40, rightButton);
         },
         "m108"},
        {"55 fillet of two picked elements", nearCircles,
         [this](const char *r) {
             startWithRadius(55, r);
             click(0, 10);
             click(21, 10);
         },
         "m807"},
        {"22 fillet at the point", nearCircles,
         [this](const char *r) {
             startWithRadius(22, r);
             click(10.2, 1);
         },
         "m807"},
        {"306 untrimmed fillet at the point", nearCircles,
         [this](const char *r) {
             startWithRadius(306, r);
             click(10.2, 1);
         },
         "m807"},
        {"184 new radius of a fillet", roundedCircles,
         [this](const char *r) {
             startWithRadius(184, r);
             click(10.5, 5.7);
         },
         "m807"},
    };
    for (const char *radius : {"1e300", "1e200"})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " radius " + radius);
            newDrawing();
            shell.messages.clear();
            c.drawing();
            ASSERT_EQ(shell.messages, Texts{});
            const Texts before = elementBoxes();
            c.run(radius);
            EXPECT_EQ(elementBoxes(), before);
            EXPECT_EQ(shell.messages, Texts{c.message});
            EXPECT_EQ(settings().getCandidateCount(), 0);
        }
}

TEST_F(FilletCommandsTest, OffersTheFilletCirclesBetweenTwoCircles)
{
    auto *left = new CARC(C_point(0, 0), 10);
    auto *right = new CARC(C_point(30, 0), 10);
    database->add(left);
    database->add(right);
    startWithRadius(286, "10");
    click(-10, 0);
    click(40, 0);
    EXPECT_EQ(state(), 2);
    ASSERT_EQ(settings().getCandidateCount(), 2);
    C_geometric *first = settings().getCandidate();
    key(middleButton);
    EXPECT_NE(settings().getCandidate(), first);
    key(middleButton);
    EXPECT_EQ(settings().getCandidate(), first) << "after the last comes the first";
    const C_point centre = static_cast<CARC *>(first)->getGeometry().cp;
    click(0, 0);
    EXPECT_EQ(settings().getCandidateCount(), 0);
    ASSERT_EQ(elementsOf<CFILLET>().size(), 1u);
    const C_arc_geometry &g = elementsOf<CFILLET>().front()->getGeometry();
    EXPECT_EQ(g.cp, centre);
    EXPECT_NEAR(std::fabs(g.cp.y), std::sqrt(175.0), 1e-9);
    EXPECT_LE(g.span, pi);
    EXPECT_TRUE(left->isFullCircle());
    EXPECT_TRUE(right->isFullCircle());
}

// ---- In the axonometric mode: the plane 5 of the isometry, whose circles show as ellipses.

class AxonometricFilletTest : public FilletCommandsTest
{
protected:
    void SetUp() override
    {
        FilletCommandsTest::SetUp();
        axonometry().setMode(1);
    }

    static C_point toView(double u, double v)
    {
        return axonometry().getCurrentMatrix().transform(C_point(u, v));
    }
    void clickPlane(double u, double v, short code = leftButton)
    {
        const C_point p = toView(u, v);
        click(p.x, p.y, code);
    }
    void addPlaneLine(double u1, double v1, double u2, double v2)
    {
        database->add(new CLINE(toView(u1, v1), toView(u2, v2)));
    }
    // The circle of the plane about (u, v): an ellipse in the drawing.
    void addPlaneCircle(double u, double v, double r)
    {
        database->add(CARC(C_point(u, v), r).transformedCopy(axonometry().getCurrentMatrix()));
    }

    // The lines in the coordinates of the current plane, or of the plane whose inverse is given.
    Texts planeLines() { return linesMappedBy(axonometry().getCurrentInverse()); }
    Texts linesMappedBy(const C_matrix &inverse)
    {
        Texts found;
        for (CLINE *line : elementsOf<CLINE>()) {
            CLINE image(line->getGeometry());
            image.transform(inverse);
            found.push_back(lineText(&image));
        }
        return found;
    }
    // The ellipses and arcs that show circles of the plane, as "x y r<radius>" in the plane's
    // coordinates; "?" for any other.
    Texts planeCircles()
    {
        Texts found;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *element = members.next()) {
            if (element->type() != CELLIPSE::typeCode && element->type() != CARC::typeCode)
                continue;
            const std::unique_ptr<C_geometric> image(
                element->transformedCopy(axonometry().getCurrentInverse()));
            auto *arc = dynamic_cast<CARC *>(image.get());
            if (!arc) {
                found.push_back("?");
                continue;
            }
            const C_arc_geometry &g = arc->getGeometry();
            char text[120];
            std::snprintf(text, sizeof text, "%g %g r%g", round6(g.cp.x), round6(g.cp.y),
                          round6(g.rad));
            found.push_back(text);
        }
        return found;
    }
};

TEST_F(AxonometricFilletTest, CornerFilletIsTheArcOfThePlaneAndUndoTakesItBack)
{
    const struct
    {
        int command;
        Texts lines;
    } cases[] = {
        {22, {"5 0 40 0", "0 20 0 5"}},
        {306, {"0 0 40 0", "0 20 0 0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        newDrawing();
        addPlaneLine(0, 0, 40, 0);
        addPlaneLine(0, 20, 0, 0);
        startWithRadius(c.command, "5");
        clickPlane(3, 2);
        EXPECT_EQ(planeLines(), c.lines);
        EXPECT_EQ(planeCircles(), Texts{"5 5 r5"});
        EXPECT_EQ(elementsOf<CFILLET>().size(), 0u) << "a plain element, following nothing";

        undo();
        EXPECT_EQ(planeLines(), (Texts{"0 0 40 0", "0 20 0 0"}));
        EXPECT_EQ(planeCircles(), Texts{});
        redo();
        EXPECT_EQ(planeLines(), c.lines);
        EXPECT_EQ(planeCircles(), Texts{"5 5 r5"});
        for (CLINE *line : elementsOf<CLINE>())
            EXPECT_TRUE(line->getRelations().isEmpty()) << "the arc put back relates to nothing";
    }
    EXPECT_EQ(shell.messages, Texts{});
}

// The circle of the plane is an ellipse; only in the axonometric mode is it a partner.
TEST_F(AxonometricFilletTest, PlaneCircleIsAFilletPartner)
{
    addPlaneCircle(0, 0, 10);
    addPlaneLine(-30, 20, 30, 20);
    axonometry().setMode(0);
    startWithRadius(55, "5");
    clickPlane(0, 10);
    EXPECT_EQ(state(), 0) << "refused without the axonometric mode";
    EXPECT_EQ(shell.messages, Texts{});

    axonometry().setMode(1);
    clickPlane(0, 10);
    EXPECT_EQ(state(), 1);
    clickPlane(5, 20);
    EXPECT_EQ(shell.messages, Texts{});
    EXPECT_EQ(planeCircles(), (Texts{"0 0 r10", "0 15 r5"}));
}

// Two lines along the axes of a plane get their chamfer in that plane, whatever the current
// plane; lines along no common plane are message 575 and take the current plane.
TEST_F(AxonometricFilletTest, ChamferLiesInThePlaneOfItsLines)
{
    settings().setAngleUnit(360);
    for (int plane : {5, 6, 7}) {
        SCOPED_TRACE(plane);
        newDrawing();
        const C_matrix &fromPlane = axonometry().getPlaneMatrixOf(plane);
        const C_point corner = fromPlane.transform(C_point(0, 0));
        database->add(new CLINE(corner, fromPlane.transform(C_point(40, 0))));
        database->add(new CLINE(corner, fromPlane.transform(C_point(0, 40))));
        shell.answer("5");
        shell.answer("45");
        start(25);
        const C_point first = fromPlane.transform(C_point(20, 0));
        const C_point second = fromPlane.transform(C_point(0, 20));
        click(first.x, first.y);
        click(second.x, second.y);
        const Texts lines = linesMappedBy(axonometry().getPlaneInverseOf(plane));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "5 0 40 0");
        EXPECT_EQ(lines[1], "0 5 0 40");
    }
    EXPECT_EQ(shell.messages, Texts{});

    newDrawing();
    addPlaneLine(0, 0, 40, 0);
    addPlaneLine(0, 0, 10, 40);
    shell.answer("5");
    shell.answer("45");
    start(25);
    clickPlane(20, 0);
    clickPlane(5, 20);
    EXPECT_EQ(shell.messages, Texts{"m575"});
    EXPECT_EQ(planeLines().size(), 3u);
}

} // namespace
