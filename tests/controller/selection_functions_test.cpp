/*
 * Calls the selection functions by number through the controller and checks which commands they
 * start, what they ask and which elements they change. Doubles registered as functions 20 and 100
 * only note their codes, so a test reads the command that would have run. A typical test fills the
 * drawing, puts elements into the temporary list with select, queues the answers in a scripted
 * shell, makes the call and compares. Settings and the doubles' code lists are shared state, so
 * tests set or clear the values they depend on before the call.
 */
#include "controller/selection_functions.h"

#include "annotation/text.h"
#include "controller/function_table.h"
#include "database/database.h"
#include "database/group.h"
#include "database/plane.h"
#include "dimension/dimension.h"
#include "elements/construct_helper.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"
#include "surfaces/surface_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A function that notes the codes it is called with: the command launcher, whose code is the
// command started, or the transformation of the selection.
template <int number> class C_code_noting_function : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *) override
    {
        codes.push_back(code);
        return 0;
    }
    // Each number gives its own class and so its own list. The list is static because the registry
    // makes the function objects and a test holds no pointer to them.
    static inline std::vector<int> codes;
};
using C_launcher_double = C_code_noting_function<20>;
using C_transform_double = C_code_noting_function<100>;

// A radio entry that notes the states it is shown in.
class C_entry_double : public C_pressable_entry
{
public:
    // Returns nothing to the caller but keeps the order, so a test can tell one switch from
    // several.
    void setPressedState(int pressed) override { states.push_back(pressed); }
    std::vector<int> states;
};

constexpr int editableLayer = 1;
constexpr int lockedLayer = 2;

// Every catalogue message shows as "m<number>".
std::string numberedMessages()
{
    // For 422 this adds the line "422", tab, "m422", so the text of a question shows which message
    // number was looked up.
    std::string text;
    for (int n : {421, 422, 423, 645, 646, 722, 867, 868, 869, 1032, 1059, 1109, 1110, 1111,
                  1112, 1113, 1114, 1115, 1166, 1167, 1168, 1183, 1224})
        text += std::to_string(n) + "\tm" + std::to_string(n) + "\n";
    return text;
}

// The controller with the selection functions and stand-ins for the command launcher and the
// transformation of the selection, over an empty drawing with an editable and a locked layer,
// drawing on a recording canvas.
class SelectionFunctionsTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", numberedMessages().c_str());
        newDrawing();
        // The registry is filled before the controller is built from it.
        registerSelectionFunctions(registry);
        registry.registerFunction(20, makeSystemFunction<C_launcher_double>);
        registry.registerFunction(100, makeSystemFunction<C_transform_double>);
        // The static lists outlive a test, so codes of the previous one are dropped here.
        C_launcher_double::codes.clear();
        C_transform_double::codes.clear();
        controller = std::make_unique<C_function_table>(registry);
        setMainDisplay(&canvas);
        C_layer_table &layers = settings().getLayerTable();
        layers.setEditable(editableLayer);
        // The layer is defined and shown but lacks the editable state, which is what the tests
        // mean by locked.
        layers.setState(lockedLayer, C_layer_table::displayOnly | C_layer_table::defined);
    }
    void TearDown() override
    {
        // A test may have handed in entries that live on its own stack; the pointers must not
        // reach the next test.
        recordTextEditorEntries(nullptr, nullptr);
        // The canvas is a member of the fixture, so the display link is cleared before it goes.
        setMainDisplay(nullptr);
        controller.reset();
        closeDrawing();
        TempInstallation::TearDown();
    }

    int call(int number, int code = 0, const char *text = "")
    {
        return controller->call(number, code, text);
    }
    static std::vector<int> started() { return C_launcher_double::codes; }

    // A line on the layer, in the drawing.
    CLINE *addLine(int layer)
    {
        // The layer number is also the height of the line: layer 1 runs from (0, 1) to (10, 1),
        // layer 2 from (0, 2) to (10, 2).
        auto *line = new CLINE(C_point(0, layer), C_point(10, layer));
        line->setLayer(layer);
        database->add(line);
        return line;
    }
    // A group in the drawing with a line on each of the layers.
    C_group *addGroup(std::initializer_list<int> layers)
    {
        auto *group = new C_group;
        for (int layer : layers) {
            auto *line = new CLINE(C_point(0, 5), C_point(1, 5));
            line->setLayer(layer);
            // The members are linked first, so the group enters the drawing complete.
            line->link(group);
        }
        database->add(group);
        return group;
    }
    // Appends without looking at layer or visibility, so locked and hidden elements can be
    // selected too and the function under test has to sort them out.
    void select(C_geometric *element) { database->getTmpList().append(element); }
    static C_text_params textParams(const char *content)
    {
        C_text_params params;
        params.text = content;
        // The line count depends on the text, so it is taken after the text is set.
        params.countLines();
        return params;
    }
    // A text on the layer, not yet in the drawing.
    static C_text *textOn(int layer, const C_text_params &params)
    {
        auto *text = new C_text(params);
        text->setLayer(layer);
        return text;
    }

    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    C_recording_display canvas;
};

