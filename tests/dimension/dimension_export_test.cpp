#include "dimension_record_fixture.h"

#include "dimension/dimension_floor.h"
#include "dimension/dimension_primitives.h"
#include "foundation/format_ring.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::numbers::pi;

// One piece of an exported dimension: a primitive block or a record, by its kind ("line",
// "arc", "text", "triangle" for blocks; "line", "circle", "text", "group", "measure" for
// records) with the lines after its head.
struct Piece
{
    std::string kind;
    bool block = false;
    std::vector<std::string> values;
};

std::vector<std::string> textLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string blockKind(const std::string &opening)
{
    if (opening == "#d_line 0")
        return "line";
    if (opening == "#d_arc_3p 0")
        return "arc";
    if (opening == "#d_string_angle 0")
        return "text";
    return "triangle";
}

// The pieces of a translator file: a block runs from its opening line to "#EOE", a record from
// its "@" line to the next empty line, block or record. Heads (layer, visibility, colour) are
// left out; a group keeps its layer lines and members.
std::vector<Piece> piecesOf(const std::string &text)
{
    std::vector<Piece> pieces;
    const std::vector<std::string> lines = textLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (line.starts_with("#d_")) {
            Piece piece{blockKind(line), true, {}};
            for (i += 5; i < lines.size() && lines[i] != "#EOE"; ++i)
                piece.values.push_back(lines[i]);
            pieces.push_back(piece);
        } else if (line.starts_with("@")) {
            Piece piece{line.substr(1, line.find(' ') - 1), false, {}};
            if (piece.kind != "group")
                i += 4;
            while (i + 1 < lines.size() && !lines[i + 1].empty() &&
                   !lines[i + 1].starts_with("@") && !lines[i + 1].starts_with("#d_"))
                piece.values.push_back(lines[++i]);
            pieces.push_back(piece);
        }
    }
    return pieces;
}

std::vector<std::string> kindsOf(const std::vector<Piece> &pieces)
{
    std::vector<std::string> kinds;
    for (const Piece &piece : pieces)
        kinds.push_back(piece.kind);
    return kinds;
}

// The start and end of the first line piece that starts at p; empty without one.
std::vector<std::string> lineFrom(const std::vector<Piece> &pieces, const C_point &p)
{
    for (const Piece &piece : pieces)
        if (piece.kind == "line" && piece.values.size() >= 4 &&
            piece.values[0] == ringSprintf("#%.6f", p.x) &&
            piece.values[1] == ringSprintf("#%.6f", p.y))
            return {piece.values.begin(), piece.values.begin() + 4};
    return {};
}

std::string value(double v)
{
    return ringSprintf("#%.6f", v);
}

// The start and end point lines of a line piece.
std::vector<std::string> segment(const C_point &a, const C_point &b)
{
    return {value(a.x), value(a.y), value(b.x), value(b.y)};
}

std::vector<std::string> firstValues(const Piece &piece, std::size_t n)
{
    return {piece.values.begin(), piece.values.begin() + std::min(n, piece.values.size())};
}

// A dimension with round numbers: 30 long along x, its line 10 above, the text "30" in the
// middle, closed arrowheads, no frame, tolerances or symbols.
C_dim_record plainRecord(uint8_t kind, int8_t hv = 0)
{
    C_dim_record r;
    r.p1 = C_point(0, 0);
    r.p2 = C_point(30, 0);
    r.intersection = C_point(0, 0);
    r.lld = 10;
    r.dtd = 1;
    r.scaleFactor = 1;
    r.pct = 0.5;
    r.mhld = 2;
    r.arrowType = 1;
    r.type = kind;
    r.hv = hv;
    r.height = 3.5f;
    r.charAdvance = 0.25f;
    r.text = "30";
    r.decimals = 2;
    return r;
}

// A quarter turn about the origin from (20, 0) to (0, 20), its arc at 15, the text "90".
C_dim_record quarterAngleRecord(uint8_t kind)
{
    C_dim_record r = plainRecord(kind);
    r.p1 = C_point(20, 0);
    r.p2 = C_point(0, 20);
    r.lld = 15;
    r.text = "90";
    return r;
}

