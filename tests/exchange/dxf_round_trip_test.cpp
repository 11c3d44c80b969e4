#include "exchange/dxf_converter.h"
#include "exchange/translator_import.h"

#include "saving_fixture.h"

#include "annotation/hatch.h"
#include "annotation/pattern_hatch.h"
#include "annotation/annotation_classes.h"
#include "annotation/text.h"
#include "aql_host/host_points.h"
#include "aql_host/host_state.h"
#include "database/plane.h"
#include "dimension/dimension_classes.h"
#include "dimension/dimension_record_fixture.h"
#include "elements/spline_samples.h"
#include "database/drawing_file.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/axis_ellipse.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/spline.h"
#include "settings/layer_table.h"
#include "support/dxf_audit.h"
#include "support/dxf_lines.h"
#include "support/environment_guard.h"
#include "support/ezdxf_script.h"
#include "support/sample_hatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// DXF keeps 16 significant digits; the text placement and the spline's pieces go through a few
// sums on the way.
double rounded(double value)
{
    const double r = std::round(value * 1e4) / 1e4;
    return r == 0.0 ? 0.0 : r;
}

// What an element is, where it lies and how it looks, as far as DXF carries it.
std::string described(C_geometric *e)
{
    char text[300] = "?";
    C_attributes a;
    if (auto *attributed = dynamic_cast<C_attr_geometric *>(e))
        a = attributed->getAttributes();
    char look[80];
    std::snprintf(look, sizeof look, " layer %d colour %d type %d", a.layer, a.colour, a.lineType);
    if (auto *line = dynamic_cast<CLINE *>(e)) {
        const C_line_geometry &g = line->getGeometry();
        std::snprintf(text, sizeof text, "line %g %g %g %g%s", rounded(g.p1.x), rounded(g.p1.y),
                      rounded(g.p2.x), rounded(g.p2.y), look);
    } else if (auto *arc = dynamic_cast<CARC *>(e)) {
        const C_arc_geometry &g = arc->getGeometry();
        // The start from beyond -pi to pi: the half turn is pi on whichever side the sums left it.
        double start = rounded(std::remainder(g.start, 2 * pi));
        if (start == rounded(-pi))
            start = rounded(pi);
        std::snprintf(text, sizeof text, "arc %g %g r %g from %g over %g%s", rounded(g.cp.x),
                      rounded(g.cp.y), rounded(g.rad), start,
                      rounded(std::min(g.span, 2 * pi)), look);
    } else if (auto *ellipse = dynamic_cast<CELLIPSE *>(e)) {
        const C_ellipse_geometry &g = ellipse->getGeometry();
        std::snprintf(text, sizeof text, "ellipse %g %g a %g b %g at %g%s", rounded(g.cp.x),
                      rounded(g.cp.y), rounded(g.a), rounded(g.b), rounded(g.ang), look);
    } else if (auto *spline = dynamic_cast<C_spline *>(e)) {
        const C_spline_curve &c = spline->getCurve();
        const C_point end = c.pointAt(c.segmentCount() - 1, 1.0);
        std::snprintf(text, sizeof text, "spline from %g %g to %g %g%s", rounded(c.points[0].x),
                      rounded(c.points[0].y), rounded(end.x), rounded(end.y), look);
    } else if (auto *t = dynamic_cast<C_text *>(e)) {
        // Where the first line stands: the line advance of the text decides how far above
        // the position that is, to the thousandth of a line that the drawing cuts off.
        const C_text_params &p = t->getParams();
        const double lineStep = 1.0 + p.lineAdvance;
        const double up = p.height * (std::trunc(p.lineCount * lineStep * 1000) / 1000 - 1.0);
        std::snprintf(text, sizeof text, "text %s on %g %g h %g slant %g%s",
                      std::string(p.text.c_str()).substr(0, p.text.length() - 1).c_str(),
                      std::round(100 * (p.position.x - up * std::sin(p.angle))) / 100,
                      std::round(100 * (p.position.y + up * std::cos(p.angle))) / 100,
                      rounded(p.height),
                      rounded(p.slant), look);
    } else if (auto *hatch = dynamic_cast<C_hatch *>(e)) {
        const C_hatch_params &f = hatch->getFamilies().front();
        std::snprintf(text, sizeof text, "hatch every %g at %g", rounded(f.distance),
                      rounded(f.angle));
    } else if (auto *plane = dynamic_cast<C_plane *>(e)) {
        std::snprintf(text, sizeof text, "area in %d", plane->getFillColor());
    }
    return text;
}

