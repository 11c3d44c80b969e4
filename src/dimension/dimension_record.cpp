#include "dimension/dimension.h"

#include "database/address_map.h"
#include "database/group.h"
#include "database/drawing_header.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

namespace {

using std::numbers::pi;

// Files before these versions lack what the version brought.
constexpr int unitMarkVersion = 480;        // the unit mark in ps of inch and micro dimensions
constexpr int fixedTextVersion = 600;       // a fixed value text keeps no decimals
constexpr int extraBlockVersion = 610;      // the axonometry and the block after it
constexpr int polarTextVersion = 680;       // the polar text offset and the frame kind
constexpr int arcLengthVersion = 700;       // arcStart and arcSpan
constexpr int secondValueVersion = 800;     // scaleFactor2 and the note
constexpr int radiusFormVersion = 900;      // radiusForm

// The value text's length lives in the low byte of its length word; bit 8 is the show-zeros
// flag of decimals.
constexpr int maxValueText = 255;
constexpr int showZerosBit = 0x100;
// Bit 9 marks a fixed text stored as typed. Earlier saves stored a fixed text's first separator
// as the point and read every point back as the separator, which turned "ca. 100" into
// "ca, 100"; their files still read that way.
constexpr int asTypedBit = 0x200;
constexpr int coordinateKind = 64;
// ps bits of a fixed value text, which keeps its digits as typed.
constexpr int fixedTextBits = 0x50;

// The scale factors of old files whose dimensions are in other units than millimetres.
bool isOtherUnitFactor(double factor)
{
    return factor == 0.001 || factor == 1e-6 || factor == 0.03937007874015748;
}

char decimalSeparator()
{
    return settings().getDecimalComma() ? ',' : '.';
}

// The length of the polar text offset of an NC dimension in an old file, from the text distance
// along the dimension line's direction.
double oldTextDistance(double direction, double dtd, bool horizontal)
{
    const C_point offset = horizontal ? C_point(std::tan(direction + pi / 2) * dtd, -dtd)
                                      : C_point(dtd, std::tan(direction) * dtd);
    return offset.length();
}

} // namespace

// A float of the record from a double: beyond the float's range it becomes infinite instead
// of an undefined conversion.
float CDIMENSION::boundedFloat(double value)
{
    constexpr double most = std::numeric_limits<float>::max();
    if (std::isfinite(value) && std::fabs(value) > most)
        return value > 0.0 ? std::numeric_limits<float>::infinity()
                           : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

namespace {

bool readFloatValue(C_instream &in, float &value)
{
    return in.read(&value, sizeof value, byteOrderSwitch) != 0;
}

void writeFloatValue(C_outstream &out, float value)
{
    out.write(&value, sizeof value, byteOrderSwitch);
}

// A string of the record: a length of 0 leaves the field as it was.
bool readKeptString(C_instream &in, C_string &field)
{
    C_string text;
    if (in.readString(text) != 2)
        return false;
    if (text.length() > 0)
        field = std::move(text);
    return true;
}

bool isFixedText(const C_dim_record &r)
{
    return (r.ps & fixedTextBits) != 0 && (r.type & 0x7F) != coordinateKind;
}

// The value text as the file holds it: a measured value has its decimal separator stored as a
// point, and zeros fill the fraction up to the decimals (a text without separator gets the
// point too); a fixed text is stored as typed. A coordinate text ("12,50/7,00") has its
// separators stored as points and its zeros kept: its second number would otherwise be taken
// for the fraction of the first. Cut to what the length byte can say.
std::string storedValueText(const C_dim_record &r)
{
    std::string text = r.text.c_str();
    if ((r.type & 0x7F) == coordinateKind)
        std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty() || (r.type & 0x7F) == coordinateKind || isFixedText(r))
        return text.substr(0, maxValueText);
    const size_t decimals = r.decimals & 0x7f;
    // The last separator is the decimal one, as the reader counts the decimals after it.
    const size_t at = text.rfind(decimalSeparator());
    if (at != std::string::npos) {
        text[at] = '.';
        const size_t fraction = text.size() - at - 1;
        if (fraction < decimals)
            text.append(decimals - fraction, '0');
    } else {
        text += '.';
        text.append(decimals, '0');
    }
    if (text.size() > maxValueText)
        text.resize(maxValueText);
    return text;
}

// The drawing file's modes, the raster modes among them, hold the full record; the exchange
// modes the short one.
bool readsFullRecord()
{
    const T_output_mode mode = settings().getOutputMode();
    return mode == T_output_mode::drawing || mode == T_output_mode::browser ||
           isRasterOutputMode(mode);
}

} // namespace

// ---- writing ----

