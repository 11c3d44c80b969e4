#include "elements/arc.h"
#include "settings/settings.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class OffsetDrawingTest : public StartedProgramTest
{
protected:
    void TearDown() override
    {
        settings().setOffsetDistance(keptDistance);
        StartedProgramTest::TearDown();
    }
    void startCommand(int command)
    {
        C_picture *entry = mainEntry(20, command);
        ASSERT_NE(entry, nullptr) << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
    C_point clickCanvas(const QPoint &pixel)
    {
        C_canvas *canvas = frame().getCanvas();
        QTest::mouseMove(canvas, pixel);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, pixel);
        return canvas->pixelToWorld(pixel.x(), pixel.y());
    }

    double keptDistance = settings().getOffsetDistanceValue();
};

// A line and a circle drawn from the main menu; the editing menu's offset entries copy the line
// above and the circle inwards at a typed distance, then the line through a point.
TEST_F(OffsetDrawingTest, TheOffsetEntriesCopyALineAndACircle)
{
    startCommand(2);
    const C_point lineStart = clickCanvas(QPoint(100, 300));
    clickCanvas(QPoint(300, 300));
    startCommand(5);
    const C_point centre = clickCanvas(QPoint(500, 200));
    const double radius = centre.distance(clickCanvas(QPoint(560, 200)));
    ASSERT_EQ(drawnLines().size(), 1u);
    ASSERT_EQ(drawnOfType<CARC>().size(), 1u);

    shell->answer("4");
    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 70));
    const double distance = settings().getOffsetDistance();
    EXPECT_GT(distance, 0.0);
    clickCanvas(QPoint(200, 296));
    clickCanvas(QPoint(555, 200));
    std::vector<C_line_geometry> lines = drawnLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1].p1.y, lineStart.y + distance, 1e-9);
    const std::vector<CARC *> arcs = drawnOfType<CARC>();
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NEAR(arcs[1]->getGeometry().rad, radius - distance, 1e-9);

    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 262));
    clickCanvas(QPoint(250, 302));
    const C_point through = clickCanvas(QPoint(150, 340));
    lines = drawnLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[2].p1.y, through.y, 1e-9);
    EXPECT_TRUE(shell->messages.empty());
    EXPECT_EQ(settings().getOffsetDistance(), distance);
}

} // namespace
