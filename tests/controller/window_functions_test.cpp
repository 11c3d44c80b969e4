/*
 * Runs the functions that deal with the sheet format, the visible window, redrawing, fitting and
 * scales, and checks what they draw and store. Each test sets up the program-wide settings and a
 * new drawing, executes a function, and then reads the recording display, whose lines are the
 * drawing calls in the order they came. The scripted shell supplies answers and keeps the prompts.
 * Since the order of the calls matters, many tests look at the first or last recorded line and
 * clear the log between two steps.
 */
#include "controller/window_functions.h"

#include "controller/controller_functions.h"
#include "controller/system_function_registry.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "devices/nctop_list.h"
#include "elements/drawing_ref.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "settings/sheet_formats.h"
#include "support/recording_display.h"
#include "support/recording_view_hooks.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

class WindowFunctionsTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "0\tWert\n155\tDIN-Format\n849\tleer\n930\tBlatt\n"
                                "931\tfrei\n1246\tEinpassen?\n");
        newDrawing();
        setMainDisplay(&display);
    }
    void TearDown() override
    {
        // The display is a member of the fixture, so the program must let go of it before the
        // fixture is destroyed. Doing it first also keeps closeDrawing from drawing on it.
        setMainDisplay(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    // The caller keeps the pointer to read the line after a function has changed it, and must not
    // delete it: the line belongs to the drawing once added.
    CLINE *addLine(C_point a, C_point b)
    {
        auto *line = new CLINE(C_line_geometry(a, b));
        database->add(line);
        return line;
    }
    // Compares whole lines, so the coordinates have to match exactly as the display wrote them.
    bool logged(const std::string &line) const
    {
        return std::find(display.lines.begin(), display.lines.end(), line) !=
               display.lines.end();
    }

    C_scripted_shell shell;
    C_recording_display display;
};

TEST_F(WindowFunctionsTest, TakeTheirNumbersInTheTable)
{
    registerControllerSystemFunctions();
    const auto table = systemFunctionRegistry().build(nullptr);
    const struct
    {
        int number;
        const std::type_info &type;
    } expected[] = {
        {2, typeid(D_window)},         {6, typeid(D_sheet_format)},
        {21, typeid(D_redraw)},        {67, typeid(D_group_mode)},
        {101, typeid(D_show_views)},   {109, typeid(D_zoom_drawing)},
        {116, typeid(D_zoom_actual_size)}, {126, typeid(D_fit_drawing)},
        {127, typeid(D_round_scales)},
    };
    for (const auto &e : expected) {
        ASSERT_NE(table[e.number].function, nullptr) << e.number;
        // typeid gives the type of the actual object here because the function class is
        // polymorphic; on a null pointer it would throw, hence the ASSERT before it.
        EXPECT_EQ(typeid(*table[e.number].function), e.type) << e.number;
    }
}

// A menu bar on the left gives one line of text, otherwise there are three lines and a blank
// before the colon. The name "frei" is passed in each case but shows only for index -1; index 4
// gives DIN A4.
TEST_F(WindowFunctionsTest, SheetFormatTextFollowsTheMenuBarAndTheFormat)
{
    const struct
    {
        bool left;
        int index;
        const char *text;
    } cases[] = {
        {true, 4, " Format:  DIN A4  (X=297.00   Y=210.00)"},
        {true, -1, " Format:  frei  (X=297.00   Y=210.00)"},
        {false, 4, " Format :  DIN A4\n X=297.00\n Y=210.00"},
        {false, -1, " Format :  frei\n X=297.00\n Y=210.00"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(sheetFormatText(c.left, c.index, "frei", 297, 210), c.text);
}

// An opened drawing brings its sheet into the field, not the one shown before.
TEST_F(WindowFunctionsTest, AnOpenedDrawingShowsItsOwnSheetFormat)
{
    // Position 1 selects the one-line form of the text.
    settings().setMenuBarPosition(1);
    C_recording_view_hooks hooks;
    C_drawing_header header;
    header.setDinFormat(2);
    applyHeaderToSettings(header);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"sheetFormat"});
    EXPECT_STREQ(sheetFormatFieldText(settings()), " Format:  DIN A2  (X=594.00   Y=420.00)");
    header.setFreeFormat(C_box(0, 0, 100, 50));
    applyHeaderToSettings(header);
    EXPECT_EQ(hooks.calls.size(), 2u);
    // Numbers are padded to six characters, so 50.00 gets a blank in front.
    EXPECT_STREQ(sheetFormatFieldText(settings()), " Format:  frei  (X=100.00   Y= 50.00)");
}

// The asked size becomes the area at the same lower-left corner; a size that equals a DIN size
// shows that size, because storing the area finds its index again.
TEST_F(WindowFunctionsTest, SheetFormatAsksTheSizeAndShowsTheFormat)
{
    const struct
    {
        int code;
        std::vector<std::string> answers;
        int menuBar;
        C_box area;
        int index;
        std::string text;
    } cases[] = {
        {2, {"9", "4"}, 1, C_box(0, 0, 297, 210), 4, " Format:  DIN A4  (X=297.00   Y=210.00)"},
        {1, {"420", "297"}, 0, C_box(0, 0, 420, 297), 3, " Format :  DIN A3\n X=420.00\n Y=297.00"},
        {1, {"100", "50"}, 1, C_box(0, 0, 100, 50), -1, " Format:  frei  (X=100.00   Y= 50.00)"},
    };
    for (const auto &c : cases) {
        settings().setMenuBarPosition(c.menuBar);
        for (const std::string &a : c.answers)
            shell.answer(a);
        EXPECT_EQ(D_sheet_format().execute(c.code, ""), 0);
        EXPECT_EQ(*settings().getDrawingArea(), c.area) << c.code;
        EXPECT_EQ(settings().getSheetFormat(), c.index) << c.code;
        EXPECT_EQ(shell.sheetFormatTexts.back(), c.text);
    }
    // Questions 0 and 1 belong to the first case. The second case asks for X and then for Y, and
    // the prompt for Y repeats the X just entered.
    EXPECT_EQ(shell.questions[2], "Blatt: X :  Wert: ");
    EXPECT_EQ(shell.questions[3], "Blatt: X = 420.00 Y :  Wert: ");
    // No answer may be left over, or a later case would have read one meant for an earlier case.
    EXPECT_EQ(shell.unanswered(), 0u);
}

TEST_F(WindowFunctionsTest, SheetFrameToggledTwiceComesBackWithoutATailRedraw)
{
    // Format 3 is 420 x 297, the size seen in the recorded lines.
    settings().setSheetFormat(3);
    settings().setSheetFormatByte(0);
    addLine({0, 0}, {10, 10});
    D_sheet_format function;

    function.execute(3, "2");
    EXPECT_EQ(settings().getSheetFormatByte(), 1);
    EXPECT_EQ(display.lines.front(), "fitFrame 0 0 420 297");
    EXPECT_EQ(display.lines.back(), "resetWindow 0 0 420 297");
    // Exactly one clear means that the drawing is drawn anew once, not a second time after the
    // window is reset.
    EXPECT_EQ(std::count(display.lines.begin(), display.lines.end(), "clear"), 1);

    // Without this, front() would still give the fitFrame of the first toggle.
    display.lines.clear();
    function.execute(3, "2");
    EXPECT_EQ(settings().getSheetFormatByte(), 0);
    EXPECT_EQ(display.lines.front(), "restoreFrame 0 0 420 297");
    EXPECT_EQ(display.lines.back(), "resetWindow 0 0 420 297");
}

TEST_F(WindowFunctionsTest, WholeDrawingGetsATenthAsMargin)
{
    D_zoom_drawing function;
    // An empty drawing has no box to zoom to: the user is told, and the canvas is not cleared.
    EXPECT_EQ(function.execute(0, ""), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"leer"});
    EXPECT_FALSE(logged("clear"));

    addLine({0, 0}, {100, 50});
    EXPECT_EQ(function.execute(0, ""), 0);
    // The drawing is 100 x 50, so 10 is added on the left and right and 5 above and below.
    EXPECT_EQ(display.lines.front(), "setWindow -10 -5 110 55 1");
    EXPECT_TRUE(logged("clear"));
}

