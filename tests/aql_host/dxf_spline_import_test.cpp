#include "dxf_import_fixture.h"

#include "annotation/hatch.h"
#include "database/plane.h"
#include "elements/line.h"
#include "elements/spline.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

using T_curve = std::vector<C_point>;

// How far from another program's evaluation a curve may lie, in millimetres.
constexpr double curveTolerance = 0.01;

// The distance of p from the polyline through the points.
double distanceToPolyline(const C_point &p, const T_curve &polyline)
{
    double nearest = p.distance(polyline.front());
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        const C_point a = polyline[i - 1];
        const C_point along = polyline[i] - a;
        const double length = along.dot(along);
        const double share = length > 0 ? std::clamp((p - a).dot(along) / length, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, p.distance(a + along * share));
    }
    return nearest;
}

// How far apart the spline and the curve lie at the most: each point of the curve from the
// spline, and points along each segment of the spline from the curve.
double apart(C_spline &spline, const T_curve &curve)
{
    double farthest = 0;
    for (const C_point &p : curve)
        farthest = std::max(farthest, spline.distance(p));
    for (int i = 0; i < spline.segmentCount(); ++i)
        for (int k = 0; k <= 16; ++k)
            farthest = std::max(farthest, distanceToPolyline(spline.pointAt(k / 16.0, i), curve));
    return farthest;
}

// How far apart the lines and the curve lie at the most: each point of the curve from the
// nearest line, and points along each line from the curve.
double apart(const std::vector<C_line_geometry> &lines, const T_curve &curve)
{
    double farthest = 0;
    for (const C_point &p : curve) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const C_line_geometry &line : lines)
            nearest = std::min(nearest, distanceToPolyline(p, {line.p1, line.p2}));
        farthest = std::max(farthest, nearest);
    }
    for (const C_line_geometry &line : lines)
        for (int k = 0; k <= 4; ++k)
            farthest = std::max(farthest,
                                distanceToPolyline(line.p1 + (line.p2 - line.p1) * (k / 4.0), curve));
    return farthest;
}

// The curves of the splines and of the spline edges of the hatches in the file, each as ezdxf
// evaluates it: its points flattened to within 0.0001 mm of the curve.
std::vector<T_curve> ezdxfCurves(const std::filesystem::path &folder, const std::string &dxf)
{
    std::istringstream lines(runEzdxf(folder, "doc = ezdxf.readfile('" + dxf + "')\n" + R"(
for e in doc.modelspace():
    tools = []
    if e.dxftype() == 'SPLINE':
        tools = [e.construction_tool()]
    elif e.dxftype() == 'HATCH':
        tools = [edge.construction_tool() for path in e.paths for edge in getattr(path, 'edges', [])
                 if edge.type == 4]
    for tool in tools:
        print(' '.join('%.9f %.9f' % (p.x, p.y) for p in tool.flattening(0.0001, 8)))
)"));
    std::vector<T_curve> curves;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream numbers(line);
        T_curve &curve = curves.emplace_back();
        for (double x = 0, y = 0; numbers >> x >> y;)
            curve.emplace_back(x, y);
    }
    return curves;
}

class DxfSplineImport : public DxfImportTest
{
protected:
    // Imports the drawing ezdxf makes of the statements and answers the curves ezdxf evaluates
    // from the same file.
    std::vector<T_curve> importForeign(const std::string &statements)
    {
        import(foreignDxf(statements));
        return ezdxfCurves(root, (root / "foreign.dxf").string());
    }
};

