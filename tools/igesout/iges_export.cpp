#include "iges_export.h"
#include "export_drawing.h"

#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IGESGeom_ConicArc.hxx>
#include <IGESGeom_TransformationMatrix.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int igesMode = 3;   // the output mode of the drawing files for the export

bool isFinite(const C_point &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

gp_Pnt pointOf(const C_point &p)
{
    return gp_Pnt(p.x, p.y, 0.0);
}

// The plane of the drawing, its first axis along x.
gp_Ax2 planeAt(const C_point &centre, double axisAngle)
{
    return gp_Ax2(pointOf(centre), gp::DZ(), gp_Dir(std::cos(axisAngle), std::sin(axisAngle), 0.0));
}

// The counter-clockwise part of a closed curve from the parameter start over span; the whole
// curve for a full span.
Handle(Geom_Curve) sweepOf(const Handle(Geom_Curve) &curve, double start, double span)
{
    if (isFullSpan(span))
        return curve;
    normalizeSweep(start, span);
    return new Geom_TrimmedCurve(curve, start, start + span);
}

Handle(Standard_Transient) lineCurve(CLINE &line)
{
    const C_line_geometry &g = line.getGeometry();
    if (!isFinite(g.p1) || !isFinite(g.p2) || g.p1 == g.p2)
        return {};
    return Handle(Standard_Transient)(GC_MakeSegment(pointOf(g.p1), pointOf(g.p2)).Value());
}

Handle(Standard_Transient) arcCurve(CARC &arc)
{
    const C_arc_geometry &g = arc.getGeometry();
    if (!isFinite(g.cp) || !(std::isfinite(g.rad) && g.rad > 0.0) || !std::isfinite(g.start) ||
        !std::isfinite(g.span))
        return {};
    return sweepOf(new Geom_Circle(planeAt(g.cp, 0.0), g.rad), g.start, g.span);
}

bool isFiniteEllipse(const C_ellipse_geometry &g)
{
    return isFinite(g.cp) && std::isfinite(g.a) && g.b > 0.0 && std::isfinite(g.ang) &&
           std::isfinite(g.start) && std::isfinite(g.span);
}

// An elliptic arc; a full ellipse is no curve of its own here but the conic of ellipseEntity.
Handle(Standard_Transient) ellipseArcCurve(const C_ellipse_geometry &g)
{
    return sweepOf(new Geom_Ellipse(planeAt(g.cp, g.ang), g.a, g.b), g.start, g.span);
}

// The full ellipse as a closed conic arc (104): x^2 / a^2 + y^2 / b^2 = 1 from (a, 0) round to
// it, placed by a transformation matrix. The writer would make a rational B-spline of it, which
// reads back as no ellipse.
Handle(IGESData_IGESEntity) fullEllipseEntity(const C_ellipse_geometry &g)
{
    Handle(IGESGeom_ConicArc) conic = new IGESGeom_ConicArc;
    conic->Init(1.0 / (g.a * g.a), 0.0, 1.0 / (g.b * g.b), 0.0, 0.0, -1.0, 0.0, gp_XY(g.a, 0.0),
                gp_XY(g.a, 0.0));
    const double c = std::cos(g.ang), s = std::sin(g.ang);
    const double rows[3][4] = {{c, -s, 0.0, g.cp.x}, {s, c, 0.0, g.cp.y}, {0.0, 0.0, 1.0, 0.0}};
    Handle(TColStd_HArray2OfReal) values = new TColStd_HArray2OfReal(1, 3, 1, 4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            values->SetValue(i + 1, j + 1, rows[i][j]);
    Handle(IGESGeom_TransformationMatrix) placement = new IGESGeom_TransformationMatrix;
    placement->Init(values);
    conic->InitTransf(placement);
    return conic;
}

// A cubic B-spline of the spline's Bezier pieces: its knots clamp the curve at its ends and join
// the pieces at the whole numbers.
Handle(Standard_Transient) splineCurve(C_spline &spline)
{
    const std::vector<C_point> controls = bezierControlPoints(spline.getCurve());
    if (controls.empty())
        return {};
    TColgp_Array1OfPnt poles(1, static_cast<int>(controls.size()));
    for (size_t i = 0; i < controls.size(); ++i) {
        if (!isFinite(controls[i]))
            return {};
        poles.SetValue(static_cast<int>(i) + 1, pointOf(controls[i]));
    }
    const int segments = spline.getCurve().segmentCount();
    TColStd_Array1OfReal knots(1, segments + 1);
    TColStd_Array1OfInteger multiplicities(1, segments + 1);
    for (int i = 0; i <= segments; ++i) {
        knots.SetValue(i + 1, i);
        multiplicities.SetValue(i + 1, i == 0 || i == segments ? 4 : 3);
    }
    return new Geom_BSplineCurve(poles, knots, multiplicities, 3);
}

// The IGES curve of an element: null for the elements that are no curve.
Handle(Standard_Transient) curveOf(C_attr_geometric &element)
{
    if (auto *line = dynamic_cast<CLINE *>(&element))
        return lineCurve(*line);
    if (auto *arc = dynamic_cast<CARC *>(&element))
        return arcCurve(*arc);
    if (auto *spline = dynamic_cast<C_spline *>(&element))
        return splineCurve(*spline);
    return {};
}

// The element as IGES: a point as the vertex of a shape, a full ellipse as its conic, a curve
// as what the writer makes of it.
void addElement(IGESControl_Writer &writer, C_attr_geometric &element)
{
    if (auto *marker = dynamic_cast<C_point_marker *>(&element)) {
        if (isFinite(marker->getPosition()))
            writer.AddShape(BRepBuilderAPI_MakeVertex(pointOf(marker->getPosition())).Vertex());
    } else if (auto *ellipse = dynamic_cast<CELLIPSE *>(&element)) {
        const C_ellipse_geometry g = majorAxisFirst(ellipse->getGeometry());
        if (!isFiniteEllipse(g))
            return;
        if (isFullSpan(g.span))
            writer.AddEntity(fullEllipseEntity(g));
        else
            writer.AddGeom(ellipseArcCurve(g));
    } else if (const Handle(Standard_Transient) curve = curveOf(element); !curve.IsNull()) {
        writer.AddGeom(curve);
    }
}

bool writeIges(const C_group &root, const char *target)
{
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 0);
    forEachExportElement<T_area_walk::boundaries>(root, [&writer](C_attr_geometric &e) {
        // A curve that OpenCASCADE refuses is left out; the others are written all the same.
        try {
            addElement(writer, e);
        } catch (const Standard_Failure &) {
        }
    });
    writer.ComputeModel();
    return writer.Write(target);
}

} // namespace

T_iges_export_result convertDrawingToIges(const char *drawingFile, const char *target)
{
    C_export_drawing drawing(drawingFile, igesMode);
    if (!drawing.isLoaded())
        return T_iges_export_result::drawingUnreadable;
    try {
        if (writeIges(drawing.root(), target))
            return T_iges_export_result::written;
    } catch (const Standard_Failure &) {
    }
    return T_iges_export_result::igesNotWritten;
}
