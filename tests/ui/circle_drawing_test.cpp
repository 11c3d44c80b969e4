#include "database/database.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The arcs and circles at the top level of the current drawing.
std::vector<C_arc_geometry> drawnArcs()
{
    std::vector<C_arc_geometry> found;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == CARC::typeCode)
            found.push_back(static_cast<CARC *>(element)->getGeometry());
    return found;
}

// The program as it starts, with its own menus.
class CircleDrawingTest : public StartedProgramTest
{
protected:
    // Clicks the entry of the main panel that starts the command.
    void startCommand(int command)
    {
        C_picture *entry = mainEntry(20, command);
        ASSERT_NE(entry, nullptr) << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
    // Clicks the canvas at the pixel; answers the drawing point there.
    C_point clickCanvas(const QPoint &pixel)
    {
        C_canvas *canvas = frame().getCanvas();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, pixel);
        return canvas->pixelToWorld(pixel.x(), pixel.y());
    }
};

TEST_F(CircleDrawingTest, TheCircleAndArcEntriesAndClicksDrawACircleAndAnArc)
{
    startCommand(5);
    const C_point centre = clickCanvas(QPoint(200, 200));
    QTest::mouseMove(frame().getCanvas(), QPoint(250, 180));
    const C_point onCircle = clickCanvas(QPoint(260, 200));

    startCommand(7);
    const C_point arcCentre = clickCanvas(QPoint(400, 200));
    const C_point start = clickCanvas(QPoint(450, 200));
    clickCanvas(QPoint(400, 150));

    EXPECT_TRUE(shell->messages.empty());
    const std::vector<C_arc_geometry> arcs = drawnArcs();
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].cp, centre);
    EXPECT_DOUBLE_EQ(arcs[0].rad, centre.distance(onCircle));
    EXPECT_TRUE(isFullSpan(arcs[0].span));
    // A quarter counter-clockwise from the start to the direction of the third click (the
    // pixel rows grow downwards).
    EXPECT_EQ(arcs[1].cp, arcCentre);
    EXPECT_DOUBLE_EQ(arcs[1].rad, arcCentre.distance(start));
    EXPECT_NEAR(arcs[1].start, 0.0, 1e-9);
    EXPECT_NEAR(arcs[1].span, std::numbers::pi / 2, 1e-9);
}

// The ellipse entry, then the centre, a point on the first axis and the corner of the bounding
// rectangle: the half axes are the corner's distances along and across the axis.
TEST_F(CircleDrawingTest, TheEllipseEntryAndThreeClicksDrawAnEllipse)
{
    startCommand(9);
    const C_point centre = clickCanvas(QPoint(300, 200));
    const C_point axisPoint = clickCanvas(QPoint(380, 200));
    QTest::mouseMove(frame().getCanvas(), QPoint(330, 190));
    const C_point corner = clickCanvas(QPoint(360, 170));

    EXPECT_TRUE(shell->messages.empty());
    std::vector<C_ellipse_geometry> ellipses;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == CELLIPSE::typeCode)
            ellipses.push_back(static_cast<CELLIPSE *>(element)->getGeometry());
    ASSERT_EQ(ellipses.size(), 1u);
    const C_ellipse_geometry &e = ellipses[0];
    EXPECT_EQ(e.cp, centre);
    EXPECT_NEAR(e.ang, 0.0, 1e-9);
    EXPECT_NEAR(axisPoint.y, centre.y, 1e-9);
    EXPECT_DOUBLE_EQ(e.a, std::fabs(corner.x - centre.x));
    EXPECT_DOUBLE_EQ(e.b, std::fabs(corner.y - centre.y));
    EXPECT_TRUE(isFullSpan(e.span));
}

} // namespace
