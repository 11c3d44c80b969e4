#include "elements/axis_circle.h"

#include "database/element_factory.h"
#include "database/element_lists.h"
#include "database/translator_file.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <vector>

namespace {

// The span that marks a circle made from its centre and radius, and one of the oldest files.
constexpr double newCircleSpan = 8.0;
constexpr double legacyCircleSpan = 7.0;

// Radii below this make no circle in the oldest files.
constexpr double smallestLegacyRadius = 0.001;

} // namespace

// Construction.

C_axis_circle::C_axis_circle() = default;

C_axis_circle::C_axis_circle(C_point centre, double radius)
    : C_axis_circle(C_arc_geometry(centre, radius, 0.0, newCircleSpan))
{
}

C_axis_circle::C_axis_circle(const C_arc_geometry &geometry)
    : CARC(geometry), axisAngle(settings().getCoordRotation())
{
}

C_axis_circle::C_axis_circle(int colour, int lineType, int pen, int layer,
                             const C_arc_geometry &geometry)
    : CARC(colour, lineType, pen, layer, geometry), axisAngle(settings().getCoordRotation())
{
}

C_axis_circle::C_axis_circle(CARC &other) : CARC(other), axisAngle(other.getAxisValue()) {}

C_axis_circle::C_axis_circle(const C_axis_circle &other) : CARC(other), axisAngle(other.axisAngle)
{
}

C_axis_circle::C_axis_circle(C_axis_circle &source, C_address_map &map)
    : CARC(source, map), axisAngle(source.axisAngle)
{
}

C_geometric *C_axis_circle::copy()
{
    return new C_axis_circle(*this);
}

C_geometric *C_axis_circle::copyWithMap(C_address_map &map)
{
    return new C_axis_circle(*this, map);
}

// The cross.

std::array<C_point, 4> C_axis_circle::crossEnds() const
{
    return centreCrossEnds(getGeometry().cp, getGeometry().rad, axisAngle);
}

std::array<C_point, 4> C_axis_circle::axisPoints() const
{
    const double r = getGeometry().rad;
    return turnedAxisPoints(getGeometry().cp, r, r, axisAngle);
}

// Records.

int C_axis_circle::readLegacyRecord(C_instream &in, const C_legacy_record &header)
{
    double d[9];
    for (double &value : d)
        if (!in.readDouble(value))
            return 1;
    setGeometry(C_arc_geometry(C_point(d[0], d[1]), d[2], 0.0, legacyCircleSpan));
    setFromLegacyRecord(header);
    return isInvalid() || !(d[2] >= smallestLegacyRadius) ? 1 : 0;
}

// Inside the 3D group, and in the other curve export modes, the arc's store writes the arc's
// curve record or nothing: the cross goes into the translator file only.
void C_axis_circle::storeTranslatorRecord(C_outstream &out)
{
    CARC::storeTranslatorRecord(out);
    if (hasCross())
        storeCentreLines(out, crossEnds(), getColor());
}

void C_axis_circle::storeBinaryRecord(C_outstream &out)
{
    CARC::storeBinaryRecord(out);
    out.writeDouble(axisAngle);
}

// The large radii of mode 3 files are not rescaled, unlike the arc's.
bool C_axis_circle::retrieve(C_instream &in, C_address_map &map)
{
    double angle = 0.0;
    if (!retrieveArcRecord(in, map) || !in.readDouble(angle))
        return false;
    axisAngle = angle;
    return true;
}

bool C_axis_circle::isInvalid()
{
    return CARC::isInvalid() || !std::isfinite(axisAngle);
}

// Queries.

void C_axis_circle::nearestPoint2(C_point &out, const C_point &p)
{
    std::vector<C_point> candidates{getGeometry().cp};
    if (isFullCircle()) {
        const std::array<C_point, 4> axes = axisPoints();
        candidates.insert(candidates.end(), axes.begin(), axes.end());
    } else {
        candidates.push_back(startPoint());
        candidates.push_back(endPoint());
    }
    out = candidates.front();
    for (const C_point &candidate : candidates)
        if (p.squaredDistance(candidate) < p.squaredDistance(out))
            out = candidate;
}

// Drawing.

void C_axis_circle::drawArc(C_display *display, T_drawmode mode)
{
    CARC::draw(display, mode);
}