// The file commands with the converters built beside the program first on PATH.
class DxfRoundTripTest : public SavingTest
{
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        setenv("PATH",
               (std::string(TOLVIX_DXFOUT_FOLDER) + ":" + TOLVIX_DATATRANS_DIR + ":" + path).c_str(),
               1);
        registerDxfConverters();
        resetHostState();
    }
    void TearDown() override
    {
        resetHostState();
        resetWorldState();
        DTFreePointTable();
        setExportWriter(T_export::dxf, nullptr);
        setExportWriter(T_export::dxfCopy, nullptr);
        setExportWriter(T_export::titleBlock, nullptr);
        setExportWriter(T_export::dxfTranslator, nullptr);
        settings().setOutputMode(T_output_mode::drawing);
        SavingTest::TearDown();
    }

    void add(C_geometric *element) { database->add(element); }

    static void square(C_element_list &boundary, double x)
    {
        const C_point corners[] = {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}};
        for (int i = 0; i < 4; ++i)
            boundary.append(new CLINE(corners[i], corners[(i + 1) % 4]));
    }

    // Reads the DXF file at path back through the DXF import into the group; its status.
    static int importInto(const std::string &path, C_group &group)
    {
        return runTranslatorImport(T_output_mode::dxfTranslator, path.c_str(), group,
                                   T_translator_user::group);
    }

    // What the DXF file at path reads back as through the DXF import, each drawn element
    // described.
    static std::vector<std::string> importedFrom(const std::string &path)
    {
        C_group imported;
        EXPECT_EQ(importInto(path, imported), 0);
        std::vector<std::string> back;
        C_group_iterator made(&imported);
        while (C_geometric *element = made.next())
            if (element->hasDisplayFlag())
                back.push_back(described(element));
        return back;
    }

    EnvironmentGuard pathGuard{"PATH"};
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
};

// Lines, curves, texts, hatches and a dimension on several layers, in several colours and line
// types, leave through dxfout and come back through datatrans as they were; the dimension comes
// as the lines and texts it draws, and the hatches over boundaries of their own, not drawn. The
// colour becomes the pen as well, the colour number naming both.
TEST_F(DxfRoundTripTest, ADrawingComesBackFromDxfAsItLeft)
{
    C_layer_table &layers = settings().getLayerTable();
    layers.setName(2, "Kontur");
    layers.setName(3, "Mitte");
    add(new CLINE(C_attributes{2, 1, 3, 2, 1.0}, C_point(0, 0), C_point(40, 0)));
    auto *arc = new CARC(C_arc_geometry(C_point(10, 10), 5.0, 0.0, pi / 2));
    arc->setAttributes(C_attributes{3, 2, 4, 3, 1.0});
    add(arc);
    auto *circle = new CARC(C_point(30, 30), 4.0);
    circle->setAttributes(C_attributes{4, 61, 5, 4, 1.0});
    add(circle);
    auto *ellipse = new CELLIPSE(C_ellipse_geometry(C_point(50, 10), 6.0, 3.0, 0.3, 0.0, 2 * pi));
    ellipse->setAttributes(C_attributes{5, 0, 6, 2, 1.0});
    add(ellipse);
    C_spline_curve curve;
    for (const C_point &p : {C_point(0, 0), C_point(3, 6), C_point(3, -6), C_point(10, 0),
                             C_point(6, 0), C_point(0, 6), C_point(20, 5)})
        curve.points.append(p);
    add(new C_spline(curve));
    C_text_params leaning;
    leaning.position = C_point(0, 50);
    leaning.height = 5.0f;
    leaning.text = "Welle";
    leaning.slant = static_cast<float>(pi / 12);
    leaning.countLines();
    add(new C_text(leaning));
    C_hatch_params family(0, 0, 1, 1);
    family.distance = 2.5;
    family.angle = pi / 6;
    C_element_list hatched;
    square(hatched, 60);
    add(new C_hatch(family, hatched, false));
    hatched.clear();
    C_element_list filled;
    square(filled, 80);
    auto *area = new C_plane(filled);
    filled.deleteAll();
    area->setFillColor(3);
    add(area);
    C_dim_record measure = sampleDimRecord(dimensionKinds[0]);
    measure.frameKind = 0;
    auto *dimension = new CDIMENSION(measure);
    add(dimension);

    std::vector<std::string> expected;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next())
        if (member != dimension)
            expected.push_back(described(member));
    C_group pieces;
    dimension->explode(pieces);
    C_group_iterator drawn(&pieces);
    while (C_geometric *piece = drawn.next())
        expected.push_back(described(piece));

    const std::string dxf = file("round.dxf");
    ASSERT_EQ(writeDxfFile(dxf.c_str()), 0);
    EXPECT_EQ(importedFrom(dxf), expected);
    EXPECT_EQ(dxfAuditFindings(dxf), "");
}

