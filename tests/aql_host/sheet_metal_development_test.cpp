#include "blank_contour.h"
#include "blank_development.h"
#include "dxf_import.h"
#include "host_fixture.h"

#include "database/drawing_file.h"
#include "platform/programs.h"
#include "settings/cp1252.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace {

namespace fs = std::filesystem;

// The header of a strip description, thickness 2 and width 40.
std::string strip(const char *measure, const std::string &pieces)
{
    return std::string("DICKE: 2.000000\nBREITE: 40.000000\nMASS: ") + measure +
           "\nART: STREIFEN\n" + pieces;
}

// A U profile of outer dimensions 50 x 30 x 50, thickness 2, inner bend radius 2, drawn as its
// outer face: two arcs of radius 4 between straight legs of 46, 22 and 46.
const std::string uOuterFace = strip("MAXIMAL", "1 0 50 0 4\n"
                                                "3 4 4 0 4 4 0\n"
                                                "1 4 0 26 0\n"
                                                "3 26 4 26 0 30 4\n"
                                                "1 30 4 30 50\n");
// Inner radius 2, thickness 2: r/s = 1, k = 0.65; a quarter of the neutral fibre is
// (2 + 0.65 * 2 / 2) * pi / 2 = 1.325 pi = 4.162610266. The blank is 46 + 22 + 46 + 2.65 pi =
// 122.325220532; by the outer dimensions and the bend allowance v = 1.325 pi - 2 (r + s) =
// -3.837389734 it is 50 + 30 + 50 + 2 v, the same. The bend lines lie in the middle of the bend
// zones: 46 + 2.081305133 = 48.081305133 and 46 + 4.162610266 + 22 + 2.081305133 = 74.243915399.
constexpr double uBlank = 122.325220532;

struct C_hand_case
{
    const char *name;
    std::string contour;
    double length;
    std::vector<double> bendLines;
};

C_flat_blank developed(const std::string &text, const C_bend_factors &factors = {})
{
    C_blank_contour contour;
    std::string error;
    EXPECT_TRUE(readBlankContour(text, contour, error)) << error;
    C_flat_blank blank;
    EXPECT_TRUE(developStrip(contour, factors, blank, error)) << error;
    return blank;
}

void expectBlank(const C_flat_blank &blank, double length, const std::vector<double> &bendLines,
                 const std::string &name)
{
    EXPECT_NEAR(blank.length, length, 1e-5) << name;
    EXPECT_EQ(blank.width, 40.0) << name;
    ASSERT_EQ(blank.bendLines.size(), bendLines.size()) << name;
    for (std::size_t i = 0; i < bendLines.size(); ++i)
        EXPECT_NEAR(blank.bendLines[i], bendLines[i], 1e-5) << name << " bend " << i;
}

TEST(StripDevelopment, TheBlankIsTheLegsAndTheNeutralFibreOfEachBend)
{
    const C_hand_case cases[] = {
        {"U profile, outer face", uOuterFace, uBlank, {48.081305133, 74.243915399}},
        // The same U drawn as the sheet's middle: 49 x 28 x 49 with arcs of radius 3, the inner
        // radius 3 - 1 = 2 again, the legs 46, 22, 46 again.
        {"U profile, middle",
         strip("NEUTRAL", "1 1 50 1 4\n3 4 4 1 4 4 1\n1 4 1 26 1\n3 26 4 26 1 29 4\n"
                          "1 29 4 29 50\n"),
         uBlank,
         {48.081305133, 74.243915399}},
        // A Z of the middle line: legs 17, 24 and 17, a left and a right bend of middle radius 3
        // (inner radius 2): 58 + 2.65 pi = 66.325220532. The direction of a bend does not count.
        {"Z profile",
         strip("NEUTRAL", "1 0 0 17 0\n3 17 3 17 0 20 3\n1 20 3 20 27\n2 23 27 20 27 23 30\n"
                          "1 23 30 40 30\n"),
         66.325220532,
         {17 + 2.081305133, 17 + 4.162610266 + 24 + 2.081305133}},
        // Bent by 45 degrees (an angle of 135 degrees between the legs), middle radius 5: inner
        // radius 4, r/s = 2, k = 0.65 + 0.5 lg 2 = 0.800514998; the bend's neutral fibre is
        // (4 + 0.800514998) * pi / 4 = 3.770315663, the blank 10 + 10 + 3.770315663.
        {"45 degree bend",
         strip("NEUTRAL", "1 0 0 10 0\n3 10 5 10 0 13.535534 1.464466\n"
                          "1 13.535534 1.464466 20.606602 8.535534\n"),
         23.770315663,
         {11.885157831}},
        // Inner radius 12, r/s = 6 > 5: k = 1, the neutral fibre is the middle, radius 13:
        // 10 + 10 + 13 pi / 2 = 40.420352248.
        {"wide bend",
         strip("NEUTRAL", "1 0 0 10 0\n3 10 13 10 0 23 13\n1 23 13 23 23\n"),
         40.420352248,
         {10 + 10.210176124}},
        // A hem: a half turn of middle radius 2, inner radius 1, r/s = 0.5, k = 0.65 + 0.5 lg 0.5
        // = 0.499485002; (1 + 0.499485002) pi = 4.710771, the blank 10 + 10 + 4.710771.
        {"hem",
         strip("NEUTRAL", "1 0 0 10 0\n3 10 2 10 0 10 4\n1 10 4 0 4\n"),
         24.710771,
         {12.3553855}},
    };
    for (const C_hand_case &c : cases)
        expectBlank(developed(c.contour), c.length, c.bendLines, c.name);
}

