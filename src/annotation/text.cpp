/*
 * Holds a lettered text as one parameter record and derives everything else from it: the turned
 * box around the lines, the pen, the drawn picture and the stored forms. Geometry runs both ways:
 * getBoxCorners computes four corners from the parameters, and fitToCorners turns moved corners
 * back into angle, height, width factor and position, which is how transformations, trimming and
 * length changes work. Drawing hands the parameters to the device or, for lettering too small to
 * read, draws the box sides. Files are written and read in matching field order, and reading a
 * text also loads the font it names. Editing methods call noteChange before they touch the text
 * and growGroupBox after moving it.
 */
#include "annotation/text.h"

#include "annotation/stroke_font.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "elements/driving_dimension.h"
#include "elements/line.h"
#include "elements/record_values.h"
#include "foundation/format_ring.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

namespace {

constexpr int messageFontMissing = 61;

// A text as high as this in a window 297 units high appears at its true size.
constexpr double referenceWindowHeight = 297.0;
// The characters a text of the oldest file format may have, and the bytes of its record.
constexpr int legacyMaxCharacters = 40;
constexpr int legacyCharacterBytes = 112;
// The font name takes the last 112 - 88 = 24 bytes of the character block; the text itself uses 40
// bytes at most from its start, so the two never overlap.
constexpr int legacyFontOffset = 88;
// The text heights of pens 1 to 8 while pens and heights are coupled: from each height on the
// pen is one higher.
constexpr float penHeights[] = {2.5f, 3.5f, 5.0f, 7.0f, 10.0f, 14.0f, 20.0f, 28.0f};
constexpr int coupledPens = 8;

// The vector turned by the angle.
C_point rotated(const C_point &v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

double boxHeight(const C_box &box)
{
    return box.max.y - box.min.y;
}

// The text height relative to a window 297 units high, as the device shows it beside the main
// canvas. A device or a canvas without a window gives no measure: the text then counts as large.
double apparentSize(C_display *display, double height)
{
    // The window height in drawing units is scaled by how tall this device is beside the main
    // canvas. On the canvas itself the first ratio is 1, so a height of 5 in a window 594 units
    // high gives 297 * 5 / 594 = 2.5.
    C_display *canvas = mainDisplay();
    const double deviceHeight = boxHeight(display->getWindow());
    const double canvasHeight = canvas ? boxHeight(canvas->getWindow()) : 0.0;
    const double window = display->windowHeight();
    // Written as a negated condition so that a NaN measure is refused along with zero and negative
    // ones. Infinity is never below the minimum size, so draw then shows real lettering.
    if (!(deviceHeight > 0.0 && canvasHeight > 0.0 && window > 0.0))
        return std::numeric_limits<double>::infinity();
    return deviceHeight / canvasHeight * referenceWindowHeight * std::fabs(height) / window;
}

bool isFiniteFloat(float value)
{
    return std::isfinite(value);
}

// The record keeps its factors as floats: a value beyond their range becomes infinite (and the
// text invalid) instead of an undefined conversion.
float toFloat(double value)
{
    // Only finite values beyond the float range are replaced here. Infinities and NaN go through
    // the cast unchanged, so isInvalid still sees them.
    if (std::fabs(value) > std::numeric_limits<float>::max() && std::isfinite(value))
        return value > 0.0 ? std::numeric_limits<float>::infinity()
                           : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

void writeFloat(C_outstream &out, float value)
{
    out.write(&value, sizeof value, byteOrderSwitch);
}

bool readFloat(C_instream &in, float &value)
{
    return in.read(&value, sizeof value, byteOrderSwitch);
}

// The crossings of one box side with the other element: lines as segments, arcs, circles with
// axes and fillets as arcs, ellipses as ellipses; other kinds give none.
void intersectSide(const C_line_geometry &side, C_geometric *other, C_point_list &hits,
                   C_point_list &misses, int &hitCount, int &missCount)
{
    // Each side counts from zero and is then added to the caller's totals, because one text passes
    // its four sides through here in turn.
    int h = 0, m = 0;
    void *record = other->getDataPoi();
    switch (other->type()) {
    case typeLine:
        intersectLineLine(side, *static_cast<C_line_geometry *>(record), hits, misses, h, m);
        break;
    case typeArc:
    case typeAxisCircle:
    case typeFillet:
        intersectLineCircle(side, *static_cast<C_arc_geometry *>(record), hits, misses, h, m);
        break;
    case typeEllipse:
    case typeAxisEllipse:
        intersectLineEllipse(side, *static_cast<C_ellipse_geometry *>(record), hits, misses, h,
                             m);
        break;
    default:
        break;
    }
    hitCount += h;
    missCount += m;
}

// A text with characters has the lines it has; an empty text (a title-block field waiting for
// its text) keeps the size of its box.
void boundLineCounts(C_text_params &params)
{
    // The counts read from a file give way to measured ones as soon as there are lines, since the
    // box size and the divisions in fitToCorners depend on them.
    int16_t lines = 0, longest = 0;
    params.measureLines(lines, longest);
    if (lines > 0) {
        params.lineCount = lines;
        params.longestLine = longest;
    }
}

} // namespace

int penForHeight(double height, int ownPen)
{
    // Counts the thresholds reached, which works because the table ascends. A height of 5.0
    // reaches 3.5 and 5.0 and gives pen 3; anything below 3.5, even below 2.5, gives pen 1.
    int pen = 1;
    for (int i = 1; i < coupledPens; ++i)
        if (height >= penHeights[i])
            ++pen;
    // From 28 upwards a text that already has a pen above 8 keeps it, as the table cannot tell
    // those pens apart.
    if (pen == coupledPens && ownPen > coupledPens)
        return ownPen;
    return pen;
}

float heightForPen(int pen, float height)
{
    // The counterpart of penForHeight: pen 3 gives 5.0. A pen outside 1 to 8 keeps its height but
    // is raised to at least 28, so pen 12 turns 20 into 28 and leaves 40 alone.
    if (pen >= 1 && pen <= coupledPens)
        return penHeights[pen - 1];
    return std::max(height, penHeights[coupledPens - 1]);
}

// ---- construction ----

C_text::C_text()
{
    finishConstruction();
}

C_text::C_text(const C_text_params &params) : params(params)
{
    finishConstruction();
    penByHeight();
    placeOnTextLayer();
}

C_text::C_text(const C_text_params &params, const C_point &point) : C_text(params)
{
    // The point counts only in centred placement; otherwise the position already in the parameters
    // stands. The member needs this-> because the constructor's argument has the same name.
    if (settings().getCentredPlacement())
        this->params.position =
            point - rotated(C_point(static_cast<double>(params.blockWidth()) / 2,
                                    static_cast<double>(params.blockHeight()) / 2),
                            params.angle);
}

C_text::C_text(const C_point &point) : params(*settings().getTextParams())
{
    finishConstruction();
    penByHeight();
    placeOnTextLayer();
    // The angle has to be final before the corners are taken, since both the box and the corner
    // offset are turned by it.
    if (settings().isCoordRotated())
        params.angle = settings().getCoordRotation();
    const std::array<C_point, 4> c = getBoxCorners();
    // Only the difference of two opposite corners is used, so whatever position came with the
    // settings cancels out. Without centring, the point becomes the lower left corner of the box.
    const C_point c0 = settings().getCentredPlacement() ? point - (c[2] - c[0]) / 2 : point;
    params.position = c0 + cornerOffset();
}

// Takes pen and layer from the given attributes: neither the height coupling nor the text layer
// setting is applied here, unlike in the constructors for new texts.
C_text::C_text(const C_attributes &attributes, const C_text_params &params)
    : C_attr_geometric(attributes), params(params)
{
    finishConstruction();
}

C_text::C_text(const C_text &other) : C_attr_geometric(other), params(other.params)
{
    finishConstruction();
}

C_text::C_text(C_text &source, C_address_map &map)
    : C_attr_geometric(source, map), params(source.params)
{
    finishConstruction();
}

void C_text::finishConstruction()
{
    // Every constructor ends up here, so even a text built from attributes with another line type
    // gets type 0. The qualified call selects the base class's version.
    C_attr_geometric::setLineType(0);
}

void C_text::placeOnTextLayer()
{
    noteChange();
    // A text layer of 0 in the settings means there is none, and the text stays on the layer it
    // has.
    if (const int layer = settings().getTextLayer())
        C_attr_geometric::setLayer(layer);
}

void C_text::penByHeight()
{
    if (settings().getPenByTextHeight())
        assignPen(penForHeight(params.height, getPen()));
}

// ---- the box ----

C_point C_text::cornerOffset() const
{
    // Leads from the lower left box corner to the text position: half a character gap along the
    // line and half a line gap down. With height 5, width factor 1, character advance 0 and line
    // advance 1 it is (0, -2.5) before turning. It changes with height, width factor, both
    // advances and angle, so code that must hold the corner still has to recompute the position
    // after changing any of them.
    const double h = params.height, w = params.widthFactor;
    return rotated(C_point(0.35 * h * w * params.charAdvance, -0.5 * h * params.lineAdvance),
                   params.angle);
}

void C_text::setText(const C_string &text)
{
    noteChange();
    params.text = text;
    // The counts must follow the new text at once, as the box is computed from them.
    params.countLines();
}

std::array<C_point, 4> C_text::getBoxCorners() const
{
    return getBoxCorners(static_cast<double>(params.blockWidth()));
}

std::array<C_point, 4> C_text::getBoxCorners(double width) const
{
    // For positive sizes the order is lower left, upper left, upper right, lower right, seen along
    // the text's own direction. Side i of boxSides runs from corner i to corner i + 1, so the
    // sides are left, top, right and bottom. fitToCorners, trimTo, changeLength and the translator
    // output all rely on this order.
    const double a = params.angle;
    const C_point c0 = params.position - cornerOffset();
    const C_point c1 = c0 + rotated(C_point(0.0, static_cast<double>(params.blockHeight())), a);
    const C_point along = rotated(C_point(width, 0.0), a);
    return {c0, c1, c1 + along, c0 + along};
}

C_point C_text::boxCentre() const
{
    const std::array<C_point, 4> c = getBoxCorners();
    return (c[0] + c[2]) / 2;
}

std::array<C_line_geometry, 4> C_text::boxSides() const
{
    const std::array<C_point, 4> c = getBoxCorners();
    return {C_line_geometry(c[0], c[1]), C_line_geometry(c[1], c[2]),
            C_line_geometry(c[2], c[3]), C_line_geometry(c[3], c[0])};
}

int C_text::nearestSideIndex(const C_point &p) const
{
    const std::array<C_line_geometry, 4> sides = boxSides();
    int nearest = 0;
    // On equal distances the lower index wins, and if no distance compares as smaller, side 0 is
    // returned, so the result is always a valid index.
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        CLINE side(sides[i]);
        const double d = side.distanceSquared(p);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

// Solves the box formulas backwards for angle, height, width factor and position. Corner 1 is not
// used: the lower edge gives the angle and the diagonal the size, so a sheared outline becomes a
// rectangle again. noteChange is left to the callers.
void C_text::fitToCorners(const std::array<C_point, 4> &corners)
{
    const C_point along = corners[3] - corners[0];
    params.angle = vectorAngle(along.x, along.y);
    // The diagonal is turned back by the new angle, so its x is the box width and its y the box
    // height. A mirrored corner order makes y, and with it the text height, negative.
    const C_point diagonal = rotated(corners[2] - corners[0], -params.angle);
    // With two lines and a line advance of 1, a box 20 high gives 20 / (2 * 2) = 5. A text without
    // lines keeps its height, which avoids a division by zero.
    if (params.lineCount != 0)
        params.height = toFloat(diagonal.y / (params.lineCount * (params.lineAdvance + 1.0)));
    // Divides by the height just computed, so it must come second. Ten characters without extra
    // advance in a box 35 wide at height 5 give 35 / (10 * 0.7 * 5) = 1.
    if (params.longestLine != 0 && params.height != 0.0f)
        params.widthFactor = toFloat(
            diagonal.x / (params.longestLine * (params.charAdvance + 1.0) * 0.7 * params.height));
    // Comes last because the offset depends on the angle, height and width factor set above.
    params.position = corners[0] + cornerOffset();
}

// Shifts the box without changing its size until corner 1 lies on the given point. The shifted
// corners are returned so that keepPlace can go on from them.
std::array<C_point, 4> C_text::keepUpperLeftCorner(const C_point &upperLeft)
{
    noteChange();
    std::array<C_point, 4> corners = getBoxCorners();
    const C_point shift = upperLeft - corners[1];
    for (C_point &corner : corners)
        corner += shift;
    fitToCorners(corners);
    return corners;
}

void C_text::keepPlace(const C_point &upperLeft, const C_point &centre)
{
    noteChange();
    std::array<C_point, 4> corners = keepUpperLeftCorner(upperLeft);
    if (!settings().getCentredPlacement())
        return;
    // Measured after the first shift, which it therefore cancels: in centred placement only the
    // centre decides where the text ends up.
    const C_point drift = boxCentre() - centre;
    for (C_point &corner : corners)
        corner -= drift;
    fitToCorners(corners);
}

// ---- the oldest file format ----

int C_text::readLegacy(C_instream &in, const C_legacy_record &record)
{
    C_legacy_record header = record;
    // A character count outside 0 to 40 is taken as 0. The base class gets a copy of the record in
    // which la is 1 instead of the character count.
    const int count = header.la > legacyMaxCharacters || header.la < 0 ? 0 : header.la;
    header.la = 1;
    setFromLegacyRecord(header);

    double height = 0.0, pitch = 0.0;
    // One byte more than is read and all zero, so the block is terminated even when its 112 bytes
    // are full.
    char characters[legacyCharacterBytes + 1] = {};
    if (!in.readDouble(height) || !in.read(characters, legacyCharacterBytes, 0) ||
        !in.readDouble(pitch))
        return 0;
    // The record's angle is in degrees: 90 becomes pi / 2.
    params.angle = record.d.arc / 360.0 * 2 * std::numbers::pi;
    params.height = toFloat(height);
    params.position = C_point(record.d.x, record.d.y).offsetNormal(-height, params.angle);
    params.widthFactor = 1.0f;
    // The pitch is the step from character to character in text heights, and a cell is 0.7 heights
    // wide. A pitch of 0.84 gives an advance of 0.2, since 0.7 * 1.2 = 0.84.
    params.charAdvance = toFloat(pitch / 0.7 - 1.0);
    params.slant = 0.0f;
    params.option = 0;
    params.lineAdvance = 1.0f;
    params.text.assignPart(count, characters);
    params.countLines();
    if (record.alg == 0)
        params.font = "mass";
    else
        params.font.assignPart(legacyCharacterBytes - legacyFontOffset,
                               characters + legacyFontOffset);
    // 1 means a usable text. After a 0 the header values have already been taken over, so the
    // caller must not go on using the element.
    return params.lineCount > 0 && !isInvalid() ? 1 : 0;
}

// ---- records ----

void C_text::store(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    // Must be decided before storeHeader: a text broken up into line elements writes no text
    // header of its own. The three-dimensional modes write nothing at all.
    if (mode == T_output_mode::dxf && settings().getTextsAsLines()) {
        storeAsLines(out);
        return;
    }
    if (isThreeDOutputMode(mode))
        return;
    storeHeader(out, typeCode);
    if (isTranslatorOutputMode(mode))
        storeTranslatorRecord(out);
    else
        storePayload(out);
}

void C_text::storeAsLines(C_outstream &out)
{
    // Without a usable font, not even the default one, nothing is written for the text.
    if (const C_stroke_font *font = chooseStrokeFont(params.font))
        font->storeText(params, out, getAttributes());
}

void C_text::storePayload(C_outstream &out)
{
    storeTextParams(out, params);
}

// The order and width of the fields are the file format, and readTextParams reads them in the same
// sequence. A change to one needs the same change to the other.
void storeTextParams(C_outstream &out, const C_text_params &params)
{
    out.writeDouble(params.position.x);
    out.writeDouble(params.position.y);
    out.writeDouble(params.angle);
    for (float value : {params.slant, params.height, params.widthFactor, params.charAdvance,
                        params.lineAdvance})
        writeFloat(out, value);
    const uint8_t bytes[] = {params.option, params.reserved};
    out.write(bytes, sizeof bytes, 0);
    out.writeInt16(params.lineCount);
    out.writeInt16(params.longestLine);
    out.writeString(params.font);
    out.writeString(settings().getOutputMode() == T_output_mode::dxf ? normalisedText(params.text)
                                                                     : params.text);
}

// The reference point lies where the translators expect the first line's base; several lines go
// out as a block of lines.
void C_text::storeTranslatorRecord(C_outstream &out)
{
    // Corner 1 is the upper left one. From there the first base line lies half a line gap and one
    // text height down: with height 5 and line advance 1 that is 7.5, of the 10 units each line
    // takes.
    const std::array<C_point, 4> c = getBoxCorners();
    const double h = params.height, w = params.widthFactor, la = params.lineAdvance;
    const C_point reference =
        c[1] + rotated(la >= 0.0 ? C_point(0.35 * w * h, -(0.5 * la + 1) * h)
                                 : C_point(0.35 * w * h, w * h),
                       params.angle);
    writeValueLine(out, reference.x);
    writeValueLine(out, reference.y);
    storeTranslatorLayout(out, ringSprintf("#0 %s", translatorFontName(params.font)));
    if (params.lineCount <= 1) {
        out.writeLine("#str", 0);
        out.writeLine(ringSprintf("#%d", params.longestLine), 0);
        out.writeLine((std::string("#") + params.text.c_str()).c_str(), 0);
        return;
    }
    out.writeLine("#block", 0);
    writeValueLine(out, (1 + la) * h);
    out.writeLine(ringSprintf("#%d", params.lineCount), 0);
    // Normalising puts a blank into empty lines, so each of them still goes out as "# ". For "ab",
    // an empty line and "cd" the loop writes "#ab", "# " and "#cd".
    const std::string text = normalisedText(params.text).c_str();
    for (size_t start = 0; start < text.size();) {
        // The last line has no newline: find then gives npos, which min cuts to the text's end. A
        // newline at the very end is not followed by a further line.
        const size_t end = std::min(text.find('\n', start), text.size());
        out.writeLine(("#" + text.substr(start, end - start)).c_str(), 0);
        start = end + 1;
    }
}

void C_text::storeTranslatorLayout(C_outstream &out, const char *fontLine) const
{
    // Corners 0 and 2 are opposite, so together with the angle they fix the box. Both x values are
    // written before the two y values.
    const std::array<C_point, 4> c = getBoxCorners();
    for (double value : {static_cast<double>(params.height), params.angle, c[0].x, c[2].x, c[0].y,
                         c[2].y})
        writeValueLine(out, value);
    out.writeLine("#mnone", 0);
    out.writeLine(fontLine, 0);
    const double w = params.widthFactor;
    writeValueLine(out, (1 + params.charAdvance) * w / 1.415);
    writeValueLine(out, static_cast<double>(params.blockWidth()));
}

C_string normalisedText(const C_string &text)
{
    std::string out;
    for (const char *c = text.c_str(); *c; ++c) {
        // Looking one character ahead is allowed even at the end, where it meets the terminating
        // zero. A carriage return followed by anything else is kept.
        if (*c == '\r' && (c[1] == '\n' || c[1] == '\r'))
            continue;
        // Keeps lines from being empty: "a\r\n\r\nb" loses its carriage returns and becomes "a\n
        // \nb", and a leading newline gets a blank before it too.
        if (*c == '\n' && (out.empty() || out.back() == '\n'))
            out += ' ';
        out += *c;
    }
    return C_string(out.c_str());
}

bool C_text::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map) || !readPayload(in))
        return false;
    const C_defaults &s = settings();
    // Needs both parts already read: the height comes with the payload, the scale with the
    // element's header.
    if (s.getOutputMode() == T_output_mode::iges && s.getUnscaleOnRetrieve())
        params.height = toFloat(params.height * getScale());
    listFont();
    return true;
}

