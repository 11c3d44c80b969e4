/*
 * Checks the path of a dimension's value from geometry to text: the points are measured, the
 * number becomes the text, note and suffix of the record, and these are joined into one string for
 * display and another for export. A typical case fills a C_dim_record, builds a CDIMENSION from
 * it, calls one step and reads the result back through getRecord. Many results also depend on the
 * global settings, so these are set before the step runs. The later fixture adds a scripted shell
 * whose answers are queued before the call that asks for them.
 */
#include "dimension/dimension.h"
#include "settings/axonometry.h"
#include "settings/settings.h"
#include "support/program_state.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

// Sets just the two measured points; the rest of the record keeps its defaults until a caller
// changes it.
C_dim_record linear(C_point p1, C_point p2)
{
    C_dim_record r;
    r.p1 = p1;
    r.p2 = p2;
    return r;
}

// The type and hv arguments are ints so that callers can write plain bit masks; the casts narrow
// them to the 8-bit fields. The vertex goes into intersection, the point about which angles and
// arc lengths are measured.
C_dim_record ofKind(int type, C_point p1, C_point p2, C_point vertex = C_point(), int hv = 0)
{
    C_dim_record r = linear(p1, p2);
    r.type = static_cast<uint8_t>(type);
    r.intersection = vertex;
    r.hv = static_cast<int8_t>(hv);
    return r;
}

class DimensionValueTest : public ::testing::Test
{
protected:
    // Lives as long as the fixture, which GoogleTest builds anew for each test, and so spans the
    // changes a test makes to the global settings.
    ProgramStateGuard state;
};

