#include "dxf_export.h"
#include "dimension_record_fixture.h"

#include "annotation/coord_table_point.h"
#include "annotation/hatch.h"
#include "annotation/pattern_hatch.h"
#include "annotation/text.h"
#include "annotation/var_text.h"
#include "database/plane.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/construction_line.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/ezdxf_script.h"
#include "support/output_faults.h"
#include "support/sample_hatches.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// What a DXF file holds, as dxflib reads it back.
struct C_dxf_contents : DL_CreationAdapter
{
    struct C_entity
    {
        std::string kind;
        std::string layer;
        int colour;
        std::string lineType;
    };
    std::vector<C_entity> entities;
    std::vector<std::string> layers;
    std::vector<std::string> lineTypes;
    std::vector<DL_LineData> lines;
    std::vector<DL_ArcData> arcs;
    std::vector<DL_CircleData> circles;
    std::vector<DL_EllipseData> ellipses;
    std::vector<DL_TextData> texts;
    std::vector<DL_ControlPointData> controlPoints;
    std::vector<double> knots;
    std::vector<DL_HatchData> hatches;
    std::vector<int> hatchEdges;   // the edge count of each hatch
    std::vector<DL_PointData> points;
    std::vector<std::string> styles;
    std::vector<double> textSlants;
    // The reader, for the groups that dxflib hands on without a field of their own.
    DL_Dxf *reader = nullptr;
    std::map<std::string, int> headerNumbers;

    void note(const char *kind)
    {
        const DL_Attributes a = getAttributes();
        entities.push_back({kind, a.getLayer(), a.getColor(), a.getLinetype()});
    }
    void addLayer(const DL_LayerData &data) override { layers.push_back(data.name); }
    void addLinetype(const DL_LinetypeData &data) override { lineTypes.push_back(data.name); }
    void addLine(const DL_LineData &data) override { note("LINE"), lines.push_back(data); }
    void addArc(const DL_ArcData &data) override { note("ARC"), arcs.push_back(data); }
    void addCircle(const DL_CircleData &data) override { note("CIRCLE"), circles.push_back(data); }
    void addEllipse(const DL_EllipseData &data) override
    {
        note("ELLIPSE"), ellipses.push_back(data);
    }
    void addText(const DL_TextData &data) override
    {
        note("TEXT"), texts.push_back(data), textSlants.push_back(reader->getRealValue(51, 0.0));
    }
    void addSpline(const DL_SplineData &) override { note("SPLINE"); }
    void addControlPoint(const DL_ControlPointData &data) override
    {
        controlPoints.push_back(data);
    }
    void addKnot(const DL_KnotData &data) override { knots.push_back(data.k); }
    void addHatch(const DL_HatchData &data) override
    {
        note("HATCH"), hatches.push_back(data), hatchEdges.push_back(0);
    }
    void addHatchEdge(const DL_HatchEdgeData &) override { ++hatchEdges.back(); }
    void addPoint(const DL_PointData &data) override { note("POINT"), points.push_back(data); }
    void addTextStyle(const DL_StyleData &data) override { styles.push_back(data.name); }
    void setVariableInt(const std::string &key, int value, int) override
    {
        headerNumbers[key] = value;
    }

    int count(const std::string &kind) const
    {
        int n = 0;
        for (const C_entity &e : entities)
            n += e.kind == kind;
        return n;
    }
};

class DxfExportTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "1093\tUNREADABLE\n");
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    void add(C_geometric *element) { database->add(element); }

    // The drawing written for the export (or saved as the user saves it, mode 1) and turned
    // into DXF, read back.
    C_dxf_contents exported(T_output_mode outputMode = T_output_mode::dxf)
    {
        const std::string drawing = (root / "drawing.kvd").string();
        const std::string dxf = (root / "drawing.dxf").string();
        EXPECT_EQ(saveDrawing(drawing.c_str(), outputMode, 0, 0), 0);
        EXPECT_EQ(convertDrawingToDxf(drawing.c_str(), dxf.c_str()), T_dxf_result::written);
        C_dxf_contents contents;
        DL_Dxf reader;
        contents.reader = &reader;
        EXPECT_TRUE(reader.in(dxf, &contents));
        return contents;
    }
};