// The code is an index into two tables, one for an empty selection and one for a filled one: code
// 3 starts 67 without a selection and 13 with one.
TEST_F(SelectionFunctionsTest, SelectionCommandStartsTheCommandOfItsCodeBySelection)
{
    const int withoutSelection[] = {64, 65, 66, 67, 68, 74, 75, 137, 139, 248, 296, 298};
    const int withSelection[] = {15, 20, 14, 13, 69, 77, 76, 138, 140, 249, 297, 299};
    for (int code = 0; code < 12; ++code)
        call(16, code);
    // The selection stays for the rest of the test, so the run without one has to come first.
    select(addLine(editableLayer));
    for (int code = 0; code < 12; ++code)
        call(16, code);
    // The launcher has noted both runs in one list, so the expected list is the first table
    // followed by the second, 24 codes in order.
    std::vector<int> expected(std::begin(withoutSelection), std::end(withoutSelection));
    expected.insert(expected.end(), std::begin(withSelection), std::end(withSelection));
    EXPECT_EQ(started(), expected);

    C_launcher_double::codes.clear();
    // The codes just outside the tables, 12 and -1, start nothing and still answer 0.
    EXPECT_EQ(call(16, 12), 0);
    EXPECT_EQ(call(16, -1), 0);
    EXPECT_TRUE(started().empty());
}

TEST_F(SelectionFunctionsTest, ResizeCommandFollowsTheTwoResizeSettings)
{
    struct Case
    {
        int16_t absolute;
        int16_t symmetric;
        int command;
    };
    // The pair picks the command: absolute without symmetric is 38, symmetric without absolute is
    // 91.
    const Case cases[] = {{1, 1, 89}, {1, 0, 38}, {0, 1, 91}, {0, 0, 90}};
    for (const Case &c : cases) {
        settings().setResizeAbsolute(c.absolute);
        settings().setResizeSymmetric(c.symmetric);
        // Every case compares with a list of one command, so the command of the case before must
        // go.
        C_launcher_double::codes.clear();
        call(65);
        EXPECT_EQ(started(), std::vector<int>{c.command}) << c.absolute << c.symmetric;
    }
}

// With nothing selected, function 99 starts command 185 to make a selection; with a selection it
// calls function 100 instead.
TEST_F(SelectionFunctionsTest, SelectionOrCommandMakesASelectionOrTransformsIt)
{
    call(99);
    EXPECT_EQ(started(), std::vector<int>{185});
    EXPECT_TRUE(C_transform_double::codes.empty());

    select(addLine(editableLayer));
    call(99, 5);
    // The list still holds only the entry of the first call, so the second did not go through the
    // launcher.
    EXPECT_EQ(started(), std::vector<int>{185});
    // The transformation gets code 0, although function 99 was called with 5.
    EXPECT_EQ(C_transform_double::codes, std::vector<int>{0});
}

