/*
 * Checks the step that draws a line tangent to two circles, by running it on elements placed in a
 * temporary drawing and reading back what it drew. The input is two picked points and the two
 * picked elements, handed over in the same order through one shared data object. A run is judged
 * by its return value, the lines then found in the drawing, the messages the shell collected and,
 * where the input should be used up, the remaining point count.
 */
#include "actions/tangent_steps.h"

#include "controller/asm_data.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// The absolute tolerance absorbs rounding in the square roots of the expected values. A failing
// coordinate also prints the other one, so the whole point can be read from the message.
void expectNear(const C_point &actual, const C_point &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << "y " << actual.y << " expected " << expected.y;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << "x " << actual.x << " expected " << expected.x;
}

class TangentStepsTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // Each entry is a number, a tab and the text. The tests compare these texts literally, so
        // a change here must be made in the expectations too.
        writeLib("messages_qt", "77\tnothing picked\n1481\tno tangent\n");
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    std::vector<C_line_geometry> lines() const
    {
        // Collects in the group's order and skips other types, so the circles a test adds itself
        // don't count as drawn lines.
        std::vector<C_line_geometry> found;
        C_group_iterator members(database->getHotGroup());
        while (C_geometric *element = members.next())
            if (element->type() == typeLine)
                found.push_back(static_cast<CLINE *>(element)->getGeometry());
        return found;
    }

    C_scripted_shell shell;
    C_asm_data data;
};

// Circle A of radius 1 about the origin, circle B of radius 2 about (10, 0) unless a case says
// otherwise: the outer tangents touch at the angle whose cosine is -0.1 from both centres, the
// inner ones at +-0.3 from A's centre and opposite from B's.
TEST_F(TangentStepsTest, PickPointsChooseTheTangentBetweenTwoCircles)
{
    // Sines belonging to the cosines: (1 - 2) / 10 = -0.1 gives the root of 0.99 for the outer
    // tangents, (1 + 2) / 10 = 0.3 the root of 0.91 for the inner ones.
    const double s99 = std::sqrt(0.99), s91 = std::sqrt(0.91);
    struct Case
    {
        const char *name;
        C_arc_geometry a, b;
        C_point pickA, pickB;
        short answer;
        // End order matters, since p1 and p2 are compared separately: outer tangents start on the
        // smaller circle, inner ones here on B. Empty means nothing may be drawn.
        std::optional<C_line_geometry> line;
        // Null demands silence, not just any outcome: the tangent that misses the arc is refused
        // with 1 and no message.
        const char *message;
    };
    const C_arc_geometry one({0, 0}, 1, 0, 2 * pi), two({10, 0}, 2, 0, 2 * pi);
    const Case cases[] = {
        {"outer above", one, two, {0, 1}, {10, 2}, 0,
         C_line_geometry({-0.1, s99}, {9.8, 2 * s99}), nullptr},
        {"outer below", one, two, {0, -1}, {10, -2}, 0,
         C_line_geometry({-0.1, -s99}, {9.8, -2 * s99}), nullptr},
        // the larger circle picked first: still from the smaller one, on the cursor's side
        {"outer, larger first", two, one, {10, 2}, {0, 1}, 0,
         C_line_geometry({-0.1, s99}, {9.8, 2 * s99}), nullptr},
        // the way between the picks crosses the centre line between the centres
        {"inner", one, two, {0, 1}, {10, -2}, 0,
         C_line_geometry({9.4, -2 * s91}, {0.3, s91}), nullptr},
        {"inner, other side", one, two, {0, -1}, {10, 2}, 0,
         C_line_geometry({9.4, 2 * s91}, {0.3, -s91}), nullptr},
        // touching from outside: the outer tangents remain, cos = -1/3
        {"touching, outer", one, C_arc_geometry({3, 0}, 2, 0, 2 * pi), {0, 1}, {3, 2}, 0,
         C_line_geometry({-1.0 / 3, std::sqrt(8.0) / 3}, {3 - 2.0 / 3, 2 * std::sqrt(8.0) / 3}),
         nullptr},
        {"touching, inner", one, C_arc_geometry({3, 0}, 2, 0, 2 * pi), {0, 1}, {3, -2}, 1,
         std::nullopt, "no tangent"},
        {"overlapping, inner", one, C_arc_geometry({2, 0}, 2, 0, 2 * pi), {0, 1}, {2, -2}, 1,
         std::nullopt, "no tangent"},
        {"nested", one, C_arc_geometry({0.5, 0}, 3, 0, 2 * pi), {0, 1}, {0.5, 3}, 1,
         std::nullopt, "no tangent"},
        {"concentric", one, C_arc_geometry({0, 0}, 2, 0, 2 * pi), {0, 1}, {0, 2}, 1,
         std::nullopt, "no tangent"},
        // the upper half of A: the lower tangent would touch it off the arc
        {"off the arc", C_arc_geometry({0, 0}, 1, 0, pi), two, {0, -1}, {10, -2}, 1,
         std::nullopt, nullptr},
        {"on the arc", C_arc_geometry({0, 0}, 1, 0, pi), two, {0, 1}, {10, 2}, 0,
         C_line_geometry({-0.1, s99}, {9.8, 2 * s99}), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The shell and the data are shared by all cases, so both are emptied and the drawing
        // renewed; otherwise lines, messages or picks of the previous case would be counted again.
        newDrawing();
        shell.messages.clear();
        data.clear();
        auto *a = new CARC(c.a);
        auto *b = new CARC(c.b);
        database->add(a);
        database->add(b);
        data.pushPoint(c.pickA).pushPoint(c.pickB);
        data.appendElement(a);
        data.appendElement(b);

        A_tangent_2_circles step;
        EXPECT_EQ(step.DoIt(&data, c.pickB, 0), c.answer);

        const std::vector<C_line_geometry> made = lines();
        // Has to be an ASSERT, because made[0] is read next. A mismatch ends the whole test,
        // leaving later cases unrun.
        ASSERT_EQ(made.size(), c.line ? 1u : 0u);
        if (c.line) {
            expectNear(made[0].p1, c.line->p1);
            expectNear(made[0].p2, c.line->p2);
            EXPECT_EQ(data.getPointCount(), 0);
        }
        EXPECT_EQ(shell.messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(TangentStepsTest, MissingCircleIsReportedAndTheInputCleared)
{
    auto *a = new CARC(C_point(0, 0), 1);
    database->add(a);
    data.pushPoint({0, 1}).pushPoint({5, 5});
    // Two points but only one element: the second pick met nothing.
    data.appendElement(a);
    A_tangent_2_circles step;
    // Unlike the refusals in the table above, which answer 1, this answers 0, with the message
    // given and the points gone.
    EXPECT_EQ(step.DoIt(&data, {5, 5}, 0), 0);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(shell.messages, std::vector<std::string>{"nothing picked"});
    EXPECT_EQ(data.getPointCount(), 0);
}

} // namespace