class DimensionExportTest : public DimensionRecordFixture
{
protected:
    void SetUp() override
    {
        DimensionRecordFixture::SetUp();
        tightChainCount() = 0;
    }
    void TearDown() override
    {
        tightChainCount() = 0;
        DimensionRecordFixture::TearDown();
    }

    // The dimension as the translator file of the mode holds it, numbered from 1.
    std::string exported(CDIMENSION &d, T_output_mode mode = T_output_mode::dwgTranslator)
    {
        resetTranslatorState();
        translatorState().screenColours = {{0, 0, 0}, {200, 10, 20}, {30, 40, 250}};
        return written(d, mode);
    }
    std::vector<Piece> exportedPieces(const C_dim_record &r)
    {
        CDIMENSION d(r);
        return piecesOf(exported(d));
    }
};

// ---- golden output of each kind ----

struct GoldenCase
{
    const char *file;
    C_dim_record (*record)();
};

const GoldenCase goldenCases[] = {
    {"linear", [] { return plainRecord(0, 0x01); }},
    {"aligned", [] {
         // The text outside after the line, in a rectangular frame: the frame records follow
         // the measure record.
         C_dim_record r = plainRecord(0);
         r.p2 = C_point(30, 40);
         r.text = "50";
         r.pct = 1.5;
         r.frameKind = 2;
         return r;
     }},
    {"angle", [] { return quarterAngleRecord(1); }},
    {"radius", [] {
         C_dim_record r = plainRecord(2);
         r.p2 = C_point(20, 0);
         r.text = "20";
         r.radiusForm = 1;
         return r;
     }},
    {"diameter", [] {
         // With its sign and a fit shown alone, which the text carries.
         C_dim_record r = plainRecord(4);
         r.p1 = C_point(-10, 0);
         r.p2 = C_point(10, 0);
         r.text = "20";
         r.ps = 1;
         r.toleranced = 0x08;
         r.suffix = "H7";
         return r;
     }},
    {"kind8", [] {
         C_dim_record r = plainRecord(8);
         r.intersection = C_point(0, 10);
         return r;
     }},
    {"kind16", [] { return quarterAngleRecord(16); }},
    {"kind32", [] {
         C_dim_record r = plainRecord(32);
         r.angle = pi / 2;
         return r;
     }},
    {"chain", [] {
         // A first member too short for its text: tails, outside arrows.
         C_dim_record r = plainRecord(0, 0x01);
         r.p2 = C_point(5, 0);
         r.text = "5";
         r.nc = 2;
         return r;
     }},
    {"baseline", [] {
         C_dim_record r = plainRecord(0, 0x01);
         r.nc = 4;
         return r;
     }},
    {"kind64", [] {
         C_dim_record r = plainRecord(64);
         r.p1 = C_point(10, 20);
         r.intersection = C_point(5, 5);
         return r;
     }},
};

TEST_F(DimensionExportTest, EachKindWritesItsGoldenTranslatorOutput)
{
    const fs::path folder = fs::path(TOLVIX_TEST_DATA) / "dimension-primitives";
    for (const GoldenCase &c : goldenCases) {
        CDIMENSION d(c.record());
        const std::string text = exported(d);
        EXPECT_EQ(text, fileText(folder / (std::string(c.file) + ".txt"))) << c.file;
    }
}

} // namespace

