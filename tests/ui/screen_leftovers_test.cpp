#include "controller/drawing_history.h"
#include "database/database.h"
#include "database/group.h"
#include "devices/input_receiver.h"
#include "devices/surface_state.h"
#include "dimension/dimension.h"
#include "drafting/dimensions/fit_commands.h"
#include "elements/axis_circle.h"
#include "elements/line.h"
#include "support/image_pixels.h"
#include "support/scripted_selector.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a user sees after taking something away: the canvas shows the drawing, nothing less and
// no preview more.
class ScreenLeftoversTest : public StartedProgramTest
{
protected:
    void press(int module, int command)
    {
        frame().getMenu()->getReceiver()->call(module, command, "");
        handleEvents();
    }
    void click(QPoint at)
    {
        QTest::mouseMove(canvas(), at);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, at);
    }
    void drawLine(QPoint from, QPoint to)
    {
        press(20, 2);
        click(from);
        click(to);
        QTest::keyClick(canvas(), Qt::Key_Escape);
    }
    // The drawn pixels in the band of rows about y from x0 to x1.
    int drawnPixelsAlong(int y, int x0, int x1)
    {
        const QImage band = canvas()->backBuffer().copy(x0, y - 3, x1 - x0, 7);
        return pixelsOtherThan(band, program->getWindow().colours().background);
    }
    void clickAt(const C_point &p) { click(canvas()->worldToPixel(p)); }
    // The command clicked at the drawing's points, then left by Escape.
    void command(int number, std::initializer_list<C_point> points)
    {
        press(20, number);
        for (const C_point &p : points)
            clickAt(p);
        QTest::keyClick(canvas(), Qt::Key_Escape);
    }
    // How many pixels "Neu zeichnen" changes: none when the canvas showed the drawing as it is.
    int pixelsARedrawChanges()
    {
        const QImage shown = canvas()->backBuffer().copy();
        press(21, 0);
        return unequalPixels(shown, canvas()->backBuffer());
    }
    // A view of 160 x 100 units, five pixels or more to the unit, and lines beyond it: amid a
    // drawing of more than a few elements, an undo or redo reads only the records of its edit
    // and draws again only the area it changed.
    void zoomInAmidLines()
    {
        canvas()->setWindow(C_box(0, 0, 160, 100), 1);
        for (int i = 0; i < 40; ++i)
            currentDatabase()->add(new CLINE(C_point(300 + 5 * i, 0), C_point(300 + 5 * i, 50)));
        press(21, 0);
    }
    // A dimension between the points, the text's position at textPoint, related to no element.
    static CDIMENSION *dimensionBetween(const C_point &p1, const C_point &p2,
                                        const C_point &textPoint)
    {
        C_geometric *none = nullptr;
        auto *dimension = new CDIMENSION(none, none, p1, p2, textPoint);
        currentDatabase()->add(dimension);
        return dimension;
    }
};

// "Letztes Element löschen" of a short line drawn over a long one: the long line stays whole on
// the screen, not only after "Neu zeichnen".
TEST_F(ScreenLeftoversTest, DeletingALineKeepsTheLineUnderItOnTheScreen)
{
    drawLine(QPoint(100, 300), QPoint(400, 300));
    const int whole = drawnPixelsAlong(300, 200, 300);
    ASSERT_GT(whole, 0);
    drawLine(QPoint(200, 300), QPoint(300, 300));
    ASSERT_EQ(currentDatabase()->countElements(), 3);

    press(64, 0);
    EXPECT_EQ(currentDatabase()->countElements(), 2);
    EXPECT_EQ(drawnPixelsAlong(300, 200, 300), whole);
}

// Deleting a dimension whose tolerances reach past its measured points over a line, as the last
// element or from the selection, keeps the line whole on the screen.
TEST_F(ScreenLeftoversTest, DeletingADimensionKeepsTheLineUnderItsToleranceOnTheScreen)
{
    zoomInAmidLines();
    currentDatabase()->add(new CLINE(C_point(34, 25), C_point(34, 40)));
    const struct
    {
        const char *name;
        std::function<void(CDIMENSION *)> remove;
    } deletes[] = {
        {"Letztes Element löschen", [this](CDIMENSION *) { press(64, 0); }},
        {"Auswahl löschen",
         [this](CDIMENSION *dimension) {
             currentDatabase()->addToTmpList(dimension);
             shell->yes();
             press(32, 0);
         }},
    };
    for (const auto &removal : deletes) {
        SCOPED_TRACE(removal.name);
        command(41, {{20, 20}, {32, 20}, {26, 30}});
        auto *dimension = static_cast<CDIMENSION *>(drawingMembers().back());
        dimension->setUpper("+0.125");
        dimension->setLower("-0.250");
        dimension->setToleranced(6);
        press(21, 0);
        C_box drawn;
        dimension->getDrawnBox(drawn);
        ASSERT_GT(drawn.max.x, 34) << "the tolerances reach over the line";

        removal.remove(dimension);
        EXPECT_EQ(drawingMembers().back()->type(), CLINE::typeCode);
        EXPECT_EQ(pixelsARedrawChanges(), 0);
    }
}

