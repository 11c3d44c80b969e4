/*
 * Reads a dimension of the old drawing format, a block of nine numbers followed by a separate text
 * record, into the record of a CDIMENSION. readLegacyRecord takes over texts and flags, finds the
 * measured elements by counting records back, and relates the dimension to them. It then derives
 * the geometry through legacyGeometry, readLegacyAngle or the line distance, and the text position
 * comes last because it depends on the measure. The reference and the chain id pass from one call
 * to the next, so records must be read in file order.
 */
#include "dimension/dimension.h"

#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <cmath>
#include <cstring>
#include <numbers>

using std::numbers::pi;

namespace {

constexpr int dimensionTextCode = 23;
constexpr int textBlockBytes = 112;

// The slots of the text block of an old dimension text record.
constexpr int valueSlot = 0;
// Each slot ends where the next one starts, so the offsets also give the sizes: the prefix is one
// byte, the suffix 55 and the font 24.
constexpr int upperSlot = 8;
constexpr int lowerSlot = 16;
constexpr int singleSlot = 24;
constexpr int prefixSlot = 32;
constexpr int suffixSlot = 33;
constexpr int fontSlot = 88;

// Bits of la in the text record.
constexpr int laSymbol = 0x01;
constexpr int laAngle = 0x04;
constexpr int laReversedLegs = 0x08;
constexpr int laChained = 0x10;
constexpr int laBaseline = 0x20;

struct C_legacy_text
{
    C_legacy_record header;
    double height = 0.0;
    // One byte more than readText fills, so the block stays zero-terminated.
    char block[textBlockBytes + 1] = {};
    double advance = 0.0;

