#include "support/command_run.h"
#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "dimension/tolerance_table.h"
#include "dimension/variable_dimension.h"
#include "elements/arc.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>

namespace {

// The fit commands over dimensions laid out along y = 200, far from the fit table, which starts
// at (25, 25). The tolerance files give every size the same deviations: H7 +25/0 um, h6 0/-16 um.
class FitCommandsTest : public ExactClickRunTest
{
protected:
    FitCommandsTest()
        : ExactClickRunTest({89, 90, 211, 388, 389, 390, 392, 520, 654, 850, 851, 852, 853, 854,
                             855, 856, 904, 946, 1531, 1653, 1654, 1680, 1681, 1682})
    {
    }

    void SetUp() override
    {
        ExactClickRunTest::SetUp();
        std::filesystem::create_directories(root / "lib" / "pmt");
        writeLib("pmt/HH7.tol", tableFile("25", "0").c_str());
        writeLib("pmt/h6.tol", tableFile("0", "-16").c_str());
        chooseFit("H7");
    }

    // 31 size ranges with the same upper and lower deviation.
    static std::string tableFile(const char *upper, const char *lower)
    {
        std::string text = "* size | upper | lower\n";
        for (int range = 0; range < 31; ++range)
            text += std::string("range|") + upper + "|" + lower + "\n";
        return text;
    }
    void chooseFit(const char *name) { ASSERT_EQ(controller->call(110, 0, name), 0); }
    void switchTable(const char *on) { ASSERT_EQ(controller->call(111, 0, on), 0); }
    void switchDeviations(const char *on) { ASSERT_EQ(controller->call(111, 1, on), 0); }

    // A linear dimension of the length from (x, 200), its line at y = 220.
    CDIMENSION *addDimension(double x, double length)
    {
        C_geometric *none = nullptr;
        auto *dimension =
            new CDIMENSION(none, none, C_point(x, 200), C_point(x + length, 200), C_point(x, 220));
        database->add(dimension);
        return dimension;
    }
    // A plate from the origin: its bottom, right side, top and left side.
    std::vector<CLINE *> addPlate(double width, double height)
    {
        const C_point corners[] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
        std::vector<CLINE *> sides;
        for (int i = 0; i < 4; ++i) {
            sides.push_back(new CLINE(corners[i], corners[(i + 1) % 4]));
            database->add(sides.back());
        }
        return sides;
    }
    // Starts the command and picks the dimension at its first point.
    void pick(int command, CDIMENSION *dimension)
    {
        start(command);
        C_point p;
        dimension->getPoint(p, 1);
        click(p.x, p.y);
    }
    // "suffix|upper|lower|toleranced".
    static std::string fitOf(CDIMENSION *dimension)
    {
        const C_dim_record &r = dimension->getRecord();
        return std::string(r.suffix.c_str()) + "|" + r.upper.c_str() + "|" + r.lower.c_str() +
               "|" + std::to_string(int(r.toleranced));
    }
    // "value line|upper|lower" as the drawing writes them.
    static std::string shownFit(CDIMENSION *dimension)
    {
        C_string line;
        dimension->composeDisplayText(line, 0);
        const CDIMENSION::C_tolerance_texts tolerances = dimension->composeTolerances();
        const std::string value = line.c_str();
        return value.substr(0, value.find('\n')) + "|" + tolerances.upper.c_str() + "|" +
               tolerances.lower.c_str();
    }
    // Element bemaßen on a circle of the radius about (0, 300): the dimension it makes.
    CDIMENSION *dimensionCircle(double radius)
    {
        database->add(new CARC(C_point(0, 300), radius));
        start(40);
        click(radius * std::sqrt(0.5), 300 + radius * std::sqrt(0.5));
        if (state() == 1)
            click(40, 340);
        click(30, 330);
        return elementsOf<CDIMENSION>().back();
    }
    // The fit deviations of the standard, not those of a table file.
    void useStandardDeviations() { std::filesystem::remove(root / "lib" / "pmt" / "HH7.tol"); }
    int tableGroups()
    {
        int found = 0;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *element = members.next())
            found += element->type() == typeGroup && element->getName() == "pmt";
        return found;
    }
    int repaints() const
    {
        return int(std::count(display.lines.begin(), display.lines.end(), "repaint"));
    }
    // Whether the display shows the element drawn highlighted, its lines in one run.
    bool shownHighlighted(C_geometric *element)
    {
        C_recording_display alone;
        alone.window = display.window;
        alone.height = display.height;
        element->draw(&alone, 1);
        return !alone.lines.empty() &&
               std::search(display.lines.begin(), display.lines.end(), alone.lines.begin(),
                           alone.lines.end()) != display.lines.end();
    }
};