// A font named for the first time is loaded now; the user hears of a font file that is missing
// once, when the first text naming it is read.
void C_text::listFont() const
{
    const char *name = params.font.c_str();
    if (*name == '\0' || findStrokeFont(name))
        return;
    // addStrokeFont lists the font even when loading failed, so the search above finds it for the
    // next text and the message is not repeated. Failures other than a missing file are not told
    // here.
    if (addStrokeFont(name)->loadResult() == messageFontMissing)
        C_message(2, name, 2, ": ", 1, messageFontMissing, 0).show();
}

bool C_text::readPayload(C_instream &in)
{
    // Read into a temporary so that a record that breaks off leaves the text's own parameters as
    // they were.
    C_text_params read;
    if (!readTextParams(in, read))
        return false;
    params = read;
    return true;
}

// On failure the target may be partly filled, so callers should pass a record they can throw away.
// A readString result other than 2 counts as a failure.
bool readTextParams(C_instream &in, C_text_params &read)
{
    float *factors[] = {&read.slant, &read.height, &read.widthFactor, &read.charAdvance,
                        &read.lineAdvance};
    if (!in.readDouble(read.position.x) || !in.readDouble(read.position.y) ||
        !in.readDouble(read.angle))
        return false;
    for (float *value : factors)
        if (!readFloat(in, *value))
            return false;
    uint8_t bytes[2];
    if (!in.read(bytes, sizeof bytes, 0) || !in.readInt16(read.lineCount) ||
        !in.readInt16(read.longestLine) || in.readString(read.font) != 2 ||
        in.readString(read.text) != 2)
        return false;
    read.option = bytes[0];
    read.reserved = bytes[1];
    boundLineCounts(read);
    return true;
}

