#include "surfaces/subscreen.h"

#include "database/database.h"
#include "devices/input_receiver.h"
#include "devices/surface_state.h"
#include "foundation/chunked_lists.h"
#include "foundation/geometry_records.h"
#include "foundation/intersections.h"
#include "platform/huge_pages.h"
#include "platform/worker_processes.h"
#include "settings/settings.h"
#include "surfaces/canvas.h"
#include "surfaces/surface_host.h"
#include "surfaces/thin_lines.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPolygon>
#include <QScreen>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;
// Pixel values are held within this distance of the surface, where painting stays exact.
constexpr double pixelLimit = 1 << 20;
// The widest pen a drawing run gets.
constexpr int widestPen = 6;
// Polygons are clipped a little outside the drawing area, so that the edges the clipping adds
// along its border stay out of sight.
constexpr double polygonMargin = 2.0;

// trunc(v + 0.5), held within the pixel limit; a value that is not a number gives 0.
int pixelValue(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v + 0.5, -pixelLimit, pixelLimit));
}

QPoint roundedPixel(const QPointF &p)
{
    return {pixelValue(p.x()), pixelValue(p.y())};
}

bool isFinitePixel(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The pixels of an image made by surfaceImage and their size.
struct C_image_block
{
    void *pixels;
    std::size_t size;
};

void releaseImageBlock(void *info)
{
    const std::unique_ptr<C_image_block> block(static_cast<C_image_block *>(info));
    releaseLargeOnHugePages(block->pixels, block->size);
}

// The image a surface draws into, with its pixels on huge pages: the first fill of a window-sized
// image on small pages was a good part of the time the window took to appear. A sanitizer build
// keeps the pixels on the global heap, where the sanitizer watches them.
QImage surfaceImage(const QSize &size)
{
    constexpr QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (addressSanitized)
        return QImage(size, format);
    const qsizetype bytesPerLine = qsizetype{size.width()} * 4;
    auto block = std::make_unique<C_image_block>(
        C_image_block{nullptr, static_cast<std::size_t>(bytesPerLine) * size.height()});
    block->pixels = allocateLargeOnHugePages(block->size);
    auto *pixels = static_cast<uchar *>(block->pixels);
    return QImage(pixels, size.width(), size.height(), bytesPerLine, format, releaseImageBlock,
                  block.release());
}

bool isInside(const QPointF &p, const C_box &area)
{
    return p.x() >= area.min.x && p.x() <= area.max.x && p.y() >= area.min.y &&
           p.y() <= area.max.y;
}

// Cuts the segment a-b to the area; false when nothing of it lies inside.
bool clipSegment(QPointF &a, QPointF &b, const C_box &area)
{
    if (isInside(a, area) && isInside(b, area))
        return true;
    if (!isFinitePixel(a) || !isFinitePixel(b))
        return false;
    double t0 = 0.0, t1 = 1.0;
    const QPointF d = b - a;
    if (!segmentPartInBox(C_point(a.x(), a.y()), C_point(d.x(), d.y()), area, t0, t1))
        return false;
    b = a + d * t1;
    a = a + d * t0;
    return true;
}

// One step of Sutherland-Hodgman: the polygon on the inner side of one border line. Parts
// outside run along the border, so the odd-even filling of the inside stays as it was.
template <class Inside, class Crossing>
QPolygonF clipPolygonAt(const QPolygonF &polygon, Inside inside, Crossing crossing)
{
    QPolygonF out;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF &p = polygon[i];
        const QPointF &q = polygon[(i + 1) % polygon.size()];
        if (inside(p))
            out << p;
        if (inside(p) != inside(q))
            out << crossing(p, q);
    }
    return out;
}

QPointF crossingAtX(const QPointF &p, const QPointF &q, double x)
{
    return {x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x())};
}

QPointF crossingAtY(const QPointF &p, const QPointF &q, double y)
{
    return {p.x() + (q.x() - p.x()) * (y - p.y()) / (q.y() - p.y()), y};
}

