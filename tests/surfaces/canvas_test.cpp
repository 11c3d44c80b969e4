/*
 * Checks how a canvas passes drawing calls on to the views opened in it, and how it keeps track of
 * the active view, the input view and the pointer view while views open, close and are destroyed.
 * Counting surfaces record the calls that arrive, and pixels of the back buffer show what was
 * drawn. A closed view leaves the canvas at once but is destroyed only when deferred deletes are
 * sent, so several tests look at the state between the two moments.
 */
#include "surfaces/canvas.h"

#include "devices/surface_state.h"
#include "foundation/chunked_lists.h"
#include "foundation/geometry_records.h"
#include "support/recording_receiver.h"
#include "support/temp_installation.h"
#include "surfaces/surface_host.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the drawing runs and lines a surface gets.
template <class Surface> class Counting : public Surface
{
public:
    using Surface::Surface;

    void setColor(const C_pen_record &pen, T_drawmode mode) override
    {
        // Counting comes before the base call, so the surface still draws as usual and pixel tests
        // can use the same class.
        ++runs;
        Surface::setColor(pen, mode);
    }
    void lineTo(const C_point &p) override
    {
        ++lines;
        Surface::lineTo(p);
    }
    void crossOn() override
    {
        ++crossOns;
        Surface::crossOn();
    }

    int runs = 0;
    int lines = 0;
    int crossOns = 0;
};

// Colour 1 is the entry of screenColours that the pixel tests compare with; only the line type
// varies.
C_pen_record penOf(uint8_t lineType)
{
    C_pen_record pen;
    pen.colour = 1;
    pen.lineType = lineType;
    pen.pen = 1;
    return pen;
}

// A 200 x 100 canvas showing (0, 0) to (200, 100), one world unit a pixel.
class CanvasTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // Reset before the canvas is built, so a host set by an earlier test does not carry over.
        setSurfaceHost(nullptr);
        canvas = std::make_unique<Counting<C_canvas>>(&receiver, 0, 0, 200, 100);
        // World y runs upwards and pixel y downwards: world (20, 10) lies at pixel (20, 90).
        canvas->setWindow(C_box(0, 0, 200, 100), 1);
        canvas->clear();
    }
    void TearDown() override
    {
        // The canvas goes before the installation and the shared state it was built on.
        canvas.reset();
        TempInstallation::TearDown();
    }

    // A counting view, added to the canvas as openView adds one; the canvas owns it.
    Counting<C_subscreen> *addCountingView()
    {
        auto *view = new Counting<C_subscreen>(&receiver, *canvas, C_point(0, 100), 100, 50,
                                               true, true);
        canvas->getViewList().append(view);
        return view;
    }

    C_subscreen *openView(const C_box &windowBox)
    {
        // The first box is the frame in canvas world units, the upper left quarter. At one unit a
        // pixel it makes a view of 100 x 50 pixels.
        return canvas->openView(C_box(0, 50, 100, 100), windowBox, true, true);
    }

    static void destroyClosedViews()
    {
        // No event loop runs in these tests, so the pending deletes of closed views are carried
        // out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    C_recording_receiver receiver;
    std::unique_ptr<Counting<C_canvas>> canvas;
};

TEST_F(CanvasTest, IsTheProgramsCanvasWhileItLives)
{
    EXPECT_EQ(currentCanvas(), canvas.get());
    EXPECT_EQ(canvas->getActiveView(), canvas.get());
    EXPECT_EQ(canvas->getInputView(), nullptr);
    // TearDown resets the pointer once more, which does nothing on an empty one.
    canvas.reset();
    EXPECT_EQ(currentCanvas(), nullptr);
}

TEST_F(CanvasTest, EveryDrawingCallReachesEachViewOnce)
{
    Counting<C_subscreen> *first = addCountingView();
    Counting<C_subscreen> *second = addCountingView();
    const C_line_geometry line(C_point(10, 10), C_point(90, 10));

    canvas->segment(line, penOf(1), 0);
    for (auto *surface : {static_cast<Counting<C_subscreen> *>(first), second})
        EXPECT_EQ(surface->runs, 1);
    EXPECT_EQ(canvas->runs, 1);
    // How many lines the segment becomes is left open; canvas and view must only get equally many.
    EXPECT_EQ(canvas->lines, first->lines);

    C_arc_geometry arc;
    arc.cp = C_point(50, 50);
    arc.rad = 20;
    arc.span = 3;
    canvas->arc(arc, penOf(0), 0);
    EXPECT_EQ(first->runs, 2);
    EXPECT_EQ(second->runs, 2);
    EXPECT_EQ(canvas->runs, 2);

    // One direct setColor is one run, so the counts go from 2 to 3; moveTo and lineTo add none.
    canvas->setColor(penOf(0), 0);
    canvas->moveTo(C_point(0, 0));
    canvas->lineTo(C_point(10, 10));
    canvas->flush();
    EXPECT_EQ(first->runs, 3);
    EXPECT_EQ(second->runs, 3);
}