// ---- element interface ----

void C_text::getBox(C_box &box)
{
    const std::array<C_point, 4> c = getBoxCorners();
    // Both diagonals are needed for a turned box. For a square turned by 45 degrees, corners 0 and
    // 2 lie one above the other and alone would give a box without width.
    box = C_box(c[0], c[2]).extend(C_box(c[1], c[3]));
}

bool C_text::isaCopyOf(C_geometric *other)
{
    // The type test guards the static_cast below. All comparisons after it are exact, without
    // tolerance, and the reserved byte does not take part.
    if (other->type() != type())
        return false;
    const auto *text = static_cast<C_text *>(other);
    const C_text_params &o = text->params;
    return o.position == params.position && o.angle == params.angle &&
           o.slant == params.slant && o.height == params.height &&
           o.widthFactor == params.widthFactor && o.charAdvance == params.charAdvance &&
           o.lineAdvance == params.lineAdvance && o.option == params.option &&
           o.lineCount == params.lineCount && o.longestLine == params.longestLine &&
           o.font == params.font && o.text == params.text &&
           sameLineType(text->getAttributes());
}

bool C_text::isInvalid()
{
    // This is where the infinite factors that toFloat can produce are caught. Counts of zero are
    // valid, as an empty text may have them.
    const C_text_params &p = params;
    return std::isnan(p.position.x) || std::isnan(p.position.y) || !std::isfinite(p.angle) ||
           !isFiniteFloat(p.slant) || !isFiniteFloat(p.height) ||
           !isFiniteFloat(p.widthFactor) || !isFiniteFloat(p.charAdvance) ||
           !isFiniteFloat(p.lineAdvance) || p.lineCount < 0 || p.longestLine < 0;
}

