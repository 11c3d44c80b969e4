/*
 * Converts the header at the front of a drawing file between its stored form and eight strings
 * held in memory. On reading, the first 15 bytes decide between the text form and the old binary
 * form; either way the same strings are filled and a three-digit version number comes out, and
 * that number decides which optional blocks are looked for next. Writing emits the title line, the
 * strings and then the date, preview and printer blocks in the order the reader expects, so the
 * two sides must change together. The field methods format and parse single strings on demand. The
 * read version and the preview renderer are file-level state shared by the whole program.
 */
#include "database/drawing_header.h"

#include "database/group.h"
#include "foundation/error_hook.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

int fileVersion = 0;
// Not owned: it is replaced without being deleted, so whoever installs a renderer keeps it alive
// until it is replaced or set to null.
C_preview_renderer *installedRenderer = nullptr;

constexpr char titleWord[] = "Tolvix Drawing ";
// Equals the 15 characters of the title word, its trailing space included and its NUL not; the
// comparisons read exactly this many bytes.
constexpr int titleWordLength = C_drawing_header::startLength;
constexpr int headerLineCount = 9;          // the title line and the eight header strings
// Four characters limit the line count to 9999, so a damaged title line cannot ask for an endless
// run of lines.
constexpr int maxCountLength = 4;

constexpr int dateMarker = 0x77777777;
// The value does not fit a positive int; the cast gives the negative int with the same bits, which
// is what the marker is compared with after reading.
constexpr int previewMarker = static_cast<int>(0xDDDDDDDD);
constexpr int oldPreviewTailMarker = static_cast<int>(0xEEEEEEEE);

constexpr int firstVersionWithBlocks = 689;
constexpr int firstVersionWithNewPreview = 901;
constexpr int firstVersionWithPrinter = 902;

constexpr char partNumberMarker[] = "%$";

// The old binary header of files of versions 200 to 399.
constexpr int binaryHeaderSize = 2048;
// Offsets count from the first byte of the file. The entry tables adjoin: 20 shorts from 1034 end
// at 1074, and 20 texts of 35 bytes from there end at 1774, inside the 2048-byte block.
constexpr int binaryVersionAt = 2;
constexpr int binaryVersionSize = 8;
constexpr int binaryCreationAt = 10;
constexpr int binarySavedAt = 20;
constexpr int binaryDateSize = 10;
constexpr int binaryNameAt = 30;
constexpr int binaryNameEnd = 60;
constexpr int binarySheetAt = 60;
constexpr int binaryField1At = 1024;
constexpr int binaryField2At = 1028;
constexpr int binaryEntryCountAt = 1032;
constexpr int binaryEntryNumbersAt = 1034;
constexpr int binaryEntryTextsAt = 1074;
constexpr int binaryEntryTextSize = 35;
constexpr int binaryMaxEntries = 20;
constexpr int binaryIgnoredDoubles = 4;

// The text formatted whole, however long.
C_string formatted(const char *format, auto... values)
{
    // The first snprintf only measures; the second writes the text and its NUL, hence the size of
    // length + 1.
    C_string text;
    const int length = std::snprintf(nullptr, 0, format, values...);
    if (length > 0)
        std::snprintf(text.reserve(length), static_cast<size_t>(length) + 1, format, values...);
    return text;
}

// Reads and drops count bytes; false when the file ends first.
bool skipBytes(C_instream &in, long long count)
{
    // The count is a long long because callers multiply counts read from the file: 300,000,000
    // records of 10 bytes would overflow an int. A count of zero or less reads nothing and
    // succeeds.
    unsigned char scratch[C_stream::bufferSize];
    while (count > 0) {
        const int chunk = count < C_stream::bufferSize ? static_cast<int>(count) : C_stream::bufferSize;
        if (!in.read(scratch, chunk, 0))
            return false;
        count -= chunk;
    }
    return true;
}

// An int that counts what follows; false when it is missing or negative.
bool readCount(C_instream &in, int &count)
{
    // A negative count has to be refused here, since skipBytes would take it as nothing to skip
    // and the reading would go on at the wrong place.
    return in.readInt32(count) && count >= 0;
}