TEST_F(DimensionValueTest, MeasuresEachKind)
{
    const C_point o(0, 0), east(10, 0), north(0, 10);
    C_dim_record across = ofKind(32, o, C_point(3, 4));
    // An angle of pi/2 points along y, so the part of (3, 4) lying across it is the x difference,
    // 3.
    across.angle = pi / 2;
    // Bit 0x01 of hv restricts the measure to x: 50 here, while the aligned case with the same
    // points gives the root of 50² + 3² = 2509.
    C_dim_record horizontal = ofKind(0, o, C_point(50, 3), o, 0x01);
    // Angles are in radians and run counterclockwise from the first leg to the second: east to
    // north is pi/2, north to east 3 * pi / 2. Bit 0x04 turns the first leg to the west, and from
    // there to north is again 3 * pi / 2. An arc length yields its span here, not a length; the
    // radius comes in when the text is made. A coordinate measures 0, as its text comes from its
    // point.
    const struct
    {
        const char *name;
        C_dim_record record;
        double expected;
    } cases[] = {
        {"horizontal", horizontal, 50.0},
        {"aligned", ofKind(0, o, C_point(50, 3)), std::sqrt(2509.0)},
        {"arc length span", ofKind(0, east, north, o, 0x10), pi / 2},
        {"angle", ofKind(1, east, north, o), pi / 2},
        {"angle from the reversed first leg", ofKind(1, east, north, o, 0x04), 3 * pi / 2},
        {"angle to the reversed second leg", ofKind(1, east, north, o, 0x08), 3 * pi / 2},
        {"angle of two reversed legs", ofKind(1, east, north, o, 0x0C), 3 * pi / 2},
        {"three-point angle", ofKind(16, north, east, o), 3 * pi / 2},
        {"radius", ofKind(2, o, C_point(3, 4)), 5.0},
        {"across a direction", across, 3.0},
        {"coordinate", ofKind(64, o, C_point(3, 4)), 0.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(CDIMENSION(c.record).measure(0), c.expected, 1e-12) << c.name;
}

// An axonometric dimension measures in the plane it was made in and gives every setting back,
// also the angles a fixed isometry writes into the settings.
TEST_F(DimensionValueTest, AxonometricMeasureGivesTheSettingsBack)
{
    C_defaults &s = settings();
    s.setAxonometryType(1);
    axonometry().compute();
    axonometry().setPlane(5);
    // Copied while type 1 and plane 5 are current, because the settings below replace them before
    // the dimension is measured.
    const C_matrix inverse = axonometry().getCurrentInverse();

    // A different axonometry with its own angles and plane is now current, so measure(1) can reach
    // the expected length only through the type and plane stored in the record.
    s.setAxonometryType(4);
    s.setAxonometryAngleI(0.3);
    s.setAxonometryAngleJ(2.5);
    s.setAxonometryAngleK(1.4);
    axonometry().compute();
    axonometry().setPlane(6);

    C_dim_record r = linear(C_point(1, 2), C_point(30, 12));
    r.type = 0x80;
    r.axoType = 1;
    r.axoPlane = 5;
    const CDIMENSION d(r);
    // The argument 1 takes both points back through the inverse of the stored plane before
    // measuring; 0 gives the plain distance in the drawing, the root of 29² + 10², about 30.68.
    EXPECT_NEAR(d.measure(1), inverse.transform(r.p1).distance(inverse.transform(r.p2)), 1e-9);
    EXPECT_NEAR(d.measure(0), r.p1.distance(r.p2), 1e-12);
    EXPECT_EQ(s.getAxonometryType(), 4);
    // Compared exactly, not within a tolerance: the angles must come back as the same values,
    // without a rounding error from being computed again.
    EXPECT_EQ(s.getAxonometryAngleI(), 0.3);
    EXPECT_EQ(s.getAxonometryAngleJ(), 2.5);
    EXPECT_EQ(s.getAxonometryAngleK(), 1.4);
    EXPECT_EQ(axonometry().getPlane(), 6);
}

// One value handed straight to setValueText, with no measuring before it. The setup gets the
// record and the settings because the text depends on both.
struct ValueCase
{
    const char *name;
    double value;
    std::function<void(C_dim_record &, C_defaults &)> setup;
    const char *text;
    // Holds a second reading of the value: the converted one when there is a second unit, or the
    // decimal degrees when the text is in degrees and minutes.
    const char *note;
    const char *suffix;
};

TEST_F(DimensionValueTest, ValueTextFollowsKindAndSettings)
{
    const auto angle = [](C_dim_record &r, C_defaults &) { r.type = 1; };
    const auto minutes = [](C_dim_record &r, C_defaults &s) {
        r.type = 1;
        s.setDegreeMinutes(1);
    };
    // Angles are passed in the unit of the text, not in radians. In 0x82 the low bits ask for two
    // decimals and 0x80 keeps the trailing zero. With minutes, 30.5 gives 0.5 x 60 = 30'; 30.999
    // gives 59.94', which rounds to 60 and so carries to 31 degrees. The degree sign then stands
    // inside the text and the suffix stays empty.
    const ValueCase cases[] = {
        {"two decimals", 12.5, [](C_dim_record &, C_defaults &) {}, "12.5", "", ""},
        {"whole number", 12.0, [](C_dim_record &, C_defaults &) {}, "12", "", ""},
        {"zeros kept", 12.5, [](C_dim_record &r, C_defaults &) { r.decimals = 0x82; }, "12.50",
         "", ""},
        {"decimal comma", 12.5, [](C_dim_record &, C_defaults &s) { s.setDecimalComma(1); },
         "12,5", "", ""},
        {"degrees", 90.0, angle, "90", "", "|"},
        {"gon", 100.0, [](C_dim_record &r, C_defaults &s) { r.type = 1; s.setAngleUnit(400); },
         "100", "", "@"},
        {"whole degrees", 90.0, minutes, "90|", "90", ""},
        {"degrees and minutes", 30.5, minutes, "30| 30'", "30.5", ""},
        {"minutes carry to the next degree", 30.999, minutes, "31|", "31", ""},
        {"radius as diameter", 5.0, [](C_dim_record &r, C_defaults &) {
             // The doubling from 5 to 10 happens here, when the text is made; composing the string
             // later adds just the sign.
             r.type = 2;
             r.radiusForm = 2;
         }, "10", "", ""},
        {"scale factor", 2500.0, [](C_dim_record &r, C_defaults &) { r.scaleFactor = 0.001; },
         "2.5", "", ""},
        {"second unit", 25.4, [](C_dim_record &r, C_defaults &) {
             r.scaleFactor2 = 1 / 25.4;
         }, "25.4", "1", ""},
        {"arc length", pi / 2, [](C_dim_record &r, C_defaults &) {
             // The value is the span in radians, and the radius is the distance of p1 from the
             // centre: 10 x pi / 2 = 15.708, rounded to 15.71.
             r.hv = 0x10;
             r.p1 = C_point(10, 0);
         }, "15.71", "", ""},
        {"chamfer", 2.0, [](C_dim_record &r, C_defaults &) { r.ps = 0x20; }, "2", "", "x45|"},
    };
    for (const ValueCase &c : cases) {
        // A guard for each round keeps the settings of one case from reaching the next.
        ProgramStateGuard fresh;
        C_dim_record r;
        // Comes before the setup so that the decimal comma case can switch it on again.
        settings().setDecimalComma(0);
        c.setup(r, settings());
        CDIMENSION d(r);
        d.setValueText(c.value);
        EXPECT_STREQ(d.getRecord().text.c_str(), c.text) << c.name;
        EXPECT_STREQ(d.getRecord().note.c_str(), c.note) << c.name;
        EXPECT_STREQ(d.getRecord().suffix.c_str(), c.suffix) << c.name;
    }
}

TEST_F(DimensionValueTest, ValueTextUsesTheElementScale)
{
    C_dim_record r;
    r.scaleFactor = 0.001;
    CDIMENSION d(r);
    // The element's scale multiplies the record's own factor: 2500 x 0.001 x 2 = 5.
    d.setScale(2.0);
    d.setValueText(2500.0);
    EXPECT_STREQ(d.getRecord().text.c_str(), "5");
}

// A dimension that measures nothing for a moment keeps its tolerances and suffix and shows its
// value again once it measures one.
TEST_F(DimensionValueTest, ZeroValueLeavesTheTextOpen)
{
    // Coinciding points measure 0, for which the text is left empty instead of reading "0".
    C_dim_record r = linear(C_point(0, 0), C_point(0, 0));
    r.toleranced = 1;
    r.upper = "~0.1";
    r.suffix = "H7";
    r.ps = 0x01;
    CDIMENSION d(r);
    d.updateValueText();
    EXPECT_STREQ(d.getRecord().text.c_str(), "");
    EXPECT_EQ(d.getRecord().ps, 0x01);

    // Writing to the record directly does not renew the text; that takes the next updateValueText.
    d.getDimRecord()->p2 = C_point(20, 0);
    d.updateValueText();
    const C_dim_record &after = d.getRecord();
    EXPECT_STREQ(after.text.c_str(), "20");
    EXPECT_STREQ(after.upper.c_str(), "~0.1");
    EXPECT_STREQ(after.suffix.c_str(), "H7");
    EXPECT_EQ(after.toleranced, 1);
}

TEST_F(DimensionValueTest, UpdateTurnsTheAngleSuffixToTheUnit)
{
    C_dim_record r = ofKind(1, C_point(10, 0), C_point(0, 10));
    // The legs stand at pi/2, and the record starts with the gon sign while the unit is degrees.
    // The update must exchange this sign but leave the tolerance alone.
    r.suffix = "@";
    r.upper = "+1";
    CDIMENSION d(r);
    d.updateValueText();
    EXPECT_STREQ(d.getRecord().text.c_str(), "90");
    EXPECT_STREQ(d.getRecord().suffix.c_str(), "|");
    EXPECT_STREQ(d.getRecord().upper.c_str(), "+1");

    settings().setAngleUnit(400);
    d.updateValueText();
    EXPECT_STREQ(d.getRecord().text.c_str(), "100");
    EXPECT_STREQ(d.getRecord().suffix.c_str(), "@");

    // The reflex side of the same legs.
    settings().setAngleUnit(360);
    // Bit 0x10 of nc selects the other side of the angle, 360 - 90 = 270. The unit had to go back
    // to degrees first, since in gon it would read 300.
    d.getDimRecord()->nc = 0x10;
    d.updateValueText();
    EXPECT_STREQ(d.getRecord().text.c_str(), "270");
}

struct ComposeCase
{
    const char *name;
    std::function<void(C_dim_record &)> setup;
    const char *display;
    const char *exported;
};

TEST_F(DimensionValueTest, ComposedTexts)
{
    // Display strings use the signs }, { and | for diameter, square and degree, where the export
    // mostly writes control codes such as %%c and %%d. The export also drops units, the gon sign
    // and the second value. The literal "\x18" "5" is split because 5 is a hex digit and would
    // otherwise be read as part of the escape.
    const ComposeCase cases[] = {
        {"radius", [](C_dim_record &r) { r.type = 2; r.ps = 8; }, "R5\n", "R5\n"},
        {"radius as diameter", [](C_dim_record &r) {
             r.type = 2;
             r.ps = 8;
             r.radiusForm = 2;
         }, "}5\n", "%%c5\n"},
        {"radius in metres", [](C_dim_record &r) {
             // 0x88 joins the radius bit 0x08 with 0x80, which shows the unit; the factor 0.001
             // makes that metres. The sign stays R although radiusForm is 2, unlike in the case
             // before.
             r.type = 2;
             r.ps = static_cast<int8_t>(0x88);
             r.radiusForm = 2;
             r.scaleFactor = 0.001;
         }, "R5m\n", "R5\n"},
        {"diameter", [](C_dim_record &r) { r.ps = 1; }, "}5\n", "%%c5\n"},
        {"thread", [](C_dim_record &r) { r.ps = 2; r.suffix = "x1.5"; }, "M5x1.5\n", "M5x1.5\n"},
        {"square", [](C_dim_record &r) { r.ps = 4; }, "{5\n", "\x18" "5\n"},
        {"chamfer", [](C_dim_record &r) { r.ps = 0x20; }, "5x45|\n", "5x45%%d\n"},
        {"kilometres", [](C_dim_record &r) {
             // 0x80 is the sign bit of this int8_t field, which then holds -128. Code that looks
             // for the bit has to mask it; comparing the field with 0x80 would fail.
             r.ps = static_cast<int8_t>(0x80);
             r.scaleFactor = 1e-6;
         }, "5km\n", "5\n"},
        {"negative NC coordinate", [](C_dim_record &r) { r.nc = 0x0C; }, "-5\n", "-5\n"},
        {"second unit in inches", [](C_dim_record &r) {
             // This is 1 / 25.4, the factor from millimetres to inches, and it brings the inch
             // mark after the note.
             r.scaleFactor2 = 0.03937007874015748;
             r.note = "0.2";
         }, "5\n0.2\"\n", "5\n"},
        {"degrees", [](C_dim_record &r) { r.type = 1; r.ps = 1; r.suffix = "|"; }, "}5|\n",
         "5%%d\n"},
        {"gon", [](C_dim_record &r) { r.type = 1; r.suffix = "@"; }, "5@\n", "5\n"},
        {"fit with its deviations", [](C_dim_record &r) {
             // 0x0E is the fit bit 0x08 together with 0x06, the bits for separate upper and lower
             // deviations. The composed line still carries just the fit name.
             r.toleranced = 0x0E;
             r.suffix = "H7";
         }, "5H7\n", "5H7\n"},
        {"fit alone", [](C_dim_record &r) {
             r.ps = 1;
             r.toleranced = 0x08;
             r.suffix = "H7";
         }, "}5H7\n", "%%c5H7\n"},
        {"fit with a degree suffix", [](C_dim_record &r) {
             r.toleranced = 0x08;
             r.suffix = "|";
         }, "5|\n", "5\xF8\n"},
        {"frame kind 3", [](C_dim_record &r) { r.frameKind = 3; }, "5\n", "[5]\n"},
        {"frame kind 4", [](C_dim_record &r) { r.frameKind = 4; }, "5\n", "(5)\n"},
        {"typed-in diameter sign", [](C_dim_record &r) { r.text = "}5"; }, "}5\n", "%%c5\n"},
        {"coordinate", [](C_dim_record &r) {
             // The display string is made from p1 at the time of the call, while the export takes
             // the stored text, so the two differ on purpose here.
             r.type = 64;
             r.p1 = C_point(12.5, 7);
             r.text = "stored";
         }, "12,50/7,00\n", "stored\n"},
    };
    for (const ComposeCase &c : cases) {
        C_dim_record r;
        // Set before the setup runs, so that a case can put its own text in place of it.
        r.text = "5";
        c.setup(r);
        const CDIMENSION d(r);
        C_string display, exported;
        d.composeDisplayText(display, 1);
        d.composeExportText(exported);
        EXPECT_STREQ(display.c_str(), c.display) << c.name;
        EXPECT_STREQ(exported.c_str(), c.exported) << c.name;
    }
}

TEST_F(DimensionValueTest, SecondValueOnlyWhenAsked)
{
    C_dim_record r;
    r.text = "25.4";
    r.note = "1";
    r.scaleFactor2 = 1.0;
    C_string out;
    CDIMENSION(r).composeDisplayText(out, 0);
    EXPECT_STREQ(out.c_str(), "25.4\n");
    // The same string is passed again and must be replaced, not appended to. A second factor of
    // 1.0 gives the unit mm.
    CDIMENSION(r).composeDisplayText(out, 1);
    EXPECT_STREQ(out.c_str(), "25.4\n1mm\n");
}

// The width counts characters: 0.7 x height x width factor x (1 + advance) each.
TEST_F(DimensionValueTest, TextWidthCountsSignUnitSuffixAndTolerance)
{
    const double widthFactor = settings().getDimTextParams()->widthFactor;
    const auto width = [&](int characters, double height, double advance) {
        return characters * 0.7 * height * widthFactor * (1 + advance);
    };
    C_dim_record r;
    r.height = 3.0f;
    r.charAdvance = 0.5f;
    r.type = 2;
    r.ps = 8;
    r.text = "12.5";
    r.suffix = "H7";
    // Seven characters: the sign R, four of "12.5" and two of "H7".
    EXPECT_NEAR(CDIMENSION(r).getTextWidth(), width(7, 3.0, 0.5), 1e-6);

    r.toleranced = 6;
    r.upper = "+0.1";
    r.lower = "-0.25";
    // The tolerances stand one above the other, so the longer one counts: "-0.25" with 5
    // characters, not "+0.1" with 4. Their height 2.0 and advance 1/3 are two thirds of the
    // value's 3.0 and 0.5.
    EXPECT_NEAR(CDIMENSION(r).getTextWidth(), width(7, 3.0, 0.5) + width(5, 2.0, 1.0 / 3),
                1e-6);
}

TEST_F(DimensionValueTest, CountsTextDecimals)
{
    // Point and comma both count as the decimal sign; a text without one, or an empty text, has 0
    // decimals.
    const std::pair<const char *, int> cases[] = {{"12.50", 2}, {"12,5", 1}, {"12", 0}, {"", 0}};
    for (const auto &[text, decimals] : cases) {
        C_dim_record r;
        r.text = text;
        EXPECT_EQ(CDIMENSION(r).countTextDecimals(), decimals) << text;
    }
}

// The questions, answered from a script; the catalogue names each one.
class DimensionQuestionsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // Each entry is a number, a tab and the wording. The shell records the prompts with a
        // colon added, as in "SYM:", which lets the tests compare them by name.
        writeLib("messages_qt", "388\tSYM\n389\tUPPER\n390\tLOWER\n391\tPITCH\n392\tTEXT\n"
                                "654\tKEEP\n");
    }
    C_scripted_shell shell;
};

