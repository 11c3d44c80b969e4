#include "inputs/construct_point_input.h"

#include "inputs/input_check_fixture.h"
#include "controller/grid.h"
#include "devices/key_codes.h"
#include "elements/arc.h"
#include "elements/construct_helper.h"
#include "elements/line.h"
#include "settings/pointer_modifier.h"

#include <cmath>
#include <numbers>

namespace {

// Zero point (100, 50), last point (110, 70); a typed length of 2 is 1 drawing unit (scale 1:2),
// angles in degrees.
class ConstructPointInputTest : public InputCheckFixture
{
protected:
    void SetUp() override
    {
        InputCheckFixture::SetUp();
        settings().setOrigin(zero);
        settings().setUnitFactor(1.0);
        settings().setScale(2.0);
        settings().setAngleUnit(360);
        pointerModifier().latestPoint = C_point(10, 20);
    }
    void TearDown() override
    {
        data.clear();
        resetConstructHelper();
        resetPointerModifier();
        InputCheckFixture::TearDown();
    }

    // The command engine takes the point: the list is emptied and the held letter forgotten.
    void nextPoint()
    {
        data.clear();
        pointerModifier().activeLetter = 0;
    }
    short feed(short code, C_point at = C_point(0, 0))
    {
        cursor = at;
        return check.check(&data, &cursor, code);
    }
    void expectPushed(C_point expected, C_geometric *entry, const std::string &what = "")
    {
        ASSERT_EQ(data.getPointCount(), 1) << what;
        EXPECT_NEAR(data.getPoint(0)->x, expected.x, 1e-9) << what;
        EXPECT_NEAR(data.getPoint(0)->y, expected.y, 1e-9) << what;
        EXPECT_EQ(elements(), std::vector{entry}) << what;
        const C_point relative = pointerModifier().latestPoint;
        EXPECT_NEAR(relative.x, expected.x - zero.x, 1e-9) << what << ": the last point";
        EXPECT_NEAR(relative.y, expected.y - zero.y, 1e-9) << what << ": the last point";
    }