// Each surface starts the same fresh echo.
TEST_F(CanvasTest, EveryViewStartsAFreshEcho)
{
    Counting<C_subscreen> *view = addCountingView();
    surfaceState().echoMode = 1;
    // The flag is shared by all surfaces and is 0 once the stroke is done, yet each surface must
    // have shown the echo.
    surfaceState().newEcho = 1;
    canvas->setColor(penOf(0), 2);
    canvas->moveTo(C_point(10, 80));
    canvas->lineTo(C_point(190, 80));
    canvas->flush();
    EXPECT_EQ(surfaceState().newEcho, 0);
    const QColor echo = surfaceHost().colours().screenEcho;
    for (C_subscreen *surface : {static_cast<C_subscreen *>(canvas.get()),
                                 static_cast<C_subscreen *>(view)}) {
        const QPoint middle = surface->worldToPixel(C_point(100, 80));
        // The echo is in the grabbed widget image but not in the back buffer, which keeps the
        // drawing without it.
        EXPECT_EQ(surface->grab().toImage().pixelColor(middle), echo);
        EXPECT_NE(surface->backBuffer().pixelColor(middle), echo);
    }
}

TEST_F(CanvasTest, EachViewDrawsWithItsOwnWindow)
{
    C_subscreen *enlarged = openView(C_box(0, 0, 50, 25));
    C_subscreen *reduced = openView(C_box(0, 0, 200, 100));
    EXPECT_EQ(enlarged->size(), QSize(100, 50));
    EXPECT_EQ(canvas->getActiveView(), reduced);
    EXPECT_EQ(canvas->getViewCount(), 2);
    // The canvas world a view's frame covers.
    EXPECT_TRUE(enlarged->frameWorldRect() == C_box(0, 50, 100, 100));
    EXPECT_TRUE(canvas->frameWorldRect() == C_box(0, 0, 200, 100));

    canvas->segment(C_line_geometry(C_point(10, 10), C_point(40, 10)), penOf(0), 0);
    const QColor colour = surfaceHost().colours().screenColours[1];
    // The three pixels are the same world point (20, 10). The canvas has 1 pixel a unit, giving
    // (20, 100 - 10); the enlarged view 2, giving (40, 50 - 20); the reduced view 0.5, giving (10,
    // 50 - 5).
    EXPECT_EQ(canvas->backBuffer().pixelColor(20, 90), colour);
    EXPECT_EQ(enlarged->backBuffer().pixelColor(40, 30), colour);
    EXPECT_EQ(reduced->backBuffer().pixelColor(10, 45), colour);
}

TEST_F(CanvasTest, WhileEchoIsSuppressedOnlyTheCanvasDrawsButTheCrossHairReachesEveryView)
{
    Counting<C_subscreen> *view = addCountingView();
    canvas->disableSubwindowEcho();
    EXPECT_TRUE(canvas->isEchoSuppressed());
    canvas->setColor(penOf(0), 0);
    canvas->lineTo(C_point(10, 10));
    canvas->crossOn();
    EXPECT_EQ(view->runs, 0);
    EXPECT_EQ(view->lines, 0);
    // The suppressed lineTo counts on the canvas only, while crossOn has still reached the view.
    EXPECT_EQ(canvas->lines, 1);
    EXPECT_EQ(view->crossOns, 1);
    canvas->enableSubwindowEcho();
    canvas->lineTo(C_point(20, 20));
    EXPECT_EQ(view->lines, 1);
}

TEST_F(CanvasTest, AFilledAreaOfColourZeroTakesTheViewsSubBackground)
{
    C_subscreen *view = openView(C_box(0, 0, 200, 100));
    C_mplist triangle;
    triangle.append(C_point(0, 0));
    triangle.append(C_point(200, 0));
    triangle.append(C_point(0, 100));
    canvas->fillPolygon(triangle, 0, 0);
    // At half a pixel a unit this pixel is world (20, 10), inside the triangle because 20/200 +
    // 10/100 is below 1.
    EXPECT_EQ(view->backBuffer().pixelColor(10, 45), surfaceHost().colours().subBackground);
}

TEST_F(CanvasTest, ClosingTheActiveViewActivatesTheFirstRemainingOrTheCanvas)
{
    // With no view open and no input taken yet, the canvas itself is the answer.
    EXPECT_EQ(canvas->resetActiveView(), canvas.get());
    QPointer<C_subscreen> first = openView(C_box(0, 0, 200, 100));
    QPointer<C_subscreen> second = openView(C_box(0, 0, 200, 100));
    // The view opened last is active, so the second one closes first.
    canvas->closeActiveView();
    EXPECT_EQ(canvas->getActiveView(), first.data());
    canvas->closeActiveView();
    EXPECT_EQ(canvas->getActiveView(), canvas.get());
    EXPECT_TRUE(canvas->hasNoViews());
    EXPECT_EQ(canvas->getViewCount(), 0);
    destroyClosedViews();
    // A QPointer turns null when its object is deleted, which proves that the closed views were
    // destroyed.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    // Closing with no view left must be harmless and keep the canvas active.
    canvas->closeActiveView();
    EXPECT_EQ(canvas->getActiveView(), canvas.get());
}

