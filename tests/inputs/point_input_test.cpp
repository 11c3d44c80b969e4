/*
 * Plays keys and mouse buttons into the point inputs and checks the point each one delivers. In
 * most tests waitWith installs an input, feed sends it a code with an optional cursor and tells
 * whether it was accepted, and taken collects the accepted results; answers to questions are
 * queued in the shell before the key that asks them. The last two tests call the checks directly
 * and look at the stack and at the latest point. Values typed at the scale 2 become half as many
 * drawing units, measured from the zero point (100, 50) or the last point (110, 70).
 */
#include "inputs/point_input.h"

#include "controller/function_table.h"
#include "controller/grid.h"
#include "devices/key_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "support/point_entry_fixture.h"
#include "settings/axonometry.h"
#include "settings/pointer_modifier.h"
#include "support/point_checks.h"

namespace {

class PointInputTest : public PointEntryTest
{
protected:
    // The track test switches rightAngleMode on; it is put back to 0 here so that the next test
    // does not start inside a line chain.
    void TearDown() override
    {
        rightAngleMode = 0;
        PointEntryTest::TearDown();
    }

    // The default scale equals the drawing's, so picking such a line changes nothing; a test of
    // scale adoption passes another value.
    CLINE *addLine(C_point a, C_point b, double scale = 2.0)
    {
        auto *line = new CLINE(a, b);
        line->setScale(scale);
        database->add(line);
        return line;
    }

    // A polar offset in drawing units, not in typed values: 3 at 10 degrees from (110, 70) gives
    // about (112.95, 70.52).
    C_point lastPointPlus(double r, double degrees) const
    {
        return last + C_point(r * std::cos(degrees * degree), r * std::sin(degrees * degree));
    }
};

// The same waiting input gets the same click twice, so only the grid, switched on in between, can
// change the result.
TEST_F(PointInputTest, PointButtonSnapsToTheGridWhileItIsOn)
{
    waitWith(new C_point_input);
    EXPECT_TRUE(feed(inputCodeGridPoint, {3.3, 4.6}));
    grid().switchOn();
    // Steps of 2 mm at 1:2 are 1 drawing unit.
    EXPECT_TRUE(feed(inputCodeGridPoint, {3.3, 4.6}));
    ASSERT_EQ(taken.size(), 2u);
    expectNear(taken[0].point, C_point(3.3, 4.6));
    expectNear(taken[1].point, C_point(3, 5));
    EXPECT_EQ(taken[1].code, inputCodeGridPoint);
    // Snapping changes the point that is delivered but does not move the pointer on the screen.
    EXPECT_TRUE(warps().empty());
}

TEST_F(PointInputTest, RightButtonTakesTheNearestElementPointAndAdoptsItsScale)
{
    // The scale 4 differs from the drawing's 2, which makes the adoption visible.
    CLINE *line = addLine({0, 0}, {40, 0}, 4.0);
    waitWith(new C_point_input);
    EXPECT_TRUE(feed(inputCodeElement, {10, 3}));
    ASSERT_EQ(taken.size(), 1u);
    expectNear(taken[0].point, C_point(10, 0));
    EXPECT_EQ(taken[0].elements, 1);
    EXPECT_EQ(taken[0].first, line);
    EXPECT_DOUBLE_EQ(settings().getScale(), 4.0);

    // The point-only input leaves just the point.
    settings().setScale(2.0);
    // The list of taken points goes on across the change of input, so this result is the second
    // one.
    waitWith(new C_point_only_input);
    EXPECT_TRUE(feed(inputCodeElement, {10, 3}));
    ASSERT_EQ(taken.size(), 2u);
    expectNear(taken[1].point, C_point(10, 0));
    EXPECT_EQ(taken[1].elements, 0);
}

TEST_F(PointInputTest, NothingUnderTheCursorRefusesAndBringsTheEntryPromptBack)
{
    addLine({0, 0}, {40, 0});
    waitWith(new C_point_input);
    EXPECT_FALSE(feed(inputCodeElement, {20, 60}));
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"nichts da"}));

    // Opens an entry for x, which the failed click must leave pending with its prompt shown again.
    feed('X');
    EXPECT_FALSE(feed(inputCodeElement, {20, 60}));
    EXPECT_EQ(pointerModifier().pendingLetter, 'X');
    // Ends the test here if there is no prompt, since the next line reads its text.
    ASSERT_NE(pointerModifier().prompt, nullptr);
    EXPECT_STREQ(pointerModifier().prompt->getText(), "X: [ 0.000000 ]:");
    EXPECT_TRUE(taken.empty());
}