void CDIMENSION::writeBinary(C_outstream &out, const C_dim_record &r, bool full)
{
    for (double v : {r.p1.x, r.p1.y, r.p2.x, r.p2.y})
        out.writeDouble(v);
    // A reference is written with or without a point on its element: a diameter or a radius
    // measures its circle or arc as a whole (no point, code 0) and must find it again.
    out.writeInt32(referenceIdOf(r.e1));
    out.write(&r.of1, 1, 0);
    out.writeInt32(referenceIdOf(r.e2));
    out.write(&r.of2, 1, 0);
    for (double v : {r.intersection.x, r.intersection.y, r.lld, r.dtd, r.scaleFactor, r.pct,
                     r.angle, r.mhld})
        out.writeDouble(v);
    const uint8_t flags[] = {r.arrowType,
                             static_cast<uint8_t>(r.toleranced),
                             static_cast<uint8_t>(r.nc),
                             static_cast<uint8_t>(r.sh),
                             r.type,
                             static_cast<uint8_t>(r.hv),
                             static_cast<uint8_t>(r.ps)};
    out.write(flags, sizeof flags, 0);
    writeFloatValue(out, r.height);
    writeFloatValue(out, r.charAdvance);
    if (full) {
        out.writeDouble(r.axoAngleI);
        out.writeDouble(r.axoAngleJ);
        out.writeInt16(r.axoType);
        out.writeInt16(r.axoPlane);
        for (double v : {r.textDirection, r.textDistance, r.arcStart, r.arcSpan})
            out.writeDouble(v);
        const uint8_t styles[] = {r.frameKind, r.radiusForm};
        out.write(styles, sizeof styles, 0);
        out.writeDouble(r.scaleFactor2);
    }
    out.writeString(r.font);
    const std::string text = storedValueText(r);
    // An empty text reads back without the flag, so it is stored without it.
    const int showZeros = (r.decimals & 0x80) != 0 && !text.empty() ? showZerosBit : 0;
    const int asTyped = isFixedText(r) && !text.empty() ? asTypedBit : 0;
    out.writeInt16(static_cast<short>(static_cast<int>(text.size()) | showZeros | asTyped));
    out.write(text.data(), static_cast<int>(text.size()), 0);
    out.writeString(r.upper);
    out.writeString(r.lower);
    out.write(&r.prefix, 1, 0);
    out.writeString(r.suffix);
    if (full)
        out.writeString(r.note);
}

// ---- reading ----

bool CDIMENSION::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map) || !readRecord(in))
        return false;
    const C_defaults &s = settings();
    if (s.getOutputMode() == T_output_mode::iges && s.getUnscaleOnRetrieve())
        record.height = boundedFloat(record.height * getScale());
    return true;
}

bool CDIMENSION::readRecord(C_instream &in)
{
    C_dim_record &r = record;
    int id1 = 0, id2 = 0;
    if (!in.readDouble(r.p1.x) || !in.readDouble(r.p1.y) || !in.readDouble(r.p2.x) ||
        !in.readDouble(r.p2.y) || !in.readInt32(id1) || !in.readByte(r.of1) ||
        !in.readInt32(id2) || !in.readByte(r.of2))
        return false;
    // The ids wait in their own fields; the references are taken when the file is resolved.
    r.e1 = r.e2 = nullptr;
    fileElement1 = static_cast<uint32_t>(id1);
    fileElement2 = static_cast<uint32_t>(id2);
    for (double *v : {&r.intersection.x, &r.intersection.y, &r.lld, &r.dtd, &r.scaleFactor,
                      &r.pct, &r.angle, &r.mhld})
        if (!in.readDouble(*v))
            return false;
    if (!in.readByte(r.arrowType) || !in.readByte(r.toleranced) ||
        !in.readByte(r.nc) || !in.readByte(r.sh) || !in.readByte(r.type) ||
        !in.readByte(r.hv) || !in.readByte(r.ps) ||
        !readFloatValue(in, r.height) || !readFloatValue(in, r.charAdvance))
        return false;
    r.frameKind = 0;
    const int version = readVersion();
    if (version < extraBlockVersion)
        convertOldRecord(version);
    else if (!readExtraBlock(in, version))
        return false;
    bool asTyped = false;
    if (!readStrings(in, version, asTyped))
        return false;
    restoreValueText(version, asTyped);
    // The short record carries a radius shown as its diameter by the sign in its prefix.
    if (!readsFullRecord() && kind() == 2 && r.prefix == '}')
        r.radiusForm = static_cast<uint8_t>(r.radiusForm | 0x02);
    return true;
}

