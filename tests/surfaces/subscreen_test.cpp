/*
 * Drives a drawing surface of 200 by 100 pixels and checks its picture, its coordinate mapping and
 * its window history. It starts on the world window (0, 0) to (200, 100), where one world unit is
 * one pixel and a point at height y falls on row 100 - y. Permanent drawing is read from
 * backBuffer(), while the echoes of echo modes 1 and 2 and the cross hair are seen only in what
 * grab() paints. The back buffer keeps its content between draws, so loops that check pixels clear
 * it for each case.
 */
#include "surfaces/subscreen.h"

#include "foundation/chunked_lists.h"
#include "foundation/geometry_records.h"
#include "support/screen_fixture.h"
#include "settings/settings.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

C_pen_record solid(uint8_t colour)
{
    C_pen_record pen;
    pen.colour = colour;
    pen.pen = 1;
    return pen;
}

void expectBox(const C_box &actual, const C_box &expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(actual.max.x, expected.max.x, tolerance);
    EXPECT_NEAR(actual.max.y, expected.max.y, tolerance);
}

// A drawing run of one polyline through the points.
void drawRun(C_display &display, const std::vector<C_point> &points, const C_pen_record &pen,
             T_drawmode mode = 0)
{
    // Needs at least one point, since front() of an empty vector is undefined. Colour and mode are
    // set before the first move and hold for the whole run.
    display.setColor(pen, mode);
    display.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        display.lineTo(points[i]);
    // Lines are collected in a buffer; without the flush the last ones might be missing when a
    // test reads the image.
    display.flush();
}

C_mplist pointList(const std::vector<C_point> &points)
{
    C_mplist list;
    for (const C_point &p : points)
        list.append(p);
    return list;
}

using SubscreenTest = ScreenTest;

TEST_F(SubscreenTest, WorldAndPixelCoordinatesMapBothWays)
{
    EXPECT_EQ(surface->worldToPixel(C_point(10, 50)), QPoint(10, 50));
    EXPECT_EQ(surface->worldToPixel(C_point(0, 0)), QPoint(0, 100));
    // Coordinates are rounded to the nearest pixel and not clipped: x 199.6 gives 200, one past
    // the last column, and y 99.6 gives 0.4, so row 0.
    EXPECT_EQ(surface->worldToPixel(C_point(199.6, 99.6)), QPoint(200, 0));
    const C_point back = surface->pixelToWorld(30, 20);
    EXPECT_DOUBLE_EQ(back.x, 30);
    EXPECT_DOUBLE_EQ(back.y, 80);
    EXPECT_DOUBLE_EQ(surface->pixelScale(), 1.0);
    EXPECT_DOUBLE_EQ(surface->resolution(), 0.5);
}

// The surface is twice as wide as high.
TEST_F(SubscreenTest, AWindowFillsOneAxisAndIsCentredOnTheOther)
{
    // Four times as wide as high: fills the width, centred vertically.
    surface->setWindow(C_box(0, 0, 400, 100), 1);
    // The smaller of 200 / 400 and 100 / 100 becomes the scale. At 0.5 the surface shows 400 by
    // 200 world units, and the 100 units added in height are split into 50 below and 50 above the
    // box.
    EXPECT_DOUBLE_EQ(surface->pixelScale(), 0.5);
    expectBox(surface->getWindow(), C_box(0, -50, 400, 150));
    EXPECT_EQ(surface->worldToPixel(C_point(200, 50)), QPoint(100, 50));
    // As wide as high: fills the height, centred horizontally.
    surface->setWindow(C_box(0, 0, 100, 100), 1);
    // Here 100 / 100 is smaller than 200 / 100, so the surface shows 200 by 100 units and the box
    // gets 50 more on its left and right.
    EXPECT_DOUBLE_EQ(surface->pixelScale(), 1.0);
    expectBox(surface->getWindow(), C_box(-50, 0, 150, 100));
    EXPECT_DOUBLE_EQ(surface->windowHeight(), 100);
}