TEST_F(DxfExportTest, EveryKindOfElementBecomesItsEntityWithItsLayerColourAndLineType)
{
    settings().getLayerTable().setName(5, "Kontur");
    add(new CLINE(C_attributes{2, 1, 1, 5, 1.0}, C_point(0, 0), C_point(10, 0)));
    // A group's members are written as they are.
    C_group *group = new C_group;
    (new CLINE(C_attributes{0, 61, 1, 1, 1.0}, C_point(0, 5), C_point(10, 5)))->link(group);
    add(group);
    add(new CARC(C_point(0, 0), 5.0));
    add(new CELLIPSE(C_ellipse_geometry(C_point(0, 0), 4.0, 2.0, 0.0, 0.0, 8.0)));
    // A construction line helps drawing; it is no part of the drawing.
    add(new C_construction_line(C_point(0, 0), C_point(1, 1)));
    const C_dxf_contents dxf = exported();

    for (const auto &[kind, count] :
         std::map<std::string, int>{{"LINE", 2}, {"CIRCLE", 1}, {"ELLIPSE", 1}, {"ARC", 0}})
        EXPECT_EQ(dxf.count(kind), count) << kind;
    ASSERT_EQ(dxf.entities.size(), 4u);
    EXPECT_EQ(dxf.entities[0].layer, "5_Kontur");
    EXPECT_EQ(dxf.entities[0].colour, 3);
    EXPECT_EQ(dxf.entities[0].lineType, "DASHED");
    EXPECT_EQ(dxf.entities[1].layer, "1");
    EXPECT_EQ(dxf.entities[1].lineType, "DIVIDE");
    EXPECT_EQ(dxf.layers, (std::vector<std::string>{"0", "1", "5_Kontur"}));
    for (const char *name : {"CONTINUOUS", "DASHED", "DIVIDE"})
        EXPECT_NE(std::find(dxf.lineTypes.begin(), dxf.lineTypes.end(), name),
                  dxf.lineTypes.end())
            << name;
}

// Other programs read the drawing's lengths as millimetres of a metric drawing.
TEST_F(DxfExportTest, TheHeaderSaysTheLengthsAreMillimetres)
{
    add(new CLINE(C_point(0, 0), C_point(10, 0)));
    const C_dxf_contents dxf = exported();
    EXPECT_EQ(dxf.headerNumbers,
              (std::map<std::string, int>{{"$INSUNITS", 4}, {"$MEASUREMENT", 1}}));
}

// The curves keep their course: the DXF curve passes the points the element passes.
TEST_F(DxfExportTest, CurvesRunWhereTheElementsRun)
{
    // Clockwise from 90 degrees to 0: DXF takes it counter-clockwise from 0 to 90.
    add(new CARC(C_arc_geometry(C_point(1, 2), 3.0, pi / 2, -pi / 2)));
    // The larger semi-axis b leads in DXF.
    const C_ellipse_geometry e(C_point(5, 5), 2.0, 6.0, pi / 6, 0.5, 1.0);
    add(new CELLIPSE(e));
    C_spline_curve curve;
    for (const C_point &p : {C_point(0, 0), C_point(3, 6), C_point(3, -6), C_point(10, 0),
                             C_point(6, 0), C_point(0, 6), C_point(20, 5)})
        curve.points.append(p);
    C_spline *spline = new C_spline(curve);
    add(spline);
    const C_dxf_contents dxf = exported();

    ASSERT_EQ(dxf.arcs.size(), 1u);
    EXPECT_NEAR(dxf.arcs[0].angle1, 0.0, 1e-9);
    EXPECT_NEAR(dxf.arcs[0].angle2, 90.0, 1e-9);

    ASSERT_EQ(dxf.ellipses.size(), 1u);
    const DL_EllipseData &d = dxf.ellipses[0];
    for (const double t : {e.start, e.start + e.span}) {
        const double x = e.a * std::cos(t), y = e.b * std::sin(t);
        const C_point ours(e.cp.x + x * std::cos(e.ang) - y * std::sin(e.ang),
                           e.cp.y + x * std::sin(e.ang) + y * std::cos(e.ang));
        const double u = t == e.start ? d.angle1 : d.angle2;
        const C_point major(d.mx, d.my), minor = C_point(-d.my, d.mx) * d.ratio;
        const C_point theirs = C_point(d.cx, d.cy) + major * std::cos(u) + minor * std::sin(u);
        EXPECT_NEAR(theirs.x, ours.x, 1e-9) << t;
        EXPECT_NEAR(theirs.y, ours.y, 1e-9) << t;
    }

    // Two cubic pieces, clamped: each piece's middle is the segment's middle.
    ASSERT_EQ(dxf.controlPoints.size(), 7u);
    EXPECT_EQ(dxf.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));
    for (int i = 0; i < 2; ++i) {
        const DL_ControlPointData *b = &dxf.controlPoints[3 * i];
        const double x = (b[0].x + 3 * b[1].x + 3 * b[2].x + b[3].x) / 8;
        const double y = (b[0].y + 3 * b[1].y + 3 * b[2].y + b[3].y) / 8;
        EXPECT_NEAR(x, spline->getCurve().pointAt(i, 0.5).x, 1e-9) << i;
        EXPECT_NEAR(y, spline->getCurve().pointAt(i, 0.5).y, 1e-9) << i;
    }
}

