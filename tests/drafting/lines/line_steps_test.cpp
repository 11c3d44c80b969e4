#include "inputs/line_previews.h"
#include "drafting/lines/line_steps.h"

#include "inputs/point_input.h"

#include "controller/asm_data.h"
#include "database/group.h"
#include "devices/key_codes.h"
#include "elements/construction_line.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "settings/axonometry.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"
#include "support/angles.h"
#include "support/point_checks.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr short keyCode = 'x';

void expectLine(const C_line_geometry &actual, const C_point &p1, const C_point &p2)
{
    SCOPED_TRACE("line");
    expectNear(actual.p1, p1);
    expectNear(actual.p2, p2);
}

class LineStepsTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "14\tcorners\n16\ttoo few corners\n292\tcoincide\n"
                                "767\tno bisector\n");
        newDrawing();
    }
    void TearDown() override
    {
        setMainDisplay(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    // The geometries of the drawing's elements of the type, oldest first.
    std::vector<C_line_geometry> linesOfType(int type) const
    {
        std::vector<C_line_geometry> lines;
        C_group_iterator members(database->getHotGroup());
        while (C_geometric *element = members.next())
            if (element->type() == type)
                lines.push_back(static_cast<CLINE *>(element)->getGeometry());
        return lines;
    }
    std::vector<C_line_geometry> lines() const { return linesOfType(typeLine); }
    int elementCount() const
    {
        int count = 0;
        C_group_iterator members(database->getHotGroup());
        while (members.next())
            ++count;
        return count;
    }

    // A line of the drawing that the end-point rule may pick.
    CLINE *addLine(const C_point &p1, const C_point &p2)
    {
        auto *line = new CLINE(p1, p2);
        database->add(line);
        return line;
    }

    C_scripted_shell shell;
    C_asm_data data;
};

// ---- lines and construction lines ----

TEST_F(LineStepsTest, LineEndsWhereTheInputCodeSaysAndPointZeroTakesTheEnd)
{
    struct Case
    {
        const char *name;
        short code;
        bool rotated;
        C_point pushed;
        C_point cursor;
        bool pickCrossedLine;
        bool pickOffLine;
        C_point expectedEnd;
    };
    const Case cases[] = {
        {"typed point", keyCode, true, {7, 3}, {1, 1}, false, false, {7, 3}},
        {"grid point, unrotated", inputCodeGridPoint, false, {7, 3}, {1, 1}, false, false, {7, 3}},
        // 5 along 30 degrees and 1 across binds onto the 30-degree axis through the start.
        {"grid point, rotated", inputCodeGridPoint, true, along(30 * degree, 5) + along(120 * degree, 1),
         {1, 1}, false, false, along(30 * degree, 5)},
        // The line towards the cursor (8, 0) meets the vertical line x = 5 at (5, 0); the
        // vertical x = 2 lies farther from the cursor.
        {"element crossed", inputCodeElement, false, {8, 0}, {8, 0}, true, false, {5, 0}},
        // The crossings of the carriers count too; a parallel picked line has none, so the
        // end is the picked line's point nearest to the cursor.
        {"element not crossed", inputCodeElement, false, {3, 0}, {3, 0}, false, true, {5, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        if (c.rotated)
            settings().setCoordRotation(30 * degree);
        else
            settings().clearCoordRotation();
        data.clear();
        data.pushPoint({0, 0}).pushPoint(c.pushed);
        if (c.pickCrossedLine) {
            addLine({2, -5}, {2, 5});
            data.appendElement(addLine({5, -5}, {5, 5}));
        }
        if (c.pickOffLine)
            data.appendElement(addLine({5, 2}, {9, 2}));

        A_create_line step;
        EXPECT_EQ(step.DoIt(&data, c.cursor, c.code), 0);

        const std::vector<C_line_geometry> made = lines();
        ASSERT_FALSE(made.empty());
        expectLine(made.back(), c.expectedEnd, {0, 0});
        expectNear(*data.getPoint(0), c.expectedEnd);
    }
}

// In a rotated system a chain runs along the rotated axes: each grid point is bound to them
// about the previous end, and that bound end starts the next line.
TEST_F(LineStepsTest, ChainContinuesFromTheBoundEndPoint)
{
    settings().setCoordRotation(30 * degree);
    A_create_line step;
    const C_point first = along(30 * degree, 10);
    data.pushPoint({0, 0}).pushPoint(first + along(120 * degree, 0.5));
    ASSERT_EQ(step.DoIt(&data, {}, inputCodeGridPoint), 0);
    data.pushPoint(first + along(120 * degree, 4) + along(30 * degree, 0.5));
    ASSERT_EQ(step.DoIt(&data, {}, inputCodeGridPoint), 0);

    const std::vector<C_line_geometry> made = lines();
    ASSERT_EQ(made.size(), 2u);
    expectLine(made[0], first, {0, 0});
    expectLine(made[1], first + along(120 * degree, 4), first);
}

TEST_F(LineStepsTest, CoincidentEndMakesNoLine)
{
    for (short code : {keyCode, inputCodeGridPoint}) {
        data.clear();
        data.pushPoint({1, 2}).pushPoint({1, 2});
        A_create_line line;
        EXPECT_EQ(line.DoIt(&data, {}, code), 1);
        A_create_construction_line construction;
        EXPECT_EQ(construction.DoIt(&data, {}, code), 1);
    }
    EXPECT_EQ(elementCount(), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>(4, "coincide"));
}

TEST_F(LineStepsTest, ConstructionLineRunsThroughBothPointsAndIsDrawnAtOnce)
{
    C_recording_display canvas;
    canvas.window = C_box(-10, -10, 110, 110);
    setMainDisplay(&canvas);
    settings().setShowAuxiliary(1);
    data.pushPoint({1, 1}).pushPoint({4, 5});
    A_create_construction_line step;
    EXPECT_EQ(step.DoIt(&data, {}, keyCode), 0);

    const std::vector<C_line_geometry> made = linesOfType(typeConstructionLine);
    ASSERT_EQ(made.size(), 1u);
    // The line keeps the direction end to start; the drawing clips its points to the area.
    const C_line_geometry &g = made[0];
    EXPECT_NEAR((g.p1 - g.p2).cross(C_point(-3, -4)), 0.0, 1e-9);
    EXPECT_GT((g.p1 - g.p2).dot(C_point(3, 4)), 0.0);
    EXPECT_TRUE(lines().empty());
    ASSERT_FALSE(canvas.lines.empty());
    EXPECT_EQ(canvas.lines.front().find("setColor"), 0u);
    EXPECT_NE(canvas.lines.front().find("mode 0"), std::string::npos);
}

// ---- the arrow chain ----

TEST_F(LineStepsTest, ArrowChainEndsInBarbsWhenTheLastPointIsRepeated)
{
    A_create_polyline_with_arrow step;
    data.pushPoint({0, 0}).pushPoint({10, 0});
    ASSERT_EQ(step.DoIt(&data, {}, keyCode), 0);
    data.pushPoint({10, 10});
    ASSERT_EQ(step.DoIt(&data, {}, keyCode), 0);
    data.pushPoint({10, 10});
    EXPECT_EQ(step.DoIt(&data, {}, keyCode), 1);

    const std::vector<C_line_geometry> made = lines();
    ASSERT_EQ(made.size(), 4u);
    expectLine(made[0], {10, 0}, {0, 0});
    expectLine(made[1], {10, 10}, {10, 0});
    // The last line points up, so the barbs point down from its end, 0.14 rad to either side.
    const C_point tip(10, 10);
    const double back = 270 * degree;
    expectLine(made[2], tip + along(back + 0.14, 3.75), tip);
    expectLine(made[3], tip + along(back - 0.14, 3.75), tip);
    EXPECT_TRUE(shell.messages.empty());

    // The arrowhead closed the chain: the same point again is a coincidence, not a second head.
    data.clear();
    data.pushPoint({10, 10}).pushPoint({10, 10});
    EXPECT_EQ(step.DoIt(&data, {}, keyCode), 1);
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"coincide"});
}

TEST_F(LineStepsTest, ArrowChainRefusesTheFirstPointRepeated)
{
    A_create_polyline_with_arrow step;
    data.pushPoint({3, 4}).pushPoint({3, 4});
    EXPECT_EQ(step.DoIt(&data, {}, keyCode), 1);
    EXPECT_EQ(elementCount(), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"coincide"});
}

