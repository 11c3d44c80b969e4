#include "elements/ellipse.h"
#include "settings/axonometry.h"
#include "settings/settings.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using PlaneTangentDrawingTest = StartedProgramTest;

// The user switches the axonometric display on and chooses the third plane in the editing menu,
// draws a circle of the plane (an ellipse on the sheet) from the main panel and then, from the
// editing menu's "Tangente vom Punkt", picks it and clicks a point outside: the line drawn
// touches the plane's circle and ends at that point. The menu switches the display off again.
TEST_F(PlaneTangentDrawingTest, TangentFromAPointToACircleOfTheThirdPlane)
{
    ASSERT_TRUE(clickFurtherEntry("bearb", 84, 0));
    ASSERT_NE(axonometry().getMode(), 0);
    for (auto [code, plane] : {std::pair{1, 5}, {2, 6}, {3, 3}}) {
        ASSERT_TRUE(clickFurtherEntry("bearb", 84, code));
        EXPECT_EQ(axonometry().getPlane(), plane) << code;
    }

    C_picture *circle = mainEntry(20, 5);
    ASSERT_NE(circle, nullptr);
    QTest::mouseClick(circle->getLabelWidget(), Qt::LeftButton);
    moveAndClick(QPoint(250, 250));
    moveAndClick(QPoint(250, 200));
    const std::vector<CELLIPSE *> ellipses = drawnOfType<CELLIPSE>();
    ASSERT_EQ(ellipses.size(), 1u);

    openFurtherMenu("bearb");
    C_picture *tangent = furtherEntry(20, 30);
    ASSERT_NE(tangent, nullptr);
    QTest::mouseClick(tangent->getLabelWidget(), Qt::LeftButton);
    moveAndClick(QPoint(250, 200));
    const C_point through = moveAndClick(QPoint(450, 250));

    const std::vector<C_line_geometry> lines = drawnLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].p2, through);
    // In the plane's coordinates the line touches the circle: its carrier passes the centre at the
    // radius, at the touching point.
    const C_axonometry &axo = axonometry();
    const C_ellipse_geometry &e = ellipses[0]->getGeometry();
    const C_point centre = axo.viewToPlane(e.cp, 3);
    const double radius = centre.distance(axo.viewToPlane(e.pointAt(0.0), 3));
    const C_point touch = axo.viewToPlane(lines[0].p1, 3);
    const C_point from = axo.viewToPlane(through, 3);
    EXPECT_NEAR(touch.distance(centre), radius, 1e-9 * radius);
    EXPECT_NEAR((from - touch).dot(touch - centre), 0.0, 1e-9 * radius * from.distance(touch));
    EXPECT_TRUE(shell->messages.empty());

    ASSERT_TRUE(clickFurtherEntry("bearb", 10, 132));
    EXPECT_EQ(axonometry().getMode(), 0);
}

// The extras menu asks the axis angles B and A in degrees; angles that give an axonometry are
// taken, "I" brings back the isometry.
TEST_F(PlaneTangentDrawingTest, TheAxisAnglesEntryAsksTheAngles)
{
    shell->answer("30");
    shell->answer("20");
    ASSERT_TRUE(clickFurtherEntry("extra", 84, 4));
    EXPECT_EQ(settings().getAxonometryType(), 4);
    EXPECT_NEAR(settings().getAxonometryAngleI(), 20.0 * M_PI / 180.0, 1e-12);

    shell->answer("I");
    ASSERT_TRUE(clickFurtherEntry("extra", 84, 4));
    EXPECT_EQ(settings().getAxonometryType(), 1);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
