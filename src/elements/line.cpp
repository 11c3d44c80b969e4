#include "elements/line.h"

#include "database/element_factory.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "devices/stroker.h"
#include "elements/arc.h"
#include "elements/line_types.h"
#include "elements/record_values.h"
#include "foundation/break_line.h"
#include "foundation/format_ring.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

namespace {

using std::numbers::pi;
// Squared distance within which a point counts as an end point of the line.
constexpr double endTolerance = 1e-6;
// Squared distance within which the end of one line touches another.
constexpr double touchTolerance = 1e-12;
// Split points whose squared distances from p1 differ by less than this are one point.
constexpr double splitTolerance = 1.5e-6;
// Squared distance within which the foot of a pick lies on the stretch to the new end.
constexpr double moveEndTolerance = 1e-5;
// Squared lengths within which the chamfer still fits on a line.
constexpr double chamferTolerance = 1e-10;
// Pieces no longer than this are dropped when another line is cut out.
constexpr double pieceMinimumLength = 1e-6;
// Radii of the construction circles of the bisector are at least this.
constexpr double bisectorMinimumRadius = 0.2;
// Squared length below which a line of the oldest file format is dropped.
constexpr double legacyMinimumLength = 1e-6;
// The curve record of the padded 3D-curve export: type, then the number of values.
constexpr int curveRecordValues = 4;

void drawStroke(C_display *display, const C_linetype_stroke &stroke, T_drawmode mode)
{
    const C_pen_record pen = penRecordOf(stroke.attributes);
    if (stroke.isArc)
        display->arc(stroke.arc, pen, mode);
    else
        display->segment(stroke.line, pen, mode);
}

// The foot of the perpendicular from q on the unbounded line; p1 for a degenerate line.
C_point footOnCarrier(const C_line_geometry &g, const C_point &q)
{
    if (g.p1 == g.p2)
        return g.p1;
    const C_point u = g.p2 - g.p1;
    const double squaredLength = u.dot(u);
    if (std::isfinite(squaredLength) && squaredLength > 0.0)
        return g.p1 + u * ((q - g.p1).dot(u) / squaredLength);
    // A line so long (or so short) that its squared length overflows (or underflows): along
    // its unit direction instead.
    const C_point direction = u / std::hypot(u.x, u.y);
    return g.p1 + direction * (q - g.p1).dot(direction);
}

// The unit vector from a towards b, zero when they coincide.
C_point unitVector(const C_point &a, const C_point &b)
{
    const double length = a.distance(b);
    return length > 0.0 ? (b - a) / length : C_point();
}

C_point rotatedAbout(const C_point &p, const C_point &centre, double angle)
{
    C_matrix rotation;
    rotation.setRotationAbout(centre, angle);
    return rotation.transform(p);
}

// The geometry record of an element that answers the line type (or the construction line's):
// every such element keeps its two points there.
const C_line_geometry &lineRecordOf(C_geometric *element)
{
    return *static_cast<const C_line_geometry *>(element->getDataPoi());
}

// A coordinate that is not a number, as a damaged file may give.
bool hasNan(const C_line_geometry &g)
{
    return std::isnan(g.p1.x) || std::isnan(g.p1.y) || std::isnan(g.p2.x) || std::isnan(g.p2.y);
}

bool isLineType(int type)
{
    return type == typeLine || type == typeConstructionLine;
}

// The crossings of the segment with the other element, chosen by its type, added to the lists
// and counts. The geometry comes from the element's data record. A damaged line crosses nothing.
void intersectSegment(const C_line_geometry &segment, C_geometric *other, bool constructionLines,
                      C_point_list &hits, C_point_list &misses, int &hitCount, int &missCount)
{
    if (hasNan(segment))
        return;
    int h = 0, m = 0;
    switch (other->type()) {
    case typeConstructionLine:
        if (!constructionLines)
            return;
        [[fallthrough]];
    case typeLine:
        if (!hasNan(lineRecordOf(other)))
            intersectLineLine(segment, lineRecordOf(other), hits, misses, h, m);
        break;
    case typeArc:
    case typeAxisCircle:
    case typeFillet:
        intersectLineCircle(segment, *static_cast<C_arc_geometry *>(other->getDataPoi()), hits,
                            misses, h, m);
        break;
    case typeEllipse:
    case typeAxisEllipse:
        intersectLineEllipse(segment, *static_cast<C_ellipse_geometry *>(other->getDataPoi()),
                             hits, misses, h, m);
        break;
    case typeSpline:
        intersectLineSpline(segment, *static_cast<C_spline_curve *>(other->getDataPoi()), hits,
                            misses, h, m, nullptr);
        break;
    default:
        break;
    }
    hitCount += h;
    missCount += m;
}

// Every crossing of the line with the other element: the hits first, then the misses.
std::vector<C_point> allCrossings(CLINE &line, C_geometric *other)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    line.intersections(other, hits, misses, hitCount, missCount);
    std::vector<C_point> points;
    takePoints(hits, points);
    takePoints(misses, points);
    return points;
}

