#include "elements/arc.h"

#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/streams.h"
#include "database/translator_file.h"
#include "elements/line_types.h"
#include "foundation/format_ring.h"
#include "foundation/numeric.h"
#include "foundation/settings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double circleSpan = 7.0;
constexpr uint8_t secondPointValid = 0x01;

// The file version from which the flag byte and the second point follow the five doubles.
constexpr int flagsVersion = 688;

// Brings a sweep into counter-clockwise form: the span clamped to [-2 pi, 2 pi] and made
// positive (starting from the other end), the start brought into [0, 2 pi].
void normalizeSweep(double &start, double &span)
{
    if (span < 0.0) {
        if (span < -fullTurn)
            span = -fullTurn;
        start += span;
        span = -span;
    } else if (span > fullTurn) {
        span = fullTurn;
    }
    start = wrapIntoTurn(start);
}

C_pen_record penRecordOf(const C_attributes &attributes)
{
    return {attributes.colour, attributes.lineType, attributes.pen, attributes.layer};
}

// Six decimals, as a text with "%.6f" would give them.
double roundToSixDecimals(double value)
{
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value,
                                       std::chars_format::fixed, 6);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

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

void writeValueLine(C_outstream &out, double value)
{
    out.writeLine(ringSprintf("#%.6f", value), 0);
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
static_assert(sizeof(CARC) <= 120);

bool angleInSpan(double start, double span, double angle)
{
    normalizeSweep(start, span);
    return angleInNormalSweep(start, span, angle);
}

// Construction.

CARC::CARC()
{
    finishConstruction();
}

CARC::CARC(int colour, int lineType, int pen, int layer)
    : CARC(colour, lineType, pen, layer, C_arc_geometry())
{
}

CARC::CARC(C_point centre, double radius) : geometry(centre, radius, 0.0, circleSpan)
{
    finishConstruction();
}

CARC::CARC(C_point centre, C_point startPoint, C_point endPoint)
{
    geometry.cp = centre;
    geometry.rad = centre.distance(startPoint);
    geometry.start = lineAngle(centre, startPoint);
    const double endAngle = lineAngle(centre, endPoint);
    geometry.span = endAngle - geometry.start;
    if (endAngle < geometry.start)
        geometry.span += fullTurn;
    finishConstruction();
}

CARC::CARC(C_point centre, C_point startPoint, double arcLength)
{
    geometry.cp = centre;
    geometry.rad = centre.distance(startPoint);
    geometry.start = lineAngle(centre, startPoint);
    geometry.span = arcLength / geometry.rad;
    finishConstruction();
}

CARC::CARC(const C_arc_geometry &geometry) : geometry(geometry)
{
    finishConstruction();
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
    finishConstruction();
}

CARC::CARC(const CARC &other) : C_attr_geometric(other), geometry(other.geometry)
{
    finishConstruction();
}

CARC::CARC(CARC &source, C_address_map &map)
    : C_attr_geometric(source, map), geometry(source.geometry)
{
    finishConstruction();
}

// Break lines are not drawn along arcs; then the automatic layer.
void CARC::finishConstruction()
{
    if (getLineType() == 3)
        assignLineType(0);
    applyAutoLayerInConstructor();
}

CARC *CARC::setArcFlags(uint8_t flags)
{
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
    const int mode = settings().getOutputMode();
    if (curveExportState().insideGroup) {
        storeCurveRecord(out);
        return;
    }
    if (mode == 5 || mode == 6)
        return;
    storeHeader(out, typeCode);
    if (isTranslatorOutputMode(mode))
        storeTranslatorRecord(out);
    else
        storeBinaryRecord(out);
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
    if (s.getOutputMode() != 6) {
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
    const C_defaults &s = settings();
    if (s.getOutputMode() == 3 && s.getUnscaleOnRetrieve()) {
        const double scale = getScale();
        if (scale * geometry.rad > 5000.0)
            geometry.rad /= scale;
    }
    return true;
}

C_string CARC::writeTextForm(const C_point &offset)
{
    return ringSprintf("A %.12f %.12f %.12f %.12f %.12f\n", geometry.cp.x + offset.x,
                       geometry.cp.y + offset.y, geometry.rad, geometry.start, geometry.span);
}

// Queries.

void CARC::getBoxForDisplay(C_box &box)
{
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
    if (angleInNormalSweep(start, span, 4.71238898038469))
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

// Outside the sweep of an arc the nearer end point counts, else the circle.
double CARC::distanceSquared(const C_point &p)
{
    if (geometry.span < fullTurn &&
        !angleInSpan(geometry.start, geometry.span, lineAngle(geometry.cp, p)))
        return std::min(p.squaredDistance(startPoint()), p.squaredDistance(endPoint()));
    const double d = geometry.cp.distance(p) - geometry.rad;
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
    C_attr_geometric::setColor(old);
}

// Pen by pen: no colour choice; a pen of 0 stands for the element's own pen. A line type that
// cannot be loaded plots solid, in the arc's own pen's pass only.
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
    setLayerToWriteLayerOrAutoLayer();
}

void CARC::applyAutoLayer()
{
    applyAutoLayerTable();
}

// Transformations.

void CARC::growGroupBox()
{
    if (C_group *owner = getGroup())
        owner->growBox(this);
}

void CARC::reverse()
{
    geometry.start += geometry.span;
    geometry.span = -geometry.span;
}

void CARC::transform(C_matrix m)
{
    transformArc(geometry, m, curveExportState().insideGroup);
    growGroupBox();
}

void CARC::transform2(C_matrix m, double scale)
{
    geometry.cp = m.transform(geometry.cp);
    geometry.rad *= scale;
    if (geometry.flags & secondPointValid)
        geometry.markPoint = m.transform(geometry.markPoint);
    growGroupBox();
}

// The arc moves as a whole: a circle when its box lies in the window, an arc when both ends do.
void CARC::stretchInWindow(C_box window, C_point displacement)
{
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

void registerArcElement()
{
    registerElementType(CARC::typeCode, makeElement<CARC>);
}
