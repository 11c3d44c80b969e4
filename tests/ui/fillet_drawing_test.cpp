#include "database/database.h"
#include "database/group.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<CFILLET *> drawnFillets()
{
    std::vector<CFILLET *> found;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == CFILLET::typeCode)
            found.push_back(static_cast<CFILLET *>(element));
    return found;
}

class FilletDrawingTest : public StartedProgramTest
{
protected:
    C_point clickCanvas(const QPoint &pixel)
    {
        C_canvas *canvas = frame().getCanvas();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, pixel);
        return canvas->pixelToWorld(pixel.x(), pixel.y());
    }
};

// The rectangle comes from its menu entry; the fillet command is started through the controller,
// since the menu that holds it opens from an entry the main menu does not have yet.
TEST_F(FilletDrawingTest, RoundsTheCornerOfARectangle)
{
    C_picture *rectangle = mainEntry(20, 4);
    ASSERT_NE(rectangle, nullptr);
    QTest::mouseClick(rectangle->getLabelWidget(), Qt::LeftButton);
    const C_point lowerLeft = clickCanvas(QPoint(100, 300));
    QTest::mouseMove(frame().getCanvas(), QPoint(200, 200));
    const C_point upperRight = clickCanvas(QPoint(300, 150));
    ASSERT_EQ(drawnLines().size(), 4u);

    const double radius = (upperRight.y - lowerLeft.y) / 5;
    char typed[64];
    std::snprintf(typed, sizeof typed, "%.9f", radius);
    shell->answer(typed);
    openFurtherMenu("bearb");
    C_picture *fillet = furtherEntry(20, 22);
    ASSERT_NE(fillet, nullptr);
    QTest::mouseClick(fillet->getLabelWidget(), Qt::LeftButton);
    clickCanvas(QPoint(110, 290));

    EXPECT_TRUE(shell->messages.empty());
    const std::vector<CFILLET *> fillets = drawnFillets();
    ASSERT_EQ(fillets.size(), 1u);
    const C_arc_geometry &g = fillets[0]->getGeometry();
    EXPECT_NEAR(g.rad, radius, 1e-6);
    EXPECT_NEAR(g.cp.x, lowerLeft.x + radius, 1e-6);
    EXPECT_NEAR(g.cp.y, lowerLeft.y + radius, 1e-6);
    // Both sides at the corner now end where the fillet touches them.
    int touching = 0;
    for (const C_line_geometry &line : drawnLines())
        for (const C_point &end : {line.p1, line.p2})
            touching += end.distance(fillets[0]->startPoint()) < 1e-6 ||
                        end.distance(fillets[0]->endPoint()) < 1e-6;
    EXPECT_EQ(touching, 2);
}

} // namespace