// A text of several lines is one MTEXT hung from the top of its first line's letters, its lines
// as far apart as the text's line advance sets them (5/3 of the height at factor 1); its
// alignment chooses the left, middle or right of the top, and the backslash and braces stay
// characters.
TEST_F(DxfExportTest, ATextOfSeveralLinesLeavesAsOneMText)
{
    struct Case
    {
        double angle;
        float lineAdvance;
        int option;
        const char *expected;
    };
    for (const Case &c : {Case{0.0, 1.0f, 0, "MTEXT 10 40 h 5 at 0 attached 1 spacing 1.2"},
                          Case{pi / 2, 1.0f, 0, "MTEXT -10 20 h 5 at 90 attached 1 spacing 1.2"},
                          Case{0.0, 0.7f, 0, "MTEXT 10 37 h 5 at 0 attached 1 spacing 1.02"},
                          Case{0.0, 1.0f, 2, "MTEXT 26.8 40 h 5 at 0 attached 3 spacing 1.2"}}) {
        newDrawing();
        C_text_params params;
        params.position = C_point(10, 20);
        params.angle = c.angle;
        params.height = 5.0f;
        params.lineAdvance = c.lineAdvance;
        params.option = static_cast<uint8_t>(c.option);
        params.text = "A\\B\n{CD}";
        params.countLines();
        add(new C_text(params));
        exported();
        EXPECT_EQ(runEzdxf(root, "doc = ezdxf.readfile('" + (root / "drawing.dxf").string() +
                                     "')\n" + R"(
for e in doc.modelspace():
    print(e.dxftype(), '%g %g h %g at %g attached %d spacing %g' % (
        round(e.dxf.insert[0], 6), round(e.dxf.insert[1], 6), e.dxf.char_height,
        round(e.dxf.rotation, 6), e.dxf.attachment_point, round(e.dxf.line_spacing_factor, 6)))
    print(e.plain_text().split('\n'))
print('errors', len(doc.audit().errors))
)"),
                  std::string(c.expected) + "\n['A\\\\B', '{CD}']\nerrors 0\n")
            << c.angle << " " << c.lineAdvance;
    }
}

// A table row is one text whose fields are filled with blanks to their columns: its words leave
// each at its own column, the program's pitch of 0.7 heights and the advance after each
// character, so that another program's narrower or wider letters keep to their cells. A text
// without two blanks in a row leaves whole.
TEST_F(DxfExportTest, TheFieldsOfATableRowLeaveEachAtItsColumn)
{
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"Pos  Menge Benennung", "Pos 10\nMenge 31\nBenennung 56.2\n"},
        {"  1    2", "1 18.4\n2 39.4\n"},
        {"Kanten gebrochen 0,5x45", "Kanten gebrochen 0,5x45 10\n"},
    };
    for (const auto &c : cases) {
        newDrawing();
        C_text_params params;
        params.position = C_point(10, 20);
        params.height = 5.0f;
        params.charAdvance = 0.2f;
        params.text = c.text;
        params.countLines();
        add(new C_text(params));
        exported();
        EXPECT_EQ(runEzdxf(root, "doc = ezdxf.readfile('" + (root / "drawing.dxf").string() +
                                     "')\n" + R"(
for e in doc.modelspace().query('TEXT'):
    print(e.dxf.text, '%g' % round(e.dxf.insert[0], 6))
)"),
                  c.expected)
            << c.text;
    }
}