// The old form of the preview block, after its marker: everything is skipped.
bool skipOldPreview(C_instream &in)
{
    constexpr int pointRecord = 4 + 3 * 2;       // an int and three shorts
    int size = 0;
    // 56 fixed bytes, then a size and that many bytes.
    if (!skipBytes(in, (11 + 3) * 4) || !readCount(in, size) || !skipBytes(in, size))
        return false;
    int tail = 0;
    if (!in.readInt32(tail))
        return false;
    if (tail != oldPreviewTailMarker)
        return true;
    if (!skipBytes(in, 2 * pointRecord))
        return false;
    // After two single point records come two lists, each a count followed by that many records of
    // 10 bytes.
    for (int list = 0; list < 2; ++list) {
        int count = 0;
        if (!readCount(in, count) || !skipBytes(in, static_cast<long long>(count) * pointRecord))
            return false;
    }
    return true;
}

bool skipPreview(C_instream &in)
{
    int size = 0;
    return readCount(in, size) && skipBytes(in, size);
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// The digits sit at bytes 2, 4 and 5, so "2.35" from byte 2 on means version 235. Bytes 0, 1 and 3
// are not looked at.
bool fitsBinaryHeader(const unsigned char *start)
{
    return (start[2] == '2' || start[2] == '3') && isDigit(start[4]) && isDigit(start[5]);
}

// The text of a fixed-width field, up to its first NUL.
C_string fieldText(const unsigned char *block, int at, int width)
{
    const char *text = reinterpret_cast<const char *>(block + at);
    C_string result;
    // A field may fill its whole width without a NUL, so the length is bounded by the width.
    result.assignPart(static_cast<int>(strnlen(text, static_cast<size_t>(width))), text);
    return result.data() ? result : C_string("");
}

// The drawing name: printable bytes from its offset on.
C_string binaryName(const unsigned char *block)
{
    int end = binaryNameAt;
    while (end < binaryNameEnd && block[end] >= 0x20 && block[end] <= 0x7F)
        ++end;
    return fieldText(block, binaryNameAt, end - binaryNameAt);
}

// The numbers of the old header are in the host's own order.
template <class T> T hostNumber(const unsigned char *block, int at)
{
    // Copied byte by byte because the block is a plain byte array, with no alignment promised for
    // an int or a short.
    T value;
    std::memcpy(&value, block + at, sizeof value);
    return value;
}

// The part-number fields of the old header, composed as long as each piece is present.
C_string composePartNumber(const unsigned char *block)
{
    // With fields 12 and 3 and one entry numbered 5 with the text AB, the result is "12 %$ 3 %$ 1
    // %$ 5 AB %$ ". The marker is passed as an argument because its percent sign would start a
    // conversion inside the format.
    C_string text("");
    const int field1 = hostNumber<int>(block, binaryField1At);
    if (field1 <= 0)
        return text;
    text += formatted("%d %s ", field1, partNumberMarker);
    const int field2 = hostNumber<int>(block, binaryField2At);
    if (field2 <= 0)
        return text;
    text += formatted("%d %s ", field2, partNumberMarker);
    const short count = hostNumber<short>(block, binaryEntryCountAt);
    if (count < 1 || count > binaryMaxEntries)
        return text;
    text += formatted("%d %s ", count, partNumberMarker);
    for (int i = 0; i < count; ++i) {
        const short number = hostNumber<short>(block, binaryEntryNumbersAt + 2 * i);
        const char *entry =
            reinterpret_cast<const char *>(block + binaryEntryTextsAt + i * binaryEntryTextSize);
        // An entry without a NUL in its 35 bytes ends the list, as %s would run on into the next
        // entry.
        if (number == 0 || strnlen(entry, binaryEntryTextSize) >= binaryEntryTextSize)
            break;
        text += formatted("%d %s %s ", number, entry, partNumberMarker);
    }
    return text;
}

} // namespace

int versionOf(const C_string &versionText)
{
    const char *text = versionText.c_str();
    if (std::strlen(text) < 5)
        return 0;
    // Letters count on past 9 by their character code: in "5.A D", A gives 17 and D gives 20, so
    // 500 + 170 + 20 = 690.
    return (text[0] - '0') * 100 + (text[2] - '0') * 10 + (text[4] - '0');
}