QPolygonF clipPolygon(QPolygonF polygon, const C_box &area)
{
    const double x0 = area.min.x, y0 = area.min.y, x1 = area.max.x, y1 = area.max.y;
    polygon = clipPolygonAt(polygon, [x0](const QPointF &p) { return p.x() >= x0; },
                            [x0](const QPointF &p, const QPointF &q) { return crossingAtX(p, q, x0); });
    polygon = clipPolygonAt(polygon, [x1](const QPointF &p) { return p.x() <= x1; },
                            [x1](const QPointF &p, const QPointF &q) { return crossingAtX(p, q, x1); });
    polygon = clipPolygonAt(polygon, [y0](const QPointF &p) { return p.y() >= y0; },
                            [y0](const QPointF &p, const QPointF &q) { return crossingAtY(p, q, y0); });
    return clipPolygonAt(polygon, [y1](const QPointF &p) { return p.y() <= y1; },
                         [y1](const QPointF &p, const QPointF &q) { return crossingAtY(p, q, y1); });
}

int primaryScreenNumber()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::max<int>(0, static_cast<int>(screens.indexOf(QGuiApplication::primaryScreen())));
}

int secondScreenNumber()
{
    return QGuiApplication::screens().size() >= 2 && primaryScreenNumber() == 0 ? 1 : 0;
}

} // namespace

C_subscreen::C_subscreen(C_input_receiver *receiver, int x, int y, int w, int h, QWidget *parent)
    : framePos(x, y), receiver(receiver)
{
    setParent(parent);
    const C_screen_colours &colours = surfaceHost().colours();
    backgroundColor = colours.background;
    subBackgroundColor = colours.subBackground;
    echoColor = colours.screenEcho;
    setUp(w, h);
    setGeometry(x, y, frameSize.width(), frameSize.height());
    setCursor(surfaceHost().crossCursor());
    setFocus();
    screen = primaryScreenNumber();
    resetWindow(C_box(0, 0, 420, 297));
    surfaceState().echoMode = 0;
}

// The second colour set and the second cursor of views on another screen are those of the
// primary screen: the top-level window never fills others.
C_subscreen::C_subscreen(C_input_receiver *receiver, C_canvas &canvas, const C_point &position,
                         int w, int h, bool primary, bool preview)
    : receiver(receiver), isView(true)
{
    setParent(&canvas);
    const C_screen_colours &colours = surfaceHost().colours();
    backgroundColor = colours.background;
    subBackgroundColor = colours.subBackground;
    echoColor = colours.screenEcho;
    framePos = canvas.worldToPixel(position);
    screen = primary ? primaryScreenNumber() : secondScreenNumber();
    setUp(w, h);
    if (preview) {
        setGeometry(framePos.x(), framePos.y(), frameSize.width(), frameSize.height());
        setWindowTitle(QStringLiteral("Vorschau"));
        setWindowIconText(QStringLiteral("Vorschau"));
    } else {
        setWindowFlags(windowFlags() | Qt::Tool);
        setGeometry(framePos.x() + 2, framePos.y() + surfaceHost().toolWindowOffset() + 44,
                    frameSize.width(), frameSize.height());
        const QString pid = QString::number(getpid());
        setWindowTitle(surfaceHost().applicationTitle() + QStringLiteral(" subscreen: ") + pid);
        setWindowIconText(QStringLiteral("subscreen:") + pid);
    }
    setCursor(surfaceHost().crossCursor());
    setFocus();
    resetWindow(C_box(0, 0, 420, 297));
    surfaceState().echoMode = 0;
}

C_subscreen::~C_subscreen()
{
    if (C_canvas *canvas = currentCanvas(); isView && canvas)
        canvas->removeView(this);
}

void C_subscreen::setUp(int w, int h)
{
    frameSize = QSize(std::max(w, 1), std::max(h, 1));
    drawSize = frameSize;
    QPalette colours = palette();
    colours.setColor(QPalette::Button, surfaceHost().colours().foreground);
    colours.setColor(QPalette::Window, backgroundColor);
    setPalette(colours);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // The surface's image covers every pixel it paints: the window's background need not be
    // filled beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    makeBackBuffer();
}

