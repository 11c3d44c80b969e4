/*
 * Runs the trim command (37) and the length-change commands (38, 89, 90, 91) through simulated
 * clicks and typed answers, then compares geometry, command state, prompts and messages. A trim
 * takes two clicks: the first picks the element and, by its position, the end to move; the second
 * gives the target, a point with the default button or a line with the right one. A length change
 * asks for its value at the pick, so the answer is queued before the click. The last value typed
 * is shared between commands and is offered again, which is why the fixture resets it.
 */
#include "drafting/trims/trim_commands.h"

#include "drafting/trims/trim_steps.h"
#include "annotation/text.h"
#include "support/command_run.h"
#include "controller/grid.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

class TrimCommandsTest : public CommandRunTest
{
protected:
    // The shell reports these texts as "m" plus the number, so 416 shows up in the expectations as
    // the prompt "m416".
    TrimCommandsTest() : CommandRunTest({20, 91, 126, 127, 211, 400, 413, 414, 415, 416, 553, 1494})
    {
    }

    // The clicks are taken as given: no grid snaps them. A pick finds what lies within 20 units.
    void SetUp() override
    {
        CommandRunTest::SetUp();
        display.height = 120;
        // The grid is reached through a global accessor, so its state is remembered here and put
        // back in TearDown; otherwise later tests would run with the grid off.
        gridWasOn = grid().isOn();
        grid().switchOff();
        // The value typed last becomes the next default. Without the reset, a test that expects
        // the initial "10.00" would depend on the tests run before it.
        resetChangeValue();
    }
    void TearDown() override
    {
        resetChangeValue();
        if (gridWasOn)
            grid().switchOn();
        CommandRunTest::TearDown();
    }

    CLINE *addLine(double x1, double y1, double x2, double y2)
    {
        auto *line = new CLINE(C_point(x1, y1), C_point(x2, y2));
        database->add(line);
        return line;
    }
    // Hands back the concrete type, so a test can call getGeometry() on it without a cast.
    template <class Element> Element *add(Element *element)
    {
        database->add(element);
        return element;
    }

    bool gridWasOn = false;
};

TEST_F(TrimCommandsTest, TrimsALineToAPointAndExtendsItToASecondLine)
{
    CLINE *line = addLine(0, 0, 40, 0);
    addLine(50, -10, 50, 10);
    addLine(0, 30, 40, 30);
    // Cleared after the set-up, because the check further down must show that the trim itself sets
    // the flag.
    database->setChangedSinceAutosave(false);
    start(37);
    EXPECT_EQ(shell.prompts.back(), "m416");
    // x = 35 is nearer to the end at 40 than to the one at 0, so the end at 40 will move. The
    // target (20, 5) then has its foot on the line at (20, 0).
    click(35, 0);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(shell.prompts.back(), "m126");
    click(20, 5);
    EXPECT_EQ(lineText(line), "0 0 20 0") << "the end near the pick moves to the foot";
    EXPECT_TRUE(line->getName() == trimmedMark);
    EXPECT_TRUE(database->isChangedSinceAutosave());
    EXPECT_EQ(state(), 0);

    // The line now ends at 20, so this pick takes that end again. The line x = 50 crosses y = 0
    // beyond it, at (50, 0), which makes this trim an extension.
    click(15, 0);
    click(50, 5, rightButton);
    EXPECT_EQ(lineText(line), "0 0 50 0") << "to the crossing with the second line";

    // A parallel line has no crossing, and nothing under the cursor is no target: refused.
    click(5, 0);
    // This click hits the parallel line y = 30. State 1 means that the command still holds the
    // picked line and waits for another target, whereas a completed trim returns to state 0.
    click(20, 30, rightButton);
    EXPECT_EQ(state(), 1);
    click(-500, 500, rightButton);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(lineText(line), "0 0 50 0");
    EXPECT_EQ(shell.messages, Texts{});

    // The next command ends the trim: the trimmed line loses its mark.
    start(90);
    EXPECT_TRUE(line->getName() == "");
}

TEST_F(TrimCommandsTest, TrimsAnArcToALineAndAnEllipseToAPoint)
{
    CARC *arc = add(new CARC(C_arc_geometry(C_point(0, 0), 10, 0, pi)));
    addLine(5, -20, 5, 20);
    start(37);
    // The pick lies beside the arc's start at (10, 0). The line x = 5 cuts the circle at y = 8.66
    // and y = -8.66, and the click at y = 15 is nearer the upper crossing, at angle acos(5 / 10) =
    // pi / 3. The far end stays at pi, which leaves a span of 2 pi / 3.
    click(10, 0.5);
    click(5, 15, rightButton);
    EXPECT_NEAR(arc->getGeometry().start, pi / 3, 1e-9) << "the crossing nearer the cursor";
    EXPECT_NEAR(arc->getGeometry().span, 2 * pi / 3, 1e-9);

    auto *ellipse =
        add(new CELLIPSE(C_ellipse_geometry(C_point(100, 0), 20, 10, 0, 0, pi)));
    // Picked beside the start at (120, 0). The target lies straight above the centre, so the start
    // moves to pi / 2 and half of the old span remains.
    click(119, 0.5);
    click(100, 30);
    EXPECT_NEAR(ellipse->getGeometry().start, pi / 2, 1e-9);
    EXPECT_NEAR(ellipse->getGeometry().span, pi / 2, 1e-9);
}