// How far the spline lies from the other at the most, looked at along each of its segments.
double farthestFrom(const C_spline &spline, C_spline &other)
{
    double farthest = 0;
    for (int i = 0; i < spline.segmentCount(); ++i)
        for (int k = 0; k <= 16; ++k)
            farthest = std::max(farthest, other.distance(spline.pointAt(k / 16.0, i)));
    return farthest;
}

// Splines of several segments, open and closed, leave as cubic Bezier pieces and come back along
// the curves they left as.
TEST_F(DxfRoundTripTest, SplinesOfSeveralSegmentsComeBackAlongTheirCurves)
{
    std::vector<std::unique_ptr<C_spline>> sent;
    sent.push_back(splineThrough({{0, 0}, {10, 20}, {30, 25}, {45, 5}, {60, 30}}));
    sent.push_back(splineThrough({{100, 0}, {140, 10}, {130, 40}, {105, 30}}, true));
    for (const std::unique_ptr<C_spline> &spline : sent)
        add(spline->copy());
    const std::string dxf = file("splines.dxf");
    ASSERT_EQ(writeDxfFile(dxf.c_str()), 0);
    C_group imported;
    ASSERT_EQ(importInto(dxf, imported), 0);
    std::vector<C_spline *> back;
    C_group_iterator made(&imported);
    while (C_geometric *element = made.next())
        if (auto *spline = dynamic_cast<C_spline *>(element))
            back.push_back(spline);
    ASSERT_EQ(back.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_LE(farthestFrom(*sent[i], *back[i]), 0.01) << i;
        EXPECT_LE(farthestFrom(*back[i], *sent[i]), 0.01) << i;
    }
}

// A circle and an ellipse with axes leave with their centre lines, dash-dotted in their colour,
// as the screen shows them; they come back as the curve and its two lines.
TEST_F(DxfRoundTripTest, TheCentreLinesOfCirclesAndEllipsesWithAxesLeaveWithThem)
{
    std::vector<std::string> expected;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next())
        expected.push_back(described(member));
    auto *circle = new C_axis_circle(C_point(0, 0), 10.0);
    circle->setAttributes(C_attributes{3, 0, 2, 2, 1.0});
    add(circle);
    auto *ellipse = new C_axis_ellipse(C_point(50, 0), C_point(60, 0), 10.0, 5.0);
    ellipse->setAttributes(C_attributes{4, 0, 2, 2, 1.0});
    add(ellipse);

    const std::string dxf = file("axes.dxf");
    ASSERT_EQ(writeDxfFile(dxf.c_str()), 0);
    expected.insert(expected.end(), {"arc 0 0 r 10 from 0 over 6.2832 layer 2 colour 3 type 0",
                                     "line 13 0 -13 0 layer 2 colour 3 type 2",
                                     "line 0 13 0 -13 layer 2 colour 3 type 2",
                                     "ellipse 50 0 a 10 b 5 at 0 layer 2 colour 4 type 0",
                                     "line 63 0 37 0 layer 2 colour 4 type 2",
                                     "line 50 6.5 50 -6.5 layer 2 colour 4 type 2"});
    EXPECT_EQ(importedFrom(dxf), expected);
}

