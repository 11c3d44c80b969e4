#include "elements/line_types.h"

#include "database/attr_geometric.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "foundation/strings.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include <sys/stat.h>

namespace {

constexpr const char *libraryFolders = "~lib/linestyles,!lib/linestyles,$lib/linestyles";
constexpr double halfPi = std::numbers::pi / 2.0;
constexpr double tolerance = 0.0001;
// Bounds on the work of one path, whatever the file says: periods laid along it (a longer path
// is drawn solid), and strokes handed out (parallel copies included).
constexpr double maxPeriods = 10000.0;
constexpr int maxStrokes = 200000;
// The built-in dash patterns along a polyline: more periods than this and it is drawn solid.
constexpr double maxPolylinePeriods = 100000.0;

// Pens of the file outside 1..20 are taken as pen 3, as pens read from drawing files.
int penFromLine(int pen)
{
    return C_attr_geometric::penFromFile(pen >= 1 && pen <= 20 ? uint8_t(pen) : uint8_t(0));
}

bool readRow(const C_string &line, C_linetype_row &row)
{
    C_token words(line);
    words.getDouble(row.offset);
    int pen = 0;
    words.getInt(pen);
    words.getInt(row.lineType);
    row.pen = penFromLine(pen);
    row.lineType &= 0xFF;
    return std::isfinite(row.offset);
}

// A "MUSTER" line: the kind letter, the template, offset, length, pen, stretchable. Lines of
// another kind are skipped; false when the values cannot be used.
bool readPiece(const C_string &line, C_pattern_piece &piece)
{
    C_token words(line);
    C_string kind;
    words.getWord(kind);
    double values[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    const int templateValues = piece.isArc ? 5 : 4;
    for (int i = 0; i < templateValues; ++i)
        words.getDouble(values[i]);
    int pen = 0;
    words.getDouble(piece.offset);
    words.getDouble(piece.length);
    words.getInt(pen);
    words.getInt(piece.stretchable);
    piece.pen = penFromLine(pen);
    if (piece.isArc)
        piece.arc = C_arc_geometry(C_point(values[0], values[1]), values[2], values[3], values[4]);
    else
        piece.line = C_line_geometry(C_point(values[0], values[1]), C_point(values[2], values[3]));
    bool finite = std::isfinite(piece.offset) && std::isfinite(piece.length);
    for (double value : values)
        finite = finite && std::isfinite(value);
    return finite;
}

// Reads the next line of a section; false at its end line or at the end of the file.
bool readSectionLine(C_instream &in, C_string &line, const char *endLine)
{
    return in.readLine(line, 1) && !(line == endLine);
}

// Reads the value line of a setting; its first word is the value.
bool readValue(C_instream &in, C_string &line, double &value)
{
    if (!in.readLine(line, 1))
        return false;
    C_token words(line);
    value = 0.0;
    words.getDouble(value);
    return std::isfinite(value);
}

C_attributes attributesOf(const C_pen_record &pen)
{
    C_attributes attributes;
    attributes.colour = pen.colour;
    attributes.lineType = pen.lineType;
    attributes.pen = pen.pen;
    attributes.layer = pen.layer;
    return attributes;
}

// The path's attributes with the line type and pen of a stroke and the colour of its pen.
C_attributes strokeAttributes(const C_attributes &path, int lineType, int pen, bool colourByPen)
{
    C_attributes attributes = path;
    attributes.lineType = uint8_t(lineType);
    attributes.pen = uint8_t(pen);
    attributes.colour = colourByPen ? uint8_t(pen - 1) : path.colour;
    return attributes;
}

struct C_cached_linetype
{
    struct timespec modified = {};
    off_t size = 0;
    C_linetype linetype;
};

// Line types as read from their files, by path; a file changed since is read again.
std::map<std::string, C_cached_linetype> &libraryCache()
{
    static std::map<std::string, C_cached_linetype> cache;
    return cache;
}

bool sameFile(const C_cached_linetype &entry, const struct stat &info)
{
    return entry.size == info.st_size && entry.modified.tv_sec == info.st_mtim.tv_sec &&
           entry.modified.tv_nsec == info.st_mtim.tv_nsec;
}

void drawStroke(C_display &display, const C_linetype_stroke &stroke, const C_pen_record &pen,
                T_drawmode mode)
{
    if (stroke.isArc)
        display.arc(stroke.arc, pen, mode);
    else
        display.segment(stroke.line, pen, mode);
}

// Strokes in their own attributes are drawn with line widths shown; the switch is cleared again
// afterwards when it was off before.
class C_line_width_switch
{
public:
    explicit C_line_width_switch(bool on) : turnedOn(on && !settings().getShowLineWidths())
    {
        if (turnedOn)
            settings().setShowLineWidths();
    }
    ~C_line_width_switch()
    {
        if (turnedOn)
            settings().clearShowLineWidths();
    }
    C_line_width_switch(const C_line_width_switch &) = delete;
    C_line_width_switch &operator=(const C_line_width_switch &) = delete;

private:
    bool turnedOn;
};

} // namespace

int lineTypeFileNumber(int number)
{
    return number < 40 ? number - 3 : number;
}

int arcLineTypeNumber(int number)
{
    return number >= 30 && number <= 32 ? number + 10 : number;
}

bool isLibraryLineType(int number)
{
    return number >= 4 && number != 61;
}

C_linetype::C_linetype() = default;

C_linetype::C_linetype(int number)
{
    const std::string name = std::to_string(lineTypeFileNumber(number & 0xFF));
    C_string path;
    struct stat info;
    if (!searchPath(name.c_str(), libraryFolders, path) || ::stat(path.c_str(), &info) != 0)
        return;
    auto &cache = libraryCache();
    const auto cached = cache.find(path.c_str());
    if (cached != cache.end() && sameFile(cached->second, info)) {
        *this = cached->second.linetype;
        return;
    }
    int status = 0;
    C_instream in(path.c_str(), status);
    if (status != 0)
        return;
    failed = read(in) == 0 ? 0 : 1;
    cache[path.c_str()] = C_cached_linetype{info.st_mtim, info.st_size, *this};
}

int C_linetype::read(C_instream &in)
{
    C_string line;
    if (!in.readLine(line, 1) || !(line == "LINETYPE DESCRIPTIONFILE"))
        return -1;
    while (!(line == "END")) {
        if (!in.readLine(line, 1))
            return -1;
        if (line == "LINIEN") {
            while (readSectionLine(in, line, "END LINIEN")) {
                C_linetype_row row;
                if (!readRow(line, row))
                    return -1;
                rows.push_back(row);
            }
            if (!(line == "END LINIEN"))
                return -1;
        } else if (line == "MUSTER") {
            while (readSectionLine(in, line, "END MUSTER")) {
                C_pattern_piece piece;
                piece.isArc = line.c_str()[0] == 'A';
                if (!piece.isArc && line.c_str()[0] != 'L')
                    continue;
                if (!readPiece(line, piece))
                    return -1;
                patternPieces.push_back(piece);
            }
            if (!(line == "END MUSTER"))
                return -1;
        } else if (line == "MUSTERLAENGE") {
            if (!readValue(in, line, pattern))
                return -1;
        } else if (line == "FESTLAENGE") {
            if (!readValue(in, line, fixed))
                return -1;
        }
    }
    // A pattern that cannot be fitted: no period, or nothing left to stretch.
    if (!patternPieces.empty() && (pattern <= 0.0 || pattern - fixed <= 0.0))
        return -1;
    return 0;
}

void C_linetype::setLine(C_point p1, C_point p2)
{
    startPoint = p1;
    endPoint = p2;
    const double length = p1.distance(p2);
    fitPattern(length, length);
}

void C_linetype::setArc(const C_arc_geometry &arc)
{
    startPoint = arc.cp;
    radius = arc.rad;
    startAngle = arc.start;
    span = std::fmax(-fullTurn, std::fmin(fullTurn, arc.span));
    fitPattern(std::fabs(span) * radius, radius);
}

// Fits a whole number of periods to the path: the stretchable pieces are scaled, the others
// keep their size and move with them.
void C_linetype::fitPattern(double pathLength, double minimumLength)
{
    if (patternPieces.empty())
        return;
    const double periods = std::trunc(pathLength / pattern - tolerance) + 1.0;
    if (!(periods >= 1.0))
        return;
    if (periods > maxPeriods) {
        takeOneSolidPiece(pathLength);
        return;
    }
    double n = periods;
    double k = (pathLength / n - fixed) / (pattern - fixed);
    if (k <= 0.2 || fixed > minimumLength) {
        if (n > 1.0) {
            n -= 1.0;
            k = (pathLength / n - fixed) / (pattern - fixed);
        } else {
            keepStretchableOnly();
            k = (pathLength / n) / (pattern - fixed);
        }
    }
    pattern = pathLength / n;
    periodCount = n;
    double stretched = 0.0;
    for (C_pattern_piece &piece : patternPieces) {
        piece.offset -= (1.0 - k) * stretched;
        if (!piece.stretchable)
            continue;
        stretched += piece.length;
        piece.length *= k;
        if (piece.isArc)
            piece.arc.rad = piece.length / 2.0;
        else
            piece.line.p2.x = piece.length;
    }
}

// A path with more periods than a path may have: its pattern could not be told from a solid
// line at any zoom that shows it whole, so one solid piece runs along the whole path, in the pen
// of the pattern's first piece.
void C_linetype::takeOneSolidPiece(double pathLength)
{
    C_pattern_piece piece;
    piece.line = C_line_geometry(C_point(0.0, 0.0), C_point(pathLength, 0.0));
    piece.length = pathLength;
    piece.pen = patternPieces.front().pen;
    patternPieces = {piece};
    pattern = pathLength;
    periodCount = 1.0;
}

// Drops the pieces that are not stretchable and lays the others end to end from 0.
void C_linetype::keepStretchableOnly()
{
    std::vector<C_pattern_piece> kept;
    double offset = 0.0;
    for (C_pattern_piece &piece : patternPieces) {
        if (!piece.stretchable)
            continue;
        piece.offset = offset;
        offset += piece.length;
        kept.push_back(piece);
    }
    patternPieces = kept;
}

bool C_linetype::canProduce()
{
    if (produced >= maxStrokes)
        return false;
    ++produced;
    return true;
}

// The first piece whose next repetition starts inside the path; counts that repetition. A piece
// comes once a period: one whose offset lies before the period (only a damaged file has one)
// would otherwise start inside the path again and again.
const C_pattern_piece *C_linetype::takeNextPiece(double pathLength, double &position)
{
    for (C_pattern_piece &piece : patternPieces) {
        const double t = piece.counter * pattern + piece.offset;
        if (piece.counter < periodCount && pathLength - tolerance > t) {
            ++piece.counter;
            position = t;
            return &piece;
        }
    }
    return nullptr;
}

bool C_linetype::nextLinePiece(const C_attributes &attrs, C_linetype_stroke &stroke)
{
    if (!canProduce())
        return false;
    const double theta = lineAngle(startPoint, endPoint);
    const bool colourByPen = settings().getColorMode() != 0;
    if (nextRow < rows.size()) {
        const C_linetype_row &row = rows[nextRow++];
        const double side = row.offset > 0.0 ? halfPi : -halfPi;
        const C_point shift = C_point().setPolar(C_point(), std::fabs(row.offset), theta + side);
        stroke.isArc = false;
        stroke.line = C_line_geometry(startPoint + shift, endPoint + shift);
        stroke.attributes = strokeAttributes(attrs, row.lineType, row.pen, colourByPen);
        return true;
    }
    double position = 0.0;
    const C_pattern_piece *piece = takeNextPiece(startPoint.distance(endPoint), position);
    if (!piece)
        return false;
    C_matrix frame;
    frame.setRotationTranslation(theta, C_point().setPolar(startPoint, position, theta));
    stroke.isArc = piece->isArc;
    if (piece->isArc) {
        stroke.arc = C_arc_geometry(frame.transform(piece->arc.cp), piece->arc.rad,
                                    piece->arc.start + theta, piece->arc.span);
    } else {
        stroke.line = C_line_geometry(frame.transform(piece->line.p1),
                                      frame.transform(piece->line.p2));
    }
    stroke.attributes = strokeAttributes(attrs, 0, piece->pen, colourByPen);
    return true;
}

bool C_linetype::nextArcPiece(const C_attributes &attrs, C_linetype_stroke &stroke)
{
    if (!canProduce())
        return false;
    if (nextRow < rows.size()) {
        const C_linetype_row &row = rows[nextRow++];
        stroke.isArc = true;
        stroke.arc = C_arc_geometry(startPoint, std::fmax(0.0, radius - row.offset), startAngle,
                                    span);
        stroke.attributes = strokeAttributes(attrs, row.lineType, row.pen, true);
        return true;
    }
    const double pathLength = std::fabs(span) * radius;
    double position = 0.0;
    const C_pattern_piece *piece = takeNextPiece(pathLength, position);
    if (!piece)
        return false;
    // Share of the path's span per unit of length along it.
    const double spanPerLength = pathLength > 0.0 ? span / pathLength : 0.0;
    const double a = startAngle + spanPerLength * position;
    C_matrix frame;
    frame.setRotationTranslation(a + halfPi, C_point().setPolar(startPoint, radius, a));
    if (piece->isArc) {
        stroke.isArc = true;
        stroke.arc = C_arc_geometry(frame.transform(piece->arc.cp), piece->arc.rad,
                                    piece->arc.start + a + halfPi, piece->arc.span);
    } else if (piece->line.p1.y == piece->line.p2.y) {
        stroke.isArc = true;
        stroke.arc = C_arc_geometry(startPoint, radius + piece->line.p1.y, a,
                                    spanPerLength * piece->length);
    } else {
        stroke.isArc = false;
        stroke.line = C_line_geometry(frame.transform(piece->line.p1),
                                      frame.transform(piece->line.p2));
    }
    stroke.attributes = strokeAttributes(attrs, 0, piece->pen, true);
    return true;
}

bool drawLineTypeLine(C_display &display, const C_line_geometry &line, const C_pen_record &pen,
                      bool ownColors, T_drawmode mode)
{
    C_linetype linetype(pen.lineType);
    if (linetype.loadFailed())
        return false;
    linetype.setLine(line.p1, line.p2);
    const C_attributes attributes = attributesOf(pen);
    const C_line_width_switch widths(ownColors);
    C_linetype_stroke stroke;
    while (linetype.nextLinePiece(attributes, stroke))
        drawStroke(display, stroke, ownColors ? penRecordOf(stroke.attributes) : pen, mode);
    return true;
}

bool drawLineTypeArc(C_display &display, const C_arc_geometry &arc, const C_pen_record &pen,
                     bool ownColors, T_drawmode mode)
{
    C_linetype linetype(arcLineTypeNumber(pen.lineType));
    if (linetype.loadFailed())
        return false;
    linetype.setArc(arc);
    const C_attributes attributes = attributesOf(pen);
    const C_line_width_switch widths(ownColors);
    C_linetype_stroke stroke;
    while (linetype.nextArcPiece(attributes, stroke))
        drawStroke(display, stroke, ownColors ? penRecordOf(stroke.attributes) : pen, mode);
    return true;
}

// ---- built-in dash patterns along a polyline ----

C_polyline_dasher::C_polyline_dasher(C_display *device, const C_mplist *points)
    : device(device), points(points)
{
    for (int i = 1; i < points->count(); ++i)
        total += (*points)[i - 1].distance((*points)[i]);
}

void C_polyline_dasher::drawDashed(int minPeriods, const C_attributes *attrs, T_drawmode mode)
{
    drawPattern(4, {{false, 3}}, minPeriods, attrs, mode);
}

void C_polyline_dasher::drawDashDot(int minPeriods, const C_attributes *attrs, T_drawmode mode)
{
    drawPattern(6, {{false, 1.5}, {true, 0.2}, {false, 1.5}}, minPeriods, attrs, mode);
}

void C_polyline_dasher::drawDashDotDot(int minPeriods, const C_attributes *attrs, T_drawmode mode)
{
    drawPattern(6, {{false, 1.5}, {true, 0.2}, {false, 1.5}, {true, 0.2}, {false, 1.5}},
                minPeriods, attrs, mode);
}

// A whole number of periods, at least minPeriods, scaled to fill the polyline exactly; with no
// period at all, or more than a path may have, the polyline is drawn solid.
void C_polyline_dasher::drawPattern(double dash, const std::vector<C_step> &between,
                                    int minPeriods, const C_attributes *attrs, T_drawmode mode)
{
    double period = dash;
    for (const C_step &step : between)
        period += step.length;
    int n = 0;
    if (total / period <= maxPolylinePeriods)
        n = std::max(static_cast<int>(total / period), minPeriods);
    const double unit = n != 0 ? total / (n * period) : 0.0;
    const double fullDash = n != 0 ? dash * unit : total;
    const double halfDash = n != 0 ? fullDash / 2 : total;

    device->setColor(C_pen_record{attrs->colour, attrs->lineType, attrs->pen, attrs->layer}, mode);
    current = (*points)[0];
    nextIndex = 1;
    device->moveTo(current);
    walk(true, halfDash);
    for (int i = 1; i <= n; ++i) {
        for (const C_step &step : between)
            walk(step.draw, step.length * unit);
        walk(true, i < n ? fullDash : halfDash);
    }
    device->flush();
}

void C_polyline_dasher::walk(bool draw, double distance)
{
    while (distance > 0 && nextIndex < points->count()) {
        const C_point &target = (*points)[nextIndex];
        const double step = current.distance(target);
        if (distance < step) {
            current += (target - current) * (distance / step);
            if (draw)
                device->lineTo(current);
            break;
        }
        if (draw)
            device->lineTo(target);
        current = target;
        ++nextIndex;
        distance -= step;
    }
    if (!draw)
        device->moveTo(current);
}