TEST(StripDevelopment, TheFactorFollowsDin6935WithinZeroAndOne)
{
    const struct
    {
        double r;
        double k;
    } cases[] = {{0.0, 0.0},  {0.01, 0.0}, {0.1, 0.15}, {0.5, 0.499485002}, {1.0, 0.65},
                 {2.0, 0.800514998}, {5.0, 0.999485002}, {5.01, 1.0}, {100.0, 1.0}};
    for (const auto &c : cases)
        EXPECT_NEAR(dinBendFactor(c.r, 1.0), c.k, 1e-9) << c.r;
}

// A profile built from its outer dimensions: legs and bends, each bend of inner radius r and
// opening angle beta between its legs, turning left or right.
struct C_profile
{
    const char *name;
    std::vector<double> outerDimensions; // one per leg
    std::vector<bool> turnsLeft;         // one per bend, between the legs
    double beta;                         // degrees, 0 for a hem
};

// DIN 6935 by its formula: the factor of the neutral fibre and the allowance of one bend.
double dinFactor(double r, double s)
{
    return r / s > 5.0 ? 1.0 : 0.65 + 0.5 * std::log10(r / s);
}
double dinAllowance(double r, double s, double beta)
{
    const double arc = std::numbers::pi * (180.0 - beta) / 180.0 * (r + dinFactor(r, s) * s / 2.0);
    const double half = (180.0 - beta) / 2.0 * std::numbers::pi / 180.0;
    return arc - (beta <= 90.0 ? 2.0 * (r + s) : 2.0 * (r + s) * std::tan(half));
}

// The strip description of the profile, drawn along the sheet's middle (NEUTRAL) or along one
// face (MAXIMAL), that face outside the first bend: a bend that turns the other way has it
// inside. Each leg is drawn straight over its outer dimension less the bend zones at its ends.
std::string profileStrip(const C_profile &profile, double s, double r, bool outerFace)
{
    const double bend = (180.0 - profile.beta) * std::numbers::pi / 180.0;
    const double zone = profile.beta <= 90.0 ? r + s : (r + s) * std::tan(bend / 2.0);
    std::string pieces;
    double x = 0.0, y = 0.0, heading = 0.0;
    const auto point = [](double px, double py) {
        char text[80];
        std::snprintf(text, sizeof text, " %.9f %.9f", px, py);
        return std::string(text);
    };
    for (std::size_t i = 0; i < profile.outerDimensions.size(); ++i) {
        const double flat = profile.outerDimensions[i] - zone * ((i > 0) + (i + 1 < profile.outerDimensions.size()));
        const double ex = x + flat * std::cos(heading), ey = y + flat * std::sin(heading);
        pieces += "1" + point(x, y) + point(ex, ey) + "\n";
        x = ex;
        y = ey;
        if (i == profile.turnsLeft.size())
            break;
        const bool left = profile.turnsLeft[i];
        const double radius = !outerFace ? r + s / 2.0 : left == profile.turnsLeft[0] ? r + s : r;
        const double side = left ? 1.0 : -1.0;
        const double cx = x - side * radius * std::sin(heading);
        const double cy = y + side * radius * std::cos(heading);
        heading += side * bend;
        const double endX = cx + side * radius * std::sin(heading);
        const double endY = cy - side * radius * std::cos(heading);
        pieces += (left ? "3" : "2") + point(cx, cy) + point(x, y) + point(endX, endY) + "\n";
        x = endX;
        y = endY;
    }
    char header[120];
    std::snprintf(header, sizeof header, "DICKE: %.6f\nBREITE: 40.000000\nMASS: %s\nART: STREIFEN\n", s,
                  outerFace ? "MAXIMAL" : "NEUTRAL");
    return header + pieces;
}