// ---- a line out of a construction line ----

class ConvertConstructionLineTest : public LineStepsTest
{
protected:
    void SetUp() override
    {
        LineStepsTest::SetUp();
        settings().getDrawingArea()->set(0, 0, 100, 100);
        settings().setShowAuxiliary(1);
        horizontal = new C_construction_line(C_point(20, 50), C_point(40, 50));
        database->add(horizontal);
        for (double x : {30.0, 60.0})
            database->add(new C_construction_line(C_point(x, 10), C_point(x, 20)));
    }

    // The line made from the horizontal construction line picked with the cursor, its ends in
    // ascending x.
    std::vector<C_line_geometry> convertAt(const C_point &cursor)
    {
        data.pushPoint(cursor);
        data.appendElement(horizontal);
        A_convert_construction_line step;
        EXPECT_EQ(step.DoIt(&data, cursor, inputCodeElement), 0);
        std::vector<C_line_geometry> made = lines();
        for (C_line_geometry &g : made)
            if (g.p1.x > g.p2.x)
                std::swap(g.p1, g.p2);
        return made;
    }

    C_construction_line *horizontal = nullptr;
};

TEST_F(ConvertConstructionLineTest, PieceBetweenTheTwoCrossingsNearestTheCursor)
{
    const std::vector<C_line_geometry> made = convertAt({45, 52});
    ASSERT_EQ(made.size(), 1u);
    expectLine(made[0], {30, 50}, {60, 50});
    EXPECT_EQ(linesOfType(typeConstructionLine).size(), 3u);
}

