#include "annotation/stroke_font.h"

#include "devices/stroker.h"
#include "elements/line.h"
#include "foundation/geometry_records.h"
#include "foundation/strings.h"
#include "settings/messages.h"
#include "settings/paths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The user's fonts first, then the administrator's, then the installation's.
constexpr const char *fontFolders = "~font,!font,$lib/font";
constexpr const char *defaultFontName = "std";
constexpr const char *fontTitle = "Tolvix Font";
// The title is read into a field of 20 characters: 19 are kept.
constexpr int titleCapacity = 20;
constexpr unsigned codeRange = 256;
constexpr int messageNoFile = 61;
constexpr int messageBadHeader = 62;
constexpr int messageBadGlyphs = 63;
// Our fonts hold some 20 kB; a file far beyond any font is not read.
constexpr std::uintmax_t largestFontFile = 4 << 20;

// The cell of a glyph and the height of a text line, in font units.
constexpr double cellWidth = 700.0;
constexpr double cellHeight = 1000.0;
// How far a chord written for an arc stroke may depart from the arc, in drawing units.
constexpr double chordTolerance = 0.01;

// Reads the words and numbers of a font file as a text stream does: white space, line ends
// included, separates them, and a number is the longest beginning of a word that reads as one.
// Line ends are LF or CR LF.
class C_font_reader
{
public:
    explicit C_font_reader(std::string_view fileText) : text(fileText) {}

    // At most capacity - 1 characters of the line, without the CR of a CR LF; the rest of the
    // line is dropped.
    std::string field(int capacity)
    {
        std::string_view line;
        if (!readField(text, at, line, capacity, '\n'))
            return {};
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return std::string(line);
    }
    bool unsignedNumber(unsigned &value) { return parse(value); }
    // A finite number.
    bool number(double &value)
    {
        skipBlanks();
        if (at < text.size() && text[at] == '+')
            ++at;
        return parse(value) && std::isfinite(value);
    }
    // A number that is finite as a float too.
    bool floatNumber(float &value)
    {
        double wide = 0.0;
        if (!number(wide) || !std::isfinite(static_cast<float>(wide)))
            return false;
        value = static_cast<float>(wide);
        return true;
    }
    // The next character that is not white space; false at the end.
    bool letter(char &c)
    {
        skipBlanks();
        if (at >= text.size())
            return false;
        c = text[at++];
        return true;
    }
    void skipLine()
    {
        const size_t lineEnd = text.find('\n', at);
        at = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    }
    // Nothing but white space is left.
    bool atEnd()
    {
        skipBlanks();
        return at >= text.size();
    }

private:
    void skipBlanks()
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }
    template <class T> bool parse(T &value)
    {
        skipBlanks();
        const char *begin = text.data() + at;
        const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
        if (error != std::errc())
            return false;
        at += size_t(end - begin);
        return true;
    }

    std::string_view text;
    size_t at = 0;
};

// A version below 5.0 with the letter A is refused, and so is a version line that cannot be read.
bool isVersionAccepted(C_font_reader &in)
{
    float version = 0.0f;
    char letter = 0;
    if (!in.floatNumber(version) || !in.letter(letter))
        return false;
    in.skipLine();
    return !(version < 5.0f && letter == 'A');
}

// One stroke after its letter: l x1 y1 x2 y2, or c cx cy start span radius. False when a number
// cannot be read.
bool readStroke(char kind, C_font_reader &in, C_glyph &glyph)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (kind == 'l') {
        if (!in.number(x1) || !in.number(y1) || !in.number(x2) || !in.number(y2))
            return false;
        glyph.add(std::make_unique<C_line_stroke>(C_point(x1, y1), C_point(x2, y2)));
        return true;
    }
    float start = 0, span = 0;
    double radius = 0;
    if (!in.number(x1) || !in.number(y1) || !in.floatNumber(start) || !in.floatNumber(span) ||
        !in.number(radius))
        return false;
    glyph.add(std::make_unique<C_arc_stroke>(C_point(x1, y1), radius, start, span));
    return true;
}

