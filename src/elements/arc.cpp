#include "elements/arc.h"

#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "elements/driving_dimension.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/line_types.h"
#include "elements/record_values.h"
#include "elements/tangent_line.h"
#include "foundation/format_ring.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>

namespace {

using std::numbers::pi;
constexpr uint8_t secondPointValid = 0x01;

// Ends closer than this (squared) count as the same point.
constexpr double endTolerance = 1e-6;

// The file version from which the flag byte and the second point follow the five doubles.
constexpr int flagsVersion = 688;

// The symbol bits of a dimension's ps (diameter, thread, approximately, square, radius and
// chamfer), and the diameter sign among them.
constexpr int symbolBits = 0x2F;
constexpr int diameterSymbol = 0x01;
// A fixed text (typed or confirmed) keeps the symbols it was given.
constexpr int fixedTextBits = 0x50;

// The arc under the matrix. A full circle keeps its radius unless scaleCircle is set and the
// matrix scales both axes alike; an arc is carried through its start, middle and end point,
// and a reversed sense (a mirroring) turns the span negative.
void transformArc(C_arc_geometry &g, const C_matrix &m, bool scaleCircle)
{
    if (isFullSpan(g.span)) {
        if (scaleCircle && m.m[0][0] == m.m[1][1])
            g.rad *= m.m[0][0];
        g.cp = m.transform(g.cp);
        g.span = g.span >= fullTurn ? fullTurn : -fullTurn;
        g.start = 0.0;
    } else {
        const C_point s = m.transform(C_point().setPolar(g.cp, g.rad, g.start));
        const C_point mid = m.transform(C_point().setPolar(g.cp, g.rad, g.start + g.span / 2));
        const C_point e = m.transform(C_point().setPolar(g.cp, g.rad, g.start + g.span));
        g.cp = m.transform(g.cp);
        g.start = lineAngle(g.cp, s);
        g.span = lineAngle(g.cp, e) - g.start;
        g.rad = g.cp.distance(s);
        if (!angleInSpan(g.start, g.span, lineAngle(g.cp, mid)))
            g.span = g.span >= 0.0 ? -(fullTurn - g.span) : g.span + fullTurn;
    }
    if (g.flags & secondPointValid)
        g.markPoint = m.transform(g.markPoint);
}

// The point (cp.x + rad, cp.y) rotated about the centre by the angle.
C_point rotatedPoint(const C_arc_geometry &g, double angle)
{
    C_matrix rotation;
    rotation.setRotationAbout(g.cp, angle);
    return rotation.transform(g.cp + C_point(g.rad, 0.0));
}

// The counter-clockwise sweep about the centre from the direction of a to that of b, in
// [0, 2 pi).
void sweepBetween(const C_point &centre, const C_point &a, const C_point &b, double &start,
                  double &span)
{
    start = lineAngle(centre, a);
    const double endAngle = lineAngle(centre, b);
    span = endAngle - start;
    if (endAngle < start)
        span += fullTurn;
}

bool isArcFamily(int typeCode)
{
    return typeCode == typeArc || typeCode == typeAxisCircle || typeCode == typeFillet;
}

// The point of the list nearest to q (the first of equals); false for an empty list.
bool nearestOf(const C_point_list &points, const C_point &q, C_point &out)
{
    C_tlist_iterator<C_point> it(points);
    bool found = false;
    while (const C_point *p = it.next()) {
        if (!found || q.squaredDistance(*p) < q.squaredDistance(out))
            out = *p;
        found = true;
    }
    return found;
}

// angleInSpan for a sweep already in counter-clockwise form.
bool angleInNormalSweep(double start, double span, double angle)
{
    angle = wrapIntoTurn(angle);
    if (angle < start)
        angle += fullTurn;
    return start <= angle && angle <= start + span;
}

} // namespace

// Drawings hold elements by the hundred thousand; the memory they take is most of what opening
// one costs.
static_assert(sizeof(CARC) <= 104);

bool angleInSpan(double start, double span, double angle)
{
    normalizeSweep(start, span);
    return angleInNormalSweep(start, span, angle);
}

// Construction.

CARC::CARC()
{
    finishCurveConstruction();
}

CARC::CARC(int colour, int lineType, int pen, int layer)
    : CARC(colour, lineType, pen, layer, C_arc_geometry())
{
}

CARC::CARC(C_point centre, double radius) : geometry(centre, radius, 0.0, fullCircleSpan)
{
    finishCurveConstruction();
}

CARC::CARC(C_point centre, C_point startPoint, C_point endPoint)
{
    geometry.cp = centre;
    geometry.rad = centre.distance(startPoint);
    sweepBetween(centre, startPoint, endPoint, geometry.start, geometry.span);
    finishCurveConstruction();
}

CARC::CARC(C_point centre, C_point startPoint, double arcLength)
{
    geometry.cp = centre;
    geometry.rad = centre.distance(startPoint);
    geometry.start = lineAngle(centre, startPoint);
    geometry.span = arcLength / geometry.rad;
    finishCurveConstruction();
}

CARC::CARC(const C_arc_geometry &geometry) : geometry(geometry)
{
    finishCurveConstruction();
}

CARC::CARC(int colour, int lineType, int pen, int layer, const C_arc_geometry &geometry)
    : geometry(geometry)
{
    C_attributes attributes = getAttributes();
    attributes.colour = static_cast<uint8_t>(colour);
    attributes.lineType = static_cast<uint8_t>(lineType);
    attributes.pen = static_cast<uint8_t>(pen);
    attributes.layer = static_cast<uint8_t>(layer);
    setAttributes(attributes);
    finishCurveConstruction();
}

CARC::CARC(const CARC &other) : C_attr_geometric(other), geometry(other.geometry)
{
    finishCurveConstruction();
}

CARC::CARC(CARC &source, C_address_map &map)
    : C_attr_geometric(source, map), geometry(source.geometry)
{
    finishCurveConstruction();
}

CARC *CARC::setArcFlags(uint8_t flags)
{
    noteChange();
    geometry.flags = flags;
    return this;
}

C_geometric *CARC::copy()
{
    return new CARC(*this);
}

C_geometric *CARC::copyWithMap(C_address_map &map)
{
    return new CARC(*this, map);
}

// Points and angles.

void CARC::normalize()
{
    noteChange();
    normalizeSweep(geometry.start, geometry.span);
}

bool CARC::pointAtAngle(double angle, C_point &point) const
{
    if (std::fabs(geometry.span) <= fullTurn && !angleInSpan(geometry.start, geometry.span, angle))
        return false;
    point = rotatedPoint(geometry, angle);
    return true;
}

C_point CARC::startPoint() const
{
    return C_point().setPolar(geometry.cp, geometry.rad, geometry.start);
}

C_point CARC::endPoint() const
{
    return C_point().setPolar(geometry.cp, geometry.rad, geometry.start + geometry.span);
}