// The point nearest to q, the first of equals; false for none.
bool nearestOf(const std::vector<C_point> &points, const C_point &q, C_point &nearest)
{
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    for (const C_point &p : points) {
        const double d = p.squaredDistance(q);
        if (d < best) {
            best = d;
            nearest = p;
            found = true;
        }
    }
    return found;
}

// The two crossings of the line with the circle that the bisector uses: both hits, both misses,
// or the first hit and the first miss. False when the line does not give two.
bool twoCrossings(const C_line_geometry &line, const C_arc_geometry &circle, C_point &first,
                  C_point &second)
{
    C_point_list hitList, missList;
    int hitCount = 0, missCount = 0;
    intersectLineCircle(line, circle, hitList, missList, hitCount, missCount);
    std::vector<C_point> hits, misses;
    takePoints(hitList, hits);
    takePoints(missList, misses);
    std::vector<C_point> chosen;
    if (misses.empty())
        chosen = hits;
    else if (hits.empty())
        chosen = misses;
    else
        chosen = {hits.front(), misses.front()};
    if (chosen.size() < 2)
        return false;
    first = chosen[0];
    second = chosen[1];
    return true;
}

} // namespace

double squaredDistanceToSegment(const C_line_geometry &g, const C_point &q)
{
    const C_point foot = footOnCarrier(g, q);
    if (foot.isBetween(g.p1, g.p2))
        return q.squaredDistance(foot);
    return std::min(q.squaredDistance(g.p1), q.squaredDistance(g.p2));
}

bool firstCrossing(C_point_list &hitList, C_point_list &missList, C_point &out)
{
    std::vector<C_point> points;
    takePoints(hitList, points);
    takePoints(missList, points);
    if (points.empty())
        return false;
    out = points.front();
    return true;
}

namespace {

bool insideTriangle(const C_point &q, const C_point &a, const C_point &b, const C_point &c)
{
    C_point_list triangle;
    for (const C_point &corner : {a, b, c, a})
        triangle.append(new C_point(corner));
    const bool inside = q.isInsidePolygon(triangle);
    triangle.deleteAll();
    return inside;
}

C_point &endOf(C_line_geometry &g, int code)
{
    return code == 2 ? g.p2 : g.p1;
}

// Writes the ordered points back into the attached line in its own order. Moved to no length (a
// chamfer may cut a line a fillet lengthened back to the far end of what it was before), the
// attached line would no longer tell where the line runs, and no file keeps a line of no length:
// the line itself, as it now stands, takes its place.
void writeAttached(CLINE &attached, const C_line_geometry &before, const C_line_geometry &ordered,
                   const C_line_geometry &moved, const C_line_geometry &line)
{
    const C_line_geometry kept = moved.p1 == moved.p2 ? line : moved;
    const bool swapped = !(before.p1 == ordered.p1) || !(before.p2 == ordered.p2);
    attached.setGeometry(swapped ? C_line_geometry(kept.p2, kept.p1) : kept);
}

} // namespace

// Drawings hold elements by the hundred thousand; the memory they take is most of what opening
// one costs.
static_assert(sizeof(CLINE) <= 72);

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
    noteChange();
    applyAutoLayerTable();
}

void CLINE::setLayerToWriteLayer()
{
    noteChange();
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
    const T_output_mode mode = settings().getOutputMode();
    if (isTranslatorOutputMode(mode)) {
        storeTranslatorRecord(out);
    } else if (isThreeDOutputMode(mode)) {
        if (curveExportState().insideGroup)
            storeCurveRecord(out, mode);
    } else {
        storeBinaryRecord(out, typeCode);
    }
}

void CLINE::storeBinaryRecord(C_outstream &out, int recordType)
{
    storeHeader(out, recordType);
    out.writeDouble(geometry.p1.x);
    out.writeDouble(geometry.p1.y);
    out.writeDouble(geometry.p2.x);
    out.writeDouble(geometry.p2.y);
}

C_pen_record CLINE::penRecord() const
{
    return penRecordOf(getAttributes());
}

void CLINE::storeTranslatorRecord(C_outstream &out)
{
    storeHeader(out, typeCode);
    for (double value : {geometry.p1.x, geometry.p1.y, geometry.p2.x, geometry.p2.y})
        writeValueLine(out, value);
    out.writeLine("#0", 0);
    storeLineAttributes(out);
}

