/*
 * Drives the coordinate entry command with key and click events and checks the prompts, the points
 * handed on and the cursor moves. An entry takes two values in a row: the first is held and shown
 * in the prompt, the second places the point. Most tests go through run(), which starts a fresh
 * command; others feed a waiting command directly so that its state carries on. The expected
 * points follow from a zero point at (100, 50), a last point at (110, 70) and typed lengths that
 * are halved, unless a test changes the settings. The last test checks the axis snapping function
 * on its own, without the fixture.
 */
#include "inputs/coord_entry.h"

#include "devices/key_codes.h"
#include "foundation/numeric.h"
#include "support/point_checks.h"
#include "support/point_entry_fixture.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace {

class CoordEntryTest : public PointEntryTest
{
protected:
    // Feeds the events to a fresh command; the prompt text left after each event.
    std::vector<std::string> run(const std::vector<Event> &events)
    {
        // The pointer modifier outlives a single command, so a letter or held value from the
        // previous run would otherwise leak into this one.
        resetPointerModifier();
        // The modifier keeps the last point relative to the zero point, here (10, 20), not as a
        // drawing coordinate.
        pointerModifier().latestPoint = last - zero;
        taken.clear();
        canvas.lines.clear();
        // The results and canvas are emptied before the command starts, so taken and warps()
        // describe this run alone. The scripted shell is not cleared here: its questions and
        // messages add up over several runs.
        waitWith(new C_coord_input);
        return feedEvents(events);
    }
};