// The target must lie strictly inside the drawing area grown to 1.5 times about the origin.
TEST_F(TrimCommandsTest, TargetOutsideTheGrownDrawingAreaIsMessage553)
{
    // The limits become 1.5 * 100 = 150 in x and 1.5 * 50 = 75 in y, on both sides of the origin.
    // The cases sit exactly on a limit, which is refused, or half a unit inside it, which is
    // taken.
    settings().getDrawingArea()->set(0, 0, 100, 50);
    const struct
    {
        C_point target;
        const char *line;
    } cases[] = {
        {{150, 0}, "0 0 40 0"},   {{149.5, 0}, "0 0 149.5 0"}, {{-150, 0}, "0 0 40 0"},
        {{20, 75}, "0 0 40 0"},   {{20, 74.5}, "0 0 20 0"},    {{20, -75}, "0 0 40 0"},
    };
    for (const auto &c : cases) {
        newDrawing();
        shell.messages.clear();
        CLINE *line = addLine(0, 0, 40, 0);
        start(37);
        click(35, 0);
        click(c.target.x, c.target.y);
        // An unchanged line stands for a refusal here, so a new case whose accepted target leaves
        // the line at "0 0 40 0" would be expected to give the message.
        const bool refused = std::string(c.line) == "0 0 40 0";
        EXPECT_EQ(lineText(line), c.line) << c.target;
        EXPECT_EQ(shell.messages, refused ? Texts{"m553"} : Texts{}) << c.target;
        EXPECT_EQ(state(), 0) << "the command starts over";
    }
}

// An end taken onto the other end would leave a point, past it the line turned round; past the
// other end of a fillet's partner the fillet then cut the line down to a point.
TEST_F(TrimCommandsTest, AnEndTakenOntoOrPastTheOtherEndIsRefused)
{
    CLINE *line = addLine(0, 0, 40, 0);
    for (double x : {0.0, -10.0}) {
        start(37);
        click(35, 0);
        click(x, 0);
        EXPECT_EQ(lineText(line), "0 0 40 0") << x;
        EXPECT_EQ(state(), 0);
    }
    EXPECT_EQ(shell.messages, (Texts{"m1494", "m1494"}));

    newDrawing();
    shell.messages.clear();
    addLine(0, 0, 40, 0);
    addLine(0, 0, 0, 40);
    // A fillet of radius 5 in the corner cuts both lines back to 5. The later target x = 2
    // therefore lies past the near end of the line, although it would have been on the line before
    // the fillet.
    shell.answer("5");
    start(22);
    click(3, 2);
    start(37);
    click(35, 0);
    click(2, 0);
    EXPECT_EQ(lines(), (Texts{"5 0 40 0", "0 5 0 40"}));
    EXPECT_EQ(shell.messages, Texts{"m1494"});
}

TEST_F(TrimCommandsTest, FilletsAndLockedElementsStayAsTheyAre)
{
    addLine(0, 0, 40, 0);
    addLine(0, 0, 0, 40);
    shell.answer("5");
    start(22);
    click(3, 2);
    CFILLET *fillet = elementsOf<CFILLET>().front();
    const C_arc_geometry before = fillet->getGeometry();
    start(37);
    // The middle of the fillet's arc: centre (5, 5), radius 5, seen from the centre towards the
    // corner, about (1.46, 1.46).
    click(5 - 5 * std::cos(pi / 4), 5 - 5 * std::sin(pi / 4));
    click(-20, 20);
    EXPECT_EQ(fillet->getGeometry().start, before.start);
    EXPECT_EQ(fillet->getGeometry().span, before.span);
    EXPECT_EQ(lines(), (Texts{"5 0 40 0", "0 5 0 40"}));

    CLINE *locked = addLine(0, 100, 40, 100);
    C_layer_table &layers = settings().getLayerTable();
    layers.relockAll();
    layers.setDisplayOnly(locked->getLayer());
    click(35, 100);
    click(20, 105);
    EXPECT_EQ(lineText(locked), "0 100 40 100");
    EXPECT_EQ(state(), 0);

    // The length change asks nothing for it and starts over.
    start(90);
    click(35, 100);
    EXPECT_EQ(lineText(locked), "0 100 40 100");
    // The count runs from the start of the test, so the radius asked by command 22 is the one
    // question expected.
    EXPECT_EQ(shell.questions.size(), 1u) << "only the fillet radius was asked";
    EXPECT_EQ(pointCount(), 0);
    EXPECT_EQ(shell.messages, Texts{});
    layers.unlockAll();
}

