/*
 * Holds line and arc geometry as directed pieces that can be turned round to continue a chain and
 * written out as text. A line keeps its direction in the order of its two points, an arc in the
 * sign of its span. The ends of an arc are computed from centre, radius and angles whenever they
 * are asked for.
 */
#include "modules/sheet_metal/sheet_metal_pieces.h"

#include "foundation/format_ring.h"
#include "foundation/numeric.h"

#include <cmath>

namespace {

C_point pointAt(const C_point &centre, double radius, double angle)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

std::string coordinates(const C_point &p, const char *separator)
{
    return std::string(ringSprintf("%.6f %.6f", p.x, p.y)) + separator;
}

} // namespace

int C_blech_line::swap(C_point &p)
{
    if (geometry.p1 == p) {
        p = geometry.p2;
        return 1;
    }
    if (geometry.p2 == p) {
        p = geometry.p1;
        // The ends are exchanged so that the piece now starts at the point the caller passed in; p
        // already holds the other end.
        std::swap(geometry.p1, geometry.p2);
        return 1;
    }
    return 0;
}

void C_blech_line::adoptDirectionOf(const C_blech_geometric &other)
{
    const auto *line = dynamic_cast<const C_blech_line *>(&other);
    // Both ends must match crosswise; a line that merely touches this one leaves it as it is.
    if (line && geometry.p1 == line->geometry.p2 && geometry.p2 == line->geometry.p1)
        geometry = line->geometry;
}

void C_blech_line::set_points(C_point &start, C_point &end) const
{
    start = geometry.p1;
    end = geometry.p2;
}

std::string C_blech_line::descriptionLine(double scale) const
{
    return "1 " + coordinates(geometry.p1 * scale, " ") + coordinates(geometry.p2 * scale, "");
}

C_blech_arc::C_blech_arc(const C_arc_geometry &arc, C_geometric *source)
    : C_blech_geometric(source), geometry(arc)
{
    // The comparison is strict: a span of exactly one turn keeps its sign, while anything beyond
    // it, negative too, becomes a positive turn.
    setSpan(std::fabs(arc.span) > fullTurn ? fullTurn : arc.span);
}

// Changes of the span go through here, so that the clockwise flag agrees with its sign.
void C_blech_arc::setSpan(double span)
{
    geometry.span = span;
    clockwise = span < 0.0;
}

C_point C_blech_arc::startPoint() const
{
    return pointAt(geometry.cp, geometry.rad, geometry.start);
}

C_point C_blech_arc::endPoint() const
{
    return pointAt(geometry.cp, geometry.rad, geometry.start + geometry.span);
}

int C_blech_arc::swap(C_point &p)
{
    if (startPoint() == p) {
        p = endPoint();
        return 1;
    }
    // The end is computed before start and span change, since it depends on both.
    const C_point end = endPoint();
    if (end == p) {
        p = startPoint();
        // An arc from 0 over +90 degrees then starts at 90 degrees and runs -90 back to 0.
        geometry.start = lineAngle(geometry.cp, end);
        setSpan(-geometry.span);
        return 2;
    }
    return 0;
}

void C_blech_arc::adoptDirectionOf(const C_blech_geometric &other)
{
    const auto *arc = dynamic_cast<const C_blech_arc *>(&other);
    if (!arc)
        return;
    // Both pieces come from the same element, so their numbers agree to the last bit.
    if (geometry.cp == arc->geometry.cp && geometry.rad == arc->geometry.rad &&
        arc->endPoint() == startPoint() && -arc->geometry.span == geometry.span) {
        geometry = arc->geometry;
        setSpan(geometry.span);
    }
}

void C_blech_arc::set_points(C_point &start, C_point &end) const
{
    start = startPoint();
    end = endPoint();
}

std::string C_blech_arc::descriptionLine(double scale) const
{
    // Centre and radius are scaled before the points are derived; the angles do not depend on the
    // scale.
    const C_point centre = geometry.cp * scale;
    const double radius = geometry.rad * scale;
    return std::string(clockwise ? "2 " : "3 ") + coordinates(centre, " ") +
           coordinates(pointAt(centre, radius, geometry.start), " ") +
           coordinates(pointAt(centre, radius, geometry.start + geometry.span), "");
}
