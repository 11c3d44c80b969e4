// Reading drawing files of the old binary format: the framing after the header block, and the
// element records, each converted by its element class.

#include "dimension/legacy_reader.h"

#include "annotation/hatch.h"
#include "annotation/parts_entry.h"
#include "annotation/text.h"
#include "database/attr_geometric.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/axis_ellipse.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int headerBlockSize = 2048;
constexpr int sheetDigitAt = 60;
constexpr int markerBytes = 8;
constexpr char layerBlockMarker[] = "$$EB";
constexpr int spareBytes = 3 * 8 + 4;
constexpr int maxLayerNames = 256;
constexpr int maxLayerNameLength = 255;
constexpr int layerValueOffset = 5000;
constexpr int tableEntryBytes = 2 * 8 + 2 * 4;
constexpr int groupNameBytes = 128;
constexpr std::size_t maxRecords = 30000;
constexpr double leastSquaredLength = 1e-6;
constexpr int dimensionStyleOfVariant = 4;

constexpr int messagePleaseWait = 0;
constexpr int messageUnknownRecord = 92;
constexpr int messageTooManyRecords = 477;

// Element codes the reader handles itself.
constexpr int codeHatch = 12;
constexpr int codeHatchParameters = 11;
constexpr int codeGroupBegin = 15;
constexpr int codeGroupEnd = 16;
constexpr int codeDimension = 21;
constexpr int codeConstructionLine = 27;
constexpr int codeConstructionLines = 32;
constexpr int firstBoundaryCode = 81;
constexpr int lastBoundaryCode = 89;

// Reads and drops count bytes (at most 128); false when the file ends first.
bool skip(C_instream &in, int count)
{
    unsigned char bytes[128];
    return in.read(bytes, count, 0) != 0;
}

bool readPoint(C_instream &in, C_point &p)
{
    return in.readDouble(p.x) && in.readDouble(p.y);
}

// The text of a fixed field, up to its first NUL.
C_string fieldText(const char *bytes, int size)
{
    C_string text;
    text.assignPart(static_cast<int>(strnlen(bytes, static_cast<std::size_t>(size))), bytes);
    return text.data() ? text : C_string("");
}

void appendAll(C_element_list &list, const std::vector<C_geometric *> &elements)
{
    for (C_geometric *element : elements)
        list.append(element);
}

bool isBoundaryCode(int code)
{
    return code >= firstBoundaryCode && code <= lastBoundaryCode;
}

// The layer of a number of the layer-name block: 5000 and above count from 5000, smaller
// values by their low byte.
int layerOfValue(int value)
{
    return value >= layerValueOffset ? value - layerValueOffset : value & 0xFF;
}

struct C_layer_name
{
    int layer;
    C_string name;
};

// The names of layers; false when the block is cut short or its numbers are out of bounds.
bool readLayerNames(C_instream &in, std::vector<C_layer_name> &names)
{
    int count = 0;
    if (!skip(in, 4) || !in.readInt32(count) || count < 0 || count > maxLayerNames)
        return false;
    for (int i = 0; i < count; ++i) {
        int value = 0, length = 0;
        char name[maxLayerNameLength + 1] = {};
        if (!in.readInt32(value) || !in.readInt32(length) || length < 0 ||
            length > maxLayerNameLength || (length > 0 && !in.read(name, length, 0)))
            return false;
        const int layer = layerOfValue(value);
        if (layer < C_layer_table::layerCount)
            names.push_back({layer, C_string(name)});
    }
    return true;
}

// The table after the layer names carries nothing the drawing uses.
bool skipTable(C_instream &in)
{
    int count = 0;
    if (!in.readInt32(count) || count < 0)
        return false;
    for (int i = 0; i < count; ++i)
        if (!skip(in, tableEntryBytes))
            return false;
    return true;
}

void dumpRecord(const C_legacy_record &h, int lastCode)
{
    std::printf("UNBEKANNT: code=%d ... letztes Element code = %d\n", h.code, lastCode);
    std::printf("poi1 : %d\npoi2 : %d\n", h.poi1, h.poi2);
    std::printf("grp  :  %d\neb   :  %d\ncode :  %d\nla   :  %d\n", h.grp, h.eb, h.code, h.la);
    std::printf("sta  :  %d\ncol  :  %d\na1   :  %d\nigr  :  %d\n", h.sta, h.col, h.a1, h.igr);
    std::printf("alg  :  %d\nd.x  :  %g\nd.y  :  %g\nd.arc:  %g\nmfak :  %g\n", h.alg, h.d.x,
                h.d.y, h.d.arc, h.mfak);
}