TEST_F(TrimCommandsTest, LengthChangeFollowsTheResizeSwitches)
{
    const struct
    {
        int16_t absolute;
        int16_t symmetric;
        int command;
        const char *prompt;
        const char *line;
    } cases[] = {
        {0, 0, 90, "m414", "0 0 45 0"},
        {1, 0, 38, "m400", "0 0 5 0"},
        {0, 1, 91, "m415", "-5 0 45 0"},
        // Both switches: the total about the middle, the ends changing places.
        {1, 1, 89, "m413", "22.5 0 17.5 0"},
    };
    for (const auto &c : cases) {
        newDrawing();
        CLINE *line = addLine(0, 0, 40, 0);
        database->setChangedSinceAutosave(false);
        settings().setResizeAbsolute(c.absolute);
        settings().setResizeSymmetric(c.symmetric);
        shell.answer("5");
        start(c.command);
        EXPECT_EQ(shell.prompts.back(), c.prompt) << c.command;
        click(35, 0);
        EXPECT_EQ(lineText(line), c.line) << c.command;
        EXPECT_TRUE(database->isChangedSinceAutosave()) << c.command;
        EXPECT_EQ(state(), 0);
    }
    // Other tests start command 90 without setting the switches, so both go back to 0.
    settings().setResizeAbsolute(0);
    settings().setResizeSymmetric(0);
}

// A change that brings a line's ends together, or closes an arc's opening or turns it against
// the arc's sense, is refused with a message and leaves the element as it was. A negative length
// reverses a line, which stays.
TEST_F(TrimCommandsTest, LengthChangeLeavingNoExtentIsRefused)
{
    // The line is 40 long and the arc opens 90 degrees. By -40 the line ends at 40 - 40 = 0 and is
    // refused, while by -50 it ends at -10 and is kept. The arc is refused at 90 - 90 = 0 and
    // accepted at 90 - 30 = 60.
    const struct
    {
        int16_t absolute;
        bool arc;
        const char *value;
        const char *expected; // null: refused
    } cases[] = {
        {1, false, "0", nullptr},          {0, false, "-40", nullptr},
        {1, false, "-5", "0 0 -5 0"},      {0, false, "-50", "0 0 -10 0"},
        {1, true, "0", nullptr},           {1, true, "-30", nullptr},
        {0, true, "-90", nullptr},         {0, true, "-30", "span 60"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.arc ? "arc " : "line ") + c.value);
        newDrawing();
        shell.messages.clear();
        settings().setResizeAbsolute(c.absolute);
        // The cast gives both branches a common pointer type; CARC and CLINE pointers do not
        // convert to each other.
        C_geometric *element = c.arc ? static_cast<C_geometric *>(add(
                                           new CARC(C_arc_geometry(C_point(0, 0), 40, 0, pi / 2))))
                                     : addLine(0, 0, 40, 0);
        // Reads the geometry anew at each call, so the same function serves for the state before
        // and after the command.
        const auto describe = [&] {
            if (!c.arc)
                return lineText(element);
            const double span = static_cast<CARC *>(element)->getGeometry().span;
            return "span " + std::to_string(std::lround(span * 180 / pi));
        };
        const std::string before = describe();
        shell.answer(c.value);
        start(c.absolute ? 38 : 90);
        click(c.arc ? 0.5 : 35, c.arc ? 40 : 0);
        EXPECT_EQ(describe(), c.expected ? std::string(c.expected) : before);
        EXPECT_EQ(shell.messages, c.expected ? Texts{} : Texts{"m211"});
    }
    settings().setResizeAbsolute(0);

    // A text's box grown by 1e300 would leave the text no finite size.
    newDrawing();
    shell.messages.clear();
    // A copy, so the text set below does not change the settings' own parameters.
    C_text_params params = *settings().getTextParams();
    params.text = "Tolvix";
    params.countLines();
    C_text *text = add(new C_text(params, C_point(0, 0)));
    shell.answer("1e300");
    start(90);
    click(1, 1);
    EXPECT_FALSE(text->isInvalid());
    EXPECT_EQ(shell.messages, Texts{"m211"});
}