    // The string of the slot: up to its first zero byte, at most until the next slot.
    C_string slot(int offset, int size) const
    {
        // A slot filled to its last byte has no zero of its own, so the length has to be bounded
        // by size.
        C_string s;
        return s.assignPart(static_cast<int>(strnlen(block + offset, size)), block + offset);
    }
};

bool readText(C_instream &in, C_legacy_text &text)
{
    return in.readDouble(text.height) && in.read(text.block, textBlockBytes, 0) &&
           in.readDouble(text.advance);
}

// The element the record the given number of records back made, when it is one a dimension
// can measure.
C_geometric *legacyElement(const CDIMENSION::C_legacy_elements &elements, std::size_t position,
                           double back)
{
    // Written as a negation so that a NaN is refused too. With position 10 and back 3 the element
    // is elements[7]; a fraction is cut off, and 0 means no element.
    if (!(back >= 1.0 && back <= static_cast<double>(position)) || position > elements.size())
        return nullptr;
    C_geometric *element = elements[position - static_cast<std::size_t>(back)];
    if (!element)
        return nullptr;
    switch (element->type()) {
    case typePointMarker:
    case typeLine:
    case typeArc:
    case typeEllipse:
    case typeAxisCircle:
    case typeAxisEllipse:
        return element;
    default:
        return nullptr;
    }
}

// Gives the bits that readLegacyRecord sets in ps; another prefix gives none.
int8_t psOfPrefix(char prefix)
{
    switch (prefix) {
    case 'M':
        return 2;
    case 'R':
        return 8;
    case '{':
    case '~':
        return 4;
    case '}':
        return 1;
    case 0x7f:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// Returns 0 when the dimension is complete, 1 when the input ends early or no text record follows,
// and 2 when the lines of an angle give no usable vertex. The reference and chainId change only on
// success.
int CDIMENSION::readLegacyRecord(C_instream &in, C_legacy_record &header,
                                 const C_legacy_elements &elements, std::size_t position,
                                 CDIMENSION *&reference, int16_t &chainId)
{
    // Slots 0 and 4 count the records back to the two elements, 2 and 3 hold point a, 6 and 7
    // point b, and 8 the distance of the dimension line.
    double body[9];
    for (double &value : body)
        if (!in.readDouble(value))
            return 1;
    C_legacy_text text;
    if (!readLegacyRecordHeader(in, text.header))
        return 1;
    if (text.header.code != dimensionTextCode) {
        // This header is already taken from the stream, so it is handed back for the caller to go
        // on with.
        header = text.header;
        return 1;
    }
    if (!readText(in, text))
        return 1;
    const C_legacy_record &t = text.header;

    setFromLegacyRecord(header);
    record.hv = static_cast<int8_t>(header.igr & 0xFF);
    record.type = (t.la & laAngle) ? 1 : 0;
    // The field holds the decimals plus one: 3 means two decimals, and 0 and 1 both mean none.
    if (t.igr >= 0) {
        record.decimals = static_cast<uint8_t>(t.igr > 0 ? t.igr - 1 : 0);
    } else {
        record.decimals = 0;
        record.ps = 0x10;
    }
    record.height = boundedFloat(text.height);
    record.charAdvance = boundedFloat(text.advance - 0.5);
    // An empty font slot keeps the record's font, as an empty font name of a later record does.
    const C_string font = t.alg == 0 ? C_string("mass") : text.slot(fontSlot, textBlockBytes - fontSlot);
    if (font.length() > 0)
        record.font = font;
    if (t.a1 == 0) {
        record.prefix = text.block[prefixSlot];
        record.text = text.slot(valueSlot, upperSlot - valueSlot);
        C_string suffix;
        if (record.prefix == 'M') {
            suffix = text.slot(suffixSlot, fontSlot - suffixSlot);
            // A leading '~' is dropped by moving the other seven bytes of the slot down; the
            // ranges overlap, hence memmove.
            if (text.block[singleSlot] == '~')
                std::memmove(text.block + singleSlot, text.block + singleSlot + 1,
                             prefixSlot - singleSlot - 1);
        }
        record.upper = text.slot(upperSlot, lowerSlot - upperSlot);
        record.lower = text.slot(lowerSlot, singleSlot - lowerSlot);
        const C_string single = text.slot(singleSlot, prefixSlot - singleSlot);
        // 4 stands for a lower text and 2 for an upper one, so both give 6. A single text counts
        // only without an upper one and replaces the value by 1.
        record.toleranced = record.lower.length() > 0 ? 4 : 0;
        if (record.upper.length() > 0) {
            setBits(record.toleranced, 2);
        } else if (single.length() > 0) {
            record.upper = single;
            record.toleranced = 1;
        }
        if (kind() == 1) {
            suffix = C_string("|") + suffix;
            // The stored value of an angle loses its last character; the '|' put before the suffix
            // takes its place.
            if (record.text.length() > 0)
                record.text = text.slot(valueSlot, record.text.length() - 1);
        }
        record.suffix = suffix;
        setBits(record.ps, psOfPrefix(record.prefix));
        if (record.prefix == 'M')
            record.decimals = 0;
        if (t.la & laSymbol)
            setBits(record.ps, 2);
    } else {
        clearBits(record.ps, 0x10);
        setValueText(-1);
    }
    const double textWidth = getTextWidth();

    // Chains: a dimension of the chain the last one began continues it.
    const bool continues = static_cast<int16_t>(header.alg) == chainId && reference;
    // Bit 0x04 marks a baseline and 0x02 a chain, and 0x01 is added when an earlier dimension is
    // continued. Later steps use the reference only under 0x01, which implies that it is not null.
    if (t.la & laBaseline)
        record.nc = continues ? 5 : 4;
    else if (t.la & laChained)
        record.nc = continues ? 3 : 2;
    CDIMENSION *chainReference = continues ? reference : this;

    const C_point a(body[2], body[3]);
    C_point b(body[6], body[7]);
    C_point textPoint(t.d.x, t.d.y);
    if (kind() != 1)
        setMeasuredPoints(a, b);
    // setMeasuredPoints may exchange the points. Finding a at p2 shows that it did, and the
    // elements below must then be exchanged as well.
    if ((t.la & laBaseline) && record.p2 == a)
        setBits(record.nc, 0x08);

    record.sh = 0;
    C_geometric *atA = legacyElement(elements, position, body[0]);
    C_geometric *atB = legacyElement(elements, position, body[4]);
    // An angle has no measured points yet: its legs keep the record's order.
    const bool keptOrder = kind() == 1 || record.p1 == a;
    record.e1 = keptOrder ? atA : atB;
    record.e2 = keptOrder ? atB : atA;
    if (record.nc & 0x01) {
        record.sh = keptOrder ? 1 : 2;
        relate(-2, reference);
    }
    record.of1 = record.e1 ? static_cast<int8_t>(record.e1->whichPoint(record.p1)) : 0;
    record.of2 = record.e2 ? static_cast<int8_t>(record.e2->whichPoint(record.p2)) : 0;
    if (record.e1)
        relate(-1, record.e1);
    // One element measured at both ends is related only once.
    if (record.e2 && record.e2 != record.e1)
        relate(-1, record.e2);

    const bool oneElement = !record.e1 || !record.e2 || record.e1 == record.e2;
    if (oneElement && !(record.nc & 0x06)) {
        legacyGeometry(b, textPoint, body[8]);
    } else if (kind() == 1) {
        if (readLegacyAngle(textPoint, body[8], t.la, textWidth) != 0)
            return 2;
    } else {
        record.type = 0;
        if (!(t.la & laBaseline))
            setLineDistanceFromLegacy(textPoint);
        else if (record.nc & 0x01) {
            // All dimensions of a baseline are placed from the first line point of the reference.
            C_point referenceLine;
            reference->getLinePoint(referenceLine, 1);
            setLineDistance(referenceLine);
        } else if (record.hv & 0x01)
            setLineDistance(C_point(a.x, a.y + body[8]));
        else
            setLineDistance(C_point(a.x + body[8], a.y));
    }

    if (t.la & laChained)
        record.pct = 0.5;
    else if (t.la & laBaseline)
        record.pct = (record.nc & 0x08) ? 0.0 : 1.0;
    else
        legacyTextPosition(textPoint, textWidth / 2);

    // The measure is valid only now that the geometry is set.
    if (kind() != 1 && (t.a1 != 0 || !(record.ps & 0x50)))
        setValueText(measure(0));
    if (t.la & (laBaseline | laChained))
        reference = chainReference;
    chainId = static_cast<int16_t>(header.alg);
    return 0;
}

// The geometry that the one measured element (or none) gives: b is point B of the record, whose
// x is a fraction of a turn or of the arc on arcs.
void CDIMENSION::legacyGeometry(C_point b, C_point &textPoint, double dist)
{
    C_geometric *element = record.e1 ? record.e1 : record.e2;
    auto *arc = element && element->type() == typeArc ? static_cast<CARC *>(element) : nullptr;
    if (arc && arc->isFullCircle()) {
        const C_arc_geometry &circle = arc->getGeometry();
        C_point at;
        if (std::abs(dist) <= circle.rad) {
            at = polar(circle.cp, dist, b.x * 2 * pi + pi / 2);
            record.lld = 0.0;
            textPoint = at;
        } else {
            // b.x is the fraction of a turn: 0.25 keeps lld positive, while 0 and anything above
            // 0.5 make it negative.
            record.lld = b.x == 0.0 || b.x > 0.5 ? -std::abs(dist) : std::abs(dist);
            at = polar(circle.cp, record.lld, b.x * 2 * pi);
            textPoint = polar(circle.cp, dist, b.x * 2 * pi);
        }
        // Old drawings were dimensioned while circles took their radius; they read as written,
        // whatever the setting says now.
        const int16_t radiusForCircles = settings().getRadiusForCircles();
        settings().setRadiusForCircles(1);
        arc->dimension(record, at, 0);
        settings().setRadiusForCircles(radiusForCircles);
        return;
    }
    if (arc && !(b.x > 1.0)) {
        const C_arc_geometry &g = arc->getGeometry();
        record.type = 2;
        record.p1 = g.cp;
        // b.x is a fraction of the arc's span here: with start 0, span pi and b.x 0.5, p2 is
        // straight above the centre.
        record.p2 = polar(g.cp, g.rad, g.start + b.x * g.span);
        return;
    }
    if (element && !arc)
        element->dimension(record, textPoint, 0);
    else
        record.type = 0;
    setLineDistanceFromLegacy(textPoint);
}

void CDIMENSION::legacyTextPosition(C_point textPoint, double w)
{
    if (kind() == 1) {
        placeTextOnAngleArc(textPoint, w);
        return;
    }
    // The old point marks the start of the text, while the placing methods expect its middle, half
    // a width further on. For angles readLegacyAngle makes this step along the arc.
    textPoint = polar(textPoint, w, getDirection(1));
    if (kind() == 2)
        placeTextBetweenPoints(textPoint, w);
    else
        placeTextOnLine(textPoint, w);
}

int CDIMENSION::readLegacyAngle(C_point &textPoint, double dist, int16_t flags, double textWidth)
{
    // The cast of a null pointer gives null, so a missing element ends here too.
    auto *line1 = dynamic_cast<CLINE *>(record.e1);
    auto *line2 = dynamic_cast<CLINE *>(record.e2);
    C_point s;
    if (!line1 || !line2 || !lineVertex(*line1, *line2, s))
        return 2;
    // Each leg runs from the vertex to the end of its line farther from it.
    const C_line_geometry &g1 = line1->getGeometry();
    const C_line_geometry &g2 = line2->getGeometry();
    const C_point leg1 = s.squaredDistance(g1.p1) > s.squaredDistance(g1.p2) ? g1.p1 : g1.p2;
    const C_point leg2 = s.squaredDistance(g2.p1) > s.squaredDistance(g2.p2) ? g2.p1 : g2.p2;
    const double length1 = g1.p1.distance(g1.p2);
    if (!(length1 > 0.0))
        return 2;
    const bool positive = dist * g2.p1.distance(g2.p2) / length1 >= 0.0;
    // The reversed flag inverts the choice that the sign of dist makes.
    const bool firstLeg = positive != ((flags & laReversedLegs) != 0);
    const double legAngle = lineAngle(s, firstLeg ? leg1 : leg2);
    // The point lies 0.01 radians counterclockwise of the chosen leg and so marks the sector that
    // opens there.
    const C_point arcPoint = polar(s, 1.0, legAngle + 0.01);

    setReferences(line1, line2, leg1, leg2, s, arcPoint);
    record.intersection = s;
    if (flags & laReversedLegs)
        updateLegFlags(arcPoint);

    const double radius = s.distance(textPoint);
    const bool beyondHalfTurn = lineAngle(s, textPoint) > pi;
    // Below the vertex the gap lies on the other side of the arc: radius 30 and dtd 2 give 32
    // there and 28 above.
    record.lld = beyondHalfTurn ? radius + record.dtd : radius - record.dtd;
    const double lld = record.lld;
    // The law of cosines for a chord of half the text width: width 8 and lld 10 give 1 - 64 / 800
    // = 0.92, about 0.4 radians. The clamp below keeps acos defined when the chord exceeds the
    // diameter.
    const double cosine = lld != 0.0 ? 1.0 - textWidth * textWidth / (8 * lld * lld) : 1.0;
    const double turn = std::acos(std::fmax(-1.0, std::fmin(1.0, cosine)));
    textPoint = polar(s, lld, lineAngle(s, textPoint) + (beyondHalfTurn ? turn : -turn));
    return 0;
}
