#include "elements/centre_cross.h"

#include "elements/line.h"

namespace {

// The arms reach this many semi-axes from the centre.
constexpr double armFactor = 1.3;

// The points centre + (dx, dy) of the four offsets, turned about the centre by angle.
std::array<C_point, 4> turnedAbout(const C_point &centre, double angle,
                                   const std::array<C_point, 4> &offsets)
{
    C_matrix rotation;
    rotation.setRotationAbout(centre, angle);
    std::array<C_point, 4> points;
    for (size_t i = 0; i < offsets.size(); ++i)
        points[i] = rotation.transform(centre + offsets[i]);
    return points;
}

} // namespace

std::array<C_point, 4> centreCrossEnds(const C_point &centre, double a, double b, double angle)
{
    const double x = armFactor * a, y = armFactor * b;
    return turnedAbout(centre, angle, {C_point(-x, 0.0), C_point(x, 0.0), C_point(0.0, y),
                                       C_point(0.0, -y)});
}

std::array<C_point, 4> centreCrossEnds(const C_point &centre, double radius, double angle)
{
    return centreCrossEnds(centre, radius, radius, angle);
}

std::array<C_point, 4> turnedAxisPoints(const C_point &centre, double a, double b, double angle)
{
    return turnedAbout(centre, angle, {C_point(a, 0.0), C_point(0.0, b), C_point(-a, 0.0),
                                       C_point(0.0, -b)});
}

C_pen_record centreCrossPen(const C_attr_geometric &element)
{
    C_pen_record pen = penRecordOf(element.getAttributes());
    pen.pen = 1;
    pen.lineType = 2;
    element.chooseColor(pen);
    return pen;
}

void drawCentreCross(C_display *display, const C_point &centre, const std::array<C_point, 4> &ends,
                     const C_pen_record &pen, T_drawmode mode)
{
    for (const C_point &end : ends)
        display->segment(C_line_geometry(centre, end), pen, mode);
}

void storeCentreLines(C_outstream &out, const std::array<C_point, 4> &ends, uint8_t colour)
{
    for (const C_line_geometry &g :
         {C_line_geometry(ends[1], ends[0]), C_line_geometry(ends[2], ends[3])}) {
        CLINE line(g);
        line.assignPen(1);
        line.assignLineType(2);
        line.C_attr_geometric::setColor(colour);
        line.store(out);
    }
}
