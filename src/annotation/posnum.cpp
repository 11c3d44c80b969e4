/*
 * Builds a numbered balloon with its leader, edits, draws and measures it, and writes and reads
 * its record. The circle's centre and radius are the anchor: the text is placed round that centre,
 * and the leader's far end is derived from the circle and p1. The end mark is never stored as
 * geometry; its outline is worked out afresh from the leader and the text height whenever the box,
 * the drawing or an export needs it. The link to the part goes through two stages: reading or a
 * mapped copy leaves only a key, and clearOrigin or remapReferences later turns it into a pointer,
 * which getReference checks before handing it out.
 */
#include "annotation/posnum.h"

#include "annotation/text.h"
#include "database/address_map.h"
#include "database/group.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/translator_file.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace {

// From this version on the record carries the circle's flag byte and second point.
constexpr int flagsVersion = 688;
// The span every full circle of the program has.
constexpr double circleSpan = 7.0;
constexpr int16_t colourModeBlack = 1;

constexpr char leaderEndTag[] = "POS.ENDE";
constexpr char dotTag[] = "Punkt";
constexpr char arrowTag[] = "Pfeil";
// The end mark follows the number's height: the arrow as long as the digits are high and 30
// degrees open, the dot two fifths of the height across, as a ring of twelve corners.
constexpr double arrowHalfOpening = 0.2617994;
// With digits 5 high the radius is 1, so the dot is 2 across.
constexpr double dotRadiusPerHeight = 0.2;
constexpr int dotCorners = 12;
// Without filling, the mark is drawn as outlines shrunk towards p1 that make it look solid.
constexpr int unfilledOutlines = 3;

bool isNanPoint(const C_point &p)
{
    return std::isnan(p.x) || std::isnan(p.y);
}

} // namespace

C_posnum::C_posnum()
{
    // The span is set here so that a balloon not yet filled by retrieve already describes a full
    // circle.
    circleGeometry.span = circleSpan;
}

C_posnum::C_posnum(const C_point &p1, const C_point &textPosition, C_geometric *element,
                   int positionNumber, short circleOn)
    : number(positionNumber), circle(circleOn), reference(element)
{
    // Only height and font come from the current style; the line advance is fixed, and the other
    // text fields keep the defaults of the record.
    const C_text_params &style = *settings().getTextParams();
    textParams.text = ringSprintf("%d\n", number);
    textParams.lineAdvance = 0.5f;
    textParams.height = style.height;
    textParams.font = style.font;
    textParams.countLines();
    textParams.position = textPosition;
    const double h = textParams.height;
    const double width = static_cast<double>(textParams.blockWidth());
    // The radius is half of max(3h, width). With h = 5 and a block 12 wide it is 15 / 2 = 7.5; a
    // block 20 wide gives 10. The text must have its content, size and position by now, because
    // the centre is measured from it.
    circleGeometry = C_arc_geometry(C_text(getAttributes(), textParams).boxCentre(),
                                    std::max(3 * h, width) / 2, 0.0, circleSpan);
    leader.p1 = p1;
    // This needs both p1 and the finished circle, since the leader's end is computed from them.
    endLeaderOnCircle();
    assignPen(settings().getCurrentPen());
    C_attr_geometric::setColor(settings().getCurrentColor());
    assignLineType(0);
    // The pointer alone is not enough: getReference answers null unless this relation exists.
    if (reference)
        relate(referenceRelation, reference);
}

// The reference and its key are not in the list, so they take their null and zero defaults,
// whatever the source names.
C_posnum::C_posnum(const C_posnum &other)
    : C_attr_geometric(other), number(other.number), circle(other.circle), leader(other.leader),
      circleGeometry(other.circleGeometry), textParams(other.textParams)
{
    // The plain copy takes no tags, but the end mark belongs to the balloon's look.
    if (const T_leader_end end = other.getLeaderEnd(); end != T_leader_end::none)
        setLeaderEnd(end);
}

// The key is the address of the source's part, taken through getReference, so a part whose
// relation no longer stands gives key 0 and is not looked up later.
C_posnum::C_posnum(C_posnum &source, C_address_map &map)
    : C_attr_geometric(source, map), number(source.number), circle(source.circle),
      referenceKey(reinterpret_cast<uintptr_t>(source.getReference())), leader(source.leader),
      circleGeometry(source.circleGeometry), textParams(source.textParams)
{
}