void CARC::getPointByCode(C_point &point, int code) const
{
    const bool circle = geometry.span >= fullTurn;
    if (code == 2 && !circle)
        point = startPoint();
    else if (code == 3 && !circle)
        point = endPoint();
    else if (code == 4 && (geometry.flags & secondPointValid))
        point = geometry.markPoint;
    else
        point = geometry.cp;
}

// Records of the oldest file format: nine doubles, of which the centre, the radius and the two
// angles (degrees offset by 360) are used; circle records carry no angles.
int CARC::readLegacyRecord(C_instream &in, const C_legacy_record &header)
{
    double d[9];
    for (double &value : d)
        if (!in.readDouble(value))
            return 1;
    const auto outOfRange = [](double v) { return std::fabs(v) > 10000000.0 || v >= 3.40282347e38; };
    if (outOfRange(d[0]) || outOfRange(d[1]))
        return 1;
    geometry.cp = C_point(d[0], d[1]);
    geometry.rad = d[2];
    geometry.start = 0.0;
    const bool circle = header.code == 6 || header.code == 26 || header.code == 86;
    if (circle) {
        geometry.span = fullTurn;
    } else {
        geometry.start = (d[3] - 360.0) / 360.0 * fullTurn;
        geometry.span = (d[4] - 360.0) / 360.0 * fullTurn - geometry.start;
    }
    setFromLegacyRecord(header);
    return geometry.rad < 0.001 || geometry.span < 0.001 ? 1 : 0;
}

// Records.

void CARC::store(C_outstream &out)
{
    storeAs(out, type());
}

void CARC::storeAs(C_outstream &out, int typeCode)
{
    storeCurveElement(
        out, typeCode, [&] { storeCurveRecord(out); }, [&] { storeTranslatorRecord(out); },
        [&] { storeBinaryRecord(out); });
}

// The 3D-curve export writes from a copy of the geometry: scaling, normalising and rounding
// must not change the drawing.
void CARC::storeCurveRecord(C_outstream &out)
{
    const C_defaults &s = settings();
    C_arc_geometry g = geometry;
    if (s.getScaleOnStore()) {
        C_matrix scaling;
        scaling.setScale(s.getScale(), s.getScale());
        transformArc(g, scaling, true);
    }
    if (s.getOutputMode() != T_output_mode::padded) {
        normalizeSweep(g.start, g.span);
        const double startDegrees = g.start * 180.0 / pi;
        const double endDegrees = (g.start + g.span) * 180.0 / pi;
        out.writeLine(ringSprintf("a %.10f %.10f %.10f %.10f %.10f", g.cp.x, g.cp.y, g.rad,
                                  startDegrees, endDegrees),
                      0);
        return;
    }
    const C_point origin = s.getOrigin();
    const C_point centre = g.cp - origin;
    // Circles still holding the constructors' span of 7.0 or 8.0 are circles too.
    if (std::fabs(g.span) > fullTurn - 0.00001) {
        out.writeInt32(13);
        out.writeInt32(3);
        for (double value : {centre.x, centre.y, g.rad})
            out.writeDouble(value);
        return;
    }
    const C_point start = rotatedPoint(g, g.start) - origin;
    const C_point end = rotatedPoint(g, g.start + g.span) - origin;
    const double radius = g.span < 0.0 ? -g.rad : g.rad;
    out.writeInt32(14);
    out.writeInt32(7);
    for (double value : {start.x, start.y, end.x, end.y, centre.x, centre.y, radius})
        out.writeDouble(roundToSixDecimals(value));
}

void CARC::storeTranslatorRecord(C_outstream &out)
{
    writeValueLine(out, geometry.cp.x);
    writeValueLine(out, geometry.cp.y);
    writeValueLine(out, geometry.rad);
    out.writeLine(geometry.span < 0.0 ? "#-" : "#+", 0);
    if (isFullCircle()) {
        out.writeLine("#cir", 0);
    } else {
        const C_point s = startPoint();
        const C_point e = endPoint();
        out.writeLine("#arc", 0);
        for (double value : {s.x, s.y, e.x, e.y})
            writeValueLine(out, value);
    }
    out.writeLine("#0", 0);
    storeLineAttributes(out);
}

// Every binary mode writes the flag byte and the second point: every version this program
// writes is one whose reader expects them.
void CARC::storeBinaryRecord(C_outstream &out)
{
    for (double value : {geometry.cp.x, geometry.cp.y, geometry.rad, geometry.start, geometry.span})
        out.writeDouble(value);
    out.write(&geometry.flags, 1, 0);
    out.writeDouble(geometry.markPoint.x);
    out.writeDouble(geometry.markPoint.y);
}

bool CARC::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveArcRecord(in, map))
        return false;
    const C_defaults &s = settings();
    if (s.getOutputMode() == T_output_mode::iges && s.getUnscaleOnRetrieve()) {
        const double scale = getScale();
        if (scale * geometry.rad > 5000.0)
            geometry.rad /= scale;
    }
    return true;
}

bool CARC::retrieveArcRecord(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    C_arc_geometry g;
    if (!in.readDouble(g.cp.x) || !in.readDouble(g.cp.y) || !in.readDouble(g.rad) ||
        !in.readDouble(g.start) || !in.readDouble(g.span))
        return false;
    if (readVersion() >= flagsVersion) {
        if (!in.read(&g.flags, 1, 0) || !in.readDouble(g.markPoint.x) ||
            !in.readDouble(g.markPoint.y))
            return false;
    } else {
        g.markPoint = geometry.markPoint;
    }
    geometry = g;
    return true;
}

C_string CARC::writeTextForm(const C_point &offset)
{
    return arcTextForm(geometry, offset);
}

// Queries.

void CARC::getBoxForDisplay(C_box &box)
{
    // A whole circle reaches as far as its radius on every side: no end points to compute.
    if (geometry.span >= fullTurn && geometry.rad >= 0) {
        const C_point &c = geometry.cp;
        const double r = geometry.rad;
        box = C_box(c.x - r, c.y - r, c.x + r, c.y + r);
        return;
    }
    const C_point s = startPoint();
    const C_point e = endPoint();
    box = C_box(s, e);
    const C_point &c = geometry.cp;
    const double r = geometry.rad;
    double start = geometry.start;
    double span = geometry.span;
    normalizeSweep(start, span);
    if (angleInNormalSweep(start, span, 0.0))
        box.max.x = c.x + r;
    if (angleInNormalSweep(start, span, pi / 2))
        box.max.y = c.y + r;
    if (angleInNormalSweep(start, span, pi))
        box.min.x = c.x - r;
    if (angleInNormalSweep(start, span, 3 * pi / 2))
        box.min.y = c.y - r;
}

void CARC::getBox(C_box &box)
{
    getBoxForDisplay(box);
    box.extend(C_box(geometry.cp, geometry.cp));
    if (geometry.flags & secondPointValid)
        box.extend(C_box(geometry.markPoint, geometry.markPoint));
}