// Glyphs up to the end of the text: a code, then strokes until ';', the rest of that line
// skipped. A stroke cut off by the end of the file is left out. False when the data ends in an
// unreadable or out-of-range code or an unreadable stroke before the end.
bool readGlyphs(C_font_reader &in, unsigned first, std::vector<C_glyph> &glyphs)
{
    for (;;) {
        unsigned code = 0;
        if (!in.unsignedNumber(code))
            return in.atEnd();
        if (code < first || code - first >= glyphs.size())
            return false;
        C_glyph &glyph = glyphs[code - first];
        for (char c = 0; in.letter(c) && c != ';';) {
            if ((c == 'l' || c == 'c') && !readStroke(c, in, glyph))
                return in.atEnd();
        }
        in.skipLine();
    }
}

// The column of a line's first character: the line is aligned against the longest line.
int firstColumn(uint8_t alignment, int longestLine, int characters)
{
    if (alignment == 1)
        return (longestLine - characters) / 2;
    if (alignment == 2)
        return longestLine - characters;
    return 0;
}

int lineLength(const char *line)
{
    return int(std::strcspn(line, "\n"));
}

// The unslanted cell of a text: scaled by height and width factor, rotated and placed at the
// text's position.
C_matrix cellMatrix(const C_text_params &text)
{
    C_matrix rotation, scale;
    rotation.setRotationTranslation(text.angle, text.position);
    scale.setScale(text.height * text.widthFactor / cellHeight, text.height / cellHeight);
    return rotation * scale;
}

C_matrix slantMatrix(const C_text_params &text)
{
    C_matrix shear;
    if (text.slant != 0.0f)
        shear.setEntry(0, 1, std::tan(text.slant));
    return shear;
}

// Hands every character of the text with its glyph matrix to place. The lines are the record's
// line count, fewer when the text ends first; the glyph of the character in column c of line i
// has its cell origin at (700 c (1 + ca), B - 1000 i (1 + la) - 1000), B the block height, and
// is slanted about that origin.
template <class F> void layOut(const C_text_params &text, F place)
{
    const C_matrix cell = cellMatrix(text);
    const C_matrix slanted = cell * slantMatrix(text);
    const double pitch = cellWidth * (1.0 + text.charAdvance);
    const double lineStep = cellHeight * (1.0 + text.lineAdvance);
    const double block = std::trunc(text.lineCount * lineStep);
    const char *c = text.text.c_str();
    for (int i = 0; i < text.lineCount && *c; ++i) {
        int column = firstColumn(text.option, text.longestLine, lineLength(c));
        const double y = block - i * lineStep - cellHeight;
        for (; *c && *c != '\n'; ++c, ++column) {
            // The cell origin placed by the unslanted cell; the strokes slanted about it.
            C_matrix glyph = slanted;
            const C_point origin = cell.transform(C_point(pitch * column, y));
            glyph.m[0][2] = origin.x;
            glyph.m[1][2] = origin.y;
            place(static_cast<unsigned char>(*c), glyph);
        }
        if (*c == '\n')
            ++c;
    }
}

// How far the points of a glyph's level of detail k may depart from the glyph: 2^(k + 3) font
// units, from 16 up to 512, half the height of a line.
constexpr int coarsestLevel = 6;
double levelTolerance(int level)
{
    return double(8 << level);
}
// Longer polylines are kept whole at every level: simplifying costs their square.
constexpr size_t longestSimplified = 1024;

// The distance of p from the segment a-b.
double distanceFromSegment(const C_point &p, const C_point &a, const C_point &b)
{
    const C_point d = b - a;
    const double length2 = d.x * d.x + d.y * d.y;
    const double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2, 0.0, 1.0) : 0;
    return p.distance(a + d * t);
}