namespace {

// ---- the pieces in order ----

// A chained member that is too short writes its tails at once: after extension line 1, before
// extension line 2, the text and the dimension line. Which tails: the last member's after L2
// (before L1 when the chain runs back), the first member's before L1 (after L2).
TEST_F(DimensionExportTest, ChainedMemberWritesItsTailsBeforeTheSecondExtensionLine)
{
    const C_point l1(0, 10), l2(5, 10);
    const std::vector<std::string> tailBefore = segment(C_point(-10, 10), l1);
    const std::vector<std::string> tailAfter = segment(l2, C_point(15, 10));
    struct Case
    {
        int8_t nc;
        std::vector<std::vector<std::string>> tails;
    };
    const Case cases[] = {
        {0x02, {tailBefore}},
        {0x22, {tailAfter, tailBefore}},
        {0x32, {tailBefore, tailAfter}},
        {0x23, {tailAfter}},
        {0x03, {}},
    };
    for (const Case &c : cases) {
        C_dim_record r = plainRecord(0, 0x01);
        r.p2 = C_point(5, 0);
        r.nc = c.nc;
        const std::vector<Piece> pieces = exportedPieces(r);
        ASSERT_GE(pieces.size(), 5 + c.tails.size()) << int(c.nc);
        EXPECT_EQ(pieces[0].kind, "measure");
        EXPECT_EQ(firstValues(pieces[1], 4), segment(C_point(0, 0), C_point(0, 11.5))) << int(c.nc);
        for (std::size_t i = 0; i < c.tails.size(); ++i)
            EXPECT_EQ(firstValues(pieces[2 + i], 4), c.tails[i]) << int(c.nc) << " tail " << i;
        const std::size_t after = 2 + c.tails.size();
        EXPECT_EQ(firstValues(pieces[after], 4), segment(C_point(5, 0), C_point(5, 11.5))) << int(c.nc);
        EXPECT_EQ(pieces[after + 1].kind, "text") << int(c.nc);
        EXPECT_EQ(firstValues(pieces[after + 2], 4), segment(l1, l2)) << int(c.nc);
    }
}

// The extension lines: kept for chained and baseline members although sh turns them off, the
// baseline member's without the text room, and the overshoot of a line distance 0 pointing
// back.
TEST_F(DimensionExportTest, ExtensionLinesOfTheExport)
{
    struct Case
    {
        const char *what;
        void (*change)(C_dim_record &);
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"chained, sh 3", [](C_dim_record &r) {
             r.sh = 3;
             r.nc = 0x22;
         }, segment(C_point(0, 0), C_point(0, 11.5)), segment(C_point(30, 0), C_point(30, 11.5))},
        {"baseline, sh 1: size 0 beyond the line", [](C_dim_record &r) {
             r.sh = 1;
             r.nc = 4;
         }, segment(C_point(0, 0), C_point(0, 11.5)), segment(C_point(30, 0), C_point(30, 11.5))},
        {"line distance 0", [](C_dim_record &r) {
             r.hv = 0;
             r.lld = 0;
         }, segment(C_point(0, 0), CDIMENSION::polar(C_point(0, 0), -1.5, pi / 2)),
         segment(C_point(30, 0), C_point(30, -1.5))},
    };
    for (const Case &c : cases) {
        C_dim_record r = plainRecord(0, 0x01);
        c.change(r);
        const std::vector<Piece> pieces = exportedPieces(r);
        EXPECT_EQ(lineFrom(pieces, r.p1), c.first) << c.what;
        EXPECT_EQ(lineFrom(pieces, r.p2), c.second) << c.what;
    }
}

} // namespace