double CARC::distance(const C_point &p)
{
    return std::sqrt(distanceSquared(p));
}

// Outside the sweep of an arc the nearer end point counts, else the circle. The distance from
// the centre is taken without squaring it: on a circle of radius 1e200 (read from a file) the
// square overflows, and a click on the circle missed it.
double CARC::distanceSquared(const C_point &p)
{
    if (geometry.span < fullTurn &&
        !angleInSpan(geometry.start, geometry.span, lineAngle(geometry.cp, p)))
        return std::min(p.squaredDistance(startPoint()), p.squaredDistance(endPoint()));
    const double d = std::hypot(p.x - geometry.cp.x, p.y - geometry.cp.y) - geometry.rad;
    return d * d;
}

double CARC::lot(C_point p)
{
    return distance(p);
}

void CARC::lotPoint(C_point &out, C_point p)
{
    out.setPolar(geometry.cp, geometry.rad, lineAngle(geometry.cp, p));
}

void CARC::nearestPoint(C_point &out, const C_point &p)
{
    const double direction = lineAngle(geometry.cp, p);
    if (geometry.span < fullTurn && !angleInSpan(geometry.start, geometry.span, direction)) {
        const C_point s = startPoint();
        const C_point e = endPoint();
        out = p.squaredDistance(s) < p.squaredDistance(e) ? s : e;
        return;
    }
    out.setPolar(geometry.cp, geometry.rad, direction);
}

// The nearest of start, end, centre and second point; the centre wins a tie with an end, the
// start a tie with the end, the second point any tie.
void CARC::nearestPoint2(C_point &out, const C_point &p)
{
    if (isFullCircle()) {
        out = geometry.cp;
        return;
    }
    const C_point s = startPoint();
    const C_point e = endPoint();
    const double toStart = p.squaredDistance(s);
    const double toEnd = p.squaredDistance(e);
    const double toCentre = p.squaredDistance(geometry.cp);
    if (toStart > toEnd)
        out = toCentre > toEnd ? e : geometry.cp;
    else
        out = toCentre > toStart ? s : geometry.cp;
    if ((geometry.flags & secondPointValid) &&
        p.squaredDistance(geometry.markPoint) <= p.squaredDistance(out))
        out = geometry.markPoint;
}

double CARC::distance2(const C_point &p)
{
    const double toCentre = p.squaredDistance(geometry.cp);
    if (isFullCircle())
        return toCentre;
    const double toEnd = std::min(p.squaredDistance(startPoint()), p.squaredDistance(endPoint()));
    return std::min(toCentre, toEnd);
}

void CARC::significantPoint(C_point &out)
{
    if (isFullCircle())
        out = geometry.cp;
    else
        out.setPolar(geometry.cp, geometry.rad, geometry.start + geometry.span / 2);
}

void CARC::significantPoint2(C_point &out)
{
    significantPoint(out);
}

uint8_t CARC::whichPoint(C_point p)
{
    if (p == geometry.cp)
        return 1;
    if (geometry.span >= fullTurn)
        return 0;
    if (p == startPoint())
        return 2;
    if (p == endPoint())
        return 3;
    if ((geometry.flags & secondPointValid) && p == geometry.markPoint)
        return 4;
    return 0;
}

void CARC::getOppositePoint(C_point &out, const C_point &p)
{
    const C_point s = startPoint();
    out = p.squaredDistance(s) < 1e-6 ? endPoint() : s;
}

bool CARC::getOppositePoint(const C_point &p)
{
    return p.squaredDistance(startPoint()) < 1e-6 || p.squaredDistance(endPoint()) < 1e-6;
}

double CARC::getLength()
{
    return geometry.rad * std::min(std::fabs(geometry.span), fullTurn);
}

bool CARC::isaCopyOf(C_geometric *other)
{
    auto *arc = dynamic_cast<CARC *>(other);
    if (!arc)
        return false;
    const C_arc_geometry &g = arc->getGeometry();
    return g.cp == geometry.cp && g.rad == geometry.rad && g.start == geometry.start &&
           g.span == geometry.span && sameLineType(arc->getAttributes());
}

// NaN in the centre or radius, or an angle that is not finite, leaves no arc: an infinite start
// or span has no point on the circle.
bool CARC::isInvalid()
{
    const C_arc_geometry &g = geometry;
    return std::isnan(g.cp.x) || std::isnan(g.cp.y) || std::isnan(g.rad) ||
           !std::isfinite(g.start) || !std::isfinite(g.span);
}

// Drawing.

// Library line types are laid along the arc by the line-type drawer; a line type that cannot be
// loaded is drawn solid for this time, keeping the element's line type.
void CARC::draw(C_display *display, T_drawmode mode)
{
    const uint8_t old = applyDrawColor();
    const bool own = keepsOwnColor();
    const C_pen_record record = penRecordOf(getAttributes());
    if (!isLibraryLineType(getLineType()) ||
        !drawLineTypeArc(*display, geometry, record, own, mode))
        display->arc(geometry, record, mode);
    if (settings().getMarkPoints()) {
        display->markerCross(geometry.cp, mode);
        if (geometry.flags & secondPointValid)
            display->markerSquare(geometry.markPoint, mode);
    }
    restoreColor(old);
}

// Pen by pen: no colour choice; a pen of 0 stands for the element's own pen. A line type that
// cannot be loaded plots solid, in the arc's own pen's pass only.
int CARC::plotPen()
{
    return isLibraryLineType(getLineType()) || settings().getMarkPoints() ? -1 : getPen();
}

void CARC::drawPen(C_display *display, T_drawmode mode, int pen)
{
    const int penInForce = pen == 0 ? getPen() : pen;
    const C_pen_record record = penRecordOf(getAttributes());
    C_linetype pattern;
    if (isLibraryLineType(getLineType()))
        pattern = C_linetype(arcLineTypeNumber(getLineType()));
    if (!pattern.loadFailed())
        drawPieces(pattern, display, mode, pen);
    else if (getPen() == penInForce)
        display->arc(geometry, record, mode);
    if (settings().getMarkPoints() && penInForce == 1)
        display->markerCross(geometry.cp, mode);
}

// The pattern's pieces along the arc in their own attributes, with line widths shown; with a
// pen other than 0 only the pieces of that pen.
void CARC::drawPieces(C_linetype &pattern, C_display *display, T_drawmode mode, int pen)
{
    C_defaults &s = settings();
    const bool widthsShown = s.getShowLineWidths();
    s.setShowLineWidths();
    pattern.setArc(geometry);
    C_linetype_stroke stroke;
    while (pattern.nextArcPiece(getAttributes(), stroke)) {
        if (pen != 0 && stroke.attributes.pen != pen)
            continue;
        const C_pen_record record = penRecordOf(stroke.attributes);
        if (stroke.isArc)
            display->arc(stroke.arc, record, mode);
        else
            display->segment(stroke.line, record, mode);
    }
    if (!widthsShown)
        s.clearShowLineWidths();
}