TEST_F(DimensionQuestionsTest, ToleranceReplacesTheOldOne)
{
    C_dim_record r;
    r.toleranced = 1;
    r.upper = "~0.1";
    CDIMENSION d(r);
    shell.answer("0.2");
    d.askTolerances();
    EXPECT_STREQ(d.getRecord().upper.c_str(), "~0.2");
    EXPECT_EQ(d.getRecord().toleranced, 1);

    // An empty answer to the symmetric tolerance leads on to the questions for the upper and the
    // lower one.
    shell.answer("");
    shell.answer("+0.1");
    shell.answer("-0.2");
    d.askTolerances();
    // The list grows over both calls: one question from the first, three from the second.
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"SYM:", "SYM:", "UPPER:", "LOWER:"}));
    EXPECT_STREQ(d.getRecord().upper.c_str(), "+0.1");
    EXPECT_STREQ(d.getRecord().lower.c_str(), "-0.2");
    // The symmetric bit 1 has given way to 6, the bits 2 and 4 for separate upper and lower
    // values.
    EXPECT_EQ(d.getRecord().toleranced, 6);
}

TEST_F(DimensionQuestionsTest, PitchReplacesTheOldOne)
{
    C_dim_record r;
    r.ps = 2;
    CDIMENSION d(r);
    shell.answer("1.5");
    d.askSuffix();
    EXPECT_STREQ(d.getRecord().suffix.c_str(), "x1.5");
    shell.answer("1.25");
    // The new pitch must replace the old suffix; appending it would give "x1.5x1.25".
    d.askSuffix();
    EXPECT_STREQ(d.getRecord().suffix.c_str(), "x1.25");
    shell.cancel();
    d.askSuffix();
    EXPECT_STREQ(d.getRecord().suffix.c_str(), "x1.25");
}

