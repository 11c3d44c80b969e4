/*
 * Implements a numbered point with a leader to an underlined label, which also writes its own row
 * of a coordinate table. The number, the table number and the leader are the primary data;
 * buildLabelText derives the label's text from them and layOutLabel the underline and label
 * position, in that order, since the width depends on the text. A negative number asks for a size
 * in the row: writeTableRow then has listedSize look for a circle or arc at the point. Drawing,
 * storing and the point queries work on the leader and underline as two plain lines.
 */
#include "annotation/coord_table_point.h"

#include "annotation/text.h"
#include "database/database.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/mark_numbers.h"
#include "database/translator_file.h"
#include "devices/display.h"
#include "elements/arc.h"
#include "elements/coord_point.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "foundation/type_set.h"
#include "settings/settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

// From this version on the record carries the table number.
constexpr int tableNumberVersion = 688;
// The pick of the circle under a point searches every group level.
constexpr int everyDepth = 0x8000;
// The most decimals a row shows: those a double holds.
constexpr int maxDecimals = std::numeric_limits<double>::digits10;

// The leading integer of a text, as far as it goes; beyond the int range it stays at the
// nearest end of the range.
int leadingInteger(const char *text)
{
    // A null text or one without leading digits gives 0; "-17" gives -17, and "3000000000" is held
    // at 2147483647.
    const long long value = std::strtoll(text ? text : "", nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The number with the other sign; the lowest int, which has no opposite, becomes the highest.
int negated(int number)
{
    // Plain negation of INT_MIN would overflow an int, which is undefined behaviour.
    return number == INT_MIN ? INT_MAX : -number;
}

long long magnitude(int number)
{
    // Widening comes before llabs, so even INT_MIN has a magnitude, 2147483648. The label formats
    // therefore use %lld.
    return std::llabs(static_cast<long long>(number));
}

bool sameText(const C_string &a, const C_string &b)
{
    // Two empty texts count as equal before the comparison operator is asked.
    return (a.length() == 0 && b.length() == 0) || a == b;
}

// v rounded to one decimal more than the row shows: what keeps the last shown decimal exact.
double roundForRow(double v, double factor)
{
    // With two decimals shown the factor is 1000: 1.2346 becomes 1234.6, then 1235.1, is cut to
    // 1235 and gives 1.235.
    return std::trunc(v * factor + 0.5) / factor;
}

} // namespace

C_coord_table_point::C_coord_table_point() = default;

C_coord_table_point::C_coord_table_point(const C_point &point, const C_point &labelPoint,
                                         int number, int tableNumber)
    : number(number), tableNumber(tableNumber), leader(point, labelPoint)
{
    const C_text_params &style = *settings().getTextParams();
    label.height = style.height;
    label.font = style.font;
    label.lineAdvance = 0.5f;
    // The text has to exist before the layout, which measures its width.
    buildLabelText();
    layOutLabel();
    C_attr_geometric::setLineType(0);
}

C_coord_table_point::C_coord_table_point(const C_coord_table_point &other)
    : C_attr_geometric(other), number(other.number), tableNumber(other.tableNumber),
      leader(other.leader), underline(other.underline), label(other.label)
{
}

// Only the base class uses the address map; the members of this class are copied as they are.
C_coord_table_point::C_coord_table_point(C_coord_table_point &source, C_address_map &map)
    : C_attr_geometric(source, map), number(source.number), tableNumber(source.tableNumber),
      leader(source.leader), underline(source.underline), label(source.label)
{
}

// ---- label ----

// The sign of the number never shows.
void C_coord_table_point::buildLabelText()
{
    // Number -12 in table 3 reads "3_12"; without a table, that is with table number 0, it reads
    // "12".
    label.text = tableNumber != 0 ? ringSprintf("%d_%lld\n", tableNumber, magnitude(number))
                                  : ringSprintf("%lld\n", magnitude(number));
    // Brings the label's line figures into step with the new text.
    label.countLines();
}

void C_coord_table_point::layOutLabel()
{
    // The underline starts with no length at the leader's end and grows away from the point, so
    // its p1 is the left end and the label starts there. For a width of 8, a leader from (0,0) to
    // (10,5) gives an underline from (10,5) to (18,5); one to (-10,5) gives (-18,5) to (-10,5). A
    // vertical leader takes the left side.
    underline = C_line_geometry(leader.p2, leader.p2);
    const double width = static_cast<double>(label.blockWidth());
    if (leader.p2.x - leader.p1.x > 0)
        underline.p2.x += width;
    else
        underline.p1.x -= width;
    label.position = underline.p1;
}

// ---- records ----

void C_coord_table_point::store(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    // The 3D modes get no record of this element at all; translator modes get it broken up into a
    // text and two lines.
    if (isThreeDOutputMode(mode))
        return;
    if (isTranslatorOutputMode(mode)) {
        writeTranslatorRecordGroup(out, getLayer(), [&] { storeTranslatorParts(out); });
        return;
    }
    storeHeader(out, typeCode);
    // Every binary mode writes the table number: every version this program writes is one
    // whose reader expects it.
    out.writeInt32(number);
    out.writeInt32(tableNumber);
    // Eight doubles, x before y for each point. The order of the whole record, from the number to
    // the label, must match what retrieve reads.
    for (const C_point &p : {leader.p1, leader.p2, underline.p1, underline.p2})
        for (double value : {p.x, p.y})
            out.writeDouble(value);
    storeTextParams(out, label);
}

bool C_coord_table_point::retrieve(C_instream &in, C_address_map &map)
{
    int readNumber = 0;
    // A record without a table number is put into the table that is current while reading.
    int readTable = markNumbers().currentCoordTableNumber;
    const bool withTable = readVersion() >= tableNumberVersion;
    if (!retrieveHeader(in, map) || !in.readInt32(readNumber) ||
        (withTable && !in.readInt32(readTable)))
        return false;
    // Geometry and label are read into locals first, so a record that breaks off leaves these
    // members as they were.
    C_line_geometry readLeader, readUnderline;
    for (C_point *p : {&readLeader.p1, &readLeader.p2, &readUnderline.p1, &readUnderline.p2})
        if (!in.readDouble(p->x) || !in.readDouble(p->y))
            return false;
    C_text_params readLabel;
    if (!readTextParams(in, readLabel))
        return false;
    leader = readLeader;
    underline = readUnderline;
    label = readLabel;
    tableNumber = readTable;
    number = readNumber;
    if (!withTable) {
        // Older files kept the number in the label; it wins when it is more than the sign.
        const int shown = leadingInteger(label.text.c_str());
        // Only magnitudes are compared, so a stored -25 with the label "25" keeps its sign and
        // with it the request for a size. A stored 24 with the label "25" becomes 25.
        if (magnitude(shown) != magnitude(number))
            number = shown;
    }
    // The text is made anew from the numbers just settled, while the underline and label position
    // stay as they were read; layOutLabel is not called here.
    buildLabelText();
    return true;
}

void C_coord_table_point::storeTranslatorParts(C_outstream &out)
{
    // Applying the draw colour answers the previous one, which has to be put back at the end, as
    // in draw.
    const uint8_t previous = applyDrawColor();
    C_attributes parts = getAttributes();
    if (settings().getColorMode() == 1)
        parts.colour = 0;
    // The text and the lines are temporary elements that serve only to write their own records;
    // they never join the drawing.
    C_text text(label);
    text.assignPen(1);
    text.assignLineType(parts.lineType);
    text.C_attr_geometric::setColor(parts.colour);
    text.store(out);
    for (const C_line_geometry &g : {leader, underline}) {
        CLINE line(g);
        line.assignPen(1);
        line.assignLineType(parts.lineType);
        line.C_attr_geometric::setColor(parts.colour);
        line.store(out);
    }
    restoreColor(previous);
}

// ---- element interface ----

void C_coord_table_point::getBox(C_box &box)
{
    // A temporary text measures the label; its box is taken first and then extended by both lines.
    C_text text(getAttributes(), label);
    text.getBox(box);
    box.extend(C_box(leader.p1, leader.p2)).extend(C_box(underline.p1, underline.p2));
}

bool C_coord_table_point::isInvalid()
{
    // One coordinate that is not a number is enough to make the element invalid; the label is
    // judged by the text class.
    for (const C_point &p : {leader.p1, leader.p2, underline.p1, underline.p2})
        if (std::isnan(p.x) || std::isnan(p.y))
            return true;
    return C_text(getAttributes(), label).isInvalid();
}

bool C_coord_table_point::isaCopyOf(C_geometric *other)
{
    // The type has to be settled before the cast below.
    if (other->type() != typeCode)
        return false;
    const auto *o = static_cast<C_coord_table_point *>(other);
    const C_text_params &a = label, &b = o->label;
    // The number and table number are compared only through the label text, so the sign of a
    // number plays no part.
    return leader.p1 == o->leader.p1 && leader.p2 == o->leader.p2 &&
           underline.p1 == o->underline.p1 && underline.p2 == o->underline.p2 &&
           a.position == b.position && a.angle == b.angle && a.slant == b.slant &&
           a.height == b.height && a.widthFactor == b.widthFactor &&
           a.charAdvance == b.charAdvance && a.lineAdvance == b.lineAdvance &&
           a.option == b.option && a.lineCount == b.lineCount && a.longestLine == b.longestLine &&
           sameText(a.font, b.font) && sameText(a.text, b.text) && sameLineType(o->getAttributes());
}

// ---- drawing ----

void C_coord_table_point::drawLines(C_display *display, T_drawmode mode, const C_attributes &lines)
{
    // The leader and underline are drawn with pen 1, whatever pen the element has; only the label
    // uses the element's own.
    C_pen_record pen = penRecordOf(lines);
    pen.pen = 1;
    display->segment(leader, pen, mode);
    display->segment(underline, pen, mode);
}

void C_coord_table_point::draw(C_display *display, T_drawmode mode)
{
    const uint8_t previous = applyDrawColor();
    C_attributes lines = getAttributes();
    // Colour mode 1 takes the colour from the lines alone; the label is drawn with the element's
    // attributes unchanged.
    if (settings().getColorMode() == 1)
        lines.colour = 0;
    drawLines(display, mode, lines);
    display->text(label, penRecordOf(getAttributes()), mode);
    restoreColor(previous);
}

void C_coord_table_point::drawPen(C_display *display, T_drawmode mode, int pen)
{
    // Pen 0 draws everything. For an element with pen 3, pen 1 draws the lines and pen 3 the
    // label; for an element with pen 1, that pen draws both.
    if (pen == 0 || pen == 1)
        drawLines(display, mode, getAttributes());
    if (pen == 0 || pen == getPen())
        display->text(label, penRecordOf(getAttributes()), mode);
}

int C_coord_table_point::plotPen()
{
    // The lines need pen 1, so a single pen can plot the whole element only when its own pen is
    // also 1; otherwise the answer is -1.
    return getPen() == 1 ? 1 : -1;
}

// ---- point queries ----

double C_coord_table_point::distanceSquared(const C_point &p)
{
    // Distance is measured to the leader and the underline; the label's text does not count.
    CLINE leaderLine(leader), underlineLine(underline);
    return std::min(leaderLine.distanceSquared(p), underlineLine.distanceSquared(p));
}

double C_coord_table_point::distance(const C_point &p)
{
    return std::sqrt(distanceSquared(p));
}

void C_coord_table_point::nearestPoint(C_point &out, const C_point &p)
{
    out = nearerOfTheLines(p, &CLINE::nearestPoint);
}

void C_coord_table_point::nearestPoint2(C_point &out, const C_point &p)
{
    out = nearerOfTheLines(p, &CLINE::nearestPoint2);
}

// The point the line query answers on the leader or on the underline, whichever is nearer to p;
// the underline's on a tie.
C_point C_coord_table_point::nearerOfTheLines(const C_point &p, T_line_query query)
{
    CLINE leaderLine(leader), underlineLine(underline);
    C_point onLeader, onUnderline;
    (leaderLine.*query)(onLeader, p);
    (underlineLine.*query)(onUnderline, p);
    return p.squaredDistance(onLeader) < p.squaredDistance(onUnderline) ? onLeader : onUnderline;
}

double C_coord_table_point::distance2(const C_point &p)
{
    return std::min({p.squaredDistance(leader.p1), p.squaredDistance(leader.p2),
                     p.squaredDistance(underline.p2)});
}

void C_coord_table_point::significantPoint(C_point &out)
{
    out = leader.p2;
}

void C_coord_table_point::significantPoint2(C_point &out)
{
    out = leader.p2;
}

// ---- moves and copies ----

void C_coord_table_point::transform(C_matrix m)
{
    // The moving methods call noteChange before their first write. The box of the group grows only
    // after the new layout, since the underline belongs to the extent.
    noteChange();
    leader = C_line_geometry(m.transform(leader.p1), m.transform(leader.p2));
    // Only the leader is transformed. The underline is laid out afresh, so it stays horizontal at
    // its full width after a rotation and changes sides when a mirroring turns the leader around.
    layOutLabel();
    growGroupBox();
}

void C_coord_table_point::transform2(C_matrix m, double)
{
    // The number passed along is not used; the matrix alone decides the result.
    noteChange();
    transform(m);
}

void C_coord_table_point::movePoints(C_point displacement, bool movesPoint, bool movesLabelPoint)
{
    noteChange();
    if (movesPoint)
        leader.p1 += displacement;
    // The underline and label hang on the leader's second point, so they are laid out again only
    // when that point moves.
    if (movesLabelPoint) {
        leader.p2 += displacement;
        layOutLabel();
    }
    if (movesPoint || movesLabelPoint)
        growGroupBox();
}

void C_coord_table_point::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    // Both points are tested before either is moved, as arguments are evaluated before the call.
    movePoints(displacement, window.containsPoint(leader.p1), window.containsPoint(leader.p2));
}