void CARC::markPoints(C_display *display)
{
    display->markerCross(geometry.cp, 0);
    if (geometry.span >= fullTurn)
        return;
    display->markerCross(startPoint(), 0);
    display->markerCross(endPoint(), 0);
}

void CARC::markEndPoint(C_display *display, T_drawmode mode, int code)
{
    if (code == 1)
        display->markerCross(geometry.cp, mode);
    else if (code == 2)
        display->markerCross(startPoint(), mode);
    else if (code == 3)
        display->markerCross(endPoint(), mode);
}

void CARC::print()
{
    std::cout << "\nI am a CARC (ADDR=" << std::uppercase << std::hex
              << reinterpret_cast<uintptr_t>(this) << std::dec << std::nouppercase << ")\n"
              << "cp = (" << geometry.cp.x << "," << geometry.cp.y << ")\n"
              << "rad = " << geometry.rad << "\n"
              << "start = " << geometry.start << "\n"
              << "span = " << geometry.span << "\n"
              << "Ebene = " << static_cast<int>(getAttributes().layer) << "\n";
}

// Layers.

void CARC::setLayerToWriteLayer()
{
    noteChange();
    setLayerToWriteLayerOrAutoLayer();
}

void CARC::applyAutoLayer()
{
    noteChange();
    applyAutoLayerTable();
}

// Transformations.


void CARC::reverse()
{
    noteChange();
    geometry.start += geometry.span;
    geometry.span = -geometry.span;
}

// The tangent lines of the arc keep the side their first click chose: the click moves along.
void CARC::transform(C_matrix m)
{
    noteChange();
    transformArc(geometry, m, curveExportState().insideGroup);
    growGroupBox();
    const C_geometric &self = *this;
    C_assoc_iterator it(self.getRelations());
    int16_t code;
    C_geometric *related;
    C_relation_data *data;
    while (it.next(code, related, data))
        if (auto *tangent = code == -24 ? dynamic_cast<CTANGENT *>(related) : nullptr)
            tangent->setClickFirst(m.transform(tangent->getClickFirst()));
}

void CARC::transform2(C_matrix m, double scale)
{
    noteChange();
    geometry.cp = m.transform(geometry.cp);
    geometry.rad *= scale;
    if (geometry.flags & secondPointValid)
        geometry.markPoint = m.transform(geometry.markPoint);
    growGroupBox();
}

// The arc moves as a whole: a circle when its box lies in the window, an arc when both ends do.
void CARC::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    bool inside = false;
    if (geometry.span >= fullTurn) {
        C_box box;
        getBox(box);
        inside = box.isInside(window);
    } else {
        inside = window.containsPoint(startPoint()) && window.containsPoint(endPoint());
    }
    if (!inside)
        return;
    geometry.cp += displacement;
    growGroupBox();
}

void CARC::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    bool inside = false;
    if (geometry.span >= fullTurn) {
        C_box box, around;
        getBox(box);
        inside = box.isInside(around.setFromPoints(polygon));
    } else {
        inside = startPoint().isInsidePolygon(polygon) && endPoint().isInsidePolygon(polygon);
    }
    if (!inside)
        return;
    geometry.cp += displacement;
    growGroupBox();
}

C_point CARC::pointOnCircle(double angle) const
{
    return C_point().setPolar(geometry.cp, geometry.rad, angle);
}

// More queries.

void CARC::getDirPoint(C_point &out, const C_point &end)
{
    normalize();
    const double step = geometry.span / 128;
    const bool atStart = end.squaredDistance(startPoint()) < endTolerance;
    out = pointOnCircle(atStart ? geometry.start + step : geometry.start + geometry.span - step);
}

void CARC::getLeftPoint(C_point &out, const C_point &p)
{
    CLINE chord(startPoint(), endPoint());
    const C_point candidate = chord.sideOf(p) == 1 ? endPoint() : startPoint();
    if (insideSection(p))
        getOppositePoint(out, candidate);
    else
        out = candidate;
}

// The segment from the centre to the point crosses the chord when the point lies in the section
// of an arc up to a half circle; of a larger arc the centre lies in the section itself.
bool CARC::insideSection(C_point p)
{
    if (geometry.cp.distance(p) > geometry.rad)
        return false;
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectLineLine(C_line_geometry(startPoint(), endPoint()), C_line_geometry(geometry.cp, p),
                      hits, misses, hitCount, missCount);
    hits.deleteAll();
    misses.deleteAll();
    return std::fabs(geometry.span) > pi ? hitCount == 0 : hitCount > 0;
}

void CARC::insidePolygon(const C_point_list &polygon, C_point_list &inside)
{
    inside.deleteAll();
    const bool centreInside = geometry.cp.isInsidePolygon(polygon);
    if (geometry.span >= fullTurn) {
        if (centreInside)
            inside.append(new C_point(geometry.cp));
        return;
    }
    const C_point s = startPoint();
    const C_point e = endPoint();
    const bool startInside = s.isInsidePolygon(polygon);
    const bool endInside = e.isInsidePolygon(polygon);
    if (startInside)
        inside.append(new C_point(s));
    if (endInside)
        inside.append(new C_point(e));
    if (centreInside || (startInside && endInside))
        inside.append(new C_point(geometry.cp));
}

// A small signed radius keeps a = 1/2 and moves the radius into d, so that nothing divides by it.
void CARC::curveCoefficients(double &a, C_point &b, double &c, double &d, int sign)
{
    const double s = sign * geometry.rad;
    const double centreSquared = geometry.cp.dot(geometry.cp);
    if (std::fabs(s) >= 1.0) {
        a = 1.0 / (2.0 * s);
        b = geometry.cp * (-1.0 / s);
        c = (centreSquared - s * s) / (2.0 * s);
        d = 1.0;
    } else {
        a = 0.5;
        b = -geometry.cp;
        c = (centreSquared - s * s) / 2.0;
        d = s;
    }
}

// Transformed copies.

// The image of a circle under a matrix is a circle only when the matrix is a similarity: its
// columns are orthogonal and of one length, the scale factor. Any other image is an elliptic
// arc, which the ellipse's copy answers.
C_geometric *CARC::imageCopy(const C_matrix &m)
{
    const C_point u(m.m[0][0], m.m[1][0]);
    const C_point v(m.m[0][1], m.m[1][1]);
    const double uu = u.dot(u);
    const double tolerance = 1e-9 * uu;
    if (!(uu > 0.0) || !std::isfinite(uu) || std::fabs(u.dot(v)) > tolerance ||
        std::fabs(v.dot(v) - uu) > tolerance) {
        C_geometric *image = CELLIPSE(*this).transformedCopy(m);
        if (C_group *owner = getGroup())
            owner->growBox(image);
        return image;
    }
    auto *copied = new CARC(*this);
    const bool circle = isFullSpan(geometry.span);
    transformArc(copied->geometry, m, false);
    if (circle)
        copied->geometry.rad *= std::sqrt(uu);
    if (C_group *owner = getGroup())
        owner->growBox(copied);
    return copied;
}