TEST_F(SubscreenTest, ZoomPreviousStepsBackThroughTheLastSixteenWindows)
{
    // Right after construction and one window: back to the constructor's window.
    surface->resetWindow(C_box(0, 0, 200, 100));
    surface->zoomPrevious();
    expectBox(surface->getWindow(), C_box(0, 0, 200, 100));

    // These boxes have the 2:1 proportions of the surface, so nothing is added to them and
    // getWindow() gives them back as they were set.
    surface->setWindow(C_box(0, 0, 20, 10), 1);
    surface->setWindow(C_box(0, 0, 40, 20), 1);
    surface->zoomPrevious();
    expectBox(surface->getWindow(), C_box(0, 0, 20, 10));
    surface->zoomPrevious();
    expectBox(surface->getWindow(), C_box(0, 0, 200, 100));

    // Seventeen windows after a reset: stepping back gives the 16th to the 2nd, then the 17th,
    // which overwrote the 1st.
    surface->resetWindow(C_box(0, 0, 200, 100));
    // Window k is k units high, so the height alone tells which one is shown. The history is a
    // ring: fifteen steps back lead from window 16 to window 2, the next one wraps round to 17,
    // and the reset window can no longer be reached.
    for (int k = 1; k <= 17; ++k)
        surface->setWindow(C_box(0, 0, 2 * k, k), 1);
    for (int k = 16; k >= 2; --k) {
        surface->zoomPrevious();
        EXPECT_NEAR(surface->windowHeight(), k, 1e-9);
    }
    surface->zoomPrevious();
    EXPECT_NEAR(surface->windowHeight(), 17, 1e-9);
}

TEST_F(SubscreenTest, AWindowBeyondTheScaleLimitOrWithoutExtentIsRefused)
{
    // The first box would need 200 / 0.02 = 10000 pixels per unit, twice the limit. The box
    // accepted at the end needs 200 / 0.04 = 5000, which is just allowed.
    const struct
    {
        const char *name;
        C_box box;
    } refused[] = {
        {"scale above 5000", C_box(0, 0, 0.02, 0.01)},
        {"no width", C_box(5, 0, 5, 100)},
        {"no height", C_box(0, 5, 200, 5)},
        {"not a number", C_box(0, 0, notANumber, 100)},
        {"infinite", C_box(-HUGE_VAL, 0, HUGE_VAL, 100)},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        surface->resetWindow(C_box(0, 0, 400, 200));
        surface->setWindow(C_box(0, 0, 200, 100), 1);
        // Cleared first, so that the check below proves that a refused window sets the flag as
        // well.
        surfaceState().previewFresh = 0;
        surface->setWindow(c.box, 1);
        expectBox(surface->getWindow(), C_box(0, 0, 200, 100));
        EXPECT_EQ(surface->worldToPixel(C_point(10, 50)), QPoint(10, 50));
        EXPECT_EQ(surfaceState().previewFresh, 1);
        // Had the refused window entered the history, this step would lead to the 200 by 100
        // window instead of the one before it.
        surface->zoomPrevious();
        expectBox(surface->getWindow(), C_box(0, 0, 400, 200));
    }
    // The limit itself is accepted.
    surface->setWindow(C_box(0, 0, 0.04, 0.02), 1);
    EXPECT_DOUBLE_EQ(surface->pixelScale(), 5000);
}

TEST_F(SubscreenTest, ADrawingRunTakesItsColourFromTheScreenColoursByMode)
{
    // An override of 255 leaves the pen's own colour in force. The erase case draws the line in a
    // solid colour first, because on an empty image the background would be found even if erasing
    // did nothing.
    const std::vector<QColor> &table = colours().screenColours;
    const struct
    {
        const char *name;
        uint8_t colour;
        T_drawmode mode;
        int colourOverride;
        QColor expected;
    } cases[] = {
        {"screen colour", 3, 0, 255, table[3]},
        {"beyond the table", 250, 0, 255, table[0]},
        {"override", 3, 0, 5, table[5]},
        {"erase", 3, 1, 255, colours().background},
        {"echo", 3, 2, 255, colours().screenEcho},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        surface->clear();
        surface->setColorOverride(static_cast<uint8_t>(c.colourOverride));
        if (c.mode == 1)
            drawRun(*surface, {C_point(10, 50), C_point(20, 50)}, solid(1));
        drawRun(*surface, {C_point(10, 50), C_point(20, 50)}, solid(c.colour), c.mode);
        EXPECT_EQ(surface->backBuffer().pixelColor(15, 50), c.expected);
        surface->clearColorOverride();
    }
}