// What follows a record: the next header, the header the record's reader already read, or the
// end of reading.
enum class T_after { next, again, stop };

// The members of a group whose begin record was read and whose end record has not come yet.
struct C_open_group
{
    C_string name;
    std::vector<C_geometric *> members;
};

class C_legacy_reader
{
public:
    C_legacy_reader(C_instream &stream, C_database &store, C_display *shown)
        : in(stream), database(store), display(shown)
    {
    }

    bool readRecords();
    void finish();

private:
    T_after readRecord(C_legacy_record &header);
    bool convert(const C_legacy_record &h, C_geometric *&element);
    C_geometric *readDimension(C_legacy_record &header, T_after &after, bool &textRecord);
    template <class T, class Read> C_geometric *readElement(const C_legacy_record &h, Read read);
    C_geometric *place(C_geometric *element, int code);
    void settleBoundary(int code);
    C_geometric *makeHatch(const C_legacy_record &h);
    void beginGroup();
    C_geometric *endGroup();
    C_geometric *readPartsEntry(const C_legacy_record &h);
    C_geometric *readConstructionLine(const C_legacy_record &h);
    C_geometric *readConstructionLines(const C_legacy_record &h);
    C_geometric *constructionLine(const C_legacy_record &h, const C_point &from,
                                  const C_point &to);
    bool keep(C_geometric *element);

    C_instream &in;
    C_database &database;
    C_display *display;
    CDIMENSION::C_legacy_elements records;
    std::vector<C_geometric *> boundary;
    std::vector<C_open_group> groups;
    CDIMENSION *reference = nullptr;
    int16_t chainId = 0;
    int lastCode = 0;
};

// Answers false when the file ends inside a record.
bool C_legacy_reader::readRecords()
{
    C_legacy_record header;
    T_after after = T_after::next;
    while (after != T_after::stop) {
        if (after == T_after::next && (in.atEnd() || !readLegacyRecordHeader(in, header)))
            break;
        after = readRecord(header);
    }
    return !in.endedInsideRead();
}

T_after C_legacy_reader::readRecord(C_legacy_record &header)
{
    settleBoundary(header.code);
    const int code = header.code;
    C_geometric *element = nullptr;
    T_after after = T_after::next;
    bool textRecord = false;
    if (code == codeDimension) {
        element = readDimension(header, after, textRecord);
    } else if (!convert(header, element)) {
        C_message(messageUnknownRecord).show();
        dumpRecord(header, lastCode);
        return T_after::stop;
    }
    lastCode = code;
    if (!keep(element) || (textRecord && !keep(nullptr)))
        return T_after::stop;
    return after;
}

// Puts the record's element into the record table; false, with message 477, when the table is
// full.
bool C_legacy_reader::keep(C_geometric *element)
{
    records.push_back(element);
    if (records.size() < maxRecords)
        return true;
    C_message(messageTooManyRecords).show();
    return false;
}

