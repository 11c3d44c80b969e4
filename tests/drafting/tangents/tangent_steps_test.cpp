#include "drafting/tangents/tangent_steps.h"

#include "controller/asm_data.h"
#include "database/group.h"
#include "database/update_list.h"
#include "devices/key_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "elements/tangent_line.h"
#include "support/point_checks.h"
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

class TangentStepsTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "77\tnothing picked\n78\tinside\n79\tno circle\n1481\tno tangent\n");
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    std::vector<C_line_geometry> lines() const
    {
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
    const double s99 = std::sqrt(0.99), s91 = std::sqrt(0.91);
    struct Case
    {
        const char *name;
        C_arc_geometry a, b;
        C_point pickA, pickB;
        short answer;
        std::optional<C_line_geometry> line;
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
    data.appendElement(a);
    A_tangent_2_circles step;
    EXPECT_EQ(step.DoIt(&data, {5, 5}, 0), 0);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(shell.messages, std::vector<std::string>{"nothing picked"});
    EXPECT_EQ(data.getPointCount(), 0);
}

// A circle of radius 3 about the origin seen from (5, 0): the tangents touch at (1.8, +-2.4).
TEST_F(TangentStepsTest, TangentFromAPointTouchesOnThePickedSideAndFollowsTheCircle)
{
    struct Case
    {
        const char *name;
        C_arc_geometry arc;
        C_point pick, through;
        short code;
        short answer;
        std::optional<C_point> touch;
        const char *prompt;
    };
    const C_arc_geometry circle({0, 0}, 3, 0, 2 * pi);
    const Case cases[] = {
        {"picked above", circle, {0, 3}, {5, 0}, 0, 0, C_point(1.8, 2.4), nullptr},
        {"picked below", circle, {0, -3}, {5, 0}, 0, 0, C_point(1.8, -2.4), nullptr},
        // a right click put the line under the through point in front of the list
        {"right click on a line", circle, {0, 3}, {5, 0}, inputCodeElement, 0, C_point(1.8, 2.4),
         nullptr},
        // the lower right quarter: the upper point, nearer the pick, is off the arc
        {"other point off the arc", C_arc_geometry({0, 0}, 3, -pi / 2, pi / 2), {0, 3}, {5, 0}, 0,
         0, C_point(1.8, -2.4), nullptr},
        {"both off the arc", C_arc_geometry({0, 0}, 3, pi / 2, pi / 2), {0, 3}, {5, 0}, 0, 1,
         std::nullopt, nullptr},
        {"through point inside", circle, {0, 3}, {1, 0}, 0, 1, std::nullopt, "inside"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        shell.prompts.clear();
        data.clear();
        auto *arc = new CARC(c.arc);
        database->add(arc);
        data.pushPoint(c.pick).pushPoint(c.through);
        data.appendElement(arc);
        if (c.code == inputCodeElement) {
            auto *line = new CLINE(C_point(5, -1), C_point(5, 1));
            database->add(line);
            data.getElementList()->insert(line);
        }

        A_tangent_point step;
        EXPECT_EQ(step.DoIt(&data, c.through, c.code), c.answer);

        const std::vector<C_line_geometry> made = lines();
        const size_t before = c.code == inputCodeElement ? 1 : 0;
        ASSERT_EQ(made.size(), before + (c.touch ? 1 : 0));
        if (c.touch) {
            expectNear(made.back().p1, *c.touch);
            expectNear(made.back().p2, c.through);
            EXPECT_TRUE(arc->hasRelation(-24));
            // the tangent follows the circle moved up by 1: it touches it from the same point
            C_matrix up;
            up.setTranslation(C_point(0, 1));
            arc->transform(up);
            C_update_list(arc).actualize();
            const C_line_geometry moved = lines().back();
            EXPECT_NEAR(moved.p1.distance(C_point(0, 1)), 3.0, 1e-9);
            EXPECT_NEAR((moved.p2 - moved.p1).dot(moved.p1 - C_point(0, 1)), 0.0, 1e-9);
            expectNear(moved.p2, c.through);
        }
        EXPECT_EQ(shell.prompts,
                  c.prompt ? std::vector<std::string>{c.prompt} : std::vector<std::string>{});
    }
}

TEST_F(TangentStepsTest, TangentWithoutACircleAsksForOne)
{
    data.pushPoint({0, 3}).pushPoint({5, 0});
    A_tangent_point step;
    EXPECT_EQ(step.DoIt(&data, {5, 0}, 0), 1);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(shell.prompts, std::vector<std::string>{"no circle"});
}

// A circle of radius 2 about the origin; the picked line moves along its foot's direction until
// it touches, its direction and length kept.
TEST_F(TangentStepsTest, MadeTangentLineMovesToTouchTheCircle)
{
    struct Case
    {
        const char *name;
        C_line_geometry line, expected;
    };
    const double s2 = std::sqrt(2.0);
    const Case cases[] = {
        {"outside", {{-5, 3}, {5, 3}}, {{-5, 2}, {5, 2}}},
        {"crossing", {{-5, 1}, {5, 1}}, {{-5, 2}, {5, 2}}},
        {"crossing below", {{-5, -1}, {5, -1}}, {{-5, -2}, {5, -2}}},
        // the foot (2, 2) goes to the touching point (r, r) / sqrt 2
        {"slanted", {{4, 0}, {0, 4}}, {{2 + s2, s2 - 2}, {s2 - 2, 2 + s2}}},
        {"through the centre", {{-5, 0}, {5, 0}}, {{-5, 0}, {5, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        data.clear();
        auto *arc = new CARC(C_point(0, 0), 2);
        auto *line = new CLINE(c.line.p1, c.line.p2);
        database->add(arc);
        database->add(line);
        data.pushPoint({0, 2}).pushPoint(c.line.p1);
        data.appendElement(arc);
        data.appendElement(line);

        A_make_tangent step;
        EXPECT_EQ(step.DoIt(&data, c.line.p1, 0), 0);
        expectNear(line->getGeometry().p1, c.expected.p1);
        expectNear(line->getGeometry().p2, c.expected.p2);
    }
}

TEST_F(TangentStepsTest, MadeTangentWithoutALineAsksAgain)
{
    auto *arc = new CARC(C_point(0, 0), 2);
    database->add(arc);
    data.pushPoint({0, 2});
    data.appendElement(arc);
    A_make_tangent step;
    EXPECT_EQ(step.DoIt(&data, {0, 2}, 0), 1);
    EXPECT_EQ(shell.prompts, std::vector<std::string>{"nothing picked"});
}

} // namespace