// The first touch of a window-sized image's fresh pages, where the kernel clears them, is a good
// part of the time the window takes to appear: the image is filled on another processor while
// this thread builds the rest of the window, and its first drawing waits for it.
void C_subscreen::makeBackBuffer()
{
    readyImage();
    imagePainter.reset();
    image = surfaceImage(frameSize);
    imageFilled = runBeside([this, colour = backgroundColor] { image.fill(colour); });
}

QImage &C_subscreen::readyImage()
{
    if (imageFilled.valid()) {
        imageFilled.get();
        imagePainter = std::make_unique<QPainter>(&image);
        imagePainter->setBackground(QBrush(backgroundColor));
    }
    return image;
}

QPainter &C_subscreen::imagePainterOnceReady()
{
    readyImage();
    return *imagePainter;
}

void C_subscreen::placeFrame(const QRect &place)
{
    const C_box window = getWindow();
    framePos = place.topLeft();
    frameSize = QSize(std::max(place.width(), 1), std::max(place.height(), 1));
    drawSize = frameSize;
    makeBackBuffer();
    setGeometry(QRect(framePos, frameSize));
    setWindow(window, 0);
}

// Mapping and windows.

QPointF C_subscreen::toPixel(const C_point &p) const
{
    return {scale * p.x + offsetX, offsetY - scale * p.y};
}

QPoint C_subscreen::worldToPixel(const C_point &p) const
{
    return roundedPixel(toPixel(p));
}

C_point C_subscreen::pixelToWorld(double x, double y) const
{
    return {(x - offsetX) / scale, (offsetY - y) / scale};
}

C_box C_subscreen::drawingArea() const
{
    return C_box(0, 0, drawSize.width(), drawSize.height());
}

// The world box of the drawing area under the current mapping.
C_box C_subscreen::shownWindow() const
{
    return C_box(pixelToWorld(drawSize.width(), 0), pixelToWorld(0, drawSize.height()));
}

// The box fills the height and is centred horizontally, or fills the width and is centred
// vertically, whichever fits. False (nothing changed) when the box has no finite extent.
bool C_subscreen::applyMapping(const C_box &box, bool limited)
{
    const int drawW = drawSize.width(), drawH = drawSize.height();
    const double sx = drawW / (box.max.x - box.min.x);
    const double sy = drawH / (box.max.y - box.min.y);
    if (!std::isfinite(sx) || !std::isfinite(sy) || !(sx > 0) || !(sy > 0))
        return false;
    const bool fillsHeight = sx >= sy;
    const double s = fillsHeight ? sy : sx;
    if (limited && s > maxScale)
        return false;
    scale = s;
    if (fillsHeight) {
        offsetX = drawW / 2 - (box.min.x + box.max.x) * s / 2;
        offsetY = drawH + s * box.min.y;
    } else {
        offsetX = -s * box.min.x;
        offsetY = drawH / 2 + (box.min.y + box.max.y) * s / 2;
    }
    return true;
}

void C_subscreen::setWindow(const C_box &box, int flag)
{
    surfaceState().previewFresh = 1;
    if (flag)
        zoomFactor = 1.0;
    if (!applyMapping(box, true))
        return;
    zoomRing[zoomCount % zoomRingSize] = shownWindow();
    ++zoomCount;
}

void C_subscreen::resetWindow(const C_box &box)
{
    zoomFactor = 1.0;
    zoomCount = 0;
    setWindow(box, 1);
}

void C_subscreen::zoomPrevious()
{
    zoomCount -= 2;
    if (zoomCount < 0) {
        zoomCount = 1;
        return;
    }
    setWindow(zoomRing[zoomCount % zoomRingSize], 1);
}

C_box C_subscreen::getWindow()
{
    return zoomCount > 0 ? zoomRing[(zoomCount - 1) % zoomRingSize] : C_box();
}

double C_subscreen::windowHeight()
{
    const C_box window = getWindow();
    return window.max.y - window.min.y;
}