// Only points within the snap radius count: a click farther from every point is taken where it
// was made.
TEST_F(PointInputTest, SnapButtonTakesTheNearestPointOrTheZeroPointWhenAsNear)
{
    addLine({0, 0}, {40, 0});
    addLine({102, 50}, {102, 90});
    waitWith(new C_point_input);
    // The end (40, 0) is about 2.2 away and wins over the foot (38, 0), which is nearer: this
    // button takes points, not places along a line.
    EXPECT_TRUE(feed(inputCodeNearestPoint, {38, 1}));
    // Exactly 1 from both the line's end (102, 50) and the zero point (100, 50); the tie goes to
    // the zero point.
    EXPECT_TRUE(feed(inputCodeNearestPoint, {101, 50}));
    EXPECT_TRUE(feed(inputCodeNearestPoint, {20, 60}));
    ASSERT_EQ(taken.size(), 3u);
    expectNear(taken[0].point, C_point(40, 0));
    expectNear(taken[1].point, zero);
    expectNear(taken[2].point, C_point(20, 60));
    // Finding no point is no error for this button, while the right button refuses the same place
    // with a message.
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(PointInputTest, ARightClickCompletesAnEntryAtTheElementsNearestIntersection)
{
    const struct
    {
        const char *entry;
        short letter;
        const char *value;
        C_point cursor;
        C_point point;
    } cases[] = {
        // x = 106 held: the vertical through it meets the circle at y = 50 +- 8.
        {"typed x", 'X', "12", {106, 60}, {106, 58}},
        // The distance 10 about the zero point meets the line y = 58 at x = 100 +- 6.
        {"typed distance", 'L', "20", {103, 58}, {106, 58}},
    };
    // With radius 10 about the zero point the intersections are whole numbers: 6 across and 8 up,
    // as 36 + 64 = 100.
    auto *circle = new CARC(zero, 10.0);
    circle->setScale(2.0);
    database->add(circle);
    // Starts at x = 103, so of the two crossings at 94 and 106 only the second lies on the line.
    addLine({103, 58}, {120, 58});
    for (const auto &c : cases) {
        taken.clear();
        waitWith(new C_point_input);
        feed(c.letter);
        // Queued before the digit is fed, because the digit opens the question. The answer holds
        // the whole value, "12", while the key is only its first character.
        shell.answer(c.value);
        feed(c.value[0]);
        EXPECT_TRUE(feed(inputCodeElement, c.cursor)) << c.entry;
        ASSERT_EQ(taken.size(), 1u) << c.entry;
        // The result carries the code of a completed entry, not that of the button that completed
        // it.
        EXPECT_EQ(taken[0].code, inputModified) << c.entry;
        expectNear(taken[0].point, c.point, c.entry);
        expectNear(taken[0].cursor, c.point, c.entry);
        // The clicked element only supplies the intersection; it is not handed on with the point.
        EXPECT_EQ(taken[0].elements, 0) << c.entry;
    }
}

TEST_F(PointInputTest, ReturnIsTheZeroValueOfAnEntryAndRefusedWithoutOne)
{
    waitWith(new C_point_input);
    EXPECT_FALSE(feed(keyReturn, {3, 4}));
    feed('y');
    // Enter is refused but leaves the entry pending, so the Return after it can still complete it.
    EXPECT_FALSE(feed(keyEnter, {3, 4}));
    EXPECT_TRUE(feed(keyReturn, {3, 4}));
    ASSERT_EQ(taken.size(), 1u);
    // A y of 0 from the last point is that point itself; the cursor at (3, 4) plays no part.
    expectNear(taken[0].point, last);
    EXPECT_EQ(taken[0].code, inputModified);
}

TEST_F(PointInputTest, AfterTheCircleStepADigitAsksTheRadiusOrDiameter)
{
    const struct
    {
        bool radius;
        const char *question;
    } cases[] = {{true, "R"}, {false, "D"}};
    for (const auto &c : cases) {
        taken.clear();
        shell.questions.clear();
        shell.defaults.clear();
        settings().setRadiusForCircles(c.radius);
        waitWith(new C_point_input);
        // Set by hand to stand for the finished circle step.
        pointerModifier().circleValueEntry = 1;
        // Radius 4 and diameter 8 describe the same circle, so both rows expect 4 / 2 = 2 units to
        // the right of (110, 70).
        shell.answer(c.radius ? "4" : "8");
        EXPECT_TRUE(feed(c.radius ? '4' : '8'));
        EXPECT_EQ(shell.questions, std::vector<std::string>{c.question});
        EXPECT_EQ(shell.defaults, std::vector<std::string>{c.radius ? "4" : "8"});
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].code, c.radius ? '4' : '8');
        expectNear(taken[0].point, C_point(112, 70), c.question);
        // The digit uses up the circle step, which is why the one fed after the loop is refused.
        EXPECT_EQ(pointerModifier().circleValueEntry, 0);
    }
    // Without the circle step a digit is no value: no entry is pending.
    EXPECT_FALSE(feed('4'));
}

