/*
 * Runs the spline commands by number with simulated clicks, pointer moves and prepared answers,
 * then reads the resulting control points and tangents out of the drawing. Tests that edit a
 * spline put it in the drawing before the command starts and keep the pointer, so they see the
 * change on the same object. state() tells how far the input has come and is back at 0 once a
 * spline or an edit is finished. The command then stays active, which is why several tests click a
 * second round without another start().
 */
#include "drafting/splines/spline_commands.h"

#include "support/command_run.h"
#include "elements/spline.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

class SplineCommandsTest : public ExactClickRunTest
{
protected:
    // These numbers come back as texts in the shell's records: 578 and 579 appear in the open
    // spline test as the questions "m578:" and "m579:".
    SplineCommandsTest() : ExactClickRunTest({576, 577, 578, 579, 580, 581, 582, 583, 584}) {}

    void move(double x, double y) { controller->pointerMoved(C_point(x, y)); }
    void clickAll(std::initializer_list<C_point> points)
    {
        for (const C_point &p : points)
            click(p.x, p.y);
    }
    // A spline through the points in the drawing, tangents interpolated.
    C_spline *addSpline(std::initializer_list<C_point> points, bool closed = false)
    {
        auto *spline = new C_spline;
        for (const C_point &p : points)
            spline->appendPoint(p);
        // Closed before interpolation(), so that the tangents are computed on the finished ring of
        // segments.
        if (closed)
            spline->close();
        spline->interpolation();
        database->add(spline);
        return spline;
    }
    static std::vector<C_point> controlPoints(const C_spline &spline)
    {
        // n segments have n + 1 control points, so the loop includes segmentCount() itself. A
        // closed spline therefore lists its first point again at the end.
        std::vector<C_point> points;
        for (int k = 0; k <= spline.segmentCount(); ++k)
            points.push_back(spline.controlPoint(k));
        return points;
    }
};

TEST_F(SplineCommandsTest, OpenSplineEndsWithTheLastPointGivenTwice)
{
    start(118);
    // The same point twice is the sign to finish. With a single distinct point the input just
    // ends, and state 0 shows that the command is ready for a new spline.
    click(0, 0);
    click(0, 0);
    EXPECT_EQ(state(), 0);
    EXPECT_TRUE(elementsOf<C_spline>().empty()) << "a point alone makes no spline";

    // The answers have to be waiting before the clicks, because the questions come up while the
    // repeated last point is handled.
    shell.answer("0");
    shell.answer("180");
    clickAll({{0, 0}, {100, 0}, {100, 0}});
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(pointCount(), 0);
    EXPECT_EQ(shell.questions, (Texts{"m578:", "m579:"}));
    ASSERT_EQ(shell.defaults.size(), 2u);
    EXPECT_DOUBLE_EQ(std::stod(shell.defaults[0]), 0.0) << "the first chord";
    EXPECT_DOUBLE_EQ(std::stod(shell.defaults[1]), 180.0) << "back along the last chord";
    std::vector<C_spline *> splines = elementsOf<C_spline>();
    ASSERT_EQ(splines.size(), 1u);
    EXPECT_EQ(controlPoints(*splines[0]), (std::vector<C_point>{{0, 0}, {100, 0}}));
    // The offered directions give the chord at both ends, in the direction of travel.
    EXPECT_EQ(splines[0]->segmentStartTangent(0), C_point(100, 0));
    // The answer 180 points from the end back into the spline, while the stored tangent points
    // along the direction of travel. It is therefore reversed, to (100, 0), with the chord's
    // length of 100.
    EXPECT_EQ(splines[0]->segmentEndTangent(0), C_point(100, 0));

    shell.answer("90");
    shell.answer("90");
    clickAll({{0, 100}, {50, 150}, {100, 100}, {150, 150}, {150, 150}});
    splines = elementsOf<C_spline>();
    ASSERT_EQ(splines.size(), 2u);
    EXPECT_EQ(splines[1]->segmentCount(), 3);
    // Both end chords, (0, 100) to (50, 150) and (100, 100) to (150, 150), are 70.71 long, and the
    // end tangents take that length. The answer 90 gives (0, 70.71) at the start, but (0, -70.71)
    // at the end, where the direction is reversed.
    const double chord = std::hypot(50, 50);
    EXPECT_NEAR(splines[1]->segmentStartTangent(0).x, 0, 1e-9);
    EXPECT_NEAR(splines[1]->segmentStartTangent(0).y, chord, 1e-9);
    EXPECT_NEAR(splines[1]->segmentEndTangent(2).x, 0, 1e-9);
    EXPECT_NEAR(splines[1]->segmentEndTangent(2).y, -chord, 1e-9) << "turned back";
}