// A hatch of lines is a hatch of the user's pattern with its spacing and angle, a colour area and
// a filled area are solid hatches in their colour, each over its boundary; a named point is a
// point, and a slanted text leans by its own slant, in the style named like its font.
TEST_F(DxfExportTest, AreasPointsAndSlantedTextsKeepWhatTheyAre)
{
    C_element_list boundaries[3];
    for (int k = 0; k < 3; ++k) {
        const double x = 20.0 * k;
        const C_point corners[] = {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}};
        for (int i = 0; i < 4; ++i)
            boundaries[k].append(new CLINE(corners[i], corners[(i + 1) % 4]));
    }
    C_hatch_params lines(0, 0, 1, 1);
    lines.distance = 2.5;
    lines.angle = pi / 6;
    add(new C_hatch(lines, boundaries[0], false));
    C_hatch_params area(4, 0, 1, 1);
    add(new C_hatch(area, boundaries[1], true));
    auto *plane = new C_plane(boundaries[2]);
    plane->setFillColor(6);
    add(plane);
    // The hatches took their boundaries over; the filled area left what did not join its chain.
    boundaries[0].clear();
    boundaries[1].clear();
    boundaries[2].deleteAll();
    add(new C_point_marker(C_point(3, 4), 0, 1.0, "P1", 0));
    C_text_params leaning;
    leaning.text = "schraeg";
    leaning.slant = static_cast<float>(pi / 12);
    leaning.font = "DIN1";
    leaning.countLines();
    add(new C_text(leaning));
    const C_dxf_contents dxf = exported();

    ASSERT_EQ(dxf.hatches.size(), 3u);
    EXPECT_FALSE(dxf.hatches[0].solid);
    // The standard pattern of single lines, turned from its 45 degrees and scaled from its 3.175.
    EXPECT_NEAR(dxf.hatches[0].scale, 2.5 / 3.175, 1e-12);
    EXPECT_NEAR(dxf.hatches[0].angle, 165.0, 1e-9);
    EXPECT_TRUE(dxf.hatches[1].solid);
    EXPECT_TRUE(dxf.hatches[2].solid);
    EXPECT_EQ(dxf.hatchEdges, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(dxf.entities[2].colour, 7) << "fill colour 6";
    EXPECT_EQ(dxf.count("LINE"), 0) << "the boundaries are the hatches' own";
    ASSERT_EQ(dxf.points.size(), 1u);
    EXPECT_DOUBLE_EQ(dxf.points[0].x, 3.0);
    EXPECT_DOUBLE_EQ(dxf.points[0].y, 4.0);
    ASSERT_EQ(dxf.texts.size(), 1u);
    EXPECT_NEAR(dxf.textSlants[0], 15.0, 1e-4);
    EXPECT_EQ(dxf.texts[0].style, "DIN1");
    EXPECT_EQ(dxf.styles, (std::vector<std::string>{"DIN1", "Standard"}));
}

// A hatch leaves with a pattern line for each family at its distance and angle, and a hatch or
// colour area with one path for each loop of its boundary, an island its own; an element the
// drawing does not draw is not written.
TEST_F(DxfExportTest, HatchesLeaveWithEveryFamilyAndEveryLoop)
{
    add(crossedHatchWithIsland(0));
    C_element_list coloured;
    for (int i = 0; i < 4; ++i) {
        const C_point corners[] = {{40, 0}, {60, 0}, {60, 20}, {40, 20}};
        coloured.append(new CLINE(corners[i], corners[(i + 1) % 4]));
    }
    coloured.append(new CARC(C_point(50, 10), 3.0));
    add(new C_hatch(C_hatch_params(4, 0, 1, 1), coloured, true));
    coloured.clear();
    auto *hidden = new CLINE(C_point(0, 50), C_point(10, 50));
    hidden->setDisplayFlag(false);
    add(hidden);
    exported();

    EXPECT_EQ(ezdxfEntities(root / "drawing.dxf"), "HATCH ANSI31 paths [4, 4]  45 every 5\n"
                                                   "HATCH ANSI31 paths [4, 4]  135 every 2\n"
                                                   "HATCH SOLID paths [4, 1] \n"
                                                   "hatch repairs 0\n");
}

