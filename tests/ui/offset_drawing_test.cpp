#include "database/database.h"
#include "elements/arc.h"
#include "settings/settings.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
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

    // The colour of the line drawn within two pixels of the pixel; the background's when none is.
    QColor lineColourNear(const QPoint &pixel)
    {
        const QImage shown = frame().getCanvas()->grab().toImage();
        const QColor background = shown.pixelColor(1, shown.height() - 2);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (const QColor c = shown.pixelColor(pixel + QPoint(dx, dy)); c != background)
                    return c;
        return background;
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

// A rectangle drawn from the main menu and selected whole; the contour offset entry of the extras
// menu surrounds it at the typed distance on the side of a point far below it. The rectangle
// leaves the selection and is shown in its own colour again; its offset is selected.
TEST_F(OffsetDrawingTest, TheContourOffsetEntrySurroundsADrawnRectangle)
{
    startCommand(4);
    const C_point corner = clickCanvas(QPoint(200, 200));
    clickCanvas(QPoint(400, 300));
    ASSERT_EQ(drawnLines().size(), 4u);
    const QPoint onTop(300, 200);
    const QColor ownColour = lineColourNear(onTop);

    QTest::mouseClick(mainEntry(113, 0)->getLabelWidget(), Qt::LeftButton);
    ASSERT_EQ(currentDatabase()->getTmpList().count(), 4);
    shell->answer("5");
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 109));
    clickCanvas(QPoint(300, 600));

    EXPECT_TRUE(shell->messages.empty());
    const std::vector<C_line_geometry> lines = drawnLines();
    ASSERT_EQ(lines.size(), 8u);
    const double distance = settings().getOffsetDistance();
    double top = -1e300;
    for (size_t i = 4; i < lines.size(); ++i)
        top = std::max({top, lines[i].p1.y, lines[i].p2.y});
    EXPECT_NEAR(top, corner.y + distance, 1e-9);
    EXPECT_EQ(currentDatabase()->getTmpList().count(), 4);
    EXPECT_EQ(lineColourNear(onTop), ownColour);
}

} // namespace