C_geometric *C_text::findAtPoint(C_point p)
{
    // Exact equality: only the stored position finds the text, neither a corner nor a point close
    // by.
    return p == params.position ? this : nullptr;
}

// ---- drawing ----

void C_text::draw(C_display *display, T_drawmode mode)
{
    const uint8_t oldColour = applyDrawColor();
    const C_pen_record pen = penRecordOf(getAttributes());
    // Lettering below the minimum size is replaced by the four sides of its box. A minimum of 0
    // never replaces it.
    if (settings().getMinTextSize() > apparentSize(display, params.height)) {
        const std::array<C_point, 4> c = getBoxCorners();
        for (const auto &[from, to] : {std::pair{0, 1}, {2, 1}, {2, 3}, {0, 3}})
            display->segment(C_line_geometry(c[from], c[to]), pen, mode);
    } else {
        display->text(params, pen, mode);
    }
    if (settings().getMarkPoints())
        display->markerCross(boxCentre(), mode);
    restoreColor(oldColour);
}

void C_text::drawPen(C_display *display, T_drawmode mode, int pen)
{
    // Pen 0 stands for all pens. Unlike draw, this neither swaps the colour nor replaces small
    // lettering by its box, and an empty text is not sent to the device.
    if (pen != 0 && pen != getPen())
        return;
    if (params.text.length() > 0)
        display->text(params, penRecordOf(getAttributes()), mode);
    if (settings().getMarkPoints())
        display->markerCross(boxCentre(), mode);
}