// Five modes are tried and four starts are expected, so exactly one of them starts nothing.
TEST_F(SelectionFunctionsTest, DirectionCommandStartsUnlessTheDirectionComesFromAnElement)
{
    for (int8_t mode : {0, 1, 2, 16, 32}) {
        settings().getDimStyle()->hv = mode;
        call(117);
    }
    EXPECT_EQ(started(), (std::vector<int>{267, 267, 267, 267}));
}

TEST_F(SelectionFunctionsTest, TextEditorChoiceLoopsOrEditsOneTextWithTheRadioGroupRestored)
{
    C_entry_double calling, previous;
    recordTextEditorEntries(&calling, &previous);
    // The loop setting is untouched here, and the call starts the looping command 272 without
    // changing either radio entry.
    call(121);
    EXPECT_EQ(started(), std::vector<int>{272});
    EXPECT_TRUE(calling.states.empty());

    // With the loop off, command 47 starts, the calling entry is released (0) and the previous one
    // pressed again (1).
    settings().setTextEditorLoop(0);
    call(121);
    EXPECT_EQ(started(), (std::vector<int>{272, 47}));
    EXPECT_EQ(calling.states, std::vector<int>{0});
    EXPECT_EQ(previous.states, std::vector<int>{1});

    // Another radio entry pressed since: the group stays as it is.
    clearTextEditorCallingEntry();
    // The command starts a third time, but both entries keep the single state noted before.
    call(121);
    EXPECT_EQ(started(), (std::vector<int>{272, 47, 47}));
    EXPECT_EQ(calling.states.size(), 1u);
    EXPECT_EQ(previous.states.size(), 1u);
}

TEST_F(SelectionFunctionsTest, ConstructionSwitchesGoOffOnAndOver)
{
    struct Case
    {
        const char *text;
        int16_t from;
        int16_t to;
    };
    // "0" switches off, "1" on and "2" over, while "x" and an empty text leave the state alone.
    // "20" turns 1 into 0, as "2" does.
    const Case cases[] = {{"0", 1, 0}, {"1", 0, 1}, {"2", 0, 1}, {"2", 1, 0},
                          {"x", 1, 1}, {"", 0, 0},  {"20", 1, 0}};
    for (const Case &c : cases) {
        // Both switches start from the same value, so a function that changed the wrong one would
        // be noticed.
        constructHelper().setCentreLineSwitch(c.from);
        constructHelper().setCurveSnap(c.from);
        call(86, 0, c.text);
        EXPECT_EQ(constructHelper().getCentreLineSwitch(), c.to) << c.text << c.from;
        EXPECT_EQ(constructHelper().isCurveSnap(), c.from) << "86 leaves the curve snap";
        call(87, 0, c.text);
        EXPECT_EQ(constructHelper().isCurveSnap(), c.to) << c.text << c.from;
    }
}

TEST_F(SelectionFunctionsTest, BendFactorIsAskedUntilAboveAHalfAndACancelKeepsIt)
{
    // Three answers for one call: 0.5 is refused because the factor must be above a half, "abc"
    // leaves that 0.5 standing, and 0.75 is taken. This gives message 646 twice.
    C_scripted_shell shell;
    shell.answer("0.5");
    shell.answer("abc");
    shell.answer("0.75");
    call(85);
    EXPECT_DOUBLE_EQ(settings().getPipeBendFactor(), 0.75);
    EXPECT_EQ(shell.defaults.front(), "1.50");
    // The rejected answer keeps the refused value, which is refused again.
    EXPECT_EQ(std::count(shell.messages.begin(), shell.messages.end(), "m646"), 2);

    // A stored factor too small to take, and the user gives up.
    settings().setPipeBendFactor(0.25);
    // The cancel ends the question without storing anything, so even a factor below the limit
    // stays at 0.25.
    shell.cancel();
    call(85);
    EXPECT_DOUBLE_EQ(settings().getPipeBendFactor(), 0.25);
    // Each scripted answer was used, so the function asked as often as planned and did not stop
    // early.
    EXPECT_EQ(shell.unanswered(), 0u);
}