C_geometric *CARC::transformedCopy(const C_matrix &m)
{
    return imageCopy(m);
}

C_geometric *CARC::transformedCopy2(const C_matrix &m)
{
    return imageCopy(m);
}

// Intersections.

short intersectArcs(C_arc_geometry a, C_arc_geometry b, C_point &p1, C_point &p2)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectCircleCircle(a, b, hits, misses, hitCount, missCount);
    C_tlist_iterator<C_point> it(hits);
    if (const C_point *first = it.next()) {
        p1 = *first;
        if (const C_point *second = it.next())
            p2 = *second;
    }
    hits.deleteAll();
    misses.deleteAll();
    return static_cast<short>(hitCount);
}

void CARC::intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                         int &hitCount, int &missCount)
{
    const int otherType = other->type();
    if (otherType == typeLine || otherType == typeConstructionLine)
        intersectLineCircle(*static_cast<C_line_geometry *>(other->getDataPoi()), geometry, hits,
                            misses, hitCount, missCount);
    else if (isArcFamily(otherType))
        intersectCircleCircle(geometry, *static_cast<C_arc_geometry *>(other->getDataPoi()), hits,
                              misses, hitCount, missCount);
    else if (otherType == typeEllipse || otherType == typeAxisEllipse)
        intersectArcEllipse(geometry, *static_cast<C_ellipse_geometry *>(other->getDataPoi()),
                            hits, misses, hitCount, missCount);
}

void CARC::intersectWith(C_geometric *other, C_point_list &hits, C_point_list &misses,
                         int &hitCount, int &missCount)
{
    intersections(other, hits, misses, hitCount, missCount);
    // A single crossing without a second one on the carriers is a touching point; the
    // intersection functions put the newest point first.
    if (hitCount == 1 && missCount == 0) {
        delete hits.get();
        hitCount = 0;
    }
}

void CARC::intersectWith2(C_geometric *other, C_point_list &hits, C_point_list &misses,
                          int &hitCount, int &missCount)
{
    intersections(other, hits, misses, hitCount, missCount);
    if (isArcFamily(other->type()) || other->type() == typeLine)
        addTouchingEnds(other, hits, hitCount);
}

// Ends of either arc that lie on the other one, which a tangency at an end may not yield as a
// crossing, and the ends of a line that lie on the arc: a line drawn to a typed point of a
// circle may stop a hair short of it, and still ends on it. The same point may come twice; the
// splitter merges such points.
void CARC::addTouchingEnds(C_geometric *partner, C_point_list &hits, int &hitCount)
{
    const auto addWhenOn = [&](C_geometric *curve, const C_point &end) {
        if (curve->distanceSquared(end) < endTolerance) {
            hits.append(new C_point(end));
            ++hitCount;
        }
    };
    if (partner->type() == typeLine) {
        const C_line_geometry &line = *static_cast<C_line_geometry *>(partner->getDataPoi());
        addWhenOn(this, line.p1);
        addWhenOn(this, line.p2);
        return;
    }
    const C_arc_geometry &g = *static_cast<C_arc_geometry *>(partner->getDataPoi());
    if (!isFullSpan(g.span)) {
        addWhenOn(this, C_point().setPolar(g.cp, g.rad, g.start));
        addWhenOn(this, C_point().setPolar(g.cp, g.rad, g.start + g.span));
    }
    if (!isFullCircle()) {
        addWhenOn(partner, startPoint());
        addWhenOn(partner, endPoint());
    }
}

void CARC::intersectPointList(const C_point_list &points, C_point_list &hits,
                              C_point_list &misses, int &hitCount, int &missCount)
{
    intersectEdges(points, hitCount, missCount, [&](const C_line_geometry &edge, int &h, int &m) {
        intersectLineCircle(edge, geometry, hits, misses, h, m);
    });
}

bool CARC::pointAtDistance(const C_point &q, double distance, C_point &out)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectCircleCircle(C_arc_geometry(q, distance, 0.0, fullTurn), geometry, hits, misses,
                          hitCount, missCount);
    C_tlist_iterator<C_point> hit(hits);
    C_tlist_iterator<C_point> miss(misses);
    const C_point *found = hit.next();
    if (!found)
        found = miss.next();
    if (found)
        out = *found;
    hits.deleteAll();
    misses.deleteAll();
    return found != nullptr;
}

// Splitting.

CARC *CARC::piece(double start, double span)
{
    auto *made = new CARC(*this);
    made->geometry = C_arc_geometry(geometry.cp, geometry.rad, wrapIntoTurn(start), span);
    return made;
}

