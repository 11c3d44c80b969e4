#include "database/database.h"
#include "database/group.h"
#include "elements/spline.h"
#include "settings/settings.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using std::numbers::pi;

namespace {

std::vector<C_spline *> drawnSplines()
{
    std::vector<C_spline *> found;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == C_spline::typeCode)
            found.push_back(static_cast<C_spline *>(element));
    return found;
}

class SplineDrawingTest : public StartedProgramTest
{
protected:
    C_point clickCanvas(const QPoint &pixel)
    {
        C_canvas *canvas = frame().getCanvas();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, pixel);
        return canvas->pixelToWorld(pixel.x(), pixel.y());
    }
};

// The spline entry of the menu Extras, four points and the last one again: the spline through
// them is drawn after the directions at both ends are asked, the start direction given as the
// first chord's and the end direction turned to point straight down.
TEST_F(SplineDrawingTest, DrawsASplineThroughClickedPoints)
{
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 118));
    std::vector<C_point> points;
    for (const QPoint &pixel :
         {QPoint(100, 300), QPoint(180, 200), QPoint(260, 280), QPoint(340, 180)}) {
        QTest::mouseMove(frame().getCanvas(), pixel + QPoint(5, 5));
        points.push_back(clickCanvas(pixel));
    }
    EXPECT_TRUE(drawnSplines().empty()) << "nothing before the input ends";

    const double unit = settings().getAngleUnit();
    shell->answer(std::to_string(unit / 8));
    shell->answer(std::to_string(unit * 0.75));
    clickCanvas(QPoint(340, 180));

    EXPECT_EQ(shell->unanswered(), 0u);
    const std::vector<C_spline *> splines = drawnSplines();
    ASSERT_EQ(splines.size(), 1u);
    C_spline *spline = splines[0];
    ASSERT_EQ(spline->segmentCount(), 3);
    for (int k = 0; k < 4; ++k)
        EXPECT_LT(spline->controlPoint(k).distance(points[k]), 1e-9) << k;
    EXPECT_FALSE(spline->isClosed());
    // The start tangent keeps the first chord's length and takes the direction given; the end
    // direction points back along the curve, so the tangent at the end points up.
    const C_point start = spline->segmentStartTangent(0);
    EXPECT_NEAR(start.length(), points[1].distance(points[0]), 1e-9);
    EXPECT_NEAR(std::atan2(start.y, start.x), pi / 4, 1e-9);
    const C_point end = spline->segmentEndTangent(2);
    EXPECT_NEAR(end.x, 0.0, 1e-9);
    EXPECT_NEAR(end.y, points[3].distance(points[2]), 1e-9);
}

} // namespace