// The current attributes that function 22 hands on, all different from a new line's.
void setCurrentAttributes()
{
    // The case table of the attribute test repeats these numbers in its change functions; a new
    // value here needs the same value there.
    C_defaults &s = settings();
    s.setCurrentPen(5);
    s.setCurrentLineType(3);
    s.setCurrentColor(7);
    s.setScale(4.0);
}

// The attributes are compared as one value, so a code that changes its own attribute and another
// one as well fails the test.
struct C_line_values
{
    int pen, lineType, colour;
    double scale;
    bool operator==(const C_line_values &) const = default;
};

// GoogleTest prints the values through this operator when a comparison fails.
std::ostream &operator<<(std::ostream &out, const C_line_values &v)
{
    return out << "pen " << v.pen << " type " << v.lineType << " colour " << v.colour
               << " scale " << v.scale;
}

// The cast is unchecked, so the element must be a line; addLine and addGroup make nothing else.
C_line_values valuesOf(C_geometric *element)
{
    auto *line = static_cast<CLINE *>(element);
    return {line->getPen(), line->getLineType(), line->getColor(), line->getScale()};
}

// Collects the values in member order until the iterator returns null.
std::vector<C_line_values> memberValues(C_group *group)
{
    std::vector<C_line_values> values;
    C_group_iterator members(group);
    while (C_geometric *member = members.next())
        values.push_back(valuesOf(member));
    return values;
}

// Each code runs once with yes and once with no over a selection of an editable, a locked and a
// hidden line and two groups; a further line stays unselected. Only a yes may change anything.
TEST_F(SelectionFunctionsTest, AttributeCodesChangeOnlyTheShownEditableSelectedElements)
{
    struct Case
    {
        int code;
        const char *question;
        std::function<void(C_line_values &)> change;
        bool hiddenChanges;
    };
    // The scale, code 2, is the one attribute here that also reaches hidden elements; pen, line
    // type and colour pass them by.
    const Case cases[] = {
        {0, "m422", [](C_line_values &v) { v.pen = 5; }, false},
        {1, "m421", [](C_line_values &v) { v.lineType = 3; }, false},
        {2, "m423", [](C_line_values &v) { v.scale = 4.0; }, true},
        {5, "m869", [](C_line_values &v) { v.colour = 7; }, false},
    };
    for (const Case &c : cases) {
        for (bool yes : {true, false}) {
            // A fresh drawing for each run keeps the changes and the selection of the previous one
            // out.
            newDrawing();
            CLINE *editable = addLine(editableLayer);
            CLINE *locked = addLine(lockedLayer);
            CLINE *hidden = addLine(editableLayer);
            hidden->clearVisible();
            CLINE *unselected = addLine(editableLayer);
            // A group changes whole, or not at all while one of its members is locked.
            C_group *editableGroup = addGroup({editableLayer, editableLayer});
            C_group *mixedGroup = addGroup({editableLayer, lockedLayer});
            for (C_geometric *e : std::vector<C_geometric *>{editable, locked, hidden,
                                                             editableGroup, mixedGroup})
                select(e);
            // Read before the call and used as the reference for all the lines, which are made
            // alike apart from their position and layer.
            const C_line_values before = valuesOf(editable);
            setCurrentAttributes();
            C_scripted_shell shell;
            yes ? shell.yes() : shell.no();

            EXPECT_EQ(call(22, c.code), 0);

            // After a no the expected values stay those from before, so the same checks prove that
            // nothing changed.
            C_line_values changed = before;
            if (yes)
                c.change(changed);
            EXPECT_EQ(shell.questions, std::vector<std::string>{c.question});
            EXPECT_EQ(valuesOf(editable), changed) << c.code << yes;
            EXPECT_EQ(memberValues(editableGroup),
                      (std::vector<C_line_values>{changed, changed}))
                << c.code << yes;
            EXPECT_EQ(valuesOf(locked), before) << c.code << yes;
            EXPECT_EQ(memberValues(mixedGroup), (std::vector<C_line_values>{before, before}))
                << c.code << yes;
            EXPECT_EQ(valuesOf(hidden), c.hiddenChanges ? changed : before) << c.code << yes;
            EXPECT_EQ(valuesOf(unselected), before) << c.code << yes;
            // The next run should begin at scale 1 again and not at the 4 set for this one.
            settings().setScale(1.0);
        }
    }
}

