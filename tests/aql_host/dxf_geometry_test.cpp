#include "dxf_import_fixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

namespace {

using T_curve = std::vector<C_point>;

// The place of a curve's samples that lies farthest from every curve of the others, and how far.
struct C_farthest
{
    double distance = 0;
    C_point at;
};

double distanceToSegment(const C_point &p, const C_point &a, const C_point &b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double square = dx * dx + dy * dy;
    const double t =
        square > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / square, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

C_box boxOf(const T_curve &curve)
{
    C_box box('i');
    for (const C_point &p : curve)
        box.extend(C_box(p, p));
    return box;
}

double distanceToBox(const C_point &p, const C_box &b)
{
    return std::hypot(std::max({b.min.x - p.x, 0.0, p.x - b.max.x}),
                      std::max({b.min.y - p.y, 0.0, p.y - b.max.y}));
}

// How far the samples of the curves lie from the others at most: the curves of the others are
// sampled as polylines, looked at nearest box first, and only while a box comes nearer than the
// nearest point found.
C_farthest farthestFrom(const std::vector<T_curve> &curves, const std::vector<T_curve> &others)
{
    std::vector<C_box> boxes;
    for (const T_curve &other : others)
        boxes.push_back(boxOf(other));
    C_farthest farthest;
    for (const T_curve &curve : curves)
        for (const C_point &p : curve) {
            std::vector<std::pair<double, std::size_t>> byBox;
            for (std::size_t i = 0; i < others.size(); ++i)
                byBox.emplace_back(distanceToBox(p, boxes[i]), i);
            std::sort(byBox.begin(), byBox.end());
            double nearest = std::numeric_limits<double>::infinity();
            for (const auto &[boxDistance, i] : byBox) {
                if (boxDistance >= nearest)
                    break;
                const T_curve &other = others[i];
                for (std::size_t j = 0; j < other.size(); ++j) {
                    const C_point &next = other[std::min(j + 1, other.size() - 1)];
                    nearest = std::min(nearest, distanceToSegment(p, other[j], next));
                }
            }
            if (nearest > farthest.distance)
                farthest = {nearest, p};
        }
    return farthest;
}

// Points along a sweep of a full turn or less, so finely that the chords keep far within the
// tolerance of the comparison on curves of a drawing's size.
template <typename T_point_at> T_curve sampled(double start, double span, T_point_at pointAt)
{
    if (isFullSpan(span))
        span = fullTurn;
    const int steps = std::max(8, static_cast<int>(std::ceil(std::abs(span) / fullTurn * 720)));
    T_curve curve;
    for (int i = 0; i <= steps; ++i)
        curve.push_back(pointAt(start + span * i / steps));
    return curve;
}

// A drawing that ezdxf writes: its DXF version, and the Python statements that add to its
// model space msp.
struct C_foreign_drawing
{
    const char *name;
    const char *version;
    std::string statements;
};

// A drawing as ezdxf wrote it, and ezdxf's own evaluation of what the file holds.
struct C_evaluated_drawing
{
    std::string dxf;
    std::vector<T_curve> curves;
};

class DxfGeometryTest : public DxfImportTest
{
protected:
    // The DXF drawings in millimetres that ezdxf writes, in one run, and for each its curves as
    // ezdxf evaluates them from the file: of each entity, inserts and arrays of inserts resolved
    // into their parts, and a wide polyline's bands as their outlines.
    std::vector<C_evaluated_drawing>
    writtenByEzdxf(const std::vector<C_foreign_drawing> &drawings) const
    {
        std::string script = R"(
from ezdxf import path
from ezdxf.entities.polyline import DXFVertex
from ezdxf.render.trace import TraceBuilder
def show(points):
    print(' '.join('%.9f %.9f' % (p.x, p.y) for p in points))
def evaluate(e):
    kind = e.dxftype()
    if kind == 'INSERT':
        for copy in e.multi_insert():
            for part in copy.virtual_entities():
                evaluate(part)
        return
    if kind == 'POLYLINE' and e.dxf.flags & e.SPLINE_FIT_VERTICES_ADDED:
        # ezdxf draws the frame of a spline-fit polyline as well; its curve is the rest.
        show(v.dxf.location for v in e.vertices
             if not v.dxf.flags & DXFVertex.SPLINE_FRAME_CONTROL_POINT)
        return
    show(path.make_path(e).flattening(0.0005))
    if kind == 'POLYLINE' and e.has_width:
        bands = TraceBuilder.from_polyline(e, segments=8192)
        for outline in bands.polygons_wcs(e.ocs(), e.dxf.elevation.z):
            show(list(outline) + [outline[0]])
)";
        std::vector<std::filesystem::path> files;
        for (const C_foreign_drawing &drawing : drawings) {
            files.push_back(root / ("foreign" + std::to_string(files.size()) + ".dxf"));
            script += std::string("doc = ezdxf.new('") + drawing.version + "', units=4)\n" +
                      "msp = doc.modelspace()\n" + drawing.statements + "doc.saveas('" +
                      files.back().string() + "')\nprint('drawing')\nfor e in ezdxf.readfile('" +
                      files.back().string() + "').modelspace():\n    evaluate(e)\n";
        }
        std::vector<C_evaluated_drawing> evaluated;
        std::istringstream lines(runEzdxf(root, script));
        for (std::string line; std::getline(lines, line);) {
            if (line == "drawing") {
                evaluated.push_back({fileText(files.at(evaluated.size())), {}});
                continue;
            }
            std::istringstream numbers(line);
            T_curve curve;
            for (C_point p; numbers >> p.x >> p.y;)
                curve.push_back(p);
            if (!evaluated.empty())
                evaluated.back().curves.push_back(curve);
        }
        return evaluated;
    }

    // The curves of the drawing's elements, and of the outlines of its filled areas, sampled;
    // an element of another kind as its description, which no test expects.
    static void sample(C_geometric *e, std::vector<T_curve> &curves,
                       std::vector<std::string> &others)
    {
        if (auto *line = dynamic_cast<CLINE *>(e)) {
            curves.push_back({line->getGeometry().p1, line->getGeometry().p2});
        } else if (auto *arc = dynamic_cast<CARC *>(e)) {
            const C_arc_geometry &g = arc->getGeometry();
            curves.push_back(sampled(g.start, g.span, [&g](double t) {
                return C_point(g.cp.x + g.rad * std::cos(t), g.cp.y + g.rad * std::sin(t));
            }));
        } else if (auto *ellipse = dynamic_cast<CELLIPSE *>(e)) {
            const C_ellipse_geometry &g = ellipse->getGeometry();
            curves.push_back(sampled(g.start, g.span, [&g](double t) { return g.pointAt(t); }));
        } else if (auto *plane = dynamic_cast<C_plane *>(e)) {
            C_group_iterator edges(plane);
            while (C_geometric *edge = edges.next())
                sample(edge, curves, others);
        } else {
            others.push_back(shape(e));
        }
    }
};

// Each drawing's curves lie where ezdxf evaluates the file's entities, within 0.01 mm both ways.
TEST_F(DxfGeometryTest, TheCurvesLieWhereTheFileHasThem)
{
    const std::string blockWithBasePoint =
        "a = doc.blocks.new('A', base_point=(5, 5))\n"
        "a.add_line((5, 5), (25, 5))\n"
        "a.add_circle((10, 12), 3)\n"
        "a.add_arc((20, 10), 4, 30, 200)\n";
    const std::vector<C_foreign_drawing> drawings = {
        {"block with a base point", "R2000",
         blockWithBasePoint + "msp.add_blockref('A', (100, 0))\n"},
        {"block with a base point in R12", "R12",
         blockWithBasePoint + "msp.add_blockref('A', (100, 0), dxfattribs={'rotation': 20})\n"},
        {"nested blocks with base points, turned, mirrored and scaled", "R2013",
         blockWithBasePoint +
             "b = doc.blocks.new('B', base_point=(3, -2))\n"
             "b.add_blockref('A', (10, 0), dxfattribs={'xscale': -1.5, 'yscale': 2, "
             "'rotation': 40})\n"
             "b.add_line((3, -2), (0, 8))\n"
             "msp.add_blockref('B', (50, 50), dxfattribs={'yscale': -1, 'rotation': 15})\n"},
        {"array of inserts, turned", "R2000",
         blockWithBasePoint + "msp.add_blockref('A', (0, 0), dxfattribs={'rotation': 10})"
                              ".grid(size=(4, 3), spacing=(15, 20))\n"},
        {"array of inserts, scaled, seen from below, in R12", "R12",
         blockWithBasePoint +
             "msp.add_blockref('A', (10, 0), dxfattribs={'xscale': 0.5, 'yscale': 0.5, "
             "'extrusion': (0, 0, -1)}).grid(size=(5, 2), spacing=(12, 30))\n"},
        {"elliptic arc seen from below", "R2007",
         "msp.add_ellipse((30, 20), major_axis=(20, 0), ratio=0.5, start_param=0, "
         "end_param=4.71238898038469, dxfattribs={'extrusion': (0, 0, -1)})\n"},
        {"elliptic arc seen from below in a mirrored insert", "R2010",
         "e = doc.blocks.new('E')\n"
         "e.add_ellipse((5, 2), major_axis=(16, 12), ratio=0.4, start_param=0.5, end_param=4, "
         "dxfattribs={'extrusion': (0, 0, -1)})\n"
         "msp.add_blockref('E', (40, 0), dxfattribs={'xscale': -1, 'rotation': 25})\n"},
        {"polyline fitted to a spline", "R2000",
         "from ezdxf.math import BSpline\n"
         "frame = [(0, 0), (10, 20), (30, -10), (45, 15), (60, 0)]\n"
         "fitted = list(BSpline(frame, order=4).approximate(23))\n"
         "p = msp.add_polyline2d(frame + [(v.x, v.y) for v in fitted], "
         "dxfattribs={'flags': 4})\n"
         "for i, v in enumerate(p.vertices):\n"
         "    v.dxf.flags = 16 if i < len(frame) else 8\n"},
        {"polyline with default widths", "R12",
         "p = msp.add_polyline2d([(0, 0), (20, 0), (20, 10), (40, 10)], "
         "dxfattribs={'default_start_width': 2, 'default_end_width': 1})\n"
         "p.vertices[1].dxf.start_width = 3\n"
         "p.vertices[1].dxf.end_width = 3\n"
         "p.vertices[1].dxf.bulge = 0.5\n"},
    };
    const std::vector<C_evaluated_drawing> evaluated = writtenByEzdxf(drawings);
    ASSERT_EQ(evaluated.size(), drawings.size());
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        SCOPED_TRACE(drawings[i].name);
        newDrawing();
        import(evaluated[i].dxf);
        const std::vector<T_curve> &expected = evaluated[i].curves;
        std::vector<T_curve> drawn;
        std::vector<std::string> others;
        for (C_geometric *e : elements())
            sample(e, drawn, others);
        EXPECT_EQ(others, std::vector<std::string>());
        ASSERT_FALSE(expected.empty());
        const C_farthest missed = farthestFrom(expected, drawn);
        EXPECT_LE(missed.distance, 0.01) << "nothing drawn near " << missed.at.x << " "
                                         << missed.at.y;
        const C_farthest astray = farthestFrom(drawn, expected);
        EXPECT_LE(astray.distance, 0.01) << "drawn where the file has nothing: " << astray.at.x
                                         << " " << astray.at.y;
    }
}

} // namespace