void C_coord_table_point::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    movePoints(displacement, leader.p1.isInsidePolygon(polygon),
               leader.p2.isInsidePolygon(polygon));
}

C_geometric *C_coord_table_point::copy()
{
    return new C_coord_table_point(*this);
}

C_geometric *C_coord_table_point::copyWithMap(C_address_map &map)
{
    return new C_coord_table_point(*this, map);
}

// ---- table row ----

namespace {

// The zero point of the current table: the first coordinate zero point of its number inside
// the drawing area, else the settings' origin.
C_point currentZeroPoint()
{
    C_defaults &s = settings();
    C_database *database = currentDatabase();
    if (!database)
        return s.getOrigin();
    C_element_list found;
    database->selectByWindow(*s.getDrawingArea(), found, 0, database->getRootGroup(),
                             C_type_set(typeCoordPoint));
    C_point zero = s.getOrigin();
    const int table = markNumbers().currentCoordTableNumber;
    C_tlist_iterator<C_geometric> it(found);
    while (C_geometric *element = it.next()) {
        // The selection was limited to typeCoordPoint, which is what allows this cast.
        const auto *point = static_cast<C_coord_point *>(element);
        if (point->getNumber() == table) {
            zero = point->getPosition();
            break;
        }
    }
    found.clear();
    return zero;
}

// The row: "number x y" or "number x y size", with the table number in front when there is one.
std::string tableRow(int table, int number, int decimals, const std::vector<double> &values)
{
    std::string row =
        table != 0 ? ringSprintf("    %d_%-3d", table, number) : ringSprintf("%6d", number);
    // The first width makes up for the prefix: "    3_12 " takes 9 characters and 13 follow, "
    // 12" takes 6 and 16 follow, so the first value ends at column 22 in both. Later values take
    // 15 each, and wider numbers push the row to the right.
    int width = table != 0 ? 13 : 16;
    for (double value : values) {
        row += ringSprintf("%*.*f", width, decimals, value);
        width = 15;
    }
    return row + "\n";
}

} // namespace

