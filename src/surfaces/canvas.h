#pragma once

#include "foundation/lists.h"
#include "surfaces/subscreen.h"

// The main drawing surface. It can open further views, surfaces that show other windows of the
// same drawing: every drawing call made on the canvas is repeated in each view, so an element
// drawn once shows everywhere, each view with its own mapping. The canvas also knows which
// surface the pointer is over (only that one shows the cross-hair), which took the last input
// and which one window commands act on.
//
// Views own themselves: a closed view destroys itself and the canvas only forgets it.
class C_canvas : public C_subscreen
{
public:
    // A canvas of w x h pixels at (x, y) in its parent, showing (0, 0) to (427, 297). It becomes
    // the program's canvas (currentCanvas) until it goes.
    C_canvas(C_input_receiver *receiver, int x, int y, int w, int h, QWidget *parent = nullptr);
    ~C_canvas() override;

    // Repeated in every view unless the repetition is suppressed.
    void setColor(const C_pen_record &pen, T_drawmode mode) override;
    void lineTo(const C_point &p) override;
    void linesTo(std::span<const C_point> points) override;
    void moveTo(const C_point &p) override;
    void polyline(const C_matrix &m, const std::vector<C_point> &points) override;
    void flush() override;
    void eraseRect(const C_box &box) override;
    void clear() override;
    void repaint() override;
    void fillPolygon(const C_mplist &points, uint8_t colour, T_drawmode mode) override;
    // Repeated as a whole in the views; the canvas then draws it by the device's general
    // algorithm with the repetition suppressed, so the views do not get its pieces again.
    void segment(const C_line_geometry &line, const C_pen_record &pen, T_drawmode mode) override;
    void ellipticArc(const C_matrix *matrix, C_ellipse_geometry &ellipse, const C_pen_record &pen,
                     T_drawmode mode) override;
    // Always reach every view.
    void crossOn() override;
    void crossOff() override;
    void rect(int x, int y, int w, int h, int flag) override;
    // Resets the canvas's window, or that of the active view when the canvas is not the
    // program's main display.
    void resetWindow(const C_box &box) override;
    bool isEchoSuppressed() override;
    C_slist *viewList() override;

    // Opens a view over the world rectangle of the canvas showing the window box, makes it the
    // active view and draws the drawing and the grid into it.
    C_subscreen *openView(const C_box &worldRect, const C_box &windowBox, bool primary,
                          bool preview);
    // The second display: a further view of the canvas's size in a window of its own, showing
    // what the canvas shows, at the offset from the top-left corner of the primary screen or of
    // the other one (the primary one too when there is only one).
    C_subscreen *openSecondDisplay(const QPoint &offset, bool primary);
    // Forgets the view: it is no longer the input or the pointer view, and when it was open or
    // active, the first remaining view, or the canvas, becomes active.
    void removeView(C_subscreen *view);
    // Closes and destroys the active view unless it is the canvas.
    void closeActiveView();
    C_subscreen *getActiveView() const { return activeView; }
    // The surface that took the last input, or the canvas, becomes the active view.
    C_subscreen *resetActiveView();
    C_subscreen *getInputView() const { return inputView; }
    void setInputView(C_subscreen *view) { inputView = view; }
    C_subscreen *getPointerView() const { return pointerView; }
    void setPointerView(C_subscreen *view) { pointerView = view; }
    bool hasNoViews() const { return views.isEmpty(); }
    int getViewCount() const { return viewCount; }
    C_slist &getViewList() { return views; }
    void disableSubwindowEcho() { echoSuppressed = 1; }
    void enableSubwindowEcho() { echoSuppressed = 0; }
    void showAllViews();
    // Shows the cross-hair at the pixel in the surface under the pointer and takes it away in
    // every other surface, whose cross-hair mode stays on.
    void crossHairAt(int x, int y);

private:
    // Calls the operation on every view, in the order they were opened, unless the repetition
    // is suppressed.
    template <class Operation> void repeatInViews(Operation operation);
    // The same, each view starting the same fresh echo.
    template <class Operation> void repeatWithEcho(Operation operation);
    void moveCrossHair(C_subscreen &surface, bool underPointer, int x, int y);
    // The first open view, or the canvas when none is open.
    C_subscreen *firstSurface();

    C_slist views;
    C_subscreen *activeView = nullptr;
    C_subscreen *inputView = nullptr;
    C_subscreen *pointerView = nullptr;
    int echoSuppressed = 0;
    int viewCount = 0;
};

// The program's canvas; null when there is none.
C_canvas *currentCanvas();