namespace {

// Kind 16: the arc around the vertex at lld - 1.5, beyond the text for pct 1.2, a full circle
// once the span reaches a turn; its sense is "+" in every case.
TEST_F(DimensionExportTest, Kind16ArcRunsOnBeyondTheText)
{
    for (double pct : {1.2, 4.5}) {
        C_dim_record r = quarterAngleRecord(16);
        r.pct = pct;
        CDIMENSION d(r);
        const double span = pct * pi / 2 + d.getTextWidth() / 13.5;
        const std::vector<Piece> pieces = piecesOf(exported(d));
        ASSERT_GE(pieces.size(), 3u);
        EXPECT_EQ(pieces[0].kind, "line");
        EXPECT_EQ(firstValues(pieces[0], 4), segment(C_point(0, 0), C_point(20, 0)));
        EXPECT_EQ(pieces[1].kind, "circle");
        std::vector<std::string> arc = {value(0), value(0), value(13.5), "#+"};
        if (pct < 2) {
            arc.push_back("#arc");
            for (const std::string &v :
                 segment(C_point(13.5, 0), CDIMENSION::polar(C_point(0, 0), 13.5, span)))
                arc.push_back(v);
        } else {
            arc.push_back("#cir");
        }
        EXPECT_EQ(firstValues(pieces[1], arc.size()), arc) << pct;
        EXPECT_EQ(pieces[1].values[arc.size()], "#0") << pct;
        EXPECT_EQ(pieces[2].kind, "text") << pct;
    }
}

// Pieces in the order of each kind: kind 8 with both sh bits writes no arrows, both extension
// lines, the line and the text; a radius with its text before writes the text and the line
// from the centre first.
TEST_F(DimensionExportTest, PiecesComeInTheOrderOfTheKind)
{
    C_dim_record kind8 = plainRecord(8);
    kind8.intersection = C_point(0, 10);
    kind8.sh = 3;
    std::vector<Piece> pieces = exportedPieces(kind8);
    EXPECT_EQ(kindsOf(pieces), (std::vector<std::string>{"measure", "line", "line", "line", "text"}));

    C_dim_record radius = plainRecord(2);
    radius.p2 = C_point(20, 0);
    radius.radiusForm = 1;
    radius.pct = -0.5;
    pieces = exportedPieces(radius);
    ASSERT_GE(pieces.size(), 4u);
    EXPECT_EQ(pieces[1].kind, "text");
    EXPECT_EQ(firstValues(pieces[2], 4), segment(C_point(0, 0), C_point(20, 0)));
    // The arrow points along the centre's direction, turned by the arrow writer for the text
    // outside: its body lies toward the centre.
    ASSERT_EQ(pieces[3].kind, "triangle");
    EXPECT_EQ(firstValues(pieces[3], 2), (std::vector<std::string>{value(20), value(0)}));
    EXPECT_LT(std::stod(pieces[3].values[2].substr(1)), 20);
}

// A dimension on a layer that is not shown: the group is written without members, and the
// layer name is set all the same.
TEST_F(DimensionExportTest, UndrawableDimensionWritesAnEmptyGroup)
{
    C_dim_record r = plainRecord(64);
    CDIMENSION d(r);
    d.setAttributes(sampleAttributes);
    C_layer_table &layers = settings().getLayerTable();
    const uint8_t state = layers.getState(12);
    layers.setState(12, 0);
    exportLayerName = "";
    EXPECT_EQ(exported(d), "\n@group 1\n#layer12\n#12\n\n");
    EXPECT_EQ(exportLayerName, "layer12");
    layers.setState(12, state);
}

// A coordinate dimension writes element records even when primitive blocks are asked for, with
// the coordinates its point has now although its record still holds older ones.
TEST_F(DimensionExportTest, CoordinateIsWrittenAsElementRecordsWithItsCurrentText)
{
    C_dim_record r = plainRecord(64);
    r.p1 = C_point(10, 20);
    r.text = "1.00/2.00";
    CDIMENSION d(r);
    resetTranslatorState();
    settings().setOutputMode(T_output_mode::dwgTranslator);
    {
        int status = -1;
        C_outstream out(path().c_str(), status);
        d.writePrimitives(out, 1);
    }
    settings().setOutputMode(T_output_mode::drawing);
    const std::vector<Piece> pieces = piecesOf(fileText(path()));
    EXPECT_EQ(kindsOf(pieces), (std::vector<std::string>{"text", "line", "line", "circle"}));
    ASSERT_GE(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].values.back(), "#10.00/20.00");
}

// A frame of kind 1 or 2 follows the measure record as records of its own, each directly after
// the one before, on the frame points the text has left.
TEST_F(DimensionExportTest, FrameRecordsFollowTheMeasureRecord)
{
    C_dim_record r = plainRecord(0, 0x01);
    r.frameKind = 2;
    CDIMENSION d(r);
    const std::string text = exported(d);
    const std::array<C_point, 8> &p = d.getFramePoints();
    const std::vector<Piece> pieces = piecesOf(text);
    ASSERT_GE(pieces.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Piece &frame = pieces[pieces.size() - 4 + i];
        EXPECT_EQ(frame.kind, "line");
        std::vector<std::string> values = segment(p[i], p[i + 1]);
        values.insert(values.end(), {"#0", "#0", "#0.18"});
        EXPECT_EQ(frame.values, values) << i;
    }
    EXPECT_NE(text.find("#EOE\n@line"), std::string::npos);
    EXPECT_EQ(text.find("\n\n@line"), std::string::npos);
}

} // namespace