// Shows the window without the scale limit and without a ring entry, and draws the drawing and
// the grid again in all of what is shown.
void C_subscreen::showZoomedWindow(const C_box &window)
{
    applyMapping(window, false);
    surfaceState().previewFresh = 1;
    clear();
    if (C_database *database = currentDatabase())
        database->redrawRegion(this, shownWindow());
    surfaceHost().drawSurfaceGrid(*this, shownWindow());
}

void C_subscreen::fitFrame(const C_box &box)
{
    drawSize = frameSize;
    resetWindow(box);
    const QPoint c1 = worldToPixel(box.min), c2 = worldToPixel(box.max);
    const int w = std::abs(c2.x() - c1.x()), h = std::abs(c2.y() - c1.y());
    move((frameSize.width() - w) / 2 + framePos.x(), (frameSize.height() - h) / 2 + framePos.y());
    resize(w, h);
    drawSize = QSize(w, h);
    resetWindow(box);
}

void C_subscreen::restoreFrame(const C_box &box)
{
    move(framePos);
    resize(frameSize);
    drawSize = frameSize;
    resetWindow(box);
}

double C_subscreen::resolution()
{
    return 0.5 / scale;
}

double C_subscreen::pixelScale()
{
    return scale;
}

void C_subscreen::setScale(double s)
{
    scale = s;
}

// Drawing runs.

QColor C_subscreen::surfaceBackground() const
{
    return isView ? subBackgroundColor : backgroundColor;
}

QColor C_subscreen::screenColour(uint8_t colour) const
{
    if (colour == gridColour)
        return surfaceHost().colours().foreground;
    const std::vector<QColor> &table = surfaceHost().colours().screenColours;
    const uint8_t index = colorOverride != 255 ? colorOverride : colour;
    if (table.empty())
        return penColor;
    return table[index < table.size() ? index : 0];
}

QColor C_subscreen::penColorOf(const C_pen_record &record, T_drawmode mode) const
{
    switch (mode) {
    case 0:
        return screenColour(record.colour);
    case 1:
        return surfaceBackground();
    case 2:
        return echoColor;
    default:
        return penColor;
    }
}

// The pen of a drawing run in the pen colour: as wide as the pen byte while line widths are
// shown, except for echoes. The pen is made anew only when it changes, so that a redraw of many
// elements in one colour keeps one pen.
void C_subscreen::updatePen(const C_pen_record &record, T_drawmode mode)
{
    int width = settings().getShowLineWidths() && mode != 2 ? record.pen : 0;
    if (width == 1)
        width = 0;
    width = std::min(width, widestPen);
    if (pen.color() != penColor || pen.width() != width)
        setPen(penColor, width);
}

void C_subscreen::setPen(const QColor &colour, int width)
{
    pen = QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    thinColour.reset();
    if (width == 0 && colour.alpha() == 255)
        thinColour = colour.rgba();
}

// Throws the old echo away and starts an empty one where the echo mode puts it.
void C_subscreen::beginFreshEcho()
{
    echoPainter.reset();
    echoPixmap.reset();
    echoPath.reset();
    if (surfaceState().echoMode == 1) {
        echoPath = std::make_unique<QPainterPath>();
    } else {
        echoPixmap = std::make_unique<QPixmap>(surfaceHost().screenSize() * 3);
        echoPixmap->fill(Qt::transparent);
        echoPainter = std::make_unique<QPainter>(echoPixmap.get());
    }
    surfaceState().newEcho = 0;
}

void C_subscreen::setColor(const C_pen_record &record, T_drawmode mode)
{
    if (mode == 2 && surfaceState().newEcho)
        beginFreshEcho();
    penColor = penColorOf(record, mode);
    updatePen(record, mode);
    if (mode == 2)
        echoPen = pen;
    lineBuffer.count = 0;
    lineBuffer.last = QPointF(0, 0);
}

void C_subscreen::moveTo(const C_point &p)
{
    lineBuffer.last = toPixel(p);
}

// Echo drawing of mode 2 goes to the echo image, which reaches beyond the drawing area.
void C_subscreen::lineTo(const C_point &p)
{
    linesTo(std::span(&p, 1));
}