TEST_F(SubscreenTest, LineWidthsFollowThePenWhenSwitchedOn)
{
    settings().setShowLineWidths();
    const struct
    {
        uint8_t pen;
        int rows;
    } cases[] = {{1, 1}, {4, 4}, {9, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.pen));
        surface->clear();
        C_pen_record pen = solid(2);
        pen.pen = c.pen;
        drawRun(*surface, {C_point(50, 50), C_point(150, 50)}, pen);
        // Counts the coloured pixels of column 100, the middle of the line, so that the shape of
        // its ends plays no part. Pen 9 gives six rows: the width does not simply equal the pen
        // number.
        int rows = 0;
        for (int y = 0; y < 100; ++y)
            rows += surface->backBuffer().pixelColor(100, y) == colours().screenColours[2];
        EXPECT_EQ(rows, c.rows);
    }
}

// A long polyline overflows the line buffer and goes on from where it was.
TEST_F(SubscreenTest, APolylineOfMoreLinesThanTheBufferDrawsEachOnce)
{
    std::vector<C_point> points;
    for (int x = 10; x <= 160; ++x)
        points.emplace_back(x, 50);
    drawRun(*surface, points, solid(1));
    const QColor colour = colours().screenColours[1];
    // Columns 10 to 160 are 151 pixels with both ends included. The count rules out stray pixels
    // elsewhere, and the loop below rules out gaps.
    EXPECT_EQ(countPixels(surface->backBuffer(), colour), 151);
    for (int x = 10; x <= 160; ++x)
        EXPECT_EQ(surface->backBuffer().pixelColor(x, 50), colour) << x;
}