// Other programs draw a hatch by its pattern's name, and many know only a few standard patterns
// (LibreCAD draws ANSI31, but neither ANSI37 nor the user's pattern): each family leaves as a
// hatch of ANSI31 over the same loops, turned from its 45 degrees and scaled from its 3.175.
TEST_F(DxfExportTest, HatchesOfStandardPatternsLeaveUnderTheirNamesTurnedAndScaled)
{
    using T_families = std::vector<std::pair<double, double>>;   // degrees, distance
    const std::vector<std::pair<T_families, std::string>> cases = {
        {{{45, 6.35}}, "ANSI31 1 0 2"},
        {{{135, 3.175}}, "ANSI31 1 90 1"},
        {{{-60, 1.5875}}, "ANSI31 1 75 0.5"},
        {{{45, 3.175}, {135, 3.175}}, "ANSI31 1 0 1\nANSI31 1 90 1"},
        {{{150, 1.5875}, {60, 1.5875}}, "ANSI31 1 105 0.5\nANSI31 1 15 0.5"},
        {{{45, 5}, {135, 2}}, "ANSI31 1 0 1.5748\nANSI31 1 90 0.629921"},
        {{{0, 2}, {60, 2}}, "ANSI31 1 135 0.629921\nANSI31 1 15 0.629921"},
    };
    std::string expected;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        C_element_list boundary;
        const double x = 20.0 * static_cast<double>(i);
        const C_point corners[] = {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}};
        for (int k = 0; k < 4; ++k)
            boundary.append(new CLINE(corners[k], corners[(k + 1) % 4]));
        C_hatch *hatch = nullptr;
        for (const auto &[degrees, distance] : cases[i].first) {
            C_hatch_params family(0, 0, 1, 1);
            family.angle = degrees * pi / 180;
            family.distance = distance;
            if (hatch)
                hatch->appendFamily(family);
            else
                hatch = new C_hatch(family, boundary, false);
        }
        boundary.clear();
        add(hatch);
        expected += cases[i].second + "\n";
    }
    exported();
    EXPECT_EQ(runEzdxf(root, "doc = ezdxf.readfile('" + (root / "drawing.dxf").string() + "')\n" +
                                 R"(
for e in doc.modelspace().query('HATCH'):
    print(e.dxf.pattern_name, e.dxf.pattern_type, '%g' % round(e.dxf.pattern_angle, 9),
          '%g' % round(e.dxf.pattern_scale, 9))
)"),
              expected);
}

using T_segment = std::array<double, 4>;   // x1 y1 x2 y2

double distanceToSegment(double x, double y, const T_segment &s)
{
    const double dx = s[2] - s[0], dy = s[3] - s[1];
    const double squared = dx * dx + dy * dy;
    const double t =
        squared > 0 ? std::clamp(((x - s[0]) * dx + (y - s[1]) * dy) / squared, 0.0, 1.0) : 0.0;
    return std::hypot(s[0] + t * dx - x, s[1] + t * dy - y);
}

// The points every quarter millimetre along the segments of drawn that lie on none of covering,
// at most a few: lines split where the others run on draw the same. ezdxf places the dashes of
// its hatch lines to a ten-thousandth.
std::vector<std::string> uncovered(const std::vector<T_segment> &drawn,
                                   const std::vector<T_segment> &covering)
{
    std::vector<std::string> missing;
    for (const T_segment &s : drawn) {
        const double length = std::hypot(s[2] - s[0], s[3] - s[1]);
        if (length < 1e-3)
            continue;   // a dash that only touches the boundary
        const int steps = static_cast<int>(length / 0.25) + 1;
        for (int i = 0; i <= steps && missing.size() < 5; ++i) {
            const double x = s[0] + (s[2] - s[0]) * i / steps;
            const double y = s[1] + (s[3] - s[1]) * i / steps;
            if (std::none_of(covering.begin(), covering.end(), [&](const T_segment &c) {
                    return distanceToSegment(x, y, c) < 1e-3;
                }))
                missing.push_back(std::to_string(x) + " " + std::to_string(y));
        }
    }
    return missing;
}