void C_subscreen::linesTo(std::span<const C_point> points)
{
    const QSize area = lineArea();
    QPointF from = lineBuffer.last;
    for (const C_point &p : points) {
        const QPointF to = toPixel(p);
        appendLine(from.x(), from.y(), to.x(), to.y(), area);
        from = to;
    }
    lineBuffer.last = from;
}

QSize C_subscreen::lineArea() const
{
    return surfaceState().echoMode == 2 && echoPixmap ? echoPixmap->size() : drawSize;
}

// The points come as plain numbers: the common line that lies inside then never waits on the
// pairs being stored and read back.
void C_subscreen::appendLine(double x1, double y1, double x2, double y2, const QSize &area)
{
    const double w = area.width(), h = area.height();
    const auto inside = [w, h](double x, double y) { return x >= 0 && x <= w && y >= 0 && y <= h; };
    QPointF from(x1, y1), to(x2, y2);
    if (!(inside(x1, y1) && inside(x2, y2)) && !clipSegment(from, to, C_box(0, 0, w, h)))
        return;
    if (lineBuffer.count == int(lineBuffer.lines.size()))
        drawBufferedLines();
    lineBuffer.lines[lineBuffer.count++] = QLine(roundedPixel(from), roundedPixel(to));
}

void C_subscreen::polyline(const C_matrix &m, const std::vector<C_point> &points)
{
    if (points.empty())
        return;
    // The matrix followed by the pixel mapping x' = scale x + offsetX, y' = offsetY - scale y.
    const double a = scale * m.m[0][0], b = scale * m.m[0][1], c = scale * m.m[0][2] + offsetX;
    const double d = -scale * m.m[1][0], e = -scale * m.m[1][1], f = offsetY - scale * m.m[1][2];
    const auto pixel = [&](const C_point &p) {
        return QPointF(a * p.x + b * p.y + c, d * p.x + e * p.y + f);
    };
    const QSize area = lineArea();
    QPointF from = pixel(points.front());
    for (size_t k = 1; k < points.size(); ++k) {
        const QPointF to = pixel(points[k]);
        appendLine(from.x(), from.y(), to.x(), to.y(), area);
        from = to;
    }
    lineBuffer.last = from;
}

void C_subscreen::flush()
{
    drawBufferedLines();
    lineBuffer.last = QPointF(0, 0);
}

// Draws the lines of the buffer where the echo mode says and empties it.
void C_subscreen::drawBufferedLines()
{
    const QLine *lines = lineBuffer.lines.data();
    const int count = lineBuffer.count;
    lineBuffer.count = 0;
    if (count == 0)
        return;
    switch (surfaceState().echoMode) {
    case 0:
        drawIntoImage(lines, count);
        break;
    case 1:
        if (echoPath)
            for (int i = 0; i < count; ++i) {
                echoPath->moveTo(lines[i].p1());
                echoPath->lineTo(lines[i].p2());
            }
        break;
    case 2:
        if (echoPainter && echoPainter->isActive()) {
            echoPainter->setPen(pen);
            echoPainter->drawLines(lines, count);
        }
        break;
    default:
        break;
    }
}

void C_subscreen::segment(const C_line_geometry &line, const C_pen_record &record,
                          T_drawmode mode)
{
    if (surfaceState().echoMode != 0 || record.lineType != 0) {
        C_display::segment(line, record, mode);
        return;
    }
    if (mode == 2)
        penColor = penColor != echoColor ? echoColor : surfaceBackground();
    else
        penColor = penColorOf(record, mode);
    updatePen(record, mode);
    QPointF from = toPixel(line.p1), to = toPixel(line.p2);
    if (!clipSegment(from, to, drawingArea()))
        return;
    const QLine pixels(roundedPixel(from), roundedPixel(to));
    drawIntoImage(&pixels, 1);
}

// Lines of the drawing area into the back buffer in the current pen. Thin lines in an opaque
// colour, by far the most, are written into the pixels directly; the painter draws the rest.
void C_subscreen::drawIntoImage(const QLine *lines, int count)
{
    if (thinColour) {
        drawThinLines(readyImage(), lines, count, *thinColour);
        return;
    }
    QPainter &painter = imagePainterOnceReady();
    if (painter.pen() != pen)
        painter.setPen(pen);
    painter.drawLines(lines, count);
}