// The cuts are angles from the start, counter-clockwise, sorted; cuts closer than 0.00015 along
// the circle are one cut, and one within that of the start is the start. An arc keeps its ends as
// cuts; a full circle closes with a piece from the last cut to the first.
std::vector<C_arc_geometry> CARC::piecesBetweenCuts(const std::vector<C_geometric *> &cutters)
{
    if (isInvalid() || !(geometry.rad > 0.0))
        return {};
    // The arc itself stays as it is drawn, whatever the cuts.
    C_arc_geometry g = geometry;
    normalizeSweep(g.start, g.span);
    const double tolerance = 0.00015 / geometry.rad;
    const auto fromStart = [&](double angle) {
        const double a = wrapIntoTurn(angle - g.start);
        return a < tolerance || a > fullTurn - tolerance ? 0.0 : a;
    };
    const bool closing = g.span >= fullTurn;
    std::vector<double> cuts;
    if (!closing)
        cuts = {0.0, fromStart(g.start + g.span)};
    for (C_geometric *cutter : cutters) {
        C_point_list hits, misses;
        int hitCount = 0, missCount = 0;
        intersectWith2(cutter, hits, misses, hitCount, missCount);
        while (C_point *hit = hits.get()) {
            cuts.push_back(fromStart(lineAngle(geometry.cp, *hit)));
            delete hit;
        }
        misses.deleteAll();
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> distinct;
    for (double cut : cuts)
        if (distinct.empty() || cut - distinct.back() >= tolerance)
            distinct.push_back(cut);
    std::vector<C_arc_geometry> pieces;
    if (distinct.size() < 2)
        return pieces;
    const auto add = [&](double from, double to) {
        pieces.emplace_back(geometry.cp, geometry.rad, g.start + from, to - from);
    };
    for (size_t i = 1; i < distinct.size(); ++i)
        add(distinct[i - 1], distinct[i]);
    if (closing)
        add(distinct.back(), distinct.front() + fullTurn);
    return pieces;
}

std::vector<CARC *> CARC::cutInPieces(const std::vector<C_geometric *> &cutters)
{
    const std::vector<C_arc_geometry> records = piecesBetweenCuts(cutters);
    if (records.empty()) {
        auto *whole = new CARC(*this);
        whole->normalize();
        return {whole};
    }
    std::vector<CARC *> pieces;
    for (const C_arc_geometry &g : records)
        pieces.push_back(piece(g.start, g.span));
    return pieces;
}

void CARC::appendPieces(C_element_list &cutters, C_element_list &pieces)
{
    for (CARC *made : cutInPieces(elementsOf(cutters)))
        pieces.append(made);
}

void CARC::appendCopy(C_mglist &cutters, C_mglist &pieces)
{
    for (CARC *made : cutInPieces(elementsOf(cutters)))
        pieces.append(made);
}

// Only the other arc's angles count: it is taken to lie on this circle. The pieces before and
// after it are cut to this arc, so an other arc beyond this one leaves it whole.
void CARC::appendCopy2(C_geometric *other, C_element_list &pieces)
{
    std::vector<C_arc_geometry> parts;
    if (!piecesOutside(other, parts)) {
        pieces.append(new CARC(*this));
        return;
    }
    for (const C_arc_geometry &g : parts)
        pieces.append(piece(g.start, g.span));
}

bool CARC::piecesOutside(C_geometric *other, std::vector<C_arc_geometry> &parts)
{
    if (!isArcFamily(other->type()))
        return false;
    C_arc_geometry q = *static_cast<C_arc_geometry *>(other->getDataPoi());
    if (isFullSpan(q.span) || isInvalid() || !(geometry.rad > 0.0))
        return true;
    const auto add = [&](double from, double span) {
        parts.emplace_back(geometry.cp, geometry.rad, from, span);
    };
    const double tolerance = 0.00015 / geometry.rad;
    normalizeSweep(q.start, q.span);
    if (isFullCircle()) {
        if (fullTurn - q.span > tolerance)
            add(q.start + q.span, fullTurn - q.span);
        return true;
    }
    double start = geometry.start;
    double span = geometry.span;
    normalizeSweep(start, span);
    const double end = start + span;
    // The other sweep a turn back may cover this arc's start, a turn on its end.
    double from = start;
    for (double shift : {-fullTurn, 0.0, fullTurn}) {
        const double coveredFrom = q.start + shift, coveredTo = coveredFrom + q.span;
        if (coveredTo <= from || coveredFrom >= end)
            continue;
        if (coveredFrom - from > tolerance)
            add(from, coveredFrom - from);
        from = std::max(from, coveredTo);
    }
    if (end - from > tolerance)
        add(from, end - from);
    return true;
}

void CARC::divideNParts(int n, C_element_list &parts)
{
    if (n <= 0)
        return;
    const double step = (geometry.span >= fullTurn ? fullTurn : geometry.span) / n;
    const C_attributes a = getAttributes();
    for (int i = 0; i < n; ++i) {
        C_arc_geometry g = geometry;
        g.start += i * step;
        g.span = step;
        parts.append(new CARC(a.colour, a.lineType, a.pen, a.layer, g));
    }
}

double CARC::parallelRadius(const C_point &side) const
{
    const double offset = settings().getOffsetDistance();
    return side.distance(geometry.cp) >= geometry.rad ? geometry.rad + offset
                                                      : geometry.rad - offset;
}

C_geometric *CARC::compute_parallele(C_point side)
{
    const double radius = parallelRadius(side);
    if (!(radius > 0.0))
        return nullptr;
    C_arc_geometry g = geometry;
    g.rad = radius;
    auto *parallel = new CARC(g);
    parallel->setLayer(settings().getWritingLayer());
    return parallel;
}

// The offset vector turns with the chain from the reference segment to the chord, so that it
// keeps its side; the side point lies just off the arc's middle along it.
C_geometric *CARC::parallelAlong(C_line_geometry &reference, C_point &offset, C_point &point)
{
    const C_point s = startPoint();
    const C_point e = endPoint();
    const bool joined = s.squaredDistance(reference.p2) < endTolerance;
    const double chordDirection = joined ? s.angleTo(e) : e.angleTo(s);
    const double referenceDirection =
        joined ? reference.p1.angleTo(reference.p2) : reference.p2.angleTo(reference.p1);
    C_matrix turn;
    turn.setRotation(chordDirection - referenceDirection);
    offset = turn.transform(offset);
    reference = C_line_geometry(s, e);
    // The radial projection of the chord's middle, taken through the centre beyond a half
    // circle, is the arc's middle; a half circle's chord middle is the centre itself, which
    // gives no direction, so the middle comes from the angles.
    if (isFullCircle())
        lotPoint(point, geometry.cp * 2.0 - s);
    else
        point = pointOnCircle(geometry.start + geometry.span / 2);
    if (geometry.rad == 0.0)
        return nullptr;
    return compute_parallele(point + offset * 0.0001);
}

// Lengths.

// The angles in units of the settings' angle unit (360 or 400 per turn).
void CARC::changeLength(const C_point &p, double length, int absolute, int both)
{
    noteChange();
    const int halfTurn = settings().getAngleUnit() / 2;
    if (halfTurn == 0)
        return;
    const double k = pi / halfTurn;
    const double l = geometry.start / k;
    const double m = geometry.span / k;
    const double middle = l + m / 2;
    const double sense = geometry.span < 0.0 ? -1.0 : 1.0;
    const bool nearStart = p.squaredDistance(endPoint()) >= p.squaredDistance(startPoint());
    double start = l;
    double span = m;
    if (absolute && both) {
        start = middle - length / 2;
        span = length;
    } else if (absolute) {
        if (nearStart)
            start = l + m - sense * length;
        span = sense * length;
    } else if (both) {
        start = l - sense * length;
        span = m + 2 * sense * length;
    } else {
        if (nearStart)
            start = l - sense * length;
        span = m + sense * length;
    }
    geometry.start = start * k;
    // Counted in the unit's own numbers, a whole turn is exact: 400 gon come out a little above
    // 2 pi in radians.
    geometry.span = std::fabs(span) == 2 * halfTurn ? fullCircleSpan : span * k;
    growGroupBox();
}

void CARC::moveEndTo(C_point pick, C_point target)
{
    noteChange();
    const C_point s = startPoint();
    const C_point e = endPoint();
    const bool counterClockwise = geometry.span >= 0.0;
    const C_point &c = geometry.cp;
    double start = 0.0;
    double span = 0.0;
    if (pick.squaredDistance(s) <= pick.squaredDistance(e)) {
        if (counterClockwise)
            sweepBetween(c, target, e, start, span);
        else
            sweepBetween(c, e, target, start, span);
    } else if (counterClockwise) {
        sweepBetween(c, s, target, start, span);
    } else {
        sweepBetween(c, target, s, start, span);
    }
    geometry.start = start;
    geometry.span = span == 0.0 ? fullTurn : span;
    growGroupBox();
}

// The target's projection onto the circle lies in the target's direction, which is all that
// moveEndTo takes from it.
void CARC::trimTo(C_point pick, C_point target)
{
    noteChange();
    if (target == geometry.cp)
        return;
    moveEndTo(pick, target);
}

int CARC::trimEndTo(C_geometric *other, int end)
{
    noteChange();
    const C_point x = end == 2 ? endPoint() : startPoint();
    const bool clockwise = geometry.span <= 0.0;
    C_point_list points, misses;
    int hitCount = 0, missCount = 0;
    intersections(other, points, misses, hitCount, missCount);
    while (C_point *miss = misses.get())
        points.append(miss);
    C_point target;
    const bool found = nearestOf(points, x, target);
    points.deleteAll();
    if (!found)
        return 0;
    trimTo(x, target);
    if (clockwise)
        reverse();
    return 1;
}

// Tangents.

int CARC::tangente(C_geometric *line)
{
    if (line->type() != typeLine)
        return 0;
    const double d = line->lot(geometry.cp);
    C_point foot;
    line->lotPoint(foot, geometry.cp);
    // A line through the centre gives no direction to touch in.
    if (!(d > 0.0))
        return 0;
    const C_point beyond =
        d < geometry.rad ? foot + (foot - geometry.cp) * (2 * geometry.rad / d) : foot;
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectLineCircle(C_line_geometry(geometry.cp, beyond), geometry, hits, misses, hitCount,
                        missCount);
    C_point touching;
    if (hitCount == 1)
        touching = *C_tlist_iterator<C_point>(hits).next();
    hits.deleteAll();
    misses.deleteAll();
    if (hitCount != 1)
        return 0;
    const auto &g = *static_cast<C_line_geometry *>(line->getDataPoi());
    C_point reference = foot;
    if (!foot.isBetween(g.p1, g.p2))
        line->nearestPoint2(reference, touching);
    C_matrix shift;
    shift.setTranslation(touching - reference);
    line->transform(shift);
    return 1;
}

bool tangentTouchingPoint(const C_arc_geometry &arc, const C_point &p, const C_point &pick,
                          C_point &touch)
{
    const double d = arc.cp.squaredDistance(p);
    const double r2 = arc.rad * arc.rad;
    if (!(d >= r2))
        return false;
    C_point t1, t2;
    const short found = intersectArcs(C_arc_geometry(p, std::sqrt(d - r2), 0.0, fullTurn),
                                      C_arc_geometry(arc.cp, arc.rad, 0.0, fullTurn), t1, t2);
    if (found == 0)
        return false;
    if (found == 2) {
        const bool firstOn = angleInSpan(arc.start, arc.span, lineAngle(arc.cp, t1));
        const bool secondOn = angleInSpan(arc.start, arc.span, lineAngle(arc.cp, t2));
        if (!firstOn && !secondOn)
            return false;
        if (!firstOn)
            t1 = t2;
        if (!secondOn)
            t2 = t1;
    } else {
        t2 = t1;
    }
    touch = pick.squaredDistance(t2) < pick.squaredDistance(t1) ? t2 : t1;
    return true;
}

int CARC::arcFit(C_line_geometry &tangent, C_point p, C_point pick)
{
    if (geometry.cp.squaredDistance(p) < geometry.rad * geometry.rad) {
        C_message(78).showPrompt();
        return 1;
    }
    C_point touch;
    if (!tangentTouchingPoint(geometry, p, pick, touch))
        return 1;
    tangent.p1 = touch;
    tangent.p2 = p;
    return 0;
}

void CARC::tangentPointTowards(C_point &out, C_geometric *partner, int code)
{
    const C_point x = code == 2 ? startPoint() : endPoint();
    const double infinity = HUGE_VAL;
    out = C_point(infinity, infinity);
    if (partner && partner->type() == typeLine) {
        const auto &g = *static_cast<C_line_geometry *>(partner->getDataPoi());
        const C_point far = g.p2.squaredDistance(x) >= g.p1.squaredDistance(x) ? g.p2 : g.p1;
        const double ratio = geometry.rad / geometry.cp.distance(far);
        // From an end inside the circle no tangent touches it.
        if (!(ratio <= 1.0))
            return;
        const double a = std::acos(ratio);
        const double q = lineAngle(geometry.cp, far);
        out = pointOnCircle(code == 2 ? q + a : q - a);
    } else if (partner && partner->type() == typeArc) {
        const auto &g = *static_cast<C_arc_geometry *>(partner->getDataPoi());
        out = pointOnCircle(lineAngle(geometry.cp, g.cp));
    }
}

// Relations.

bool CARC::relationChanged(int16_t code, C_geometric *, C_relation_data *)
{
    noteChange();
    return code == 0 || code == -26 || code == -24 || code == -23 || code == -22 || code == -21;
}

// Whatever the code, every tangent line attached to the arc is fitted to it again afterwards;
// that includes the partner of code -24.
bool CARC::updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    bool answer = false;
    switch (code) {
    case 0:
    case -26:
    case -24:
    case -12:
    case -11:
    case -9:
    case -8:
        answer = true;
        break;
    case -21:
        answer = followDimension(partner);
        refreshOwningHatch();
        break;
    default:
        break;
    }
    const C_geometric &self = *this;
    C_assoc_iterator it(self.getRelations());
    int16_t relationCode;
    C_geometric *related;
    C_relation_data *data;
    while (it.next(relationCode, related, data))
        if (relationCode == -24)
            fitTangentLine(related);
    return answer;
}

