#include "drafting/circles/axis_length_input.h"

#include "controller/asm_data.h"
#include "devices/key_codes.h"
#include "elements/line.h"
#include "support/point_checks.h"
#include "support/point_entry_fixture.h"

#include <memory>

namespace {

// What the step saw of the taken event.
struct C_taken_input
{
    C_point point;
    int typedValues;
};

class C_noting_step : public A_handler
{
public:
    explicit C_noting_step(std::vector<C_taken_input> &seen) : seen(seen) {}
    short DoIt(C_asm_data *data, C_point, int) override
    {
        seen.push_back({*data->getPoint(0), data->getTypedValues()});
        return 0;
    }

private:
    std::vector<C_taken_input> &seen;
};

// The base line runs from the centre (0, 0) straight up to the axis point (0, 10): a is measured
// along y, b along x. The fixture's settings type lengths in millimetres at the scale 1:2, so a
// typed 8 is 4 drawing units and goes onto the stack as 8 again; a measured distance of 3 goes
// onto it as 6.
class AxisLengthInputTest : public PointEntryTest
{
protected:
    // Feeds the events to the check; the prompt text after each one.
    std::vector<std::string> run(const std::vector<Event> &events)
    {
        automaton = std::make_unique<c_asm>(
            1, 1,
            std::vector<C_asm_state *>{new C_asm_state(0, 0, new C_axis_length_input, nullptr,
                                                       new C_noting_step(seen), nullptr,
                                                       nullptr)});
        automaton->reset();
        automaton->getData()->pushPoint(C_point(0, 0)).pushPoint(C_point(0, 10));
        return feedEvents(events);
    }

    std::vector<C_taken_input> seen;
};

TEST_F(AxisLengthInputTest, TheHalfAxesAreTypedOrMeasuredInEitherOrder)
{
    const std::string offered = " [ 10.00 ]:";
    const struct
    {
        const char *name;
        std::vector<Event> events;
        std::vector<std::string> prompts;
        C_point pair;
    } cases[] = {
        {"a then b, typed",
         {{'a'}, {'8', {}, "8"}, {'3', {}, "3"}},
         {"a:" + offered, "a=  8.00   b:" + offered},
         {8, 3}},
        {"b then a, measured on either side of the base line and of the centre",
         {{'b'}, {inputCodeGridPoint, {-3, 7}}, {inputCodeGridPoint, {5, -5}}},
         {"b:" + offered, "b=  6.00   a:" + offered},
         {10, 6}},
        {"a typed, b measured",
         {{'A'}, {'8', {}, "8"}, {inputCodeGridPoint, {2, 1}}},
         {"A:" + offered, "A=  8.00   B:" + offered},
         {8, 4}},
        {"a cancelled keeps the length offered; a negative b counts without its sign",
         {{'a'}, {'5', {}, cancelled}, {'-', {}, "-4"}},
         {"a:" + offered, "a= 10.00   b:" + offered},
         {10, 4}},
        {"Return takes the length offered",
         {{'b'}, {keyReturn}, {keyReturn}},
         {"b:" + offered, "b= 10.00   a:" + offered},
         {10, 10}},
        {"the other letter keeps the first length",
         {{'a'}, {'8', {}, "8"}, {'b'}, {'3', {}, "3"}},
         {"a:" + offered, "a=  8.00   b:" + offered, "a=  8.00   b:" + offered},
         {8, 3}},
        {"the same letter starts anew",
         {{'a'}, {'8', {}, "8"}, {'a'}, {'6', {}, "6"}, {'2', {}, "2"}},
         {"a:" + offered, "a=  8.00   b:" + offered, "a: [ 8.00 ]:", "a=  6.00   b:" + offered},
         {6, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetPointerModifier();
        seen.clear();
        std::vector<std::string> prompts = run(c.events);
        prompts.pop_back(); // after the last length the prompt text is no longer shown
        EXPECT_EQ(prompts, c.prompts);
        ASSERT_EQ(seen.size(), 1u);
        expectNear(seen[0].point, c.pair);
        EXPECT_EQ(seen[0].typedValues, 1);
        // The entry is over: the next click is a point again.
        EXPECT_EQ(pointerModifier().pendingLetter, 0);
        EXPECT_EQ(pointerModifier().activeLetter, 0);
    }
}

// After the first length the pointer runs where the second is measured: after a, on the line
// across the base line at distance a from the centre; after b, parallel to the base line at
// distance b. The upper-case letters guide nothing.
TEST_F(AxisLengthInputTest, AfterTheFirstLengthThePointerRunsWhereTheSecondIsMeasured)
{
    run({{'a'}, {inputCodeGridPoint, {1, 4}}});
    const C_pointer_modifier &m = pointerModifier();
    EXPECT_EQ(m.activeLetter, 'a');
    expectNear(m.linePoint, C_point(0, 4));
    EXPECT_NEAR(m.lineAngle, 180 * degree, 1e-12);

    resetPointerModifier();
    run({{'b'}, {'6', {}, "6"}});
    EXPECT_EQ(m.activeLetter, 'b');
    expectNear(m.linePoint, C_point(-3, 0));
    EXPECT_NEAR(m.lineAngle, 90 * degree, 1e-12);
    EXPECT_TRUE(seen.empty());
}

TEST_F(AxisLengthInputTest, WithoutALetterAClickIsThePointAndOtherKeysAreRefused)
{
    database->add(new CLINE(C_point(20, -10), C_point(20, 10)));
    run({{'7'}, {keyReturn}, {inputCodeElement, {50, 50}}, {inputCodeElement, {21, 3}},
         {inputCodeGridPoint, {3, 4}}});
    EXPECT_EQ(shell.messages, std::vector<std::string>{"nichts da"});
    ASSERT_EQ(seen.size(), 2u);
    // The right button gives the point of the nearest element nearest to the cursor.
    expectNear(seen[0].point, C_point(20, 3));
    expectNear(seen[1].point, C_point(3, 4));
    EXPECT_EQ(seen[0].typedValues + seen[1].typedValues, 0);
}

} // namespace