TEST_F(ConvertConstructionLineTest, PieceFromTheAreaBorderToTheFirstCrossing)
{
    const std::vector<C_line_geometry> made = convertAt({80, 49});
    ASSERT_EQ(made.size(), 1u);
    expectLine(made[0], {60, 50}, {100, 50});
}

TEST_F(ConvertConstructionLineTest, NothingPickedMakesNothing)
{
    data.pushPoint({45, 50});
    A_convert_construction_line step;
    EXPECT_EQ(step.DoIt(&data, {45, 50}, inputCodeElement), 0);
    EXPECT_TRUE(lines().empty());
}

// ---- the bisector ----

class BisectorTest : public LineStepsTest
{
protected:
    // Picks the x axis at (5, 0) and the y axis at (0, 5): their bisector runs at 45 degrees
    // through the origin.
    short pickAxes()
    {
        data.pushPoint({5, 0});
        data.appendElement(addLine({-10, 0}, {10, 0}));
        data.pushPoint({0, 5});
        data.appendElement(addLine({0, -10}, {0, 10}));
        return A_compute_bisector().DoIt(&data, {0, 5}, inputCodeElement);
    }
};

TEST_F(BisectorTest, StartAndEndAreTheFeetOfTheTwoPoints)
{
    ASSERT_EQ(pickAxes(), 0);
    ASSERT_EQ(data.getPointCount(), 4);
    expectNear(*data.getPoint(0), {0, 0});
    const C_point far = *data.getPoint(1);
    EXPECT_NEAR(far.x, far.y, 1e-9);
    EXPECT_GT(far.x, 0.0);

    data.pushPoint({3, 4});
    EXPECT_EQ(A_set_bisector_start().DoIt(&data, {3, 4}, keyCode), 0);
    expectNear(*data.getPoint(0), {3.5, 3.5});
    EXPECT_EQ(data.getValue(), 0.0);

    data.pushPoint({8, 6});
    EXPECT_EQ(A_create_bisector().DoIt(&data, {8, 6}, keyCode), 0);
    const std::vector<C_line_geometry> made = lines();
    ASSERT_EQ(made.size(), 3u);
    expectLine(made.back(), {3.5, 3.5}, {7, 7});
    EXPECT_EQ(data.getPointCount(), 0);
    EXPECT_EQ(data.getValue(), 0.0);
}

TEST_F(BisectorTest, ElementButtonEndsTheLineOnThePickedElement)
{
    ASSERT_EQ(pickAxes(), 0);
    data.pushPoint({0, 0});
    EXPECT_EQ(A_set_bisector_start().DoIt(&data, {0, 0}, keyCode), 0);
    // The start on the lines' crossing tells the rubber band to use the far point.
    EXPECT_EQ(data.getValue(), 1.0);

    data.pushPoint({9, 9});
    data.appendElement(addLine({6, 0}, {6, 10}));
    EXPECT_EQ(A_create_bisector().DoIt(&data, {9, 9}, inputCodeElement), 0);
    expectLine(lines().back(), {0, 0}, {6, 6});
}

