/*
 * Checks how the dimension calls of a host program turn into CDIMENSION records. Two tests hand
 * groups built by hand straight to the reader functions whose names begin with __get_dim; the
 * others run program text through the fixture and look at the dimensions left in the drawing. In
 * several of these, describe and layout turn a record into a row of text, so that a whole
 * program's result compares as one list. Drawing, host and settings are shared state: a test that
 * loops over programs renews drawing and host before each run, and a setting has to be made before
 * the run that reads it.
 */
#include "host_fixture.h"

#include "aql/value_makers.h"
#include "aql_host/host_dimensions.h"
#include "database/drawing_file.h"
#include "dimension/dimension.h"
#include "dimension/dimension_classes.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"

#include <initializer_list>

namespace {

using Rows = std::vector<std::string>;

// The text group of a main, front and back text at height 5, without offset.
aql_value textGroup(const std::string &main, const std::string &front, const std::string &back)
{
    // The reader goes by position: main, front and back text, then a group with the height in its
    // second place, then the offset pair. The checks for height 5 and offset (0, 0) rest on the
    // numbers here.
    return group({text(main), text(front), text(back), group({text("f"), real(5), real(0)}),
                  group({real(0), real(0)})});
}

class HostDimensions : public HostProgramTest
{
protected:
    // Runs before each test body, so the programs in this suite find the dimension elements
    // registered; the base set-up comes first and must stay in the chain.
    void SetUp() override
    {
        HostProgramTest::SetUp();
        registerDimensionElements();
    }

    // Asks the open drawing at each call, so call it again after closing or loading a drawing
    // instead of keeping the pointers. The tests index the result by the order in which the
    // program made the dimensions.
    std::vector<CDIMENSION *> dimensions() const { return elementsOf<CDIMENSION>(); }

    // Kind, measured points, vertex, text, suffix, prefix bits and measured value.
    static std::string describe(const CDIMENSION &d)
    {
        const C_dim_record &r = d.getRecord();
        // The size handed to snprintf cuts an overlong row instead of writing past it; such a row
        // would then compare without its tail. Six digits are printed, which is why 17.320508
        // appears as 17.3205 in the expected rows.
        char row[400];
        std::snprintf(row, sizeof row,
                      "kind %d p1 %g %g p2 %g %g at %g %g \"%s\" \"%s\" ps %d value %.6g", d.kind(),
                      rounded(r.p1.x), rounded(r.p1.y), rounded(r.p2.x), rounded(r.p2.y),
                      rounded(r.intersection.x), rounded(r.intersection.y), r.text.c_str(),
                      r.suffix.c_str(), r.ps, rounded(d.measure(0)));
        return row;
    }