void C_text::markPoints(C_display *display)
{
    display->markerCross(params.position, 0);
    for (const C_point &corner : getBoxCorners())
        display->markerCross(corner, 0);
}

// ---- layers ----

void C_text::objectToLayer(int code, int layer)
{
    noteChange();
    if (code == typeText && layer != 0)
        setLayer(layer);
}

void C_text::setLayerToWriteLayer()
{
    noteChange();
    const int textLayer = settings().getTextLayer();
    setLayer(textLayer != 0 ? textLayer : settings().getWritingLayer());
}

// ---- geometric queries ----

double C_text::distanceSquared(const C_point &p)
{
    // The distance is taken to the box centre, while nearestPoint gives a point on the outline;
    // the two need not agree.
    return p.squaredDistance(boxCentre());
}

void C_text::nearestPoint(C_point &out, const C_point &p)
{
    CLINE side(boxSides()[nearestSideIndex(p)]);
    side.nearestPoint(out, p);
}

void C_text::nearestPoint2(C_point &out, const C_point &p)
{
    // The candidates are the corners, the centre and both ends of every line boundary; the text
    // position itself is not among them.
    const std::array<C_point, 4> c = getBoxCorners();
    std::vector<C_point> snaps(c.begin(), c.end());
    snaps.push_back(boxCentre());
    const double h = params.height, w = params.widthFactor;
    const C_point along = rotated(C_point(static_cast<double>(params.blockWidth()), 0.0),
                                  params.angle);
    for (int j = 1; j <= params.lineCount; ++j) {
        // The first terms undo cornerOffset and lead back to corner 0; from there j line steps go
        // up. With height 5 and line advance 1 the boundaries lie 10 apart, counted from the
        // bottom line.
        const C_point start =
            params.position +
            rotated(C_point(-0.35 * h * w * params.charAdvance,
                            0.5 * h * params.lineAdvance + j * (1.0 + params.lineAdvance) * h),
                    params.angle);
        snaps.push_back(start);
        snaps.push_back(start + along);
    }
    double best = std::numeric_limits<double>::infinity();
    out = snaps.front();
    for (const C_point &snap : snaps) {
        const double d = snap.squaredDistance(p);
        if (d < best) {
            best = d;
            out = snap;
        }
    }
}