TEST_F(PointInputTest, DiameterAndRadiusKeysInsistOnANonNegativeValue)
{
    waitWith(new C_point_input);
    // The first answer is rejected with a message and the question is put again, so the second one
    // counts: radius 3 is 1.5 units at this scale.
    shell.answer("-3");
    shell.answer("3");
    EXPECT_TRUE(feed('r'));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"negativ"});
    expectNear(taken.at(0).point, C_point(111.5, 70));

    shell.answer("4");
    EXPECT_TRUE(feed('d'));
    expectNear(taken.at(1).point, C_point(111, 70));

    // Giving up after a negative answer refuses the event and keeps the diameter before.
    shell.answer("-2");
    // Follows the negative answer, so it cancels the repeated question. The diameter 4 from the
    // entry before must survive.
    shell.cancel();
    EXPECT_FALSE(feed('d'));
    EXPECT_DOUBLE_EQ(pointerModifier().lastDiameter, 4.0);
    EXPECT_EQ(taken.size(), 2u);
}

TEST_F(PointInputTest, WidthAcrossFlatsGivesThePolygonCorner)
{
    waitWith(new C_point_input);
    // Only an even count of at least 4 sides has a width across flats; no question is asked.
    for (int count : {5, 2, 0, -2}) {
        SCOPED_TRACE(count);
        shell.messages.clear();
        pointerModifier().polygonSideCount = count;
        EXPECT_FALSE(feed('s'));
        EXPECT_EQ(shell.messages, std::vector<std::string>{"ungerade"});
        EXPECT_TRUE(shell.questions.empty());
    }

    // Half the width 20 is 10, or 5 units at the scale 2. In a hexagon the corner lies 180 / 6 =
    // 30 degrees from the middle of a side, so it is 5 / cos 30, about 5.77, from the centre. The
    // second answer turns it to 90 degrees, straight above the last point.
    pointerModifier().polygonSideCount = 6;
    shell.answer("20");
    shell.answer("90");
    EXPECT_TRUE(feed('s'));
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"SW:", "Eckwinkel:"}));
    ASSERT_EQ(taken.size(), 1u);
    expectNear(taken[0].point, lastPointPlus(5 / std::cos(30 * degree), 90));
    EXPECT_EQ(warps().size(), 1u);
}