bool C_legacy_reader::convert(const C_legacy_record &h, C_geometric *&element)
{
    switch (h.code) {
    case 1:
    case 2:
    case 19:
    case 20:
    case 81:
        element = readElement<CLINE>(h, [&](CLINE &e) { return e.readLegacyRecord(in, h) == 0; });
        return true;
    case 3:
    case 83:
    case 6:
    case 26:
    case 86:
        element = readElement<CARC>(h, [&](CARC &e) { return e.readLegacyRecord(in, h) == 0; });
        return true;
    case 4:
    case 84:
        element = readElement<CELLIPSE>(
            h, [&](CELLIPSE &e) { return e.readLegacyRecord(in, h), true; });
        return true;
    case 8:
    case 28:
    case 29:
        element = readElement<C_text>(h, [&](C_text &e) { return e.readLegacy(in, h) == 1; });
        return true;
    case 9:
    case 89:
        element = readElement<C_axis_circle>(
            h, [&](C_axis_circle &e) { return e.readLegacyRecord(in, h) == 0; });
        return true;
    case 14:
    case 94:
        element = readElement<C_axis_ellipse>(
            h, [&](C_axis_ellipse &e) { return e.readLegacyRecord(in, h), true; });
        return true;
    case 33:
        element = readElement<C_point_marker>(
            h, [&](C_point_marker &e) { return e.retrieveLegacy(in, h), true; });
        return true;
    case codeHatch:
        element = makeHatch(h);
        return true;
    case codeGroupBegin:
        beginGroup();
        return true;
    case codeGroupEnd:
        element = endGroup();
        return true;
    case codeConstructionLine:
        element = readConstructionLine(h);
        return true;
    case codeConstructionLines:
        element = readConstructionLines(h);
        return true;
    case 50:
    case 51:
        element = readPartsEntry(h);
        return true;
    case 10:
        return skip(in, 11 * 8), true;
    case codeHatchParameters:
        return skip(in, 16 * 8), true;
    case 18:
        return skip(in, 2 * 8), true;
    case 30:
        return skip(in, 10 * 8), true;
    case 31:
        return skip(in, 4 * 8), true;
    case 88:
    case 107:
    case 113:
        return true;
    default:
        return false;
    }
}

// An element of class T read by read; kept when read answers true, else deleted.
template <class T, class Read>
C_geometric *C_legacy_reader::readElement(const C_legacy_record &h, Read read)
{
    auto element = std::make_unique<T>();
    if (!read(*element))
        return nullptr;
    return place(element.release(), h.code);
}

// Adds the element to the drawing. A hatch boundary element waits hidden for its hatch; any
// other joins the innermost open group and is drawn when the reader draws.
C_geometric *C_legacy_reader::place(C_geometric *element, int code)
{
    if (isBoundaryCode(code)) {
        element->setDisplayFlag(false);
        database.add(element);
        boundary.push_back(element);
        return element;
    }
    database.add(element);
    if (!groups.empty())
        groups.back().members.push_back(element);
    if (display)
        element->draw(display, 0);
    return element;
}

// Boundary elements belong to the hatch record that follows them, the hatch parameters between
// them allowed; any other record leaves them without a hatch, and they go.
void C_legacy_reader::settleBoundary(int code)
{
    if (boundary.empty() || isBoundaryCode(code) || code == codeHatch ||
        code == codeHatchParameters)
        return;
    for (C_geometric *element : boundary)
        database.erase(element);
    boundary.clear();
}

C_geometric *C_legacy_reader::makeHatch(const C_legacy_record &h)
{
    C_element_list members;
    appendAll(members, boundary);
    boundary.clear();
    auto *hatch = new C_hatch(members);
    members.clear();
    hatch->readLegacy(in, h);
    return place(hatch, h.code);
}

void C_legacy_reader::beginGroup()
{
    char name[groupNameBytes] = {};
    in.read(name, groupNameBytes, 0);
    groups.push_back(C_open_group{fieldText(name, groupNameBytes), {}});
}

// The group of the innermost open group's members, named by its begin record; none for an end
// without a begin or without members. Either way the end record's 128 bytes are passed.
C_geometric *C_legacy_reader::endGroup()
{
    if (groups.empty()) {
        skip(in, groupNameBytes);
        return nullptr;
    }
    C_open_group closed = std::move(groups.back());
    groups.pop_back();
    skip(in, groupNameBytes);
    if (closed.members.empty())
        return nullptr;
    C_element_list members;
    appendAll(members, closed.members);
    auto *group = new C_group(members);
    members.clear();
    group->setName(closed.name);
    return place(group, codeGroupEnd);
}

C_geometric *C_legacy_reader::readPartsEntry(const C_legacy_record &h)
{
    auto entry = std::make_unique<C_parts_entry>();
    if (entry->convertLegacyRecord(in, h) != 0) {
        skip(in, groupNameBytes);
        return nullptr;
    }
    return place(entry.release(), h.code);
}

