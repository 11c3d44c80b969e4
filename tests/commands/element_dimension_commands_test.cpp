#include "commands/element_dimension_commands.h"

#include "command_run.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using std::numbers::pi;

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
        kept = {s.getCentredDimText(), s.getRadiusForCircles(), s.getDimStyle()->hv};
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

} // namespace