// A named layer leaves as "N_Name" and comes back as layer N with its name, layer 0 as well; a
// name that starts with a number of its own stays whole.
TEST_F(DxfRoundTripTest, LayersComeBackFromDxfWithTheirNumbersAndNames)
{
    struct C_named_layer
    {
        std::uint8_t number;
        const char *name;
    };
    const C_named_layer named[] = {{0, "Kontur"}, {2, "Mitte"}, {9, "3_Achse"}};
    C_layer_table &layers = settings().getLayerTable();
    for (const C_named_layer &layer : named) {
        layers.setName(layer.number, layer.name);
        add(new CLINE(C_attributes{1, 0, 2, layer.number, 1.0}, C_point(0, layer.number),
                      C_point(5, layer.number)));
    }
    std::vector<std::string> expected;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next())
        expected.push_back(described(member));

    const std::string dxf = file("layers.dxf");
    ASSERT_EQ(writeDxfFile(dxf.c_str()), 0);
    for (const C_named_layer &layer : named)
        layers.setName(layer.number, "");
    EXPECT_EQ(importedFrom(dxf), expected);
    for (const C_named_layer &layer : named)
        EXPECT_STREQ(layers.getName(layer.number).c_str(), layer.name);
}

// A hatch crossed by two families over a square with an island, and a pattern hatch of the
// tile's diagonal, leave through dxfout and come back through datatrans with their families at
// their distances and angles, each family a hatch over hidden copies of both loops; the pattern
// hatch as the lines of its pattern line. Sent out once more, the drawing gives the same hatches and no more: the
// hidden edges stay hidden.
TEST_F(DxfRoundTripTest, HatchesComeBackWithTheirFamiliesAndIslandsAndLeaveAgainAsTheyCame)
{
    add(crossedHatchWithIsland(20));
    C_element_list tiled;
    square(tiled, 60);
    auto *tile = new C_group();
    (new CLINE(C_point(0, 0), C_point(2, 2)))->link(tile);
    add(new C_shatch(tiled, tile));
    tiled.clear();

    const std::string first = file("first.dxf");
    ASSERT_EQ(writeDxfFile(first.c_str()), 0);
    C_group imported;
    ASSERT_EQ(importInto(first, imported), 0);
    std::vector<std::string> hatches;
    int hidden = 0;
    C_group_iterator made(&imported);
    while (C_geometric *element = made.next()) {
        hidden += !element->hasDisplayFlag();
        auto *hatch = dynamic_cast<C_hatch *>(element);
        if (!hatch)
            continue;
        int edges = 0;
        C_group_iterator boundary(hatch);
        while (boundary.next())
            ++edges;
        for (const C_hatch_params &f : hatch->getFamilies())
            hatches.push_back(std::to_string(edges) + " edges, every " +
                              std::to_string(rounded(f.distance)).substr(0, 6) + " at " +
                              std::to_string(rounded(f.angle * 180 / pi)).substr(0, 6));
    }
    EXPECT_EQ(hatches, std::vector<std::string>({"8 edges, every 5.0000 at 45.000",
                                                 "8 edges, every 2.0000 at 135.00",
                                                 "4 edges, every 1.4142 at 45.000"}));
    EXPECT_EQ(hidden, 20);

    closeDrawing();
    newDrawing();
    while (C_geometric *element = imported.takeFirst())
        add(element);
    const std::string second = file("second.dxf");
    ASSERT_EQ(writeDxfFile(second.c_str()), 0);
    EXPECT_EQ(ezdxfEntities(second), "LINE\nLINE\nLINE\n"
                                     "HATCH ANSI31 paths [4, 4]  45 every 5\n"
                                     "HATCH ANSI31 paths [4, 4]  135 every 2\n"
                                     "HATCH ANSI31 paths [4]  45 every 1.41421\n"
                                     "hatch repairs 0\n");
}

