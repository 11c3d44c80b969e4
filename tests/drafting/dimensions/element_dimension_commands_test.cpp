#include "drafting/dimensions/element_dimension_commands.h"

#include "support/command_run.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

// The text the dimension shows, its sign and symbols with it.
std::string shownText(const CDIMENSION *d)
{
    C_string text;
    d->composeDisplayText(text, 0);
    return text.c_str();
}

class ElementDimensionCommandsTest : public ExactClickRunTest
{
protected:
    ElementDimensionCommandsTest()
        : ExactClickRunTest({56, 89, 90, 96, 97, 98, 99, 190, 191, 195, 647, 843, 959, 1140, 1141,
                             1142, 1143, 1156, 1157, 1187, 1490})
    {
    }
    void SetUp() override
    {
        ExactClickRunTest::SetUp();
        C_defaults &s = settings();
        kept = {s.getCentredDimText(), s.getRadiusForCircles(), s.getDimStyle()->hv,
                s.getDimStyle()->ps};
        s.setCentredDimText(0);
        s.setRadiusForCircles(0);
        s.getDimStyle()->hv = 0;
    }
    void TearDown() override
    {
        C_defaults &s = settings();
        s.setCentredDimText(kept.centred);
        s.setRadiusForCircles(kept.radiusForCircles);
        s.getDimStyle()->hv = kept.hv;
        s.getDimStyle()->ps = kept.ps;
        ExactClickRunTest::TearDown();
    }

    template <class Element> Element *add(Element *element)
    {
        database->add(element);
        return element;
    }
    CLINE *addLine(double x1, double y1, double x2, double y2)
    {
        return add(new CLINE(C_point(x1, y1), C_point(x2, y2)));
    }
    std::vector<CDIMENSION *> dimensions() { return elementsOf<CDIMENSION>(); }

private:
    struct
    {
        int16_t centred;
        int16_t radiusForCircles;
        int8_t hv;
        int8_t ps;
    } kept{};
};

