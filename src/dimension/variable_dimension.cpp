/*
 * Drives geometry from a dimension: a wanted value moves the measured points, and the partners of
 * relations 21 to 23 are moved after them. applyAndFollow runs the chain: applyValue picks a move
 * method by fixPoint, moveFollowers tells the partners, and an update list recomputes what depends
 * on them. For angles and plain lengths getTransformation compares the member point, set by the
 * move method, with the new place, so it needs an applyValue that has set changed. Wanted and
 * stored values are in degrees or scaled lengths, while measure answers radians or unscaled
 * lengths.
 */
#include "dimension/variable_dimension.h"

#include "database/address_map.h"
#include "database/assoc_list.h"
#include "database/drawing_header.h"
#include "database/update_list.h"
#include "elements/line.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <utility>

namespace {

using std::numbers::pi;

constexpr double degreesPerRadian = 180.0 / pi;
// Files before this version do not store the variable's value.
constexpr int storedValueVersion = 460;
// The largest value, in drawing units or degrees, a variable dimension applies: beyond it the
// measured points would leave what the drawing's arithmetic can hold.
constexpr double largestApplied = 1e9;
// A fixed value text that no new measure replaces.
constexpr uint8_t fixedTextBit = 0x40;

// The sign is ignored, so toDimension leaves out 21 as well as -21.
bool isDrivingCode(int16_t code)
{
    return std::abs(code) >= 21 && std::abs(code) <= 23;
}

// An angle in degrees brought into 0..360 by whole turns: one above loses them down to at most
// 360, one below gains them up to at least 0.
double withinOneTurn(double degrees)
{
    // 450 gives 90 and -90 gives 270. 720 gives 360 and not 0, because applyValue reads 0 as "keep
    // the present size".
    const double rest = std::fmod(degrees, 360.0);
    if (degrees > 360.0)
        return rest == 0.0 ? 360.0 : rest;
    if (degrees < 0.0)
        return rest < 0.0 ? rest + 360.0 : rest;
    return degrees;
}

bool isFinitePoint(const C_point &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

CVARDIM::CVARDIM(CVARDIM &source, C_address_map &map)
    : CDIMENSION(source, map), markName(source.markName), fixPoint(source.fixPoint),
      storedValue(source.storedValue), wantedValue(source.wantedValue)
{
}

C_geometric *CVARDIM::copyWithMap(C_address_map &map)
{
    return new CVARDIM(*this, map);
}

double CVARDIM::userUnitFactor()
{
    return kind() & 1 ? degreesPerRadian : getScale();
}

// ---- applying a value ----

void CVARDIM::applyValue()
{
    noteChange();
    const bool angle = kind() & 1;
    // From here r is in degrees for an angle and in drawing units for a length: a wanted 100 at
    // scale 0.5 becomes 200. A value refused by the next test leaves the points and changed as
    // they were.
    double r = angle ? withinOneTurn(wantedValue) : wantedValue / getScale();
    if (!std::isfinite(r) || std::fabs(r) > largestApplied)
        return;
    // Zero stands for the present size, so the move methods run with the measured value and
    // changed is still set.
    if (r == 0.0)
        r = angle ? measure(0) * degreesPerRadian : measure(0);
    const C_point p1 = record.p1, p2 = record.p2, before = point;
    if (std::fabs(r) >= 1e-5) {
        const double d = getDirection(1);
        switch (fixPoint) {
        case 1:
            moveFirstStays(r, d);
            break;
        case 2:
            moveSecondStays(r, d);
            break;
        case 3:
            moveSymmetric(r, d);
            break;
        case 4:
            moveBothSides(r, d);
            break;
        default:
            break;
        }
    }
    // Degenerate geometry (a dimension without length or a vertex on its leg) may give no
    // direction; the points then stay.
    if (!isFinitePoint(record.p1) || !isFinitePoint(record.p2) || !isFinitePoint(point)) {
        record.p1 = p1;
        record.p2 = p2;
        point = before;
        return;
    }
    changed = 1;
}

bool CVARDIM::takesValue(double value)
{
    if (!(value > 0.0))
        return false;
    const C_point p1 = record.p1, p2 = record.p2, from = point;
    const double wanted = wantedValue;
    const uint8_t wasChanged = changed;
    wantedValue = value;
    // applyValue sets changed but does not clear it, so the flag has to start at 0 to show whether
    // this trial succeeded. The points and values it overwrites are put back below, whatever the
    // outcome.
    changed = 0;
    applyValue();
    const bool taken =
        changed && isWithinDrawingRange(record.p1) && isWithinDrawingRange(record.p2);
    record.p1 = p1;
    record.p2 = p2;
    point = from;
    wantedValue = wanted;
    changed = wasChanged;
    return taken;
}

void CVARDIM::moveFirstStays(double r, double d)
{
    noteChange();
    C_dim_record &rec = record;
    point = rec.p2;
    switch (kind()) {
    case 1: {
        const C_point &vertex = rec.intersection;
        // The moved point keeps its distance from the vertex: with p1 at 30 degrees and r = 90, p2
        // lands at 120 degrees.
        rec.p2 = polar(vertex, vertex.distance(point), vertex.angleTo(rec.p1) + r * pi / 180.0);
        break;
    }
    case 2: {
        // When the points differ in x by less than a tenth of r, p2 moves only in y and stays on
        // its side of p1: p1.y = 10, p2.y = 40 and r = 50 give p2.y = 60. The same holds with x
        // and y exchanged; otherwise p2 is set at distance r along d.
        const double dx = std::fabs(rec.p1.x - rec.p2.x), dy = std::fabs(rec.p1.y - rec.p2.y);
        if (r / 10.0 > dx)
            rec.p2.y = rec.p1.y > point.y ? rec.p1.y - r : rec.p1.y + r;
        else if (r / 10.0 > dy)
            rec.p2.x = rec.p1.x > point.x ? rec.p1.x - r : rec.p1.x + r;
        else
            rec.p2 = polar(rec.p1, r, rec.p1.x > point.x ? d + pi : d);
        break;
    }
    default:
        // Going back by the present measure and forward by r shifts p2 only along d, so an offset
        // across d survives. With measure 30 and r = 50 it moves 20.
        rec.p2 = polar(polar(rec.p2, measure(0), d + pi), r, d);
        break;
    }
}

void CVARDIM::moveSecondStays(double r, double d)
{
    noteChange();
    C_dim_record &rec = record;
    point = rec.p1;
    if (kind() == 1) {
        const C_point &vertex = rec.intersection;
        rec.p1 = polar(vertex, vertex.distance(point), vertex.angleTo(rec.p2) - r * pi / 180.0);
    } else {
        // Mirror of the step in moveFirstStays: p1 goes forward by the measure and back by r. Kind
        // 2 has no case of its own here.
        rec.p1 = polar(polar(rec.p1, measure(0), d), r, d + pi);
    }
}

void CVARDIM::moveSymmetric(double r, double d)
{
    noteChange();
    C_dim_record &rec = record;
    // The middle is found from p1 alone, and both points end on the line through it along d. With
    // p1 at x = 0, measure 40, r = 60 and d = 0 they land at -10 and 50.
    const C_point middle = polar(rec.p1, measure(0) / 2.0, d);
    rec.p1 = polar(middle, r / 2.0, d + pi);
    rec.p2 = polar(middle, r / 2.0, d);
    point = rec.p1;
}

void CVARDIM::moveBothSides(double r, double d)
{
    noteChange();
    C_dim_record &rec = record;
    point = rec.p1;
    // The old measure must be read before either point changes, since both new places are derived
    // from it.
    const double m = measure(0);
    if (kind() == 1) {
        const C_point &vertex = rec.intersection;
        const double turn = r * pi / 180.0;
        const double radius = vertex.distance(point);
        // The bisector stays: p1 at 0 degrees with an old angle of 60 and a new one of 90 gives p2
        // at 75 and p1 at -15. p2 must come first, because p1 is then turned back from it; both
        // end at the old p1's distance from the vertex.
        rec.p2 = polar(vertex, radius, vertex.angleTo(rec.p1) + (m + turn) / 2.0);
        rec.p1 = polar(vertex, radius, vertex.angleTo(rec.p2) - turn);
    } else {
        // Each point goes to the middle and out again by r / 2 along d, so unlike in moveSymmetric
        // each keeps its own offset across d.
        rec.p1 = polar(polar(rec.p1, m / 2.0, d), r / 2.0, d + pi);
        rec.p2 = polar(polar(rec.p2, m / 2.0, d + pi), r / 2.0, d);
    }
}

// ---- following ----

void CVARDIM::applyAndFollow()
{
    noteChange();
    applyValue();
    C_element_list moved;
    // Without a change the list stays empty, but settle and the update still run.
    if (isChanged())
        moveFollowers(moved);
    settle();
    C_update_list dependents(moved);
    dependents.actualize();
    moved.clear();
}

// A follower is asked once: the update list recomputes what it holds more than once, and every
// pass would move the follower again by the same transformation.
void CVARDIM::moveFollowers(C_element_list &moved)
{
    noteChange();
    C_assoc_iterator relations(std::as_const(*this).getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    while (relations.next(code, partner, data)) {
        // The partner sees the relation from its own end, hence the negated code. One that answers
        // false is neither updated nor listed.
        if (code < 21 || code > 23 || !partner->relationChanged(-code, this, data))
            continue;
        partner->updateFromPartner(-code, this, data);
        // Removing before appending keeps a partner with several driving relations in the list
        // once, at the place of its latest update.
        moved.remove(partner);
        moved.append(partner);
    }
}

void CVARDIM::collectFollowers(C_element_list &out)
{
    C_assoc_iterator relations(std::as_const(*this).getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    while (relations.next(code, partner, data))
        if (code >= 21 && code <= 23) {
            // Listed once, as in moveFollowers, but no partner is asked or moved.
            out.remove(partner);
            out.append(partner);
        }
}

C_matrix CVARDIM::getTransformation()
{
    C_matrix m;
    if (!changed)
        return m;
    const C_dim_record &rec = record;
    const C_point &vertex = rec.intersection;
    switch (kind()) {
    case 2:
    case 4:
        // For these kinds the matrix holds the whole new size as a shift along x, not the distance
        // a point has moved.
        m.setTranslation(C_point(wantedValue / getScale(), 0.0));
        break;
    case 1:
        // The turn is the moved point's new direction less its old one: from 60 to 90 degrees it
        // is 30. With fixPoint 3 the matrix stays as constructed, here and for plain lengths.
        if (fixPoint == 1)
            m.setRotationAbout(vertex, vertex.angleTo(rec.p2) - vertex.angleTo(point));
        else if (fixPoint == 2 || fixPoint == 4)
            m.setRotationAbout(vertex, vertex.angleTo(rec.p1) - vertex.angleTo(point));
        break;
    default:
        if (fixPoint == 1)
            m.setTranslation(rec.p2 - point);
        else if (fixPoint == 2 || fixPoint == 4)
            m.setTranslation(rec.p1 - point);
        break;
    }
    return m;
}

int CVARDIM::sideOf(const C_point &p)
{
    const C_dim_record &rec = record;
    if (kind() == 1) {
        const C_point &vertex = rec.intersection;
        const C_point bisector = polar(vertex, vertex.distance(rec.p1),
                                       vertex.angleTo(rec.p1) + measure(0) / 2.0);
        // Seen along the bisector p1 lies on the right, but along the perpendicular used for
        // lengths it lies on the left. The minus makes the answer for p1's side agree in both
        // cases.
        return -CLINE(vertex, bisector).sideOf(p);
    }
    const double d = getDirection(1);
    const C_point middle = polar(rec.p1, measure(0) / 2.0, d);
    // The 100 only fixes a second point on the perpendicular; its length has no bearing on the
    // side.
    return CLINE(middle, polar(middle, 100.0, d + pi / 2.0)).sideOf(p);
}

// ---- the plain dimension ----

CDIMENSION *CVARDIM::toDimension()
{
    auto *plain = new CDIMENSION(record);
    C_dim_record &own = *plain->getDimRecord();
    own.e1 = record.e1;
    own.of1 = record.of1;
    own.e2 = record.e2;
    own.of2 = record.of2;
    C_assoc_iterator relations(std::as_const(*this).getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    while (relations.next(code, partner, data))
        if (!isDrivingCode(code))
            plain->relate(code, partner,
                          data ? std::make_shared<C_relation_data>(*data) : nullptr);
    // The bit may have come along with the record, and it is set again below only when the wanted
    // value was not reached.
    plain->clearPsBits(fixedTextBit);
    plain->setScale(getScale());
    const double m = plain->measure(0);
    const bool angle = kind() & 1;
    // Two forms of one measure: shown is in the angle unit of the settings, or the unscaled
    // length, for the text; reached is in the units of wantedValue, for the comparison.
    const double shown = angle ? m * settings().getAngleUnit() / (2.0 * pi) : m;
    const double reached = angle ? m * 360.0 / (2.0 * pi) : m * plain->getScale();
    if (std::fabs(reached - wantedValue) < 1e-5) {
        plain->setValueText(shown);
    } else {
        plain->setText("*");
        plain->setPsBits(fixedTextBit);
    }
    return plain;
}

C_geometric *CVARDIM::detachPartners()
{
    noteChange();
    // The stored value is applied first, so the plain dimension is measured at that size and its
    // text is judged against it.
    wantedValue = storedValue;
    applyValue();
    return toDimension();
}

bool CVARDIM::isaCopyOf(C_geometric *other)
{
    if (other->type() != typeCode)
        return false;
    auto *variable = static_cast<CVARDIM *>(other);
    // Names are compared as soon as one side has one, so a named and an unnamed dimension differ
    // while two unnamed ones go on to the next test.
    const bool named = markName.length() > 0 || variable->markName.length() > 0;
    if (named && !(markName == variable->markName))
        return false;
    if (fixPoint != variable->fixPoint || changed != variable->changed)
        return false;
    return CDIMENSION::isaCopyOf(other);
}

void CVARDIM::print()
{
    std::printf("\nI am a CVARDIM (ADDR=%" PRIXPTR ")\n", reinterpret_cast<uintptr_t>(this));
    std::printf("mark_name = %s  fix_point = %d\n", markName.c_str(), fixPoint);
    std::fflush(stdout);
}

// ---- records ----

void CVARDIM::store(C_outstream &out)
{
    // Output modes beyond the drawing and exchange files write no variable dimension.
    if (!isDrawingFormOutputMode(settings().getOutputMode()))
        return;
    // retrieve reads the fields in this same order. wantedValue is not written; it is measured
    // again on reading.
    storeHeader(out, typeCode);
    writeRecord(out);
    out.writeString(markName);
    out.writeDouble(storedValue);
    out.write(&fixPoint, 1, 0);
}

bool CVARDIM::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map) || !readRecord(in) || in.readString(markName) != 2)
        return false;
    // Taken once the record is read but before the branch for older files sets scaleFactor to 1.0,
    // so both branches convert with the factor of the record as read.
    const double factor = userUnitFactor();
    // The name is the value text; an empty one keeps no decimals, as an empty text read does.
    setText(markName);
    if (markName.length() == 0)
        record.decimals = 0;
    if (readVersion() >= storedValueVersion) {
        if (!in.readDouble(storedValue))
            return false;
        wantedValue = measure(0) * factor;
    } else {
        record.scaleFactor = 1.0;
        clearPsBits(0x80);
        updateValueText();
        wantedValue = measure(0) * factor;
        storedValue = wantedValue;
    }
    return in.readByte(fixPoint) != 0;
}