C_geometric *C_posnum::copy()
{
    return new C_posnum(*this);
}

C_geometric *C_posnum::copyWithMap(C_address_map &map)
{
    return new C_posnum(*this, map);
}

// ---- geometry ----

// The text box's centre comes onto the point: the centre of the box of the text at (0, 0) gives
// the offset.
void C_posnum::placeTextAround(const C_point &centre)
{
    // Measured at the origin, the box centre is the pure offset between position and centre. If it
    // is (4, 2.5) there, a wanted centre of (100, 50) gives the position (96, 47.5). Without the
    // reset the old position would be counted into the offset.
    textParams.position = C_point(0, 0);
    textParams.position = centre - C_text(getAttributes(), textParams).boxCentre();
}

void C_posnum::endLeaderOnCircle()
{
    const C_arc_geometry &g = circleGeometry;
    const C_point toward = leader.p1 - g.cp;
    // The leader ends where the ray from the centre to p1 meets the circle: centre (0, 0), radius
    // 5 and p1 (30, 40) give p2 (3, 4). When p1 lies on the centre there is no direction, and the
    // circle's start angle is used.
    const double angle = toward.length() > 0 ? std::atan2(toward.y, toward.x) : g.start;
    leader.p2.setPolar(g.cp, g.rad, angle);
}

void C_posnum::transform(C_matrix m)
{
    noteChange();
    leader.p1 = m.transform(leader.p1);
    leader.p2 = m.transform(leader.p2);
    circleGeometry.cp = m.transform(circleGeometry.cp);
    // The text goes last because it follows the centre already transformed. Its angle is not
    // touched, so a rotation moves the number without turning it.
    placeTextAround(circleGeometry.cp);
    growGroupBox();
}

void C_posnum::transform2(C_matrix m, double)
{
    // The scale argument is ignored; the matrix alone decides the result.
    noteChange();
    transform(m);
}

template <class Inside> void C_posnum::stretch(Inside inside, const C_point &displacement)
{
    noteChange();
    const bool startInside = inside(leader.p1);
    const bool centreInside = inside(circleGeometry.cp);
    if (startInside)
        leader.p1 += displacement;
    // p1 has already moved at this point, and endLeaderOnCircle reads it, so the order matters
    // when both ends lie inside. With only p1 inside, this block is skipped and p2 keeps its
    // place.
    if (centreInside) {
        circleGeometry.cp += displacement;
        endLeaderOnCircle();
        placeTextAround(circleGeometry.cp);
    }
    if (startInside || centreInside)
        growGroupBox();
}

void C_posnum::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    stretch([&](const C_point &p) { return window.containsPoint(p); }, displacement);
}

void C_posnum::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    stretch([&](const C_point &p) { return p.isInsidePolygon(polygon); }, displacement);
}

// ---- the leader's end mark ----

void C_posnum::setLeaderEnd(T_leader_end end)
{
    noteChange();
    const char *value = "";
    if (end == T_leader_end::dot)
        value = dotTag;
    else if (end == T_leader_end::arrow)
        value = arrowTag;
    setTag(C_string(leaderEndTag), C_string(value));
}

T_leader_end C_posnum::getLeaderEnd() const
{
    const C_string value = getTag(C_string(leaderEndTag));
    // Any value other than the two known tags reads as no mark, so an unfamiliar value in a
    // drawing does no more than leave the leader bare.
    if (value == C_string(dotTag))
        return T_leader_end::dot;
    if (value == C_string(arrowTag))
        return T_leader_end::arrow;
    return T_leader_end::none;
}