double C_text::distance2(const C_point &p)
{
    return distanceSquared(p);
}

double C_text::lot(C_point p)
{
    return distance(p);
}

void C_text::lotPoint(C_point &out, C_point p)
{
    nearestPoint(out, p);
}

void C_text::significantPoint(C_point &out)
{
    out = boxCentre();
}

void C_text::significantPoint2(C_point &out)
{
    out = boxCentre();
}

uint8_t C_text::whichPoint(C_point)
{
    return 1;
}

void C_text::getLeftPoint(C_point &out, const C_point &p)
{
    CLINE base(params.position,
               params.position +
                   rotated(C_point(static_cast<double>(params.blockWidth()), 0.0), params.angle));
    base.getLeftPoint(out, p);
}

void C_text::insidePolygon(const C_point_list &polygon, C_point_list &inside)
{
    // The position alone decides here, whereas movePoint tests the box centre.
    if (params.position.isInsidePolygon(polygon))
        inside.append(new C_point(params.position));
}

void C_text::intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                           int &hitCount, int &missCount)
{
    for (const C_line_geometry &side : boxSides())
        intersectSide(side, other, hits, misses, hitCount, missCount);
}

C_geometric *C_text::compute_parallele(C_point side)
{
    const C_point end =
        params.position +
        rotated(C_point(static_cast<double>(params.blockWidth()), 0.0), params.angle);
    CLINE base(params.position, end);
    C_text_params moved = params;
    // The base line starts at the position, so the start of the shifted line is the position of
    // the new text.
    moved.position = base.parallelTowardsPoint(side, settings().getOffsetDistance()).p1;
    auto *parallel = new C_text(moved);
    // The constructor has already applied a text layer if there is one; only without one does the
    // copy go to the writing layer. The caller receives the new element.
    if (settings().getTextLayer() == 0)
        parallel->setLayer(settings().getWritingLayer());
    return parallel;
}