    // What the drawing file keeps beyond the description: line, text place, arrows and
    // tolerances.
    static std::string layout(const CDIMENSION &d)
    {
        // These fields stay out of describe because its rows are spelled out as literals in the
        // tests, while layout rows are compared just between the drawing before saving and after
        // loading. A further record field that has to survive the file can be added here without
        // touching those literals.
        const C_dim_record &r = d.getRecord();
        char row[300];
        std::snprintf(row, sizeof row, "hv %d angle %.6g lld %.6g pct %.6g arrow %d tol %d h %g",
                      r.hv, rounded(r.angle), rounded(r.lld), rounded(r.pct), r.arrowType,
                      r.toleranced, double(r.height));
        return row;
    }
};

// The signs of the import's code page in the main, front and back texts become the prefix
// symbol, the suffix and the drawing font's signs.
TEST_F(HostDimensions, TheValueTextTakesItsSignsFromTheTexts)
{
    struct Case
    {
        std::string main, front, back;
        int ps;
        const char *text, *suffix;
    };
    // Some literals are split after a hex escape because the escape would otherwise swallow the
    // digits behind it. The rows with 30 show where a sign goes: at the end it becomes the suffix
    // |, but with 15' behind it the text stays whole as 30|15'. A sign may also be spread over two
    // texts: main 10%% gives suffix } with back text c and | with d.
    const Case cases[] = {
        {"~12", "", "", 3, "12", ""},
        {"M8", "", "", 2, "8", ""},
        {"\x9d" "20", "", "", 1, "20", ""},
        {"\xe0" "20{x}", "", "", 4, "20{x}", ""},
        {"30\xb0", "", "", 0, "30", "|"},
        {"12{\\H}", "", "", 0, "12", ""},
        {"5", "", "x45\xb0", 0x20, "5", "x45|"},
        {"10%%", "", "c", 0, "10", "}"},
        {"10%%", "", "d", 0, "10", "|"},
        {"30", "", "\xb0", 0, "30", "|"},
        {"30", "", "\xb0" "15'", 0, "30|15'", ""},
        {"12", "\xd8", "", 0, "}12", ""},
        {"Keil", "", " 1:5", 0x40, "Keil 1:5", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.main + "|" + c.front + "|" + c.back);
        C_dim_record record;
        // Starts away from zero, so that the check for (0, 0) below proves that the offset was
        // written from the group and not merely left alone.
        C_point offset(9, 9);
        ASSERT_TRUE(__get_dimtext(textGroup(c.main, c.front, c.back), record, offset));
        EXPECT_EQ(record.ps, c.ps);
        EXPECT_STREQ(record.text.c_str(), c.text);
        EXPECT_STREQ(record.suffix.c_str(), c.suffix);
        EXPECT_EQ(offset, C_point(0, 0));
        EXPECT_FLOAT_EQ(record.height, 5.0f);
    }
    // The setting to show the file's texts fixes a text without a symbol.
    settings().setDwgDimensionTexts(1);
    // A plain 12 carries no sign that would set a bit, so the 0x40 expected here is the work of
    // the setting. The setting is changed after the loop to keep it out of the rows above, which
    // expect 0 for texts without a symbol.
    C_dim_record record;
    C_point offset;
    ASSERT_TRUE(__get_dimtext(textGroup("12", "", ""), record, offset));
    EXPECT_EQ(record.ps, 0x40);
}

TEST_F(HostDimensions, TolerancesArrowsAndAttributesFillTheRecord)
{
    // The four texts stand in the order in which the reader takes them. The expected number is a
    // set of bits: 8 for a fit, 1 for upperOnly, 2 for upper and 4 for lower, so upper and lower
    // together give 6.
    struct Tolerance
    {
        const char *fit, *upperOnly, *upper, *lower;
        int toleranced;
        const char *upperText, *lowerText, *suffix;
    };
    // A part in braces is cut off on the way, so H7{x} arrives as H7 and -0.2{x} as -0.2. The fit
    // lands in the suffix, not in the upper or lower text.
    const Tolerance tolerances[] = {
        {"H7{x}", "", "", "", 8, "", "", "H7"},
        {"", "\x1f" "0.1", "", "", 1, "~0.1", "", ""},
        {"", "", "+0.1", "", 2, "+0.1", "", ""},
        {"", "", "", "-0.2{x}", 4, "", "-0.2", ""},
        {"", "", "+0.1", "-0.2", 6, "+0.1", "-0.2", ""},
    };
    for (const Tolerance &t : tolerances) {
        SCOPED_TRACE(t.toleranced);
        C_dim_record record;
        // Bits 1 and 2 are set beforehand to show that the reader replaces the old value. If it
        // merely added its bit, the row with the lower tolerance alone would give 7 instead of 4.
        record.toleranced = 3;
        ASSERT_TRUE(__get_dimtol(group({text(t.fit), text(t.upperOnly), text(t.upper),
                                        text(t.lower)}),
                                 record));
        EXPECT_EQ(record.toleranced, t.toleranced);
        EXPECT_STREQ(record.upper.c_str(), t.upperText);
        EXPECT_STREQ(record.lower.c_str(), t.lowerText);
        EXPECT_STREQ(record.suffix.c_str(), t.suffix);
    }
    C_dim_record fitted;
    // The fit must not push out a suffix that the value text has already set: | stays and H7 is
    // not taken over. The call still succeeds, with a group of one text instead of four.
    fitted.suffix = "|";
    ASSERT_TRUE(__get_dimtol(group({text("H7")}), fitted));
    EXPECT_STREQ(fitted.suffix.c_str(), "|");

    struct Arrow
    {
        aql_value arrows;
        int arrow;
    };
    // An expected 5 means that the record's arrow was left alone: for a count of 0, for an unknown
    // name, and for origin with open90 when the count is 1. The same two names with a count of 2
    // give 96, so the count in front matters as well as the names.
    const Arrow arrows[] = {
        {group({real(1), group({text("full")})}), 2},
        {group({real(0)}), 5},
        {group({real(2), group({text("origin")}), group({text("open90")})}), 96},
        {group({real(1), group({text("origin")}), group({text("open90")})}), 5},
        {group({real(1), group({text("point_filled")})}), 8},
        {group({real(1), group({text("other")})}), 5},
    };
    for (const Arrow &a : arrows) {
        C_dim_record record;
        // The starting value differs from 2, which a new record already holds, so that the row
        // with full shows a real write.
        record.arrowType = 5;
        ASSERT_TRUE(__get_dimarrow(a.arrows, record));
        EXPECT_EQ(record.arrowType, a.arrow);
    }

    C_dim_record record;
    // This bit is expected to be gone afterwards: the reader builds the bits afresh from the group
    // instead of adding to what the record had.
    record.ps = 0x08;
    ASSERT_TRUE(__get_dimattr(group({group({text("x"), real(3)}), text("show_zeros"),
                                     real(1), text("diam"), text("raw"), text("contline"),
                                     text("fixed")}),
                              record));
    // 0x83 is the count 3 with the bit 0x80 on top, and 0x51 below is 0x40, 0x10 and 0x01
    // together.
    EXPECT_EQ(record.decimals, 0x83);
    EXPECT_EQ(record.ps, 0x51);
    EXPECT_EQ(record.frameKind, 3);
    // The filled record is used again on purpose. A negative count of decimals becomes 0, and
    // since this group names no attributes, the 0x51 of the call before must disappear.
    ASSERT_TRUE(__get_dimattr(group({group({text("x"), real(-2)})}), record));
    EXPECT_EQ(record.decimals, 0);
    EXPECT_EQ(record.ps, 0);

    // A group that cannot be read leaves the record as it was.
    C_dim_record kept;
    C_point offset(1, 2);
    // The texts are readable here but the two groups behind them are empty, and the whole call
    // fails. Neither the 7 nor an offset may reach the record, so the reader must not write before
    // it has accepted the group.
    EXPECT_FALSE(__get_dimtext(group({text("7"), text(""), text(""), group({}), group({})}),
                               kept, offset));
    EXPECT_FALSE(__get_dimtol(real(1), kept));
    EXPECT_FALSE(__get_dimarrow(group({real(1), text("full")}), kept));
    EXPECT_STREQ(kept.text.c_str(), "");
    EXPECT_EQ(offset, C_point(1, 2));
    // 2 is what a new record holds, so the refused arrow group, with a text where a group is
    // needed, has changed nothing.
    EXPECT_EQ(kept.arrowType, 2);
}

// The radius letter goes in front of a text without it; a text that begins with the diameter
// sign is cut to nothing by the brace rule, and gets the letter too. A measured text (without
// the fixed-text bit) is measured again when the dimension is placed: the letter is then the
// radius sign bit alone.
TEST_F(HostDimensions, RadiusTextsGetTheRadiusLetter)
{
    struct Case
    {
        const char *main;
        int fileTexts;
        const char *text;
        int ps;
    };
    // 0x48 is the fixed-text bit 0x40 with the radius sign bit 0x08. With the setting at 1 the
    // text 12 is fixed, so the letter is written into it as R12; R12 given by the program has its
    // letter already and gets 0x40 alone.
    const Case cases[] = {{"12", 0, "12", 8},
                          {"12", 1, "R12", 0x48},
                          {"R12", 0, "R12", 0x40},
                          {"}12", 0, "R", 0x48}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.main) + " " + std::to_string(c.fileTexts));
        // Each row needs an empty drawing and a fresh host, as the checks below expect exactly one
        // dimension and read it at index 0.
        closeDrawing();
        newDrawing();
        startHostAnew();
        // Has to stand before the run, because the texts are read while the program makes the
        // dimension.
        settings().setDwgDimensionTexts(c.fileTexts);
        // The main text is pasted between quotes into the program without escaping, so a new row
        // must not contain a quote or a backslash. The circle has radius 12 around the origin, and
        // the dimension point (12, 0) lies on it.
        ASSERT_EQ(run(std::string("p = DTCreatePointOrigin()\n"
                                  "c = DTCreateCircle(0.0, {\"0\", 0}, \"no_axes\", p, 12.0, 0, "
                                  "{1}, 0)\n"
                                  "DTCreateRadiusDimension({{\"n\", 2}}, {\"") +
                          c.main +
                          "\", \"\", \"\", {\"f\", 2.5, 0}, {0, 0}}, {\"\", \"\", \"\", \"\"}, "
                          "{12, 0}, \"is_longradiusmeasure\", {0}, c, 0, {1}, 0)\n"),
                  0);
        ASSERT_EQ(dimensions().size(), 1u);
        const C_dim_record &r = dimensions()[0]->getRecord();
        EXPECT_STREQ(r.text.c_str(), c.text);
        EXPECT_EQ(r.ps, c.ps);
        EXPECT_EQ(r.radiusForm, 1);
    }
}

