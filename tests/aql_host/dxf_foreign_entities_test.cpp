#include "dxf_text.h"
#include "dxf_import_fixture.h"

#include "annotation/hatch.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <algorithm>

namespace {

using Rows = std::vector<std::string>;

// The start points of the edges of a filled area, in the order of its outline from its lowest
// left corner.
std::string corners(C_plane *plane)
{
    std::vector<std::pair<double, double>> starts;
    C_group_iterator members(plane);
    while (C_geometric *member = members.next()) {
        auto *line = dynamic_cast<CLINE *>(member);
        if (!line)
            return "not a line";
        starts.emplace_back(line->getGeometry().p1.x, line->getGeometry().p1.y);
    }
    std::rotate(starts.begin(), std::min_element(starts.begin(), starts.end()), starts.end());
    std::string text;
    for (const auto &[x, y] : starts) {
        char corner[60];
        std::snprintf(corner, sizeof corner, "%s%g %g", text.empty() ? "" : ", ", x, y);
        text += corner;
    }
    return text;
}

class DxfForeignEntities : public DxfImportTest
{
protected:
    std::vector<C_plane *> planes() const { return elementsOf<C_plane>(); }
};

// The corners come in the file's order first, second, fourth, third; the area is filled in the
// fill colour of its colour number less one.
TEST_F(DxfForeignEntities, SolidsAndTracesArriveAsFilledAreasOfTheirCorners)
{
    const struct
    {
        const char *name;
        const char *entity;
        const char *x3, *y3, *x4, *y4;
        const char *corners;   // of the filled area, "" for none
    } cases[] = {
        {"quad", "SOLID", "0", "5", "10", "5", "0 0, 10 0, 10 5, 0 5"},
        {"trace", "TRACE", "0", "5", "10", "5", "0 0, 10 0, 10 5, 0 5"},
        {"triangle with its third corner twice", "SOLID", "5", "5", "5", "5", "0 0, 10 0, 5 5"},
        {"triangle with its first corner twice", "SOLID", "5", "5", "0", "0", "0 0, 10 0, 5 5"},
        {"corners on two points only", "SOLID", "10", "0", "10", "0", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        import(dxfLines({"0",  "SECTION", "2",  "ENTITIES", "0",  c.entity, "8",  "0",
                         "62", "4",       "10", "0",        "20", "0",      "11", "10",
                         "21", "0",       "12", c.x3,       "22", c.y3,     "13", c.x4,
                         "23", c.y4,      "0",  "ENDSEC",   "0",  "EOF"}));
        const std::vector<C_plane *> found = planes();
        if (*c.corners == '\0') {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1U);
        EXPECT_EQ(corners(found.front()), c.corners);
        EXPECT_EQ(found.front()->getFillColor(), 3);
    }
}

// Every closed filled arrowhead of another program, as a dimension's or a leader's block places
// it, is an insert of a block holding a SOLID.
TEST_F(DxfForeignEntities, TheFilledArrowheadsOfAForeignDrawingArrive)
{
    import(foreignDxf("from ezdxf.render.arrows import ARROWS\n"
                      "for tip, turn in (((0, 10), 180), ((50, 10), 0)):\n"
                      "    msp.add_arrow_blockref(ARROWS.closed_filled, tip, size=0.25, "
                      "rotation=turn, dxfattribs={'color': 5})"));
    const std::vector<C_plane *> arrowheads = planes();
    ASSERT_EQ(arrowheads.size(), 2U);
    std::vector<double> tips;
    for (C_plane *arrowhead : arrowheads) {
        C_box box;
        arrowhead->recomputeBox();
        arrowhead->getBox(box);
        EXPECT_NEAR((box.min.y + box.max.y) / 2, 10.0, 1e-9);
        EXPECT_NEAR(box.max.x - box.min.x, 0.25, 1e-9);
        tips.push_back(box.min.x < 25 ? box.min.x : box.max.x);
        EXPECT_EQ(arrowhead->getFillColor(), 4);
    }
    std::sort(tips.begin(), tips.end());
    EXPECT_NEAR(tips.front(), 0.0, 1e-9);
    EXPECT_NEAR(tips.back(), 50.0, 1e-9);
}

// A POINT is a named point without a name, also where an insert places it; the points of the
// layer "Defpoints" are the measured points of dimensions and stay out.
TEST_F(DxfForeignEntities, PointsArriveAsNamedPoints)
{
    import(dxfLines({"0",  "SECTION", "2",  "BLOCKS",   "0",  "BLOCK",     "2",  "B",
                     "70", "0",       "10", "0",        "20", "0",         "0",  "POINT",
                     "8",  "0",       "10", "1",        "20", "1",         "0",  "POINT",
                     "8",  "DEFPOINTS", "10", "2",      "20", "2",         "0",  "ENDBLK",
                     "0",  "ENDSEC",  "0",  "SECTION",  "2",  "ENTITIES",  "0",  "POINT",
                     "8",  "marks",   "62", "2",        "10", "3",         "20", "4",
                     "0",  "POINT",   "8",  "Defpoints", "10", "5",        "20", "5",
                     "0",  "INSERT",  "8",  "marks",    "2",  "B",         "10", "10",
                     "20", "0",       "41", "2",        "42", "2",         "0",  "ENDSEC",
                     "0",  "EOF"}));
    std::vector<std::string> points;
    for (C_geometric *e : elements()) {
        auto *marker = dynamic_cast<C_point_marker *>(e);
        ASSERT_TRUE(marker) << shape(e);
        C_point at;
        marker->significantPoint(at);
        const C_attributes a = marker->getAttributes();
        points.push_back(std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) + " " +
                         settings().getLayerTable().getName(a.layer).c_str() + " pen " +
                         std::to_string(a.pen));
        EXPECT_TRUE(marker->getPointName().length() == 0);
    }
    EXPECT_EQ(points, Rows({"3 4 marks pen 2", "12 2 marks pen 7"}));
}

// A segment of a light-weight polyline with a width is a filled area of the band it covers,
// from the constant width or the start and end widths of its first vertex; the segment itself
// stays. An arc's band lies between two arcs about its centre; the band of a polyline seen from
// below lies mirrored as its segment does.
TEST_F(DxfForeignEntities, WidePolylineSegmentsAreFilledBands)
{
    const struct
    {
        const char *name;
        std::vector<const char *> polyline;   // after the layer
        Rows shown;
        Rows band;   // the members of the filled area, sorted; the chain runs either way round
    } cases[] = {
        {"constant width",
         {"90", "2", "43", "2", "10", "0", "20", "0", "10", "10", "20", "0"},
         {"line 0 0 10 0"},
         {"line 0 -1 0 1", "line 0 1 10 1", "line 10 -1 0 -1", "line 10 1 10 -1"}},
        {"tapering from the first vertex, none from the second",
         {"90", "3", "10", "0", "20", "0", "40", "0", "41", "4", "10", "10", "20", "0", "10",
          "20", "20", "0"},
         {"line 0 0 10 0", "line 10 0 20 0"},
         {"line 0 0 10 2", "line 10 -2 0 0", "line 10 2 10 -2"}},
        {"an arc, half a turn to the right of its way",
         {"90", "2", "43", "2", "10", "0", "20", "0", "42", "1", "10", "10", "20", "0"},
         {"arc 5 0 r 5 from 3.142 over 3.142"},
         {"arc 5 0 r 4 from 0 over -3.142", "arc 5 0 r 6 from 3.142 over 3.142",
          "line 1 0 -1 0", "line 11 0 9 0"}},
        {"seen from below",
         {"90", "2", "43", "2", "10", "0", "20", "0", "10", "10", "20", "0", "210", "0", "220",
          "0", "230", "-1"},
         {"line 0 0 -10 0"},
         {"line -10 -1 0 -1", "line -10 1 -10 -1", "line 0 -1 0 1", "line 0 1 -10 1"}},
        {"no width", {"90", "2", "10", "0", "20", "0", "10", "10", "20", "0"},
         {"line 0 0 10 0"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        std::string dxf = dxfLines({"0", "SECTION", "2", "ENTITIES", "0", "LWPOLYLINE", "8", "0"});
        for (const char *line : c.polyline)
            dxf += std::string(line) + "\n";
        import(dxf + dxfLines({"0", "ENDSEC", "0", "EOF"}));
        Rows shown;
        Rows band;
        for (C_geometric *e : elements()) {
            if (auto *plane = dynamic_cast<C_plane *>(e)) {
                C_group_iterator members(plane);
                while (C_geometric *member = members.next())
                    band.push_back(shape(member));
            } else if (e->hasDisplayFlag()) {
                shown.push_back(shape(e));
            }
        }
        std::sort(band.begin(), band.end());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(band, c.band);
    }
}

// Whether a hatch leaves the place about p empty: no line of a hatch of lines passes within
// clearance of it, or a colour area fills it with the background.
bool emptyAt(C_hatch &hatch, const C_point &p, double clearance)
{
    if (hatch.isColourArea()) {
        hatch.generateFills();
        return std::any_of(hatch.getFills().begin(), hatch.getFills().end(), [&p](const auto &fill) {
            C_box box;
            fill->recomputeBox();
            fill->getBox(box);
            return fill->getFillColor() == 0 && box.containsPoint(p);
        });
    }
    hatch.generateLines();
    for (const std::vector<C_line_geometry> &family : hatch.getLines())
        for (const C_line_geometry &line : family) {
            C_point foot;
            CLINE(line).lotPoint(foot, p);
            const bool within = (foot - line.p1).dot(foot - line.p2) <= 0;
            const double distance =
                within ? foot.distance(p) : std::min(line.p1.distance(p), line.p2.distance(p));
            if (distance < clearance)
                return false;
        }
    return true;
}

// A hatch whose boundary holds islands arrives with their holes, solid or of lines: an island
// that is a polyline, or a circle given as one arc edge or as two, with or without the flags
// that mark the outer loop and the outermost islands. The 60 x 60 square stays filled about its
// corner, and the island is empty about its centre.
TEST_F(DxfForeignEntities, HatchIslandsArriveAsHoles)
{
    const char *outer = "h.paths.add_polyline_path([(0, 0), (60, 0), (60, 60), (0, 60)], "
                        "is_closed=True, flags=%d)\n";
    const struct
    {
        const char *name;
        bool solid;
        int outerFlags;
        const char *island;   // statements adding the island to the hatch h
    } cases[] = {
        {"solid, polyline island", true, 1,
         "h.paths.add_polyline_path([(20, 20), (40, 20), (40, 40), (20, 40)], is_closed=True, "
         "flags=16)"},
        {"solid, circle of one arc", true, 1,
         "h.paths.add_edge_path(flags=16).add_arc((30, 30), 10, 0, 360)"},
        {"solid, circle of two arcs, no flags", true, 0,
         "e = h.paths.add_edge_path()\ne.add_arc((30, 30), 10, 0, 180)\n"
         "e.add_arc((30, 30), 10, 180, 360)"},
        {"lines, circle of one arc", false, 1,
         "h.paths.add_edge_path(flags=16).add_arc((30, 30), 10, 0, 360)"},
        {"lines, circle of two arcs, no flags", false, 0,
         "e = h.paths.add_edge_path()\ne.add_arc((30, 30), 10, 0, 180)\n"
         "e.add_arc((30, 30), 10, 180, 360)"},
        {"lines, polyline island", false, 1,
         "h.paths.add_polyline_path([(20, 20), (40, 20), (40, 40), (20, 40)], is_closed=True, "
         "flags=16)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        char outerPath[200];
        std::snprintf(outerPath, sizeof outerPath, outer, c.outerFlags);
        import(foreignDxf(std::string("h = msp.add_hatch(color=3)\n") +
                          (c.solid ? "" : "h.set_pattern_fill('ANSI31', scale=0.5)\n") +
                          outerPath + c.island));
        std::vector<C_hatch *> hatches;
        for (C_geometric *e : elements())
            if (auto *hatch = dynamic_cast<C_hatch *>(e))
                hatches.push_back(hatch);
        EXPECT_EQ(hatches.size(), 1U);
        if (hatches.size() != 1)
            continue;
        C_hatch &hatch = *hatches.front();
        EXPECT_EQ(hatch.isColourArea(), c.solid);
        EXPECT_FALSE(emptyAt(hatch, C_point(10, 10), 5));
        EXPECT_TRUE(emptyAt(hatch, C_point(30, 30), 5));
    }
}

// The kinds of object that other programs draw and dxflib reads little or nothing of, each
// beside a line: a leader is its lines and a filled arrowhead as long as its style's arrows, a
// 3D face its visible edges, an XLINE and a RAY lines across what the drawing covers (a
// twentieth wider, and the construction line's own point with it), an arc-length dimension its
// block. A multileader is its leader lines, dogleg and arrowhead with its text or its block, as
// ezdxf draws it; a feature control frame its cells' texts in boxes in the text height of its
// dimension style, a diameter sign as the program's; a multiline its elements' lines, as ezdxf
// draws them; a wipeout the outline it masks. Nothing is counted as left out.
TEST_F(DxfForeignEntities, ForeignKindsArriveAsWhatTheyDraw)
{
    const struct
    {
        const char *name;
        const char *statements;
        Rows shown;   // sorted, besides the line; empty: more than the line, not checked further
        long leftOut;
    } cases[] = {
        {"leader", "msp.add_leader([(0, 20), (20, 40), (40, 40)])",
         {"line 0 20 20 40", "line 20 40 40 40", "plane of 3 colour 6"}, 0},
        {"leader without arrowhead",
         "msp.add_leader([(0, 20), (20, 40)], dxfattribs={'has_arrowhead': 0})",
         {"line 0 20 20 40"}, 0},
        {"3D face, a triangle with its last edge hidden",
         "msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 0), (10, 10, 0)], "
         "dxfattribs={'invisible': 8})",
         {"line 0 0 10 0", "line 10 0 10 10"}, 0},
        {"xline", "msp.add_xline((10, 10), (1, 1))", {"line -2.5 -2.5 12.5 12.5"}, 0},
        {"ray", "msp.add_ray((10, 10), (-1, 0))", {"line 10 10 -2.5 10"}, 0},
        {"arc dimension",
         "msp.add_arc_dim_3p(base=(30, 30), center=(0, 0), p1=(20, 0), p2=(0, 20)).render()",
         {}, 0},
        {"multileader of a text",
         "from ezdxf.math import Vec2\nfrom ezdxf.render import mleader\n"
         "ml = msp.add_multileader_mtext('Standard')\nml.set_content('Hinweis')\n"
         "ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(0, 0)])\n"
         "ml.build(insert=Vec2(20, 20))",
         {"line 0 0 10 18", "line 10 18 18 18", "plane of 3 colour 6",
          "text 20 13.2 h 4 \"Hinweis\n\" font std"},
         0},
        {"multileader of a block",
         "from ezdxf.math import Vec2\nfrom ezdxf.render import mleader\n"
         "b = doc.blocks.new('MARKE')\nb.add_circle((0, 0), 2)\n"
         "ml = msp.add_multileader_block('Standard')\nml.set_content('MARKE')\n"
         "ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(0, 0)])\n"
         "ml.build(insert=Vec2(20, 20))",
         {"arc 20 20 r 2 from 0 over 7", "line 0 0 10 20", "line 10 20 18 20",
          "plane of 3 colour 6"},
         0},
        {"tolerance",
         "msp.new_entity('TOLERANCE', dxfattribs={'insert': (0, 0), "
         "'content': '{\\\\Fgdt;j}%%v{\\\\Fgdt;n}0.1%%vA^J{\\\\Fgdt;f}%%v0.2', "
         "'dimstyle': 'Standard'})",
         {"line 0 -2.5 0 -7.5", "line 0 -2.5 4.6 -2.5", "line 0 -7.5 6.7 -7.5",
          "line 0 2.5 0 -2.5", "line 15.5 -2.5 15.5 2.5", "line 15.5 -2.5 20.1 -2.5",
          "line 15.5 -2.5 6.7 -2.5", "line 15.5 -7.5 15.5 -2.5", "line 15.5 2.5 15.5 -2.5",
          "line 15.5 2.5 4.6 2.5", "line 20.1 -2.5 20.1 2.5", "line 20.1 2.5 15.5 2.5",
          "line 4.6 -2.5 15.5 -2.5", "line 4.6 -2.5 4.6 2.5", "line 4.6 2.5 0 2.5",
          "line 4.6 2.5 4.6 -2.5", "line 6.7 -2.5 0 -2.5", "line 6.7 -2.5 6.7 -7.5",
          "line 6.7 -7.5 15.5 -7.5", "line 6.7 -7.5 6.7 -2.5", "text 1.25 -3 h 2.5 \"j\n\" font std",
          "text 1.25 -8 h 2.5 \"//\n\" font std", "text 16.75 -3 h 2.5 \"A\n\" font std",
          "text 5.85 -3 h 2.5 \"\xD8" "0.1\n\" font std", "text 7.95 -8 h 2.5 \"0.2\n\" font std"},
         0},
        {"multiline", "msp.add_mline([(0, 0), (10, 0), (10, 10)])",
         {"line 0 -1 11 -1", "line 0 0 10 0", "line 10 0 10 10", "line 11 -1 11 10"}, 0},
        {"wipeout", "msp.add_wipeout([(0, 0), (10, 0), (10, 10)])",
         {"line 0 0 10 0", "line 10 0 10 10", "line 10 10 0 0"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        long leftOut = -1;
        EXPECT_EQ(importDxf(foreignDxf(std::string("msp.add_line((0, 0), (50, 0))\n") +
                                       "doc.header['$DIMASZ'] = 2.5\n" + c.statements),
                            *database->getRootGroup(), {}, nullptr, &leftOut),
                  T_dxf_translation::whole);
        EXPECT_EQ(leftOut, c.leftOut);
        Rows shown;
        for (C_geometric *e : elements())
            if (e->hasDisplayFlag() && shape(e) != "line 0 0 50 0")
                shown.push_back(shape(e));
        std::sort(shown.begin(), shown.end());
        if (c.shown.empty() && c.leftOut == 0)
            EXPECT_GT(shown.size(), 3U) << ::testing::PrintToString(shown);
        else
            EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