// The measure decides: 3150, the largest size of the ISO system, still takes its fit, which the
// deviation switch shows or not; above 3150 message 851 leaves the dimension as it was.
TEST_F(FitCommandsTest, AFitIsGivenUpToAMeasureOf3150)
{
    const struct
    {
        double length;
        const char *deviations;
        std::string fit;
        Texts messages;
    } cases[] = {
        {50, "1", " H7|0.0250|0.0000|14", {}},
        {3150, "0", " H7|0.0250|0.0000|0", {}},
        {3150.01, "1", "|||0", {"m851"}},
    };
    for (const auto &c : cases) {
        newDrawing();
        shell.messages.clear();
        switchDeviations(c.deviations);
        CDIMENSION *dimension = addDimension(0, c.length);
        pick(211, dimension);
        EXPECT_EQ(fitOf(dimension), c.fit) << c.length;
        EXPECT_EQ(shell.messages, c.messages) << c.length;
        EXPECT_EQ(state(), 0);
    }
}

// A class without a table file takes the deviations of the ISO system at the dimension's size,
// shown, as the deviation switch starts on; a size the system leaves open for the class, or a
// name that is no class, changes nothing.
TEST_F(FitCommandsTest, AClassWithoutAFileTakesTheIsoDeviationsOfTheSize)
{
    const struct
    {
        const char *fit;
        double length;
        std::string result;
        Texts messages;
    } cases[] = {
        {"H11", 10, " H11|0.0900|0.0000|14", {}},
        {"c11", 10, " c11|-0.0800|-0.1700|14", {}},
        {"h9", 2500, " h9|0.0000|-0.4400|14", {}},
        {"x7", 600, "|||0", {"m851"}},
        {"q7", 10, "|||0", {"m850"}},
    };
    for (const auto &c : cases) {
        newDrawing();
        shell.messages.clear();
        chooseFit(c.fit);
        CDIMENSION *dimension = addDimension(0, c.length);
        pick(211, dimension);
        EXPECT_EQ(fitOf(dimension), c.result) << c.fit;
        EXPECT_EQ(shell.messages, c.messages) << c.fit;
    }
}

// Before a fit is chosen the command says that none is, not that a table cannot be read, and
// leaves the dimension as it was.
TEST_F(FitCommandsTest, WithoutAChosenFitTheCommandSaysSoAndLeavesTheDimension)
{
    chooseFit("");
    CDIMENSION *dimension = addDimension(0, 50);
    pick(211, dimension);
    EXPECT_EQ(fitOf(dimension), "|||0");
    EXPECT_EQ(shell.messages, Texts{"m1531"});
    EXPECT_EQ(state(), 0);
}

// A dimension that carries a fit keeps it when another is applied; its row keeps one entry.
TEST_F(FitCommandsTest, ASecondFitChangesNothing)
{
    switchTable("1");
    CDIMENSION *dimension = addDimension(0, 50);
    pick(211, dimension);
    const std::string first = fitOf(dimension);
    EXPECT_EQ(first, " H7|0.0250|0.0000|14");
    chooseFit("h6");
    pick(211, dimension);
    EXPECT_EQ(fitOf(dimension), first);
    EXPECT_EQ(fitTable().getRowCount(), 1);
    EXPECT_EQ(fitTable().rowEntryCount(0), 1);
}