// The points of a 3D curve, scaled by the drawing scale when the settings ask for it; the padded
// format takes them relative to the drawing origin with six decimals.
void CLINE::storeCurveRecord(C_outstream &out, T_output_mode mode)
{
    const C_defaults &s = settings();
    const double factor = s.getScaleOnStore() ? s.getScale() : 1.0;
    const C_point a = geometry.p1 * factor;
    const C_point b = geometry.p2 * factor;
    if (mode == T_output_mode::curves) {
        out.writeLine(ringSprintf("l %.10f %.10f %.10f %.10f", a.x, a.y, b.x, b.y), 0);
        return;
    }
    const C_point origin = s.getOrigin();
    out.writeInt32(typeCode);
    out.writeInt32(curveRecordValues);
    for (const C_point &p : {a - origin, b - origin}) {
        out.writeDouble(roundToSixDecimals(p.x));
        out.writeDouble(roundToSixDecimals(p.y));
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
    if (other->type() != type())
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
    restoreColor(oldColour);
}

// Plotting pen by pen: no colour choice; pen 0 stands for the line's own pen.
void CLINE::drawPen(C_display *display, T_drawmode mode, int pen)
{
    if (isLibraryLineType(getLineType()) && drawPatternByPen(display, mode, pen))
        return;
    if (pen == 0 || pen == getPen())
        drawSegment(display, mode);
}

int CLINE::plotPen()
{
    return isLibraryLineType(getLineType()) ? -1 : getPen();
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
    return squaredDistanceToSegment(geometry, q);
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
    out = footOnCarrier(geometry, q);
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
    noteChange();
    std::swap(geometry.p1, geometry.p2);
}

void CLINE::insidePolygon(const C_point_list &polygon, C_point_list &inside)
{
    inside.deleteAll();
    for (const C_point &p : {geometry.p1, geometry.p2})
        if (p.isInsidePolygon(polygon))
            inside.append(new C_point(p));
}


void CLINE::setGeometry(const C_line_geometry &g)
{
    noteChange();
    geometry = g;
    growGroupBox();
}

// The normal form of the line for the tangent-circle constructions: the unit left normal and
// the signed distance of the origin.
void CLINE::curveCoefficients(double &a0, C_point &n, double &c, double &d, int sign)
{
    const C_point u = geometry.p2 - geometry.p1;
    const double length = u.length();
    const C_point origin;
    a0 = 0.0;
    n = length > 0.0 ? C_point(-u.y, u.x) * (sign / length) : C_point();
    c = sign * sideOf(origin) * lot(origin);
    d = 1.0;
}

// ---- intersections ----

void CLINE::intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                          int &hitCount, int &missCount)
{
    intersectSegment(geometry, other, true, hits, misses, hitCount, missCount);
}

// A break line is drawn as a zigzag between its ends; its crossings are those of the zigzag's
// strokes near the other element.
void CLINE::intersectWith(C_geometric *other, C_point_list &hits, C_point_list &misses,
                          int &hitCount, int &missCount)
{
    if (getLineType() != 3) {
        intersections(other, hits, misses, hitCount, missCount);
        return;
    }
    C_box otherBox;
    other->getBox(otherBox);
    C_break_line zigzag(geometry.p1, geometry.p2);
    C_point from = geometry.p1;
    bool more = true;
    while (more) {
        C_point to;
        more = zigzag.nextPoint(to);
        if (!more)
            to = geometry.p2;
        if (C_box(from, to).overlaps(otherBox))
            intersectSegment(C_line_geometry(from, to), other, true, hits, misses, hitCount,
                             missCount);
        from = to;
    }
}

void CLINE::intersectWith2(C_geometric *other, C_point_list &hits, C_point_list &misses,
                           int &hitCount, int &missCount)
{
    intersectSegment(geometry, other, false, hits, misses, hitCount, missCount);
    if (other->type() != typeLine)
        return;
    const C_line_geometry &o = lineRecordOf(other);
    for (const C_point &p : {o.p1, o.p2})
        if (squaredDistanceToSegment(geometry, p) < touchTolerance) {
            hits.append(new C_point(p));
            ++hitCount;
        }
    for (const C_point &p : {geometry.p1, geometry.p2})
        if (squaredDistanceToSegment(o, p) < touchTolerance) {
            hits.append(new C_point(p));
            ++hitCount;
        }
}

void CLINE::intersectPointList(const C_point_list &points, C_point_list &hits,
                               C_point_list &misses, int &hitCount, int &missCount)
{
    intersectEdges(points, hitCount, missCount, [&](const C_line_geometry &edge, int &h, int &m) {
        intersectLineLine(geometry, edge, hits, misses, h, m);
    });
}

bool CLINE::nearestIntersectionToEnd(C_geometric *other, C_point &q)
{
    return other && nearestOf(allCrossings(*this, other), geometry.p2, q);
}

// ---- editing ----

