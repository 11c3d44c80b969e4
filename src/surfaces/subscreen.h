#pragma once

#include "devices/display.h"
#include "surfaces/frame.h"

#include <QColor>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QSize>

#include <array>
#include <future>
#include <memory>
#include <optional>

class C_canvas;
class C_input_receiver;

// The screen device: a frame widget that is at the same time a drawing device. Everything is
// drawn into a back-buffer image through a window of the drawing (with a ring of the last 16
// windows for stepping back) and the image is shown by one blit per paint, with the rubber band
// of the running command and the cross-hair cursor over it. Mouse, key and wheel events become
// the controller's input (surface_input.cpp).
//
// A surface is not shown by its constructor: its owner shows it. One that is never shown still
// draws into its back buffer, so a drawing can be rendered off-screen.
//
// World coordinates are mapped in double precision and every segment and polygon is clipped to
// the drawing area before it becomes pixels, so that nothing far outside the window wraps around
// into it at any zoom.
class C_subscreen : public C_frame, public C_display
{
public:
    // The largest scale a window may ask for, in pixels per world unit.
    static constexpr double maxScale = 5000.0;
    static constexpr int zoomRingSize = 16;

    // The canvas form: a surface of w x h pixels at (x, y) in its parent, showing the window
    // (0, 0) to (420, 297).
    C_subscreen(C_input_receiver *receiver, int x, int y, int w, int h, QWidget *parent = nullptr);
    // A further view of the canvas: its top-left corner at the canvas's pixel of the world point,
    // w x h pixels. The primary flag puts it on the primary screen, the preview flag makes it a
    // child of the canvas ("Vorschau") instead of a tool window of its own.
    C_subscreen(C_input_receiver *receiver, C_canvas &canvas, const C_point &position, int w,
                int h, bool primary, bool preview);
    ~C_subscreen() override;

    // Device operations.
    void setColor(const C_pen_record &pen, T_drawmode mode) override;
    void lineTo(const C_point &p) override;
    void linesTo(std::span<const C_point> points) override;
    void moveTo(const C_point &p) override;
    // One pass over the points with the matrix and the pixel mapping joined.
    void polyline(const C_matrix &m, const std::vector<C_point> &points) override;
    void flush() override;
    // Half a pixel in world units.
    double resolution() override;
    void eraseRect(const C_box &box) override;
    void clear() override;
    void repaint() override;
    void endEcho() override;
    // A solid segment outside echo drawing is drawn at once; in mode 2 it toggles between the
    // echo colour and the background, so drawing the same echo twice removes it.
    void segment(const C_line_geometry &line, const C_pen_record &pen, T_drawmode mode) override;
    void markerCross(const C_point &p, T_drawmode mode) override;
    void markerSquare(const C_point &p, T_drawmode mode) override;
    void fillPolygon(const C_mplist &points, uint8_t colour, T_drawmode mode) override;
    void resetWindow(const C_box &box) override;
    // Shows the box as large as it fits, centred along the other axis. A box whose scale would
    // exceed maxScale, or that has no width or height, is refused: nothing but the zoom factor
    // (reset by a non-zero flag) and the view-changed flag changes.
    void setWindow(const C_box &box, int flag) override;
    void zoomPrevious() override;
    // The window shown, as last set; all zero before the first.
    C_box getWindow() override;
    // The world box the whole surface shows: the window set, widened to the surface's shape, or
    // as the wheel zoom scaled it.
    C_box shownWindow() const;
    double windowHeight() override;
    // Shrinks the frame around the box, centred in its full size, and shows the box.
    void fitFrame(const C_box &box) override;
    void restoreFrame(const C_box &box) override;
    // The frame at a new place and size: a new back buffer, blank, showing the window it showed
    // as far as the new shape allows. The caller draws the drawing again.
    void placeFrame(const QRect &place);
    void crossOn() override;
    void crossOff() override;
    bool isCrossOn() override;
    void setColorOverride(uint8_t colour) override;
    void clearColorOverride() override;
    void warpCursor(const C_point &p) override;
    C_point cursorPosition() override;
    double pixelScale() override;
    void setScale(double scale) override;

    // Widget operations. rect asks the controller to redraw the pixel rectangle's world box,
    // redraw to redraw everything.
    void area(int x, int y, int w, int h);
    virtual void rect(int x, int y, int w, int h, int flag);
    using QFrame::rect;
    void redraw();
    // Input at a pixel position of this surface (surface_input.cpp).
    int pointerMoved(int x, int y);
    void input(short code, int x, int y);