// An arc lengthened past a whole turn would draw as the full circle yet keep its typed angle: it
// is refused. A length of exactly a whole turn closes the arc into the full circle, also in gon,
// whose 400 come out a little above 2 pi in radians.
TEST_F(TrimCommandsTest, ArcLengthPastAWholeTurnIsRefusedAndAWholeTurnMakesTheCircle)
{
    // The arc starts at 90 degrees, or 100 gon. By 270 it reaches 360 and by 300 gon it reaches
    // 400, both a whole turn; by 300 degrees it would reach 390 and is refused.
    const struct
    {
        int angleUnit;
        int16_t absolute;
        const char *value;
        const char *expected; // null: refused
    } cases[] = {
        {360, 0, "300", nullptr},  {360, 1, "361", nullptr}, {360, 0, "-1000", nullptr},
        {400, 1, "401", nullptr},  {360, 0, "270", "circle"}, {360, 1, "360", "circle"},
        {400, 1, "400", "circle"}, {400, 0, "300", "circle"}, {360, 0, "269", "span 359"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.angleUnit) + (c.absolute ? " absolute " : " by ") +
                     c.value);
        newDrawing();
        shell.messages.clear();
        settings().setAngleUnit(c.angleUnit);
        settings().setResizeAbsolute(c.absolute);
        CARC *arc = add(new CARC(C_arc_geometry(C_point(0, 0), 40, 0, pi / 2)));
        const auto describe = [arc] {
            const double span = arc->getGeometry().span;
            // Compared exactly on purpose: a span that is merely close to a whole turn would be
            // described as "span 360" and fail the case.
            if (span == CARC::fullCircleSpan)
                return std::string("circle");
            return "span " + std::to_string(std::lround(span * 180 / pi));
        };
        shell.answer(c.value);
        start(c.absolute ? 38 : 90);
        click(0.5, 40);
        EXPECT_EQ(describe(), c.expected ? std::string(c.expected) : "span 90");
        EXPECT_EQ(shell.messages, c.expected ? Texts{} : Texts{"m211"});
    }
    settings().setResizeAbsolute(0);
    settings().setAngleUnit(360);
}

TEST_F(TrimCommandsTest, LengthQuestionNamesTheUnitAndOffersTheLastValue)
{
    settings().setAngleUnit(400);
    CARC *arc = add(new CARC(C_arc_geometry(C_point(0, 0), 10, 0, pi / 2)));
    CLINE *line = addLine(100, 0, 140, 0);
    start(90);
    // An empty answer takes the value offered, here 10. In gon that is 10 * pi / 200 = pi / 20.
    shell.answer("");
    click(0.5, 10);
    EXPECT_EQ(shell.questions.back(), "m127 Gon:");
    EXPECT_EQ(shell.defaults.back(), "10.00");
    EXPECT_NEAR(arc->getGeometry().span, pi / 2 + pi / 20, 1e-9) << "10 gon at the end";

    // At 0.001 drawing units per millimetre the answer 2 means 2 / 0.001 = 2000 mm, which moves
    // the end from 140 to 2140.
    settings().setUnitFactor(0.001);
    shell.answer("2");
    click(135, 0);
    EXPECT_EQ(shell.questions.back(), "m127 m:");
    EXPECT_EQ(lineText(line), "100 0 2140 0") << "2 m are 2000 mm";

    settings().setUnitFactor(1.0);
    // The value is remembered as typed, 2 and not 2000, and is shared by lengths and angles. Taken
    // for the arc it means 2 gon, or pi / 100.
    shell.answer("");
    click(0.5, 10);
    EXPECT_EQ(shell.defaults.back(), "2.00");
    EXPECT_NEAR(arc->getGeometry().span, pi / 2 + pi / 20 + pi / 100, 1e-9);
}

TEST_F(TrimCommandsTest, ChangeValueIsAskedInTheDrawingUnitAndTurnedIntoMillimetres)
{
    const struct
    {
        double factor;
        const char *question;
    } cases[] = {
        {1.0, "m127 mm:"},       {0.001, "m127 m:"}, {1e-6, "m127 km:"},
        {1.0 / 25.4, "m127 in:"}, {0.5, "m127 [freie Masseinheit]:"},
    };
    for (const auto &c : cases) {
        settings().setUnitFactor(c.factor);
        shell.answer("");
        // The default stays 10 in whatever unit is asked, so the result changes with the factor:
        // 10 m give 10000 mm and 10 inches give 254 mm.
        EXPECT_DOUBLE_EQ(askChangeValue(false), 10 / c.factor);
        EXPECT_EQ(shell.questions.back(), c.question);
    }
    settings().setUnitFactor(1.0);
    settings().setAngleUnit(360);
    shell.answer("30");
    // An angle comes back in the unit typed, without a conversion to radians.
    EXPECT_EQ(askChangeValue(true), 30.0);
    EXPECT_EQ(shell.questions.back(), "m127 Grad:");
    // An answer beyond every number keeps the last value.
    shell.answer("1e999");
    EXPECT_EQ(askChangeValue(true), 30.0);
}

} // namespace