C_line_geometry trimmedLine(const C_line_geometry &line, const C_point &pick,
                            const C_point &target)
{
    C_line_geometry trimmed = line;
    const C_point foot = footOnCarrier(line, target);
    if (pick.squaredDistance(line.p2) < pick.squaredDistance(line.p1))
        trimmed.p2 = foot;
    else
        trimmed.p1 = foot;
    return trimmed;
}

bool trimKeepsLine(const C_line_geometry &line, const C_point &pick, const C_point &target)
{
    const C_line_geometry trimmed = trimmedLine(line, pick, target);
    return !(trimmed.p1 == trimmed.p2) && (trimmed.p2 - trimmed.p1).dot(line.p2 - line.p1) > 0.0;
}

void CLINE::trimTo(C_point pick, C_point target)
{
    noteChange();
    geometry = trimmedLine(geometry, pick, target);
    growGroupBox();
}

int CLINE::trimEndTo(C_geometric *other, int end)
{
    noteChange();
    const C_point e = end == 2 ? geometry.p2 : geometry.p1;
    C_point q;
    if (!nearestOf(allCrossings(*this, other), e, q))
        return 0;
    trimTo(e, q);
    return 1;
}

C_line_geometry lineWithEndMoved(const C_line_geometry &line, const C_point &pick,
                                 const C_point &q)
{
    C_line_geometry moved = line;
    const C_point foot = footOnCarrier(line, pick);
    if (squaredDistanceToSegment(C_line_geometry(line.p1, q), foot) < moveEndTolerance)
        moved.p2 = q;
    else
        moved.p1 = q;
    return moved;
}

void CLINE::moveEndToPoint(const C_point &pick, const C_point &q)
{
    noteChange();
    geometry = lineWithEndMoved(geometry, pick, q);
    growGroupBox();
}

// The value is a length on the sheet; the element scale turns it into drawing units. A line of
// no length has no direction to grow in and stays as it is.
void CLINE::changeLength(const C_point &q, double value, int absolute, int symmetric)
{
    noteChange();
    const double s = getScale();
    if (geometry.p1 == geometry.p2 || s == 0.0)
        return;
    const double length = value / s;
    C_point &near = q.squaredDistance(geometry.p2) < q.squaredDistance(geometry.p1) ? geometry.p2
                                                                                     : geometry.p1;
    C_point &far = &near == &geometry.p2 ? geometry.p1 : geometry.p2;
    if (absolute && symmetric) {
        const C_point m = geometry.p1 + (geometry.p2 - geometry.p1) * 0.5;
        const C_point u1 = unitVector(geometry.p1, m), u2 = unitVector(geometry.p2, m);
        geometry.p1 = m + u1 * (length / 2);
        geometry.p2 = m + u2 * (length / 2);
    } else if (absolute) {
        near = far + unitVector(far, near) * length;
    } else if (symmetric) {
        const C_point u = unitVector(geometry.p1, geometry.p2);
        geometry.p1 -= u * length;
        geometry.p2 += u * length;
    } else {
        near += unitVector(far, near) * length;
    }
    growGroupBox();
}

// The attached untrimmed line, its points ordered so that the first belongs to p1.
C_line_geometry CLINE::orderedAttached()
{
    const C_line_geometry g = static_cast<CLINE *>(getAttached())->geometry;
    const bool swapped = g.p1.squaredDistance(geometry.p2) < g.p1.squaredDistance(geometry.p1) &&
                         g.p2.squaredDistance(geometry.p1) < g.p2.squaredDistance(geometry.p2);
    return swapped ? C_line_geometry(g.p2, g.p1) : g;
}

void CLINE::stretchInWindow(C_box window, C_point shift)
{
    noteChange();
    stretchEnds(window.containsPoint(geometry.p1), window.containsPoint(geometry.p2), shift);
}

void CLINE::movePoint(const C_point_list &polygon, C_point shift)
{
    noteChange();
    stretchEnds(geometry.p1.isInsidePolygon(polygon), geometry.p2.isInsidePolygon(polygon), shift);
}

// The ends that are inside move by the shift; an attached uncut line follows.
void CLINE::stretchEnds(bool in1, bool in2, C_point shift)
{
    noteChange();
    if (!in1 && !in2)
        return;
    auto *attached = dynamic_cast<CLINE *>(getAttached());
    if (!attached) {
        if (in1)
            geometry.p1 += shift;
        if (in2)
            geometry.p2 += shift;
        growGroupBox();
        return;
    }
    const C_line_geometry before = attached->geometry;
    const C_line_geometry ordered = orderedAttached();
    C_point a = ordered.p1, b = ordered.p2;
    if (in1 && in2) {
        geometry.p1 += shift;
        geometry.p2 += shift;
        a += shift;
        b += shift;
    } else if (in1) {
        const double w = b.angleTo(a + shift) - b.angleTo(a);
        geometry.p2 = rotatedAbout(geometry.p2, b, w);
        a += shift;
        geometry.p1 = a;
    } else {
        const double w = a.angleTo(b + shift) - a.angleTo(b);
        geometry.p1 = rotatedAbout(geometry.p1, a, w);
        b += shift;
        geometry.p2 = b;
    }
    writeAttached(*attached, before, ordered, C_line_geometry(a, b), geometry);
    growGroupBox();
}