// A pattern hatch over a rectangle from x on, its tile made by the function.
C_shatch *patternHatch(double x, void (*makeTile)(C_group &tile))
{
    C_element_list boundary;
    const C_point corners[] = {{x, 2.5}, {x + 30, 2.5}, {x + 30, 22.5}, {x, 22.5}};
    for (int i = 0; i < 4; ++i)
        boundary.append(new CLINE(corners[i], corners[(i + 1) % 4]));
    auto *tile = new C_group();
    makeTile(*tile);
    auto *hatch = new C_shatch(boundary, tile);
    boundary.clear();
    return hatch;
}

// A pattern hatch whose tile holds lines that run through the grid of the tiles leaves as one
// hatch: another program draws from its pattern lines the very pieces the program draws, here a
// diagonal of the tile, a line two tiles across to one up and a short upright line. A tile that
// DXF cannot say as a pattern, one with an arc, leaves as the pieces the program draws.
TEST_F(DxfExportTest, APatternHatchLeavesAsAHatchDrawingThePiecesTheProgramDraws)
{
    C_shatch *hatch = patternHatch(1.5, [](C_group &tile) {
        (new CLINE(C_point(0, 0), C_point(6, 4)))->link(&tile);
        (new CLINE(C_point(0, 1), C_point(6, 3)))->link(&tile);
        (new CLINE(C_point(3, 0.5), C_point(3, 2)))->link(&tile);
    });
    add(hatch);
    C_shatch *rounded = patternHatch(50, [](C_group &tile) {
        (new CARC(C_arc_geometry(C_point(0, 0), 4.0, 0.0, pi / 2)))->link(&tile);
    });
    add(rounded);
    const std::size_t roundedPieces = rounded->getPieces().size();
    ASSERT_GT(roundedPieces, 0u);
    exported();

    std::vector<T_segment> drawn;
    for (const std::unique_ptr<C_geometric> &piece : hatch->getPieces()) {
        auto *line = dynamic_cast<CLINE *>(piece.get());
        ASSERT_TRUE(line);
        const C_line_geometry &g = line->getGeometry();
        drawn.push_back({g.p1.x, g.p1.y, g.p2.x, g.p2.y});
    }
    ASSERT_FALSE(drawn.empty());
    const std::string seen = runEzdxf(root, "from ezdxf.render import hatching\n"
                                            "doc = ezdxf.readfile('" +
                                                (root / "drawing.dxf").string() + "')\n" + R"(
hatches = doc.modelspace().query('HATCH')
print(len(hatches), len(doc.modelspace().query('ARC')))
for s, e in hatching.hatch_entity(hatches[0]):
    print(s.x, s.y, e.x, e.y)
)");
    std::istringstream rows(seen);
    int hatches = 0;
    std::size_t arcs = 0;
    rows >> hatches >> arcs;
    EXPECT_EQ(hatches, 1);
    EXPECT_EQ(arcs, roundedPieces);
    std::vector<T_segment> rendered;
    T_segment row;
    while (rows >> row[0] >> row[1] >> row[2] >> row[3])
        rendered.push_back(row);
    EXPECT_EQ(uncovered(rendered, drawn), std::vector<std::string>()) << "drawn only elsewhere";
    EXPECT_EQ(uncovered(drawn, rendered), std::vector<std::string>()) << "drawn only here";
}

// A dimension comes as the lines and the text it draws.
TEST_F(DxfExportTest, ADimensionIsWrittenAsItsLinesAndText)
{
    add(new CDIMENSION(sampleDimRecord(dimensionKinds[0])));
    const C_dxf_contents dxf = exported();

    EXPECT_GE(dxf.count("LINE"), 3);
    ASSERT_FALSE(dxf.texts.empty());
    EXPECT_NE(dxf.texts[0].text.find("30"), std::string::npos) << dxf.texts[0].text;
    for (const C_dxf_contents::C_entity &e : dxf.entities)
        EXPECT_TRUE(e.kind == "LINE" || e.kind == "ARC" || e.kind == "CIRCLE" || e.kind == "TEXT")
            << e.kind;
}