TEST_F(SplineCommandsTest, ClosedSplineAsksNothing)
{
    start(120);
    clickAll({{0, 0}, {100, 0}, {50, 80}, {50, 80}});
    EXPECT_EQ(state(), 0);
    EXPECT_TRUE(shell.questions.empty());
    std::vector<C_spline *> splines = elementsOf<C_spline>();
    ASSERT_EQ(splines.size(), 1u);
    EXPECT_TRUE(splines[0]->isClosed());
    EXPECT_EQ(controlPoints(*splines[0]),
              (std::vector<C_point>{{0, 0}, {100, 0}, {50, 80}, {0, 0}}));
    EXPECT_FALSE(splines[0]->isInvalid());

    // Ending on the first point closes there, without a repeated point.
    clickAll({{200, 0}, {300, 0}, {250, 80}, {200, 0}, {200, 0}});
    splines = elementsOf<C_spline>();
    ASSERT_EQ(splines.size(), 2u);
    // Three segments for three distinct points; a kept fourth point would have added one of zero
    // length.
    EXPECT_EQ(splines[1]->segmentCount(), 3);
    EXPECT_FALSE(splines[1]->isInvalid());
}

TEST_F(SplineCommandsTest, MovingTheFirstPointOfAClosedSplineMovesItsLastToo)
{
    C_spline *spline = addSpline({{0, 0}, {100, 0}, {50, 80}}, true);
    start(119);
    click(2, 1); // picks P0
    EXPECT_EQ(state(), 1);
    click(-10, -10); // its new place
    EXPECT_EQ(state(), 2);
    move(-10, 30); // the tangent turns towards the cursor
    click(-10, 30);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(spline->controlPoint(0), C_point(-10, -10));
    EXPECT_EQ(spline->controlPoint(3), C_point(-10, -10));
    // The tangent on both sides: twice the way from the point to the cursor.
    EXPECT_EQ(spline->segmentStartTangent(0), C_point(0, 80));
    // The cursor is (0, 40) away from the point, doubled (0, 80). Segment 2 ends where segment 0
    // begins, so both must carry the same tangent or the ring would have a kink there.
    EXPECT_EQ(spline->segmentEndTangent(2), C_point(0, 80));
    EXPECT_FALSE(spline->isInvalid());
}

TEST_F(SplineCommandsTest, InsertingInsideASegmentOrBeyondAnEnd)
{
    C_spline *spline = addSpline({{0, 0}, {100, 50}, {200, 0}});
    // The point is taken from the first segment, so it becomes control point 1 and the later ones
    // move up by one.
    const C_point onCurve = spline->pointAt(0.5, 0);
    start(130);
    click(onCurve.x, onCurve.y);
    EXPECT_EQ(state(), 0) << "inserted at once";
    ASSERT_EQ(spline->segmentCount(), 3);
    EXPECT_LT(spline->controlPoint(1).distance(onCurve), 1e-9);

    // Beyond the last point: a new end, then placed and given its tangent.
    click(210, -5);
    EXPECT_EQ(state(), 1);
    ASSERT_EQ(spline->segmentCount(), 4);
    EXPECT_EQ(spline->controlPoint(4), C_point(210, -5));
    // The end made at (210, -5) is only provisional: this click moves it to (250, 20). The next
    // one, 10 to the right, sets the tangent to twice that way, (20, 0).
    click(250, 20);
    move(260, 20);
    click(260, 20);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(spline->controlPoint(4), C_point(250, 20));
    EXPECT_EQ(spline->segmentEndTangent(3), C_point(20, 0));

    // A closed spline is not extended at its first point.
    C_spline *loop = addSpline({{0, 300}, {100, 300}, {50, 380}}, true);
    click(0, 300);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(loop->segmentCount(), 3);
}

TEST_F(SplineCommandsTest, DeletingControlPointsKeepsAtLeastOneSegment)
{
    C_spline *shortOne = addSpline({{0, 0}, {100, 0}});
    C_spline *longer = addSpline({{0, 200}, {100, 250}, {200, 200}, {300, 250}});
    start(116);
    // Near the end point (100, 0) of the short spline, whose single segment would vanish with it.
    click(99, 1);
    EXPECT_EQ(shortOne->segmentCount(), 1) << "two control points stay";
    // Picks (100, 250), an inner point, so its neighbours (0, 200) and (200, 200) become joined
    // directly.
    click(101, 249);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(controlPoints(*longer), (std::vector<C_point>{{0, 200}, {200, 200}, {300, 250}}));
}

TEST_F(SplineCommandsTest, InterpolationRecomputesTheTangents)
{
    C_spline *spline = addSpline({{0, 0}, {100, 0}, {100, 100}});
    // Spoils the tangent at the corner through the returned reference, so the test can only pass
    // if the command computes it anew.
    spline->segmentEndTangent(0) = C_point(7, 7);
    start(121);
    click(99, 50);
    EXPECT_EQ(state(), 0);
    // The tangent at (100, 0) runs parallel to the line between its neighbours (0, 0) and (100,
    // 100), at 45 degrees. Its length is 50, which makes each component about 35.36.
    const double h = std::sqrt(0.5) * 50;
    EXPECT_NEAR(spline->segmentEndTangent(0).x, h, 1e-9);
    EXPECT_NEAR(spline->segmentEndTangent(0).y, h, 1e-9);
}

} // namespace