// A pen leaves as a line weight and comes back as the same pen, also where its colour would give
// another.
TEST_F(DxfRoundTripTest, PensComeBackFromDxfByTheirLineWeights)
{
    struct C_pen_case
    {
        std::uint8_t colour;
        std::uint8_t pen;
    };
    const C_pen_case cases[] = {{0, 2}, {0, 5}, {3, 7}, {11, 12}};
    for (const C_pen_case &c : cases)
        add(new CLINE(C_attributes{c.colour, 0, c.pen, 1, 1.0}, C_point(0, c.pen),
                      C_point(5, c.pen)));
    std::vector<int> expected;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next())
        expected.push_back(dynamic_cast<C_attr_geometric *>(member)->getAttributes().pen);

    const std::string dxf = file("pens.dxf");
    ASSERT_EQ(writeDxfFile(dxf.c_str()), 0);
    C_group imported;
    ASSERT_EQ(importInto(dxf, imported), 0);
    std::vector<int> pens;
    C_group_iterator made(&imported);
    while (C_geometric *element = made.next())
        pens.push_back(dynamic_cast<C_attr_geometric *>(element)->getAttributes().pen);
    EXPECT_EQ(pens, expected);
}

// Lines, an arc, a circle, an elliptic arc and texts with line advances of their own on named
// layers, each drawn in the colour of its pen: what the translator file carries of a colour.
std::vector<C_geometric *> penColouredSample()
{
    std::vector<C_geometric *> sample;
    sample.push_back(new CLINE(C_attributes{2, 1, 3, 2, 1.0}, C_point(0, 0), C_point(40, 0)));
    auto *arc = new CARC(C_arc_geometry(C_point(10, 10), 5.0, 0.5, pi / 2));
    arc->setAttributes(C_attributes{3, 2, 4, 3, 1.0});
    sample.push_back(arc);
    auto *circle = new CARC(C_point(30, 30), 4.0);
    circle->setAttributes(C_attributes{4, 61, 5, 4, 1.0});
    sample.push_back(circle);
    auto *ellipse = new CELLIPSE(C_ellipse_geometry(C_point(50, 10), 6.0, 3.0, 0.3, 0.5, 2.0));
    ellipse->setAttributes(C_attributes{5, 0, 6, 2, 1.0});
    sample.push_back(ellipse);
    for (const double angle : {0.0, 0.3}) {
        C_text_params params;
        params.position = C_point(5, 50 + 20 * angle);
        params.height = 3.5f;
        params.widthFactor = 0.8f;
        params.angle = angle;
        params.lineAdvance = static_cast<float>(0.5 + angle);
        params.text = "Welle 1";
        params.countLines();
        sample.push_back(new C_text(C_attributes{1, 0, 2, 3, 1.0}, params));
    }
    return sample;
}

// In output mode 10 the save and the group export write the translator file, which the
// translator turns into DXF (as "dwgconv": the drawing holds no filled area); the DXF import
// reads back the lines, arcs, ellipses and texts as they were, on their layers, whose names
// the DXF file carries.
TEST_F(DxfRoundTripTest, TheTranslatorFileOfASaveOrAGroupExportBecomesDxf)
{
    settings().getLayerTable().setName(2, "Kontur");
    // The fixture's lines too take the colour of their pen.
    C_group_iterator lines(database->getRootGroup());
    while (auto *line = static_cast<C_attr_geometric *>(lines.next()))
        line->setColor(static_cast<uint8_t>(line->getPen() - 1));
    std::vector<std::string> expected;
    for (C_geometric *element : penColouredSample()) {
        expected.push_back(described(element));
        add(element);
    }
    std::vector<std::string> saved;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next())
        saved.push_back(described(member));

    settings().setOutputMode(T_output_mode::dxfTranslator);
    ASSERT_EQ(saveAs(file("welle")), 0);
    EXPECT_EQ(importedFrom(file("welle.dxf")), saved);
    EXPECT_EQ(dxfAuditFindings(file("welle.dxf")), "");
    std::ifstream dxf(file("welle.dxf"));
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(dxf), {}).find("2_Kontur"),
              std::string::npos);

    auto *group = new C_group();
    for (C_geometric *element : penColouredSample())
        element->link(group);
    commands.takeExportGroup(group, C_point(0, 0));
    fileFolders().auxFilePath = file("teil").c_str();
    shell.answer("Teil");
    EXPECT_EQ(commands.execute(54, ""), 0);
    EXPECT_EQ(importedFrom(file("teil.dxf")), expected);
}