void C_axis_circle::drawCross(C_display *display, const C_pen_record &pen, T_drawmode mode)
{
    drawCentreCross(display, *this, getGeometry().cp, crossEnds(), pen, mode);
}

// A full circle shows its cross; an arc shows it while the settings ask for crosses on arcs.
bool C_axis_circle::showsCross() const
{
    return hasCross() || settings().getCrossForArcs() != 0;
}

void C_axis_circle::getDrawnBox(C_box &box)
{
    getBoxForDisplay(box);
    if (showsCross())
        addCrossEnds(box, crossEnds());
}

// The display gets the element's line type as it is. An arc gets the whole cross while the
// settings ask for crosses on arcs, else its centre is marked when points are marked.
void C_axis_circle::draw(C_display *display, T_drawmode mode)
{
    const C_pen_record crossPen = centreCrossPen(*this);
    const uint8_t old = applyDrawColor();
    display->arc(getGeometry(), penRecordOf(getAttributes()), mode);
    restoreColor(old);
    if (showsCross())
        drawCross(display, crossPen, mode);
    else if (settings().getMarkPoints())
        display->markerCross(getGeometry().cp, mode);
}

// A pen of 0 draws everything; the cross and the centre mark belong to the pass of pen 1. The
// plot shows the cross where the screen does.
void C_axis_circle::drawPen(C_display *display, T_drawmode mode, int pen)
{
    C_pen_record crossPen = penRecordOf(*settings().getCurrentAttributes());
    crossPen.colour = 2;
    crossPen.lineType = 2;
    crossPen.pen = 1;
    if (pen == 0 || pen == getPen())
        display->arc(getGeometry(), penRecordOf(getAttributes()), mode);
    if (pen != 0 && pen != 1)
        return;
    if (showsCross())
        drawCross(display, crossPen, mode);
    else if (settings().getMarkPoints())
        display->markerCross(getGeometry().cp, mode);
}

int C_axis_circle::plotPen()
{
    const bool drawsInPenOne = showsCross() || settings().getMarkPoints();
    return drawsInPenOne && getPen() != 1 ? -1 : getPen();
}

void C_axis_circle::markPoints(C_display *) {}

// Pieces.

C_axis_circle *C_axis_circle::pieceOf(const C_arc_geometry &piece)
{
    auto *made = new C_axis_circle(*this);
    C_arc_geometry g = made->getGeometry();
    g.cp = piece.cp;
    g.rad = piece.rad;
    g.start = wrapIntoTurn(piece.start);
    g.span = piece.span;
    made->setGeometry(g);
    return made;
}

void C_axis_circle::appendPieces(C_element_list &cutters, C_element_list &pieces)
{
    const std::vector<C_arc_geometry> parts = piecesBetweenCuts(elementsOf(cutters));
    if (parts.empty())
        pieces.append(new C_axis_circle(*this));
    for (const C_arc_geometry &g : parts)
        pieces.append(pieceOf(g));
}

void C_axis_circle::appendCopy2(C_geometric *other, C_element_list &pieces)
{
    std::vector<C_arc_geometry> parts;
    if (!piecesOutside(other, parts))
        pieces.append(new C_axis_circle(*this));
    for (const C_arc_geometry &g : parts)
        pieces.append(pieceOf(g));
}

C_geometric *C_axis_circle::compute_parallele(C_point side)
{
    const double radius = parallelRadius(side);
    if (!(radius >= 0.0)) {
        C_message(289).show();
        return nullptr;
    }
    C_arc_geometry record = getGeometry();
    record.rad = radius;
    auto *parallel = new C_axis_circle(record);
    parallel->setLayer(settings().getWritingLayer());
    return parallel;
}

// Transformations.

// The translation of the matrix cancels out of the direction of the first axis's image.
void C_axis_circle::transform(C_matrix m)
{
    noteChange();
    CARC::transform(m);
    C_matrix rotation;
    rotation.setRotation(axisAngle);
    const C_point u = rotation.transform(C_point(1.0, 0.0));
    axisAngle = lineAngle(m.transform(C_point(0.0, 0.0)), m.transform(u));
}

void registerAxisCircleElement()
{
    registerElementType(C_axis_circle::typeCode, makeElement<C_axis_circle>);
}
