#include "elements/arc.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double distanceToCarrier(const C_line_geometry &line, const C_point &p)
{
    const C_point d = line.p2 - line.p1;
    return std::fabs(d.cross(p - line.p1)) / std::hypot(d.x, d.y);
}

class TangentDrawingTest : public StartedProgramTest
{
protected:
    // A circle from the main panel's entry: the centre, then a point of the circle.
    C_arc_geometry drawCircle(const QPoint &centre, const QPoint &onCircle)
    {
        C_picture *entry = mainEntry(20, 5);
        EXPECT_NE(entry, nullptr);
        if (entry)
            QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        const C_point c = moveAndClick(centre);
        return C_arc_geometry(c, c.distance(moveAndClick(onCircle)), 0, fullTurn);
    }
};

// Two circles, then the tangent entry of the editing menu and a click on each circle: picked
// on the same side the outer tangent is drawn, across the centre line the inner one.
TEST_F(TangentDrawingTest, TwoCirclesAndTheirTangentFromTheMenu)
{
    const C_arc_geometry a = drawCircle(QPoint(150, 250), QPoint(150, 220));
    const C_arc_geometry b = drawCircle(QPoint(350, 250), QPoint(350, 200));
    const struct
    {
        QPoint pickA, pickB;
        bool inner;
    } cases[] = {{{150, 220}, {350, 200}, false}, {{150, 280}, {350, 200}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inner ? "inner" : "outer");
        openFurtherMenu("bearb");
        C_picture *tangent = furtherEntry(20, 31);
        ASSERT_NE(tangent, nullptr);
        QTest::mouseClick(tangent->getLabelWidget(), Qt::LeftButton);
        const size_t before = drawnLines().size();
        moveAndClick(c.pickA);
        moveAndClick(c.pickB);

        const std::vector<C_line_geometry> lines = drawnLines();
        ASSERT_EQ(lines.size(), before + 1);
        const C_line_geometry &line = lines.back();
        EXPECT_NEAR(distanceToCarrier(line, a.cp), a.rad, 1e-6);
        EXPECT_NEAR(distanceToCarrier(line, b.cp), b.rad, 1e-6);
        // The centres lie on one side of an outer tangent, on both sides of an inner one.
        const C_point d = line.p2 - line.p1;
        const double sideA = d.cross(a.cp - line.p1), sideB = d.cross(b.cp - line.p1);
        EXPECT_EQ(sideA * sideB < 0, c.inner);
    }
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