// The element dimension asks where its line goes only for a full circle (while radii are not
// wanted for circles) and an ellipse under a style without horizontal or vertical bits; the
// text position then gives the length, diameter or radius.
TEST_F(ElementDimensionCommandsTest, TheElementDimensionAsksTheLinePositionOnlyWhereItChooses)
{
    const struct
    {
        const char *what;
        std::function<C_geometric *()> make;
        int16_t radiusForCircles;
        int8_t hv;
        int stateAfterPick;
        int kind;
        double value;
    } cases[] = {
        {"full circle", [] { return new CARC(C_point(0, 0), 20.0); }, 0, 0, 1, 4, 40.0},
        {"full circle, radii wanted", [] { return new CARC(C_point(0, 0), 20.0); }, 1, 0,
         2, 2, 20.0},
        {"full circle, horizontal style", [] { return new CARC(C_point(0, 0), 20.0); },
         0, 1, 2, 4, 40.0},
        {"arc", [] { return new CARC(C_point(0, 0), C_point(20, 0), C_point(0, 20)); },
         0, 0, 2, 2, 20.0},
        {"ellipse", [] { return new CELLIPSE(C_point(0, 0), C_point(30, 0), 30, 20); },
         0, 0, 1, -1, 0},
        {"ellipse, horizontal style",
         [] { return new CELLIPSE(C_point(0, 0), C_point(30, 0), 30, 20); }, 0, 1, 2,
         -1, 0},
        {"line", [] { return new CLINE(C_point(-20, 20), C_point(20, 20)); }, 0, 0, 2, 0, 40.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        newDrawing();
        settings().setRadiusForCircles(c.radiusForCircles);
        settings().getDimStyle()->hv = c.hv;
        database->add(c.make());
        start(40);
        click(14.142, 14.142);
        EXPECT_EQ(state(), c.stateAfterPick);
        if (state() == 1)
            click(40, 40);
        click(50, 45);
        ASSERT_EQ(dimensions().size(), 1u);
        if (c.kind < 0)
            continue;
        EXPECT_EQ(dimensions()[0]->kind(), c.kind);
        EXPECT_NEAR(dimensions()[0]->measure(1), c.value, 1e-9);
    }
}

// A circle's diameter shows the diameter sign where the style names no symbol, and the symbol
// the style names otherwise; a radius keeps its R and a line its bare value. The saved drawing
// read back shows the same. Each composed line ends in a line break.
TEST_F(ElementDimensionCommandsTest, ADiameterShowsTheDiameterSignWhereTheStyleNamesNoSymbol)
{
    const struct
    {
        const char *what;
        std::function<C_geometric *()> make;
        C_point pick;
        int8_t stylePs;
        const char *shown;
    } cases[] = {
        {"circle", [] { return new CARC(C_point(0, 0), 10.0); }, {7.071, 7.071}, 0, "}20\n"},
        {"circle, square", [] { return new CARC(C_point(0, 0), 10.0); }, {7.071, 7.071}, 4,
         "{20\n"},
        {"circle, approximately", [] { return new CARC(C_point(0, 0), 10.0); }, {7.071, 7.071},
         3, "\x7f"
            "20\n"},
        {"circle, unit word", [] { return new CARC(C_point(0, 0), 10.0); }, {7.071, 7.071},
         static_cast<int8_t>(0x80), "}20\n"},
        {"arc", [] { return new CARC(C_point(0, 0), C_point(10, 0), C_point(0, 10)); },
         {7.071, 7.071}, 0, "R10\n"},
        {"line", [] { return new CLINE(C_point(-10, 10), C_point(10, 10)); }, {0, 10}, 0, "20\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        newDrawing();
        settings().getDimStyle()->ps = c.stylePs;
        database->add(c.make());
        start(40);
        click(c.pick.x, c.pick.y);
        if (state() == 1)
            click(40, 40);
        click(50, 45);
        ASSERT_EQ(dimensions().size(), 1u);
        EXPECT_EQ(shownText(dimensions()[0]), c.shown);
        savedBeforeAndAfterReading();
        ASSERT_EQ(dimensions().size(), 1u);
        EXPECT_EQ(shownText(dimensions()[0]), c.shown);
    }
}

// A circle of radius 1e200 (read from a file: no command makes one) lies beyond the drawing's
// coordinates, and so would its dimension: it is refused with the message that says why.
TEST_F(ElementDimensionCommandsTest, TheDimensionOfACircleBeyondTheCoordinatesIsRefusedSaying)
{
    add(new CARC(C_point(0, 0), 1e200));
    start(40);
    click(1e200, 0);
    EXPECT_EQ(state(), 1);
    click(40, 40);
    click(50, 45);
    EXPECT_EQ(shell.messages, Texts{"m1490"});
    EXPECT_TRUE(dimensions().empty());
}

// The command stays for the next element after a dimension, also when another drawing is opened
// meanwhile: the preview of an arc (whose measuring names no references) must not take the line
// of the drawing that is gone for the element it measures along.
TEST_F(ElementDimensionCommandsTest, ThePreviewOfTheNextRunForgetsTheElementOfTheLastOne)
{
    addLine(-20, 20, 20, 20);
    start(40);
    click(0, 20);
    click(50, 45);
    ASSERT_EQ(dimensions().size(), 1u);

    newDrawing();
    CARC *arc = add(new CARC(C_point(0, 0), C_point(20, 0), C_point(0, 20)));
    click(14.142, 14.142);
    EXPECT_EQ(state(), 2);
    click(50, 45);
    ASSERT_EQ(dimensions().size(), 1u);
    EXPECT_EQ(dimensions()[0]->getRecord().e1, arc);
}

// An arc picked for the angle command stands for both legs and goes straight to the text;
// two lines ask for the second line and the arc's position first.
TEST_F(ElementDimensionCommandsTest, TheAngleCommandMeasuresAnArcOrTwoLines)
{
    add(new CARC(C_point(0, 0), C_point(20, 0), C_point(0, 20)));
    start(54);
    click(14.142, 14.142);
    EXPECT_EQ(state(), 3);
    click(30, 30);
    ASSERT_EQ(dimensions().size(), 1u);
    EXPECT_EQ(dimensions()[0]->kind(), 1);
    EXPECT_NEAR(dimensions()[0]->measure(1), pi / 2, 1e-9);

    addLine(100, 0, 200, 0);
    addLine(100, 0, 200, 100);
    click(150, 0);
    EXPECT_EQ(state(), 1);
    click(190, 90);
    EXPECT_EQ(state(), 2);
    click(150, 20);
    click(160, 25);
    ASSERT_EQ(dimensions().size(), 2u);
    EXPECT_NEAR(dimensions()[1]->measure(1), pi / 4, 1e-9);
}

// The text of an angle on its vertex makes nothing: message 843 and a fresh start.
TEST_F(ElementDimensionCommandsTest, AnAngleTextOnTheVertexIsRefused)
{
    addLine(0, 0, 100, 0);
    addLine(0, 0, 100, 100);
    start(104);
    click(50, 0);
    click(60, 60);
    click(30, 10);
    click(0, 0);
    EXPECT_EQ(shell.messages, Texts{"m843"});
    EXPECT_TRUE(dimensions().empty());
    EXPECT_EQ(state(), 0);
}

// With centred texts the three-point dimensions are made at the third point and the command
// starts over; otherwise the text position is asked first.
TEST_F(ElementDimensionCommandsTest, ThreePointDimensionsAskTheTextUnlessItIsCentred)
{
    const struct
    {
        int command;
        int16_t centred;
        int kind;
    } cases[] = {{96, 0, 8}, {96, 1, 8}, {97, 0, 16}, {97, 1, 16}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command * 10 + c.centred);
        newDrawing();
        settings().setCentredDimText(c.centred);
        shell.answer("12");
        start(c.command);
        click(0, 0);
        EXPECT_EQ(state(), 1);
        click(50, 0);
        click(0, 50);
        EXPECT_EQ(state(), c.centred ? 0 : 3);
        if (!c.centred)
            click(30, 30);
        ASSERT_EQ(dimensions().size(), 1u);
        EXPECT_EQ(dimensions()[0]->kind(), c.kind);
    }
}

// Every further point of the driving angle commands adds an angle at the first one's vertex and
// first leg, related to the first; command 288 continues from a picked driving dimension.
TEST_F(ElementDimensionCommandsTest, FurtherDrivingAnglesKeepTheVertexAndFirstLeg)
{
    addLine(0, 0, 100, 0);
    addLine(0, 0, 0, 100);
    addLine(0, 0, 100, 100);
    addLine(0, 0, -100, 100);
    start(287);
    click(0, 0, middleButton);
    click(100, 0, middleButton);
    click(100, 100, middleButton);
    click(40, 20);
    EXPECT_EQ(state(), 4);
    click(0, 100, middleButton);
    ASSERT_EQ(dimensions().size(), 2u);
    CDIMENSION *first = dimensions()[0];
    EXPECT_EQ(first->getNc(), 0x40);
    EXPECT_EQ(dimensions()[1]->getNc(), 0x41);
    EXPECT_TRUE(dimensions()[1]->hasRelation(-2));
    C_point vertex, leg;
    dimensions()[1]->getIntersection(vertex);
    dimensions()[1]->getPoint(leg, 1);
    EXPECT_NEAR(vertex.distance(C_point(0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(leg.distance(C_point(100, 0)), 0.0, 1e-9);

    start(288);
    click(40, 20);
    EXPECT_EQ(state(), 1);
    click(-100, 100, middleButton);
    ASSERT_EQ(dimensions().size(), 3u);
    EXPECT_EQ(dimensions()[2]->getNc(), 0x41);
    dimensions()[2]->getIntersection(vertex);
    EXPECT_NEAR(vertex.distance(C_point(0, 0)), 0.0, 1e-9);
}

// The lines of a plate 120 x 80 and a hole of radius 10 at (40, 40), with a chain from the
// plate's corner (0, 80) to the hole's centre ("56,57") and on to the corner (120, 80) ("28,28")
// in the direction of its first two points, and a baseline group along the bottom edge from
// (0, 0) to (120, 0) ("120") and to the hole's centre ("40"). The dimensions, oldest first.
class DimensionedPlateTest : public ElementDimensionCommandsTest
{
protected:
    std::vector<CDIMENSION *> dimensionedPlate()
    {
        addLine(0, 0, 120, 0);
        addLine(120, 0, 120, 80);
        addLine(120, 80, 0, 80);
        addLine(0, 80, 0, 0);
        add(new CARC(C_point(40, 40), 10.0));
        start(57);
        click(0, 80, middleButton);
        click(40, 40, middleButton);
        click(20, 95);
        click(120, 80, middleButton);
        start(58);
        click(0, 0, middleButton);
        click(120, 0, middleButton);
        click(60, -20);
        click(40, 40, middleButton);
        start(41);
        return dimensions();
    }
    void selectAll() { ASSERT_EQ(controller->call(113, 0, ""), 0); }
    // Mirrors the selection about the line from a to b, added for it.
    void mirror(C_point a, C_point b)
    {
        addLine(a.x, a.y, b.x, b.y);
        start(249);
        const C_point middle = (a + b) * 0.5;
        click(middle.x, middle.y);
    }
    // Turns the selection about the centre by the angle, by clicks.
    void turn(C_point centre, double angle)
    {
        start(14);
        click(centre.x, centre.y);
        click(centre.x + 50, centre.y);
        const C_point end = C_point().setPolar(centre, 50, angle);
        click(end.x, end.y);
    }
};

// What a reader sees of a dimension: its text and value, the ends of its line, its text point.
struct C_seen_dimension
{
    std::string text;
    double value;
    C_point line1, line2, atPct;
};

C_seen_dimension seen(CDIMENSION *d)
{
    C_seen_dimension s{d->getRecord().text.c_str(), d->measure(0), d->getLinePoint(1),
                       d->getLinePoint(2), {}};
    d->getPointAtPct(s.atPct);
    return s;
}

C_seen_dimension image(C_seen_dimension s, const C_matrix &m)
{
    s.line1 = m.transform(s.line1);
    s.line2 = m.transform(s.line2);
    s.atPct = m.transform(s.atPct);
    return s;
}

bool isAt(C_point p, C_point q)
{
    return p.distance(q) < 1e-6;
}

// p and q are a and b, in either order.
bool areThePoints(C_point p, C_point q, C_point a, C_point b)
{
    return (isAt(p, a) && isAt(q, b)) || (isAt(p, b) && isAt(q, a));
}

// The same text and value; the line's ends the expected ones in either order.
void expectSeen(const C_seen_dimension &s, const C_seen_dimension &expected)
{
    EXPECT_EQ(s.text, expected.text);
    EXPECT_NEAR(s.value, expected.value, 1e-9);
    EXPECT_TRUE(areThePoints(s.line1, s.line2, expected.line1, expected.line2))
        << "line " << s.line1.x << " " << s.line1.y << " - " << s.line2.x << " " << s.line2.y;
    EXPECT_TRUE(isAt(s.atPct, expected.atPct))
        << "text point " << s.atPct.x << " " << s.atPct.y;
}

// Chains and baseline groups measure the part they stand on: a mirror image or a turned part
// keeps their values, their dimension lines go along with the part (to the mirrored side) and
// their texts stay where they stood on them, whatever the setting for turning horizontal and
// vertical dimensions says.
TEST_F(DimensionedPlateTest, ChainsAndBaselinesKeepTheirValuesAndLayoutUnderMirrorsAndTurns)
{
    const double r30 = pi / 6;
    const struct
    {
        const char *name;
        C_point a, b; // the mirror axis; for a turn the centre
        double angle; // the turn; 0 for a mirror
    } cases[] = {
        {"mirror, vertical axis", {215, 20}, {215, 200}, 0},
        {"mirror, horizontal axis", {-50, -30}, {200, -30}, 0},
        {"mirror, axis at 30 degrees", {150, 0}, {150 + 100 * std::cos(r30), 100 * std::sin(r30)},
         0},
        {"turn by 30 degrees", {0, 0}, {}, r30},
        {"turn by 90 degrees", {60, 40}, {}, pi / 2},
        {"turn by 180 degrees", {-10, 5}, {}, pi},
    };
    for (const int rotateSetting : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", setting " + std::to_string(rotateSetting));
            settings().setRotateDimensions(rotateSetting);
            newDrawing();
            const std::vector<CDIMENSION *> plate = dimensionedPlate();
            const C_matrix m = c.angle != 0 ? C_matrix().setRotationAbout(c.a, c.angle)
                                            : C_matrix().setMirrorLine(c.a, c.b);
            std::vector<C_seen_dimension> expected;
            for (CDIMENSION *d : plate)
                expected.push_back(image(seen(d), m));
            ASSERT_EQ(expected.size(), 4u);
            EXPECT_EQ(expected[0].text, "56,57");
            EXPECT_EQ(expected[1].text, "28,28");
            EXPECT_EQ(expected[2].text, "120");
            EXPECT_EQ(expected[3].text, "40");
            selectAll();
            if (c.angle != 0)
                turn(c.a, c.angle);
            else
                mirror(c.a, c.b);
            for (std::size_t i = 0; i < plate.size(); ++i) {
                SCOPED_TRACE(i);
                expectSeen(seen(plate[i]), expected[i]);
            }
        }
    }
}

// A horizontal or vertical dimension keeps its direction through a turn or a mirror while the
// setting for turning dimensions is off, and measures its part anew in it; where its points come
// onto one line across that direction, it takes the direction of its image instead and goes on
// reading its measure, its text where it stood. The part can be turned on and back as often as
// wanted. With the setting on, every step gives the image.
TEST_F(DimensionedPlateTest, HorizontalAndVerticalDimensionsSurviveEveryTurnAndMirror)
{
    struct Step
    {
        bool turn; // else a mirror about the line from a to b
        C_point a, b; // for a turn, a is the centre
        double angle;
        bool image; // with the setting off, the dimension is the image of the one before
    };
    const C_point centre(140, 110);
    const Step quarter{true, centre, {}, pi / 2, true};
    const Step quarterBack{true, centre, {}, -pi / 2, true};
    const struct
    {
        const char *name;
        int8_t hv;
        double direction;
        C_point from, to, position;
        std::vector<Step> steps;
    } cases[] = {
        {"vertical, turned by a quarter and back", 0x02, pi / 2, {200, 70}, {200, 150},
         {220, 110}, {quarter, quarterBack}},
        {"horizontal, turned by a quarter and back", 0x01, 0, {80, 70}, {200, 70}, {140, 50},
         {quarter, quarterBack}},
        {"horizontal, mirrored about a diagonal and turned", 0x01, 0, {80, 70}, {200, 70},
         {140, 50}, {{false, {0, 0}, {300, 300}, 0, true}, {true, centre, {}, pi / 6, false}}},
        {"vertical, turned by 45 degrees twice", 0x02, pi / 2, {200, 70}, {200, 150},
         {220, 110}, {{true, centre, {}, pi / 4, false}, {true, centre, {}, pi / 4, true}}},
        {"horizontal, turned by 120 degrees and mirrored", 0x01, 0, {80, 70}, {200, 70},
         {140, 50}, {{true, centre, {}, 2 * pi / 3, false}, {false, {0, 0}, {0, 300}, 0, false}}},
    };
    for (const int rotateSetting : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", setting " + std::to_string(rotateSetting));
            settings().setRotateDimensions(rotateSetting);
            settings().getDimStyle()->hv = c.hv;
            settings().getDimStyle()->angle = c.direction;
            newDrawing();
            addLine(c.from.x, c.from.y, c.to.x, c.to.y);
            start(41);
            click(c.from.x, c.from.y, middleButton);
            click(c.to.x, c.to.y, middleButton);
            click(c.position.x, c.position.y);
            ASSERT_EQ(dimensions().size(), 1u);
            CDIMENSION *d = dimensions()[0];
            const double length = c.from.distance(c.to);
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                SCOPED_TRACE(i);
                const Step &step = c.steps[i];
                const C_matrix m = step.turn ? C_matrix().setRotationAbout(step.a, step.angle)
                                             : C_matrix().setMirrorLine(step.a, step.b);
                const C_seen_dimension expected = image(seen(d), m);
                selectAll();
                if (step.turn)
                    turn(step.a, step.angle);
                else
                    mirror(step.a, step.b);
                EXPECT_EQ(shell.messages, Texts{});
                ASSERT_EQ(dimensions().size(), 1u);
                EXPECT_GE(d->measure(0), length / 2 - 1e-9);
                EXPECT_LE(d->measure(0), length + 1e-9);
                EXPECT_TRUE(std::fabs(d->getRecord().pct) < 2) << d->getRecord().pct;
                if (step.image || rotateSetting)
                    expectSeen(seen(d), expected);
            }
        }
    }
}