// The table goes with its last fitted dimension, and the next fit draws it at the start again.
TEST_F(FitCommandsTest, RemovingTheLastFittedDimensionDeletesTheTable)
{
    switchTable("1");
    CDIMENSION *first = addDimension(0, 50);
    CDIMENSION *second = addDimension(100, 50);
    pick(211, first);
    pick(211, second);
    ASSERT_EQ(tableGroups(), 1);
    const C_point drawnAt = fitTable().origin();

    pick(215, first);
    EXPECT_EQ(fitOf(first), "|||14");
    EXPECT_EQ(tableGroups(), 1);
    EXPECT_EQ(fitTable().rowEntryCount(0), 1);

    pick(215, second);
    EXPECT_EQ(fitOf(second), "|||14");
    EXPECT_EQ(tableGroups(), 0);
    EXPECT_FALSE(fitTable().hasGraphic());
    EXPECT_EQ(fitTable().getRowCount(), 0);
    EXPECT_EQ(fitTable().origin(), C_point(25, 25));

    pick(211, second);
    EXPECT_EQ(tableGroups(), 1);
    EXPECT_EQ(fitTable().origin(), drawnAt);
}

// Without a drawn table the fit texts go all the same.
TEST_F(FitCommandsTest, RemovingAFitWithoutTableClearsItsTexts)
{
    switchDeviations("1");
    CDIMENSION *dimension = addDimension(0, 50);
    pick(211, dimension);
    pick(215, dimension);
    EXPECT_EQ(fitOf(dimension), "|||14");
    EXPECT_EQ(tableGroups(), 0);
}

// 228 shows the tolerances of a dimension that shows none (neither bit 0x02 nor 0x04), hides
// them otherwise; ps bit 0x20 goes either way.
TEST_F(FitCommandsTest, TheToleranceDisplayIsSwitched)
{
    const struct
    {
        int before, after;
    } cases[] = {{14, 0}, {0, 14}, {2, 0}, {4, 0}, {6, 0}, {1, 14}, {8, 14}};
    CDIMENSION *dimension = addDimension(0, 50);
    for (const auto &c : cases) {
        dimension->setToleranced(uint8_t(c.before));
        dimension->setPsBits(0x21);
        pick(228, dimension);
        EXPECT_EQ(dimension->getToleranced(), c.after) << c.before;
        EXPECT_EQ(dimension->getRecord().ps & 0x21, 0x01) << c.before;
    }
}

// 213 flashes the drawn row of a fitted dimension and nothing for another; 212 on the row (its
// text or one of its lines) flashes the row and then its dimensions, and on an element outside
// the table nothing.
TEST_F(FitCommandsTest, TheRowsAndTheirDimensionsFlash)
{
    switchTable("1");
    CDIMENSION *fitted = addDimension(0, 50);
    CDIMENSION *plain = addDimension(100, 50);
    pick(211, fitted);
    ASSERT_NE(fitTable().rowGraphic(0), nullptr);

    display.lines.clear();
    pick(213, plain);
    EXPECT_EQ(repaints(), 0);
    pick(213, fitted);
    EXPECT_EQ(repaints(), 2);
    EXPECT_TRUE(shownHighlighted(fitTable().rowGraphic(0)));
    EXPECT_FALSE(shownHighlighted(fitted));

    // The row lies from y 25 down to 15 below the header, its measure text at its left.
    for (C_point onRow : {C_point(27.5, 16.5), C_point(60, 15)}) {
        display.lines.clear();
        start(212);
        click(onRow.x, onRow.y);
        EXPECT_EQ(repaints(), 4) << onRow;
        EXPECT_TRUE(shownHighlighted(fitTable().rowGraphic(0))) << onRow;
        EXPECT_TRUE(shownHighlighted(fitted)) << onRow;
        EXPECT_FALSE(shownHighlighted(plain)) << onRow;
    }
    display.lines.clear();
    start(212);
    click(100, 200);
    EXPECT_EQ(repaints(), 0);
    EXPECT_EQ(state(), 0);
}

} // namespace

namespace {

// Settings the tests below change, given back.
struct C_circle_settings_kept
{
    int16_t radiusForCircles = settings().getRadiusForCircles();
    int decimalComma = settings().getDecimalComma();
    ~C_circle_settings_kept()
    {
        settings().setRadiusForCircles(radiusForCircles);
        settings().setDecimalComma(decimalComma);
    }
};

} // namespace