// ---- relations ----

bool C_text::updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    // Other codes are not handled and answer false. A -21 from a partner that is no driving
    // dimension answers true but moves nothing.
    if (code != -21)
        return false;
    auto *dimension = dynamic_cast<C_driving_dimension *>(partner);
    if (!dimension)
        return true;
    const C_matrix m = dimension->getTransformation();
    const bool farSide = dimension->getFixPoint() == 4;
    // With this bit set the full matrix acts on the box and can change angle and size. Otherwise
    // only the matrix's translation is used, found as the image of the origin, with the side of
    // the dimension as its factor when the fix point is 4.
    if (dimension->getType() & 0x01) {
        transform(farSide && dimension->sideOf(params.position) != 1 ? C_matrix::inverse(m) : m);
    } else {
        C_point shift = m.transform(C_point());
        if (farSide)
            shift *= dimension->sideOf(params.position);
        params.position += shift;
        growGroupBox();
    }
    refreshOwningHatch();
    return true;
}

bool C_text::relationChanged(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    if (code == -26)
        return true;
    // If the partner is not a driving dimension, control falls through to the false at the end.
    if (code == -21)
        if (auto *dimension = dynamic_cast<C_driving_dimension *>(partner))
            return dimension->isChanged() & 0x01;
    return false;
}

// ---- style ----

void C_text::adoptStyle(const std::function<void(const C_text_params &style)> &set)
{
    noteChange();
    // A copy, so the style stays the same for the whole call whatever set does.
    const C_text_params style = *settings().getTextParams();
    C_display *canvas = mainDisplay();
    // Has to come before set, while the parameters still describe the picture on the canvas.
    // Without a main canvas the change is made all the same, just not drawn.
    if (canvas)
        draw(canvas, 1);
    const C_point oldCentre = boxCentre();
    set(style);
    // Changed height, angle or spacing moves the centre even though the position stays, so the
    // position is corrected by the difference. Without centred placement the position stays fixed.
    if (settings().getCentredPlacement())
        params.position += oldCentre - boxCentre();
    if (canvas)
        draw(canvas, 0);
}

void C_text::adoptTextFont()
{
    noteChange();
    adoptStyle([this](const C_text_params &style) { params.font = style.font; });
}

void C_text::adoptTextHeight()
{
    noteChange();
    adoptStyle([this](const C_text_params &style) {
        params.height = style.height;
        // Inside the setter, so that the pen is already right when adoptStyle draws the text
        // again.
        penByHeight();
    });
}

void C_text::adoptTextAngle()
{
    noteChange();
    adoptStyle([this](const C_text_params &style) { params.angle = style.angle; });
}

void C_text::adoptWidthFactor()
{
    noteChange();
    adoptStyle([this](const C_text_params &style) { params.widthFactor = style.widthFactor; });
}

void C_text::adoptLineSpacing()
{
    noteChange();
    adoptStyle([this](const C_text_params &style) { params.lineAdvance = style.lineAdvance; });
}

void C_text::adoptCharSpacing()
{
    noteChange();
    adoptStyle([this](const C_text_params &style) { params.charAdvance = style.charAdvance; });
}

void C_text::adoptSlant()
{
    noteChange();
    adoptStyle([this](const C_text_params &style) { params.slant = style.slant; });
}

void C_text::adoptTextOption()
{
    noteChange();
    adoptStyle([this](const C_text_params &style) { params.option = style.option; });
}

void C_text::adoptTextStyle()
{
    noteChange();
    // Position, text and line counts stay the text's own; only the look is taken over.
    adoptStyle([this](const C_text_params &style) {
        params.angle = style.angle;
        params.slant = style.slant;
        params.height = style.height;
        penByHeight();
        params.widthFactor = style.widthFactor;
        params.charAdvance = style.charAdvance;
        params.lineAdvance = style.lineAdvance;
        params.option = style.option;
        params.font = style.font;
    });
}

// ---- transformations ----

void C_text::transform(C_matrix m)
{
    noteChange();
    // Going through the corners lets any matrix act on angle, height and width factor at once: a
    // stretch along the line only changes the width factor.
    std::array<C_point, 4> c = getBoxCorners();
    for (C_point &corner : c)
        corner = m.transform(corner);
    fitToCorners(c);
    growGroupBox();
}