// The fillet lets go of this line: the untrimmed copy takes over the end the fillet touched;
// a copy that then matches the line is marked for the fillet to drop.
void CLINE::syncWithFillet(C_geometric *fillet)
{
    noteChange();
    auto *arc = dynamic_cast<CARC *>(fillet);
    auto *attached = dynamic_cast<CLINE *>(getAttached());
    if (!arc || !attached)
        return;
    const C_point start = arc->startPoint(), end = arc->endPoint();
    const C_line_geometry before = attached->geometry;
    const C_line_geometry ordered = orderedAttached();
    C_line_geometry g = ordered;
    if (geometry.p1 == start || geometry.p1 == end)
        g.p1 = geometry.p1;
    else if (geometry.p2 == start || geometry.p2 == end)
        g.p2 = geometry.p2;
    writeAttached(*attached, before, ordered, g, geometry);
    const C_line_geometry now = orderedAttached();
    if (geometry.p1 == now.p1 && geometry.p2 == now.p2)
        setName("NO_DUP");
}

// ---- pieces ----

CLINE *CLINE::pieceWith(const C_line_geometry &g)
{
    auto *piece = new CLINE(*this);
    piece->geometry = g;
    return piece;
}

std::vector<C_line_geometry> CLINE::splitGeometries(const std::vector<C_geometric *> &cutters)
{
    std::vector<C_point> points{geometry.p1};
    for (C_geometric *cutter : cutters) {
        C_point_list hits, misses;
        int hitCount = 0, missCount = 0;
        intersectWith2(cutter, hits, misses, hitCount, missCount);
        takePoints(hits, points);
        misses.deleteAll();
    }
    points.push_back(geometry.p2);

    // Farther from p1 first; a point that cannot be measured (a damaged coordinate) cuts nothing.
    const C_point start = geometry.p1;
    std::erase_if(points, [&](const C_point &p) { return !std::isfinite(p.squaredDistance(start)); });
    std::stable_sort(points.begin(), points.end(), [&](const C_point &a, const C_point &b) {
        return a.squaredDistance(start) > b.squaredDistance(start);
    });
    std::vector<C_point> kept;
    for (const C_point &p : points)
        if (kept.empty() ||
            std::fabs(kept.back().squaredDistance(start) - p.squaredDistance(start)) >= splitTolerance)
            kept.push_back(p);

    if (kept.size() < 2)
        return {geometry};
    std::vector<C_line_geometry> pieces;
    for (size_t k = 0; k + 1 < kept.size(); ++k)
        pieces.emplace_back(kept[k], kept[k + 1]);
    return pieces;
}

void CLINE::appendCopy(C_mglist &cutters, C_mglist &pieces)
{
    for (const C_line_geometry &g : splitGeometries(elementsOf(cutters)))
        pieces.append(pieceWith(g));
}

void CLINE::appendPieces(C_element_list &cutters, C_element_list &pieces)
{
    for (const C_line_geometry &g : splitGeometries(elementsOf(cutters)))
        pieces.append(pieceWith(g));
}

void CLINE::appendCopy2(C_geometric *cutter, C_element_list &pieces)
{
    if (!isLineType(cutter->type())) {
        C_geometric::appendCopy2(cutter, pieces);
        return;
    }
    const C_point o1 = lineRecordOf(cutter).p1, o2 = lineRecordOf(cutter).p2;
    const bool o2First = o2.squaredDistance(geometry.p1) <= o1.squaredDistance(geometry.p1);
    const C_line_geometry parts[] = {
        C_line_geometry(geometry.p1, o2First ? o2 : o1),
        C_line_geometry(o2First ? o1 : o2, geometry.p2),
    };
    for (const C_line_geometry &g : parts) {
        if (g.p1.distance(g.p2) > pieceMinimumLength)
            pieces.append(pieceWith(g));
    }
}

void CLINE::divideNParts(int n, C_element_list &parts)
{
    if (n <= 0)
        return;
    const double step = getLength() / n;
    const double a = lineAngle(geometry.p1, geometry.p2);
    for (int i = 0; i < n; ++i) {
        C_point from, to;
        from.setPolar(geometry.p1, i * step, a);
        to.setPolar(geometry.p1, (i + 1) * step, a);
        parts.append(new CLINE(getAttributes(), from, to));
    }
}

// ---- parallels ----