// As the program starts, a full circle is dimensioned as its diameter, and a fit on it takes the
// deviations of the diameter, written as a draftsman writes them in the drawing's decimal sign.
// With radii asked for, the fit is refused for the reason that it belongs to a diameter.
TEST_F(FitCommandsTest, AFullCircleTakesTheFitOfItsDiameterAndARadiusNone)
{
    const C_circle_settings_kept kept;
    useStandardDeviations();
    switchDeviations("1");
    const struct
    {
        double radius;
        int16_t radiusForCircles; // -1: as the program starts
        int decimalComma;
        std::string shown;
        Texts messages;
    } cases[] = {
        {20, -1, 1, "}40 H7|+0,025|0", {}},
        {10, -1, 1, "}20 H7|+0,021|0", {}},
        {10, -1, 0, "}20 H7|+0.021|0", {}},
        {20, 1, 1, "R20||", {"m1653"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        newDrawing();
        shell.messages.clear();
        settings().setRadiusForCircles(c.radiusForCircles < 0 ? kept.radiusForCircles
                                                               : c.radiusForCircles);
        settings().setDecimalComma(c.decimalComma);
        CDIMENSION *dimension = dimensionCircle(c.radius);
        pick(211, dimension);
        EXPECT_EQ(shownFit(dimension), c.shown);
        EXPECT_EQ(shell.messages, c.messages);
    }
}

// A text typed over the measured value keeps the fit, its deviations those of the new text; a
// sign or count typed before the value drops the dimension's own (no "R4x }9") and keeps the
// value measured without asking whether to hold the text; Ø and ø are the font's diameter sign.
// A text without a number keeps the class and says why it has no deviations.
TEST_F(FitCommandsTest, ATypedTextKeepsTheFitAndDropsAStaleSign)
{
    const C_circle_settings_kept kept;
    useStandardDeviations();
    switchDeviations("1");
    settings().setDecimalComma(1);
    const struct
    {
        double radius; // 0: a linear 40
        int16_t radiusForCircles;
        bool fitted;
        const char *typed;
        std::string shown;
        Texts questions;
        Texts messages;
    } cases[] = {
        {20, 0, true, "\xF8" "40", "}40 H7|+0,025|0", {"m392:"}, {}},
        {4.5, 1, false, "4x \xD8" "9", "4x }9 H7|+0,015|0", {"m392:"}, {}},
        {0, 0, true, "abc", "abc H7||", {"m392:", "m654"}, {"m1654"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        newDrawing();
        settings().setRadiusForCircles(c.radiusForCircles);
        CDIMENSION *dimension = c.radius > 0 ? dimensionCircle(c.radius) : addDimension(0, 40);
        if (c.fitted)
            pick(211, dimension);
        shell.questions.clear();
        shell.messages.clear();
        shell.answer(c.typed);
        if (c.questions.size() > 1)
            shell.yes();
        pick(86, dimension);
        if (!c.fitted)
            pick(211, dimension);
        EXPECT_EQ(shownFit(dimension), c.shown);
        EXPECT_EQ(shell.questions, c.questions);
        EXPECT_EQ(shell.messages, c.messages);
        const bool measured = (dimension->getRecord().ps & 0x50) == 0;
        EXPECT_EQ(measured, c.questions.size() == 1);
    }
}

// A plate 120 wide and 80 high, one side dimensioned with a fit (deviations shown) and then made
// another size: stretched (34), typed in (110), scaled, or moved by a variable dimension of the
// width. The deviations are those of the size the dimension shows, whether the fit table is
// drawn or not; a drawn table's row takes the new size. Undo gives the old size its deviations
// back, and redo the new one.
TEST_F(FitCommandsTest, TheDeviationsAreThoseOfTheSizeTheDimensionShows)
{
    enum class Change { stretch, typed, scale, variable };
    struct Side
    {
        C_point from, to, text;
        C_box window;
        C_point moved, target;
    };
    const Side width{{0, 0}, {120, 0}, {60, -15}, {{110, -30}, {140, 95}}, {120, 0}, {150, 0}};
    const Side height{{0, 0}, {0, 80}, {-15, 40}, {{-30, 70}, {140, 110}}, {0, 80}, {0, 100}};
    const struct
    {
        const char *fit;
        const Side &side;
        Change change;
        bool table;
        const char *newSize;
        std::string before, after;
    } cases[] = {
        {"f7", height, Change::stretch, false, "100", "-0.0300|-0.0600", "-0.0360|-0.0710"},
        {"f7", height, Change::stretch, true, "100", "-0.0300|-0.0600", "-0.0360|-0.0710"},
        {"H7", width, Change::stretch, false, "150", "0.0350|0.0000", "0.0400|0.0000"},
        {"g6", width, Change::typed, false, "150", "-0.0120|-0.0340", "-0.0140|-0.0390"},
        {"g6", width, Change::typed, true, "150", "-0.0120|-0.0340", "-0.0140|-0.0390"},
        {"H7", width, Change::scale, false, "150", "0.0350|0.0000", "0.0400|0.0000"},
        {"f7", height, Change::scale, true, "100", "-0.0300|-0.0600", "-0.0360|-0.0710"},
        {"g6", width, Change::variable, false, "150", "-0.0120|-0.0340", "-0.0140|-0.0390"},
    };
    useStandardDeviations();
    std::filesystem::remove(root / "lib" / "pmt" / "h6.tol");
    const auto deviations = [this] {
        for (CDIMENSION *d : elementsOf<CDIMENSION>())
            if (d->hasFit())
                return std::string(d->getRecord().upper.c_str()) + "|" +
                       d->getRecord().lower.c_str();
        return std::string("no fitted dimension");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fit) + " to " + c.newSize + (c.table ? ", table" : ""));
        newDrawing();
        shell.messages.clear();
        switchTable(c.table ? "1" : "0");
        switchDeviations("1");
        chooseFit(c.fit);
        const std::vector<CLINE *> sides = addPlate(120, 80);
        start(41);
        clicks({c.side.from, c.side.to}, middleButton);
        click(c.side.text.x, c.side.text.y);
        start(211);
        click(c.side.text.x, c.side.text.y);
        ASSERT_EQ(deviations(), c.before);

        switch (c.change) {
        case Change::stretch:
            start(34);
            clicks({c.side.window.min, c.side.window.max, c.side.moved, c.side.target});
            break;
        case Change::typed:
            shell.answer(c.newSize);
            start(110);
            clicks({c.side.text, c.side.window.min, c.side.window.max});
            break;
        case Change::scale:
            scaleAll(C_point(0, 0), c.side.target.length() / c.side.moved.length());
            break;
        case Change::variable: {
            auto *variable = new CVARDIM;
            C_geometric *none = nullptr;
            *variable->getDimRecord() =
                CDIMENSION(none, none, C_point(0, 0), C_point(120, 0), C_point(60, -40))
                    .getRecord();
            variable->setFixPoint(1);
            database->add(variable);
            variable->relate(22, sides[0]);
            variable->relate(21, sides[1]);
            variable->relate(22, sides[1]);
            variable->relate(21, sides[2]);
            shell.answer(c.newSize);
            start(110);
            click(60, -40);
            break;
        }
        }
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(shell.unanswered(), 0u);
        EXPECT_EQ(shell.messages, Texts{});
        EXPECT_EQ(deviations(), c.after);
        if (c.table) {
            EXPECT_EQ(fitTable().getRowCount(), 1);
            EXPECT_EQ(std::string(fitTable().rowMeasure(0).c_str()), c.newSize);
        }
        undo();
        EXPECT_EQ(deviations(), c.before) << "undone";
        redo();
        EXPECT_EQ(deviations(), c.after) << "redone";
    }
}

// The height of a plate 100 high with the fit f7, made 3200 and then 4224 high, sizes the
// standard gives f7 no deviations for: the class stays without deviations, and message 851 says
// so once for each input, however often the step reapplies the fit on its way.
TEST_F(FitCommandsTest, ASizeTheFitServesNoneIsSaidOncePerInput)
{
    const struct
    {
        const char *name;
        bool stretched;
        bool table;
    } cases[] = {
        {"typed", false, false},
        {"typed, the fit table drawn", false, true},
        {"stretched", true, false},
    };
    // The top edge from the height top to newTop, by a typed value or a stretch.
    const auto raiseTop = [this](bool stretched, double top, double newTop) {
        const C_point corner1(-30, top - 10), corner2(140, top + 10);
        if (stretched) {
            start(34);
            clicks({corner1, corner2, C_point(0, top), C_point(0, newTop)});
        } else {
            shell.answer(std::to_string(newTop));
            start(110);
            clicks({C_point(-15, 50), corner1, corner2});
        }
    };
    useStandardDeviations();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        switchTable(c.table ? "1" : "0");
        switchDeviations("1");
        chooseFit("f7");
        addPlate(120, 100);
        start(41);
        clicks({{0, 0}, {0, 100}}, middleButton);
        click(-15, 50);
        start(211);
        click(-15, 50);
        CDIMENSION *height = elementsOf<CDIMENSION>().back();
        ASSERT_EQ(fitOf(height), " f7|-0.0360|-0.0710|14");
        double top = 100;
        for (const double newTop : {3200.0, 4224.0}) {
            SCOPED_TRACE(newTop);
            shell.messages.clear();
            raiseTop(c.stretched, top, newTop);
            top = newTop;
            EXPECT_EQ(state(), 0);
            EXPECT_EQ(shell.unanswered(), 0u);
            EXPECT_EQ(shell.messages, Texts{"m851"});
            EXPECT_NEAR(height->measure(0), newTop, 1e-9);
            EXPECT_EQ(fitOf(height), " f7|||14");
        }
    }
}

// A tolerance typed for a picked dimension: a symmetric one, or the upper and the lower
// deviation. One deviation without the other is no tolerance a workshop can read (a lone upper
// "0" over nothing): the empty one is asked again with the reason (message 1682) until it is
// given. A cancelled question keeps what the dimension had; a fitted dimension keeps its fit
// (message 1681); one step back takes the tolerance away again.
TEST_F(FitCommandsTest, ATypedToleranceGoesOntoThePickedDimension)
{
    const struct
    {
        std::vector<const char *> answers;   // nullptr cancels
        std::string result;
        Texts questions;
        Texts messages;
    } cases[] = {
        {{"0.1"}, "|~0.1||1", {"m388:"}, {}},
        {{"", "0", "-0,2"}, "|0|-0,2|6", {"m388:", "m389:", "m390:"}, {}},
        {{"", "0", "", "", "-0,2"},
         "|0|-0,2|6",
         {"m388:", "m389:", "m390:", "m390:", "m390:"},
         {"m1682", "m1682"}},
        {{"", "", "-0.05", "0"}, "|0|-0.05|6", {"m388:", "m389:", "m390:", "m389:"}, {"m1682"}},
        {{"", "0", "", nullptr}, "|||0", {"m388:", "m389:", "m390:", "m390:"}, {"m1682"}},
        {{nullptr, nullptr, nullptr}, "|||0", {"m388:", "m389:", "m390:"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        newDrawing();
        shell.messages.clear();
        CDIMENSION *dimension = addDimension(0, 21);
        for (const char *answer : c.answers)
            answer ? shell.answer(answer) : shell.cancel();
        ASSERT_EQ(controller->call(106, 0, ""), 0);
        C_point p;
        dimension->getPoint(p, 1);
        shell.questions.clear();
        click(p.x, p.y);
        EXPECT_EQ(fitOf(dimension), c.result);
        EXPECT_EQ(shell.unanswered(), 0u);
        EXPECT_EQ(shell.questions, c.questions);
        EXPECT_EQ(shell.messages, c.messages);
    }
    shell.answer("0.1");
    CDIMENSION *given = elementsOf<CDIMENSION>().back();
    ASSERT_EQ(controller->call(106, 0, ""), 0);
    C_point p;
    given->getPoint(p, 1);
    click(p.x, p.y);
    ASSERT_EQ(fitOf(given), "|~0.1||1");
    undo();
    EXPECT_EQ(fitOf(elementsOf<CDIMENSION>().back()), "|||0");

    CDIMENSION *fitted = addDimension(100, 50);
    pick(211, fitted);
    ASSERT_EQ(fitOf(fitted), " H7|0.0250|0.0000|14");
    ASSERT_EQ(controller->call(106, 0, ""), 0);
    fitted->getPoint(p, 1);
    click(p.x, p.y);
    EXPECT_EQ(fitOf(fitted), " H7|0.0250|0.0000|14");
    EXPECT_EQ(shell.messages, Texts{"m1681"});
}