// L, U, Z and hem profiles, drawn on the middle and on one face, are as long as DIN 6935 makes
// them: the outer dimensions and each bend's allowance. A Z drawn on one face has that face
// outside its first bend and inside its second.
TEST(StripDevelopment, ProfilesDevelopAsDin6935SaysInBothDrawingModes)
{
    const C_profile profiles[] = {
        {"L", {50, 30}, {true}, 90},
        {"U", {50, 30, 40}, {true, true}, 90},
        {"Z", {50, 30, 40}, {true, false}, 90},
        {"Z turning right first", {20, 34, 24}, {false, true}, 90},
        {"hem", {20, 20}, {true}, 0},
    };
    const struct
    {
        double s, r, beta;
    } sheets[] = {{2, 2, 90}, {2, 4, 90}, {2, 1, 90}, {2, 4, 120}, {1.5, 1, 60},
                  {2, 12, 90}, {3, 0.2, 150}, {2, 9, 60}};
    for (C_profile profile : profiles) {
        for (const auto &sheet : sheets) {
            if (profile.beta != 0)
                profile.beta = sheet.beta;
            double length = 0.0;
            for (const double dimension : profile.outerDimensions)
                length += dimension;
            length += profile.turnsLeft.size() * dinAllowance(sheet.r, sheet.s, profile.beta);
            for (const bool outerFace : {false, true}) {
                const std::string text = profileStrip(profile, sheet.s, sheet.r, outerFace);
                C_blank_contour contour;
                std::string error;
                ASSERT_TRUE(readBlankContour(text, contour, error)) << error;
                C_flat_blank blank;
                ASSERT_TRUE(developStrip(contour, {}, blank, error)) << profile.name << error;
                EXPECT_NEAR(blank.length, length, 1e-6)
                    << profile.name << " s " << sheet.s << " r " << sheet.r << " beta "
                    << profile.beta << (outerFace ? " MAXIMAL\n" : " NEUTRAL\n") << text;
                EXPECT_EQ(blank.bendLines.size(), profile.turnsLeft.size()) << profile.name;
            }
        }
    }
}

// A shop's table overrides the factor within its ranges; other ratios keep DIN 6935.
TEST(StripDevelopment, TheShopsTableOverridesTheFactorWithinItsRanges)
{
    const struct
    {
        const char *table;
        double length;
    } cases[] = {
        // k = 0.8 at r/s = 1: 114 + 2 (2 + 0.8) pi / 2 = 114 + 2.8 pi = 122.796459430.
        {"# r/s from  to   k\n0.5 1.5 0.8\n", 122.796459430},
        {"0.5 1 0.8\n", uBlank}, // the upper end is outside the range
        {"3 5 0.9\n\n1 2 0.8 # the first range holding 1 wins\n0 9 0.1\n", 122.796459430},
        {"# nothing but comments\n", uBlank},
    };
    for (const auto &c : cases) {
        C_bend_factors factors;
        std::string error;
        ASSERT_TRUE(factors.read(c.table, error)) << c.table << error;
        EXPECT_NEAR(developed(uOuterFace, factors).length, c.length, 1e-6) << c.table;
    }
}

// The header of a tray description, thickness 2, measured on the sheet's middle.
std::string tray(const std::string &sections)
{
    return "DICKE: 2.000000\nBREITE: 0.000000\nMASS: NEUTRAL\nART: WANNE\n" + sections;
}

// The bottom 100 x 60, counter-clockwise from the origin.
const std::string bottom = "FLAECHE: \n1 0 0 100 0\n1 100 0 100 60\n1 100 60 0 60\n1 0 60 0 0\n";
// A wall's profile: a quarter bend of middle radius 3 out of the bottom, then a leg of 30. The
// inner radius is 3 - 1 = 2, r/s = 1, k = 0.65: the bend's neutral fibre is (2 + 0.65 * 2 / 2)
// * pi / 2 = 1.325 pi = 4.162610266, the wall's developed length L = 34.162610266, its bend line
// in the middle of the bend zone 2.081305133 from the bottom's edge.
const std::string wall = "3 0 3 0 0 3 3\n1 3 3 3 33\n";