// A chain keeps the direction it was drawn in when a stretch moves its points, as a horizontal
// chain goes on measuring widths: each member reads its extent along that direction. A member
// whose points come onto one line across the direction measures nothing and shows no value, not
// "0"; it reads again when a stretch takes its points apart. Undo and redo give each state back.
TEST_F(DimensionedPlateTest, AStretchedChainKeepsItsDirection)
{
    const struct
    {
        const char *name;
        C_point corner1, corner2, from, to; // the window, the base point and the target
        Texts texts;
        double second; // the second member's measure
    } cases[] = {
        {"top edge up", {-30, 70}, {140, 110}, {0, 80}, {0, 100}, {"70,71", ""}, 0.0},
        {"right edge out", {90, -10}, {140, 90}, {100, 0}, {120, 0}, {"56,57", "28,28"},
         40 / std::sqrt(2.0)},
    };
    const auto texts = [this] {
        Texts found;
        for (CDIMENSION *d : dimensions())
            found.push_back(d->getRecord().text.c_str());
        return found;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        addLine(0, 0, 100, 0);
        addLine(100, 0, 100, 80);
        addLine(100, 80, 0, 80);
        addLine(0, 80, 0, 0);
        add(new CARC(C_point(40, 40), 10.0));
        start(57);
        click(0, 80, middleButton);
        click(40, 40, middleButton);
        click(20, 95);
        click(100, 80, middleButton);
        start(41);
        ASSERT_EQ(dimensions().size(), 2u);
        const Texts before = texts();
        EXPECT_EQ(before, (Texts{"56,57", "14,14"}));
        start(34);
        clicks({c.corner1, c.corner2, c.from, c.to});
        EXPECT_EQ(shell.messages, Texts{});
        EXPECT_EQ(texts(), c.texts);
        ASSERT_EQ(dimensions().size(), 2u);
        EXPECT_NEAR(dimensions()[1]->measure(0), c.second, 1e-9);
        for (CDIMENSION *d : dimensions())
            EXPECT_NEAR(d->getAngle(), -pi / 4, 1e-12);
        undo();
        EXPECT_EQ(texts(), before);
        redo();
        EXPECT_EQ(texts(), c.texts);
    }
}