// The table placing follows the pointer until Escape or "Neue Zeichnung" ends it: then the
// preview is gone, and the next clicks place nothing.
TEST_F(ScreenLeftoversTest, EscapeAndANewDrawingEndTheTablePlacingAndItsPreview)
{
    const std::string table = (root / "teile.txt").string();
    std::ofstream(table) << "1\tPlatte\tS235JR\n2\tBolzen\tC45\n";
    const struct
    {
        const char *name;
        std::function<void()> end;
    } ends[] = {
        {"Escape", [this] { QTest::keyClick(canvas(), Qt::Key_Escape); }},
        {"Neue Zeichnung", [this] { press(43, 0); }},
    };
    for (const auto &end : ends) {
        C_scripted_selector selector;
        selector.chooseFile(root.string(), table);
        press(13, 85);
        QTest::mouseMove(canvas(), QPoint(250, 250));
        ASSERT_NE(surfaceState().echoMode, 0) << end.name << ": the table follows the pointer";
        const int elements = currentDatabase()->countElements();

        end.end();
        EXPECT_EQ(surfaceState().echoMode, 0) << end.name;
        QTest::mouseMove(canvas(), QPoint(300, 280));
        EXPECT_EQ(surfaceState().echoMode, 0) << end.name;
        click(QPoint(300, 280));
        click(QPoint(350, 280));
        EXPECT_EQ(currentDatabase()->countElements(), elements) << end.name;
    }
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];
}

// Undo and redo of one line deleted amid others draw again only the area they change: the canvas
// shows what drawing the whole drawing again shows, the line back or gone, and a line selected
// before the undo shown unselected, as the step leaves it.
TEST_F(ScreenLeftoversTest, UndoAndRedoAmidADrawingShowWhatARedrawShows)
{
    for (int i = 0; i < 8; ++i)
        drawLine(QPoint(100, 100 + 40 * i), QPoint(500, 130 + 40 * i));
    const int lineRow = 100 + 40 * 7 + 15;
    ASSERT_GT(drawnPixelsAlong(lineRow, 280, 320), 0);
    press(64, 0);
    ASSERT_EQ(drawnPixelsAlong(lineRow, 280, 320), 0);
    C_database &drawing = *currentDatabase();
    drawing.addToTmpList(drawing.getRootGroup()->getFirst());
    const size_t wholeReads = drawingHistory().getWholeReads();
    for (const int step : {71, 138, 71}) {
        SCOPED_TRACE(step);
        press(step, 0);
        const QImage shown = canvas()->backBuffer().copy();
        press(21, 0);
        EXPECT_EQ(canvas()->backBuffer(), shown);
    }
    EXPECT_GT(drawnPixelsAlong(lineRow, 280, 320), 0) << "the line back";
    EXPECT_EQ(drawingHistory().getWholeReads(), wholeReads) << "the steps read the drawing whole";
}