TEST_F(SubscreenTest, SegmentsAreClippedToTheDrawingArea)
{
    const QColor colour = colours().screenColours[1];
    // The expected counts come from the visible columns 0 to 199 and rows 0 to 99: a line starting
    // at x 150 and leaving on the right covers columns 150 to 199, so 50 pixels.
    const struct
    {
        const char *name;
        C_point p1, p2;
        int pixels;
    } cases[] = {
        {"across", C_point(-1e6, 50), C_point(1e6, 50), 200},
        {"one end out", C_point(150, 50), C_point(1e9, 50), 50},
        {"vertical", C_point(20, -1e12), C_point(20, 1e12), 100},
        {"outside", C_point(-500, 10), C_point(-300, 90), 0},
        {"huge", C_point(-1e300, -1e300), C_point(1e300, -1e300), 0},
        {"not a number", C_point(notANumber, 50), C_point(100, 50), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        surface->clear();
        surface->segment(C_line_geometry(c.p1, c.p2), solid(1), 0);
        EXPECT_EQ(countPixels(surface->backBuffer(), colour), c.pixels);
        surface->clear();
        // The same line also goes through the buffered run, which has to clip exactly as segment()
        // does.
        drawRun(*surface, {c.p1, c.p2}, solid(1));
        EXPECT_EQ(countPixels(surface->backBuffer(), colour), c.pixels);
    }
}

// At the highest zoom, a far-away figure's pixel coordinates lie 65536 pixels to the right of
// the drawing area: cut to 16 bits they would land inside it.
TEST_F(SubscreenTest, FarAwayFiguresAtTheHighestZoomLeaveTheImageUntouched)
{
    surface->setWindow(C_box(0, 0, 0.04, 0.02), 1);
    ASSERT_DOUBLE_EQ(surface->pixelScale(), 5000);
    surface->clear();
    const QImage before = surface->backBuffer();
    // At 5000 pixels per unit these are columns 65586 and 65686. Their low 16 bits are 50 and 150,
    // both within the 200 columns of the surface.
    const double x0 = (65536 + 50) / 5000.0, x1 = (65536 + 150) / 5000.0;
    const C_point a(x0, 0.01), b(x1, 0.01), c(x1, 0.019);

    surface->segment(C_line_geometry(a, b), solid(1), 0);
    drawRun(*surface, {a, b, c}, solid(1));
    // Dashed lines and filled polygons are tried besides the solid segment and the run, so that
    // each of these ways of drawing is held to the same limit.
    C_line_geometry dashed(a, b);
    C_pen_record dashedPen = solid(1);
    dashedPen.lineType = 1;
    surface->segment(dashed, dashedPen, 0);
    surface->fillPolygon(pointList({a, b, c}), 3, 0);
    EXPECT_EQ(surface->backBuffer(), before);
}

TEST_F(SubscreenTest, FilledPolygonsAreClippedAndKeepTheirFill)
{
    const QColor fill = colours().fillColours[3];
    // A square far larger than the window at the highest zoom covers all of it.
    surface->setWindow(C_box(0, 0, 0.04, 0.02), 1);
    surface->clear();
    // A corner at 1e7 comes to 5e10 pixels, far beyond a 32-bit integer, so converting the corners
    // to whole pixels before clipping would overflow.
    surface->fillPolygon(
        pointList({C_point(-1e7, -1e7), C_point(1e7, -1e7), C_point(1e7, 1e7), C_point(-1e7, 1e7)}),
        3, 0);
    EXPECT_EQ(countOthers(surface->backBuffer(), fill), 0);

    // A square with a square hole, partly outside: the hole stays empty.
    surface->setWindow(C_box(0, 0, 200, 100), 1);
    surface->clear();
    // The list holds two rings, each closed by repeating its first point. Both run in the same
    // direction, so the hole stays empty only if overlapping rings cancel out, as under the
    // even-odd rule; a non-zero winding rule would fill it.
    surface->fillPolygon(pointList({C_point(-1000, 10), C_point(100, 10), C_point(100, 90),
                                    C_point(-1000, 90), C_point(-1000, 10), C_point(20, 30),
                                    C_point(80, 30), C_point(80, 70), C_point(20, 70),
                                    C_point(20, 30)}),
                         3, 0);
    const QImage &image = surface->backBuffer();
    EXPECT_EQ(image.pixelColor(5, 50), fill);
    EXPECT_EQ(image.pixelColor(50, 50), background());
    EXPECT_EQ(image.pixelColor(90, 50), fill);
    EXPECT_EQ(image.pixelColor(150, 50), background());

    // Fewer than three points and points that are not numbers draw nothing.
    surface->clear();
    surface->fillPolygon(pointList({C_point(0, 0), C_point(100, 100)}), 3, 0);
    surface->fillPolygon(pointList({C_point(0, 0), C_point(notANumber, 100), C_point(100, 0)}), 3,
                         0);
    EXPECT_EQ(countOthers(surface->backBuffer(), background()), 0);
}

// Drawing an echo again in echo colour takes it away.
TEST_F(SubscreenTest, ASolidEchoSegmentDrawnTwiceErasesItself)
{
    const C_line_geometry line(C_point(10, 50), C_point(190, 50));
    surface->segment(line, solid(1), 2);
    // Columns 10 to 190 with both ends included are 181 pixels. In this test the echo goes into
    // the back buffer itself, so the second drawing has to restore the background there.
    EXPECT_EQ(countPixels(surface->backBuffer(), colours().screenEcho), 181);
    surface->segment(line, solid(1), 2);
    EXPECT_EQ(countOthers(surface->backBuffer(), background()), 0);
}

TEST_F(SubscreenTest, ARubberBandIsPaintedOverTheImageAndReplacedByAFreshOne)
{
    surfaceState().echoMode = 1;
    // Marks the next echo run as the start of a fresh band. Drawing resets the flag to 0, so it is
    // set again before the second run; that run then replaces the first band.
    surfaceState().newEcho = 1;
    drawRun(*surface, {C_point(10, 80), C_point(190, 80)}, solid(1), 2);
    EXPECT_EQ(surfaceState().newEcho, 0);
    EXPECT_EQ(countOthers(surface->backBuffer(), background()), 0);
    // grab() makes the widget paint itself, which lays the band over the image. World height 80
    // appears on row 20.
    QImage shown = surface->grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 20), colours().screenEcho);

    surfaceState().newEcho = 1;
    drawRun(*surface, {C_point(10, 30), C_point(190, 30)}, solid(1), 2);
    shown = surface->grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 20), background());
    EXPECT_EQ(shown.pixelColor(100, 70), colours().screenEcho);
}

TEST_F(SubscreenTest, ADraggedEchoImageIsPaintedWhereItWasMoved)
{
    surfaceState().echoMode = 2;
    surfaceState().newEcho = 1;
    drawRun(*surface, {C_point(10, 50), C_point(50, 50)}, solid(1), 2);
    // The echo is shifted by the way from origin to position: 100 to the right and 20 down. The
    // line drawn over columns 10 to 50 on row 50 therefore shows at columns 110 to 150 on row 70.
    surface->echoOrigin = C_point(10, 50);
    surface->echoPosition = C_point(110, 30);
    const QImage shown = surface->grab().toImage();
    EXPECT_EQ(shown.pixelColor(30, 50), background());
    EXPECT_EQ(shown.pixelColor(130, 70), colours().screenEcho);
    EXPECT_EQ(countOthers(surface->backBuffer(), background()), 0);
}

