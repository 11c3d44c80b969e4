/*
 * Reports on dimensions that refer to one another and keeps their stored geometry and nc bits in
 * step. The two report methods append text to the caller's string through pointsAndText and
 * advance the caller's line count by what they wrote. The remaining methods pick the stored
 * intersection, recompute another record's lld, and encode the datum end in nc bits 0x08 and 0x10.
 * setDatumEnds writes the pattern that datumEnd and referenceDatumEnd read back, so those three
 * have to change together.
 */
#include "dimension/dimension.h"

#include "database/assoc_list.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "settings/messages.h"

#include <cmath>
#include <utility>

namespace {

// "<lead>p1 = x/y, p2 = x/y, Masstext = text" and the line end.
C_string pointsAndText(const char *lead, const CDIMENSION &dimension)
{
    const C_dim_record &r = dimension.getRecord();
    C_string text;
    dimension.composeDisplayText(text, 0);
    // The displayed text ends its last line itself; the report line ends once.
    const int length = text.length();
    // The temporary copy gives assignPart a source separate from the string it overwrites; it
    // lives until the end of the statement.
    if (length > 0 && text.c_str()[length - 1] == '\n')
        text.assignPart(length - 1, C_string(text).c_str());
    return C_string(ringSprintf("%sp1 = %.3f/%.3f, p2 = %.3f/%.3f, Masstext = ", lead, r.p1.x,
                                r.p1.y, r.p2.x, r.p2.y)) +
           text + "\n";
}

bool sharesPoint(const C_dim_record &a, const C_dim_record &b)
{
    // Either end may match either end, so two dimensions drawn in opposite directions still count
    // as connected.
    return a.p1 == b.p1 || a.p1 == b.p2 || a.p2 == b.p1 || a.p2 == b.p2;
}

} // namespace

void CDIMENSION::reportNcDimension(C_string &report, int16_t &lines)
{
    // Both bits 0x01 and 0x04 are required: a baseline member that follows a reference. With nc
    // 0x04 alone the dimension starts its own group and there is nothing to check.
    if ((getNc() & 0x05) != 0x05)
        return;
    bool referenced = false;
    C_assoc_iterator walk(std::as_const(*this).getRelations());
    int16_t code = 0;
    C_geometric *partner = nullptr;
    C_relation_data *data = nullptr;
    while (walk.next(code, partner, data)) {
        if (code != -2)
            continue;
        // Set before the cast, so a relation -2 to a partner that is no dimension also suppresses
        // the message about a deleted reference below.
        referenced = true;
        auto *reference = dynamic_cast<CDIMENSION *>(partner);
        if (!reference || sharesPoint(record, reference->getRecord()))
            continue;
        report += pointsAndText("falsches NC-Mass: ", *this);
        report += pointsAndText("Bezugsmass:       ", *reference);
        report += "\n";
        // Two dimension lines and the blank line make three.
        lines = static_cast<int16_t>(lines + 3);
    }
    if (!referenced) {
        report += pointsAndText("falsches NC-Mass: ", *this);
        // The report box shows the catalogue's code page, so the umlaut is written as its byte.
        report += "Bezugsmass wurde gel\xf6scht!\n";
        report += "\n";
        lines = static_cast<int16_t>(lines + 3);
    }
}

void CDIMENSION::listNcDimension(C_string &report, int16_t &lines)
{
    if (hasRelation(-1))
        return;
    report += C_message(1198).getText();
    report += pointsAndText(" ", *this);
    const double s = getScale();
    // A scale of 2 prints " 1 : 2.00", a scale of 0.5 prints " 2.00 : 1".
    report += C_message(1199).getText();
    // An element scale of 0 (a damaged drawing) has no reciprocal: it reads 1 : 0.
    report += s >= 1.0 || s == 0.0 ? ringSprintf(" 1 : %.2f\n", s)
                                    : ringSprintf(" %.2f : 1\n", 1.0 / s);
    report += "\n";
    lines = static_cast<int16_t>(lines + 3);
}

