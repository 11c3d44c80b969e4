#include "dimension/dimension.h"

#include "annotation/text.h"
#include "database/group.h"
#include "database/update_list.h"
#include "devices/drawn_extent.h"
#include "dimension/dimension_floor.h"
#include "elements/arc.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;


void addPoint(C_box &box, const C_point &p)
{
    box.extend(C_box(p, p));
}

// The two corners of the display box of the arc.
void addArcBox(C_box &box, const C_arc_geometry &arc)
{
    CARC temporary(arc);
    C_box arcBox;
    temporary.getBoxForDisplay(arcBox);
    box.extend(arcBox);
}

bool sameAttributes(const C_attributes &a, const C_attributes &b)
{
    return a.colour == b.colour && a.lineType == b.lineType && a.pen == b.pen &&
           a.layer == b.layer && a.scale == b.scale;
}

// A baseline, chain or driving dimension that follows no reference of its own.
bool isFirstOfSequence(int8_t nc)
{
    const int bits = nc & 0x47;
    return bits == 0x04 || bits == 0x02 || bits == 0x40;
}

} // namespace

// ---- Style adoption ----

void CDIMENSION::adoptStyle(const std::function<void(const C_dim_record &style)> &take)
{
    noteChange();
    const C_dim_record style = *settings().getDimStyle();
    C_display *canvas = mainDisplay();
    if (canvas)
        draw(canvas, 1);
    take(style);
    if (canvas)
        draw(canvas, 0);
}

void CDIMENSION::adoptDimensionScale(int which)
{
    noteChange();
    adoptStyle([this, which](const C_dim_record &) {
        takeScaleSetting(static_cast<short>(which));
        updateValueText();
    });
}

void CDIMENSION::adoptDimensionFont()
{
    noteChange();
    adoptStyle([this](const C_dim_record &style) { record.font = style.font; });
}

void CDIMENSION::adoptDimensionTextHeight()
{
    noteChange();
    adoptStyle([this](const C_dim_record &style) { record.height = style.height; });
}

void CDIMENSION::adoptDimensionOption()
{
    noteChange();
    adoptStyle([this](const C_dim_record &style) { record.charAdvance = style.charAdvance; });
}

void CDIMENSION::adoptArrowType()
{
    noteChange();
    adoptStyle([this](const C_dim_record &style) { record.arrowType = style.arrowType; });
}

// ---- Element operations ----

void CDIMENSION::moveToRootGroup()
{
    noteChange();
    C_element_store *store = currentStore();
    if (!store)
        return;
    if (isLinked())
        unlink();
    link(store->getRootGroup());
}

void CDIMENSION::refresh()
{
    noteChange();
    if (!isFirstOfSequence(record.nc))
        return;
    C_update_list dependants(this);
    dependants.actualize();
}

void CDIMENSION::collectRelated(C_element_list &sources, C_element_list &copies,
                                C_geometric *copy)
{
    if (isFirstOfSequence(record.nc)) {
        sources.append(this);
        copies.append(copy);
        return;
    }
    if (!(record.nc & 0x01))
        return;
    C_geometric *reference = referenceDimension();
    C_tlist_iterator<C_geometric> source(sources), copied(copies);
    while (C_geometric *s = source.next()) {
        C_geometric *c = copied.next();
        if (s == reference && c) {
            copy->relate(-2, c);
            return;
        }
    }
}

// The partner of the relation -2.
C_geometric *CDIMENSION::referenceDimension() const
{
    C_assoc_iterator walk(getRelations());
    int16_t code = 0;
    C_geometric *partner = nullptr;
    C_relation_data *data = nullptr;
    while (walk.next(code, partner, data))
        if (code == -2)
            return partner;
    return nullptr;
}

// The measured points, the ends of the dimension line or arc, and the text.
void CDIMENSION::getBox(C_box &box)
{
    box = C_box('i');
    const double w = getTextWidth() / 2;
    C_point textPoint;
    getTextPoint(textPoint);
    if (record.type & 0x01)
        addAngleBox(box, w, textPoint);
    else if (record.hv & 0x10)
        addArcLengthBox(box, textPoint);
    else
        addLinearBox(box, w);
    addTextBox(box);
}

void CDIMENSION::getBoxForDisplay(C_box &box)
{
    if (!(record.hv & 0x10)) {
        getBox(box);
        return;
    }
    box = C_box('i');
    C_point textPoint;
    getTextPoint(textPoint);
    addArcLengthBox(box, textPoint);
}

