#include "devices/bitmap.h"

#include "foundation/streams.h"
#include "platform/folders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view defineWord = "#define ";
constexpr int valuesPerLine = 12;
// Added before truncating scaled sizes, so that 3 * (1 / 3.0) still gives 1.
constexpr double scaleRounding = 1e-5;

bool isSide(long value)
{
    return value >= 0 && value <= C_bitmap::maxSide;
}

bool isShort(long value)
{
    return value >= std::numeric_limits<int16_t>::min() &&
           value <= std::numeric_limits<int16_t>::max();
}

// The file of that name in the temp folder; null when there is no temp folder.
C_string tempFile(const char *fileName)
{
    const C_string folder = tempFolder();
    if (!folder.data())
        return C_string();
    return folder + "/" + fileName;
}

// The file, or when it cannot be opened "tmp.pic" in the temp folder; null when neither opens.
std::unique_ptr<C_instream> openBitmapFile(const char *fileName)
{
    int status = 0;
    auto in = std::make_unique<C_instream>(fileName ? fileName : "", status);
    if (status != -1)
        return in;
    const C_string fallback = tempFile("tmp.pic");
    if (!fallback.data())
        return nullptr;
    in = std::make_unique<C_instream>(fallback.c_str(), status);
    return status != -1 ? std::move(in) : nullptr;
}

// A line "#define <identifier>_<suffix> <decimal number>". The identifier may be empty.
bool parseDefine(const C_string &line, const char *suffix, C_string &identifier, long &value)
{
    const std::string_view text = line.c_str();
    const size_t blank = text.rfind(' ');
    if (!text.starts_with(defineWord) || blank == std::string_view::npos ||
        blank < defineWord.size())
        return false;
    const std::string_view defined = text.substr(defineWord.size(), blank - defineWord.size());
    const std::string ending = std::string("_") + suffix;
    if (!defined.ends_with(ending))
        return false;
    identifier.assignPart(static_cast<int>(defined.size() - ending.size()), defined.data());
    value = std::strtol(text.data() + blank + 1, nullptr, 10);
    return true;
}

bool readDefine(C_instream &in, const char *suffix, C_string &identifier, long &value)
{
    C_string line;
    return in.readLine(line, 0) && parseDefine(line, suffix, identifier, value);
}

struct C_xbm_header
{
    C_string name;
    long width = 0;
    long height = 0;
    long xHot = 0;
    long yHot = 0;
    bool words = false;    // the data are 16-bit words, else bytes
};

// The width and height lines, the optional hot-spot lines and the data declaration, whose type
// decides the form of the data. False when a line is missing or malformed, or a number lies
// beyond what a bitmap may have.
bool readHeader(C_instream &in, C_xbm_header &header)
{
    C_string unused;
    if (!readDefine(in, "width", header.name, header.width) ||
        !readDefine(in, "height", unused, header.height))
        return false;
    C_string line;
    if (!in.readLine(line, 0))
        return false;
    if (parseDefine(line, "x_hot", unused, header.xHot)) {
        if (!readDefine(in, "y_hot", unused, header.yHot) || !in.readLine(line, 0))
            return false;
    }
    header.words = line.startsWith("static short");
    return isSide(header.width) && isSide(header.height) && isShort(header.xHot) &&
           isShort(header.yHot);
}

// Hands the blank-separated hexadecimal values of the following lines to store, one after the
// other, until count values have been given or the file ends.
template <typename Store>
void readValues(C_instream &in, size_t count, Store store)
{
    size_t index = 0;
    C_string line;
    while (index < count && in.readLine(line, 0)) {
        C_token values(line);
        int value = 0;
        while (index < count && values.getIntBase(value, 16))
            store(index++, value);
    }
}

// One value of the data lines: the first of a line indented, the last of the file closing the
// array.
std::string valueText(unsigned value, size_t index, size_t count)
{
    const char *format = index + 1 == count               ? " 0x%02x};"
                         : index % valuesPerLine == 0 ? "   0x%02x,"
                                                          : " 0x%02x,";
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A factor as the scaling takes it: a negative f stands for 1 / |f|.
double scaleFactor(double f)
{
    return f < 0 ? 1.0 / -f : f;
}

// trunc(value + scaleRounding), or -1 when that is not a number in 0..limit.
long scaledCoordinate(double value, long limit)
{
    const double rounded = std::trunc(value + scaleRounding);
    return rounded >= 0 && rounded <= static_cast<double>(limit) ? static_cast<long>(rounded) : -1;
}

int16_t scaledHotSpot(double factor, int16_t hot)
{
    const double value = std::trunc(factor * hot + scaleRounding);
    if (std::isnan(value))
        return 0;
    return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

} // namespace

C_bitmap::C_bitmap(int width, int height, int xHot, int yHot, const uint16_t *rows,
                   const char *name)
{
    if (!isSide(width) || !isSide(height))
        return;
    this->width = width;
    this->height = height;
    this->xHot = static_cast<int16_t>(xHot);
    this->yHot = static_cast<int16_t>(yHot);
    if (rows && wordCount() > 0)
        bits.assign(rows, rows + wordCount());
    this->name = name;
}

C_bitmap::C_bitmap(const char *fileName)
{
    read(fileName);
}

void C_bitmap::destroy()
{
    *this = C_bitmap();
}

size_t C_bitmap::wordsPerRow() const
{
    return (static_cast<size_t>(width) + 15) >> 4;
}

size_t C_bitmap::bytesPerRow() const
{
    return (static_cast<size_t>(width) + 7) >> 3;
}

void C_bitmap::setPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height || bits.empty())
        return;
    bits[static_cast<size_t>(x / 16) + static_cast<size_t>(y) * wordsPerRow()] |=
        static_cast<uint16_t>(1u << (x & 15));
}