// A plate 100 x 80 with a chamfer at its upper right corner, a hole of radius 10 at (40, 40)
// and one of radius 5 at (80, 20): a chain from the upper left corner over the hole's centre to
// the chamfer's lower end, a baseline group along the bottom edge, the hole's diameter with the
// fit H7, the plate's width with the fit f7 (deviations shown), the angle between the chamfer and
// the top edge, the small hole's radius and the plate's height measured vertically.
class FittedPlateTest : public DimensionedPlateTest
{
protected:
    void buildFittedPlate()
    {
        addLine(0, 0, 100, 0);
        addLine(100, 0, 100, 60);
        addLine(100, 60, 80, 80);
        addLine(80, 80, 0, 80);
        addLine(0, 80, 0, 0);
        add(new CARC(C_point(40, 40), 10.0));
        add(new CARC(C_point(80, 20), 5.0));
        ASSERT_EQ(controller->call(111, 1, "1"), 0);
        start(57);
        clicks({{0, 80}, {40, 40}}, middleButton);
        click(20, 95);
        click(100, 60, middleButton);
        start(58);
        clicks({{0, 0}, {100, 0}}, middleButton);
        click(50, -20);
        click(40, 40, middleButton);
        start(40);
        clicks({{50, 40}, {60, 60}, {70, 65}});
        giveFit("H7");
        start(41);
        clicks({{0, 0}, {100, 0}}, middleButton);
        click(50, -45);
        giveFit("f7");
        start(54);
        clicks({{90, 70}, {40, 80}, {75, 70}, {70, 65}});
        settings().setRadiusForCircles(1);
        start(40);
        clicks({{85, 20}, {95, 30}});
        settings().setRadiusForCircles(0);
        settings().getDimStyle()->hv = 0x02;
        settings().getDimStyle()->angle = pi / 2;
        start(41);
        clicks({{0, 0}, {0, 80}}, middleButton);
        click(-15, 40);
        settings().getDimStyle()->hv = 0;
        settings().getDimStyle()->angle = 0;
        start(41);
    }
    // The plate in a new drawing, with the setting for turning dimensions as given.
    void newFittedPlate(int rotateSetting)
    {
        newDrawing();
        settings().setRotateDimensions(rotateSetting);
        buildFittedPlate();
    }
    // The fit for the newest dimension, picked at its text.
    void giveFit(const char *fit)
    {
        ASSERT_EQ(controller->call(110, 0, fit), 0);
        C_point at;
        dimensions().back()->getTextPoint(at);
        start(211);
        click(at.x, at.y);
    }
    // Each dimension as "text suffix upper/lower = value", the value rounded to 1e-6.
    Texts plate()
    {
        Texts found;
        for (CDIMENSION *d : dimensions()) {
            const C_dim_record &r = d->getRecord();
            found.push_back(std::string(r.text.c_str()) + r.suffix.c_str() + " " +
                            r.upper.c_str() + "/" + r.lower.c_str() + " = " +
                            std::to_string(round6(d->measure(1))));
        }
        return found;
    }
    // The texts the drawing writes for the dimensions, as a plot or PDF receives them.
    Texts drawnTexts()
    {
        C_recording_display drawn;
        drawn.window = display.window;
        drawn.height = display.height;
        for (CDIMENSION *d : dimensions())
            d->draw(&drawn, 0);
        Texts found;
        for (const std::string &line : drawn.lines)
            if (line.starts_with("text "))
                found.push_back(line.substr(line.find(' ', line.find(' ', 5) + 1) + 1));
        return found;
    }
};