TEST_F(PointInputTest, ThreeAxisEntryAsksTheAxesOfThePlaneAndAddsThem)
{
    settings().setAxonometryAngleI(30 * degree);
    settings().setAxonometryAngleJ(150 * degree);
    settings().setAxonometryAngleK(90 * degree);
    // The angles must be set before this call, and the factors read after it, to belong to these
    // axes.
    axonometry().compute();
    const double fi = axonometry().getFactorI();
    const double fk = axonometry().getFactorK();
    // Halves the typed length for the scale 2; callers multiply by the factor of the axis first.
    const auto along = [](double length, double degrees) {
        return C_point(length / 2 * std::cos(degrees * degree),
                       length / 2 * std::sin(degrees * degree));
    };

    waitWith(new C_point_input);
    shell.answer("2");
    shell.cancel(); // j counts as 0
    shell.answer("6");
    EXPECT_TRUE(feed('I'));
    EXPECT_EQ(shell.questions,
              (std::vector<std::string>{"I:", "I=  2.00   J: ", "I=  2.00 J=  0.00   K: "}));
    expectNear(taken.at(0).point, zero + along(2 * fi, 30) + along(6 * fk, 90));

    // In the plane of the axes i and k a lower-case key asks its axis first, about the last point.
    axonometry().setMode(1);
    axonometry().setPlane(5);
    shell.questions.clear();
    // Answers go to the questions in order, so k gets 6 and i gets 2. These are the offsets of the
    // first entry, now added to the last point instead of the zero point.
    shell.answer("6");
    shell.answer("2");
    EXPECT_TRUE(feed('k'));
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"k:", "k=  6.00   i: "}));
    expectNear(taken.at(1).point, last + along(2 * fi, 30) + along(6 * fk, 90));
}

TEST_F(PointInputTest, TrackAndOriginInputsMakeThePointTheLastPoint)
{
    C_asm_data data;
    C_point cursor(3, 4);
    EXPECT_EQ(C_point_origin_input().check(&data, &cursor, inputCodeGridPoint), 0);
    // The latest point is kept relative to the zero point, so (3, 4) is stored as (-97, -46).
    expectNear(pointerModifier().latestPoint, C_point(3, 4) - zero);

    // In a line chain of a rotated system the last point lies on the axes through the previous.
    settings().setCoordRotation(0.0);
    rightAngleMode = 1;
    // From (3, 4) this is 10 across and 1 up, so the horizontal axis is nearer and the latest
    // point becomes (13, 4). The point on the stack stays where it was clicked.
    cursor = C_point(13, 5);
    EXPECT_EQ(C_point_track_input().check(&data, &cursor, inputCodeGridPoint), 0);
    expectNear(pointerModifier().latestPoint, C_point(13, 4) - zero);
    expectNear(*data.getPoint(0), C_point(13, 5));

    // The rotated system is still on; without the line chain it no longer binds the latest point.
    rightAngleMode = 0;
    cursor = C_point(20, 9);
    EXPECT_EQ(C_point_track_input().check(&data, &cursor, inputCodeGridPoint), 0);
    expectNear(pointerModifier().latestPoint, C_point(20, 9) - zero);
}

TEST_F(PointInputTest, AxisInputProjectsOntoTheRotatedAxesUnlessAnAngleTakesPrecedence)
{
    settings().setCoordRotation(0.0);
    const struct
    {
        bool byAngle;
        int precedence;
        C_point point;
    } cases[] = {
        {false, 1, {110 + 3 * std::cos(10 * degree), 70}},
        {true, 0, {110 + 3 * std::cos(10 * degree), 70}},
        {true, 1, {110 + 3 * std::cos(10 * degree), 70 + 3 * std::sin(10 * degree)}},
    };
    for (const auto &c : cases) {
        settings().setAnglePrecedence(c.precedence);
        // Each check moves the latest point, so it is put back for every row.
        pointerModifier().latestPoint = last - zero;
        C_asm_data data;
        C_point cursor = lastPointPlus(3, 10);
        if (c.byAngle) {
            // 'w' 10 degrees from the last point, then the distance clicked.
            C_point_axis_input check;
            shell.answer("10");
            check.check(&data, &cursor, 'w');
            check.check(&data, &cursor, '1');
            // Now at 0 degrees, so the click can supply only the distance 3; the 10 degrees must
            // come from the entry.
            cursor = lastPointPlus(3, 0);
        }
        // A new object completes what the other one began, so the pending entry cannot be held in
        // the check itself.
        EXPECT_EQ(C_point_axis_input().check(&data, &cursor, inputCodeGridPoint), 0);
        expectNear(*data.getPoint(0), c.point, c.byAngle ? "angle" : "click");
        expectNear(pointerModifier().latestPoint, c.point - zero);
        EXPECT_EQ(pointerModifier().axisProjectionAllowed, 1);
        // Clears the shared entry state, so that no angle carries over into the next row.
        resetPointerModifier();
    }
}

} // namespace