// A filled arrowhead leaves as one filled SOLID in the dimension's colour, which other programs
// fill, not as nested outlines; a closed one as its outline.
TEST_F(DxfExportTest, AFilledArrowheadLeavesAsOneSolid)
{
    for (const uint8_t arrow : {0x02, 0x01}) {
        C_dim_record r = sampleDimRecord(dimensionKinds[0]);
        r.arrowType = arrow;
        auto *dimension = new CDIMENSION(r);
        dimension->setColor(4);
        add(dimension);
    }
    exported();
    EXPECT_EQ(runEzdxf(root, "doc = ezdxf.readfile('" + (root / "drawing.dxf").string() + "')\n" +
                                 R"(
from collections import Counter
print(sorted(Counter((e.dxftype(), e.dxf.color) for e in doc.modelspace()).items()))
)"),
              "[(('LINE', 5), 12), (('SOLID', 5), 2), (('TEXT', 5), 2)]\n");
}

// The signs the dimension font draws in place of ASCII characters are DXF's control codes or
// Unicode characters; a text in another font keeps those characters, and a dimension's text with
// its sign and fit comes as DXF shows it.
TEST_F(DxfExportTest, SignsOfTheDimensionFontBecomeDxfCodes)
{
    struct Case
    {
        const char *font, *text, *dxf;
    };
    const Case cases[] = {
        {"mass", "90|", "90%%d"},
        {"mass", "}20H7", "%%c20H7"},
        {"mass", "~0.1", "%%p0.1"},
        {"mass", "{20", "\\U+25A120"},
        {"mass", "\x7F""60", "\\U+224860"},
        {"std", "a|b}c~", "a|b}c~"},
    };
    for (const Case &c : cases) {
        C_text_params params;
        params.font = c.font;
        params.text = c.text;
        params.countLines();
        add(new C_text(params));
    }
    C_dim_record hole = sampleDimRecord(dimensionKinds[0]);
    hole.text = "20";
    hole.ps = 1;
    hole.toleranced = 0x08;
    hole.suffix = "H7";
    hole.scaleFactor2 = 0.0;
    add(new CDIMENSION(hole));
    const C_dxf_contents dxf = exported();

    ASSERT_EQ(dxf.texts.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(dxf.texts[i].text, cases[i].dxf) << cases[i].text;
    EXPECT_EQ(dxf.texts.back().text, "%%c20H7");
}

// A variable text without a symbol comes as the label it shows, value included; a
// coordinate-table point as its number, leader and underline.
TEST_F(DxfExportTest, MarksAreWrittenAsTheirLabelsAndLines)
{
    C_text_params label;
    label.position = C_point(5, 5);
    label.text = "L@intern";
    label.countLines();
    add(new C_var_text(C_point(5, 5), 0.0, 0, "", nullptr, label, 12.5, 1.0));
    add(new C_coord_table_point(C_point(20, 0), C_point(30, 10), 7, 1));
    const C_dxf_contents dxf = exported();

    ASSERT_EQ(dxf.texts.size(), 2u);
    EXPECT_EQ(dxf.texts[0].text.rfind("L = 12.5", 0), 0u) << dxf.texts[0].text;
    EXPECT_NE(dxf.texts[1].text.find('7'), std::string::npos) << dxf.texts[1].text;
    ASSERT_EQ(dxf.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(dxf.lines[0].x1, 20.0);
    EXPECT_DOUBLE_EQ(dxf.lines[0].y2, 10.0);
}

// A drawing as the user saves it holds the whole dimension records, which the drawing written
// for the export shortens: each dimension comes with its value, its signs and tolerances, and
// angles of every kind are read, an axonometric reflex one among them.
TEST_F(DxfExportTest, DimensionsOfASavedDrawingGoOutWithTheirValues)
{
    const auto record = [](const DimensionKind &kind, const char *text, int ps, int toleranced,
                           const char *upper, const char *lower, const char *suffix) {
        C_dim_record r = sampleDimRecord(kind);
        r.text = text;
        r.ps = static_cast<int8_t>(ps);
        r.toleranced = static_cast<int8_t>(toleranced);
        r.upper = upper;
        r.lower = lower;
        r.suffix = suffix;
        r.scaleFactor2 = 0.0;
        return r;
    };
    C_dim_record reflex = record({"axonometric angle", 0x81, 0}, "270", 0, 0, "", "", "|");
    reflex.intersection = C_point(50, 50);
    reflex.p1 = C_point(60, 50);
    reflex.p2 = C_point(50, 40);
    reflex.nc = 0x10;
    struct Case
    {
        const char *name;
        C_dim_record record;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"linear", record(dimensionKinds[0], "60", 0, 0, "", "", ""), {"60"}},
        {"approximate", record(dimensionKinds[0], "60", 3, 0, "", "", ""), {"\\U+224860"}},
        {"diameter with fit", record(dimensionKinds[5], "40", 1, 8, "", "", "H7"), {"%%c40H7"}},
        {"deviations", record(dimensionKinds[1], "72,11", 0, 6, "+0,1", "-0,2", ""),
         {"72,11", "+0,1", "-0,2"}},
        {"symmetric", record(dimensionKinds[0], "30", 0, 1, "~0,05", "", ""), {"30", "%%p0,05"}},
        {"angle", record(dimensionKinds[3], "45", 0, 0, "", "", "|"), {"45%%d"}},
        {"three-point angle", record(dimensionKinds[7], "60", 0, 0, "", "", "|"), {"60%%d"}},
        {"axonometric reflex angle", reflex, {"270%%d"}},
    };
    for (const Case &c : cases) {
        newDrawing();
        add(new CDIMENSION(c.record));
        const C_dxf_contents dxf = exported(T_output_mode::drawing);

        std::vector<std::string> texts;
        for (const DL_TextData &text : dxf.texts)
            texts.push_back(text.text);
        for (const std::string &text : c.texts)
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end())
                << c.name << ": " << text << " not among " << ::testing::PrintToString(texts);
    }
}