int readVersion()
{
    return fileVersion;
}

void setReadVersion(int version)
{
    // C_drawing_header::retrieve only returns the version and does not store it here; the code
    // that starts a read passes it on.
    fileVersion = version;
}

C_preview_renderer *previewRenderer()
{
    return installedRenderer;
}

void setPreviewRenderer(C_preview_renderer *renderer)
{
    installedRenderer = renderer;
}

C_drawing_header::C_drawing_header()
{
    for (C_string &s : strings)
        s = "";
    strings[0] = "9.0 2";
    strings[7] = "NONE_NR %$";
    printerName = "kein Drucker";
}

// Writing

int C_drawing_header::store(C_outstream &out, C_group *group, short dateFlag)
{
    const T_output_mode mode = settings().getOutputMode();
    // The text also tells a reader what follows: 902 promises a printer block, while 690 is below
    // 902 and so promises none, matching the blocks left out below.
    strings[0] = mode == T_output_mode::drawing ? "9.0 2" : "5.A D";
    if (!storeLines(out))
        return 0;
    if (dateFlag)
        storeDateBlock(out);
    if (mode == T_output_mode::drawing) {
        if (settings().getHeaderSwitch())
            storePreview(out, group);
        storePrinterBlock(out);
    }
    return 1;
}

bool C_drawing_header::storeLines(C_outstream &out)
{
    char title[40];
    std::snprintf(title, sizeof title, "%s%d", titleWord, headerLineCount);
    if (!out.writeLine(title, 0))
        return false;
    // A reader tells the strings apart by their position alone, so empty ones are written too.
    for (const C_string &s : strings)
        if (!out.writeLine(s.c_str(), 0))
            return false;
    return true;
}

void C_drawing_header::storeDateBlock(C_outstream &out)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    out.writeInt32(dateMarker);
    // Raw tm values: the month counts from 0 and the year from 1900, so 5 March 2024 is written as
    // 5, 2, 124.
    out.writeInt32(local.tm_mday);
    out.writeInt32(local.tm_mon);
    out.writeInt32(local.tm_year);
}

// The region around the drawing area, or around the group being written, widened by a tenth of
// its size on each side.
void C_drawing_header::storePreview(C_outstream &out, C_group *group)
{
    C_preview_renderer *renderer = previewRenderer();
    if (!renderer)
        return;
    C_box region = *settings().getDrawingArea();
    if (group) {
        group->recomputeBox();
        group->getBox(region);
    }
    // Both margins are taken before the region changes: an x range of 0 to 200 becomes -20 to 220.
    const double dx = (region.max.x - region.min.x) / 10.0;
    const double dy = (region.max.y - region.min.y) / 10.0;
    region.set(region.min.x - dx, region.min.y - dy, region.max.x + dx, region.max.y + dy);
    const std::vector<unsigned char> image = renderer->renderPreview(region);
    // Without an image not even the marker is written, and the reader then finds no preview block.
    if (image.empty())
        return;
    out.writeInt32(previewMarker);
    out.writeInt32(static_cast<int>(image.size()));
    out.write(image.data(), static_cast<int>(image.size()), 0);
}

void C_drawing_header::storePrinterBlock(C_outstream &out)
{
    // No marker precedes this block; a reader expects it from the version number alone.
    out.writeString(printerName);
    out.writeInt32(printerValueCount);
    for (int value : printerValues)
        out.writeInt32(value);
}

// Reading

bool C_drawing_header::beginsHeader(const unsigned char *start)
{
    return std::memcmp(start, titleWord, titleWordLength) == 0 || fitsBinaryHeader(start);
}

int C_drawing_header::retrieve(C_instream &in, short fullFlag)
{
    unsigned char start[titleWordLength];
    if (!in.read(start, titleWordLength, 0))
        return 0;
    int version = 0;
    if (std::memcmp(start, titleWord, titleWordLength) == 0)
        version = readTitleHeader(in, fullFlag);
    else if (fitsBinaryHeader(start))
        version = readBinaryHeader(in, start, fullFlag);
    // A failed header gives 0 and the binary form 200 to 399, so neither gets to the blocks. On
    // failure, strings already read from a text header stay changed.
    if (version >= firstVersionWithBlocks && !readOptionalBlocks(in, version, fullFlag))
        return 0;
    return version;
}

