#include "elements/line.h"

#include "database/element_factory.h"
#include "database/group.h"
#include "database/streams.h"
#include "database/translator_file.h"
#include "elements/line_types.h"
#include "foundation/format_ring.h"
#include "foundation/numeric.h"
#include "foundation/settings.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

namespace {

// Squared distance within which a point counts as an end point of the line.
constexpr double endTolerance = 1e-6;
// Squared length below which a line of the oldest file format is dropped.
constexpr double legacyMinimumLength = 1e-6;
// The curve record of the padded 3D-curve export: type, then the number of values.
constexpr int curveRecordValues = 4;

C_pen_record penRecordOf(const C_attributes &attributes)
{
    return {attributes.colour, attributes.lineType, attributes.pen, attributes.layer};
}

// The value as the text "%.6f" gives it.
double roundedToSixDecimals(double value)
{
    return std::strtod(ringSprintf("%.6f", value), nullptr);
}

void drawStroke(C_display *display, const C_linetype_stroke &stroke, T_drawmode mode)
{
    const C_pen_record pen = penRecordOf(stroke.attributes);
    if (stroke.isArc)
        display->arc(stroke.arc, pen, mode);
    else
        display->segment(stroke.line, pen, mode);
}

} // namespace

// Drawings hold elements by the hundred thousand; the memory they take is most of what opening
// one costs.
static_assert(sizeof(CLINE) <= 88);

// ---- construction ----

CLINE::CLINE()
{
    applyAutoLayerInConstructor();
}

CLINE::CLINE(const C_point &p1, const C_point &p2) : geometry(p1, p2)
{
    applyAutoLayerInConstructor();
}

CLINE::CLINE(const C_line_geometry &geometry) : geometry(geometry)
{
    applyAutoLayerInConstructor();
}

CLINE::CLINE(const C_attributes &attributes, const C_point &p1, const C_point &p2)
    : C_attr_geometric(attributes), geometry(p1, p2)
{
    applyAutoLayerInConstructor();
}

CLINE::CLINE(const C_attributes &attributes, const C_line_geometry &geometry)
    : C_attr_geometric(attributes), geometry(geometry)
{
    applyAutoLayerInConstructor();
}

CLINE::CLINE(const CLINE &other) : C_attr_geometric(other), geometry(other.geometry)
{
    applyAutoLayerInConstructor();
}

CLINE::CLINE(CLINE &source, C_address_map &map)
    : C_attr_geometric(source, map), geometry(source.geometry)
{
    applyAutoLayerInConstructor();
}

int CLINE::readLegacyRecord(C_instream &in, const C_legacy_record &record)
{
    setFromLegacyRecord(record);
    // Kind 2 of the old format is a construction line.
    if (record.code == 2)
        setAuxiliary();
    C_line_geometry read;
    if (!in.readDouble(read.p1.x) || !in.readDouble(read.p1.y) || !in.readDouble(read.p2.x) ||
        !in.readDouble(read.p2.y))
        return 1;
    geometry = read;
    return geometry.p1.squaredDistance(geometry.p2) < legacyMinimumLength ? 1 : 0;
}

// ---- automatic layer ----

void CLINE::applyAutoLayer()
{
    applyAutoLayerTable();
}

void CLINE::setLayerToWriteLayer()
{
    setLayerToWriteLayerOrAutoLayer();
}

// ---- records ----

C_string CLINE::writeTextForm(const C_point &offset)
{
    const C_point a = geometry.p1 + offset;
    const C_point b = geometry.p2 + offset;
    return C_string(ringSprintf("L %.12f %.12f %.12f %.12f\n", a.x, a.y, b.x, b.y));
}

void CLINE::store(C_outstream &out)
{
    if (geometry.p1 == geometry.p2)
        return;
    const int mode = settings().getOutputMode();
    if (isTranslatorOutputMode(mode)) {
        storeTranslatorRecord(out);
    } else if (mode == 5 || mode == 6) {
        if (curveExportState().insideGroup)
            storeCurveRecord(out, mode);
    } else {
        storeHeader(out, typeCode);
        out.writeDouble(geometry.p1.x);
        out.writeDouble(geometry.p1.y);
        out.writeDouble(geometry.p2.x);
        out.writeDouble(geometry.p2.y);
    }
}

void CLINE::storeTranslatorRecord(C_outstream &out)
{
    storeHeader(out, typeCode);
    for (double value : {geometry.p1.x, geometry.p1.y, geometry.p2.x, geometry.p2.y})
        out.writeLine(ringSprintf("#%.6f", value), 0);
    out.writeLine("#0", 0);
    storeLineAttributes(out);
}