// Each code copies part of the current text style to the selected texts; the check reads one field
// per code, on an editable and a locked text.
TEST_F(SelectionFunctionsTest, StyleCodesAdoptTheTextStyleOnEditableTextsOnly)
{
    using T_field = std::function<double(const C_text_params &)>;
    struct Case
    {
        int code;
        const char *question;
        T_field field;
    };
    // Codes 6 and 14 are both checked by the height, so here only their questions, 1032 and 1115,
    // tell them apart.
    const Case cases[] = {
        {6, "m1032", [](const C_text_params &p) { return p.height; }},
        {8, "m1114", [](const C_text_params &p) { return double(p.option); }},
        {9, "m1111", [](const C_text_params &p) { return p.lineAdvance; }},
        {10, "m1112", [](const C_text_params &p) { return p.charAdvance; }},
        {11, "m1109", [](const C_text_params &p) { return p.angle; }},
        {12, "m1110", [](const C_text_params &p) { return p.widthFactor; }},
        {13, "m1113", [](const C_text_params &p) { return p.slant; }},
        {14, "m1115", [](const C_text_params &p) { return p.height; }},
    };
    // A field equal to its start value would pass without being copied, so the style sets each
    // field that the table reads.
    C_text_params style;
    style.height = 7.0F;
    style.option = 2;
    style.lineAdvance = 1.5F;
    style.charAdvance = 0.5F;
    style.angle = 0.5;
    style.widthFactor = 0.8F;
    style.slant = 0.25F;
    for (const Case &c : cases) {
        for (bool yes : {true, false}) {
            newDrawing();
            const C_text_params start = textParams("A");
            C_text *editable = textOn(editableLayer, start);
            C_text *locked = textOn(lockedLayer, start);
            database->add(editable);
            database->add(locked);
            select(editable);
            select(locked);
            settings().setTextParams(style);
            C_scripted_shell shell;
            yes ? shell.yes() : shell.no();

            call(22, c.code);

            EXPECT_EQ(shell.questions, std::vector<std::string>{c.question});
            // Both sides go through the same field function, so a float such as 0.8 is widened to
            // double in the same way and compares equal.
            EXPECT_DOUBLE_EQ(c.field(editable->getParams()), c.field(yes ? style : start))
                << c.code << yes;
            EXPECT_DOUBLE_EQ(c.field(locked->getParams()), c.field(start)) << c.code << yes;
        }
    }
}

TEST_F(SelectionFunctionsTest, DimensionsTakeTheDrawingScaleAndTheDimensionStyle)
{
    using T_field = std::function<std::string(const CDIMENSION &)>;
    // The fields are compared as strings, so one table can hold texts, font names and numbers.
    struct Case
    {
        int code;
        const char *question;
        T_field field;
        const char *before, *after;
    };
    // std::to_string writes six decimals, so a height of 2.5 reads "2.500000" and the arrow type
    // 0x41 reads "65.000000".
    const auto number = [](double v) { return std::to_string(v); };
    const Case cases[] = {
        {2, "m423", [](const CDIMENSION &d) { return std::string(d.getRecord().text.c_str()); },
         "40", "80"},
        {4, "m868", [](const CDIMENSION &d) { return std::string(d.getRecord().font.c_str()); },
         "mass", "DIN1"},
        {15, "m1166", [&](const CDIMENSION &d) { return number(d.getRecord().height); },
         "2.500000", "7.000000"},
        {16, "m1167", [&](const CDIMENSION &d) { return number(d.getRecord().charAdvance); },
         "0.200000", "0.500000"},
        {17, "m1168", [&](const CDIMENSION &d) { return number(d.getRecord().arrowType); },
         "2.000000", "65.000000"},
    };
    for (const Case &c : cases) {
        newDrawing();
        // The previous case leaves the scale at 2. The dimension has to be made at scale 1, where
        // its 40 units read "40"; at scale 2 they become "80".
        settings().setScale(1.0);
        settings().setDecimalComma(0);
        C_geometric *none = nullptr;
        auto *dimension = new CDIMENSION(none, none, C_point(0, 0), C_point(40, 0),
                                         C_point(20, 10));
        dimension->setLayer(editableLayer);
        database->add(dimension);
        select(dimension);
        // Confirms the starting value, so a later match shows a real change. A failure ends the
        // test here, before the shared style has been touched.
        ASSERT_EQ(c.field(*dimension), c.before) << c.code;
        // A reference into the settings: writing to it changes the current dimension style itself,
        // hence the copy that is put back at the end of the case.
        C_dim_record &style = *settings().getDimStyle();
        const C_dim_record saved = style;
        style.font = "DIN1";
        style.height = 7.0F;
        style.charAdvance = 0.5F;
        style.arrowType = 0x41;
        settings().setScale(2.0);
        C_scripted_shell shell;
        shell.yes();

        call(22, c.code);

        EXPECT_EQ(shell.questions, std::vector<std::string>{c.question});
        EXPECT_EQ(c.field(*dimension), c.after) << c.code;
        // The dimension of the next case must start from the old style again, with the font "mass"
        // and the height 2.5.
        style = saved;
    }
}