    const C_point zero{100, 50};
    C_construct_point_input check;
    C_point cursor;
};

// Every button: the point pushed, the one element-list entry and the input value.
TEST_F(ConstructPointInputTest, EachButtonPushesOnePointAndOneElementListEntry)
{
    auto *line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    line->setScale(2.0);
    add(new CLINE(C_point(20, -5), C_point(20, 5)))->setScale(2.0);
    add(new CLINE(C_point(15, 0), C_point(25, 0)))->setScale(4.0);
    auto *arc = add(new CARC(C_point(50, 0), C_point(55, 0), C_point(50, 5)));
    arc->setScale(2.0);
    C_geometric *const marker = noElementMarker();

    const struct
    {
        const char *name;
        int16_t curveSnap;
        short code;
        C_point cursor;
        C_point pushed;
        C_geometric *entry;
        double value;
        double scale;
    } cases[] = {
        {"left button", 1, inputCodeGridPoint, {4.3, 30.2}, {4.3, 30.2}, marker, 0, 2},
        {"right button on a line", 1, inputCodeElement, {4, 0.5}, {4, 0}, marker, 0, 2},
        {"right button on another scale", 1, inputCodeElement, {24, 0.5}, {24, 0}, marker, 0, 4},
        {"middle on a line's end", 1, inputCodeNearestPoint, {9.6, 0.3}, {10, 0}, line, 0, 2},
        {"middle on an arc's end", 1, inputCodeNearestPoint, {55.2, 0.3}, {55, 0}, arc, 0, 2},
        {"middle at mixed scales", 1, inputCodeNearestPoint, {20.2, 0.1}, {20, 0}, marker, 1, 2},
        {"middle at the zero point", 1, inputCodeNearestPoint, {100.2, 49.9}, zero, marker, 0, 2},
        {"middle without the curve option", 0, inputCodeNearestPoint, {9.6, 0.3}, {10, 0}, marker,
         0, 2},
        {"middle without it, zero point", 0, inputCodeNearestPoint, {100.2, 49.9}, zero, marker, 0,
         2},
    };
    for (const auto &c : cases) {
        data.clear();
        data.setValue(0.0);
        settings().setScale(2.0);
        constructHelper().setCurveSnap(c.curveSnap);
        EXPECT_EQ(feed(c.code, c.cursor), 0) << c.name;
        expectPushed(c.pushed, c.entry, c.name);
        EXPECT_EQ(data.getValue(), c.value) << c.name;
        EXPECT_EQ(settings().getScale(), c.scale) << c.name;
    }
    EXPECT_TRUE(shell.messages.empty());
}

// The right button and the curve snap need an element under the cursor; the plain snap button
// takes a click in free space where it was made.
TEST_F(ConstructPointInputTest, NothingUnderTheCursorRefusesAPickAndLeavesTheSnapFree)
{
    settings().setOrigin(C_point(-100, -100));
    for (int16_t curveSnap : {1, 0}) {
        constructHelper().setCurveSnap(curveSnap);
        EXPECT_EQ(feed(inputCodeElement, {4, 30}), 1);
    }
    constructHelper().setCurveSnap(1);
    EXPECT_EQ(feed(inputCodeNearestPoint, {4, 30}), 1) << "the curve snap finds no curve";
    EXPECT_EQ(shell.messages.size(), 3u);
    EXPECT_EQ(data.getPointCount(), 0);
    EXPECT_TRUE(elements().empty());

    constructHelper().setCurveSnap(0);
    EXPECT_EQ(feed(inputCodeNearestPoint, {4, 30}), 0);
    ASSERT_EQ(data.getPointCount(), 1);
    EXPECT_EQ(*data.getPoint(0), grid().snap(C_point(4, 30)));
    EXPECT_EQ(shell.messages.size(), 3u);
}

TEST_F(ConstructPointInputTest, AngleKeySetsTheNextBendAndTakesTheGridPoint)
{
    grid().switchOn();
    shell.answer("30");
    EXPECT_EQ(feed('w', {4.3, 30.2}), 0);
    EXPECT_NEAR(constructHelper().getAngle(), std::numbers::pi / 6, 1e-12);
    expectPushed(grid().snap(C_point(4.3, 30.2)), noElementMarker());

    // A cancelled question leaves no angle.
    data.clear();
    shell.cancel();
    EXPECT_EQ(feed('w', {4.3, 30.2}), 0);
    EXPECT_EQ(constructHelper().getAngle(), 0);
    EXPECT_EQ(data.getPointCount(), 1);
}

// The Cartesian keyboard entry: a value typed or clicked first, the second completing the point.
TEST_F(ConstructPointInputTest, KeyboardEntryGivesThePointWithTheMarker)
{
    // Typed x 5 from the last point: x = 112.5. A right click on the circle about (112, 70)
    // meets the vertical there at the crossing nearer to the circle point under the cursor.
    auto *circle = add(new CARC(C_point(112, 70), 4.0));
    circle->setScale(2.0);
    EXPECT_EQ(feed('x'), 1);
    shell.answer("5");
    EXPECT_EQ(feed('5'), 1);
    EXPECT_EQ(pointerModifier().pendingLetter, 'y');
    EXPECT_EQ(feed(inputCodeElement, {113, 75}), 0);
    const C_point crossing(112.5, 70 + std::sqrt(16 - 0.25));
    expectPushed(crossing, noElementMarker(), "x typed, right click");
    EXPECT_NEAR(cursor.y, crossing.y, 1e-9) << "the cursor moves onto the crossing";

    // X clicked (4.3 from the zero point, 8.6 typed units), then Y typed 3.
    nextPoint();
    EXPECT_EQ(feed('X'), 1);
    EXPECT_EQ(feed(inputCodeGridPoint, {104.3, 7}), 1);
    EXPECT_EQ(data.getPointCount(), 0);
    EXPECT_TRUE(elements().empty());
    EXPECT_STREQ(pointerModifier().promptText.c_str(), "X=  8.60   Y: [ 0.000000 ]:");
    shell.answer("3");
    EXPECT_EQ(feed('3'), 0);
    expectPushed({104.3, 51.5}, noElementMarker(), "X clicked, Y typed");

    // Return gives the value 0 of each coordinate; without an entry it is refused.
    nextPoint();
    EXPECT_EQ(feed(keyReturn), 1);
    feed('Y');
    EXPECT_EQ(feed(keyReturn), 1);
    EXPECT_EQ(feed(keyEnter), 0);
    expectPushed(zero, noElementMarker(), "Return twice");
}

TEST_F(ConstructPointInputTest, APolarEntryLeftByAnotherInputIsDropped)
{
    pointerModifier().pendingLetter = 'L';
    EXPECT_EQ(feed(inputCodeGridPoint, {4, 3}), 1);
    EXPECT_EQ(pointerModifier().pendingLetter, 0);
    EXPECT_EQ(data.getPointCount(), 0);
    EXPECT_EQ(feed(inputCodeGridPoint, {4, 3}), 0);
    expectPushed({4, 3}, noElementMarker());
}

} // namespace