// The tangent from the line's end farther from the centre, touching nearer the other end; the
// line stays when there is none.
void CARC::fitTangentLine(C_geometric *line)
{
    if (line->type() != typeLine)
        return;
    auto &g = *static_cast<C_line_geometry *>(line->getDataPoi());
    const bool secondFar = g.p2.squaredDistance(geometry.cp) >= g.p1.squaredDistance(geometry.cp);
    const C_point far = secondFar ? g.p2 : g.p1;
    const C_point near = secondFar ? g.p1 : g.p2;
    C_line_geometry tangent;
    if (arcFit(tangent, far, near) == 0) {
        line->noteChange();
        g = tangent;
    }
}

// A variable dimension changed its value: an angle turns the arc, a radius or diameter sets the
// radius (only to a positive value), any other kind moves the arc.
bool CARC::followDimension(C_geometric *partner)
{
    auto *driving = dynamic_cast<C_driving_dimension *>(partner);
    if (!driving)
        return false;
    C_matrix m = driving->getTransformation();
    C_point t = m.transform(C_point(0.0, 0.0));
    const bool bothEnds = driving->getFixPoint() == 4;
    const auto setRadius = [&](double radius) {
        if (radius > 0.0 && std::isfinite(radius))
            geometry.rad = radius;
    };
    switch (driving->getType()) {
    case 1:
        if (bothEnds && driving->sideOf(geometry.cp) != 1)
            m = C_matrix::inverse(m);
        transform(m);
        return true;
    case 2:
        if (t.x != 0.0)
            setRadius(t.x);
        break;
    case 4:
        setRadius(t.x / 2);
        break;
    default:
        if (bothEnds)
            t *= driving->sideOf(geometry.cp);
        geometry.cp += t;
        break;
    }
    growGroupBox();
    return true;
}