C_line_geometry CLINE::parallelTowardsPoint(const C_point &q, double d)
{
    const C_point u = geometry.p2 - geometry.p1;
    const double length = u.length();
    if (length == 0.0)
        return geometry;
    const C_point shift = C_point(-u.y, u.x) * (sideOf(q) * d / length);
    return C_line_geometry(geometry.p1 + shift, geometry.p2 + shift);
}

C_geometric *CLINE::compute_parallele(C_point side)
{
    auto *parallel = new CLINE(parallelTowardsPoint(side, settings().getOffsetDistance()));
    parallel->setLayer(settings().getWritingLayer());
    return parallel;
}

// The offset vector turns with the chain, so that it keeps its side of each line.
C_geometric *CLINE::parallelAlong(C_line_geometry &reference, C_point &offset, C_point &point)
{
    const double turn =
        geometry.p1.angleTo(geometry.p2) - reference.p1.angleTo(reference.p2);
    offset = rotatedAbout(offset, C_point(), turn);
    C_geometric *parallel = compute_parallele(geometry.p1 + offset);
    reference = geometry;
    point = geometry.p1;
    return parallel;
}

// ---- constructions ----

int CLINE::split_angle(C_geometric *other, C_line_geometry &bisector, const C_point &pickThis,
                       const C_point &pickOther)
{
    if (other->type() != typeLine && other->type() != typeTangentLine)
        return 1;
    C_point_list hitList, missList;
    int hitCount = 0, missCount = 0;
    intersections(other, hitList, missList, hitCount, missCount);
    C_point s;
    if (!firstCrossing(hitList, missList, s))
        return 1;

    const double far = std::max(s.squaredDistance(pickThis), s.squaredDistance(pickOther));
    const C_arc_geometry around(s, std::max(far, bisectorMinimumRadius), 0.0, 7.0);
    C_point t1, t2, u1, u2;
    if (!twoCrossings(geometry, around, t1, t2) ||
        !twoCrossings(lineRecordOf(other), around, u1, u2))
        return 1;
    const C_point t = t1.squaredDistance(pickThis) < t2.squaredDistance(pickThis) ? t1 : t2;
    const C_point u = u2.squaredDistance(pickOther) < u1.squaredDistance(pickOther) ? u2 : u1;

    // Both circles cross on the bisector; at an angle of about 91 degrees between the legs one
    // crossing is the corner itself, so the one farther from it gives the direction.
    const double radius = 0.7 * std::max(t.distance(u), bisectorMinimumRadius);
    C_point_list hits, misses;
    int h = 0, m = 0;
    intersectCircleCircle(C_arc_geometry(t, radius, 0.0, 7.0), C_arc_geometry(u, radius, 0.0, 7.0),
                          hits, misses, h, m);
    misses.deleteAll();
    std::vector<C_point> crossings;
    takePoints(hits, crossings);
    if (crossings.empty())
        return 1;
    const C_point v = *std::max_element(crossings.begin(), crossings.end(),
                                        [&](const C_point &a, const C_point &b) {
                                            return s.squaredDistance(a) < s.squaredDistance(b);
                                        });
    bisector = C_line_geometry(s, v);
    return 0;
}

void CLINE::angleSectorLegs(const C_point &q, CLINE *other, C_point &a, C_point &b)
{
    const C_line_geometry &o = other->geometry;
    const int s1 = sideOf(o.p1), s2 = sideOf(o.p2);
    int k;
    if (s1 == s2)
        k = lot(o.p2) > lot(o.p1) ? -s1 : s1;
    else
        k = s1 != 0 ? s1 : (s2 != 0 ? -s2 : 1);
    const bool t = sideOf(q) == 1, u = other->sideOf(q) == 1, k1 = k == 1;
    // The eight cases of (t, u, k): a is p1 when u and k disagree, b is the other's p1 when t and
    // k agree.
    const bool aIsP1 = u != k1;
    const bool bIsP1 = t == k1;
    a = aIsP1 ? geometry.p1 : geometry.p2;
    b = bIsP1 ? o.p1 : o.p2;
}