// The tray's bottom 100 x 60 with the wall on each edge: four flaps of 34.1626 outward, their
// corners open; each wall's one bend has its line 2.08131 beyond the bottom's edge, in the middle
// of its bend zone.
const std::string fourWalls = tray(bottom + "SCHNITT: \n1 0 0 100 0\n" + wall +
                                   "SCHNITT: \n1 100 60 100 0\n" + wall +
                                   "SCHNITT: \n1 100 60 0 60\n" + wall +
                                   "SCHNITT: \n1 0 0 0 60\n" + wall);
const std::vector<std::string> fourWallsOutline = {
    "line 0 0 0 -34.1626",         "line 0 -34.1626 100 -34.1626", "line 100 -34.1626 100 0",
    "line 100 0 134.163 0",        "line 134.163 0 134.163 60",    "line 134.163 60 100 60",
    "line 100 60 100 94.1626",     "line 100 94.1626 0 94.1626",   "line 0 94.1626 0 60",
    "line 0 60 -34.1626 60",       "line -34.1626 60 -34.1626 0",  "line -34.1626 0 0 0"};
const std::vector<std::string> fourWallsBends = {
    "line 0 -2.08131 100 -2.08131", "line 102.081 0 102.081 60", "line 100 62.0813 0 62.0813",
    "line -2.08131 60 -2.08131 0"};

std::vector<std::string> drawn(const std::vector<C_blank_piece> &pieces)
{
    std::vector<std::string> rows;
    for (const C_blank_piece &p : pieces) {
        char text[200];
        if (p.kind == C_blank_piece::T_kind::line)
            std::snprintf(text, sizeof text, "line %g %g %g %g", p.start.x, p.start.y, p.end.x,
                          p.end.y);
        else
            std::snprintf(text, sizeof text, "arc %s %g %g %g %g %g %g",
                          p.kind == C_blank_piece::T_kind::clockwiseArc ? "cw" : "ccw",
                          p.centre.x, p.centre.y, p.start.x, p.start.y, p.end.x, p.end.y);
        rows.emplace_back(text);
    }
    return rows;
}

// A description, the outline and the bend lines that its development draws.
struct C_drawing_case
{
    const char *name;
    std::string contour;
    std::vector<std::string> outline;
    std::vector<std::string> bendLines;
};

using T_develop = bool (*)(const C_blank_contour &, const C_bend_factors &, C_blank_drawing &,
                           std::string &);

void expectDrawings(const std::vector<C_drawing_case> &cases, T_develop develop)
{
    for (const C_drawing_case &c : cases) {
        C_blank_contour contour;
        std::string error;
        ASSERT_TRUE(readBlankContour(c.contour, contour, error)) << c.name << error;
        C_blank_drawing drawing;
        ASSERT_TRUE(develop(contour, {}, drawing, error)) << c.name << error;
        EXPECT_EQ(drawn(drawing.outline), c.outline) << c.name;
        EXPECT_EQ(drawn(drawing.bendLines), c.bendLines) << c.name;
    }
}

TEST(TrayDevelopment, EachWallIsAFlapOfItsDevelopedLengthOutwardOfItsEdge)
{
    const std::vector<C_drawing_case> cases = {
        {"four walls", fourWalls, fourWallsOutline, fourWallsBends},
        // The bottom drawn clockwise, walls on two edges: on the top edge (named against the
        // area's direction) a leg of 20 folded sharply at the edge, whose bend line is the edge,
        // on the bottom edge the wall of 34.1626 with its one bend line in its bend zone; the
        // edges without a wall stay as they are.
        {"two walls, clockwise",
         tray("FLAECHE: \n1 0 0 0 60\n1 0 60 100 60\n1 100 60 100 0\n1 100 0 0 0\n"
              "SCHNITT: \n1 100 60 0 60\n1 0 0 0 20\nSCHNITT: \n1 0 0 100 0\n" +
              wall),
         {"line 0 0 0 60", "line 0 60 0 80", "line 0 80 100 80", "line 100 80 100 60",
          "line 100 60 100 0", "line 100 0 100 -34.1626", "line 100 -34.1626 0 -34.1626",
          "line 0 -34.1626 0 0"},
         {"line 0 60 100 60", "line 100 -2.08131 0 -2.08131"}},
        // A half disc over its diameter runs counter-clockwise only with the arc's share of the
        // area counted: the wall on the diameter folds down, away from the arc, which stays.
        {"half disc",
         tray("FLAECHE: \n1 0 0 10 0\n3 5 0 10 0 0 0\nSCHNITT: \n1 10 0 0 0\n1 0 0 0 20\n"),
         {"line 0 0 0 -20", "line 0 -20 10 -20", "line 10 -20 10 0", "arc ccw 5 0 10 0 0 0"},
         {"line 0 0 10 0"}},
        {"no cuts", tray(bottom),
         {"line 0 0 100 0", "line 100 0 100 60", "line 100 60 0 60", "line 0 60 0 0"},
         {}},
    };
    expectDrawings(cases, developTray);
}