TEST_F(CoordEntryTest, EachFormGivesItsPointWithItsPromptsAndCode1000)
{
    // Each prompt that waits for a value ends like this, whatever value is already held.
    const std::string end = " [ 0.000000 ]:";
    // Typed lengths are halved: X 10 and Y 20 from (100, 50) give (105, 60), while x 3 and y 4
    // from (110, 70) give (111.5, 72). A clicked value is converted the other way for the prompt,
    // so a click at y 33 reads (33 - 50) * 2 = -34.00. Return or Enter stands for the value 0.
    const struct
    {
        const char *form;
        // An event is a key or click code, the position of the click, and the answer given to the
        // dialog that the key opens.
        std::vector<Event> events;
        // One prompt for each event except the last, which finishes the entry.
        std::vector<std::string> prompts;
        C_point point;
    } cases[] = {
        {"absolute, x first",
         {{'X'}, {'1', {}, "10"}, {'2', {}, "20"}},
         {"X:" + end, "X= 10.00   Y:" + end},
         {105, 60}},
        {"absolute, y first",
         {{'Y'}, {'2', {}, "20"}, {'1', {}, "10"}},
         {"Y:" + end, "Y= 20.00   X:" + end},
         {105, 60}},
        {"relative, x first",
         {{'x'}, {'3', {}, "3"}, {'4', {}, "4"}},
         {"x:" + end, "x=  3.00   y:" + end},
         {111.5, 72}},
        {"relative, y first",
         {{'y'}, {'-', {}, "-4"}, {'6', {}, "6"}},
         {"y:" + end, "y= -4.00   x:" + end},
         {113, 68}},
        {"polar about the zero point, distance first",
         {{'L'}, {'2', {}, "20"}, {'9', {}, "90"}},
         {"Abstand:" + end, "Abstand= 20.00   Winkel:" + end},
         {100, 60}},
        {"polar about the zero point, angle first",
         {{'W'}, {'9', {}, "90"}, {'2', {}, "20"}},
         {"Winkel:" + end, "Winkel= 90.00   Abstand:" + end},
         {100, 60}},
        {"polar about the last point, distance first",
         {{'l'}, {'4', {}, "4"}, {'1', {}, "180"}},
         {"Abstand:" + end, "Abstand=  4.00   Winkel:" + end},
         {108, 70}},
        {"polar about the last point, angle first",
         {{'w'}, {'0', {}, "0"}, {'6', {}, "6"}},
         {"Winkel:" + end, "Winkel=  0.00   Abstand:" + end},
         {113, 70}},
        {"typed x, clicked y",
         {{'X'}, {'1', {}, "10"}, {inputCodeGridPoint, {7, 33}}},
         {"X:" + end, "X= 10.00   Y:" + end},
         {105, 33}},
        {"clicked y, typed x",
         {{'Y'}, {inputCodeElement, {7, 33}}, {'1', {}, "10"}},
         {"Y:" + end, "Y=-34.00   X:" + end},
         {105, 33}},
        {"typed distance, clicked direction",
         {{'L'}, {'2', {}, "20"}, {inputCodeNearestPoint, {100, 90}}},
         {"Abstand:" + end, "Abstand= 20.00   Winkel:" + end},
         {100, 60}},
        {"typed angle, clicked distance on the far side",
         {{'W'}, {'9', {}, "90"}, {inputCodeGridPoint, {100, 30}}},
         {"Winkel:" + end, "Winkel= 90.00   Abstand:" + end},
         {100, 30}},
        {"Return as the first value",
         {{'X'}, {keyReturn}, {'1', {}, "10"}},
         {"X:" + end, "X=  0.00   Y:" + end},
         {100, 55}},
        {"Enter as the second value",
         {{'l'}, {'4', {}, "4"}, {keyEnter}},
         {"Abstand:" + end, "Abstand=  4.00   Winkel:" + end},
         {112, 70}},
        {"a cancelled value is asked again, a decimal comma is a point",
         {{'x'}, {'5', {}, cancelled}, {'1', {}, "1,5"}, {'2', {}, "2"}},
         {"x:" + end, "x:" + end, "x=  1.50   y:" + end},
         {110.75, 71}},
    };
    // The cases share one fixture, so a letter left set by one form would show up in the checks of
    // that same form.
    for (const auto &c : cases) {
        std::vector<std::string> prompts = run(c.events);
        prompts.pop_back(); // the finished entry leaves its last prompt text
        EXPECT_EQ(prompts, c.prompts) << c.form;
        // This has to stop the test on failure, because the next lines read taken[0].
        ASSERT_EQ(taken.size(), 1u) << c.form;
        // The completed entry is handed on under this code, not under that of the key or click
        // which supplied the second value.
        EXPECT_EQ(taken[0].code, inputModified) << c.form;
        expectNear(taken[0].point, c.point, c.form);
        std::ostringstream moved;
        moved << "warpCursor " << c.point.x << ' ' << c.point.y;
        // The cursor is moved exactly once, to the finished point. The expected text is built with
        // the stream's default number format, so 111.5 stays 111.5 and 72 has no decimals.
        EXPECT_EQ(warps(), std::vector<std::string>{moved.str()}) << c.form;
        // Both letters must be back at zero, or the next key would be read as part of an entry
        // that is already finished.
        EXPECT_EQ(pointerModifier().pendingLetter, 0) << c.form;
        EXPECT_EQ(pointerModifier().activeLetter, 0) << c.form;
    }
    // An answer still queued would mean that some key did not open its dialog.
    EXPECT_EQ(shell.unanswered(), 0u);
}

TEST_F(CoordEntryTest, TheDialogOpensWithTheKeyAndTheEntrysPrompt)
{
    // The typed key is not lost: it becomes the dialog's starting text, so a minus sign can begin
    // a negative number.
    run({{'X'}, {'1', {}, "10"}, {'-', {}, "-2"}});
    EXPECT_EQ(shell.questions,
              (std::vector<std::string>{"X: [ 0.000000 ]:", "X= 10.00   Y: [ 0.000000 ]:"}));
    EXPECT_EQ(shell.defaults, (std::vector<std::string>{"1", "-"}));
    // Y is -2, which is one unit below the zero point: 50 - 1 = 49.
    expectNear(taken.at(0).point, C_point(105, 49));
}