// The picture drawn on a display that only keeps its box, as fine as the screen draws it. The
// count of tight chain members that the drawing moves on stays as it was: taking the box draws
// nothing that the next member should follow.
void CDIMENSION::getDrawnBox(C_box &box)
{
    C_drawn_extent extent(mainDisplay());
    const int16_t chainCount = tightChainCount();
    draw(&extent, 0);
    tightChainCount() = chainCount;
    box = extent.getExtent();
}

// The dimension arc, widened towards a text standing outside; a dimension arc of no radius has
// none. Then the text point moved away from the vertex.
void CDIMENSION::addAngleBox(C_box &box, double w, const C_point &textPoint)
{
    const double lld = record.lld, pct = record.pct;
    const double m = measure(0);
    double start = lineAngle(record.intersection, record.p1), span = m;
    if (lld != 0.0) {
        if (pct < 0.0) {
            start += pct * m - w / lld;
            span = m - m * pct + (w + 10) / lld;
        } else if (pct > 1.0) {
            start -= 10 / lld;
            span = m * pct + (w + 10) / lld;
        }
        addArcBox(box, C_arc_geometry(record.intersection, record.height + lld, start, span));
    }
    addPoint(box, polar(textPoint, 2 * record.height, lineAngle(record.intersection, textPoint)));
}

// The measured arc, the dimension arc and the text point.
void CDIMENSION::addArcLengthBox(C_box &box, const C_point &textPoint)
{
    const C_point &centre = record.intersection;
    const double radius = centre.distance(record.p1);
    addArcBox(box, C_arc_geometry(centre, radius, lineAngle(centre, record.p1), measure(0)));
    C_point extensionEnd;
    getExtensionEnd(extensionEnd, 1);
    addArcBox(box, C_arc_geometry(centre, radius + record.lld + record.height,
                                  lineAngle(centre, extensionEnd), record.angle));
    addPoint(box, textPoint);
}

// The measured points and the line points, with the point at pct moved by half the text width
// where the text stands outside.
void CDIMENSION::addLinearBox(C_box &box, double w)
{
    const double f = lineAngle(record.p1, record.p2);
    C_point atPct, linePoint;
    getPointAtPct(atPct);
    addPoint(box, record.p2);
    if (kind() == 2) {
        addPoint(box, polar(atPct, record.pct > 1.0 ? w : -w, f));
        return;
    }
    addPoint(box, record.p1);
    if (record.pct < 0.0) {
        getLinePoint(linePoint, 2);
        addPoint(box, linePoint);
        addPoint(box, polar(atPct, -w, f));
    } else if (record.pct > 1.0) {
        getLinePoint(linePoint, 1);
        addPoint(box, linePoint);
        addPoint(box, polar(atPct, w, f));
    } else {
        getLinePoint(linePoint, 1);
        addPoint(box, linePoint);
        getLinePoint(linePoint, 2);
        addPoint(box, linePoint);
    }
}

// The box of the placed text as the text drawing measures it.
void CDIMENSION::addTextBox(C_box &box)
{
    C_box text;
    drawText(nullptr, 0, 1, &text);
    box.extend(text);
}

// The nearest of p1, p2 and the text point: between p1 and p2 a tie goes to p2, between a
// measured point and the text point to the measured point.
C_point CDIMENSION::nearestOfThree(const C_point &q) const
{
    const C_point &measured =
        q.squaredDistance(record.p2) <= q.squaredDistance(record.p1) ? record.p2 : record.p1;
    C_point textPoint;
    getTextPoint(textPoint);
    return q.squaredDistance(textPoint) < q.squaredDistance(measured) ? textPoint : measured;
}

double CDIMENSION::distance(const C_point &q)
{
    return std::sqrt(distanceSquared(q));
}

double CDIMENSION::distanceSquared(const C_point &q)
{
    return q.squaredDistance(nearestOfThree(q));
}

double CDIMENSION::distance2(const C_point &q)
{
    return distanceSquared(q);
}

void CDIMENSION::nearestPoint(C_point &out, const C_point &q)
{
    out = nearestOfThree(q);
}

void CDIMENSION::nearestPoint2(C_point &out, const C_point &q)
{
    out = nearestOfThree(q);
}

double CDIMENSION::lot(C_point)
{
    return HUGE_VAL;
}

void CDIMENSION::lotPoint(C_point &out, C_point)
{
    out = record.p1;
}