// The polyline without the points whose leaving out moves it less than tol (Douglas-Peucker):
// the end points stay, and a point between two kept ones is kept when it lies farthest from
// their chord and more than tol from it.
std::vector<C_point> simplified(const std::vector<C_point> &polyline, double tol)
{
    if (polyline.size() < 3 || polyline.size() > longestSimplified)
        return polyline;
    std::vector<bool> kept(polyline.size(), false);
    kept.front() = kept.back() = true;
    std::vector<std::pair<size_t, size_t>> spans{{0, polyline.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        size_t farthest = first;
        double distance = tol;
        for (size_t i = first + 1; i < last; ++i) {
            const double d = distanceFromSegment(polyline[i], polyline[first], polyline[last]);
            if (d > distance) {
                distance = d;
                farthest = i;
            }
        }
        if (farthest == first)
            continue;
        kept[farthest] = true;
        spans.push_back({first, farthest});
        spans.push_back({farthest, last});
    }
    std::vector<C_point> out;
    for (size_t i = 0; i < polyline.size(); ++i)
        if (kept[i])
            out.push_back(polyline[i]);
    return out;
}

std::unique_ptr<C_stroke_font> theDefaultFont;
std::unique_ptr<C_stroke_font> theFontList;

// A font is named by its file name alone: a name from a drawing file must not lead the search to
// a path of its choosing.
bool isPlainFontName(const char *name)
{
    const std::string_view text(name);
    return text.find('/') == std::string_view::npos && text != "." && text != ".." &&
           text.find_first_of("~$!") != 0;
}

// The font file of the name along the font folders; false when there is none.
bool findFontFile(const char *name, C_string &path)
{
    std::error_code error;
    return isPlainFontName(name) && searchPath(name, fontFolders, path) &&
           std::filesystem::is_regular_file(path.c_str(), error);
}

constexpr int messageMissingGlyph = 1618;
// Texts are drawn again at every redraw: a run tells of one missing character only once.
bool missingGlyphTold = false;

// The blanks draw nothing on purpose.
bool isBlank(unsigned char code)
{
    return code == ' ' || code == 0xA0;
}

// The character drawn for one the font lacks: the hyphen for the dashes and the soft hyphen,
// the plain quotes for the typographic ones (Windows-1252 codes), else the question mark.
unsigned char standInFor(unsigned char code)
{
    switch (code) {
    case 0x96: // en dash
    case 0x97: // em dash
    case 0xAD: // soft hyphen
        return '-';
    case 0x82:
    case 0x91:
    case 0x92:
    case 0xB4:
        return '\'';
    case 0x84:
    case 0x93:
    case 0x94:
        return '"';
    default:
        return '?';
    }
}

// A small box in the cell, for a font that has neither the stand-in nor the question mark.
const C_glyph &boxGlyph()
{
    static const C_glyph box = [] {
        C_glyph glyph;
        const C_point corners[] = {{100, 0}, {600, 0}, {600, 700}, {100, 700}, {100, 0}};
        for (size_t i = 0; i + 1 < std::size(corners); ++i)
            glyph.add(std::make_unique<C_line_stroke>(corners[i], corners[i + 1]));
        glyph.simplify();
        return glyph;
    }();
    return box;
}

// A prompt-row note naming the character and the font, the first time in the run.
void tellMissingGlyph(const C_string &font, unsigned char code)
{
    if (missingGlyphTold)
        return;
    missingGlyphTold = true;
    const char character[] = {char(code), '\0'};
    const std::string number = std::to_string(code);
    const C_string text = substituteTexts(C_message(messageMissingGlyph).getText(),
                                          {font.c_str(), character, number.c_str()});
    C_text_message(text.c_str()).showNote();
}

} // namespace

void C_line_stroke::draw(const C_matrix &m, C_display &device, const C_pen_record &pen,
                         T_drawmode mode) const
{
    device.segment(C_line_geometry(m.transform(start), m.transform(end)), pen, mode);
}

void C_line_stroke::store(const C_matrix &m, C_outstream &out, const C_attributes &attrs) const
{
    CLINE(attrs, m.transform(start), m.transform(end)).store(out);
}

bool C_line_stroke::isStraight(C_point &startPoint, C_point &endPoint) const
{
    startPoint = start;
    endPoint = end;
    return true;
}

void C_arc_stroke::draw(const C_matrix &m, C_display &device, const C_pen_record &pen,
                        T_drawmode mode) const
{
    device.arcTransformed(&m, C_arc_geometry(centre, radius, start, span), pen, mode);
}