// The dimension record and the text record after it; a record that is no text record is left
// in header for the reader to go on with.
C_geometric *C_legacy_reader::readDimension(C_legacy_record &header, T_after &after,
                                            bool &textRecord)
{
    auto dimension = std::make_unique<CDIMENSION>();
    const int answer =
        dimension->readLegacyRecord(in, header, records, records.size(), reference, chainId);
    if (answer == 1) {
        after = in.atEnd() ? T_after::stop : T_after::again;
        return nullptr;
    }
    textRecord = true;
    return answer == 0 ? place(dimension.release(), codeDimension) : nullptr;
}

// A construction line from p1 of the length of p1 p2, turned from p1 -> p2 by the record's
// angle; only records of the variant that fits the settings' dimension style count.
C_geometric *C_legacy_reader::readConstructionLine(const C_legacy_record &h)
{
    C_point p1, p2;
    if (!readPoint(in, p1) || !readPoint(in, p2))
        return nullptr;
    const bool variant = settings().getDimStyle()->type == dimensionStyleOfVariant;
    if (h.alg != (variant ? 1 : 0))
        return nullptr;
    const double angle = -h.d.arc * std::numbers::pi / 180.0;
    const C_point v = p2 - p1;
    const C_point turned(v.x * std::cos(angle) - v.y * std::sin(angle),
                         v.x * std::sin(angle) + v.y * std::cos(angle));
    return constructionLine(h, p1, p1 + turned);
}

// Two construction lines from p0, to p1 and to p2.
C_geometric *C_legacy_reader::readConstructionLines(const C_legacy_record &h)
{
    C_point p0, p1, p2;
    if (!readPoint(in, p0) || !readPoint(in, p1) || !readPoint(in, p2))
        return nullptr;
    C_geometric *first = constructionLine(h, p0, p1);
    C_geometric *second = constructionLine(h, p0, p2);
    return second ? second : first;
}

C_geometric *C_legacy_reader::constructionLine(const C_legacy_record &h, const C_point &from,
                                               const C_point &to)
{
    if (!(from.squaredDistance(to) > leastSquaredLength))
        return nullptr;
    auto *line = new CLINE(from, to);
    line->setFromLegacyRecord(h);
    line->setAuxiliary();
    return place(line, h.code);
}

// Boundary elements without a hatch are dropped with the erased elements; open groups end
// without a group, their members stay in the drawing.
void C_legacy_reader::finish()
{
    boundary.clear();
    groups.clear();
    database.setModified(1);
    database.purgeErased();
}

// Sheet size, origin and scale of the header block become the settings' values.
void applyToSettings(const unsigned char *block, const C_point &origin, double scale,
                     C_display *display)
{
    C_defaults &defaults = settings();
    defaults.setSheetFormat(static_cast<int16_t>(block[sheetDigitAt] - '0'));
    if (std::isfinite(origin.x) && std::isfinite(origin.y))
        defaults.setOrigin(origin);
    if (std::isfinite(scale))
        defaults.setScale(scale);
    if (display)
        display->resetWindow(*defaults.getDrawingArea());
}

} // namespace

int readLegacyFile(C_database &database, const char *path, C_display *display,
                   C_layer_table &layers, bool apply)
{
    int status = 0;
    C_instream in(path, status);
    if (status != 0)
        return 0;
    unsigned char block[headerBlockSize];
    C_point origin;
    double scale = 0.0;
    char marker[markerBytes] = {};
    if (!in.read(block, headerBlockSize, 0) || !readPoint(in, origin) || !in.readDouble(scale) ||
        !in.read(marker, markerBytes, 0) || !skip(in, spareBytes))
        return 0;
    const bool withLayerNames = std::memcmp(marker, layerBlockMarker, 4) == 0;
    std::vector<C_layer_name> names;
    if ((withLayerNames && !readLayerNames(in, names)) || !skipTable(in))
        return 0;
    for (const C_layer_name &n : names)
        layers.setName(n.layer, n.name.c_str());
    const bool drawing = apply && database.countElements() <= 1;
    if (drawing)
        applyToSettings(block, origin, scale, display);
    C_message(messagePleaseWait).showPrompt();
    C_legacy_reader reader(in, database, drawing ? display : nullptr);
    const bool whole = reader.readRecords();
    reader.finish();
    return whole ? legacyFileRead : legacyFileReadInPart;
}