// A program makes every kind of dimension; the drawing saved and read back holds the same.
TEST_F(HostDimensions, ProgramsMakeEachKindOfDimensionAndTheDrawingReadsBackTheSame)
{
    // The points are chosen for plain results. From (0, 0) to (30, 10) it is 30 across, 10 up and
    // 31.6228 straight, at atan(10 / 30) = 18.4349 degrees. The point (64, 3) is 5 from the centre
    // (60, 0), on the circle itself. The line to (10, 17.3205) from the vertex rises at 60
    // degrees.
    const std::string program = R"(p = DTCreatePointOrigin()
q = DTCreatePointRelative(p, 30, 10, 0, 0, 0)
a = {{"n", 2}}
tol = {"", "", "", ""}
arrows = {1, {"full"}}
function texts(t) return ({t, "", "", {"mass", 2.5, 0}, {0, 0}}) end
DTCreateLinearDimension("pointpointhor", a, texts("30"), tol, {15, 20}, 0, arrows, p, q, 0, 0, {1}, 0)
DTCreateLinearDimension("pointpointvert", a, texts("10"), tol, {40, 5}, 0, arrows, p, q, 0, 0, {1}, 0)
DTCreateLinearDimension("pointpoint", a, {"31.62", "", "", {"mass", 2.5, 0}, {2, 0}}, {"", "", "+0.1", "-0.1"}, {10, 15}, 18.43494882292201, arrows, p, q, 0, 0, {1}, 0)
m = DTCreatePointRelative(p, 60, 0, 0, 0, 0)
c = DTCreateCircle(0.0, {"0", 0}, "no_axes", m, 5.0, 0, {1}, 0)
DTCreateDiameterDimension(a, texts("10"), tol, {60, 8}, 0, arrows, c, 0, {1}, 0)
DTCreateRadiusDimension(a, texts("5"), tol, {64, 3}, "", arrows, c, 0, {1}, 0)
v = DTCreatePointRelative(p, 80, 0, 0, 0, 0)
l1 = DTCreateLine(0.0, {"0", 0}, v, DTCreatePointRelative(v, 20, 0, 0, 0, 0), 0, {1}, 0)
l2 = DTCreateLine(0.0, {"0", 0}, v, DTCreatePointRelative(v, 10, 17.320508075688775, 0, 0, 0), 0, {1}, 0)
DTCreateAngularDimension("angle2lines", a, texts("60"), tol, {88, 4}, "", arrows, {l1, l2}, 0, 0, {1}, 0)
w = DTCreatePointRelative(p, 120, 0, 0, 0, 0)
DTCreateAngularDimension("angle3points", a, texts("90"), tol, {125, 5}, "", arrows, {w, DTCreatePointRelative(w, 10, 0, 0, 0, 0), DTCreatePointRelative(w, 0, 10, 0, 0, 0)}, 0, 0, {1}, 0)
)";
    ASSERT_EQ(run(program), 0);
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(reports().empty());
    const std::vector<CDIMENSION *> made = dimensions();
    ASSERT_EQ(made.size(), 7u);
    // The rows are taken as text now because they are needed after this drawing has been closed;
    // from there on, made serves for its count alone.
    Rows described, laidOut;
    for (CDIMENSION *d : made) {
        described.push_back(describe(*d));
        laidOut.push_back(layout(*d));
    }
    // Angles are measured in radians, so the text 60 stands beside 1.0472, and the decimal point
    // of 31.62 becomes a comma in the record. The bits 1 and 8 mark the diameter and the radius.
    EXPECT_EQ(described,
              Rows({"kind 0 p1 0 0 p2 30 10 at 0 0 \"30\" \"\" ps 0 value 30",
                    "kind 0 p1 0 0 p2 30 10 at 0 0 \"10\" \"\" ps 0 value 10",
                    "kind 0 p1 0 0 p2 30 10 at 0 0 \"31,62\" \"\" ps 0 value 31.6228",
                    "kind 4 p1 55 0 p2 65 0 at 0 0 \"10\" \"\" ps 1 value 10",
                    "kind 2 p1 60 0 p2 64 3 at 0 0 \"5\" \"\" ps 8 value 5",
                    "kind 1 p1 100 0 p2 90 17.3205 at 80 0 \"60\" \"\" ps 0 value 1.0472",
                    "kind 1 p1 130 0 p2 120 10 at 120 0 \"90\" \"\" ps 0 value 1.5708"}));
    EXPECT_EQ(made[0]->getRecord().arrowType, 2);
    EXPECT_EQ(made[2]->getRecord().toleranced, 6);

    // The angle between the lines is the one the dimensioning command makes of them, picked at
    // the dimension point.
    std::vector<CLINE *> lines;
    // Picks the two lines out of the mixed elements in the order they were made, which keeps l1
    // and l2 the same as in the program.
    for (C_geometric *e : elements())
        if (auto *line = dynamic_cast<CLINE *>(e))
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    CLINE *l1 = lines[0];
    CLINE *l2 = lines[1];
    // The list is given the addresses of these points, so the vector must not grow or go away
    // while the list is in use. Both picks are the dimension point of the program, inside the 60
    // degree opening, since atan(4 / 8) is about 26.6 degrees.
    std::vector<C_point> picks = {C_point(88, 4), C_point(88, 4)};
    C_tlist<C_point> list;
    for (C_point &pick : picks)
        list.append(&pick);
    {
        const CDIMENSION command(l1, l2, list, 1);
        list.clear();
        const C_dim_record &ours = made[5]->getRecord();
        const C_dim_record &theirs = command.getRecord();
        EXPECT_EQ(ours.p1, theirs.p1);
        EXPECT_EQ(ours.p2, theirs.p2);
        EXPECT_EQ(ours.intersection, theirs.intersection);
        EXPECT_EQ(ours.e1, theirs.e1);
        EXPECT_EQ(ours.e2, theirs.e2);
        EXPECT_EQ(ours.of1, theirs.of1);
        EXPECT_EQ(ours.of2, theirs.of2);
        EXPECT_EQ(ours.hv, theirs.hv);
        EXPECT_DOUBLE_EQ(ours.lld, theirs.lld);
    }

    const std::string file = (root / "dimensions.kvd").string();
    ASSERT_EQ(saveDrawing(file.c_str(), T_output_mode::drawing, 1, 0), 0);
    // The drawing is closed and replaced before loading, so the dimensions found afterwards can
    // only come from the file.
    closeDrawing();
    newDrawing();
    ASSERT_EQ(loadDrawing(file.c_str(), nullptr), 0);
    const std::vector<CDIMENSION *> read = dimensions();
    ASSERT_EQ(read.size(), made.size());
    Rows describedAgain, laidOutAgain;
    for (CDIMENSION *d : read) {
        describedAgain.push_back(describe(*d));
        laidOutAgain.push_back(layout(*d));
    }
    // Rows are compared by position, so the file has to keep the order of the dimensions as well
    // as their values.
    EXPECT_EQ(describedAgain, described);
    EXPECT_EQ(laidOutAgain, laidOut);
}