// The texts of the TEXT entities of a DXF file, as dxflib reads them.
struct C_dxf_texts : DL_CreationAdapter
{
    std::vector<std::string> texts;
    void addText(const DL_TextData &data) override { texts.push_back(data.text); }
};

std::vector<std::string> dxfTexts(const std::string &path)
{
    C_dxf_texts read;
    DL_Dxf().in(path, &read);
    std::sort(read.texts.begin(), read.texts.end());
    return read.texts;
}

// A text as the dimension font draws it, written with the DXF codes of its signs.
std::string inDxfSigns(const std::string &shown)
{
    std::string out;
    for (const char c : shown) {
        switch (c) {
        case '}': out += "%%c"; break;
        case '|': out += "%%d"; break;
        case '~': out += "%%p"; break;
        case '{': out += "\\U+25A1"; break;
        case '\x7F': out += "\\U+2248"; break;
        default: out += c;
        }
    }
    return out;
}

// Every kind of dimension in each form of its sign leaves through dxfout and in the translator
// file's text with the text the sheet (and so the plot) shows: a radius shown as its diameter,
// above all, leaves as the diameter it shows and not as a radius of that size.
TEST_F(DxfRoundTripTest, EveryExportWritesTheDimensionTextTheSheetShows)
{
    struct C_form
    {
        const char *name;
        uint8_t type;
        int8_t hv;
        int8_t ps;
        uint8_t radiusForm;
    };
    static constexpr C_form forms[] = {
        {"linear", 0, 0x01, 0, 0},          {"linear with diameter", 0, 0x01, 0x01, 0},
        {"linear square", 0, 0, 0x04, 0},   {"linear thread", 0, 0, 0x02, 0},
        {"chamfer", 0, 0, 0x20, 0},         {"radius", 2, 0, 0x08, 0},
        {"radius from centre", 2, 0, 0x08, 0x01},
        {"radius as diameter", 2, 0, 0x08, 0x02},
        {"radius from centre as diameter", 2, 0, 0x08, 0x03},
        {"diameter", 4, 0x20, 0x01, 0}, {"angle", 1, 0, 0, 0},
        {"three-point", 8, 0, 0, 0},       {"across", 32, 0, 0, 0},
    };
    std::vector<std::string> shown;
    for (const C_form &form : forms) {
        C_dim_record r = sampleDimRecord({form.name, form.type, form.hv});
        r.ps = form.ps;
        r.radiusForm = form.radiusForm;
        r.frameKind = 0;
        r.toleranced = 0;
        r.upper = r.lower = r.suffix = r.note = C_string();
        r.scaleFactor2 = 0.0;
        r.prefix = 0;
        r.text = "40";
        auto *dimension = new CDIMENSION(r);
        add(dimension);
        C_string sheet;
        dimension->composeDisplayText(sheet, 0);
        const std::string line(sheet.c_str(), sheet.length() - 1);
        shown.push_back(inDxfSigns(line));
        // The translator file writes its own codes for the degree and the square.
        C_string exported;
        dimension->composeExportText(exported);
        std::string translated;
        for (const char c : std::string(exported.c_str(), exported.length() - 1))
            translated += c == '\xF8'   ? std::string("%%d")
                          : c == '\x18' ? std::string("\\U+25A1")
                                        : std::string(1, c);
        EXPECT_EQ(translated, shown.back()) << form.name;
    }
    std::sort(shown.begin(), shown.end());

    const std::string dxf = file("bemassung.dxf");
    ASSERT_EQ(writeDxfFile(dxf.c_str()), 0);
    EXPECT_EQ(dxfTexts(dxf), shown);
}

