#include "annotation/parts_entry.h"

#include "annotation/text.h"
#include "database/attr_geometric.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/translator_file.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// From this version on the record holds the value and the four further texts, and the quantity
// takes 4 bytes.
constexpr int valueVersion = 480;
constexpr int16_t legacyLineKind = 50;
constexpr int16_t legacyDataKind = 51;
constexpr int legacyLineBlock = 72;
constexpr int legacyDataBytes = 128;
// The data record of the oldest format: after the 28 bytes of the record header that come
// before its direction, five pairs of a 16-bit count and a text of 30 characters. The first pair
// lies where the header keeps its direction and scale.
constexpr int legacyPairCount = 5;
constexpr int legacyPairBytes = 32;
constexpr int legacyTextBytes = 30;

// The value truncated towards zero into the 16-bit range; NaN gives 0.
int16_t truncatedToInt16(double v)
{
    if (std::isnan(v))
        return 0;
    const double bounded = std::clamp(std::trunc(v), double(std::numeric_limits<int16_t>::min()),
                                      double(std::numeric_limits<int16_t>::max()));
    return static_cast<int16_t>(bounded);
}

// The bytes of a double as the file held them: the stream reverses them on reading.
void appendFileBytes(std::string &bytes, double v)
{
    unsigned char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    std::reverse(raw, raw + sizeof v);
    bytes.append(reinterpret_cast<const char *>(raw), sizeof v);
}

// A count of the file's byte order and the text up to its first NUL, at most 30 characters.
void appendPairLine(C_string &out, const char *pair)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(pair);
    const auto count = static_cast<int16_t>(bytes[0] << 8 | bytes[1]);
    const std::string text(pair + 2, strnlen(pair + 2, legacyTextBytes));
    if (count != 0 && !text.empty())
        out += ringSprintf("%d %s\n", count, text.c_str());
}

// The ID of the line record: its first four bytes in the order of the machine that wrote them,
// least significant first.
int32_t littleEndianInt32(const unsigned char *b)
{
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                uint32_t(b[3]) << 24);
}

// The leader's end on the text box from C to C + size: the middle of the bottom edge when the
// point is not above the box, of the top edge when not below it, else of the right or left edge.
C_point leaderEnd(const C_point &c, const C_point &size, const C_point &a)
{
    if (a.y <= c.y)
        return c + C_point(size.x / 2, 0);
    if (a.y >= c.y + size.y)
        return c + C_point(size.x / 2, size.y);
    if (a.x >= c.x + size.x)
        return c + C_point(size.x, size.y / 2);
    return c + C_point(0, size.y / 2);
}

bool strictlyInside(const C_point &c, const C_point &size, const C_point &a)
{
    return a.x > c.x && a.x < c.x + size.x && a.y > c.y && a.y < c.y + size.y;
}

} // namespace

C_parts_entry::C_parts_entry() = default;

C_parts_entry::C_parts_entry(const C_string &text1, const C_string &text2, const C_string &text3,
                             const C_string &text4, double partValue, const C_string &dbText,
                             C_string &nrText, const C_point &leaderPoint,
                             const C_point &textPosition)
    : db(dbText), value(partValue), nr(nrText), texts{text1, text2, text3, text4}
{
    C_defaults &s = settings();
    const C_point b = s.isCoordRotated()
                          ? projectOnRightAngle(leaderPoint, textPosition, s.getCoordRotation())
                          : textPosition;
    nrText += "\n";
    C_text_params style = *s.getTextParams();
    style.text = nrText;
    style.countLines();
    s.setTextParams(style);
    C_box box;
    C_text(b).getBox(box);
    const C_point size = box.max - box.min;
    const C_point c = b - size / 2;
    if (!strictlyInside(c, size, leaderPoint)) {
        auto *leader = new CLINE(leaderEnd(c, size, leaderPoint), leaderPoint);
        leader->assignPen(1);
        leader->link(this);
    }
    (new C_text(c))->link(this);
    recomputeBox();
}

C_parts_entry::C_parts_entry(const C_parts_entry &other)
    : C_group(other), db(other.db), id(other.id), quantity(other.quantity), value(other.value),
      nr(other.nr), texts{other.texts[0], other.texts[1], other.texts[2], other.texts[3]}
{
}

C_parts_entry::C_parts_entry(C_parts_entry &source, C_address_map &map)
    : C_group(source, map), db(source.db), id(source.id), quantity(source.quantity),
      value(source.value), nr(source.nr),
      texts{source.texts[0], source.texts[1], source.texts[2], source.texts[3]}
{
}

C_geometric *C_parts_entry::copy()
{
    return new C_parts_entry(*this);
}

C_geometric *C_parts_entry::copyWithMap(C_address_map &map)
{
    return new C_parts_entry(*this, map);
}