// Dimensions.

void CARC::dimension(C_dim_record &record, C_point pick, int)
{
    const double direction = lineAngle(geometry.cp, pick);
    if (geometry.span >= fullTurn && settings().getRadiusForCircles() == 0)
        dimensionDiameter(record, direction);
    else if (record.hv & 0x10)
        dimensionArcLength(record);
    else
        dimensionRadius(record, direction);
}

// The diameter perpendicular to the direction, horizontal, vertical or at the record's angle
// when the record asks for one. A value the style gives no symbol shows the diameter sign, as
// a radius shows its R.
void CARC::dimensionDiameter(C_dim_record &record, double direction)
{
    record.type = static_cast<uint8_t>((record.type & 0x80) | 4);
    if (!(record.ps & (fixedTextBits | symbolBits)))
        record.ps = static_cast<int8_t>(record.ps | diameterSymbol);
    if (record.hv & 0x10)
        record.hv = 0;
    const int kind = record.hv & 0x23;
    int cleared = 0;
    if (kind == 1) {
        direction = pi / 2;
        cleared = 0x01;
    } else if (kind == 2) {
        direction = pi;
        cleared = 0x02;
    } else if (kind == 32) {
        direction = record.angle + pi / 2;
        cleared = 0x20;
    }
    record.hv = static_cast<int8_t>(record.hv & ~cleared);
    const double side = kind != 0 || (0.0 < direction && direction <= pi) ? 1.0 : -1.0;
    record.p1 = pointOnCircle(direction + side * pi / 2);
    record.p2 = pointOnCircle(direction - side * pi / 2);
}

void CARC::dimensionArcLength(C_dim_record &record)
{
    record.type = static_cast<uint8_t>(record.type & 0x80);
    record.intersection = geometry.cp;
    const bool forward = geometry.span > 0.0;
    record.p1 = forward ? startPoint() : endPoint();
    record.p2 = forward ? endPoint() : startPoint();
    record.of1 = forward ? 2 : 3;
    record.of2 = forward ? 3 : 2;
}

// The radius to the picked direction; outside the sweep to the opposite direction, else to the
// arc point nearest the pick.
void CARC::dimensionRadius(C_dim_record &record, double direction)
{
    record.type = static_cast<uint8_t>((record.type & 0x80) | 2);
    if (!(record.ps & 0x50))
        record.ps = 8;
    record.p1 = geometry.cp;
    const double opposite = direction > pi ? direction - pi : direction + pi;
    if (angleInSpan(geometry.start, geometry.span, direction))
        record.p2 = pointOnCircle(direction);
    else if (angleInSpan(geometry.start, geometry.span, opposite))
        record.p2 = pointOnCircle(opposite);
    else
        nearestPoint(record.p2, pointOnCircle(opposite + pi));
}

void CARC::modifyDim(C_dim_record &record, C_point pick, double)
{
    const auto endOrCentre = [this](int code) {
        return code == 1 ? geometry.cp : code == 2 ? startPoint() : endPoint();
    };
    const int kind = record.type & 0x7f;
    if (record.nc & 0x40) {
        if (record.e1 == this)
            record.p1 = endOrCentre(record.of1);
        else if (record.e2 == this)
            record.p2 = endOrCentre(record.of2);
        return;
    }
    if (record.e1 != record.e2) {
        if (kind == 64) {
            updateDimensionByCodes(record);
        } else if (kind != 1 && kind != 2 && kind != 4 && !(record.hv & 0x10)) {
            record.type = static_cast<uint8_t>(record.type & 0x80);
            updateDimensionByCodes(record);
        }
        return;
    }
    if (record.e1 != this) {
        if (record.e1)
            C_message(200).show();
        return;
    }
    modifyOwnDimension(record, pick);
}

void CARC::updateDimensionByCodes(C_dim_record &record)
{
    noteChange();
    if (record.e1 == this)
        getPointByCode(record.p1, record.of1);
    if (record.e2 == this)
        getPointByCode(record.p2, record.of2);
}

// A dimension of this arc alone.
void CARC::modifyOwnDimension(C_dim_record &record, C_point pick)
{
    const int kind = record.type & 0x7f;
    const double direction = lineAngle(record.p1, record.p2);
    if (kind == 1) {
        const bool forward = record.of1 == 2 && record.of2 == 3;
        record.p1 = forward ? startPoint() : endPoint();
        record.p2 = forward ? endPoint() : startPoint();
    } else if (isFullCircle()) {
        followOnFullCircle(record, direction);
    } else if (kind == 2 || kind == 4) {
        // A diameter of an arc becomes a radius; when its direction left the sweep the text
        // moves to the other side.
        record.type = static_cast<uint8_t>((record.type & 0x80) | 2);
        record.ps = static_cast<int8_t>((record.ps & 0xf0) | 8);
        record.p1 = geometry.cp;
        if (angleInSpan(geometry.start, geometry.span, direction)) {
            record.p2 = pointOnCircle(direction);
        } else {
            const double opposite = direction + pi;
            if (angleInSpan(geometry.start, geometry.span, opposite))
                record.p2 = pointOnCircle(opposite);
            else
                nearestPoint(record.p2, pointOnCircle(opposite));
            record.pct = 2.0 - record.pct;
        }
    } else {
        record.type = static_cast<uint8_t>(record.type & 0x80);
        if (record.hv & 0x10) {
            dimension(record, pick, 0);
        } else {
            record.ps = static_cast<int8_t>(record.ps & ~0x08);
            updateDimensionByCodes(record);
        }
    }
}

// A dimension of a full circle measures it anew across the direction of its line. It keeps its
// kind whatever the setting for new dimensions of circles says: a diameter the user made stays a
// diameter, a radius a radius. A diameter at a fixed angle keeps that bit, with the angle its
// line has now, so that a move does not change how its text is turned.
void CARC::followOnFullCircle(C_dim_record &record, double direction)
{
    record.ps = static_cast<int8_t>(record.ps & ~0x08);
    const double across = direction + pi / 2;
    const C_point pick = geometry.cp + C_point(std::cos(across), std::sin(across)) * 10.0;
    switch (record.type & 0x7f) {
    case 4: {
        const int fixedAngle = record.hv & 0x20;
        if (fixedAngle && std::abs(std::remainder(direction - record.angle, 2 * pi)) > 1e-12)
            record.angle = direction;
        dimensionDiameter(record, lineAngle(geometry.cp, pick));
        record.hv = static_cast<int8_t>(record.hv | fixedAngle);
        break;
    }
    case 2:
        dimensionRadius(record, lineAngle(geometry.cp, pick));
        break;
    default:
        dimension(record, pick, 0);
    }
}

void registerArcElement()
{
    registerElementType(CARC::typeCode, makeElement<CARC>);
}
