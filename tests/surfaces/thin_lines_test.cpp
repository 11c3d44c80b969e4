#include "surfaces/thin_lines.h"

#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(200, 0, 0);

QImage blankImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(white);
    return image;
}

QImage paintedByQt(int w, int h, const std::vector<QLine> &lines)
{
    QImage image = blankImage(w, h);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(red), 0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawLines(lines.data(), int(lines.size()));
    return image;
}

QImage drawnThin(int w, int h, const std::vector<QLine> &lines)
{
    QImage image = blankImage(w, h);
    drawThinLines(image, lines.data(), int(lines.size()), red);
    return image;
}

// Every line between two points of a small grid, its right and bottom edge included, one at a
// time: all slopes, directions and lengths a few pixels long, as most lines of a drawing are.
TEST(ThinLinesTest, EveryShortLineSetsThePixelsQtSets)
{
    const int w = 9, h = 7;
    std::vector<QPoint> points;
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x)
            points.emplace_back(x, y);
    int differing = 0;
    for (const QPoint &a : points)
        for (const QPoint &b : points) {
            const std::vector<QLine> line{QLine(a, b)};
            if (drawnThin(w, h, line) != paintedByQt(w, h, line)) {
                ADD_FAILURE() << a.x() << "," << a.y() << " to " << b.x() << "," << b.y();
                if (++differing == 5)
                    return;
            }
        }
}

// Long lines across a screen-sized image, where the fixed-point steps add up.
TEST(ThinLinesTest, LongLinesSetThePixelsQtSets)
{
    const int w = 1920, h = 1080;
    const std::vector<QLine> lines{
        QLine(0, 0, 1920, 1080),   QLine(1920, 0, 0, 1080),  QLine(0, 1079, 1919, 0),
        QLine(3, 1080, 1917, 2),   QLine(0, 540, 1920, 541), QLine(1000, 0, 1001, 1080),
        QLine(1919, 7, 0, 1072),   QLine(17, 5, 1900, 1000), QLine(0, 0, 0, 1080),
        QLine(0, 1079, 1920, 1079)};
    for (const QLine &line : lines) {
        SCOPED_TRACE(testing::Message() << line.x1() << "," << line.y1() << " to " << line.x2()
                                        << "," << line.y2());
        EXPECT_EQ(drawnThin(w, h, {line}), paintedByQt(w, h, {line}));
    }
}

// The direct writes and a painter active on the same image take turns in the order given.
TEST(ThinLinesTest, WritesAndAnActivePainterTakeTurns)
{
    QImage image = blankImage(20, 10);
    QPainter painter(&image);
    const QLine across(0, 5, 19, 5);
    drawThinLines(image, &across, 1, red);
    painter.fillRect(QRect(0, 0, 10, 10), QColor(white));
    const QLine down(15, 0, 15, 9);
    drawThinLines(image, &down, 1, red);
    painter.fillRect(QRect(0, 0, 20, 2), QColor(white));
    painter.end();
    EXPECT_EQ(image.pixel(5, 5), white);
    EXPECT_EQ(image.pixel(12, 5), red);
    EXPECT_EQ(image.pixel(15, 1), white);
    EXPECT_EQ(image.pixel(15, 8), red);
}

} // namespace