// The header of a correction description, thickness 2, measured on the sheet's middle.
std::string correction(const std::string &sections)
{
    return "DICKE: 2.000000\nBREITE: 0.000000\nMASS: NEUTRAL\nART: KORREKTUR\n" + sections;
}

// A U profile of the sheet's middle: legs of 20, 10 and 20 between quarter bends of middle radius
// 3, drawn 20 + 3 pi / 2 + 10 + 3 pi / 2 + 20 = 59.424777961 long. Each bend's neutral fibre is
// 1.325 pi = 4.162610266 (inner radius 2, k = 0.65), its drawn arc 1.5 pi = 4.712388980, its
// correction D = -0.549778714. The bends' middles lie at d1 = 20 + 0.75 pi = 22.356194490 and
// d2 = 20 + 1.5 pi + 10 + 0.75 pi = 37.068583470 from the start.
const std::string uProfile =
    "SCHNITT: \n1 0 0 20 0\n3 20 3 20 0 23 3\n1 23 3 23 13\n3 20 13 23 13 20 16\n1 20 16 0 16\n";
// Its pattern drawn from (10, 5), 20 high, with a line from before the first bend to between the
// bends.
const std::string uPattern = "START: 10.000000 5.000000\nFLAECHE: \n1 10 5 69.424778 5\n"
                             "1 69.424778 5 69.424778 25\n1 69.424778 25 10 25\n1 10 25 10 5\n"
                             "1 30 10 45 10\n" + uProfile;
// Corrected, the pattern is 10 + 58.325220532 long (the strip's blank of the U); the line's end
// between the bends moves by D. The bend lines lie at 10 + d1 + D / 2 = 32.081305133 and
// 10 + d2 + 1.5 D = 46.243915399, the strip's bend lines from 10.
const std::vector<std::string> uCorrected = {
    "line 10 5 68.3252 5", "line 68.3252 5 68.3252 25", "line 68.3252 25 10 25",
    "line 10 25 10 5", "line 30 10 44.4502 10", "line 32.0813 5 32.0813 25",
    "line 46.2439 5 46.2439 25"};

TEST(CorrectionDevelopment, EachBendMovesWhatLiesBeyondItByItsCorrection)
{
    const std::vector<C_drawing_case> cases = {
        {"U", correction(uPattern),
         std::vector<std::string>(uCorrected.begin(), uCorrected.begin() + 5),
         {"line 32.0813 5 32.0813 25", "line 46.2439 5 46.2439 25"}},
        // An L of legs 20 and 20 and one bend, drawn 44.712388980 long from the origin and 30
        // high, with a half circle beyond the bend that moves whole by D = -0.549778714 and,
        // reaching y = 35, sets the bend line's top. Corrected, the pattern is 44.162610266 long,
        // the strip's blank; the bend line lies at 22.356194490 + D / 2 = 22.081305133.
        {"L",
         correction("START: 0 0\nFLAECHE: \n1 0 0 44.712389 0\n1 44.712389 0 44.712389 30\n"
                    "1 44.712389 30 0 30\n1 0 30 0 0\n3 35 30 40 30 30 30\n"
                    "SCHNITT: \n1 0 0 20 0\n3 20 3 20 0 23 3\n1 23 3 23 23\n"),
         {"line 0 0 44.1626 0", "line 44.1626 0 44.1626 30", "line 44.1626 30 0 30",
          "line 0 30 0 0", "arc ccw 34.4502 30 39.4502 30 29.4502 30"},
         {"line 22.0813 0 22.0813 35"}},
        // A profile without bends leaves the pattern as it is.
        {"straight", correction("START: 0 0\nFLAECHE: \n1 0 0 10 0\nSCHNITT: \n1 0 0 10 0\n"),
         {"line 0 0 10 0"}, {}},
    };
    expectDrawings(cases, developCorrection);
}

// The program run as the program runs it: "~blech/blech.kontur" in, "~blech/blech.dxf" out.
class KvdBlechTest : public HostProgramTest
{
protected:
    fs::path blankFolder() const { return root / "user" / "blech"; }

    void SetUp() override
    {
        HostProgramTest::SetUp();
        fs::create_directories(blankFolder());
    }

    void describe(const std::string &text) const
    {
        std::ofstream(blankFolder() / "blech.kontur", std::ios::binary) << text;
    }