int CLINE::chamfer(C_display *display, const C_point &pick, CLINE *other, C_line_geometry &out,
                   double s)
{
    C_point_list hitList, missList;
    int hitCount = 0, missCount = 0;
    intersections(other, hitList, missList, hitCount, missCount);
    C_point corner;
    if (!firstCrossing(hitList, missList, corner))
        return 4;

    CLINE *lines[2] = {this, other};
    int kept[2];
    // 0 and 3: both lines change; 1: only the other line; 2: only this one.
    int changes = 0;
    const int cornerEnd[2] = {whichPoint(corner), other->whichPoint(corner)};
    if (hitCount > 0 && cornerEnd[0] != 0 && cornerEnd[1] != 0) {
        for (int i = 0; i < 2; ++i)
            kept[i] = cornerEnd[i] == 1 ? 2 : 1;
    } else if (hitCount > 0) {
        for (int i = 0; i < 2; ++i) {
            const C_line_geometry &x = lines[i]->geometry, &o = lines[1 - i]->geometry;
            if (insideTriangle(pick, o.p1, o.p2, x.p1))
                kept[i] = 1;
            else if (insideTriangle(pick, o.p1, o.p2, x.p2))
                kept[i] = 2;
            else
                return 1;
        }
        changes = cornerEnd[0] == 0 && cornerEnd[1] == 0 ? 3 : (cornerEnd[0] != 0 ? 2 : 1);
    } else {
        for (int i = 0; i < 2; ++i) {
            const C_line_geometry &x = lines[i]->geometry;
            kept[i] = corner.squaredDistance(x.p2) > corner.squaredDistance(x.p1) ? 2 : 1;
        }
        for (int i = 0; i < 2; ++i) {
            C_line_geometry &x = lines[i]->geometry;
            const double length = x.p1.distance(x.p2);
            if (!(corner.distance(x.p1) < length && corner.distance(x.p2) < length))
                continue;
            // The corner lies within this line: the pick's side of it stays.
            const C_line_geometry &o = lines[1 - i]->geometry;
            const C_line_geometry throughPick(pick, pick + (o.p2 - o.p1));
            C_point_list h, m;
            int hc = 0, mc = 0;
            intersectLineLine(x, throughPick, h, m, hc, mc);
            C_point crossing;
            if (firstCrossing(h, m, crossing)) {
                const C_point keptEnd = endOf(x, kept[i]);
                if (crossing.squaredDistance(keptEnd) > corner.squaredDistance(keptEnd))
                    kept[i] = 3 - kept[i];
            }
        }
    }

    const double d1 = settings().getChamferLength() * settings().getScale() / s;
    if (!(getLength() >= d1))
        return 2;
    const double alpha = std::fabs(settings().getChamferAngleRadians());
    const C_point c = endOf(geometry, kept[0]), d = endOf(other->geometry, kept[1]);
    if (d1 * d1 - corner.squaredDistance(c) >= chamferTolerance)
        return 2;
    const C_point e = corner + unitVector(corner, c) * d1;
    double gamma = std::fabs(lineAngle(corner, c) - lineAngle(corner, d));
    if (gamma > pi)
        gamma = 2 * pi - gamma;
    if (alpha + gamma >= pi)
        return 3;
    const double d2 = std::sin(alpha) / std::sin(pi - alpha - gamma) * d1;
    if (d2 * d2 - corner.squaredDistance(d) >= chamferTolerance)
        return 2;
    const C_point f = corner + unitVector(corner, d) * d2;

    if (e == f)
        return 5;
    const C_point moved[2] = {e, f};
    const C_point keptEnds[2] = {c, d};
    // A leg as long as its line would leave that line a point, which no drawing keeps.
    for (int i = 0; i < 2; ++i)
        if (changes != i + 1 && moved[i] == keptEnds[i])
            return 2;
    out = C_line_geometry(e, f);
    for (CLINE *line : lines)
        if (display)
            line->draw(display, 1);
    for (int i = 0; i < 2; ++i) {
        if (changes == i + 1)
            continue;
        CLINE *line = lines[i];
        const int moving = 3 - kept[i];
        auto *attached = dynamic_cast<CLINE *>(line->getAttached());
        // The attached line may run the other way: its end at the chamfer moves.
        const C_line_geometry before = attached ? attached->geometry : C_line_geometry();
        const C_line_geometry ordered = attached ? line->orderedAttached() : C_line_geometry();
        endOf(line->geometry, moving) = moved[i];
        if (attached) {
            C_line_geometry chamfered = ordered;
            endOf(chamfered, moving) = moved[i];
            writeAttached(*attached, before, ordered, chamfered, line->geometry);
        }
        line->growGroupBox();
    }
    for (CLINE *line : lines)
        if (display)
            line->draw(display, 0);
    return 0;
}

// ---- dimensions ----

// The first measured point is the end that keeps the dimension's text readable for the kind of
// the dimension: vertical, horizontal, aligned with its angle, or along the line.
void CLINE::dimension(C_dim_record &record, C_point, int)
{
    const double a = lineAngle(geometry.p1, geometry.p2);
    record.type &= 0x80;
    record.hv &= 0x23;
    bool p1First;
    if (record.hv & 0x02)
        p1First = !(a > pi);
    else if (record.hv & 0x01)
        p1First = a <= pi / 2 || a > 3 * pi / 2;
    else if (record.hv & 0x20)
        p1First = a <= record.angle + pi / 2 || a > record.angle + 3 * pi / 2;
    else
        p1First = a <= pi / 2 + 0.001 || a > 3 * pi / 2 + 0.001;
    record.p1 = p1First ? geometry.p1 : geometry.p2;
    record.of1 = p1First ? 1 : 2;
    record.p2 = p1First ? geometry.p2 : geometry.p1;
    record.of2 = p1First ? 2 : 1;
    record.e1 = record.e2 = this;
}

