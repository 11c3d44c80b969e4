/*
 * Runs command 195, which takes three picked lines and offers the circles touching them as
 * candidates held in the settings. The middle button steps through the candidates and a click puts
 * the shown one in the drawing. The tests follow that path and also leave it early, by restarting
 * the command or by picking lines that no circle can touch together, and check that the candidates
 * are gone afterwards.
 */
#include "drafting/tangents/tangent_circle_commands.h"

#include "support/command_run.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class TangentCircleCommandTest : public ExactClickRunTest
{
protected:
    TangentCircleCommandTest() : ExactClickRunTest({20, 814, 815, 829, 830, 909, 1490}) {}

    void addLine(double x1, double y1, double x2, double y2)
    {
        database->add(new CLINE(C_point(x1, y1), C_point(x2, y2)));
    }
    // The right triangle (0, 0), (40, 0), (0, 30): incircle radius 10, excircles 20, 30, 60.
    void pickTriangle()
    {
        addLine(0, 0, 40, 0);
        addLine(40, 0, 0, 30);
        addLine(0, 30, 0, 0);
        start(195);
        // Each click lies on one side and away from the corners, so that it can mean only one
        // line.
        click(20, 0);
        click(20, 15);
        click(0, 12);
    }
    double shownRadius()
    {
        // Needs a current candidate: the pointer is null when there are none and is not checked
        // here.
        return static_cast<CARC *>(settings().getCandidate())->getGeometry().rad;
    }
};

TEST_F(TangentCircleCommandTest, StepsThroughTheTouchingCirclesAndTakesTheShownOne)
{
    pickTriangle();
    ASSERT_EQ(state(), 3);
    // Four circles, each found in two opposite orientations.
    ASSERT_EQ(settings().getCandidateCount(), 8);
    C_geometric *first = settings().getCandidate();
    std::vector<double> radii;
    for (int i = 0; i < 8; ++i) {
        // Rounded to six decimals, so that computed radii can be compared exactly with whole
        // numbers.
        radii.push_back(std::round(shownRadius() * 1e6) / 1e6);
        key(middleButton);
        EXPECT_EQ(state(), 3);
    }
    EXPECT_EQ(settings().getCandidate(), first) << "after the last comes the first";
    std::sort(radii.begin(), radii.end());
    // The triangle has area 600 and half perimeter 60. That gives 600 / 60 = 10 for the incircle
    // and 600 / (60 - side) for the excircles: 20, 30 and 60 for the sides 30, 40 and 50.
    EXPECT_EQ(radii, (std::vector<double>{10, 10, 20, 20, 30, 30, 60, 60}));

    // One step on from the first candidate, so the test would notice if the click took the first
    // instead of the shown one. The geometry is copied because the click drops the candidates.
    key(middleButton);
    const C_arc_geometry taken = static_cast<CARC *>(settings().getCandidate())->getGeometry();
    click(100, 100);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(settings().getCandidateCount(), 0);
    EXPECT_EQ(settings().getCandidate(), nullptr);
    const std::vector<CARC *> circles = elementsOf<CARC>();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles.front()->getGeometry().cp, taken.cp);
    EXPECT_EQ(circles.front()->getGeometry().rad, taken.rad);
    EXPECT_EQ(shell.messages, Texts{});
}

TEST_F(TangentCircleCommandTest, AnotherCommandDropsTheCandidates)
{
    pickTriangle();
    ASSERT_GT(settings().getCandidateCount(), 0);
    start(195);
    EXPECT_EQ(settings().getCandidateCount(), 0);
    EXPECT_EQ(settings().getCandidate(), nullptr);
    EXPECT_TRUE(elementsOf<CARC>().empty());
}

TEST_F(TangentCircleCommandTest, RefusesALinePickedTwiceAndSaysWhenNoCircleTouchesAll)
{
    addLine(0, 0, 40, 0);
    addLine(0, 10, 40, 10);
    addLine(0, 20, 40, 20);
    start(195);
    click(20, 0);
    click(20, 0);
    EXPECT_EQ(state(), 1) << "the same line again";
    click(20, 10);
    click(20, 20);
    EXPECT_EQ(shell.messages, Texts{"m815"});
    // The input still reaches the choosing state, only with nothing to choose, so the next click
    // ends it without adding a circle.
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(settings().getCandidate(), nullptr);
    click(0, 0);
    EXPECT_EQ(state(), 0);
    EXPECT_TRUE(elementsOf<CARC>().empty());
}

} // namespace
