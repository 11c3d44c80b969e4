#include "iges_export.h"
#include "export_drawing.h"
#include "iges_looks.h"

#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "foundation/streams.h"
#include "settings/palette.h"

#include <GC_MakeSegment.hxx>
#include <GeomToIGES_GeomCurve.hxx>
#include <GeomToIGES_GeomPoint.hxx>
#include <Geom_CartesianPoint.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IGESData_LevelListEntity.hxx>
#include <IGESData_IGESWriter.hxx>
#include <IGESGeom_ConicArc.hxx>
#include <IGESGeom_Point.hxx>
#include <IGESGraph_Color.hxx>
#include <IGESGraph_LineFontDefPattern.hxx>
#include <IGESGeom_TransformationMatrix.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESSelect_WorkLibrary.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray2OfReal.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <vector>

namespace {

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

Handle(Geom_Curve) lineCurve(CLINE &line)
{
    const C_line_geometry &g = line.getGeometry();
    if (!isFinite(g.p1) || !isFinite(g.p2) || g.p1 == g.p2)
        return {};
    return Handle(Geom_Curve)(GC_MakeSegment(pointOf(g.p1), pointOf(g.p2)).Value());
}

Handle(Geom_Curve) arcCurve(CARC &arc)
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
Handle(Geom_Curve) ellipseArcCurve(const C_ellipse_geometry &g)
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
Handle(Geom_Curve) splineCurve(C_spline &spline)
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
Handle(Geom_Curve) curveOf(C_attr_geometric &element)
{
    if (auto *line = dynamic_cast<CLINE *>(&element))
        return lineCurve(*line);
    if (auto *arc = dynamic_cast<CARC *>(&element))
        return arcCurve(*arc);
    if (auto *spline = dynamic_cast<C_spline *>(&element))
        return splineCurve(*spline);
    return {};
}

// The IGES entity of an element: a point, a full ellipse as its conic, a curve as OpenCASCADE
// makes it; null for the elements that are no curve.
Handle(IGESData_IGESEntity) entityOf(C_attr_geometric &element, const GeomToIGES_GeomEntity &model)
{
    if (auto *marker = dynamic_cast<C_point_marker *>(&element)) {
        if (!isFinite(marker->getPosition()))
            return {};
        return Handle(IGESData_IGESEntity)(GeomToIGES_GeomPoint(model).TransferPoint(
            Handle(Geom_CartesianPoint)(new Geom_CartesianPoint(pointOf(marker->getPosition())))));
    }
    Handle(Geom_Curve) curve;
    if (auto *ellipse = dynamic_cast<CELLIPSE *>(&element)) {
        const C_ellipse_geometry g = majorAxisFirst(ellipse->getGeometry());
        if (!isFiniteEllipse(g))
            return {};
        if (isFullSpan(g.span))
            return fullEllipseEntity(g);
        curve = ellipseArcCurve(g);
    } else {
        curve = curveOf(element);
    }
    if (curve.IsNull())
        return {};
    return GeomToIGES_GeomCurve(model).TransferCurve(curve, curve->FirstParameter(),
                                                     curve->LastParameter());
}

// The dashes and gaps of a line type, from a dash on, in millimetres; a dot is a dash of no
// length. The break line goes as a solid line, as it does to DXF; the line types of the library,
// whose strokes IGES cannot describe, are dashed.
std::vector<double> dashesOf(int lineType)
{
    switch (lineType) {
    case 3:
        return {1.0};
    case 2:
        return {6.0, 1.5, 0.0, 1.5};
    case 61:
        return {6.0, 1.5, 0.0, 1.5, 0.0, 1.5};
    default:
        return {4.0, 3.0};
    }
}

// The looks of the elements in their directory entries, each definition written once.
class C_iges_looks
{
public:
    void apply(const Handle(IGESData_IGESEntity) &entity, C_attr_geometric &element)
    {
        const C_attributes look = element.getAttributes();
        give(*entity, look);
        given.emplace_back(entity, look);
    }

    // The writer's correction of the model clears the directory entries of conic arcs: they
    // are given again.
    void applyAgain()
    {
        for (const auto &[entity, look] : given)
            give(*entity, look);
    }

private:
    std::map<int, Handle(IGESGraph_Color)> colours;
    std::map<int, Handle(IGESGraph_LineFontDefPattern)> lineFonts;
    // The elements of a dimension live only while it is walked: their looks are kept.
    std::vector<std::pair<Handle(IGESData_IGESEntity), C_attributes>> given;

    void give(IGESData_IGESEntity &entity, const C_attributes &look)
    {
        entity.InitLevel(nullptr, look.layer);
        entity.InitColor(colour(look.colour));
        if (look.lineType == 0)
            entity.InitLineFont(nullptr, static_cast<int>(T_iges_pattern::solid));
        else
            entity.InitLineFont(lineFont(look.lineType));
    }