TEST_F(BisectorTest, RefusedCases)
{
    // Parallel lines have no bisector.
    data.pushPoint({5, 0});
    data.appendElement(addLine({0, 0}, {10, 0}));
    data.pushPoint({5, 3});
    data.appendElement(addLine({0, 3}, {10, 3}));
    EXPECT_EQ(A_compute_bisector().DoIt(&data, {5, 3}, inputCodeElement), 1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"no bisector"});

    // An end on the start is no line.
    data.clear();
    ASSERT_EQ(pickAxes(), 0);
    data.pushPoint({2, 2});
    ASSERT_EQ(A_set_bisector_start().DoIt(&data, {2, 2}, keyCode), 0);
    data.pushPoint({4, 0});
    EXPECT_EQ(A_create_bisector().DoIt(&data, {4, 0}, keyCode), 1);
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_EQ(shell.messages.back(), "coincide");
    EXPECT_EQ(data.getPointCount(), 0);
}

// ---- rectangles ----

TEST_F(LineStepsTest, RectangleSidesFollowTheModeAndKeepTheFirstSideHorizontal)
{
    struct Case
    {
        const char *name;
        int mode;
        C_point opposite;
        std::vector<C_line_geometry> sides;
    };
    // Flat diagonal (4, 2): c1 = (4, 0), c3 = (0, 2). A steep diagonal (2, 4) would put c1 on
    // the vertical; it is exchanged with c3, so that c1 = (2, 0) again lies on the horizontal.
    const Case cases[] = {
        {"all, flat", 0, {4, 2}, {{{4, 0}, {0, 0}}, {{4, 2}, {4, 0}}, {{0, 2}, {4, 2}}, {{0, 0}, {0, 2}}}},
        {"all, steep", 0, {2, 4}, {{{2, 0}, {0, 0}}, {{2, 4}, {2, 0}}, {{0, 4}, {2, 4}}, {{0, 0}, {0, 4}}}},
        {"first two, steep", 1, {2, 4}, {{{2, 0}, {0, 0}}, {{2, 4}, {2, 0}}}},
        {"last two, flat", 2, {4, 2}, {{{0, 2}, {4, 2}}, {{0, 0}, {0, 2}}}},
        {"unknown mode", 3, {4, 2}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        settings().setRectangleMode(c.mode);
        data.clear();
        data.pushPoint({0, 0}).pushPoint(c.opposite);
        EXPECT_EQ(A_create_rectangle().DoIt(&data, {}, keyCode), 0);
        const std::vector<C_line_geometry> made = lines();
        ASSERT_EQ(made.size(), c.sides.size());
        for (size_t k = 0; k < made.size(); ++k)
            expectLine(made[k], c.sides[k].p1, c.sides[k].p2);
    }
}

TEST_F(LineStepsTest, RectangleCornersFollowTheRotatedAxesAndTheAxonometricPlane)
{
    // Rotated by 30 degrees: the sides run along 30 and 120 degrees; neither neighbour of c0 is
    // on its horizontal, so the exchange always takes place.
    settings().setCoordRotation(30 * degree);
    const C_point diagonal = along(30 * degree, 4) + along(120 * degree, 2);
    std::array<C_point, 4> c = rectangleCorners({0, 0}, diagonal);
    expectNear(c[1], along(120 * degree, 2));
    expectNear(c[3], along(30 * degree, 4));

    // In the axonometric mode every side runs along an axis of the current plane: seen in the
    // plane's coordinates, each side changes only one of them.
    settings().clearCoordRotation();
    axonometry().setMode(1);
    const int plane = axonometry().getPlane();
    c = rectangleCorners({1, 1}, {7, 5});
    expectNear(c[2], {7, 5});
    for (int k = 0; k < 4; ++k) {
        const C_point side = axonometry().viewToPlane(c[(k + 1) % 4], plane) -
                             axonometry().viewToPlane(c[k], plane);
        EXPECT_NEAR(std::min(std::abs(side.x), std::abs(side.y)), 0.0, 1e-9) << k;
        EXPECT_GT(std::max(std::abs(side.x), std::abs(side.y)), 0.1) << k;
    }
}

TEST_F(LineStepsTest, RectangleWithoutDiagonalIsRefused)
{
    data.pushPoint({2, 2}).pushPoint({2, 2});
    EXPECT_EQ(A_create_rectangle().DoIt(&data, {}, keyCode), 1);
    EXPECT_EQ(elementCount(), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"coincide"});
}

// ---- regular polygons ----