TEST_F(CoordEntryTest, LettersSwitchKeepOrDropTheHeldValue)
{
    // Another entry drops the held x.
    EXPECT_EQ(run({{'x'}, {'3', {}, "3"}, {'Y'}}).back(), "Y: [ 0.000000 ]:");
    // The Y entry is pending here, but no value is held any more.
    EXPECT_EQ(pointerModifier().activeLetter, 0);

    // The complementary letter keeps the held y; the same letter again only asks anew.
    const std::vector<std::string> prompts =
        run({{'Y'}, {'2', {}, "20"}, {'X'}, {'X'}, {'1', {}, "10"}});
    // The prompts are counted by event: index 2 follows the first 'X' and index 3 the repeated
    // one. Both still show the held 20.
    EXPECT_EQ(prompts[2], "Y= 20.00   X: [ 0.000000 ]:");
    EXPECT_EQ(prompts[3], "Y= 20.00   X: [ 0.000000 ]:");
    // The 10 typed last is the x value and the kept 20 is y, so the point equals that of the plain
    // absolute entry.
    expectNear(taken.at(0).point, C_point(105, 60));

    // The held letter again drops its own value.
    EXPECT_EQ(run({{'Y'}, {'2', {}, "20"}, {'Y'}}).back(), "Y: [ 0.000000 ]:");
    // Dropping a value hands on no point.
    EXPECT_TRUE(taken.empty());
}

TEST_F(CoordEntryTest, OutsideAnEntryAClickIsThePointAndOtherKeysAreRefused)
{
    // No letter has been fed, so there is no value for Return, Enter or a digit to supply.
    waitWith(new C_coord_input);
    EXPECT_FALSE(feed(keyReturn, {3, 4}));
    EXPECT_FALSE(feed(keyEnter, {3, 4}));
    EXPECT_FALSE(feed('7', {3, 4}));
    EXPECT_TRUE(taken.empty());

    EXPECT_TRUE(feed(inputCodeElement, {3, 4}));
    ASSERT_EQ(taken.size(), 1u);
    // A plain click keeps its own code and exact position, moves no cursor and opens no dialog,
    // unlike a click that completes an entry.
    EXPECT_EQ(taken[0].code, inputCodeElement);
    EXPECT_EQ(taken[0].point, C_point(3, 4));
    EXPECT_TRUE(warps().empty());
    EXPECT_TRUE(shell.questions.empty());
}

// Lengths in millimetres at 1:2, angles in degrees: a pair (10, 90) about the zero point is 5 up.
TEST_F(CoordEntryTest, APairOfValuesPlacesThePointWhateverEntryWasPending)
{
    // A pair supplies both values in one event. The pair (6, -4) from the last point gives (110 +
    // 3, 70 - 2) = (113, 68), and (4, 180) goes two units left to (108, 70).
    const struct
    {
        const char *what;
        // Events fed first, to leave the command idle, with a letter pending or with a value held.
        std::vector<Event> before;
        short code;
        C_point pair;
        C_point point;
        short handed; // the code the handler step gets
    } cases[] = {
        {"x and y from the last point", {}, inputCodeRelativePair, {6, -4}, {113, 68},
         inputCodeRelativePair},
        {"polar about the zero point", {}, inputCodePolarPair, {10, 90}, {100, 55},
         inputCodePolarPair},
        {"polar about the last point", {}, inputCodeRelativePolarPair, {4, 180}, {108, 70},
         inputCodeRelativePolarPair},
        {"an entry letter pending", {{'Y'}}, inputCodePolarPair, {10, 90}, {100, 55},
         inputCodePolarPair},
        {"a first value held", {{'X'}, {'1', {}, "10"}}, inputCodeRelativePair, {6, -4},
         {113, 68}, inputModified},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // With no events this still resets everything and starts a fresh command, so each case
        // feeds its pair to a command of its own.
        run(c.before);
        EXPECT_TRUE(feed(c.code, c.pair));
        ASSERT_EQ(taken.size(), 1u);
        // A pending letter alone leaves the pair's code unchanged; once a first value is held, the
        // pair is handed on as a modified input.
        EXPECT_EQ(taken[0].code, c.handed);
        expectNear(taken[0].point, c.point);
        std::ostringstream moved;
        moved << "warpCursor " << c.point.x << ' ' << c.point.y;
        EXPECT_EQ(warps(), std::vector<std::string>{moved.str()});
        // The pair replaces the unfinished entry, whose letter must not wait for another value.
        EXPECT_EQ(pointerModifier().pendingLetter, 0);
    }

    // A pair that is no number places nothing.
    run({});
    // One coordinate that is not a number is enough to refuse the pair, even though the other is
    // valid.
    EXPECT_FALSE(feed(inputCodeRelativePair, {std::nan(""), 1}));
    EXPECT_TRUE(taken.empty());
    EXPECT_TRUE(warps().empty());
}

