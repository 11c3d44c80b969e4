/*
 * Checks the text that three coordinate displays write for a cursor position, and which display
 * the settings object hands out. A table supplies cursor, unit, scale, layout and expected text;
 * the fixture puts the settings into that state, builds the display of the wanted kind and calls
 * show(). The scripted shell collects what show() writes, so both the shell and the settings have
 * to be in place before that call.
 */
#include "settings/coord_display.h"

#include "settings/axonometry.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Picks the display class that shown() builds; a new kind needs a case in the switch there, or
// show() would be called through an empty pointer.
enum class Kind { cartesian, polar, axonometric };

// What a display shows for a cursor, with the settings of one case.
struct DisplayCase
{
    const char *name;
    Kind kind;
    C_point cursor;
    const char *expected;           // null: the field is left as it was
    double unitFactor = 1.0;
    double scale = 1.0;
    int menuBar = 0;                // 0: two lines
    bool relative = false;
    int angleUnit = 360;
    int16_t plane = 5;
};

// The table's cases run within one test on the same settings object, so shown() sets each value a
// case can vary; one left out would carry over from the case before.
class CoordDisplayTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "603\tScale\n");
    }

    // The text the display put into the coordinate field; "(unchanged)" when it put none.
    std::string shown(const DisplayCase &c)
    {
        C_defaults &s = settings();
        s.setOriginPoint({10, 20});
        // The reference is given relative to the origin: (10, 20) + (2, 0) = (12, 20), so the
        // cursor (15, 22.5) reads x = 3.00 and y = 2.50 in relative mode.
        setRelativeReferencePoint({2, 0});    // the last point entered was (12, 20)
        s.setUnitFactor(c.unitFactor);
        s.setScale(c.scale);
        s.setMenuBarPosition(c.menuBar);
        s.setRelativeCoordinates(c.relative ? 1 : 0);
        s.setAngleUnit(c.angleUnit);
        axonometry().setPlane(c.plane);

        std::unique_ptr<C_coord_display> display;
        switch (c.kind) {
        case Kind::cartesian:
            display = std::make_unique<C_coord_display>();
            break;
        case Kind::polar:
            display = std::make_unique<C_polar_coord_display>();
            break;
        case Kind::axonometric:
            display = std::make_unique<C_axo_coord_display>();
            break;
        }
        // A new shell for each case starts without texts, so a display that writes nothing is told
        // apart from one that repeats the previous text.
        C_scripted_shell shell;
        display->show(c.cursor);
        return shell.coordinateTexts.empty() ? "(unchanged)" : shell.coordinateTexts.back();
    }
};

// The origin is (10, 20) in every case; the isometry's plane 5 maps (u, v) to
// u (cos 30, sin 30) + v (0, 1).
const C_point isoI(0.8660254037844387, 0.5);
const C_point origin(10, 20);

// Lengths are multiplied by the scale and the unit factor: x = 15 at scale 2 gives (15 - 10) * 2 =
// 10.00, and 35.4 in inches gives 25.4 / 25.4 = 1.00. Factor 0.5 matches no named unit; the
// Cartesian display then shows bare numbers, while the other two leave the field alone. A polar
// distance of zero reads 270 degrees.
const DisplayCase cases[] = {
    {"two lines, absolute", Kind::cartesian, {15, 22.5}, " X=   5.00 mm\n Y=   2.50 mm"},
    {"twice the scale", Kind::cartesian, {15, 22.5}, " X=  10.00 mm\n Y=   5.00 mm", 1.0, 2.0},
    {"one line", Kind::cartesian, {15, 22.5}, " X=  10.00 mm   Y=   5.00 mm", 1.0, 2.0, 1},
    {"relative to the last point", Kind::cartesian, {15, 22.5}, " x=   3.00 mm\n y=   2.50 mm",
     1.0, 1.0, 0, true},
    {"metre", Kind::cartesian, {15, 22.5}, " X=  0.00500  m\n Y=  0.00250  m", 0.001},
    {"kilometre", Kind::cartesian, {5010, 20}, " X= 0.0050000 km\n Y= 0.0000000 km", 1e-6},
    {"inch", Kind::cartesian, {35.4, 20}, " X=   1.00 in   Y=   0.00 in", 1.0 / 25.4, 1.0, 1},
    {"free unit", Kind::cartesian, {15, 22.5}, " X=   2.50 \n Y=   1.25", 0.5, 1.0, 1},
    {"negative values", Kind::cartesian, {5, 17.5}, " X=  -5.00 mm\n Y=  -2.50 mm"},

    {"polar, straight above", Kind::polar, {10, 25}, " L=   5.00 mm\n W=  90.00 "},
    {"polar in gon", Kind::polar, {10, 25}, " L=   5.00 mm   W= 100.00 ", 1.0, 1.0, 1, false, 400},
    {"polar on the reference", Kind::polar, {10, 20}, " L=   0.00 mm\n W= 270.00 "},
    {"polar relative", Kind::polar, {12, 23}, " l=   6.00 mm\n w=  90.00 ", 1.0, 2.0, 0, true},
    {"polar metre", Kind::polar, {10, 25}, " L=  0.00500  m\n W=  90.00 ", 0.001},
    {"polar kilometre", Kind::polar, {10, 25}, " L= 0.0000050 km\n W=  90.00", 1e-6},
    {"polar inch", Kind::polar, {35.4, 20}, " L=   1.00 in   W=   0.00", 1.0 / 25.4, 1.0, 1},
    {"polar free unit", Kind::polar, {10, 25}, nullptr, 0.5},

    {"plane 5", Kind::axonometric, origin + isoI * 3 + C_point(0, 4),
     " I=   3.00   mm\n K=   4.00   mm"},
    {"plane 6 relative", Kind::axonometric, origin + C_point(2, 0) + C_point(0, 3),
     " k=   3.00   mm   j=   0.00   mm", 1.0, 1.0, 1, true, 360, 6},
    {"plane 7", Kind::axonometric, origin + isoI * 2, " J=   0.00   mm\n I=   2.00   mm", 1.0, 1.0,
     0, false, 360, 7},
    {"plane code 3", Kind::axonometric, origin + isoI * 2, " J=   0.00   mm\n I=   2.00   mm", 1.0,
     1.0, 0, false, 360, 3},
    {"axonometric inch", Kind::axonometric, origin + isoI * 25.4 + C_point(0, 50.8),
     " I=   1.00 inch\n K=   2.00 inch", 1.0 / 25.4},
    {"axonometric free unit", Kind::axonometric, origin, nullptr, 0.5},
};

TEST_F(CoordDisplayTest, ShowsTheCursorInTheUnitScaleAndLayout)
{
    for (const DisplayCase &c : cases)
        EXPECT_EQ(shown(c), c.expected ? c.expected : "(unchanged)") << c.name;
}

// A null display is ignored: the polar one installed before it still answers the second show().
// The origin is (0, 0) here, so (0, 5) lies 5 away at 90 degrees.
TEST_F(CoordDisplayTest, SettingsOwnOneCartesianDisplayUntilAnotherIsInstalled)
{
    C_defaults &s = settings();
    C_scripted_shell shell;
    s.getCoordDisplay().show({12, 21});
    s.setCoordDisplay(std::make_unique<C_polar_coord_display>());
    s.setCoordDisplay(nullptr);
    s.getCoordDisplay().show({0, 5});
    EXPECT_EQ(shell.coordinateTexts, (std::vector<std::string>{" X=  12.00 mm\n Y=  21.00 mm",
                                                               " L=   5.00 mm\n W=  90.00 "}));
}

} // namespace