// Files before the block of axonometry and text offset: the old meaning of the direction and of
// the horizontal and vertical marks, and the polar text offset of NC dimensions.
void CDIMENSION::convertOldRecord(int version)
{
    C_dim_record &r = record;
    const bool polar = (r.nc & 0x04) != 0;
    if (version < unitMarkVersion) {
        if (isOtherUnitFactor(r.scaleFactor))
            r.ps = static_cast<int8_t>(r.ps | 0x80);
        if (polar) {
            r.angle = (r.hv & 0x01) != 0 ? pi / 2 : 0.0;
            if (r.lld > 0.0)
                r.dtd = -r.dtd;
        }
    }
    r.textDirection = r.angle;
    if ((r.hv & 0x01) != 0) {
        r.angle = 0.0;
    } else if ((r.hv & 0x02) != 0) {
        r.angle = pi / 2;
    } else if (kind() == 4 && r.hv == 0) {
        r.hv = 0x20;
        r.angle = r.p1.angleTo(r.p2);
    }
    if (polar)
        r.textDistance = oldTextDistance(r.textDirection, r.dtd, (r.hv & 0x01) != 0);
}

// The short record of the exchange modes has no block at all, so it is read only in the modes
// that write it whole.
bool CDIMENSION::readExtraBlock(C_instream &in, int version)
{
    C_dim_record &r = record;
    const bool full = readsFullRecord();
    if (full && (!in.readDouble(r.axoAngleI) || !in.readDouble(r.axoAngleJ) ||
                 !in.readInt16(r.axoType) || !in.readInt16(r.axoPlane)))
        return false;
    if (version < polarTextVersion) {
        r.textDirection = r.angle;
        if ((r.nc & 0x06) != 0)
            r.angle = (r.hv & 0x01) != 0 ? 0.0 : pi / 2;
        if ((r.nc & 0x04) != 0)
            r.textDistance = oldTextDistance(r.textDirection, r.dtd, (r.hv & 0x01) != 0);
        return true;
    }
    if (!full)
        return true;
    r.arcStart = r.arcSpan = 0.0;
    r.radiusForm = 0;
    r.scaleFactor2 = 0.0;
    return in.readDouble(r.textDirection) && in.readDouble(r.textDistance) &&
           (version < arcLengthVersion || (in.readDouble(r.arcStart) && in.readDouble(r.arcSpan))) &&
           in.readByte(r.frameKind) &&
           (version < radiusFormVersion || in.readByte(r.radiusForm)) &&
           (version < secondValueVersion || in.readDouble(r.scaleFactor2));
}

bool CDIMENSION::readStrings(C_instream &in, int version, bool &asTyped)
{
    C_dim_record &r = record;
    if (!readKeptString(in, r.font))
        return false;
    short word = 0;
    if (!in.readInt16(word))
        return false;
    if (const int length = word & maxValueText; length > 0) {
        char bytes[maxValueText];
        if (!in.read(bytes, length, 0))
            return false;
        r.text.assignPart(length, bytes);
    }
    // The show-zeros flag as stored; the value text, restored, decides what stays of it.
    r.decimals = (word & showZerosBit) != 0 ? 0x80 : 0;
    asTyped = (word & asTypedBit) != 0;
    if (!readKeptString(in, r.upper) || !readKeptString(in, r.lower) ||
        !in.read(&r.prefix, 1, 0) || !readKeptString(in, r.suffix))
        return false;
    return version < secondValueVersion || readKeptString(in, r.note);
}

// Back from the stored form: every point becomes the separator of the settings; the decimals
// follow from the digits after the last separator, and a text whose zeros are not shown loses
// its trailing zeros (and a separator left with nothing after it). A text without separator
// (an empty one) has no decimals and no show-zeros flag. A fixed text stored as typed stays as it
// is.
void CDIMENSION::restoreValueText(int version, bool asTyped)
{
    C_dim_record &r = record;
    if (kind() == coordinateKind) {
        restoreCoordinateText();
        return;
    }
    const char separator = decimalSeparator();
    std::string text = r.text.c_str();
    // Only a fixed text is stored as typed; on a measured value (a damaged file) the mark is not
    // taken, so the text reads back as a save of it is read.
    if (!(asTyped && isFixedText(r)))
        std::replace(text.begin(), text.end(), '.', separator);
    const bool fixed = (r.ps & fixedTextBits) != 0;
    const int showZeros = r.decimals & 0x80;
    const auto separators = std::count(text.begin(), text.end(), separator);
    if (fixed && (version >= fixedTextVersion || (r.ps & 0x10) != 0)) {
        r.decimals = 0;
    } else if (separators == 0) {
        r.decimals = 0;
    } else if (separators > 1) {
        // No number (only a damaged file stores one so): the text stays whole, so that it is
        // stored again as it was read.
        const size_t digits = text.size() - text.rfind(separator) - 1;
        r.decimals = static_cast<uint8_t>(std::min<size_t>(digits, 0x7f) | showZeros);
    } else {
        const size_t at = text.rfind(separator);
        const size_t digits = text.size() - at - 1;
        if (!showZeros)
            while (text.size() > at + 1 && text.back() == '0')
                text.pop_back();
        if (text.size() == at + 1)
            text.pop_back();
        r.decimals = static_cast<uint8_t>(std::min<size_t>(digits, 0x7f) | showZeros);
    }
    r.text = text.c_str();
}