namespace {

// The tips of the arrowhead blocks, in order.
std::vector<C_point> triangleTips(const std::vector<Piece> &pieces)
{
    std::vector<C_point> tips;
    for (const Piece &piece : pieces)
        if (piece.kind == "triangle")
            tips.emplace_back(std::stod(piece.values[0].substr(1)),
                              std::stod(piece.values[1].substr(1)));
    return tips;
}

// The arrows of a chained member that does not fit: outside arrows at the ends of the chain and
// a point at the joint after another tight member; every tight member leaves the count at 1,
// one that fits at 0. A member with an end turned off writes no arrow there.
TEST_F(DimensionExportTest, ChainArrowsFollowTheTightMembersBefore)
{
    const C_point l1(0, 10), l2(5, 10), far(40, 10);
    struct Case
    {
        const char *what;
        int8_t nc;
        double length;
        uint8_t arrowType;
        int16_t countBefore;
        std::vector<C_point> tips;
        int16_t countAfter;
    };
    const Case cases[] = {
        {"first member", 0x02, 5, 1, 1, {l1}, 1},
        {"after a tight member", 0x03, 5, 1, 1, {l1}, 1},
        {"after a member that fits", 0x03, 5, 1, 0, {}, 1},
        {"last member", 0x23, 5, 1, 0, {l2}, 1},
        {"last member, end 2 off", 0x23, 5, 0x81, 0, {}, 1},
        {"a member that fits", 0x03, 40, 1, 1, {l1, far}, 0},
    };
    for (const Case &c : cases) {
        C_dim_record r = plainRecord(0, 0x01);
        r.p2 = C_point(c.length, 0);
        r.nc = c.nc;
        r.arrowType = c.arrowType;
        tightChainCount() = c.countBefore;
        const std::vector<C_point> tips = triangleTips(exportedPieces(r));
        EXPECT_EQ(tips, c.tips) << c.what;
        EXPECT_EQ(tightChainCount(), c.countAfter) << c.what;
    }
}

// A baseline member that follows the base writes its arrow and the point at the shared end,
// the side chosen by sh bit 2; in the group the point is a circle of radius 0.75.
TEST_F(DimensionExportTest, BaselineMemberWritesItsArrowAndItsPoint)
{
    const C_point l1(0, 10), l2(30, 10);
    for (int8_t sh : {0, 2}) {
        C_dim_record r = plainRecord(0, 0x01);
        r.nc = 5;
        r.sh = sh;
        const std::vector<Piece> pieces = exportedPieces(r);
        const C_point point = sh ? l2 : l1;
        const C_point arrow = sh ? l1 : l2;
        std::vector<std::string> circles;
        for (const Piece &piece : pieces)
            if (piece.kind == "circle")
                circles.insert(circles.end(), piece.values.begin(), piece.values.begin() + 3);
        EXPECT_EQ(circles, (std::vector<std::string>{value(point.x), value(point.y), value(0.75)}))
            << int(sh);
        EXPECT_EQ(lineFrom(pieces, arrow).size(), 4u) << int(sh);
    }
}

// The measure record names both arrows although end 1 is turned off; its pieces show the
// drawing, with the arrow of end 2 alone.
TEST_F(DimensionExportTest, ArrowTurnedOffIsNamedButNotWritten)
{
    C_dim_record r = plainRecord(0, 0x01);
    r.arrowType = 0x11;
    CDIMENSION d(r);
    const std::string text = exported(d);
    EXPECT_NE(text.find("#right_arrow\n#left_arrow\n"), std::string::npos);
    EXPECT_EQ(triangleTips(piecesOf(text)), (std::vector<C_point>{C_point(30, 10)}));
    EXPECT_EQ(d.getRecord().arrowType, 0x11);
}

} // namespace