int C_bitmap::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || bits.empty())
        return 0;
    return bits[static_cast<size_t>(x / 16) + static_cast<size_t>(y) * wordsPerRow()] &
           (1u << (x & 15));
}

C_bitmap C_bitmap::scaled(double fx, double fy) const
{
    fx = scaleFactor(fx);
    fy = scaleFactor(fy);
    const long newWidth = scaledCoordinate(width * fx, maxSide);
    const long newHeight = scaledCoordinate(height * fy, maxSide);
    if (newWidth < 0 || newHeight < 0)
        return C_bitmap();
    C_bitmap result(static_cast<int>(newWidth), static_cast<int>(newHeight), 0, 0, nullptr,
                    name.data());
    result.xHot = scaledHotSpot(fx, xHot);
    result.yHot = scaledHotSpot(fy, yHot);
    result.bits.assign(result.wordCount(), 0);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            if (!getPixel(i, j))
                continue;
            for (int v = 0; v < fy; ++v)
                for (int u = 0; u < fx; ++u)
                    result.setPixel(static_cast<int>(scaledCoordinate(u + i * fx, maxSide)),
                                    static_cast<int>(scaledCoordinate(v + j * fy, maxSide)));
        }
    return result;
}

void C_bitmap::blit(const C_bitmap &b, int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height || bits.empty())
        return;
    for (int j = 0; j < b.height && y + j < height; ++j)
        for (int i = 0; i < b.width && x + i < width; ++i)
            if (b.getPixel(i, j))
                setPixel(x + i, y + j);
}

int C_bitmap::read(const char *fileName)
{
    destroy();
    const std::unique_ptr<C_instream> in = openBitmapFile(fileName);
    C_xbm_header header;
    if (!in || !readHeader(*in, header))
        return 0;
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    xHot = static_cast<int16_t>(header.xHot);
    yHot = static_cast<int16_t>(header.yHot);
    if (header.name.length() > 0)
        name = header.name;
    bits.assign(wordCount(), 0);
    if (header.words)
        readValues(*in, wordCount(),
                   [this](size_t index, int value) { bits[index] = static_cast<uint16_t>(value); });
    else
        readValues(*in, byteCount(), [this](size_t index, int value) {
            storeByte(index, static_cast<uint8_t>(value));
        });
    return 1;
}

// Within a row the even bytes of the character form are the low halves and the odd bytes the
// high halves of the row's words in turn; a row with an odd byte count leaves its last high half
// unused.
size_t C_bitmap::wordOfByte(size_t index, unsigned &shift) const
{
    const size_t row = index / bytesPerRow();
    const size_t byte = index % bytesPerRow();
    shift = (byte & 1) ? 8 : 0;
    return row * wordsPerRow() + byte / 2;
}

void C_bitmap::storeByte(size_t index, uint8_t value)
{
    unsigned shift = 0;
    const size_t word = wordOfByte(index, shift);
    bits[word] |= static_cast<uint16_t>(value << shift);
}

int C_bitmap::writeNamed()
{
    if (bits.empty())
        return 0;
    if (!name.data()) {
        name = "tmp";
        return writeFile(tempFile("tmp.pic"), name);
    }
    return writeFile(name + ".pic", name);
}

int C_bitmap::write() const
{
    return writeFile(name.data() ? name : tempFile("tmp"), "");
}

int C_bitmap::writeFile(const C_string &path, const C_string &identifier) const
{
    if (bits.empty() || !path.data())
        return 0;
    const std::string id = identifier.c_str();
    std::vector<std::string> lines = {
        "#define " + id + "_width " + std::to_string(width),
        "#define " + id + "_height " + std::to_string(height),
    };
    if (xHot != 0 || yHot != 0) {
        lines.push_back("#define " + id + "_x_hot " + std::to_string(xHot));
        lines.push_back("#define " + id + "_y_hot " + std::to_string(yHot));
    }
    lines.push_back("static char " + id + "_bits[] = {");
    const size_t count = byteCount();
    for (size_t index = 0; index < count; ++index) {
        unsigned shift = 0;
        const unsigned word = bits[wordOfByte(index, shift)];
        if (index % valuesPerLine == 0)
            lines.emplace_back();
        lines.back() += valueText((word >> shift) & 0xFF, index, count);
    }

    clearStreamWriteError();
    {
        int status = 0;
        C_outstream out(path.c_str(), status);
        if (status == -1)
            return 0;
        for (const std::string &line : lines)
            out.writeLine(line.c_str(), 0);
    }
    return streamWriteFailed() ? 0 : 1;
}

void C_bitmap::print(std::ostream &out) const
{
    if (bits.empty())
        return;
    out << '\n';
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            out << (getPixel(x, y) ? '#' : '-');
        out << '\n';
    }
}

void C_bitmap::setName(const char *text)
{
    if (text)
        name = text;
}
