/*
 * Checks what the spline previews draw for a given cursor position, both while a point of a spline
 * is edited and while the points of a new one are clicked. prepare() fills the shared data with
 * the edited spline, the preview spline and the point's index; feedback() then changes the preview
 * spline and draws it. The tests read the outcome from the recorded display lines and from the
 * preview's own points and tangents.
 */
#include "drafting/splines/spline_previews.h"

#include "controller/asm_data.h"
#include "elements/spline.h"
#include "support/preview_display.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The number of moveTo runs the preview drew.
int runs(const C_recording_display &display)
{
    // Each unbroken stretch of curve begins with one moveTo, so the count tells how many segments
    // were drawn separately.
    int count = 0;
    for (const std::string &line : display.lines)
        count += line.rfind("moveTo ", 0) == 0;
    return count;
}

class SplinePreviewTest : public FeedbackTest
{
protected:
    // The edited spline through three points, and the preview around its point `index`.
    void prepare(bool closed, int index)
    {
        edited = std::make_unique<C_spline>();
        for (const C_point &p : {C_point(0, 0), C_point(10, 10), C_point(20, 0)})
            edited->appendPoint(p);
        if (closed)
            edited->close();
        edited->interpolation();
        preview = std::make_unique<C_spline>();
        // Neighbour before, edited point, neighbour after, as for point 0 of the closed spline.
        // The edited point is the middle one, where segment 0 ends and segment 1 starts.
        for (const C_point &p : {C_point(20, 0), C_point(0, 0), C_point(10, 10)})
            preview->appendPoint(p);
        data.appendElement(edited.get());
        data.appendElement(preview.get());
        // The index travels as a floating-point value; the added 0.1 keeps it clear of the whole
        // number, and 0.1 still truncates to 0.
        data.setValue(index + 0.1);
    }

    C_asm_data data;
    // The fixture owns both splines, while data is given plain pointers to them, so they have to
    // outlive the feedback calls.
    std::unique_ptr<C_spline> edited;
    std::unique_ptr<C_spline> preview;
};

TEST_F(SplinePreviewTest, FirstPointOfAnOpenSplineShowsOnlyTheSegmentAfterIt)
{
    prepare(false, 0);
    C_spline_feedback feedback;
    feedback.feedback(&data, C_point(-5, 3), feedbackDraw);
    EXPECT_FALSE(feedback.drawsFirstSegment());
    EXPECT_TRUE(feedback.drawsSecondSegment());
    EXPECT_EQ(runs(display), 1);
    EXPECT_EQ(preview->segmentEnd(0), C_point(-5, 3)) << "the point follows the cursor";
}

TEST_F(SplinePreviewTest, PointsOfAClosedSplineShowBothSegments)
{
    prepare(true, 0);
    // A point already given settles the position, so the cursor no longer moves it but sets the
    // tangent: twice the way from (0, 0) to (3, 4) is (6, 8).
    data.pushPoint(C_point(0, 0));
    C_spline_feedback feedback;
    feedback.feedback(&data, C_point(3, 4), feedbackDraw);
    EXPECT_TRUE(feedback.drawsFirstSegment());
    EXPECT_TRUE(feedback.drawsSecondSegment());
    EXPECT_EQ(runs(display), 2);
    // With the point given, the tangent there turns towards the cursor.
    EXPECT_EQ(preview->segmentEnd(0), C_point(0, 0));
    EXPECT_EQ(preview->segmentEndTangent(0), C_point(6, 8));
    EXPECT_EQ(preview->segmentStartTangent(1), C_point(6, 8));
}

TEST_F(SplinePreviewTest, PolygonRunsFromTheFirstPointToTheCursor)
{
    // Two given points and the cursor make three corners, hence one moveTo and two lineTo.
    data.pushPoint(C_point(0, 0)).pushPoint(C_point(10, 0));
    C_spline_polygon_feedback().feedback(&data, C_point(10, 10), feedbackDraw);
    EXPECT_EQ(display.lines, (std::vector<std::string>{"setColor 0 0 1 1 mode 2", "moveTo 0 0",
                                                        "lineTo 10 0", "lineTo 10 10", "flush"}));
}

} // namespace