// The rest of the title line holds the number of header lines, the title included. Lines
// beyond the eight header strings are dropped; without the full flag the last string is too.
int C_drawing_header::readTitleHeader(C_instream &in, short fullFlag)
{
    C_string rest;
    if (!in.readLine(rest, 0) || rest.length() > maxCountLength)
        return 0;
    const int lineCount = rest.toInt();
    if (lineCount < 2)
        return 0;
    const int kept = fullFlag ? stringCount : stringCount - 1;
    // Dropped lines are still read, because the stream must end up behind the header. If the file
    // has fewer lines, the remaining strings keep their earlier values.
    for (int i = 0; i < lineCount - 1; ++i) {
        C_string line;
        if (!in.readLine(line, 0))
            return 0;
        if (i < kept)
            strings[i] = line;
    }
    return versionOf(strings[0]);
}

int C_drawing_header::readBinaryHeader(C_instream &in, const unsigned char *start, short fullFlag)
{
    unsigned char block[binaryHeaderSize];
    // The bytes already taken from the stream go back in front, so that the offsets hold. The
    // strings are set only after the reads below have succeeded.
    std::memcpy(block, start, titleWordLength);
    if (!in.read(block + titleWordLength, binaryHeaderSize - titleWordLength, 0))
        return 0;
    double originX = 0.0, originY = 0.0, scale = 0.0;
    if (!in.readDouble(originX) || !in.readDouble(originY) || !in.readDouble(scale) ||
        !skipBytes(in, binaryIgnoredDoubles * 8 + 4))
        return 0;
    strings[0] = fieldText(block, binaryVersionAt, binaryVersionSize);
    strings[1] = formatted("DIN %d", block[binarySheetAt] - '0');
    setScale(scale);
    strings[3] = binaryName(block);
    strings[4] = fieldText(block, binarySavedAt, binaryDateSize);
    // The old field has no time of day; midnight gives it the date-and-time form that stampDate
    // writes.
    strings[5] = fieldText(block, binaryCreationAt, binaryDateSize) + " 00:00";
    setOrigin(C_point(originX, originY));
    if (fullFlag)
        strings[7] = composePartNumber(block);
    return (block[2] - '0') * 100 + (block[4] - '0') * 10 + (block[5] - '0');
}

// The date block and the preview block are optional: the four bytes read to look for their
// markers are put back when the marker is not there. A file of version 902 on holds the printer
// block whether a preview came before it or not.
bool C_drawing_header::readOptionalBlocks(C_instream &in, int version, short fullFlag)
{
    int marker = 0;
    if (!in.readInt32(marker))
        return false;
    if (marker == dateMarker) {
        // The next four bytes replace the date marker, so the test below serves files with and
        // without a date block.
        if (!skipBytes(in, 3 * 4) || !in.readInt32(marker))
            return false;
    }
    if (marker != previewMarker) {
        if (!in.stepBack(4))
            return false;
    } else if (!(version >= firstVersionWithNewPreview ? skipPreview(in) : skipOldPreview(in))) {
        return false;
    }
    return version < firstVersionWithPrinter || readPrinterBlock(in, fullFlag);
}

// Up to four values are kept; further ones are read and dropped.
bool C_drawing_header::readPrinterBlock(C_instream &in, short fullFlag)
{
    C_string name;
    int count = 0;
    if (in.readString(name) != 2 || !readCount(in, count))
        return false;
    // Without the full flag the block is still read through, to leave the stream behind it.
    if (fullFlag)
        printerName = name;
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (!in.readInt32(value))
            return false;
        if (fullFlag && i < printerValueCount)
            printerValues[i] = value;
    }
    return true;
}