// The points of a 3D curve, scaled by the drawing scale when the settings ask for it; the padded
// format takes them relative to the drawing origin with six decimals.
void CLINE::storeCurveRecord(C_outstream &out, int mode)
{
    const C_defaults &s = settings();
    const double factor = s.getScaleOnStore() ? s.getScale() : 1.0;
    const C_point a = geometry.p1 * factor;
    const C_point b = geometry.p2 * factor;
    if (mode == 5) {
        out.writeLine(ringSprintf("l %.10f %.10f %.10f %.10f", a.x, a.y, b.x, b.y), 0);
        return;
    }
    const C_point origin = s.getOrigin();
    out.writeInt32(typeCode);
    out.writeInt32(curveRecordValues);
    for (const C_point &p : {a - origin, b - origin}) {
        out.writeDouble(roundedToSixDecimals(p.x));
        out.writeDouble(roundedToSixDecimals(p.y));
    }
}

// A record cut short is damage: the line keeps its old points.
bool CLINE::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    C_line_geometry read;
    if (!in.readDouble(read.p1.x) || !in.readDouble(read.p1.y) || !in.readDouble(read.p2.x) ||
        !in.readDouble(read.p2.y))
        return false;
    geometry = read;
    return true;
}

// ---- element interface ----

void CLINE::getBox(C_box &box)
{
    box = C_box(geometry.p1, geometry.p2);
}

bool CLINE::isaCopyOf(C_geometric *other)
{
    if (other->type() != typeCode)
        return false;
    const auto *line = static_cast<CLINE *>(other);
    const C_line_geometry &g = line->geometry;
    const bool sameEnds = (g.p1 == geometry.p1 && g.p2 == geometry.p2) ||
                          (g.p1 == geometry.p2 && g.p2 == geometry.p1);
    return sameEnds && sameLineType(line->getAttributes());
}

// A line of no length is never written to a file, so none is kept from one either.
bool CLINE::isInvalid()
{
    return std::isnan(geometry.p1.x) || std::isnan(geometry.p1.y) || std::isnan(geometry.p2.x) ||
           std::isnan(geometry.p2.y) || geometry.p1 == geometry.p2;
}

void CLINE::print()
{
    std::printf("\nI am a CLINE (ADDR=%" PRIXPTR ")\n", reinterpret_cast<uintptr_t>(this));
    std::fflush(stdout);
    std::cout << "p1" << geometry.p1 << "\np2" << geometry.p2 << "\nEbene = " << getLayer()
              << "\n";
    std::cout.flush();
}

// ---- drawing ----

void CLINE::drawSegment(C_display *display, T_drawmode mode)
{
    display->segment(geometry, penRecordOf(getAttributes()), mode);
}

// Plotting a library line type pen by pen: every stroke in its own attributes, with line widths
// shown; pen 0 draws every stroke, any other pen only its strokes. False when the line type cannot
// be loaded.
bool CLINE::drawPatternByPen(C_display *display, T_drawmode mode, int pen)
{
    C_linetype lineType(getLineType());
    if (lineType.loadFailed())
        return false;
    C_defaults &s = settings();
    const bool widthsWereShown = s.getShowLineWidths();
    s.setShowLineWidths();
    lineType.setLine(geometry.p1, geometry.p2);
    C_linetype_stroke stroke;
    while (lineType.nextLinePiece(getAttributes(), stroke))
        if (pen == 0 || stroke.attributes.pen == pen)
            drawStroke(display, stroke, mode);
    if (!widthsWereShown)
        s.clearShowLineWidths();
    return true;
}

// A library line type that cannot be loaded is drawn solid; the line keeps its line type, so it
// is stored as the user made it.
void CLINE::draw(C_display *display, T_drawmode mode)
{
    const uint8_t oldColour = applyDrawColor();
    const bool own = keepsOwnColor();
    const C_pen_record pen = penRecordOf(getAttributes());
    if (!isLibraryLineType(getLineType()) ||
        !drawLineTypeLine(*display, geometry, pen, own, mode))
        drawSegment(display, mode);
    setColor(oldColour);
}

// Plotting pen by pen: no colour choice; pen 0 stands for the line's own pen.
void CLINE::drawPen(C_display *display, T_drawmode mode, int pen)
{
    if (isLibraryLineType(getLineType()) && drawPatternByPen(display, mode, pen))
        return;
    if (pen == 0 || pen == getPen())
        drawSegment(display, mode);
}

void CLINE::markPoints(C_display *display)
{
    display->markerCross(geometry.p1, 0);
    display->markerCross(geometry.p2, 0);
}

void CLINE::markEndPoint(C_display *display, T_drawmode mode, int which)
{
    if (which == 1)
        display->markerCross(geometry.p1, mode);
    else if (which == 2)
        display->markerCross(geometry.p2, mode);
}

// ---- geometric queries ----