std::vector<C_point> C_posnum::leaderEndOutline() const
{
    const T_leader_end end = getLeaderEnd();
    const double h = textParams.height;
    const C_point along = leader.p2 - leader.p1;
    const double length = along.length();
    // A mark needs a positive finite height for its size and a leader of positive finite length
    // for its direction. NaN fails the isfinite tests too, so no such corner reaches the box or
    // the device.
    if (end == T_leader_end::none || !std::isfinite(h) || h <= 0 || !std::isfinite(length) ||
        length <= 0)
        return {};
    const double angle = std::atan2(along.y, along.x);
    std::vector<C_point> outline;
    if (end == T_leader_end::arrow) {
        // Dividing by the cosine makes the arrow's axis, not its slanted side, as long as the
        // digits are high. For h = 10 the side is about 10.35, and the back corners lie 10 along
        // the leader and about 2.68 to either side.
        const double side = h / std::cos(arrowHalfOpening);
        outline = {leader.p1, C_point().setPolar(leader.p1, side, angle + arrowHalfOpening),
                   C_point().setPolar(leader.p1, side, angle - arrowHalfOpening)};
    } else {
        // Twelve corners give steps of 30 degrees, the first corner lying on the leader. The ring
        // is left open in the list; whoever draws it joins the last corner to the first.
        const double step = 2 * std::numbers::pi / dotCorners;
        for (int corner = 0; corner < dotCorners; ++corner)
            outline.push_back(
                C_point().setPolar(leader.p1, dotRadiusPerHeight * h, angle + corner * step));
    }
    return outline;
}

void C_posnum::drawLeaderEnd(C_display *display, const C_pen_record &pen, T_drawmode mode)
{
    const std::vector<C_point> outline = leaderEndOutline();
    if (outline.empty())
        return;
    // fillInPen receives only the points, so colour and mode have to be set on the device
    // beforehand.
    display->setColor(pen, mode);
    const int outlines = display->fillInPen(outline) ? 1 : unfilledOutlines;
    for (int k = 0; k < outlines; ++k) {
        // The shares are 1, 2/3 and 1/3. Since p1 is the arrow's tip but the dot's centre, the
        // arrows nest into the tip and the rings are concentric. A filled mark gets only the
        // outline of share 1.
        const double share = 1.0 - static_cast<double>(k) / unfilledOutlines;
        for (size_t i = 0; i < outline.size(); ++i) {
            const C_point &a = outline[i], &b = outline[(i + 1) % outline.size()];
            display->segment(C_line_geometry(leader.p1 + (a - leader.p1) * share,
                                             leader.p1 + (b - leader.p1) * share),
                             pen, mode);
        }
    }
}

// ---- queries ----

void C_posnum::getBox(C_box &box)
{
    CLINE(leader).getBox(box);
    C_box part;
    for (const C_point &corner : leaderEndOutline())
        box.extend(C_box(corner, corner));
    C_text(getAttributes(), textParams).getBox(part);
    box.extend(part);
    if (circle) {
        CARC(circleGeometry).getBox(part);
        box.extend(part);
    }
}

double C_posnum::distanceSquared(const C_point &p)
{
    // Squared distances order the same way as distances, so the root is left to distance(). The
    // digits are not measured: a point on the number gets its distance to the ring or the leader.
    return std::min(CLINE(leader).distanceSquared(p), CARC(circleGeometry).distanceSquared(p));
}

double C_posnum::distance(const C_point &p)
{
    return std::sqrt(distanceSquared(p));
}

// The circle's answer wins unless the leader's is nearer.
void C_posnum::nearerOfLeaderAndCircle(C_point &out, const C_point &p, T_nearest nearest)
{
    // The temporary elements let the member pointer, typed on C_geometric, reach the line's and
    // the arc's own versions of the same query.
    CLINE line(leader);
    CARC ring(circleGeometry);
    C_point onLeader;
    (line.*nearest)(onLeader, p);
    (ring.*nearest)(out, p);
    // On a tie the point on the circle stays.
    if (p.squaredDistance(out) > p.squaredDistance(onLeader))
        out = onLeader;
}

void C_posnum::nearestPoint(C_point &out, const C_point &p)
{
    nearerOfLeaderAndCircle(out, p, &C_geometric::nearestPoint);
}

void C_posnum::nearestPoint2(C_point &out, const C_point &p)
{
    nearerOfLeaderAndCircle(out, p, &C_geometric::nearestPoint2);
}

double C_posnum::distance2(const C_point &p)
{
    // The result is a squared distance, to the nearest of p1, p2 and the circle's centre, not to
    // the lines between them.
    return std::min({p.squaredDistance(leader.p1), p.squaredDistance(leader.p2),
                     p.squaredDistance(circleGeometry.cp)});
}

void C_posnum::significantPoint(C_point &out)
{
    out = circleGeometry.cp;
}

void C_posnum::significantPoint2(C_point &out)
{
    out = circleGeometry.cp;
}