// A spline arrives as the curve its own knots and weights describe, as another program evaluates
// it: uniform and non-uniform knots, Bezier pieces, weights, a degree above 3 and a closed
// periodic spline, whose knots do not clamp its ends.
TEST_F(DxfSplineImport, SplinesFollowTheirKnotsAndWeights)
{
    const std::string points5 = "[(0, 0), (20, 40), (50, -10), (80, 30), (100, 0)]";
    const std::string points7 =
        "[(0, 0), (10, 30), (30, 40), (50, 0), (70, -20), (90, 10), (100, 40)]";
    const struct
    {
        const char *name;
        std::string spline;   // a statement that adds it to msp
    } cases[] = {
        {"uniform clamped cubic", "msp.add_open_spline(" + points5 + ", degree=3)"},
        {"degree 2", "msp.add_open_spline(" + points5 + ", degree=2)"},
        {"non-uniform knots",
         "msp.add_open_spline(" + points7 + ", degree=3, knots=[0, 0, 0, 0, 0.1, 0.5, 0.6, 1, 1, 1, 1])"},
        {"two Bezier pieces",
         "msp.add_open_spline(" + points7 + ", degree=3, knots=[0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2])"},
        {"rational quarter circle",
         "msp.add_rational_spline([(50, 0), (50, 50), (0, 50)], [1, 0.5 ** 0.5, 1], degree=2)"},
        {"weighted cubic", "msp.add_rational_spline(" + points5 + ", [1, 3, 0.5, 2, 1], degree=3)"},
        {"degree 5", "msp.add_open_spline(" + points7 + ", degree=5)"},
        {"closed periodic",
         "msp.add_spline().set_closed([(0, 0, 0), (20, 40, 0), (50, -10, 0), (80, 30, 0)])"},
    };
    std::string statements;
    for (const auto &c : cases)
        statements += c.spline + "\n";
    const std::vector<T_curve> curves = importForeign(statements);
    std::vector<C_spline *> splines;
    for (C_geometric *e : elements())
        if (auto *spline = dynamic_cast<C_spline *>(e))
            splines.push_back(spline);
    ASSERT_EQ(curves.size(), std::size(cases));
    ASSERT_EQ(splines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_LE(apart(*splines[i], curves[i]), curveTolerance) << cases[i].name;
}

// A hatch bounded by a spline edge and a line is filled, or hatched, inside the curve the edge's
// knots and weights describe: its boundary holds the line and lines along that curve.
TEST_F(DxfSplineImport, ASplineEdgeBoundsItsHatch)
{
    const char *edges = "p = h.paths.add_edge_path()\n"
                        "p.add_spline(control_points=[(50, 0), (60, 30), (80, 30), (90, 0)], "
                        "knot_values=[0, 0, 0, 0, 1, 1, 1, 1]%s)\n"
                        "p.add_line((90, 0), (50, 0))\n";
    const struct
    {
        const char *name;
        bool solid;
        const char *weights;
    } cases[] = {
        {"solid", true, ""},
        {"lines", false, ""},
        {"solid, rational edge", true, ", weights=[1, 3, 3, 1]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        char path[400];
        std::snprintf(path, sizeof path, edges, c.weights);
        const std::vector<T_curve> curves =
            importForeign(std::string("h = msp.add_hatch(color=3)\n") +
                          (c.solid ? "" : "h.set_pattern_fill('ANSI31', scale=0.5)\n") + path);
        ASSERT_EQ(curves.size(), 1U);
        std::vector<C_group *> areas;
        for (C_geometric *e : elements())
            if (dynamic_cast<C_plane *>(e) || dynamic_cast<C_hatch *>(e))
                areas.push_back(dynamic_cast<C_group *>(e));
        ASSERT_EQ(areas.size(), 1U);
        std::vector<C_line_geometry> along;
        bool base = false;
        C_group_iterator members(areas.front());
        while (C_geometric *member = members.next()) {
            auto *line = dynamic_cast<CLINE *>(member);
            ASSERT_TRUE(line) << shape(member);
            const C_line_geometry &g = line->getGeometry();
            if (g.p1.y == 0 && g.p2.y == 0 && std::abs(g.p1.x - g.p2.x) == 40)
                base = true;
            else
                along.push_back(g);
        }
        EXPECT_TRUE(base);
        EXPECT_LE(apart(along, curves.front()), curveTolerance);
    }
}

} // namespace