// A fixed text leaves through dxfout as typed, its point and its comma under either decimal
// sign.
TEST_F(DxfRoundTripTest, AFixedDimensionTextLeavesAsTyped)
{
    const int kept = settings().getDecimalComma();
    for (const int comma : {0, 1}) {
        SCOPED_TRACE(comma);
        newDrawing();
        settings().setDecimalComma(comma);
        for (const char *text : {"ca. 100", "ca, 60"}) {
            C_dim_record r = sampleDimRecord(dimensionKinds[0]);
            r.ps = 0x10;
            r.frameKind = 0;
            r.toleranced = 0;
            r.upper = r.lower = r.suffix = r.note = C_string();
            r.prefix = 0;
            r.text = text;
            add(new CDIMENSION(r));
        }
        const std::string dxf = file("fest.dxf");
        ASSERT_EQ(writeDxfFile(dxf.c_str()), 0);
        EXPECT_EQ(dxfTexts(dxf), std::vector<std::string>({"ca, 60", "ca. 100"}));
    }
    settings().setDecimalComma(kept);
}

// A section through the flange plate as another program draws it, on five layers of its own:
// four cut faces hatched with ANSI31, centre lines, texts and two dimensions, one of a fixed
// text, written by ezdxf.
const char *flangeSection = R"(
doc = ezdxf.new('R2010', setup=True, units=4)
for name, colour, kind in (('Schnitt', 7, 'CONTINUOUS'), ('Schraffur', 3, 'CONTINUOUS'),
                           ('Mittellinien', 1, 'CENTER'), ('Text', 5, 'CONTINUOUS'),
                           ('Bemassung', 6, 'CONTINUOUS')):
    doc.layers.add(name, color=colour, linetype=kind)
msp = doc.modelspace()
x = 220
for a, b in ((100, 105.5), (114.5, 120), (160, 165.5), (174.5, 180)):
    face = [(x, a), (x + 10, a), (x + 10, b), (x, b)]
    msp.add_lwpolyline(face, close=True, dxfattribs={'layer': 'Schnitt'})
    h = msp.add_hatch(dxfattribs={'layer': 'Schraffur'})
    h.set_pattern_fill('ANSI31', scale=0.5)
    h.paths.add_polyline_path(face, is_closed=True)
for y in (110, 140, 170):
    msp.add_line((x - 3, y), (x + 13, y), dxfattribs={'layer': 'Mittellinien'})
msp.add_text('A-A', dxfattribs={'layer': 'Text', 'height': 5}).set_pos((x, 188))
msp.add_text('Kanten gebrochen 0,5x45%%d', dxfattribs={'layer': 'Text', 'height': 2.5}).set_pos((200, 75))
msp.add_linear_dim(base=(x + 5, 184), p1=(x, 180), p2=(x + 10, 180),
                   dxfattribs={'layer': 'Bemassung'}).render()
msp.add_linear_dim(base=(x + 5, 94), p1=(x, 100), p2=(x + 10, 100), text='ca. 10',
                   dxfattribs={'layer': 'Bemassung'}).render()
)";