bool C_posnum::isaCopyOf(C_geometric *other)
{
    // The type test must come first, because the cast below is valid only for another balloon.
    // Coordinates and sizes are compared exactly, without tolerance, and the number is compared
    // through its text.
    if (other->type() != typeCode)
        return false;
    auto *o = static_cast<C_posnum *>(other);
    const C_text_params &a = textParams, &b = o->textParams;
    return leader.p1 == o->leader.p1 && leader.p2 == o->leader.p2 &&
           circleGeometry.cp == o->circleGeometry.cp && a.position == b.position &&
           circleGeometry.rad == o->circleGeometry.rad && a.angle == b.angle &&
           a.slant == b.slant && a.height == b.height && a.widthFactor == b.widthFactor &&
           a.charAdvance == b.charAdvance && a.lineAdvance == b.lineAdvance &&
           a.option == b.option && a.lineCount == b.lineCount &&
           a.longestLine == b.longestLine && a.font.sameText(b.font) && a.text.sameText(b.text) &&
           sameLineType(o->getAttributes());
}

bool C_posnum::isInvalid()
{
    return isNanPoint(leader.p1) || isNanPoint(leader.p2) || CARC(circleGeometry).isInvalid() ||
           !std::isfinite(circleGeometry.rad) || C_text(getAttributes(), textParams).isInvalid();
}

// ---- drawing ----

C_attributes C_posnum::partAttributes() const
{
    C_attributes a = getAttributes();
    if (settings().getColorMode() == colourModeBlack)
        a.colour = 0;
    return a;
}

void C_posnum::draw(C_display *display, T_drawmode mode)
{
    // The draw colour sits in the element itself until restoreColor, so an early return in between
    // would leave the balloon with the wrong colour.
    const uint8_t oldColour = applyDrawColor();
    C_pen_record lines = penRecordOf(partAttributes());
    lines.pen = 1;
    display->segment(leader, lines, mode);
    drawLeaderEnd(display, lines, mode);
    if (circle)
        display->arc(circleGeometry, lines, mode);
    display->text(textParams, penRecordOf(getAttributes()), mode);
    restoreColor(oldColour);
}

void C_posnum::drawPen(C_display *display, T_drawmode mode, int pen)
{
    C_pen_record record = penRecordOf(getAttributes());
    // Pen 0 asks for everything. For a balloon in pen 3, pass 1 draws the lines and pass 3 the
    // number; for one in pen 1, pass 1 draws both.
    if (pen == 1 || pen == 0) {
        C_pen_record lines = record;
        lines.pen = 1;
        display->segment(leader, lines, mode);
        drawLeaderEnd(display, lines, mode);
        if (circle)
            display->arc(circleGeometry, lines, mode);
    }
    if (pen == getPen() || pen == 0)
        display->text(textParams, record, mode);
}

int C_posnum::plotPen()
{
    // A balloon in pen 1 needs that single pass; otherwise -1 stands for more than one pen.
    return getPen() == 1 ? 1 : -1;
}

// ---- relations ----

bool C_posnum::updateFromPartner(int16_t code, C_geometric *, C_relation_data *)
{
    noteChange();
    // Only the code is looked at; the partner and its data are not read, and no geometry is
    // recomputed here.
    return code == referenceRelation;
}

bool C_posnum::relationChanged(int16_t code, C_geometric *, C_relation_data *)
{
    noteChange();
    return code == referenceRelation;
}

C_geometric *C_posnum::getReference() const
{
    // namesBack is asked with the negated code, the part's side of the relation. Code that reads
    // the member directly would skip this check and could follow a pointer to an element that is
    // gone.
    return reference && namesBack(this, -referenceRelation, reference) ? reference : nullptr;
}

void C_posnum::resolveReference(C_address_map &map)
{
    // Key 0 means nothing is waiting, and the pointer is left as it is. The key is cleared
    // afterwards, so a second call, through clearOrigin or remapReferences, cannot look up an old
    // key in another map.
    if (referenceKey != 0)
        reference = map.find(referenceKey);
    referenceKey = 0;
}

void C_posnum::clearOrigin(C_address_map &map)
{
    C_attr_geometric::clearOrigin(map);
    resolveReference(map);
}

void C_posnum::remapReferences(C_address_map &map)
{
    C_attr_geometric::remapReferences(map);
    resolveReference(map);
}

// ---- records ----

