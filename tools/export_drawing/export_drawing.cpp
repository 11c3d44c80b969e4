#include "export_drawing.h"

#include "annotation/annotation_classes.h"
#include "database/drawing_file.h"
#include "dimension/dimension_classes.h"
#include "elements/element_classes.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

C_export_drawing::C_export_drawing(const char *drawingFile, int outputMode)
    : previous(currentDatabase())
{
    registerGeometricElements();
    registerAnnotationElements();
    registerDimensionElements();
    setCurrentDatabase(&database);
    const int kept = settings().getOutputMode();
    settings().setOutputMode(outputMode);
    loaded = loadDrawing(drawingFile, nullptr) == 0;
    settings().setOutputMode(kept);
}

C_export_drawing::~C_export_drawing()
{
    setCurrentDatabase(previous);
}

std::vector<C_point> bezierControlPoints(const C_spline_curve &curve)
{
    const int segments = curve.segmentCount();
    if (segments < 1)
        return {};
    std::vector<C_point> controls{curve.points[0]};
    for (int i = 0; i < segments; ++i) {
        const C_point &p0 = curve.points[3 * i], &t0 = curve.points[3 * i + 1];
        const C_point &t1 = curve.points[3 * i + 2], &p1 = curve.points[3 * i + 3];
        controls.insert(controls.end(), {p0 + t0 / 3, p1 - t1 / 3, p1});
    }
    return controls;
}

C_ellipse_geometry majorAxisFirst(const C_ellipse_geometry &ellipse)
{
    C_ellipse_geometry result = ellipse;
    result.a = std::abs(ellipse.a);
    result.b = std::abs(ellipse.b);
    if (result.b <= result.a)
        return result;
    std::swap(result.a, result.b);
    result.ang = ellipse.ang + std::numbers::pi / 2;
    result.start = ellipse.start - std::numbers::pi / 2;
    return result;
}