// A drawing reference counts with the drawing it shows, not only its insertion point.
TEST_F(WindowFunctionsTest, WholeDrawingShowsWhatAReferenceDraws)
{
    C_group shown;
    (new CLINE(C_line_geometry({100, 0}, {200, 50})))->link(&shown);
    database->add(new C_drawing_ref(C_point(0, 0), 0.0, "other.kvd", &shown, "", 1.0));
    EXPECT_EQ(D_zoom_drawing().execute(0, ""), 0);
    // The insertion point at 0, 0 and the shown line up to 200, 50 make a box of 200 x 50, with
    // margins of 20 and 5. The insertion point alone would give no size at all.
    EXPECT_EQ(display.lines.front(), "setWindow -20 -5 220 55 1");
}

TEST_F(WindowFunctionsTest, ActualSizeShrinksTheSheetAboutItsCentre)
{
    settings().setSheetFormat(3);
    settings().setOriginalSizeZoomFactor(2.0);
    D_zoom_actual_size().execute(0, "");
    // The sheet of 420 x 297 has its centre at 210, 148.5. Factor 2 halves the window to 210 x
    // 148.5, so it reaches 105 to each side and 74.25 up and down.
    EXPECT_EQ(display.lines.front(), "setWindow 105 74.25 315 222.75 1");

    // A factor of 0 has no actual size: the window stays.
    display.lines.clear();
    settings().setOriginalSizeZoomFactor(0.0);
    D_zoom_actual_size().execute(0, "");
    EXPECT_TRUE(display.lines.empty());
}