TEST_F(DimensionQuestionsTest, TypedInTextIsFixed)
{
    C_dim_record r = linear(C_point(0, 0), C_point(20, 0));
    // Bit 0x10 makes buildValueText ask for the text and offer the measured value, here 20, as the
    // default.
    r.ps = 0x10;
    CDIMENSION d(r);
    shell.answer("ABC");
    shell.yes();
    d.buildValueText();
    EXPECT_EQ(shell.defaults.front(), "20");
    EXPECT_STREQ(d.getRecord().text.c_str(), "ABC");
    // The request bit 0x10 has given way to 0x40, and nc gains 0x80. A kept proposal sets neither
    // of these, which is how a typed text is told from a measured one.
    EXPECT_EQ(d.getRecord().ps, 0x40);
    EXPECT_EQ(d.getRecord().nc & 0x80, 0x80);
}

// Keeping or cancelling the proposal gives the measured value text, open to later measures.
TEST_F(DimensionQuestionsTest, KeptOrCancelledProposalIsTheValue)
{
    for (const bool cancelled : {false, true}) {
        C_dim_record r = ofKind(2, C_point(0, 0), C_point(3, 4));
        r.ps = 0x10;
        CDIMENSION d(r);
        if (cancelled)
            shell.cancel();
        else
            shell.answer("5");
        d.buildValueText();
        EXPECT_STREQ(d.getRecord().text.c_str(), "5") << cancelled;
        // For a radius the request bit is replaced by 0x08, the bit for the sign R, so the result
        // is the same as for an ordinary measured radius.
        EXPECT_EQ(d.getRecord().ps, 0x08) << cancelled;
        EXPECT_EQ(d.getRecord().nc, 0) << cancelled;
    }
    EXPECT_EQ(shell.unanswered(), 0u);
}