// Mode 1 turns the mirrored box over its base line, mode 2 over its side, so that the text
// reads from left to right again.
void C_text::transformBy(const C_matrix &m)
{
    noteChange();
    const int mode = settings().getTextMirrorMode();
    if (mode != 1 && mode != 2) {
        transform(m);
        return;
    }
    std::array<C_point, 4> c = getBoxCorners();
    for (C_point &corner : c)
        corner = m.transform(corner);
    // A mirror reverses the corner order, which fitToCorners would turn into a negative height.
    // Mirrored in the y axis, a box w wide runs from 0 to -w; mode 2 swaps left and right, so the
    // base line runs from -w to 0 again, with angle 0 and a positive height.
    if (mode == 1) {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    } else {
        std::swap(c[0], c[3]);
        std::swap(c[1], c[2]);
    }
    fitToCorners(c);
    growGroupBox();
}

void C_text::transform2(C_matrix m, double scale)
{
    noteChange();
    if (settings().getScaleTextHeights()) {
        // The lower left corner is mapped before the height changes, and the position is rebuilt
        // from it with the new height's offset. The matrix moves this point only; the angle is not
        // touched.
        const C_point c0 = m.transform(params.position - cornerOffset());
        params.height = toFloat(params.height * scale);
        params.position = c0 + cornerOffset();
    } else {
        params.position = m.transform(params.position);
    }
    penByHeight();
    growGroupBox();
}

void C_text::transformScaled(C_matrix m, double scale, short)
{
    noteChange();
    // The matrix and the factor are applied separately: the matrix moves the position, the factor
    // scales the height.
    rescale(m, static_cast<float>(scale));
}

void C_text::rescale(const C_matrix &m, double factor)
{
    noteChange();
    params.position = m.transform(params.position);
    if (settings().getScaleTextHeights())
        params.height = toFloat(params.height * factor);
    // After the height is set, since the pen follows from it.
    penByHeight();
    growGroupBox();
}

void C_text::rescale1(C_point p, double scale)
{
    noteChange();
    if (!isOnEditableLayer())
        return;
    // Must be taken before setScale overwrites the old scale. Going from scale 10 to 5 gives a
    // ratio of 2, so with scaled text heights the height times the scale stays the same. The new
    // scale must not be 0.
    const double ratio = getScale() / scale;
    setScale(scale);
    rescale(scalingAbout(p, ratio), ratio);
}

void C_text::rescale3(C_point p, double factor)
{
    noteChange();
    if (!isOnEditableLayer())
        return;
    rescale(scalingAbout(p, factor), factor);
    // The opposite starting point to rescale1: the factor is given and the scale follows. Scale 10
    // with factor 2 becomes 5. The factor must not be 0.
    setScale(getScale() / factor);
}

// ---- copies ----

C_geometric *C_text::copy()
{
    return new C_text(*this);
}

C_geometric *C_text::copyWithMap(C_address_map &map)
{
    return new C_text(*this, map);
}

// ---- editing ----

void C_text::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    // The centre decides for the whole text: it is moved as a unit or not at all, and never
    // stretched.
    if (!window.containsPoint(boxCentre()))
        return;
    params.position += displacement;
    growGroupBox();
}

void C_text::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    if (!boxCentre().isInsidePolygon(polygon))
        return;
    params.position += displacement;
    growGroupBox();
}

// The two sides next to the nearest side k move their ends at corners k and k + 1 to the target,
// which carries side k there.
void C_text::trimTo(C_point pick, C_point target)
{
    noteChange();
    const int k = nearestSideIndex(pick);
    const std::array<C_line_geometry, 4> sides = boxSides();
    std::array<C_point, 4> c = getBoxCorners();
    // Side k - 1 ends at corner k and side k + 1 starts at corner k + 1, both modulo 4. Picking
    // the top, side 1, trims the left and right sides and moves corners 1 and 2, so the text
    // becomes higher or lower.
    CLINE before(sides[(k + 3) % 4]), after(sides[(k + 1) % 4]);
    before.trimTo(c[k], target);
    after.trimTo(c[(k + 1) % 4], target);
    c[k] = before.getGeometry().p2;
    c[(k + 1) % 4] = after.getGeometry().p1;
    fitToCorners(c);
    growGroupBox();
}

void C_text::changeLength(const C_point &p, double length, int atStart, int atEnd)
{
    noteChange();
    const int k = nearestSideIndex(p);
    const std::array<C_line_geometry, 4> sides = boxSides();
    std::array<C_point, 4> c = getBoxCorners();
    CLINE before(getAttributes(), sides[(k + 3) % 4]), after(getAttributes(), sides[(k + 1) % 4]);
    before.changeLength(c[k], length, atStart, atEnd);
    after.changeLength(c[(k + 1) % 4], length, atStart, atEnd);
    // Either end of both neighbouring sides may have moved, depending on atStart and atEnd, so all
    // four corners are read back. The first side runs from corner k + 3 to k, the second from k +
    // 1 to k + 2.
    c[(k + 3) % 4] = before.getGeometry().p1;
    c[k] = before.getGeometry().p2;
    c[(k + 1) % 4] = after.getGeometry().p1;
    c[(k + 2) % 4] = after.getGeometry().p2;
    fitToCorners(c);
    growGroupBox();
}