    // The pixel of a world point, rounded; values far outside the surface are held at a
    // distance where they stay exact.
    QPoint worldToPixel(const C_point &p) const;
    C_point pixelToWorld(double x, double y) const;
    // Moves the cross-hair to the pixel; it is shown by the next paint. Called in pairs: the
    // first at the old position takes it away, the second draws it at the new one.
    void crossHairAt(int x, int y);
    bool hasCrossHair() const { return crossGone == 0; }
    QPoint crossHairPosition() const { return {crossX, crossY}; }
    // The world box the frame covers; a view's frame is measured with the canvas's mapping.
    C_box frameWorldRect();
    void showOnTop();
    // A view shown as a window of its own moves to the offset from the top-left corner of its
    // screen.
    void placeOnScreen(const QPoint &offset);
    // Palette and background for a view shown as a window of its own.
    void setSubPalette();
    // The first cursor on the primary screen, else the second.
    void setScreenCursor(const QCursor &primary, const QCursor &other);

    const QImage &backBuffer() { return readyImage(); }
    double getZoomFactor() const { return zoomFactor; }
    C_input_receiver *getReceiver() const { return receiver; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // A key that arrives while an earlier key is still being taken waits until that one is done
    // and then comes again: a question the earlier key raised has just been answered, and the
    // keys typed after the answer go to the next question or step, in the order typed.
    void keyPressEvent(QKeyEvent *event) override;
    // Control pressed and let go alone centres the zoom on the pointer (when the settings ask
    // for it); Control held for a chord (Ctrl+Z) moves nothing.
    void keyReleaseEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The lines of one drawing run, drawn together at flush or when the buffer is full.
    struct C_line_buffer
    {
        std::array<QLine, 100> lines;
        int count = 0;
        QPointF last; // pixel, unrounded
    };

    void takeKey(QKeyEvent *event);
    // A new image of the frame's size, filled with the background beside this thread.
    void makeBackBuffer();
    // The image once its first fill is done, and the painter that draws into it.
    QImage &readyImage();
    QPainter &imagePainterOnceReady();
    void setUp(int w, int h);
    QPointF toPixel(const C_point &p) const;
    // Where lines go: the echo image or the drawing area, in pixels.
    QSize lineArea() const;
    // The line joins the buffer, clipped to the area.
    void appendLine(double x1, double y1, double x2, double y2, const QSize &area);
    C_box drawingArea() const;
    bool applyMapping(const C_box &box, bool limited);
    void showZoomedWindow(const C_box &window);
    QColor surfaceBackground() const;
    // The colour of a colour byte: the override while one is set; the grid's marks take the
    // foreground colour.
    QColor screenColour(uint8_t colour) const;
    QColor penColorOf(const C_pen_record &record, T_drawmode mode) const;
    void updatePen(const C_pen_record &record, T_drawmode mode);
    // A solid pen of the colour and width, square caps, mitred joins.
    void setPen(const QColor &colour, int width);
    QColor fillColorOf(uint8_t colour, T_drawmode mode) const;
    C_pen_record markerPen() const;
    void beginFreshEcho();
    void drawBufferedLines();
    void drawIntoImage(const QLine *lines, int count);
    // Input (surface_input.cpp).
    void startTimers();
    short inputCodeOfButton(Qt::MouseButton button) const;
    bool runShortcut(int code);
    void recentre();
    void zoomByWheel(int delta);

    QSize frameSize;
    QPoint framePos;
    double scale = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double zoomFactor = 1.0;
    std::array<C_box, zoomRingSize> zoomRing;
    int zoomCount = 0;
    // Control is down and no other key came since it was pressed.
    bool controlAlone = false;
    C_input_receiver *receiver;
    // Views are the canvas's further surfaces: they erase in the sub-background colour and
    // destroy themselves when closed.
    bool isView = false;
    int screen = 0;
    QColor echoColor;
    QColor backgroundColor;
    QColor subBackgroundColor;
    QColor penColor;
    QColor fillColor;
    QPen pen;
    // The colour of the pen when it draws thin opaque lines, which are written into the pixels
    // directly; none for other pens.
    std::optional<QRgb> thinColour;
    // The pen of the latest echo drawing: the rubber band keeps it while normal drawing goes on.
    QPen echoPen;
    QImage image;
    std::unique_ptr<QPainter> imagePainter;
    // The first fill of a new image, on another thread: the image and its painter are used only
    // once it is done (readyImage).
    std::future<void> imageFilled;
    std::unique_ptr<QPainterPath> echoPath;
    std::unique_ptr<QPixmap> echoPixmap;
    std::unique_ptr<QPainter> echoPainter;
    std::unique_ptr<QPainterPath> crossPath;
    C_line_buffer lineBuffer;
    uint8_t colorOverride = 255;
    short crossMode = 0;
    int crossX = 0;
    int crossY = 0;
    short crossGone = 1;
    QSize drawSize;
};
