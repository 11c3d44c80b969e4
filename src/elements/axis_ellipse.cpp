/*
 * Adds a centre cross to the ellipse element, leaving the curve's geometry, attributes and base
 * record to CELLIPSE. The cross is not stored: crossEnds derives it from the current record on
 * each call, so a changed centre, semi-axis or angle moves it too. hasCross is the common switch
 * that drawing, the drawn box, the translator record, nearest-point search and the plot pen
 * consult, so these stay in step. drawPen and plotPen have to agree on what goes with pen 1.
 */
#include "elements/axis_ellipse.h"

#include "database/element_factory.h"
#include "settings/settings.h"

#include <vector>

// Construction.

C_axis_ellipse::C_axis_ellipse() = default;

C_axis_ellipse::C_axis_ellipse(C_point centre, C_point axisPoint, double a, double b)
    : CELLIPSE(centre, axisPoint, a, b)
{
}

C_axis_ellipse::C_axis_ellipse(C_point p0, C_point p1, C_point p2) : CELLIPSE(p0, p1, p2) {}

C_axis_ellipse::C_axis_ellipse(const C_ellipse_geometry &geometry) : CELLIPSE(geometry) {}

C_axis_ellipse::C_axis_ellipse(const C_attributes &attributes, const C_ellipse_geometry &geometry)
    : CELLIPSE(attributes, geometry)
{
}

C_axis_ellipse::C_axis_ellipse(const C_axis_ellipse &other) : CELLIPSE(other) {}

C_axis_ellipse::C_axis_ellipse(C_axis_ellipse &source, C_address_map &map)
    : CELLIPSE(source, map)
{
}

C_geometric *C_axis_ellipse::copy()
{
    return new C_axis_ellipse(*this);
}

C_geometric *C_axis_ellipse::copyWithMap(C_address_map &map)
{
    return new C_axis_ellipse(*this, map);
}

// The cross.

std::array<C_point, 4> C_axis_ellipse::crossEnds() const
{
    const C_ellipse_geometry &g = getGeometry();
    // With centre (0, 0), a = 10, b = 5 and angle 0 the ends are (-13, 0), (13, 0), (0, 6.5) and
    // (0, -6.5). storeCentreLines pairs the first two and the last two, so it relies on this
    // order.
    return centreCrossEnds(g.cp, g.a, g.b, g.ang);
}

std::array<C_point, 4> C_axis_ellipse::vertices() const
{
    const C_ellipse_geometry &g = getGeometry();
    return turnedAxisPoints(g.cp, g.a, g.b, g.ang);
}

// Records.

// Inside the 3D group, and in the other curve export modes, the ellipse's store writes the
// ellipse's curve record or nothing: the cross goes into the translator file only.
void C_axis_ellipse::storeTranslatorRecord(C_outstream &out)
{
    CELLIPSE::storeTranslatorRecord(out);
    if (hasCross())
        storeCentreLines(out, crossEnds(), getColor());
}

// Queries.

// Unlike the plain ellipse, a circle-shaped one is not answered as a circular arc.
void C_axis_ellipse::nearestPoint2(C_point &out, const C_point &p)
{
    std::vector<C_point> candidates(5);
    candidates[0] = getGeometry().cp;
    getStartPoint(candidates[1]);
    getEndPoint(candidates[2]);
    getFoci(candidates[3], candidates[4]);
    if (hasCross()) {
        const std::array<C_point, 4> ends = vertices();
        candidates.insert(candidates.end(), ends.begin(), ends.end());
    }
    out = candidates.front();
    for (const C_point &candidate : candidates)
        if (p.squaredDistance(candidate) < p.squaredDistance(out))
            out = candidate;
}

// Drawing.

// The display gets the record as stored, not normalised.
void C_axis_ellipse::draw(C_display *display, T_drawmode mode)
{
    // Taken before applyDrawColor, so that the cross pen comes from the element's attributes as
    // they stand outside the drawing of the curve.
    const C_pen_record crossPen = centreCrossPen(*this);
    const uint8_t old = applyDrawColor();
    C_ellipse_geometry g = getGeometry();
    display->ellipse(g, penRecordOf(getAttributes()), mode);
    restoreColor(old);
    if (hasCross())
        drawCentreCross(display, *this, g.cp, crossEnds(), crossPen, mode);
    // Independent of the cross here, whereas drawPen marks the foci only when there is no cross.
    if (settings().getMarkPoints())
        markFoci(display, mode);
}

void C_axis_ellipse::getDrawnBox(C_box &box)
{
    getBoxForDisplay(box);
    if (hasCross())
        addCrossEnds(box, crossEnds());
}

// A pen of 0 draws everything; the cross keeps the colour of the current attributes.
void C_axis_ellipse::drawPen(C_display *display, T_drawmode mode, int pen)
{
    C_pen_record crossPen = penRecordOf(*settings().getCurrentAttributes());
    crossPen.lineType = 2;
    crossPen.pen = 1;
    C_ellipse_geometry g = getGeometry();
    if (pen == 0 || pen == getPen())
        display->ellipse(g, penRecordOf(getAttributes()), mode);
    // For an ellipse with pen 3, pass 3 draws the curve alone, pass 1 the cross alone and pass 0
    // both.
    if (pen != 0 && pen != 1)
        return;
    if (hasCross())
        drawCentreCross(display, *this, g.cp, crossEnds(), crossPen, mode);
    else if (settings().getMarkPoints())
        markFoci(display, mode);
}

int C_axis_ellipse::plotPen()
{
    const C_ellipse_geometry &g = getGeometry();
    // Equal semi-axes put both foci on the centre, so such an arc does not count as drawing in pen
    // 1.
    const bool drawsInPenOne = hasCross() || (settings().getMarkPoints() && g.a != g.b);
    // -1 stands for more than one pen: with a cross, pen 3 gives -1 and pen 1 gives 1.
    return drawsInPenOne && getPen() != 1 ? -1 : getPen();
}

void C_axis_ellipse::markPoints(C_display *) {}

// Pieces.

CELLIPSE *C_axis_ellipse::pieceOf(const C_ellipse_geometry &record)
{
    // Copying first carries the attributes over; only the geometry is then replaced.
    auto *made = new C_axis_ellipse(*this);
    made->setGeometry(record);
    return made;
}

C_geometric *C_axis_ellipse::compute_parallele(C_point side)
{
    C_ellipse_geometry g;
    if (!parallelGeometry(side, g))
        return nullptr;
    auto *parallel = new C_axis_ellipse(g);
    // Set after construction, because the constructor chooses the automatic layer.
    parallel->setLayer(settings().getWritingLayer());
    return parallel;
}

void registerAxisEllipseElement()
{
    registerElementType(C_axis_ellipse::typeCode, makeElement<C_axis_ellipse>);
}