TEST_F(CoordEntryTest, KeyRPlacesThePointAtTheRadiusRightOfTheLastPoint)
{
    waitWith(new C_coord_input);
    // A radius of 6 is halved to 3 units, so the point lies at 110 + 3 = 113 on the height of the
    // last point.
    shell.answer("6");
    EXPECT_TRUE(feed('r'));
    ASSERT_EQ(taken.size(), 1u);
    // Unlike the two-value entries, the point comes with the key's own code.
    EXPECT_EQ(taken[0].code, 'r');
    expectNear(taken[0].point, C_point(113, 70));
    EXPECT_EQ(warps(), std::vector<std::string>{"warpCursor 113 70"});

    // The answer is offered the next time; a cancel places no point.
    shell.cancel();
    // The command from the first 'r' is still waiting, so the second key goes to it and is
    // answered by the cancel.
    EXPECT_FALSE(feed('r'));
    EXPECT_EQ(shell.questions.at(1), "Radius:");
    // The earlier answer "6" comes back formatted with two decimals.
    EXPECT_EQ(shell.defaults.at(1), "6.00");
    // The single entry is the point from the first 'r'; the cancel added none.
    EXPECT_EQ(taken.size(), 1u);
}

TEST_F(CoordEntryTest, AValueThatOverflowsInDrawingUnitsIsRefusedAndAskedAgain)
{
    // Metres at the scale 1:0.5: a typed 1 is 2000 drawing units, 1e308 is beyond every number.
    settings().setUnitFactor(0.001);
    // One typed unit becomes 1 / (0.001 * 0.5) = 2000 drawing units, so 1e308 passes the largest
    // double of about 1.8e308 and turns infinite.
    settings().setScale(0.5);
    const std::string end = " [ 0.000000 ]:";
    const struct
    {
        const char *what;
        std::vector<Event> refused; // until the value refused
        std::string prompt;         // then
        // Values that finish the same entry after the refusal. For X with 1 and 2 the point is
        // (100 + 2000, 50 + 4000) = (2100, 4050).
        std::vector<Event> goodValues;
        C_point point;
    } cases[] = {
        {"first value", {{'X'}, {'1', {}, "1e308"}}, "X:" + end,
         {{'1', {}, "1"}, {'2', {}, "2"}}, {2100, 4050}},
        {"first value, an angle", {{'W'}, {'1', {}, "1e308"}}, "Winkel:" + end,
         {{'9', {}, "90"}, {'1', {}, "1"}}, {100, 2050}},
        {"first value, a distance about the last point", {{'l'}, {'1', {}, "1e308"}},
         "Abstand:" + end, {{'1', {}, "1"}, {'0', {}, "0"}}, {2110, 70}},
        {"second value", {{'Y'}, {'2', {}, "2"}, {'1', {}, "1e308"}}, "Y=  2.00   X:" + end,
         {{'1', {}, "1"}}, {2100, 4050}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // run() does not clear the messages, so the refusal of the previous case would be counted
        // again.
        shell.messages.clear();
        // The refused value is asked for again with the same prompt; in the last case the held Y
        // of 2.00 survives the refusal.
        EXPECT_EQ(run(c.refused).back(), c.prompt);
        EXPECT_EQ(shell.messages, std::vector<std::string>{"zu gross"});
        // The prompt is still set, so the command goes on waiting.
        EXPECT_NE(pointerModifier().prompt, nullptr);
        EXPECT_TRUE(taken.empty());
        EXPECT_TRUE(warps().empty());

        // These go straight to the waiting command, because run() would start over and lose what
        // the refusal must keep. The answer is queued before its key, since the key opens the
        // dialog at once.
        for (const Event &e : c.goodValues) {
            shell.answer(e.answer);
            feed(e.code, e.at);
        }
        ASSERT_EQ(taken.size(), 1u);
        expectNear(taken[0].point, c.point);
    }

    // A key that places the point at once refuses it likewise.
    shell.messages.clear();
    taken.clear();
    // A fresh command under the same large unit factor; the radius of 1e308 overflows just as the
    // entry values did.
    waitWith(new C_coord_input);
    shell.answer("1e308");
    EXPECT_FALSE(feed('r'));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"zu gross"});
    EXPECT_TRUE(taken.empty());
}