// The group's transformed copy holds the transformed members; they move into a copy of the
// entry whose own members go.
C_parts_entry *C_parts_entry::entryAround(C_geometric *transformedGroup)
{
    auto *group = static_cast<C_group *>(transformedGroup);
    auto *result = new C_parts_entry(*this);
    while (C_geometric *member = result->takeFirst())
        delete member;
    while (C_geometric *member = group->takeFirst())
        member->link(result);
    delete group;
    result->recomputeBox();
    return result;
}

C_geometric *C_parts_entry::transformedCopyBy(const C_matrix &m, C_element_list &sources,
                                              C_element_list &copies)
{
    return entryAround(C_group::transformedCopyBy(m, sources, copies));
}

C_geometric *C_parts_entry::transformedCopy2By(const C_matrix &m, C_element_list &sources,
                                               C_element_list &copies)
{
    return entryAround(C_group::transformedCopy2By(m, sources, copies));
}

int C_parts_entry::hasDb(const C_string &text) const
{
    return db == text ? 1 : 0;
}

bool C_parts_entry::isaCopyOf(C_geometric *other)
{
    if (other->type() != typeCode)
        return false;
    const auto *o = static_cast<C_parts_entry *>(other);
    for (int i = 0; i < 4; ++i)
        if (!texts[i].sameText(o->texts[i]))
            return false;
    return db.sameText(o->db) && nr.sameText(o->nr) && C_group::isaCopyOf(other);
}

void C_parts_entry::print()
{
    std::printf("\nStuecklistenelement: %s\n", getNameText());
    std::printf("ID: %d\n", id);
    std::printf("quantity: %d\n", quantity);
    std::printf("DB: %s\n", db.c_str());
    std::printf("Nr: %s\n", nr.c_str());
    std::printf("Code: %d\n", typeCode);
    std::fflush(stdout);
}

// ---- records ----

void C_parts_entry::store(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    if (isTranslatorOutputMode(mode) || isThreeDOutputMode(mode)) {
        storeMemberRecords(out);
        return;
    }
    storeHeader(out, typeCode);
    out.writeString(db);
    out.writeInt32(id);
    out.writeInt32(quantity);
    out.writeDouble(value);
    out.writeString(nr);
    for (const C_string &text : texts)
        out.writeString(text);
    storeMembers(out);
}

bool C_parts_entry::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map) || in.readString(db) != 2 || !in.readInt32(id))
        return false;
    if (readVersion() < valueVersion) {
        short shortQuantity = 0;
        if (!in.readInt16(shortQuantity) || in.readString(nr) != 2)
            return false;
        quantity = shortQuantity;
    } else {
        if (!in.readInt32(quantity) || !in.readDouble(value) || in.readString(nr) != 2)
            return false;
        for (C_string &text : texts)
            if (in.readString(text) != 2)
                return false;
    }
    return restoreMembers(in, map);
}

// ---- the oldest format ----

short C_parts_entry::convertLegacyRecord(C_instream &in, const C_legacy_record &record)
{
    bool converted = false;
    if (record.code == legacyLineKind)
        converted = convertLineRecord(in, record);
    else if (record.code == legacyDataKind)
        converted = convertDataRecord(in, record);
    if (converted)
        recomputeBox();
    return converted ? 0 : -1;
}

bool C_parts_entry::convertLineRecord(C_instream &in, const C_legacy_record &record)
{
    std::array<double, 7> d{};
    unsigned char block[legacyLineBlock];
    for (double &v : d)
        if (!in.readDouble(v))
            return false;
    if (!in.read(block, legacyLineBlock, 0))
        return false;
    auto *line = new CLINE(C_point(d[0], d[1]), C_point(d[2], d[3]));
    line->setFromLegacyRecord(record);
    line->link(this);
    id = littleEndianInt32(block);
    quantity = truncatedToInt16(d[5]);
    nr = ringSprintf("%f", d[6]);
    setName("STUECKLISTE");
    return true;
}

bool C_parts_entry::convertDataRecord(C_instream &in, const C_legacy_record &record)
{
    std::string pairs;
    for (double v : {record.d.x, record.d.y, record.d.arc, record.mfak})
        appendFileBytes(pairs, v);
    pairs.resize(legacyPairBytes + legacyDataBytes);
    if (!in.read(pairs.data() + legacyPairBytes, legacyDataBytes, 0))
        return false;
    nr = ringSprintf("%d", record.poi1);
    setName("STUECKDATA");
    C_string lines("");
    for (int k = 0; k < legacyPairCount; ++k)
        appendPairLine(lines, pairs.data() + k * legacyPairBytes);
    db = lines;
    return true;
}

void registerPartsEntryElement()
{
    registerElementType(C_parts_entry::typeCode, makeElement<C_parts_entry>);
}