TEST_F(DxfExportTest, AFailureSaysWhichSideFailed)
{
    const std::string drawing = (root / "drawing.kvd").string();
    ASSERT_EQ(saveDrawing(drawing.c_str(), T_output_mode::dxf, 0, 0), 0);
    std::ofstream(root / "notADrawing.kvd") << "plain text\n";
    EXPECT_EQ(convertDrawingToDxf((root / "notADrawing.kvd").c_str(), (root / "a.dxf").c_str()),
              T_dxf_result::drawingUnreadable);
    EXPECT_EQ(convertDrawingToDxf(drawing.c_str(), (root / "missing" / "a.dxf").c_str()),
              T_dxf_result::dxfNotWritten);
}

// A DXF that cannot be written whole keeps an earlier DXF of the name as it was, and errno says
// why: a file-size limit standing in for a full disk, a target that is a folder, and kills at
// random moments of the export.
TEST_F(DxfExportTest, AFailedOrKilledExportKeepsTheEarlierDxf)
{
    for (int i = 0; i < 5000; ++i)
        add(new CLINE(C_point(i, 0), C_point(i, 10)));
    const std::string drawing = (root / "drawing.kvd").string();
    ASSERT_EQ(saveDrawing(drawing.c_str(), T_output_mode::dxf, 0, 0), 0);
    const std::filesystem::path dxf = root / "drawing.dxf";
    std::ofstream(dxf) << "earlier";

    EXPECT_EQ(runWithFileSizeLimit(64 * 1024, [&] {
                  const T_dxf_result result = convertDrawingToDxf(drawing.c_str(), dxf.c_str());
                  return result == T_dxf_result::dxfNotWritten && errno == EFBIG ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(fileText(dxf) == "earlier");

    std::filesystem::create_directories(root / "folder.dxf" / "inside");
    errno = 0;
    EXPECT_EQ(convertDrawingToDxf(drawing.c_str(), (root / "folder.dxf").c_str()),
              T_dxf_result::dxfNotWritten);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(std::filesystem::exists(root / "folder.dxf" / "inside"));

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(convertDrawingToDxf(drawing.c_str(), (root / "whole.dxf").c_str()),
              T_dxf_result::written);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::string whole = fileText(root / "whole.dxf");
    for (int kill = 0; kill < 3; ++kill) {
        killedDuring(span / 4, span, [&] { convertDrawingToDxf(drawing.c_str(), dxf.c_str()); });
        const std::string left = fileText(dxf);
        EXPECT_TRUE(left == "earlier" || left == whole) << left.size() << " bytes";
    }
}

} // namespace