// Every dimension of the plate keeps its value, text and deviations through turns and mirrors,
// whatever the setting for turning dimensions says; only the vertical height measures its
// turned part vertically where the setting keeps it vertical, and never reads 0. A stretch of
// the plate's right side gives the true new values with the deviations of the new size. An undo
// gives the plate back as it was and a redo as the step left it, and the texts drawn for a plot
// or a PDF follow.
TEST_F(FittedPlateTest, EveryDimensionShowsTheTrueValueAfterEachStepItsUndoAndItsRedo)
{
    const C_point centre(50, 40), axisPoint(150, 40);
    const auto turnBy = [&](double degrees) {
        return [this, centre, degrees] {
            selectAll();
            turn(centre, degrees * pi / 180);
        };
    };
    const auto mirrorAt = [&](double degrees) {
        return [this, axisPoint, degrees] {
            selectAll();
            mirror(axisPoint, C_point().setPolar(axisPoint, 100, degrees * pi / 180));
        };
    };
    const Texts stretched = {"56,57 / = 56.568542",
                             "49,5 / = 49.497475",
                             "130 / = 130.000000",
                             "40 / = 40.000000",
                             "20 H7 0.0210/0.0000 = 20.000000",
                             "130 f7 -0.0430/-0.0830 = 130.000000",
                             "158,2| / = 2.761086",
                             "5 / = 5.000000"};
    const std::string height = "80 / = 80.000000", slanted = "56,57 / = 56.568542";
    const struct
    {
        const char *name;
        std::function<void()> step;
        Texts after; // empty: as before
        std::string heightOff, heightOn; // the vertical height with the setting off and on
    } cases[] = {
        {"turn by 30 degrees", turnBy(30), {}, "69,28 / = 69.282032", height},
        {"turn by 45 degrees", turnBy(45), {}, slanted, height},
        {"turn by 90 degrees", turnBy(90), {}, height, height},
        {"turn by 135 degrees", turnBy(135), {}, slanted, height},
        {"mirror about a horizontal axis", mirrorAt(0), {}, height, height},
        {"mirror about an axis at 45 degrees", mirrorAt(45), {}, height, height},
        {"mirror about a vertical axis", mirrorAt(90), {}, height, height},
        {"mirror about an axis at 120 degrees", mirrorAt(120), {}, "40 / = 40.000000",
         "40 / = 40.000000"},
        {"stretch of the right side",
         [this] {
             start(34);
             clicks({{90, -10}, {140, 100}, {100, 0}, {130, 0}});
         },
         stretched, height, height},
    };
    for (const int rotateSetting : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", setting " + std::to_string(rotateSetting));
            newFittedPlate(rotateSetting);
            const Texts before = plate(), drawnBefore = drawnTexts();
            ASSERT_EQ(before.size(), 9u);
            EXPECT_EQ(before.back(), height);
            Texts after = c.after.empty() ? before : c.after;
            after.resize(8);
            after.push_back(rotateSetting ? c.heightOn : c.heightOff);
            c.step();
            EXPECT_EQ(shell.messages, Texts{});
            EXPECT_EQ(plate(), after);
            const Texts drawnAfter = drawnTexts();
            if (after == before) {
                EXPECT_EQ(drawnAfter, drawnBefore);
            }
            undo();
            EXPECT_EQ(plate(), before) << "the undo";
            EXPECT_EQ(drawnTexts(), drawnBefore) << "the undo";
            redo();
            EXPECT_EQ(plate(), after) << "the redo";
            EXPECT_EQ(drawnTexts(), drawnAfter) << "the redo";
        }
    }
}