void C_subscreen::markerCross(const C_point &p, T_drawmode mode)
{
    const double d = windowHeight() / 200;
    const C_pen_record record = markerPen();
    segment(C_line_geometry(p - C_point(d, d), p + C_point(d, d)), record, mode);
    segment(C_line_geometry(p - C_point(-d, d), p + C_point(-d, d)), record, mode);
}

void C_subscreen::markerSquare(const C_point &p, T_drawmode mode)
{
    const double d = windowHeight() / 200;
    const C_pen_record record = markerPen();
    const C_point corners[4] = {p + C_point(d, d), p + C_point(d, -d), p - C_point(d, d),
                                p + C_point(-d, d)};
    for (int i = 0; i < 4; ++i)
        segment(C_line_geometry(corners[i], corners[(i + 1) % 4]), record, mode);
}

// Markers take the colour and layer of the current attributes, solid with pen 1.
C_pen_record C_subscreen::markerPen() const
{
    const C_attributes *current = settings().getCurrentAttributes();
    C_pen_record record;
    record.colour = current->colour;
    record.pen = 1;
    record.layer = current->layer;
    return record;
}

QColor C_subscreen::fillColorOf(uint8_t colour, T_drawmode mode) const
{
    switch (mode) {
    case 0: {
        const std::vector<QColor> &table = surfaceHost().colours().fillColours;
        uint8_t index = colorOverride != 255 ? colorOverride : colour;
        if (index >= table.size())
            index = 0;
        if (isView && index == 0)
            return subBackgroundColor;
        return table.empty() ? fillColor : table[index];
    }
    case 1:
        return surfaceBackground();
    case 2:
        return fillColor == surfaceBackground() ? echoColor : surfaceBackground();
    default:
        return fillColor;
    }
}

void C_subscreen::fillPolygon(const C_mplist &points, uint8_t colour, T_drawmode mode)
{
    fillColor = fillColorOf(colour, mode);
    if (points.count() < 3)
        return;
    QPolygonF pixels;
    for (int i = 0; i < points.count(); ++i) {
        const QPointF p = toPixel(points[i]);
        if (!isFinitePixel(p))
            return;
        pixels << p;
    }
    const C_box area = drawingArea();
    pixels = clipPolygon(pixels, C_box(area.min.x - polygonMargin, area.min.y - polygonMargin,
                                       area.max.x + polygonMargin, area.max.y + polygonMargin));
    if (pixels.size() < 3)
        return;
    QPolygon rounded;
    for (const QPointF &p : pixels)
        rounded << roundedPixel(p);
    QPen outline = pen;
    outline.setColor(fillColor);
    outline.setWidth(1);
    QPainter &painter = imagePainterOnceReady();
    painter.setPen(outline);
    painter.setBrush(QBrush(fillColor));
    painter.drawPolygon(rounded, Qt::OddEvenFill);
    painter.setBrush(Qt::NoBrush);
}

// Erasing, echo and showing.

void C_subscreen::eraseRect(const C_box &box)
{
    const QPoint low = worldToPixel(box.min), high = worldToPixel(box.max);
    const bool crossShown = crossMode && !crossGone;
    if (crossShown)
        crossHairAt(crossX, crossY);
    QPainter &painter = imagePainterOnceReady();
    painter.fillRect(QRect(low.x(), high.y(), high.x() - low.x(), low.y() - high.y()),
                     painter.background());
    if (crossShown)
        crossHairAt(crossX, crossY);
}

void C_subscreen::clear()
{
    QPainter &painter = imagePainterOnceReady();
    painter.fillRect(QRect(QPoint(0, 0), frameSize), painter.background());
    crossGone = 1;
}

void C_subscreen::repaint()
{
    QWidget::repaint();
}

void C_subscreen::endEcho()
{
    if (echoPainter)
        echoPainter->end();
}