TEST_F(SubscreenTest, EraseRectAndClearPaintTheBackground)
{
    drawRun(*surface, {C_point(10, 50), C_point(190, 50)}, solid(1));
    // The world box covers columns 0 to 100 around row 50, so only the left part of the line goes
    // and the pixel at column 150 keeps its colour.
    surface->eraseRect(C_box(0, 40, 100, 60));
    const QImage &image = surface->backBuffer();
    EXPECT_EQ(image.pixelColor(50, 50), background());
    EXPECT_EQ(image.pixelColor(150, 50), colours().screenColours[1]);
    surface->clear();
    EXPECT_EQ(countOthers(surface->backBuffer(), background()), 0);
}

TEST_F(SubscreenTest, TheCrossHairIsShownByTheNextPaintOnly)
{
    surface->crossOn();
    EXPECT_TRUE(surface->isCrossOn());
    // The position is in pixels, not world units: the vertical line is then found in column 40 and
    // the horizontal one on row 30, where a world height of 30 would give row 70.
    surface->crossHairAt(40, 30);
    EXPECT_TRUE(surface->hasCrossHair());
    QImage shown = surface->grab().toImage();
    EXPECT_EQ(shown.pixelColor(40, 80), colours().screenEcho);
    EXPECT_EQ(shown.pixelColor(150, 30), colours().screenEcho);
    // A second paint without a new crossHairAt() shows no cross, although the cross is still
    // switched on.
    shown = surface->grab().toImage();
    EXPECT_EQ(shown.pixelColor(40, 80), background());
    surface->crossOff();
    EXPECT_FALSE(surface->isCrossOn());
    EXPECT_FALSE(surface->hasCrossHair());
}

// A marker spans a two-hundredth of the window height each way: one pixel here.
TEST_F(SubscreenTest, MarkersAreDrawnInTheCurrentColour)
{
    settings().setCurrentColor(4);
    const QColor colour = colours().screenColours[4];
    surface->markerCross(C_point(100, 50), 0);
    const int cross = countPixels(surface->backBuffer(), colour);
    EXPECT_GT(cross, 0);
    EXPECT_LE(cross, 4);
    surface->clear();
    surface->markerSquare(C_point(100, 50), 0);
    EXPECT_GE(countPixels(surface->backBuffer(), colour), 4);
    // Both counts agree only if every pixel that differs from the background has the current
    // colour.
    EXPECT_EQ(countOthers(surface->backBuffer(), background()),
              countPixels(surface->backBuffer(), colour));
}

TEST_F(SubscreenTest, RectAsksTheControllerToRedrawItsWorldBox)
{
    // Takes left, top, width and height in pixels. Rows 20 to 60 become world heights 80 to 40
    // because y is turned over, and columns 10 to 40 stay as they are. The request carries code 1,
    // that of redraw() code 0.
    surface->rect(10, 20, 30, 40, 0);
    surface->redraw();
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[0].number, functionRedraw);
    EXPECT_EQ(receiver.calls[0].code, 1);
    expectBox(receiver.calls[0].box, C_box(10, 40, 40, 80));
    EXPECT_EQ(receiver.calls[1].code, 0);
}

TEST_F(SubscreenTest, FitFrameNarrowsTheDrawingAreaToTheBox)
{
    surface->fitFrame(C_box(0, 0, 100, 100));
    // The square box needs only 100 of the 200 columns at scale 1, so the widget shrinks to that
    // width and moves right by (200 - 100) / 2 = 50.
    EXPECT_EQ(surface->size(), QSize(100, 100));
    EXPECT_EQ(surface->pos(), QPoint(50, 0));
    // With the widget in the box's own proportions, the window is exactly the box; setWindow() on
    // the full width would have widened it to -50 to 150.
    expectBox(surface->getWindow(), C_box(0, 0, 100, 100));
    surface->restoreFrame(C_box(0, 0, 200, 100));
    EXPECT_EQ(surface->size(), QSize(200, 100));
    EXPECT_EQ(surface->pos(), QPoint(0, 0));
    expectBox(surface->getWindow(), C_box(0, 0, 200, 100));
}

} // namespace