void CLINE::modifyDim(C_dim_record &record, C_point pick, double value)
{
    if (record.e1 == this && record.e2 == this && !(record.nc & 0x40)) {
        dimension(record, pick, 0);
    } else if (record.e2 == this || (value != 0.0 && record.e1 == this)) {
        record.p2 = endOf(geometry, record.of2);
    } else if (record.e1 == this) {
        record.p1 = endOf(geometry, record.of1);
    } else {
        C_message(200).show();
    }
}

// ---- relations ----

bool CLINE::relationChanged(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    switch (code) {
    case 24:
    case -25:
    case -26:
        return true;
    case -21:
    case -22:
        if (auto *driver = dynamic_cast<C_driving_dimension *>(partner))
            return driver->isChanged() & 0x01;
        return false;
    default:
        return false;
    }
}

bool CLINE::updateFromPartnerForward(int16_t code, C_geometric *partner, C_relation_data *data,
                                     int context)
{
    noteChange();
    switch (code) {
    case 24: {
        C_line_geometry tangent = geometry;
        if (partner->arcFit(tangent, geometry.p2, geometry.p1) == 0)
            setGeometry(tangent);
        return true;
    }
    case -25:
        partner->updateFromPartnerForward(25, this, data, context);
        return true;
    case -21:
    case -22:
        if (auto *driver = dynamic_cast<C_driving_dimension *>(partner)) {
            followDrivenPoint(code, *driver);
            refreshOwningHatch();
        }
        return true;
    case -26:
    case -7:
    case -8:
    case -10:
    case -11:
        return true;
    default:
        return false;
    }
}

bool CLINE::updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data)
{
    noteChange();
    return updateFromPartnerForward(code, partner, data, 0);
}

C_point CLINE::followDimension(C_driving_dimension &dimension, const C_point &p)
{
    const C_matrix t = dimension.getTransformation();
    const bool farSide = dimension.getFixPoint() == 4;
    if (dimension.getType() & 0x01)
        return (farSide && dimension.sideOf(p) != 1 ? C_matrix::inverse(t) : t).transform(p);
    C_point w = t.transform(C_point());
    if (farSide)
        w *= dimension.sideOf(p);
    return p + w;
}

// The driven end follows the dimension. An untrimmed attached line follows too, and the other
// end of this line turns about the attached line's other end.
void CLINE::followDrivenPoint(int16_t code, C_driving_dimension &dimension)
{
    const int driven = code == -22 ? 2 : 1;
    auto *attached = dynamic_cast<CLINE *>(getAttached());
    if (!attached) {
        endOf(geometry, driven) = followDimension(dimension, endOf(geometry, driven));
        growGroupBox();
        return;
    }
    const C_line_geometry before = attached->geometry;
    const C_line_geometry ordered = orderedAttached();
    C_line_geometry moved = ordered;
    C_point &end = endOf(moved, driven);
    const C_point &pivot = endOf(moved, 3 - driven);
    const double oldAngle = pivot.angleTo(end);
    end = followDimension(dimension, end);
    const double turn = pivot.angleTo(end) - oldAngle;
    endOf(geometry, 3 - driven) = rotatedAbout(endOf(geometry, 3 - driven), pivot, turn);
    endOf(geometry, driven) = end;
    writeAttached(*attached, before, ordered, moved, geometry);
    growGroupBox();
}

// ---- transformations ----


void CLINE::transform(C_matrix m)
{
    noteChange();
    geometry.p1 = m.transform(geometry.p1);
    geometry.p2 = m.transform(geometry.p2);
    if (C_geometric *attachedLine = getAttached())
        attachedLine->transform(m);
    growGroupBox();
}

void CLINE::transform2(C_matrix m, double)
{
    noteChange();
    geometry.p1 = m.transform(geometry.p1);
    geometry.p2 = m.transform(geometry.p2);
    if (C_geometric *attachedLine = getAttached())
        attachedLine->transform2(m, 0.0);
    growGroupBox();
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
    registerSegmentMaker([](const C_point &from, const C_point &to) -> C_geometric * {
        return new CLINE(from, to);
    });
}

void storeTo(C_stroker &stroker, double angle, C_outstream &out, C_point &previous,
             const C_attributes &attributes)
{
    stroker.chordsTo(angle, [&](std::span<const C_point> points) {
        for (const C_point &next : points) {
            CLINE(attributes, previous, next).store(out);
            previous = next;
        }
    });
}