void C_subscreen::paintEvent(QPaintEvent *event)
{
    event->accept();
    QPainter painter(this);
    painter.drawImage(0, 0, readyImage());
    if (crossPath) {
        painter.setPen(pen);
        painter.drawPath(*crossPath);
        crossPath.reset();
    }
    switch (surfaceState().echoMode) {
    case 1:
        if (echoPath) {
            painter.setPen(echoPen);
            painter.drawPath(*echoPath);
        }
        break;
    case 2:
        if (echoPixmap) {
            if (echoPainter)
                echoPainter->end();
            const QPoint origin = worldToPixel(echoOrigin);
            painter.translate(worldToPixel(echoPosition) - origin);
            if (echoAngle != 0) {
                painter.translate(origin);
                painter.rotate(360 - echoAngle * 180 / pi);
                painter.translate(-origin);
            }
            painter.drawPixmap(0, 0, *echoPixmap);
        }
        break;
    default:
        break;
    }
}

// Cross-hair and cursor.

void C_subscreen::crossHairAt(int x, int y)
{
    penColor = penColor != echoColor ? echoColor : surfaceBackground();
    setPen(penColor, 0);
    crossPath = std::make_unique<QPainterPath>();
    crossPath->moveTo(0, y);
    crossPath->lineTo(frameSize.width(), y);
    crossPath->moveTo(x, 0);
    crossPath->lineTo(x, frameSize.height());
    crossX = x;
    crossY = y;
    crossGone = 0;
}

void C_subscreen::crossOn()
{
    setCursor(surfaceHost().nullCursor());
    crossMode = 1;
}

void C_subscreen::crossOff()
{
    setCursor(surfaceHost().crossCursor());
    if (!crossGone)
        crossHairAt(crossX, crossY);
    crossGone = 1;
    crossMode = 0;
}

bool C_subscreen::isCrossOn()
{
    return crossMode != 0;
}

void C_subscreen::setColorOverride(uint8_t colour)
{
    colorOverride = colour;
}

void C_subscreen::clearColorOverride()
{
    colorOverride = 255;
}

void C_subscreen::warpCursor(const C_point &p)
{
    QCursor::setPos(mapToGlobal(worldToPixel(p)));
}

C_point C_subscreen::cursorPosition()
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    return pixelToWorld(p.x(), p.y());
}

// Widget operations.

void C_subscreen::area(int x, int y, int w, int h)
{
    rect(x, y, w, h, 0);
}

void C_subscreen::rect(int x, int y, int w, int h, int)
{
    const C_box box(pixelToWorld(x, y), pixelToWorld(double(x) + w, double(y) + h));
    if (C_canvas *canvas = currentCanvas())
        canvas->setInputView(this);
    if (receiver)
        receiver->call(functionRedraw, 1, box);
}

void C_subscreen::redraw()
{
    if (receiver)
        receiver->call(functionRedraw, 0, nullptr);
}

// For a view, its frame on the canvas measured with the canvas's mapping.
C_box C_subscreen::frameWorldRect()
{
    C_subscreen *measure = this;
    QRect frame(framePos, frameSize);
    if (C_canvas *canvas = currentCanvas(); isView && canvas) {
        measure = canvas;
        frame = geometry().translated(measure->framePos);
    }
    return C_box(measure->pixelToWorld(frame.left(), frame.top() + frame.height()),
                 measure->pixelToWorld(frame.left() + frame.width(), frame.top()));
}

void C_subscreen::showOnTop()
{
    show();
    raise();
}

void C_subscreen::placeOnScreen(const QPoint &offset)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool known = screen >= 0 && screen < screens.size();
    move((known ? screens[screen]->geometry().topLeft() : QPoint()) + offset);
}

void C_subscreen::setSubPalette()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Button, surfaceHost().colours().foreground);
    colours.setColor(QPalette::Window, subBackgroundColor);
    setPalette(colours);
    imagePainterOnceReady().setBackground(QBrush(subBackgroundColor));
}

void C_subscreen::setScreenCursor(const QCursor &primary, const QCursor &other)
{
    setCursor(screen == primaryScreenNumber() ? primary : other);
}