TEST_F(WindowFunctionsTest, FitHalvesADrawingTwiceTheSheetAndDoublesItsScales)
{
    settings().setSheetFormat(3);
    // Set to 0 so that the last check can show that fitting leaves this setting as it was.
    settings().setScaleDimensions(0);
    CLINE *a = addLine({100, 100}, {940, 100});
    CLINE *b = addLine({100, 100}, {100, 694});
    shell.yes();
    EXPECT_EQ(D_fit_drawing().execute(0, ""), 0);
    // The drawing spans 840 x 594 from 100, 100, twice the sheet of 420 x 297. It is moved to the
    // origin and halved: 940 becomes (940 - 100) / 2 = 420. The scale goes from 1 to 2 in return,
    // so length times scale stays 840.
    EXPECT_EQ(a->getGeometry().p2, C_point(420, 0));
    EXPECT_EQ(b->getGeometry().p2, C_point(0, 297));
    EXPECT_DOUBLE_EQ(a->getScale(), 2.0);
    EXPECT_DOUBLE_EQ(b->getScale(), 2.0);
    EXPECT_EQ(settings().getScaleDimensions(), 0);
}

// Elements that all meet in one point have no size to fit: nothing moves, nothing becomes NaN.
TEST_F(WindowFunctionsTest, FitRefusesADrawingWithoutExtent)
{
    CLINE *a = addLine({5, 5}, {5, 5});
    // The user agrees, so it is the missing extent that stops the fit and not the answer.
    shell.yes();
    EXPECT_EQ(D_fit_drawing().execute(0, ""), 0);
    EXPECT_EQ(a->getGeometry().p1, C_point(5, 5));
    EXPECT_DOUBLE_EQ(a->getScale(), 1.0);
}