double C_coord_table_point::listedSize()
{
    C_database *database = currentDatabase();
    C_geometric *found = nullptr;
    // The pick works on a copy, so it cannot shift the point itself.
    C_point at = leader.p1;
    if (database) {
        // The preference is shared state that steers the pick, so it is set back to 0 right after
        // it.
        arcPreference = 1;
        database->pickNearestPoint(at, found, everyDepth, database->getRootGroup(),
                                   C_type_set(typeArc, typeAxisCircle, typeFillet));
        arcPreference = 0;
    }
    if (found) {
        // The type set of the pick admits only arcs, axis circles and fillets, and this cast
        // relies on that.
        const C_arc_geometry &g = static_cast<CARC *>(found)->getGeometry();
        // With setting 1 the radius of whatever was found is listed. Otherwise only a full circle
        // counts, with its diameter: radius 5 gives 10, while a half circle gives no size.
        if (settings().getCoordTableCircleValue() == 1)
            return g.rad;
        if (std::fabs(g.span) >= 2 * std::numbers::pi)
            return 2 * g.rad;
    }
    // With no size to list, the element's own number changes sign, so later rows no longer search
    // for one.
    number = negated(number);
    return 0.0;
}

int C_coord_table_point::writeTableRow(C_outstream &out, C_group &group, const C_point &rowPosition)
{
    C_defaults &s = settings();
    const C_point offset = leader.p1 - currentZeroPoint();
    // This must run before the row is built, because listedSize may turn the number positive.
    double value = number < 0 ? listedSize() : 0.0;
    // The low seven bits hold the count of decimals, which is capped at the 15 a double can hold.
    const int decimals = std::min(s.getDimStyle()->decimals & 0x7f, maxDecimals);
    const double factor = std::pow(10.0, decimals + 1);
    std::vector<double> values{offset.x, offset.y};
    // The size joins the coordinates as a third value, so the scale and rounding below apply to it
    // as well.
    if (value > 0)
        values.push_back(value);
    for (double &v : values)
        v = roundForRow(v * s.getScale(), factor);
    // When a size was found the number is still negative and is shown without its sign; the
    // element keeps the sign for the next table.
    const std::string row =
        tableRow(tableNumber, value > 0 ? negated(number) : number, decimals, values);
    const int written = out.writeLine(row.c_str(), 1);

    // The row also becomes a text in the table's group, even if writing the line failed; the
    // answer tells only how the writing went.
    C_text_params text = *s.getTextParams();
    text.lineAdvance = 1.0f;
    text.position = rowPosition;
    text.text = row.c_str();
    text.lineCount = 1;
    // The closing newline is not part of the line's length, and the count is capped to fit 16
    // bits.
    text.longestLine = static_cast<int16_t>(std::min<size_t>(row.size() - 1, INT16_MAX));
    (new C_text(text))->link(&group);
    return written;
}

void registerCoordTablePointElement()
{
    registerElementType(C_coord_table_point::typeCode, makeElement<C_coord_table_point>);
}