TEST_F(LineStepsTest, CornerCountIsAskedWithSixOfferedAndARefusedOneKeepsTheLast)
{
    struct Case
    {
        const char *name;
        const char *answer; // null: cancelled
        int count;
        short result;
    };
    const Case cases[] = {
        {"five", "5", 5, 0},
        {"three", "3", 3, 0},
        // A refused count leaves the last good one.
        {"two", "2", 4, 1},
        {"zero", "0", 4, 1},
        {"negative", "-2", 4, 1},
        {"too many to draw", "1001", 4, 1},
        {"not a number", "viele", 4, 1},
        {"cancelled: no polygon, the next point is a centre", nullptr, 4, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shell.messages.clear();
        shell.defaults.clear();
        pointerModifier().polygonSideCount = 4;
        if (c.answer)
            shell.answer(c.answer);
        else
            shell.cancel();
        EXPECT_EQ(A_ask_polygon_corners().DoIt(&data, {}, keyCode), c.result);
        EXPECT_EQ(pointerModifier().polygonSideCount, c.count);
        EXPECT_EQ(shell.defaults, std::vector<std::string>{"6"});
        EXPECT_EQ(shell.messages, c.result == 1 && c.answer
                                      ? std::vector<std::string>{"too few corners"}
                                      : std::vector<std::string>{});
    }
}

// Counts what reaches the canvas: the marker draws two segments and a circle.
class C_counting_display : public C_display
{
public:
    int segments = 0;
    int arcs = 0;
    void segment(const C_line_geometry &, const C_pen_record &, T_drawmode) override
    {
        ++segments;
    }
    void arc(const C_arc_geometry &, const C_pen_record &, T_drawmode) override { ++arcs; }
};

TEST_F(LineStepsTest, HexagonStartsAtThePickedCornerAndMarksItsCentre)
{
    C_counting_display canvas;
    setMainDisplay(&canvas);
    settings().setShowAuxiliary(0);
    pointerModifier().polygonSideCount = 6;
    const C_point centre(5, 5);
    data.pushPoint(centre).pushPoint(centre + C_point(10, 0));
    EXPECT_EQ(A_create_polygon().DoIt(&data, {}, keyCode), 0);

    const std::vector<C_line_geometry> made = lines();
    ASSERT_EQ(made.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        expectLine(made[i], centre + along((i + 1) * 60 * degree, 10),
                   centre + along(i * 60 * degree, 10));
    }
    C_group_iterator members(database->getHotGroup());
    auto *marker = dynamic_cast<C_point_marker *>(members.next());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getPosition(), centre);
    EXPECT_TRUE(marker->isAuxiliary());
    EXPECT_EQ(canvas.segments, 6);
    EXPECT_EQ(canvas.arcs, 0);
    EXPECT_EQ(data.getPointCount(), 0);

    // With auxiliary elements shown the centre's marker is drawn too.
    settings().setShowAuxiliary(1);
    pointerModifier().polygonSideCount = 3;
    data.pushPoint(centre).pushPoint(centre + C_point(0, 4));
    EXPECT_EQ(A_create_polygon().DoIt(&data, {}, keyCode), 0);
    EXPECT_EQ(lines().size(), 9u);
    EXPECT_EQ(canvas.segments, 6 + 2 + 3);
    EXPECT_EQ(canvas.arcs, 1);
}

TEST_F(LineStepsTest, AxonometricPolygonLiesInTheCurrentPlane)
{
    axonometry().setMode(1);
    const int plane = axonometry().getPlane();
    pointerModifier().polygonSideCount = 4;
    const C_point centre(1, 1);
    const C_point first = axonometry().planeToView({6, 1}, plane);
    data.pushPoint(centre).pushPoint(first);
    EXPECT_EQ(A_create_polygon().DoIt(&data, {}, keyCode), 0);

    // A square of radius 5 about the centre in the plane's coordinates.
    const C_point planeCentre = axonometry().viewToPlane(centre, plane);
    const std::vector<C_line_geometry> made = lines();
    ASSERT_EQ(made.size(), 4u);
    expectNear(made[0].p2, first);
    for (const C_line_geometry &side : made) {
        const C_point a = axonometry().viewToPlane(side.p1, plane) - planeCentre;
        const C_point b = axonometry().viewToPlane(side.p2, plane) - planeCentre;
        EXPECT_NEAR(a.length(), b.length(), 1e-9);
        EXPECT_NEAR(a.dot(b), 0.0, 1e-9);
    }
}

TEST_F(LineStepsTest, PolygonWithoutRadiusMakesNothing)
{
    data.pushPoint({2, 2}).pushPoint({2, 2});
    EXPECT_EQ(A_create_polygon().DoIt(&data, {}, keyCode), 1);
    EXPECT_EQ(elementCount(), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"coincide"});
}

} // namespace