    static void label(IGESData_IGESEntity &definition, int number)
    {
        definition.SetLabel(new TCollection_HAsciiString(igesOwnLabel), number);
    }

    // The definition in the colour's screen shade, in percent of red, green and blue.
    Handle(IGESGraph_Color) colour(int number)
    {
        Handle(IGESGraph_Color) &definition = colours[number];
        if (definition.IsNull()) {
            const long rgb = std::strtol(defaultScreenColourName(number) + 1, nullptr, 16);
            const auto percent = [rgb](int shift) { return ((rgb >> shift) & 0xff) / 2.55; };
            definition = new IGESGraph_Color;
            definition->Init(percent(16), percent(8), percent(0), nullptr);
            label(*definition, number);
        }
        return definition;
    }

    // Its display pattern has a bit for each segment, the last segment the lowest: the dashes
    // are shown, the gaps not.
    Handle(IGESGraph_LineFontDefPattern) lineFont(int number)
    {
        Handle(IGESGraph_LineFontDefPattern) &definition = lineFonts[number];
        if (definition.IsNull()) {
            const std::vector<double> dashes = dashesOf(number);
            const int count = static_cast<int>(dashes.size());
            Handle(TColStd_HArray1OfReal) lengths = new TColStd_HArray1OfReal(1, count);
            unsigned shown = 0;
            for (int i = 0; i < count; ++i) {
                lengths->SetValue(i + 1, dashes[static_cast<size_t>(i)]);
                shown = shown << 1 | (i % 2 == 0 ? 1u : 0u);
            }
            char pattern[16];
            std::snprintf(pattern, sizeof pattern, "%X", shown);
            definition = new IGESGraph_LineFontDefPattern;
            definition->Init(lengths, new TCollection_HAsciiString(pattern));
            label(*definition, number);
        }
        return definition;
    }
};

// The entities of the drawing's curves and points, in their looks; how many were written.
int addElements(IGESControl_Writer &writer, const C_group &root, C_iges_looks &looks)
{
    GeomToIGES_GeomEntity model;
    model.SetModel(writer.Model());
    model.SetUnit(1.0);
    int count = 0;
    forEachExportElement<T_area_walk::boundaries>(root, [&](C_attr_geometric &e) {
        // A curve that OpenCASCADE refuses is left out; the others are written all the same.
        try {
            const Handle(IGESData_IGESEntity) entity = entityOf(e, model);
            if (entity.IsNull())
                return;
            looks.apply(entity, e);
            writer.AddEntity(entity);
            ++count;
        } catch (const Standard_Failure &) {
        }
    });
    return count;
}

// The writer refuses a model without entities: its start, global and terminate sections are
// written all the same.
bool printEmptyIges(IGESControl_Writer &writer, std::ostream &out)
{
    IGESData_IGESWriter sections(writer.Model());
    sections.SendModel(IGESSelect_WorkLibrary::DefineProtocol());
    return sections.Print(out);
}

// The model into the file at path, and whether all of it arrived there.
T_save_result printIges(IGESControl_Writer &writer, bool empty, const char *path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return T_save_result::notCreated;
    bool printed = false;
    try {
        printed = empty ? printEmptyIges(writer, out) : writer.Write(out);
    } catch (const Standard_Failure &) {
    }
    out.close();
    if (out.fail())
        return T_save_result::writeFailed;
    return printed ? T_save_result::saved : T_save_result::refused;
}

} // namespace

T_iges_export_result writeIgesFile(const C_group &root, const char *target)
{
    try {
        IGESControl_Controller::Init();
        IGESControl_Writer writer("MM", 0);
        C_iges_looks looks;
        const int count = addElements(writer, root, looks);
        writer.ComputeModel();
        looks.applyAgain();
        const auto print = [&](const char *path) { return printIges(writer, count == 0, path); };
        if (replaceWithWritten(target, print, false) != T_save_result::saved)
            return T_iges_export_result::igesNotWritten;
        return count == 0 ? T_iges_export_result::writtenEmpty : T_iges_export_result::written;
    } catch (const Standard_Failure &) {
        return T_iges_export_result::igesNotWritten;
    }
}

T_iges_export_result convertDrawingToIges(const char *drawingFile, const char *target)
{
    C_export_drawing drawing(drawingFile, T_output_mode::iges);
    if (drawing.copyError() != 0) {
        errno = drawing.copyError();
        return T_iges_export_result::igesNotWritten;
    }
    if (!drawing.isLoaded())
        return T_iges_export_result::drawingUnreadable;
    return writeIgesFile(drawing.root(), target);
}