// In a world of scale 2, the dimensions of the circle and the lines placed in it lie on them and
// measure in the world's units.
TEST_F(HostDimensions, DimensionsOfElementsPlacedInAWorldLieOnThem)
{
    // The world has its origin at (10, 0), so a local point (x, y) lands at (10 + 2x, 2y): the
    // circle of radius 5 gets radius 10, and the ends of the lines land at (30, 0) and (10, 20).
    ASSERT_EQ(run(R"(p = DTCreatePointOrigin()
w = DTCreateWorldFirstRota(DTCreatePointRelative(p, 10, 0, 0, 0, 0), 0.0, 2.0)
c = DTCreateCircle(0.0, {"0", 0}, "no_axes", p, 5.0, 0, {1}, 0)
t = {"10", "", "", {"mass", 2.5, 0}, {0, 0}}
tol = {"", "", "", ""}
DTCreateDiameterDimension({{"n", 2}}, t, tol, {0, 8}, 0, {0}, c, 0, {1}, 0)
DTCreateRadiusDimension({{"n", 2}}, t, tol, {0, 8}, "", {0}, c, 0, {1}, 0)
l1 = DTCreateLine(0.0, {"0", 0}, p, DTCreatePointRelative(p, 10, 0, 0, 0, 0), 0, {1}, 0)
l2 = DTCreateLine(0.0, {"0", 0}, p, DTCreatePointRelative(p, 0, 10, 0, 0, 0), 0, {1}, 0)
DTCreateAngularDimension("angle2lines", {{"n", 2}}, t, tol, {3, 3}, "", {0}, {l1, l2}, 0, 0, {1}, 0)
)"),
              0);
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(reports().empty());
    Rows rows;
    for (CDIMENSION *d : dimensions())
        rows.push_back(describe(*d) + " lld " + std::to_string(rounded(d->getLld())));
    // The local distance 8 of the diameter's dimension point becomes lld 16, and (3, 3) becomes 2
    // * sqrt(18) = 8.485281. The radius was given the text 10 but shows 5, the circle's radius
    // before scaling, although its value is 10; the angle keeps the given 10.
    EXPECT_EQ(rows, Rows({"kind 4 p1 0 0 p2 20 0 at 0 0 \"10\" \"\" ps 1 value 20 lld 16.000000",
                          "kind 2 p1 10 0 p2 10 10 at 0 0 \"5\" \"\" ps 8 value 10 lld 0.000000",
                          "kind 1 p1 30 0 p2 10 20 at 10 0 \"10\" \"\" ps 0 value 1.5708 lld "
                          "8.485281"}));
}