void CDIMENSION::adjustIntersection(C_point a, C_point b)
{
    // Bit 0x08 selects b and measures from p1; otherwise a is measured from p2. The candidate wins
    // if it lies farther from that point than the stored intersection, along an axis enabled in
    // hv. With the compared x at 0 and the stored x at 5, a candidate at 8 replaces it and one at
    // 3 does not; a tie keeps the old point. While bit 0x20 is clear no intersection has been
    // accepted yet, so the first candidate is taken unconditionally.
    const bool second = getNc() & 0x08;
    const C_point candidate = second ? b : a;
    const C_point compared = second ? record.p1 : record.p2;
    const C_point &now = record.intersection;
    const bool horizontal = getHv() & 0x01, vertical = getHv() & 0x02;
    const bool farther =
        (horizontal &&
         std::fabs(compared.x - now.x) < std::fabs(compared.x - candidate.x)) ||
        (vertical && std::fabs(compared.y - now.y) < std::fabs(compared.y - candidate.y)) ||
        !(getNc() & 0x20);
    if (!farther)
        return;
    record.intersection = candidate;
    setNc(static_cast<uint8_t>(getNc() | 0x20));
}

short CDIMENSION::datumEnd() const
{
    // The two bits act as an exclusive or: 0x08 or 0x10 alone means end 2, none or both means end
    // 1.
    const int bits = getNc() & 0x18;
    return bits == 0x08 || bits == 0x10 ? 2 : 1;
}

short CDIMENSION::referenceDatumEnd() const
{
    if (const auto *reference = dynamic_cast<const CDIMENSION *>(referenceDimension()))
        return reference->datumEnd();
    // Without a reference dimension to ask, bit 0x08 still holds the reference's end as
    // setDatumEnds stored it.
    return (getNc() & 0x08) ? 2 : 1;
}

void CDIMENSION::setDatumEnds(short own, short ofReference)
{
    int nc = getNc() & ~0x18;
    if (ofReference == 2)
        nc |= 0x08;
    // Bit 0x10 says that the own end differs from the reference's. Own 1 with reference 2 gives
    // 0x18, which datumEnd reads back as 1.
    if (own != ofReference)
        nc |= 0x10;
    setNc(static_cast<uint8_t>(nc));
}

// A group's first dimension is its own reference.
void CDIMENSION::moveDatumToOtherEnd()
{
    // Subtracting from 3 swaps ends 1 and 2.
    const auto own = static_cast<short>(3 - datumEnd());
    setDatumEnds(own, (getNc() & 0x01) ? referenceDatumEnd() : own);
}

// The NC dimensions of a reference whose intersection stood on the point that moved keep it on
// the point's new place.
void CDIMENSION::moveSharedIntersections(const C_point &from, const C_point &to)
{
    noteChange();
    C_assoc_iterator walk(std::as_const(*this).getRelations());
    int16_t code = 0;
    C_geometric *partner = nullptr;
    C_relation_data *data = nullptr;
    while (walk.next(code, partner, data)) {
        auto *reference = dynamic_cast<CDIMENSION *>(partner);
        C_point shared;
        if (code != -2 || !reference)
            continue;
        reference->getIntersection(shared);
        if (shared == from)
            reference->setIntersection(to);
    }
}

void CDIMENSION::modifyDim(C_dim_record &other, C_point, double)
{
    C_point q;
    getLinePoint(q, 1);
    // Chain and baseline records measure lld along an axis: with hv bit 0x01, p1.y = 10 and q.y =
    // 25 give 15; without it, p1.x = 10 and q.x = 4 give 6. Other records take the distance from
    // the line p1-p2, signed by the side q lies on.
    if (other.nc & 0x06) {
        other.lld = (other.hv & 0x01) ? q.y - other.p1.y : other.p1.x - q.x;
    } else {
        CLINE measured(other.p1, other.p2);
        other.lld = measured.lot(q) * measured.sideOf(q);
    }
    reapplyFit();
}