    // The exit status; what the program said on standard error goes to said, in Windows-1252
    // as the program shows it.
    int develop()
    {
        const C_program_run run = runProgramCollectingErrors(TOLVIX_KVD_BLECH);
        said = isUtf8(run.errors.c_str()) ? utf8ToCp1252(run.errors.c_str()).c_str() : run.errors;
        return run.exitCode;
    }

    // The blank read back through the DXF import into the test's drawing.
    void importBlank()
    {
        std::ifstream in(blankFolder() / "blech.dxf", std::ios::binary);
        const std::string dxf(std::istreambuf_iterator<char>(in), {});
        const std::string drawing = (root / "blank.kvd").string();
        ASSERT_EQ(writeDxfAsDrawing(dxf, drawing.c_str()), T_dxfin_result::written);
        closeDrawing();
        newDrawing();
        ASSERT_EQ(loadDrawing(drawing.c_str(), nullptr), 0);
    }

    std::string said;
};

TEST_F(KvdBlechTest, TheBlankArrivesThroughTheImportWithItsDashedBendLines)
{
    describe(uOuterFace);
    ASSERT_EQ(develop(), 0) << said;
    EXPECT_EQ(said, "");
    importBlank();
    EXPECT_EQ(shapes(), std::vector<std::string>({"line 0 0 122.325 0",
                                                  "line 122.325 0 122.325 40",
                                                  "line 122.325 40 0 40", "line 0 40 0 0",
                                                  "line 48.0813 0 48.0813 40",
                                                  "line 74.2439 0 74.2439 40"}));
    const std::vector<C_geometric *> made = elements();
    ASSERT_EQ(made.size(), 6U);
    const auto attributes = [&](std::size_t i) {
        return dynamic_cast<C_attr_geometric *>(made[i])->getAttributes();
    };
    EXPECT_EQ(attributes(0).lineType, 0);
    EXPECT_EQ(attributes(4).lineType, 1); // dashed
    EXPECT_EQ(settings().getLayerTable().getName(attributes(4).layer), C_string("BIEGELINIEN"));
    EXPECT_NE(attributes(4).layer, attributes(0).layer);
}

TEST_F(KvdBlechTest, TheTraysBlankArrivesWithItsFlapsAndBendLines)
{
    describe(fourWalls);
    ASSERT_EQ(develop(), 0) << said;
    EXPECT_EQ(said, "");
    importBlank();
    std::vector<std::string> expected = fourWallsOutline;
    expected.insert(expected.end(), fourWallsBends.begin(), fourWallsBends.end());
    EXPECT_EQ(shapes(), expected);
    const C_geometric *bend = elements().at(fourWallsOutline.size());
    const C_attributes attributes = dynamic_cast<const C_attr_geometric *>(bend)->getAttributes();
    EXPECT_EQ(attributes.lineType, 1); // dashed
    EXPECT_EQ(settings().getLayerTable().getName(attributes.layer), C_string("BIEGELINIEN"));
}

TEST_F(KvdBlechTest, TheCorrectedPatternArrivesWithItsBendLines)
{
    describe(correction(uPattern));
    ASSERT_EQ(develop(), 0) << said;
    importBlank();
    EXPECT_EQ(shapes(), uCorrected);
}

TEST_F(KvdBlechTest, TheShopsTableInTheInstallationChangesTheBlank)
{
    fs::create_directories(root / "lib" / "blech");
    std::ofstream(root / "lib" / "blech" / "kfaktor") << "0.5 1.5 0.8\n";
    describe(uOuterFace);
    ASSERT_EQ(develop(), 0) << said;
    importBlank();
    EXPECT_EQ(shapes().front(), "line 0 0 122.796 0");
}

