#include "database/database.h"
#include "database/group.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "settings/settings.h"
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
    // Draws the rectangle from (100, 300) to (300, 150) by its menu entry and starts the fillet
    // with a fifth of its height as the radius; answers the radius, 0 when an entry is missing.
    double drawRectangleAndStartTheFillet()
    {
        C_picture *rectangle = mainEntry(20, 4);
        if (!rectangle)
            return 0;
        QTest::mouseClick(rectangle->getLabelWidget(), Qt::LeftButton);
        const C_point lowerLeft = clickCanvas(QPoint(100, 300));
        QTest::mouseMove(frame().getCanvas(), QPoint(200, 200));
        const C_point upperRight = clickCanvas(QPoint(300, 150));
        EXPECT_EQ(drawnLines().size(), 4u);

        const double radius = (upperRight.y - lowerLeft.y) / 5;
        char typed[64];
        std::snprintf(typed, sizeof typed, "%.9f", radius);
        shell->answer(typed);
        openFurtherMenu("bearb");
        C_picture *fillet = furtherEntry(20, 22);
        if (!fillet)
            return 0;
        QTest::mouseClick(fillet->getLabelWidget(), Qt::LeftButton);
        return radius;
    }
};

// The rectangle comes from its menu entry; the fillet command is started through the controller,
// since the menu that holds it opens from an entry the main menu does not have yet.
TEST_F(FilletDrawingTest, RoundsTheCornerOfARectangle)
{
    const double radius = drawRectangleAndStartTheFillet();
    ASSERT_GT(radius, 0);
    const C_point lowerLeft = canvas()->pixelToWorld(100, 300);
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

// With the buttons as they come (the left button takes the nearest point of an element), a left
// click a few pixels inside each corner rounds that corner, as the right button does.
TEST_F(FilletDrawingTest, ALeftOrRightClickInsideEachCornerRoundsIt)
{
    ASSERT_GT(drawRectangleAndStartTheFillet(), 0);
    settings().setPickButton(0);
    const struct
    {
        QPoint inside;
        Qt::MouseButton button;
    } corners[] = {{{104, 296}, Qt::LeftButton},
                   {{296, 154}, Qt::LeftButton},
                   {{296, 296}, Qt::LeftButton},
                   {{104, 154}, Qt::RightButton}};
    size_t rounded = 0;
    for (const auto &corner : corners) {
        QTest::mouseMove(frame().getCanvas(), corner.inside);
        QTest::mouseClick(frame().getCanvas(), corner.button, {}, corner.inside);
        EXPECT_EQ(drawnFillets().size(), ++rounded) << corner.inside.x() << " " << corner.inside.y();
    }
    EXPECT_TRUE(shell->messages.empty()) << shell->messages.front();
}

} // namespace