// What a drawing shows, element by element through its groups, each as described: a dimension as
// the pieces it draws, a text by its characters, layer and colour alone (a field text's box
// comes back as a plain text's), an empty one not at all.
std::vector<std::string> shownElements(C_group &group)
{
    std::vector<std::string> shown;
    C_group_iterator members(&group);
    while (C_geometric *e = members.next()) {
        if (!e->hasDisplayFlag())
            continue;
        if (auto *dimension = dynamic_cast<CDIMENSION *>(e)) {
            C_group pieces;
            dimension->explode(pieces);
            // The signs of the dimension font leave as DXF's codes and come back as the text
            // font's signs.
            for (std::string piece : shownElements(pieces)) {
                for (const auto &[sign, character] :
                     {std::pair('}', '\xD8'), std::pair('|', '\xB0'), std::pair('~', '\xB1')})
                    std::replace(piece.begin(), piece.end(), sign, character);
                shown.push_back(piece);
            }
        } else if (auto *inner = e->asGroup();
                   inner && !dynamic_cast<C_plane *>(e) && !dynamic_cast<C_hatch *>(e)) {
            for (const std::string &member : shownElements(*inner))
                shown.push_back(member);
        } else if (auto *text = dynamic_cast<C_text *>(e)) {
            const C_attributes a = text->getAttributes();
            std::string characters = text->getParams().text.c_str();
            characters.erase(std::remove(characters.begin(), characters.end(), '\n'),
                             characters.end());
            // An empty field of the title block draws nothing and leaves nothing.
            if (!characters.empty())
                shown.push_back("text " + characters + " layer " + std::to_string(a.layer) +
                                " colour " + std::to_string(a.colour));
        } else {
            shown.push_back(described(e));
        }
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

// The rows of the kind.
std::vector<std::string> rowsOf(const std::vector<std::string> &rows, const std::string &kind)
{
    std::vector<std::string> found;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(found),
                 [&kind](const std::string &row) { return row.starts_with(kind + " "); });
    return found;
}

// The sample flange plate, with a section from another program on five layers imported into
// it, leaves through dxfout and comes back through the DXF import: every text with its layer and
// colour (a fixed dimension text "ca. 10" with its point under the decimal comma), every arc
// and circle, every hatch, and every line (a dimension as the lines it draws), on the layers of
// their names. What comes back besides are the centre lines the export draws
// for the axis circles.
TEST_F(DxfRoundTripTest, TheFlangePlateWithAHatchedSectionComesBackFromDxf)
{
    const std::string sample = file("flansch.kvd");
    // The sample takes its title block from the program's own lib/, not the test's installation.
    ASSERT_EQ(std::system(("env -u TOLVIX '" + std::string(TOLVIX_MAKE_SAMPLE_DRAWING) + "' '" + sample + "'")
                              .c_str()),
              0);
    // The sample holds title-block fields and dimensions.
    registerAnnotationElements();
    registerDimensionElements();
    ASSERT_EQ(loadDrawing(sample.c_str(), nullptr), 0);
    // The decimal comma, given back however the test ends.
    const std::unique_ptr<const int, void (*)(const int *)> comma(
        new int(settings().getDecimalComma()), [](const int *kept) {
            settings().setDecimalComma(*kept);
            delete kept;
        });
    settings().setDecimalComma(1);
    const std::string section = file("schnitt.dxf");
    runEzdxf(root, std::string(flangeSection) + "doc.saveas('" + section + "')\n");
    ASSERT_EQ(importInto(section, *database->getRootGroup()), 0);
    const std::vector<std::string> sent = shownElements(*database->getRootGroup());
    ASSERT_EQ(rowsOf(sent, "hatch").size(), 4U);

    const std::string dxf = file("flansch.dxf");
    ASSERT_EQ(writeDxfFile(dxf.c_str()), 0);
    EXPECT_EQ(dxfAuditFindings(dxf), "");
    C_group back;
    ASSERT_EQ(importInto(dxf, back), 0);
    const std::vector<std::string> received = shownElements(back);
    for (const char *kind : {"text", "arc", "hatch"})
        EXPECT_EQ(rowsOf(received, kind), rowsOf(sent, kind)) << kind;
    const std::vector<std::string> sentLines = rowsOf(sent, "line");
    const std::vector<std::string> receivedLines = rowsOf(received, "line");
    std::vector<std::string> missing;
    std::set_difference(sentLines.begin(), sentLines.end(), receivedLines.begin(),
                        receivedLines.end(), std::back_inserter(missing));
    EXPECT_EQ(missing, std::vector<std::string>());
    EXPECT_EQ(receivedLines.size(), sentLines.size() + 10) << "two centre lines a hole";
    const C_layer_table &layers = settings().getLayerTable();
    std::vector<std::string> names;
    for (int layer = 0; layer < C_layer_table::drawingLayerCount; ++layer)
        if (const std::string name = layers.getName(layer).c_str(); !name.empty())
            names.push_back(name);
    for (const char *name : {"Schnitt", "Schraffur", "Mittellinien", "Text", "Bemassung"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

} // namespace