// An angle whose main text is empty shows the angle it measures, as a linear dimension does; a
// given text stays.
TEST_F(HostDimensions, AnAngleWithAnEmptyMainTextShowsTheAngleItMeasures)
{
    ASSERT_EQ(run(R"(p = DTCreatePointOrigin()
a = {{"n", 2}}
tol = {"", "", "", ""}
function texts(t) return ({t, "", "", {"mass", 2.5, 0}, {0, 0}}) end
l1 = DTCreateLine(0.0, {"0", 0}, p, DTCreatePointRelative(p, 20, 0, 0, 0, 0), 0, {1}, 0)
l2 = DTCreateLine(0.0, {"0", 0}, p, DTCreatePointRelative(p, 10, 17.320508075688775, 0, 0, 0), 0, {1}, 0)
DTCreateAngularDimension("angle2lines", a, texts(""), tol, {8, 4}, "", {0}, {l1, l2}, 0, 0, {1}, 0)
DTCreateAngularDimension("angle3points", a, texts(""), tol, {5, 5}, "", {0}, {p, DTCreatePointRelative(p, 10, 0, 0, 0, 0), DTCreatePointRelative(p, 0, 10, 0, 0, 0)}, 0, 0, {1}, 0)
DTCreateAngularDimension("angle3points", a, texts("rechter"), tol, {5, 5}, "", {0}, {p, DTCreatePointRelative(p, 10, 0, 0, 0, 0), DTCreatePointRelative(p, 0, 10, 0, 0, 0)}, 0, 0, {1}, 0)
)"),
              0);
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(reports().empty());
    Rows shown;
    for (CDIMENSION *d : dimensions()) {
        C_string text;
        d->composeDisplayText(text, 0);
        shown.push_back(text.c_str());
    }
    // The shown angle is in degrees, unlike the radians of measure, and ends in |, the drawing
    // font's degree sign. The composed text closes with a line break, which belongs to the
    // expected string.
    EXPECT_EQ(shown, Rows({"60|\n", "90|\n", "rechter\n"}));
}