void C_posnum::storeParts(C_outstream &out)
{
    // The draw colour is needed only while the attributes are copied; it is restored before
    // anything is written.
    const uint8_t oldColour = applyDrawColor();
    const C_attributes a = partAttributes();
    restoreColor(oldColour);
    C_attributes lines = a;
    lines.pen = 1;
    C_text(a, textParams).store(out);
    CLINE(lines, leader).store(out);
    const std::vector<C_point> mark = leaderEndOutline();
    // The dot goes out as a true circle rather than its twelve chords; the outline serves here
    // only to tell whether a mark can be drawn at all.
    if (getLeaderEnd() == T_leader_end::dot && !mark.empty())
        CARC(lines.colour, lines.lineType, lines.pen, lines.layer,
             C_arc_geometry(leader.p1, dotRadiusPerHeight * textParams.height, 0.0, circleSpan))
            .store(out);
    else
        for (size_t i = 0; i < mark.size(); ++i)
            CLINE(lines, mark[i], mark[(i + 1) % mark.size()]).store(out);
    if (circle)
        CARC(lines.colour, lines.lineType, lines.pen, lines.layer, circleGeometry).store(out);
}

void C_posnum::store(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    if (isDxfOrIgesOutputMode(mode)) {
        storeParts(out);
        return;
    }
    if (isThreeDOutputMode(mode))
        return;
    if (isTranslatorOutputMode(mode)) {
        out.writeLine("", 0);
        // The group takes its number before its parts, so the parts' numbers follow it directly.
        // If the group is 40 and the counter stands at 44 afterwards, the members are 41, 42 and
        // 43. Writing any other record in between would make it a member as well.
        const int group = takeTranslatorRecordNumber();
        storeParts(out);
        std::vector<int> members;
        for (int id = group + 1; id < translatorState().recordCounter; ++id)
            members.push_back(id);
        writeTranslatorGroupLines(out, group, getLayer(), members);
        return;
    }
    // Every binary mode writes every field: every version this program writes is one whose
    // reader expects them.
    storeHeader(out, typeCode);
    // The order and widths of these fields must match retrieve exactly, as no field is labelled in
    // the record.
    out.writeInt32(number);
    out.writeInt16(circle);
    // The id comes from the checked reference, so a part no longer related is not written as one.
    out.writeInt32(referenceIdOf(getReference()));
    const C_arc_geometry &g = circleGeometry;
    for (double value : {leader.p1.x, leader.p1.y, leader.p2.x, leader.p2.y, g.cp.x, g.cp.y,
                         g.rad, g.start, g.span})
        out.writeDouble(value);
    out.write(&g.flags, 1, 0);
    out.writeDouble(g.markPoint.x);
    out.writeDouble(g.markPoint.y);
    storeTextParams(out, textParams);
}

bool C_posnum::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    // Everything is read into locals and taken over only after the last read succeeds, so a record
    // cut short leaves the balloon's number, geometry and text as they were.
    int readNumber = 0, id = 0;
    short readCircle = 0;
    C_line_geometry l;
    C_arc_geometry g;
    C_text_params t;
    if (!in.readInt32(readNumber) || !in.readInt16(readCircle) || !in.readInt32(id))
        return false;
    for (double *value : {&l.p1.x, &l.p1.y, &l.p2.x, &l.p2.y, &g.cp.x, &g.cp.y, &g.rad, &g.start,
                          &g.span})
        if (!in.readDouble(*value))
            return false;
    // An older record goes straight on to the text parameters; reading these fields regardless
    // would shift everything after them. The flags and the mark point then keep their defaults.
    if (readVersion() >= flagsVersion &&
        (!in.read(&g.flags, 1, 0) || !in.readDouble(g.markPoint.x) ||
         !in.readDouble(g.markPoint.y)))
        return false;
    if (!readTextParams(in, t))
        return false;
    number = readNumber;
    circle = readCircle;
    leader = l;
    circleGeometry = g;
    textParams = t;
    reference = nullptr;
    // The id passes through uint32_t so that a negative one is not sign-extended in the wider key:
    // -1 becomes 4294967295. The pointer stays null until the key is resolved.
    referenceKey = static_cast<uint32_t>(id);
    return true;
}

void registerPosnumElement()
{
    // The code registered is the one store writes into the header, so the factory can make a
    // balloon for such a record.
    registerElementType(C_posnum::typeCode, makeElement<C_posnum>);
}