TEST_F(WindowFunctionsTest, RedrawWaitsForTheMainMenu)
{
    addLine({0, 0}, {10, 10});
    display.window = C_box(0, 0, 100, 100);
    D_redraw function;
    // Until mainMenuLoaded is set, both codes return without touching the display.
    function.execute(0, nullptr);
    function.executeWithBox(1, C_box(0, 0, 5, 5));
    EXPECT_TRUE(display.lines.empty());

    mainMenuLoaded = 1;
    function.execute(0, nullptr);
    EXPECT_EQ(display.lines.front(), "clear");
    EXPECT_TRUE(logged("lineTo 10 10"));

    display.lines.clear();
    function.executeWithBox(1, C_box(0, 0, 5, 5));
    // Code 1 erases only the given box, while code 0 clears the whole canvas.
    EXPECT_EQ(display.lines.front(), "eraseRect 0 0 5 5");
    EXPECT_FALSE(logged("clear"));
}

// Both codes draw the NC path after the drawing, so that it stays on top.
TEST_F(WindowFunctionsTest, RedrawDrawsTheNcPathOverTheDrawing)
{
    addLine({0, 0}, {10, 10});
    display.window = C_box(0, 0, 100, 100);
    nctopList().setEndPoint({20, 0});
    // Declared with the base type because insert takes the unique_ptr by reference, and a pointer
    // to the derived line would not bind to it.
    std::unique_ptr<C_nctop_geometric> cut =
        std::make_unique<C_nctop_line>(C_line_geometry({20, 0}, {40, 0}));
    ASSERT_EQ(nctopList().insert(cut), 1);
    mainMenuLoaded = 1;
    D_redraw function;
    for (int code : {0, 1}) {
        display.lines.clear();
        // The box contains both lines, so code 1 has to draw them too, although it redraws only a
        // part.
        function.executeWithBox(code, C_box(0, 0, 50, 50));
        const auto at = [&](const char *line) {
            return std::find(display.lines.begin(), display.lines.end(), line);
        };
        EXPECT_NE(at("lineTo 40 0"), display.lines.end()) << code;
        // A line that was not drawn is found at end(), so this also fails when the drawing itself
        // is missing.
        EXPECT_LT(at("lineTo 10 10"), at("lineTo 40 0")) << code;
    }
}

TEST_F(WindowFunctionsTest, GroupModeOpensClosesAndSwitchesOver)
{
    D_group_mode function;
    const struct
    {
        const char *text;
        // "1" closes the groups, "0" opens them and "2" switches over; any other text, such as
        // "x", leaves the state alone. The steps build on each other, so their order matters.
        bool open;
    } steps[] = {{"1", false}, {"2", true}, {"2", false}, {"x", false}, {"0", true}};
    for (const auto &s : steps) {
        function.execute(0, s.text);
        EXPECT_EQ(database->areGroupsOpen(), s.open) << s.text;
    }
}

// After a change of the colour mode every member is drawn over the canvas, not only the hot group.
TEST_F(WindowFunctionsTest, RedrawModeZeroDrawsEveryMemberWithoutClearing)
{
    addLine({0, 0}, {10, 10});
    auto *hot = new C_group;
    hot->link(database->getRootGroup());
    database->group_hot(hot);
    // One line is added before the hot group is set and one after it, and both have to be drawn.
    addLine({20, 20}, {30, 30});
    D_redraw_mode().execute(0, nullptr);
    EXPECT_TRUE(logged("lineTo 10 10"));
    EXPECT_TRUE(logged("lineTo 30 30"));
    EXPECT_FALSE(logged("clear"));
}

TEST_F(WindowFunctionsTest, RoundScalesRoundsEveryEditableElement)
{
    CLINE *a = addLine({0, 0}, {1, 1});
    CLINE *b = addLine({0, 0}, {2, 2});
    a->setScale(2.00049);
    // A scale below 1 is rounded through its reciprocal: 2.9996 becomes 3 and the scale 1/3.
    // Rounding 0.33338 itself to a few decimals would not give that.
    b->setScale(1.0 / 2.9996);
    D_round_scales().execute(0, "");
    EXPECT_DOUBLE_EQ(a->getScale(), 2.0);
    EXPECT_DOUBLE_EQ(b->getScale(), 1.0 / 3.0);
}

} // namespace