TEST_F(CanvasTest, AViewClosedByItsWindowLeavesTheCanvas)
{
    QPointer<C_subscreen> view = openView(C_box(0, 0, 200, 100));
    view->close();
    // The view is already out of the list here, before its deferred delete has run.
    EXPECT_TRUE(canvas->hasNoViews());
    EXPECT_EQ(canvas->getViewCount(), 0);
    EXPECT_EQ(canvas->getActiveView(), canvas.get());
    destroyClosedViews();
    EXPECT_TRUE(view.isNull());
}

TEST_F(CanvasTest, RemovingAViewThatIsNotOpenKeepsTheCount)
{
    C_subscreen *view = openView(C_box(0, 0, 200, 100));
    canvas->removeView(view);
    // The second removal finds nothing in the list; the count must stay 0 and not drop below it.
    canvas->removeView(view);
    EXPECT_EQ(canvas->getViewCount(), 0);
    // removeView takes the view out without destroying it, so the test deletes it.
    delete view;
}

TEST_F(CanvasTest, AClosedViewIsNeitherTheInputNorThePointerNorTheActiveView)
{
    QPointer<C_subscreen> view = openView(C_box(0, 0, 200, 100));
    // input makes the view the input view and pointerMoved makes it the pointer view; close has to
    // clear both.
    view->input(65, 0, 0);
    view->pointerMoved(10, 20);
    view->close();
    EXPECT_EQ(canvas->getInputView(), nullptr);
    EXPECT_EQ(canvas->getPointerView(), nullptr);
    EXPECT_EQ(canvas->resetActiveView(), canvas.get());

    // Input that reaches the closed view before it is destroyed does not outlive it.
    view->input(65, 0, 0);
    // Until it is destroyed, the closed view can become active again through such late input, so
    // its destruction has to clear the references a second time.
    EXPECT_EQ(canvas->resetActiveView(), view.data());
    destroyClosedViews();
    ASSERT_TRUE(view.isNull());
    EXPECT_EQ(canvas->getInputView(), nullptr);
    EXPECT_EQ(canvas->getActiveView(), canvas.get());
    EXPECT_EQ(canvas->resetActiveView(), canvas.get());
    // With the view gone, the new window must reach the canvas, not the destroyed view.
    canvas->resetWindow(C_box(0, 0, 100, 50));
    EXPECT_EQ(canvas->getWindow().max.x, 100);
}

TEST_F(CanvasTest, DestroyingAClosedViewKeepsTheViewOpenedSinceActive)
{
    // The first open view is another than the one opened last.
    QPointer<C_subscreen> closed = openView(C_box(0, 0, 200, 100));
    openView(C_box(0, 0, 200, 100));
    closed->close();
    C_subscreen *opened = openView(C_box(0, 0, 100, 50));
    // Destruction must not pick a new active view as closing does: the first remaining view would
    // then replace the one just opened.
    destroyClosedViews();
    ASSERT_TRUE(closed.isNull());
    EXPECT_EQ(canvas->getActiveView(), opened);
    EXPECT_EQ(canvas->getViewCount(), 2);
}

TEST_F(CanvasTest, TheActiveViewCanBeResetToTheSurfaceThatTookTheLastInput)
{
    C_subscreen *view = openView(C_box(0, 0, 200, 100));
    view->input(65, 0, 0);
    EXPECT_EQ(canvas->getInputView(), view);
    // Calling rect on the canvas makes it the surface that took the last input, so the next reset
    // picks it instead of the view.
    canvas->rect(0, 0, 10, 10, 0);
    EXPECT_EQ(canvas->getInputView(), canvas.get());
    EXPECT_EQ(canvas->resetActiveView(), canvas.get());
    view->input(65, 0, 0);
    EXPECT_EQ(canvas->resetActiveView(), view);
}

TEST_F(CanvasTest, TheCrossHairFollowsThePointerFromViewToCanvas)
{
    C_subscreen *view = openView(C_box(0, 0, 200, 100));
    canvas->crossOn();
    EXPECT_TRUE(view->isCrossOn());

    view->pointerMoved(10, 20);
    EXPECT_EQ(canvas->getPointerView(), view);
    EXPECT_TRUE(view->hasCrossHair());
    EXPECT_EQ(view->crossHairPosition(), QPoint(10, 20));
    EXPECT_FALSE(canvas->hasCrossHair());

    // The pointer moves to the canvas: the view loses its cross hair, but its cross stays switched
    // on for the pointer's return.
    canvas->pointerMoved(30, 40);
    EXPECT_TRUE(canvas->hasCrossHair());
    EXPECT_EQ(canvas->crossHairPosition(), QPoint(30, 40));
    EXPECT_TRUE(view->isCrossOn());
    EXPECT_FALSE(view->hasCrossHair());
    ASSERT_EQ(receiver.moves.size(), 2u);
    // The receiver gets world coordinates: pixel (30, 40) on the canvas is world (30, 100 - 40).
    // Entry 0 is the move in the view.
    EXPECT_DOUBLE_EQ(receiver.moves[1].x, 30);
    EXPECT_DOUBLE_EQ(receiver.moves[1].y, 60);
}

} // namespace