// Nothing is selected here: code 19 works on the whole drawing and has to find the texts by
// itself.
TEST_F(SelectionFunctionsTest, WholeDrawingTextStyleSkipsTextsOnLockedLayers)
{
    const C_text_params start = textParams("A");
    C_text *editable = textOn(editableLayer, start);
    C_text *locked = textOn(lockedLayer, start);
    auto *group = new C_group;
    // The editable text lies inside a group, so it is only reached if the function goes into
    // groups.
    editable->link(group);
    database->add(group);
    database->add(locked);
    C_text_params style;
    style.height = 7.0F;
    settings().setTextParams(style);
    C_scripted_shell shell;
    shell.yes();

    call(22, 19);

    EXPECT_EQ(shell.questions, std::vector<std::string>{"m1224"});
    EXPECT_FLOAT_EQ(editable->getParams().height, 7.0F);
    EXPECT_FLOAT_EQ(locked->getParams().height, start.height);
}

TEST_F(SelectionFunctionsTest, FillColourIsAskedAsANumberAndRefusedUnlessItNamesAFillColour)
{
    // The limit comes from the palette in use: with 16 colours, 15 would be the last one taken and
    // 16 the first refused. The answer "9" needs at least ten colours.
    const int count = static_cast<int>(surfaceHost().colours().fillColours.size());
    // The table keeps pointers into these two strings, so they have to live as long as it does.
    const std::string last = std::to_string(count - 1);
    const std::string beyond = std::to_string(count);
    struct Case
    {
        const char *answer;   // null: cancelled
        int colour;
        bool refused;
    };
    // A refusal and a cancel both leave colour 4; only the refusal shows message 722. "3x" is
    // refused although it begins with a valid number.
    const Case cases[] = {
        {"9", 9, false},    {"0", 0, false},      {last.c_str(), count - 1, false},
        {"2", 2, false},    // the default itself, accepted unchanged
        {beyond.c_str(), 4, true}, {"-1", 4, true},
        {"abc", 4, true},   {"3x", 4, true},      {nullptr, 4, false},
    };
    for (const Case &c : cases) {
        const std::string shown = c.answer ? c.answer : "(cancel)";
        newDrawing();
        auto *editable = new C_plane;
        auto *locked = new C_plane;
        editable->setLayer(editableLayer);
        locked->setLayer(lockedLayer);
        database->add(editable);
        database->add(locked);
        editable->setFillColor(4);
        locked->setFillColor(4);
        select(editable);
        select(locked);
        // The default offered, 2, differs from the planes' colour 4, so taking the default can be
        // told from changing nothing.
        settings().setFillColor(2);
        C_scripted_shell shell;
        c.answer ? shell.answer(c.answer) : shell.cancel();

        call(22, 7);

        EXPECT_EQ(shell.questions, std::vector<std::string>{"m1059:"}) << shown;
        EXPECT_EQ(shell.defaults, std::vector<std::string>{"2"}) << shown;
        EXPECT_EQ(editable->getFillColor(), c.colour) << shown;
        EXPECT_EQ(locked->getFillColor(), 4) << shown;
        EXPECT_EQ(shell.messages,
                  c.refused ? std::vector<std::string>{"m722"} : std::vector<std::string>{})
            << shown;
    }
}

