#include "elements/construct_helper.h"

#include "elements/arc.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// Nominal width 10 and bend factor 1.5 in user units; unit factor x scale = 2, so the walls lie
// 2.5 and the bend centre 7.5 drawing units from the centre line.
class ConstructHelperTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        settings().setPipeNominalWidth(10);
        settings().setPipeBendFactor(1.5);
        settings().setUnitFactor(0.5);
        settings().getCurrentAttributes()->scale = 4;
        settings().setOffsetDistance(7);
    }
    void TearDown() override
    {
        resetConstructHelper();
        TempInstallation::TearDown();
    }

    static std::string number(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", std::abs(v) < 5e-4 ? 0.0 : v);
        return text;
    }
    static std::string text(C_point p) { return number(p.x) + "," + number(p.y); }

    // The elements made, as "L p1 p2" and "A centre radius start span", centre lines marked
    // with "c" (line type 2); the list is emptied.
    static std::vector<std::string> made(C_element_list &output)
    {
        std::vector<std::string> out;
        while (C_geometric *e = output.get()) {
            std::unique_ptr<C_geometric> owned(e);
            auto *attributed = static_cast<C_attr_geometric *>(e);
            const std::string kind = attributed->getLineType() == 2 ? "c" : "";
            if (auto *line = dynamic_cast<CLINE *>(e)) {
                const C_line_geometry &g = line->getGeometry();
                out.push_back(kind + "L " + text(g.p1) + " " + text(g.p2));
            } else if (auto *arc = dynamic_cast<CARC *>(e)) {
                const C_arc_geometry &g = arc->getGeometry();
                out.push_back(kind + "A " + text(g.cp) + " " + number(g.rad) + " " +
                              number(g.start) + " " + number(g.span));
            }
        }
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST_F(ConstructHelperTest, EveryOperationGivesTheOffsetDistanceBack)
{
    C_construct_helper &h = constructHelper();
    const std::vector<std::function<void(C_element_list &)>> operations = {
        [&](C_element_list &o) { h.makeSideParallels({0, 0}, {50, 0}, o); },
        [&](C_element_list &o) { h.makeBend(0, {0, 0}, {10, 10}, o); },
        [&](C_element_list &o) { h.makeBendAbout({0, 0}, {10, 0}, {0, 10}, o); },
        [&](C_element_list &o) {
            C_point p2(100, 0), p3(100, 100);
            h.makeBendCorner({0, 0}, p2, p3, o);
        },
        [&](C_element_list &o) {
            C_point p2(100, 0), p3(100, 100);
            h.makeMitreCorner({0, 0}, p2, p3, o);
        },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        C_element_list output;
        operations[i](output);
        EXPECT_FALSE(made(output).empty()) << i;
        EXPECT_EQ(settings().getOffsetDistanceValue(), 7) << i;
    }
}

TEST_F(ConstructHelperTest, StraightPipeIsTwoWallsAndTheCentreLineWhileTheSwitchIsOn)
{
    constructHelper().setPen(0x103);
    C_element_list output;
    constructHelper().makeSideParallels({0, 0}, {50, 0}, output);
    ASSERT_EQ(output.count(), 3);
    C_tlist_iterator<C_geometric> it(output);
    it.next();
    it.next();
    EXPECT_EQ(static_cast<C_attr_geometric *>(it.next())->getPen(), 3) << "its low byte";
    EXPECT_EQ(made(output), (Strings{"L 0.000,2.500 50.000,2.500", "L 0.000,-2.500 50.000,-2.500",
                                     "cL 0.000,0.000 50.000,0.000"}));

    constructHelper().setCentreLineSwitch(0);
    constructHelper().makeSideParallels({0, 0}, {50, 0}, output);
    EXPECT_EQ(made(output), (Strings{"L 0.000,2.500 50.000,2.500", "L 0.000,-2.500 50.000,-2.500"}));
}

TEST_F(ConstructHelperTest, BendTurnsTowardTheTargetAndLeftWhenTheTargetIsAhead)
{
    struct Case
    {
        double direction;
        C_point target;
        Strings bend;
    };
    const Case cases[] = {
        // Ahead on the direction line: the left centre, up to the target's direction from it.
        {0, {20, 0}, {"A 0.000,7.500 5.000 -1.571 1.212", "A 0.000,7.500 10.000 -1.571 1.212",
                      "cA 0.000,7.500 7.500 -1.571 1.212"}},
        {pi / 2, {0, 20}, {"A -7.500,0.000 5.000 0.000 1.212", "A -7.500,0.000 10.000 0.000 1.212",
                           "cA -7.500,0.000 7.500 0.000 1.212"}},
        // Left of the direction: counterclockwise about the left centre.
        {0, {20, 7.5}, {"A 0.000,7.500 5.000 -1.571 1.571", "A 0.000,7.500 10.000 -1.571 1.571",
                        "cA 0.000,7.500 7.500 -1.571 1.571"}},
        // Right of it: clockwise about the right centre.
        {0, {20, -7.5}, {"A 0.000,-7.500 5.000 1.571 -1.571", "A 0.000,-7.500 10.000 1.571 -1.571",
                         "cA 0.000,-7.500 7.500 1.571 -1.571"}},
    };
    for (const Case &c : cases) {
        C_element_list output;
        constructHelper().makeBend(c.direction, {0, 0}, c.target, output);
        EXPECT_EQ(made(output), c.bend) << c.direction << " " << text(c.target);
    }
}

TEST_F(ConstructHelperTest, ConstructionAngleSpansOneBendOnly)
{
    constructHelper().setAngle(pi / 6);
    C_element_list output;
    constructHelper().makeBend(0, {0, 0}, {20, 7.5}, output);
    EXPECT_EQ(made(output).back(), "cA 0.000,7.500 7.500 -1.571 0.524");
    EXPECT_EQ(constructHelper().getAngle(), 0);
    constructHelper().makeBend(0, {0, 0}, {20, 7.5}, output);
    EXPECT_EQ(made(output).back(), "cA 0.000,7.500 7.500 -1.571 1.571");
}

TEST_F(ConstructHelperTest, BendAboutACentreTakesAtMostHalfATurn)
{
    struct Case
    {
        C_point p, q;
        std::string centreArc;
    };
    const Case cases[] = {
        {{10, 0}, {0, 10}, "cA 0.000,0.000 10.000 0.000 1.571"},
        {{0, 10}, {10, 0}, "cA 0.000,0.000 10.000 0.000 1.571"},
        {{0, -10}, {-10, 0}, "cA 0.000,0.000 10.000 3.142 1.571"},
    };
    for (const Case &c : cases) {
        C_element_list output;
        constructHelper().makeBendAbout({0, 0}, c.p, c.q, output);
        EXPECT_EQ(made(output).back(), c.centreArc) << text(c.p) << " " << text(c.q);
    }
}

// The corner at p2 = (100, 0) of runs from p1 toward p3: what is made and where p2 and p3 are
// left for the next piece.
TEST_F(ConstructHelperTest, CornersRunStraightIntoTheBendOrTheMitre)
{
    using Corner = void (C_construct_helper::*)(C_point, C_point &, C_point &, C_element_list &);
    const Corner bend = &C_construct_helper::makeBendCorner;
    const Corner mitre = &C_construct_helper::makeMitreCorner;
    struct Case
    {
        const char *name;
        Corner corner;
        C_point p1, p3;
        Strings made;
        C_point p2After, p3After;
    };
    const Case cases[] = {
        {"bent quarter turn", bend, {0, 0}, {100, 100},
         // Straight to 7.5 before the corner, the bend ends 7.5 up the second leg.
         {"L 0.000,2.500 92.500,2.500", "L 0.000,-2.500 92.500,-2.500",
          "cL 0.000,0.000 92.500,0.000", "A 92.500,7.500 5.000 4.712 1.571",
          "A 92.500,7.500 10.000 4.712 1.571", "cA 92.500,7.500 7.500 4.712 1.571"},
         {100, 7.5}, {100, 100}},
        {"second leg shorter than the bend", bend, {0, 0}, {100, 3},
         {"L 0.000,2.500 92.500,2.500", "L 0.000,-2.500 92.500,-2.500",
          "cL 0.000,0.000 92.500,0.000", "A 92.500,7.500 5.000 4.712 1.030",
          "A 92.500,7.500 10.000 4.712 1.030", "cA 92.500,7.500 7.500 4.712 1.030"},
         {100, 3}, {100, 3}},
        // Nothing is made and the run starts again at p1.
        {"first leg shorter than the bend", bend, {95, 0}, {100, 100}, {}, {95, 0}, {95, 0}},
        {"bend without a corner", bend, {0, 0}, {100, 0},
         {"L 0.000,2.500 100.000,2.500", "L 0.000,-2.500 100.000,-2.500",
          "cL 0.000,0.000 100.000,0.000"},
         {100, 0}, {100, 0}},
        // The walls cut at the corners, the outer one closed across the corner; the second
        // piece starts square to the inner corner.
        {"mitred quarter turn", mitre, {0, 0}, {100, 100},
         {"L 0.000,2.500 97.500,2.500", "L 0.000,-2.500 102.500,-2.500",
          "cL 0.000,0.000 100.000,0.000", "L 102.500,-2.500 102.500,2.500",
          "cL 100.000,0.000 100.000,2.500"},
         {100, 2.5}, {100, 100}},
        {"second leg ending before the inner corner", mitre, {0, 0}, {100, 1},
         {"L 0.000,2.500 100.000,2.500", "L 0.000,-2.500 100.000,-2.500",
          "cL 0.000,0.000 100.000,0.000"},
         {100, 0}, {100, 0}},
    };
    for (const Case &c : cases) {
        C_point p2(100, 0), p3 = c.p3;
        C_element_list output;
        (constructHelper().*c.corner)(c.p1, p2, p3, output);
        EXPECT_EQ(made(output), c.made) << c.name;
        EXPECT_EQ(text(p2), text(c.p2After)) << c.name;
        EXPECT_EQ(text(p3), text(c.p3After)) << c.name;
    }
}

TEST_F(ConstructHelperTest, EndDirectionPointsIntoTheElementAtTheNearerEnd)
{
    struct Case
    {
        C_geometric *element;
        C_point pick;
        std::string end;
        double direction;
    };
    const auto at = [](double a) { return C_point().setPolar({}, 10, a); };
    CLINE line(C_point(0, 0), C_point(0, 10));
    CARC counter(C_arc_geometry({0, 0}, 10, 5, 4));
    CARC clockwise(C_arc_geometry({0, 0}, 10, -2, -1));
    CFILLET fillet;
    fillet.setGeometry(C_arc_geometry({0, 0}, 10, 5, 4));
    const Case cases[] = {
        {&line, {0, 1}, "0.000,0.000", pi / 2},
        {&line, {5, 5}, "0.000,10.000", -pi / 2},
        // Counterclockwise: a quarter turn ahead of the start (above a full turn it loses one),
        // a quarter turn behind the other end (left as it is).
        {&counter, at(5), text(at(5)), 5 + pi / 2 - 2 * pi},
        {&counter, at(9), text(at(9)), 9 - pi / 2},
        // Clockwise: the other way round; below a half turn back the angle gains a turn.
        {&clockwise, at(-2), text(at(-2)), -2 - pi / 2 + 2 * pi},
        {&clockwise, at(-3), text(at(-3)), -3 + pi / 2},
        // A fillet is no arc here: both values stay.
        {&fillet, at(5), "-1.000,-1.000", -9},
    };
    for (const Case &c : cases) {
        C_point end(-1, -1);
        double direction = -9;
        C_construct_helper::endDirection(c.element, c.pick, end, direction);
        EXPECT_EQ(text(end), c.end) << text(c.pick);
        EXPECT_NEAR(direction, c.direction, 1e-9) << text(c.pick);
    }
}

} // namespace