void CDIMENSION::significantPoint(C_point &out)
{
    getTextPoint(out);
}

void CDIMENSION::significantPoint2(C_point &out)
{
    getTextPoint(out);
}

uint8_t CDIMENSION::whichPoint(C_point q)
{
    if (q == record.p1)
        return 1;
    if (q == record.p2)
        return 2;
    return 0;
}

bool CDIMENSION::isaCopyOf(C_geometric *other)
{
    if (other->type() != type())
        return false;
    auto *dimension = static_cast<CDIMENSION *>(other);
    const C_dim_record &a = record, &b = dimension->record;
    const bool samePoints =
        (a.p1 == b.p1 && a.p2 == b.p2 && a.of1 == b.of1 && a.of2 == b.of2) ||
        (a.p1 == b.p2 && a.p2 == b.p1 && a.of1 == b.of2 && a.of2 == b.of1);
    const bool sameLine = a.intersection == b.intersection && a.angle == b.angle &&
                          a.dtd == b.dtd && a.pct == b.pct && a.lld == b.lld &&
                          a.mhld == b.mhld && a.scaleFactor == b.scaleFactor;
    const bool sameBits = a.decimals == b.decimals && a.arrowType == b.arrowType &&
                          a.toleranced == b.toleranced && a.type == b.type && a.nc == b.nc &&
                          a.sh == b.sh && a.hv == b.hv && a.ps == b.ps && a.height == b.height &&
                          a.charAdvance == b.charAdvance;
    const bool sameTexts = a.font == b.font && a.text == b.text && a.upper == b.upper &&
                           a.lower == b.lower && a.prefix == b.prefix && a.suffix == b.suffix;
    return samePoints && sameLine && sameBits && sameTexts &&
           sameAttributes(getAttributes(), dimension->getAttributes());
}

bool CDIMENSION::isInvalid()
{
    return std::isnan(record.p1.x) || std::isnan(record.p1.y) || std::isnan(record.p2.x) ||
           std::isnan(record.p2.y);
}

void CDIMENSION::intersectPointList(const C_point_list &points, C_point_list &hits,
                                    C_point_list &misses, int &hitCount, int &missCount)
{
    hitCount = missCount = 0;
    intersectEdges(points, hitCount, missCount,
                   [&](const C_line_geometry &edge, int &h, int &m) {
                       intersectDimensionLines(record, edge, hits, misses, h, m);
                   });
}

// A dimension that measures an arc (a three-point angle, an arc length) is lost when the
// cutters cut that arc; any other stays whole.
void CDIMENSION::appendPieces(C_element_list &cutters, C_element_list &pieces)
{
    const bool measuresArc = kind() == 16 || ((record.hv & 0x10) && kind() != 1);
    if (!measuresArc || keepsMeasuredArc(cutters))
        pieces.append(copy());
}

// Whether one piece of the measured arc cut by the cutters still runs from p1 to p2.
bool CDIMENSION::keepsMeasuredArc(C_element_list &cutters)
{
    const C_point &centre = record.intersection;
    CARC measured(C_arc_geometry(centre, centre.distance(record.p1),
                                 lineAngle(centre, record.p1), measure(0)));
    C_element_list arcPieces;
    measured.appendPieces(cutters, arcPieces);
    bool whole = false;
    while (C_geometric *piece = arcPieces.get()) {
        C_point first, second;
        arcEnds(*static_cast<C_arc_geometry *>(piece->getDataPoi()), first, second);
        whole = whole || (first.squaredDistance(record.p1) <= 1e-12 &&
                          second.squaredDistance(record.p2) <= 1e-12);
        delete piece;
    }
    return whole;
}

void CDIMENSION::objectToLayer(int typeCode, int layer)
{
    noteChange();
    if (typeCode == CDIMENSION::typeCode && layer != 0)
        setLayer(layer);
}

void CDIMENSION::setLayerToWriteLayer()
{
    noteChange();
    if (const int layer = settings().getDimensionLayer(); layer != 0)
        setLayer(layer);
    else
        C_geometric::setLayerToWriteLayer();
}

// The copy keeps the attributes, as every element's copy does.
C_geometric *CDIMENSION::copy()
{
    auto *twin = new CDIMENSION(record);
    twin->setAttributes(getAttributes());
    twin->markCopy();
    return twin;
}

C_geometric *CDIMENSION::copyWithMap(C_address_map &map)
{
    return new CDIMENSION(*this, map);
}