TEST_F(SelectionFunctionsTest, OtherAttributeCodesAskNothing)
{
    // With an editable line selected, the silence comes from the code and not from an empty
    // selection.
    select(addLine(editableLayer));
    C_scripted_shell shell;
    for (int code : {-1, 20, 99})
        EXPECT_EQ(call(22, code), 0);
    EXPECT_TRUE(shell.questions.empty());
}

TEST_F(SelectionFunctionsTest, SelectAllTakesTheEditableElementsOfTheHotGroup)
{
    CLINE *first = addLine(editableLayer);
    CLINE *locked = addLine(lockedLayer);
    auto *group = new C_group;
    // Built by hand instead of with addGroup, because the test needs the pointer to the member.
    CLINE *inner = new CLINE(C_point(-50, -20), C_point(80, 40));
    inner->link(group);
    database->add(group);
    C_text_params params = textParams("Zeichnung");
    params.position = C_point(90, 90);
    C_text *text = textOn(editableLayer, params);
    database->add(text);
    CLINE *last = addLine(editableLayer);
    // The box is recomputed once everything is in place, so it takes in the inner line from (-50,
    // -20) and the text at (90, 90).
    database->getRootGroup()->recomputeBox();
    // Runs function 113 and returns the temporary list in its order; each call has to replace the
    // selection left by the one before.
    auto selectAll = [this] {
        call(113);
        std::vector<C_geometric *> selected;
        C_tlist_iterator<C_geometric> walk(database->getTmpList());
        while (C_geometric *e = walk.next())
            selected.push_back(e);
        return selected;
    };
    // A leftover selection goes.
    select(locked);

    // While groups are open, the member is selected in place of its group. The locked line is
    // missing although it was selected before.
    EXPECT_EQ(selectAll(), (std::vector<C_geometric *>{first, inner, text, last}));
    // With groups closed, the group itself is taken as one element, in the same place in the
    // order.
    database->setGroupsClosed();
    EXPECT_EQ(selectAll(), (std::vector<C_geometric *>{first, group, text, last}));
    // Once the group is hot, only its own member is selected and the elements outside are left
    // out.
    database->group_hot(group);
    EXPECT_EQ(selectAll(), std::vector<C_geometric *>{inner});
}

// Left in the list, candidates of a run that showed none would be offered by the next run.
TEST_F(SelectionFunctionsTest, ClearingCandidatesDeletesThemWhetherOneIsShownOrNot)
{
    C_defaults &s = settings();
    // This function is executed directly, not through the controller.
    C_clear_candidates clear;
    for (const bool shown : {false, true}) {
        // The lines never enter the drawing; the candidate list takes them over, so the test does
        // not touch them after the clearing.
        auto *a = new CLINE(C_point(0, 0), C_point(1, 0));
        auto *b = new CLINE(C_point(0, 1), C_point(1, 1));
        s.addCandidate(a);
        s.addCandidate(b);
        // An index other than 0 makes the reset visible.
        s.setCandidateIndex(1);
        if (shown)
            s.setCandidate(b);
        // Drops whatever was drawn so far, so the lines found afterwards come from the clearing
        // alone.
        canvas.lines.clear();
        EXPECT_EQ(clear.execute(0, ""), 0);
        EXPECT_EQ(s.getCandidateCount(), 0) << shown;
        EXPECT_EQ(s.getCandidate(), nullptr) << shown;
        EXPECT_EQ(s.getCandidateIndex(), 0) << shown;
        // Erasing draws on the canvas as well, so a recorded line means that a candidate was
        // erased.
        EXPECT_EQ(canvas.lines.empty(), !shown) << "only a shown candidate is erased";
    }
}

} // namespace