void C_drawing_header::readCreationDate(C_instream &in)
{
    C_string line;
    if (!in.readLine(line, 0) || !line.startsWith(titleWord))
        return;
    // The sixth line after the title is string 5, the creation date. If the file ends earlier or
    // has no text title, the present date stays.
    for (int i = 0; i < 6; ++i)
        if (!in.readLine(line, 0))
            return;
    strings[5] = line;
}

// Fields

void C_drawing_header::setFromSettings(C_defaults &settings)
{
    const int size = settings.getSheetFormat();
    if (size == -1)
        setFreeFormat(*settings.getDrawingArea());
    else
        setDinFormat(size);
    setScale(settings.getScale());
    setOrigin(settings.getOrigin());
}

void C_drawing_header::stampDate(short keepCreation)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Gives for example "05.03.24  9:07": the hour is padded with a space, not a zero.
    strings[4] = formatted("%02d.%02d.%02d %2d:%02d", local.tm_mday, local.tm_mon + 1,
                           local.tm_year % 100, local.tm_hour, local.tm_min);
    if (!keepCreation || strings[5].length() == 0)
        strings[5] = strings[4];
}

void C_drawing_header::setDinFormat(int size)
{
    strings[1] = formatted("DIN %d", size);
}

void C_drawing_header::setFreeFormat(const C_box &box)
{
    // %g keeps six significant digits, so 1234.5678 is stored as 1234.57.
    strings[1] = formatted("FREE %g %g %g %g", box.min.x, box.min.y, box.max.x, box.max.y);
}

int C_drawing_header::getSheetSize() const
{
    C_token words(strings[1]);
    C_string word;
    int size = -1;
    if (!words.getWord(word) || !(word == "DIN") || !words.getInt(size))
        return -1;
    return size;
}

C_box C_drawing_header::getFreeFormat() const
{
    C_token words(strings[1]);
    C_string word;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    if (!words.getWord(word) || !(word == "FREE"))
        return C_box(0.0, 0.0, 100.0, 100.0);
    words.getDouble(x1);
    words.getDouble(y1);
    words.getDouble(x2);
    words.getDouble(y2);
    return C_box(x1, y1, x2, y2);
}

void C_drawing_header::setScale(double scale)
{
    strings[2] = formatted("1:%g", scale);
}

double C_drawing_header::getScale() const
{
    if (!strings[2].startsWith("1:"))
        return 1.0;
    // Parses what follows the "1:", so "1:50" gives 50.
    return C_string(strings[2].c_str() + 2).toDouble();
}

void C_drawing_header::setOrigin(const C_point &origin)
{
    strings[6] = formatted("%.12f %.12f", origin.x, origin.y);
}

C_point C_drawing_header::getOrigin() const
{
    // Two numbers and a separator need at least three characters, as in "0 0".
    if (strings[6].length() < 3)
        return C_point(0.0, 0.0);
    C_token words(strings[6]);
    C_point origin(0.0, 0.0);
    words.getDouble(origin.x);
    words.getDouble(origin.y);
    return origin;
}

C_string C_drawing_header::getPartNumber() const
{
    const char *text = strings[7].c_str();
    const char *marker = std::strstr(text, partNumberMarker);
    C_string number("");
    // The space before the marker belongs to the result: "NONE_NR %$" gives "NONE_NR ".
    if (marker && marker > text)
        number.assignPart(static_cast<int>(marker - text), text);
    return number;
}

void C_drawing_header::setPartNumber(const char *text)
{
    const char *marker = std::strstr(strings[7].c_str(), partNumberMarker);
    // Only the part before the first marker is replaced: "77 " put into "12 %$ 3 %$ " gives "77 %$
    // 3 %$ ". The marker points into strings[7], so the new text is composed apart and assigned
    // last.
    C_string composed(text ? text : "");
    if (marker)
        composed += marker;
    strings[7] = composed;
}

int C_drawing_header::getPrinterValue(int index) const
{
    if (index < 0 || index >= printerValueCount)
        fatalError("C_drawing_header::getPrinterValue", 6);
    return printerValues[index];
}

void C_drawing_header::setPrinterValue(int index, int value)
{
    if (index < 0 || index >= printerValueCount)
        fatalError("C_drawing_header::setPrinterValue", 6);
    printerValues[index] = value;
}