// Undo and redo of a stretch of a dimension whose tolerances reach past its measured points, of
// a dimension turned by 90 degrees, and of the members of a chain draw again only the area they
// change: the canvas shows what "Neu zeichnen" shows, without strokes of the old pictures (the
// tolerances, the arrows, the ends of the extension lines).
TEST_F(ScreenLeftoversTest, UndoAndRedoOfDimensionEditsShowWhatARedrawShows)
{
    zoomInAmidLines();
    const struct
    {
        const char *name;
        std::function<void()> edit;
        std::vector<int> steps;
    } edits[] = {
        {"stretch of a toleranced dimension",
         [this] {
             const C_point a(20, 60), b(60, 60), c(60, 68), d(20, 68);
             for (const auto &[from, to] :
                  {std::pair(a, b), std::pair(b, c), std::pair(c, d), std::pair(d, a)})
                 currentDatabase()->add(new CLINE(from, to));
             CDIMENSION *height = dimensionBetween(a, d, C_point(10, 64));
             height->setUpper("-0.009");
             height->setLower("-0.025");
             height->setToleranced(6);
             press(21, 0);
             command(34, {{15, 65}, {65, 75}, {40, 68}, {40, 75}});
         },
         {71, 138, 71}},
        {"turn of a dimension",
         [this] {
             CDIMENSION *width = dimensionBetween(C_point(90, 20), C_point(130, 20),
                                                  C_point(110, 12));
             press(21, 0);
             currentDatabase()->addToTmpList(width);
             press(20, 14);
             clickAt(C_point(90, 20));
             clickAt(C_point(110, 20));
             shell->answer("90");
             QTest::keyClick(canvas(), Qt::Key_W);
             QTest::keyClick(canvas(), Qt::Key_Escape);
         },
         {71, 138, 71}},
        {"chain of two members",
         [this] {
             settings().getDimStyle()->hv = 1;
             command(57, {{90, 80}, {100, 80}, {95, 70}, {140, 80}});
         },
         {71, 71, 138, 138}},
    };
    const size_t wholeReads = drawingHistory().getWholeReads();
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.edit();
        for (const int step : edit.steps) {
            SCOPED_TRACE(step);
            press(step, 0);
            EXPECT_EQ(pixelsARedrawChanges(), 0);
        }
    }
    EXPECT_EQ(drawingHistory().getWholeReads(), wholeReads) << "a step read the drawing whole";
}

// A dimension placed with its text on the horizontal centre line of a circle, where the line
// reaches beyond the circle, breaks the line there at once, as "Neu zeichnen" and the plot show
// it; the break follows the text as its dimension line moves along the centre line and as the
// text grows by tolerances; moving the text off the line closes it again, the undo of the move
// breaks it once more, and deleting the dimension closes it.
TEST_F(ScreenLeftoversTest, ACentreLineBreaksAtADimensionTextAsItIsPlacedOrMoved)
{
    zoomInAmidLines();
    const C_point centre(40, 50);
    const double radius = 30;
    currentDatabase()->add(new C_axis_circle(centre, radius));
    press(21, 0);
    const auto textOnCentreLine = [&] {
        C_box text;
        for (C_geometric *member : drawingMembers())
            if (member->type() == CDIMENSION::typeCode && member->getTextGap(text))
                return text.min.y < centre.y && centre.y < text.max.y &&
                       centre.x + radius < text.min.x && text.max.x < centre.x + 1.3 * radius;
        return false;
    };

    const struct
    {
        const char *name;
        std::function<void()> run;
        bool onLine;
    } steps[] = {
        {"placed", [this] { command(41, {{100, 35}, {100, 65}, {78, 50}}); }, true},
        {"line moved", [this] { command(88, {{100, 35}, {77, 50}}); }, true},
        {"tolerances given",
         [this] {
             shell->cancel();
             shell->answer("+0.1");
             shell->answer("-0.2");
             press(giveToleranceFunction, 0);
             clickAt(C_point(100, 35));
             QTest::keyClick(canvas(), Qt::Key_Escape);
         },
         true},
        {"moved off", [this] { command(115, {{100, 35}, {78, 60}}); }, false},
        {"moved back by the undo", [this] { press(71, 0); }, true},
        {"deleted", [this] { command(59, {{100, 35}}); }, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        ASSERT_EQ(textOnCentreLine(), step.onLine);
        EXPECT_EQ(pixelsARedrawChanges(), 0);
    }
}

// A dimension moved with a selection so that its text comes onto a circle's centre line breaks
// the line there at once; "Letztes Element löschen" of the dimension closes it again.
TEST_F(ScreenLeftoversTest, ACentreLineBreaksAtADimensionTextMovedOntoItOrClosesAsItGoes)
{
    zoomInAmidLines();
    const C_point centre(40, 50);
    currentDatabase()->add(new C_axis_circle(centre, 30));
    command(41, {{100, 35}, {100, 65}, {78, 60}});
    press(21, 0);

    press(20, 102);
    clickAt(C_point(65, 25));
    clickAt(C_point(115, 75));
    // The base point, the target, and the target again for a move without turning.
    command(15, {{100, 60}, {100, 50}, {100, 50}});
    C_box text;
    for (C_geometric *member : drawingMembers())
        if (member->type() == CDIMENSION::typeCode) {
            ASSERT_TRUE(member->getTextGap(text));
        }
    ASSERT_TRUE(text.min.y < centre.y && centre.y < text.max.y) << text.min.y << " " << text.max.y;
    EXPECT_EQ(pixelsARedrawChanges(), 0) << "moved onto the line";

    press(64, 0);
    EXPECT_EQ(pixelsARedrawChanges(), 0) << "deleted as the last element";
}

} // namespace