TEST_F(CoordEntryTest, AnAngleFirstEntryRunsWithoutTheCoordinateRotation)
{
    // If the rotation applied, an angle of 90 would point along 120 degrees and miss the point
    // (100, 60).
    settings().setCoordRotation(30 * degree);
    run({{'W'}, {'9', {}, "90"}, {'2', {}, "20"}});
    // The angle counts from the unturned x axis, and the rotation is back with the point.
    expectNear(taken.at(0).point, C_point(100, 60));
    EXPECT_TRUE(settings().isCoordRotated());
    EXPECT_DOUBLE_EQ(settings().getCoordRotation(), 30 * degree);

    // The angle is given but not the distance, so the entry stays open and the rotation remains
    // off.
    run({{'w'}, {'4', {}, "45"}});
    EXPECT_FALSE(settings().isCoordRotated());
    // Abandoning the entry must restore the rotation as finishing it does, or later input would
    // run unturned.
    automaton->reset();
    EXPECT_TRUE(settings().isCoordRotated());
    EXPECT_DOUBLE_EQ(settings().getCoordRotation(), 30 * degree);
    EXPECT_EQ(pointerModifier().pendingLetter, 0);
}

TEST_F(CoordEntryTest, AClickedDirectionSnapsToTheRotatedAxes)
{
    // The axes now lie at 30, 120, 210 and 300 degrees. A click at 80 is 50 away from the first
    // and 40 from the second.
    settings().setCoordRotation(30 * degree);
    // 'L' 20 about the zero point: a click at 80 degrees goes to the axis at 120 degrees.
    run({{'L'}, {'2', {}, "20"},
         {inputCodeGridPoint, zero + C_point(std::cos(80 * degree), std::sin(80 * degree))}});
    // The distance is the typed 20, halved to 10; the click lies one unit from the zero point and
    // gives the direction alone.
    expectNear(taken.at(0).point,
               zero + C_point(10 * std::cos(120 * degree), 10 * std::sin(120 * degree)));
}

TEST(NearestAxisDirection, TakesTheNearestTurnedAxisAndSplitsTiesCounterClockwise)
{
    using std::numbers::pi;
    const struct
    {
        // All three are in radians. The axes lie at the rotation plus multiples of pi/2, and axis
        // is the exact value expected, not one equal up to a full turn: the last case wants 2 pi,
        // not 0.
        double rotation, direction, axis;
    } cases[] = {
        {0, 0.1, 0},
        {0, -0.1, 0},
        {0, pi / 2 - 0.1, pi / 2},
        {0, pi + 0.2, pi},
        {0, 3 * pi / 2 + 0.5, 3 * pi / 2},
        {0, pi / 4, pi / 2},           // between 0 and pi/2
        {0, 3 * pi / 4, pi},           // between pi/2 and pi
        {0, 5 * pi / 4, 3 * pi / 2},   // between pi and 3 pi/2
        {0, -pi / 4, 3 * pi / 2},      // between 3 pi/2 and 0
        {pi / 6, pi / 6 + pi + 0.1, pi / 6 + pi},
        {-pi / 2, 0.1, 2 * pi},        // a negative rotation counts from 3 pi/2
    };
    for (const auto &c : cases)
        EXPECT_NEAR(nearestAxisDirection(c.rotation, c.direction), c.axis, 1e-12)
            << c.rotation << " " << c.direction;
}

} // namespace