// The stretched plate's drawn texts: the new values, and the deviations of the new size.
TEST_F(FittedPlateTest, TheDrawnTextsOfAStretchedPlateShowTheNewSizes)
{
    buildFittedPlate();
    start(34);
    clicks({{90, -10}, {140, 100}, {100, 0}, {130, 0}});
    EXPECT_EQ(drawnTexts(),
              (Texts{"56,57\\n mode 0", "49,5\\n mode 0", "130\\n mode 0", "0\\n mode 0",
                     "40\\n mode 0", "}20 H7\\n mode 0", "+0,021\\n mode 0", "0\\n mode 0",
                     "130 f7\\n mode 0", "-0,043\\n mode 0", "-0,083\\n mode 0",
                     "158,2|\\n mode 0", "R5\\n mode 0", "80\\n mode 0"}));
}

// A baseline member measures from its group's datum through a turn, a mirror and a scale of the
// plate, whatever the setting for turning dimensions says: between the images of the datum and of
// its point, along the image of the group's direction. So does the hole's member after a stretch
// or a typed value of the group's first dimension has moved the datum corner past the hole, or a
// stretch has moved the hole past the datum, and a member drawn across the datum from the start.
// Each shows its value with a minus sign, its point lying short of the datum, at once and after
// the step. An undo gives the plate back as it was before the step, and a redo as the step left
// it.
TEST_F(FittedPlateTest, ABaselineMemberMeasuresFromTheDatumAfterTurnsMirrorsAndScales)
{
    const C_point centre(50, 40), axisPoint(150, 40), axisEnd(250, 40);
    const double angle = 8 * pi / 180;
    const struct
    {
        const char *name;
        C_matrix m;
        std::function<void()> run;
        bool scales;
    } steps[] = {
        {"turn by 8 degrees", C_matrix().setRotationAbout(centre, angle),
         [&] {
             selectAll();
             turn(centre, angle);
         },
         false},
        {"mirror about a horizontal axis", C_matrix().setMirrorLine(axisPoint, axisEnd),
         [&] {
             selectAll();
             mirror(axisPoint, axisEnd);
         },
         false},
        {"scale by 1.5", scalingAbout(centre, 1.5), [&] { scaleAll(centre, 1.5); }, true},
    };
    const struct
    {
        const char *name;
        std::function<CDIMENSION *()> make; // the member
        C_point datum, point;
        const char *text, *scaledText;
    } members[] = {
        {"the datum stretched past the hole",
         [this] {
             start(34);
             clicks({{-5, -5}, {5, 5}, {300, 300}, {345, 300}});
             return dimensions()[3];
         },
         {45, 0}, {40, 40}, "5", "7,5"},
        {"the datum moved past the hole by a typed value",
         [this] {
             shell.answer("35");
             start(110);
             C_point text;
             dimensions()[2]->getTextPoint(text);
             clicks({text, {-5, -5}, {5, 5}});
             return dimensions()[3];
         },
         {65, 0}, {40, 40}, "25", "37,5"},
        {"the hole stretched past the datum",
         [this] {
             start(34);
             clicks({{25, 25}, {55, 55}, {300, 300}, {250, 300}});
             return dimensions()[3];
         },
         {0, 0}, {-10, 40}, "10", "15"},
        {"a member across the datum",
         [this] {
             start(58);
             click(40, 40, middleButton);
             clicks({{100, 40}, {70, 110}, {0, 40}});
             start(41);
             return dimensions().back();
         },
         {40, 40}, {0, 40}, "40", "60"},
    };
    for (const int rotateSetting : {0, 1}) {
        for (const auto &member : members) {
            for (const auto &step : steps) {
                SCOPED_TRACE(std::string(member.name) + ", " + step.name + ", setting " +
                             std::to_string(rotateSetting));
                newFittedPlate(rotateSetting);
                CDIMENSION *d = member.make();
                ASSERT_EQ(std::string(d->getRecord().text.c_str()), member.text);
                EXPECT_EQ(shownText(d), "-" + std::string(member.text) + "\n");
                shell.messages.clear();
                const Texts before = plate();
                step.run();
                EXPECT_EQ(shell.messages, Texts{});
                const C_dim_record &r = d->getRecord();
                const C_point datum = step.m.transform(member.datum);
                const C_point point = step.m.transform(member.point);
                const C_point u =
                    step.m.transform(C_point(1, 0)) - step.m.transform(C_point(0, 0));
                EXPECT_NEAR(d->measure(1), std::fabs((point - datum).dot(u)) / u.length(), 1e-9);
                const std::string text = step.scales ? member.scaledText : member.text;
                EXPECT_EQ(std::string(r.text.c_str()), text);
                EXPECT_EQ(shownText(d), "-" + text + "\n");
                EXPECT_TRUE(areThePoints(r.p1, r.p2, datum, point))
                    << r.p1.x << " " << r.p1.y << " - " << r.p2.x << " " << r.p2.y;
                const Texts after = plate();
                undo();
                EXPECT_EQ(plate(), before) << "the undo";
                redo();
                EXPECT_EQ(plate(), after) << "the redo";
            }
        }
    }
}

} // namespace