bool CLINE::footOnSegment(const C_point &q, C_point &foot)
{
    lotPoint(foot, q);
    return foot.isBetween(geometry.p1, geometry.p2);
}

int CLINE::sideOf(const C_point &q)
{
    C_point foot;
    lotPoint(foot, q);
    if (foot == q)
        return 0;
    const double turn = lineAngle(foot, q) - lineAngle(geometry.p1, geometry.p2);
    return std::sin(turn) > 0.0 ? 1 : -1;
}

double CLINE::distance(const C_point &q)
{
    return std::sqrt(distanceSquared(q));
}

double CLINE::distanceSquared(const C_point &q)
{
    C_point foot;
    if (footOnSegment(q, foot))
        return q.squaredDistance(foot);
    return distance2(q);
}

double CLINE::distance2(const C_point &q)
{
    return std::min(q.squaredDistance(geometry.p1), q.squaredDistance(geometry.p2));
}

// Off the segment the nearer end; p2 on a tie.
void CLINE::nearestPoint(C_point &out, const C_point &q)
{
    if (footOnSegment(q, out))
        return;
    out = q.squaredDistance(geometry.p1) < q.squaredDistance(geometry.p2) ? geometry.p1
                                                                           : geometry.p2;
}

// The nearer end; p1 on a tie.
void CLINE::nearestPoint2(C_point &out, const C_point &q)
{
    out = q.squaredDistance(geometry.p2) < q.squaredDistance(geometry.p1) ? geometry.p2
                                                                           : geometry.p1;
}

double CLINE::lot(C_point q)
{
    C_point foot;
    lotPoint(foot, q);
    return q.distance(foot);
}

// The foot p1 + u t, u = p2 - p1, t = ((q - p1) . u) / (u . u); p1 for a degenerate line.
void CLINE::lotPoint(C_point &out, C_point q)
{
    const C_point u = geometry.p2 - geometry.p1;
    if (geometry.p1 == geometry.p2) {
        out = geometry.p1;
        return;
    }
    const C_point w = q - geometry.p1;
    const double t = (w.x * u.x + w.y * u.y) / (u.x * u.x + u.y * u.y);
    out = geometry.p1 + u * t;
}

void CLINE::significantPoint(C_point &out)
{
    out = geometry.p1 + (geometry.p2 - geometry.p1) * 0.5;
}

void CLINE::significantPoint2(C_point &out)
{
    significantPoint(out);
}

uint8_t CLINE::whichPoint(C_point q)
{
    if (q == geometry.p1)
        return 1;
    if (q == geometry.p2)
        return 2;
    return 0;
}

void CLINE::getOppositePoint(C_point &out, const C_point &q)
{
    out = q.squaredDistance(geometry.p1) < endTolerance ? geometry.p2 : geometry.p1;
}

void CLINE::getDirPoint(C_point &out, const C_point &end)
{
    getOppositePoint(out, end);
}

bool CLINE::getOppositePoint(const C_point &q)
{
    return q.squaredDistance(geometry.p1) < endTolerance ||
           q.squaredDistance(geometry.p2) < endTolerance;
}

void CLINE::getLeftPoint(C_point &out, const C_point &q)
{
    out = sideOf(q) > 0 ? geometry.p2 : geometry.p1;
}

double CLINE::getLength()
{
    return geometry.p1.distance(geometry.p2);
}

void CLINE::reverse()
{
    std::swap(geometry.p1, geometry.p2);
}

void CLINE::insidePolygon(const C_point_list &polygon, C_point_list &inside)
{
    inside.deleteAll();
    for (const C_point &p : {geometry.p1, geometry.p2})
        if (p.isInsidePolygon(polygon))
            inside.append(new C_point(p));
}

// ---- transformations ----

void CLINE::tellGroup()
{
    if (C_group *owner = getGroup())
        owner->growBox(this);
}

void CLINE::transform(C_matrix m)
{
    geometry.p1 = m.transform(geometry.p1);
    geometry.p2 = m.transform(geometry.p2);
    if (C_geometric *attachedLine = getAttached())
        attachedLine->transform(m);
    tellGroup();
}

void CLINE::transform2(C_matrix m, double)
{
    geometry.p1 = m.transform(geometry.p1);
    geometry.p2 = m.transform(geometry.p2);
    if (C_geometric *attachedLine = getAttached())
        attachedLine->transform2(m, 0.0);
    tellGroup();
}

// ---- copies ----

C_geometric *CLINE::copy()
{
    return new CLINE(*this);
}

C_geometric *CLINE::copyWithMap(C_address_map &map)
{
    return new CLINE(*this, map);
}

void registerLineElement()
{
    registerElementType(CLINE::typeCode, makeElement<CLINE>);
}