// A thread is asked for its pitch and for no tolerance.
TEST_F(DimensionQuestionsTest, NewThreadTextAsksThePitch)
{
    C_dim_record r = linear(C_point(0, 0), C_point(10, 0));
    r.ps = 2;
    // A tolerance is set so that a question about it would show up in the list compared below.
    r.toleranced = 1;
    CDIMENSION d(r);
    shell.answer("1.5");
    d.buildValueText();
    EXPECT_EQ(shell.questions, std::vector<std::string>{"PITCH:"});
    C_string out;
    d.composeDisplayText(out, 0);
    EXPECT_STREQ(out.c_str(), "M10x1.5\n");
}

// The coordinates from the origin, written with the decimal sign of the other values and with
// their zeros.
TEST_F(DimensionQuestionsTest, CoordinateTextAsksNothing)
{
    for (const auto &[decimalComma, text] : {std::pair{1, "10,00/6,00"}, {0, "10.00/6.00"}}) {
        settings().setDecimalComma(decimalComma);
        C_dim_record r = ofKind(64, C_point(12.5, 7), C_point());
        // The origin must be set before the text is built: 12.5 - 2.5 = 10 and 7 - 1 = 6.
        settings().setOriginPoint(C_point(2.5, 1));
        CDIMENSION d(r);
        d.buildValueText();
        EXPECT_STREQ(d.getRecord().text.c_str(), text);
        // The shell is shared by both rounds, so this also covers questions from the earlier one.
        EXPECT_TRUE(shell.questions.empty());
    }
}

} // namespace