void C_arc_stroke::store(const C_matrix &m, C_outstream &out, const C_attributes &attrs) const
{
    const double from = wrapIntoTurn(start);
    const double sweep = std::clamp(double(span), -fullTurn, fullTurn);
    const double tol = chordTolerance / scaleOf(m);
    // The step is at least a 4096th of the sweep, so the count stays bounded.
    const double step = std::max(angularStep(radius, tol), std::fabs(sweep) / maxCurveSteps);
    C_stroker stroker(centre, C_point(radius, radius), step, 0.0, &m);
    C_point previous = stroker.pointAt(from);
    storeTo(stroker, from + sweep, out, previous, attrs);
}

bool C_arc_stroke::isStraight(C_point &, C_point &) const
{
    return false;
}

void C_glyph::add(std::unique_ptr<C_glyph_stroke> stroke)
{
    C_point start, end;
    if (stroke->isStraight(start, end)) {
        auto &polylines = levels[0].polylines;
        if (polylines.empty() || !(polylines.back().back() == start))
            polylines.push_back({start});
        polylines.back().push_back(end);
    } else {
        ++curvedStrokes;
    }
    strokes.push_back(std::move(stroke));
}

void C_glyph::simplify()
{
    levels.resize(1);
    for (int level = 1; level <= coarsestLevel; ++level) {
        C_glyph_path path;
        for (const std::vector<C_point> &polyline : levels[0].polylines)
            path.polylines.push_back(simplified(polyline, levelTolerance(level)));
        levels.push_back(std::move(path));
    }
}

size_t C_glyph::levelWithin(double tol)
{
    int level = 0;
    while (level < coarsestLevel && levelTolerance(level + 1) <= tol)
        ++level;
    return size_t(level);
}

C_stroke_font::C_stroke_font(const char *fontName, std::unique_ptr<C_stroke_font> nextFont)
    : name(fontName), next(std::move(nextFont))
{
    load();
}

C_stroke_font::~C_stroke_font()
{
    // Unlinked one by one: a long list would otherwise be freed by deep recursion.
    while (next)
        next = std::move(next->next);
}

int C_stroke_font::load()
{
    freeGlyphs();
    if (name.length() == 0)
        name = defaultFontName;
    C_string path;
    std::error_code error;
    if (!findFontFile(name.c_str(), path) ||
        std::filesystem::file_size(path.c_str(), error) > largestFontFile || error)
        return loaded = messageNoFile;
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad())
        return loaded = messageNoFile;
    return loaded = read(text);
}

int C_stroke_font::read(const std::string &fileText)
{
    freeGlyphs();
    C_font_reader in(fileText);
    if (in.field(titleCapacity) == fontTitle && !isVersionAccepted(in))
        return messageBadHeader;
    unsigned firstCode = 0, slots = 0;
    if (!in.unsignedNumber(firstCode) || !in.unsignedNumber(slots) || slots > codeRange ||
        firstCode > codeRange - slots)
        return messageBadHeader;
    for (int line = 0; line < 3; ++line)
        in.skipLine();
    first = firstCode;
    count = slots;
    glyphs.resize(count);
    if (!readGlyphs(in, first, glyphs)) {
        freeGlyphs();
        return messageBadGlyphs;
    }
    for (C_glyph &glyph : glyphs)
        glyph.simplify();
    return 0;
}

void C_stroke_font::freeGlyphs()
{
    glyphs.clear();
    count = 0;
}

bool C_stroke_font::hasName(const char *other) const
{
    return std::strcmp(name.c_str(), other ? other : "") == 0;
}

const C_glyph *C_stroke_font::glyphOf(unsigned char code) const
{
    if (code < first || code - first >= count)
        return nullptr;
    return &glyphs[code - first];
}

bool C_stroke_font::lacks(unsigned char code) const
{
    const C_glyph *glyph = glyphOf(code);
    return !isBlank(code) && (!glyph || glyph->strokes.empty());
}

const C_glyph *C_stroke_font::glyphToDraw(unsigned char code) const
{
    if (!lacks(code))
        return glyphOf(code);
    tellMissingGlyph(name, code);
    for (const unsigned char standIn : {standInFor(code), static_cast<unsigned char>('?')})
        if (!lacks(standIn))
            return glyphOf(standIn);
    return &boxGlyph();
}