// The angle between two lines needs their vertex: lines that cross give the angle dimension;
// parallel lines and a line named twice have none, and the call is refused with its report and
// nothing shown, while the program goes on.
TEST_F(HostDimensions, AnAngleBetweenLinesWithoutAVertexIsRefusedWithoutAMessage)
{
    struct Case
    {
        const char *name, *second;
        bool made;
    };
    // The first line runs from (0, 0) to (20, 0). The crossing one goes from (10, -10) to (10,
    // 10), so they meet at (10, 0), inside both and at the end of neither. A null second line
    // makes the program name l1 twice.
    const Case cases[] = {
        {"crossing", "DTCreatePointRelative(p, 10, -10, 0, 0, 0), "
                     "DTCreatePointRelative(p, 10, 10, 0, 0, 0)",
         true},
        {"parallel", "DTCreatePointRelative(p, 0, 5, 0, 0, 0), "
                     "DTCreatePointRelative(p, 20, 5, 0, 0, 0)",
         false},
        {"identical", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeDrawing();
        newDrawing();
        startHostAnew();
        // Must exist before the run, so that a message shown during the run would be found in it.
        C_scripted_shell shell;
        const std::string second =
            c.second ? "l2 = DTCreateLine(0.0, {\"0\", 0}, " + std::string(c.second) +
                           ", 0, {1}, 0)\n"
                     : "l2 = l1\n";
        // The last line prints the type of the call's result: group for a handle and invalid after
        // a refusal. The word behind it appears only if the program got past the call.
        ASSERT_EQ(run("p = DTCreatePointOrigin()\n"
                      "l1 = DTCreateLine(0.0, {\"0\", 0}, p, DTCreatePointRelative(p, 20, 0, 0, 0, "
                      "0), 0, {1}, 0)\n" +
                      second +
                      "d = DTCreateAngularDimension(\"angle2lines\", {{\"n\", 2}}, {\"0\", \"\", "
                      "\"\", {\"mass\", 2.5, 0}, {0, 0}}, {\"\", \"\", \"\", \"\"}, {15, 5}, \"\", "
                      "{1, {\"open\"}}, {l1, l2}, 0, 0, {1}, 0)\n"
                      "[type(d)] ` after`"),
                  0);
        EXPECT_TRUE(shell.messages.empty());
        EXPECT_TRUE(errors().empty());
        EXPECT_EQ(reports(), c.made ? std::vector<int>() : std::vector<int>({1092}));
        EXPECT_EQ(output(), c.made ? "group after" : "invalid after");
        const std::vector<CDIMENSION *> made = dimensions();
        ASSERT_EQ(made.size(), c.made ? 1u : 0u);
        // For a refused row the list is empty and this loop does nothing; the count above is what
        // checks those rows.
        for (CDIMENSION *d : made)
            EXPECT_EQ(d->getRecord().intersection, C_point(10, 0));
    }
}

} // namespace