// A description the program cannot develop is refused with the reason on standard error and
// no blank; an earlier blank is left as it was.
TEST_F(KvdBlechTest, WhatCannotBeDevelopedIsRefusedWithItsReason)
{
    const std::string u = "1 0 50 0 4\n3 4 4 0 4 4 0\n1 4 0 26 0\n";
    const struct
    {
        const char *name;
        std::string contour;
        int status;
        const char *reason;
    } cases[] = {
        {"no header", "DICKE: 2\nBREITE: 40\n", 2, "vier Kopfzeilen"},
        {"no thickness", "DICKE: 0\nBREITE: 40\nMASS: NEUTRAL\nART: STREIFEN\n" + u, 2,
         "Zeile 1: die Dicke"},
        {"thickness NaN", "DICKE: nan\nBREITE: 40\nMASS: NEUTRAL\nART: STREIFEN\n" + u, 2,
         "Zeile 1: kein \"DICKE:\""},
        {"huge thickness", "DICKE: 1e400\nBREITE: 40\nMASS: NEUTRAL\nART: STREIFEN\n" + u, 2,
         "Zeile 1"},
        {"no width", "DICKE: 2\nBREITE: 0\nMASS: NEUTRAL\nART: STREIFEN\n" + u, 2,
         "Zeile 2: die Breite eines Streifens"},
        {"negative width", "DICKE: 2\nBREITE: -1\nMASS: NEUTRAL\nART: WANNE\n", 2,
         "Zeile 2: die Breite ist kleiner"},
        {"unknown measure", strip("AUSSEN", u), 2, "Zeile 3"},
        {"tray without area", "DICKE: 2\nBREITE: 0\nMASS: NEUTRAL\nART: WANNE\nFLAECHE: \n", 2,
         "die Wanne hat keine Fl\xe4" "che"},
        {"correction without pattern",
         "DICKE: 2\nBREITE: 0\nMASS: NEUTRAL\nART: KORREKTUR\nSTART: 0 0\n", 2,
         "Zeile 5: kein \"FLAECHE: \""},
        {"unknown piece", strip("MAXIMAL", "4 0 0 1 1\n"), 2, "Zeile 5: ein St\xfc" "ck ist"},
        {"short line", strip("MAXIMAL", "1 0 0 1\n"), 2, "Zeile 5: das St\xfc" "ck braucht 4"},
        {"word for a number", strip("MAXIMAL", "1 0 0 1 x\n"), 2, "\"x\" ist keine Koordinate"},
        {"huge coordinate", strip("MAXIMAL", "1 0 0 1e300 0\n"), 2, "ist keine Koordinate"},
        {"infinite coordinate", strip("MAXIMAL", "1 0 0 inf 0\n"), 2, "ist keine Koordinate"},
        {"no piece", strip("MAXIMAL", ""), 2, "hat kein St\xfc" "ck"},
        {"pieces apart", strip("MAXIMAL", "1 0 0 10 0\n1 11 0 20 0\n"), 2,
         "St\xfc" "ck 2: beginnt nicht, wo das St\xfc" "ck davor endet: eine L\xfc" "cke"},
        {"corner", strip("MAXIMAL", "1 0 0 10 0\n1 10 0 10 10\n"), 2,
         "St\xfc" "ck 2: st\xf6\xdf" "t in einer Ecke an das St\xfc" "ck davor; eine Biegung ist ein Bogen"},
        {"arc not tangent", strip("MAXIMAL", "1 0 0 10 0\n2 10 4 10 0 14 4\n"), 2,
         "St\xfc" "ck 2: st\xf6\xdf" "t in einer Ecke"},
        {"off the circle", strip("MAXIMAL", "3 0 0 4 0 0 5\n"), 2, "auf einem Kreis"},
        {"full circle", strip("MAXIMAL", "3 0 0 4 0 4 0\n"), 2, "Vollkreis ist keine Biegung"},
        {"radius below the thickness", strip("MAXIMAL", "1 0 10 0 1\n3 1 1 0 1 1 0\n"), 2,
         "St\xfc" "ck 2: der Bogen ist die Au\xdf" "enseite der Biegung, sein Radius ist kleiner als "
         "die Blechdicke"},
        {"line without length", strip("MAXIMAL", "1 5 5 5 5\n"), 2, "keine L\xe4" "nge"},
    };
    for (const auto &c : cases) {
        std::ofstream(blankFolder() / "blech.dxf") << "earlier";
        describe(c.contour);
        EXPECT_EQ(develop(), c.status) << c.name;
        EXPECT_NE(said.find(c.reason), std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(said.rfind("kvd_blech: ", 0), 0U) << c.name;
        std::ifstream earlier(blankFolder() / "blech.dxf");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier") << c.name;
    }
}

// A tray or a correction the program cannot develop is refused with the reason, no blank.
TEST_F(KvdBlechTest, ATrayOrACorrectionThatCannotBeDevelopedIsRefusedWithItsReason)
{
    const std::string halfDisc = "FLAECHE: \n1 0 0 10 0\n3 5 0 10 0 0 0\n";
    const std::string pattern = "FLAECHE: \n1 0 0 10 0\n";
    const struct
    {
        const char *name;
        std::string contour;
        const char *reason;
    } cases[] = {
        {"open area", tray("FLAECHE: \n1 0 0 100 0\n1 100 0 100 60\n1 100 60 0 60\n"),
         "die Fl\xe4" "che ist nicht geschlossen: St\xfc" "ck 3"},
        {"edge without length",
         tray("FLAECHE: \n1 0 0 100 0\n1 100 0 100 0\n1 100 0 0 60\n1 0 60 0 0\n"
              "SCHNITT: \n1 100 0 100 0\n1 0 0 0 20\n"),
         "St\xfc" "ck 2 der Fl\xe4" "che: eine Linie hat keine L\xe4" "nge"},
        {"piece before the area", tray("1 0 0 100 0\n" + bottom), "Zeile 5: eine Wanne beginnt"},
        {"no area line", tray(""), "kein \"FLAECHE: \""},
        {"start piece no edge", tray(bottom + "SCHNITT: \n1 0 0 50 0\n" + wall),
         "Schnitt 1: sein Anfangsst\xfc" "ck ist keine gerade Kante"},
        {"wall on an arc edge", tray(halfDisc + "SCHNITT: \n3 5 0 10 0 0 0\n1 0 0 0 20\n"),
         "Schnitt 1: sein Anfangsst\xfc" "ck ist ein Bogen"},
        {"cut without profile", tray(bottom + "SCHNITT: \n1 0 0 100 0\n"),
         "Schnitt 1: ein Schnitt ist sein Anfangsst\xfc" "ck"},
        {"two walls on one edge",
         tray(bottom + "SCHNITT: \n1 0 0 100 0\n" + wall + "SCHNITT: \n1 100 0 0 0\n" + wall),
         "Schnitt 2: auf der Kante seines Anfangsst\xfc" "cks steht schon eine Wand"},
        {"profile with a corner",
         tray(bottom + "SCHNITT: \n1 0 0 100 0\n1 0 0 0 20\n1 0 20 20 20\n"),
         "Schnitt 1: St\xfc" "ck 2: st\xf6\xdf" "t in einer Ecke"},
        {"no start", correction(pattern + uProfile), "Zeile 5: eine Korrektur ohne \"START: x y\""},
        {"start without y", correction("START: 1\n" + pattern + uProfile), "ohne \"START: x y\""},
        {"start not finite", correction("START: nan 0\n" + pattern + uProfile),
         "ohne \"START: x y\""},
        {"empty profile", correction("START: 0 0\n" + pattern + "SCHNITT: \n"),
         "die Korrektur hat kein Profil"},
        {"no profile line", correction("START: 0 0\n" + pattern), "hat kein Profil"},
        {"empty pattern", correction("START: 0 0\nFLAECHE: \n" + uProfile), "hat keinen Zuschnitt"},
        {"two profiles", correction("START: 0 0\n" + pattern + uProfile + "SCHNITT: \n"),
         "ein \"SCHNITT: \""},
        {"profile with a gap",
         correction("START: 0 0\n" + pattern + "SCHNITT: \n1 0 0 10 0\n1 11 0 20 0\n"),
         "St\xfc" "ck 2: beginnt nicht"},
    };
    for (const auto &c : cases) {
        describe(c.contour);
        EXPECT_EQ(develop(), 2) << c.name;
        EXPECT_NE(said.find(c.reason), std::string::npos) << c.name << ": " << said;
        EXPECT_FALSE(fs::exists(blankFolder() / "blech.dxf")) << c.name;
    }
}

TEST_F(KvdBlechTest, AMissingOrTooLargeDescriptionOrABadTableIsRefused)
{
    EXPECT_EQ(develop(), 1);
    EXPECT_NE(said.find("kann nicht gelesen werden"), std::string::npos) << said;
    // A description larger than any part needs is named as too large, not as unreadable.
    std::ofstream(blankFolder() / "blech.kontur") << uOuterFace << std::string(16 << 20, '\n');
    EXPECT_EQ(develop(), 1);
    EXPECT_NE(said.find("blech.kontur ist zu gro\xdf"), std::string::npos) << said;

    describe(uOuterFace);
    std::ofstream(blankFolder() / "kfaktor") << "0.5 1.5 0.8\n1 2\n";
    EXPECT_EQ(develop(), 5);
    EXPECT_NE(said.find("kfaktor: Zeile 2"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(blankFolder() / "blech.dxf"));

    const char *badTables[] = {"1 0.5 0.8\n", "0 1 1.5\n", "0 1 nan\n", "0 1 0.5 7\n"};
    for (const char *table : badTables) {
        std::ofstream(blankFolder() / "kfaktor") << table;
        EXPECT_EQ(develop(), 5) << table;
    }
}

} // namespace