void C_stroke_font::drawGlyph(unsigned char code, const C_matrix &m, C_display &device,
                              const C_pen_record &pen, T_drawmode mode) const
{
    if (const C_glyph *glyph = glyphToDraw(code))
        for (const auto &stroke : glyph->strokes)
            stroke->draw(m, device, pen, mode);
}

void C_stroke_font::storeGlyph(unsigned char code, const C_matrix &m, C_outstream &out,
                               const C_attributes &attrs) const
{
    if (const C_glyph *glyph = glyphToDraw(code))
        for (const auto &stroke : glyph->strokes)
            stroke->store(m, out, attrs);
}

void C_stroke_font::drawGlyphRun(const C_glyph &glyph, const C_matrix &m, size_t level,
                                 C_display &device, const C_pen_record &pen,
                                 T_drawmode mode) const
{
    const C_glyph_path &path = glyph.levels[std::min(level, glyph.levels.size() - 1)];
    for (const std::vector<C_point> &polyline : path.polylines)
        device.polyline(m, polyline);
    if (glyph.curvedStrokes == 0)
        return;
    // The curved strokes run by themselves; the text's run goes on after them.
    C_point start, end;
    for (const auto &stroke : glyph.strokes) {
        if (stroke->isStraight(start, end))
            continue;
        device.flush();
        stroke->draw(m, device, pen, mode);
        device.setColor(pen, mode);
    }
}

void C_stroke_font::drawText(const C_text_params &text, C_display &device,
                             const C_pen_record &pen, T_drawmode mode) const
{
    if (!isLoaded())
        return;
    // Texts in a line type go stroke by stroke so that every stroke gets its pattern.
    if (pen.lineType != 0) {
        layOut(text, [&](unsigned char code, const C_matrix &m) {
            drawGlyph(code, m, device, pen, mode);
        });
        return;
    }
    // A solid text is one run, its glyphs within one device step (twice the resolution) of
    // their shape: the device rounds every point to its steps anyway.
    const size_t level = C_glyph::levelWithin(
        2 * device.resolution() / scaleOf(cellMatrix(text) * slantMatrix(text)));
    device.setColor(pen, mode);
    layOut(text, [&](unsigned char code, const C_matrix &m) {
        if (const C_glyph *glyph = glyphToDraw(code))
            drawGlyphRun(*glyph, m, level, device, pen, mode);
    });
    device.flush();
}

void C_stroke_font::storeText(const C_text_params &text, C_outstream &out,
                              const C_attributes &attrs) const
{
    layOut(text, [&](unsigned char code, const C_matrix &m) { storeGlyph(code, m, out, attrs); });
}

C_stroke_font *defaultStrokeFont()
{
    if (!theDefaultFont)
        theDefaultFont = std::make_unique<C_stroke_font>("", nullptr);
    return theDefaultFont.get();
}

bool isStrokeFontName(const char *name)
{
    C_string path;
    return findFontFile(name, path);
}

C_stroke_font *findStrokeFont(const char *name)
{
    for (C_stroke_font *font = theFontList.get(); font; font = font->getNext())
        if (font->hasName(name))
            return font;
    return nullptr;
}

C_stroke_font *addStrokeFont(const char *name)
{
    theFontList = std::make_unique<C_stroke_font>(name, std::move(theFontList));
    return theFontList.get();
}

C_stroke_font *chooseStrokeFont(const C_string &name)
{
    C_stroke_font *font = nullptr;
    if (name.length() > 0) {
        font = findStrokeFont(name.c_str());
        if (!font)
            font = addStrokeFont(name.c_str());
    }
    if (!font || !font->isLoaded())
        font = defaultStrokeFont();
    return font->isLoaded() ? font : nullptr;
}

void drawTextInFont(const C_text_params &text, C_display &device, const C_pen_record &pen,
                    T_drawmode mode)
{
    if (const C_stroke_font *font = chooseStrokeFont(text.font))
        font->drawText(text, device, pen, mode);
}

void installStrokeFonts()
{
    installTextDrawer(drawTextInFont);
}

void forgetMissingGlyphNote()
{
    missingGlyphTold = false;
}

void resetStrokeFonts()
{
    theDefaultFont.reset();
    theFontList.reset();
}