// A coordinate text reads back with the separator of the settings; its decimals are those of its
// last number.
void CDIMENSION::restoreCoordinateText()
{
    const char separator = decimalSeparator();
    std::string text = record.text.c_str();
    std::replace(text.begin(), text.end(), '.', separator);
    record.text = text.c_str();
    const size_t at = text.rfind(separator);
    const size_t digits = at == std::string::npos ? 0 : text.size() - at - 1;
    const int showZeros = record.decimals & 0x80;
    record.decimals = static_cast<uint8_t>(std::min<size_t>(digits, 0x7f) | showZeros);
}

// ---- references ----

void CDIMENSION::clearOrigin(C_address_map &map)
{
    C_attr_geometric::clearOrigin(map);
    resolveReferences(map);
}

void CDIMENSION::remapReferences(C_address_map &map)
{
    C_attr_geometric::remapReferences(map);
    resolveReferences(map);
}

// A dimension read from a file finds its elements by the ids the record named; a copy finds the
// copies of its elements (the map leads from the originals to them), and loses a reference whose
// element was not copied with it. An element is taken only when the dimension is related to it:
// the relation is what tells the dimension when its element goes away, and a damaged file may
// name one without it. The relation is the one of a measured element (-1), which the save
// writes with the reference. The element's side of it may not be resolved yet (it can come
// later in the file); a relation it does not name back is dropped after the load, and the
// reference with it.
void CDIMENSION::resolveReferences(const C_address_map &map)
{
    const auto resolved = [&](C_geometric *element, uint32_t fileId) {
        if (fileId != 0)
            return relatedElement(map.find(fileId));
        return element ? relatedElement(map.find(reinterpret_cast<uintptr_t>(element))) : nullptr;
    };
    record.e1 = resolved(record.e1, fileElement1);
    record.e2 = resolved(record.e2, fileElement2);
    fileElement1 = fileElement2 = 0;
}

C_geometric *CDIMENSION::relatedElement(C_geometric *element)
{
    // Groups and the dimension itself lose their relations after reading.
    if (!element || element == this || element->asGroup())
        return nullptr;
    C_assoc_iterator relations(std::as_const(*this).getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    while (relations.next(code, partner, data))
        if (partner == element && code == -1)
            return element;
    return nullptr;
}

// ---- debug dump ----

void CDIMENSION::print()
{
    const C_dim_record &r = record;
    const auto id = [](const void *p) { return reinterpret_cast<uintptr_t>(p); };
    const auto byte = [](int8_t b) { return static_cast<char>(b); };
    std::printf("\nI am a CDIMENSION (ADDR=%" PRIXPTR ")\n", id(this));
    std::fflush(stdout);
    std::cout << "p1 = (" << r.p1.x << "," << r.p1.y << ") , p2 = ( " << r.p2.x << "," << r.p2.y
              << ")\n";
    std::cout << "e1 = " << std::uppercase << std::hex << id(r.e1) << std::dec
              << "  of1 = " << byte(r.of1) << "\n";
    std::cout << "e2 = " << std::hex << id(r.e2) << std::dec << std::nouppercase
              << "  of2 = " << byte(r.of2) << "\n";
    std::cout << "intersection = (" << r.intersection.x << "," << r.intersection.y << ")\n";
    std::cout << "lld = " << r.lld << " , dtd = " << r.dtd << " , pct = " << r.pct << "\n";
    std::cout << "angle = " << r.angle << " , mhld = " << r.mhld << "\n";
    std::cout << "FLAGS : toleranced = " << byte(r.toleranced) << " , nc = " << byte(r.nc)
              << " , sh = " << byte(r.sh) << "\n";
    std::cout << "type = " << static_cast<char>(r.type) << " , hv = " << byte(r.hv) << "\n";
    std::cout << "ps = " << byte(r.ps) << " , height = " << r.height << "\n";
    std::cout << "font = '" << r.font.c_str() << "' , decimals = " << (r.decimals & 0x7f)
              << "  8. Bit = " << (r.decimals >> 7) << "\n";
    std::cout << "prefix = '" << r.prefix << "' , text = '" << r.text.c_str() << "'\nupper = '"
              << r.upper.c_str() << "' , lower = '" << r.lower.c_str() << "' , suffix = '"
              << r.suffix.c_str() << "'\n";
    std::cout << "Ebene = " << getLayer() << "\n";
    std::cout.flush();
}
