/*
 * Reads a VELMAR exchange file into records sorted by group, and turns these into an echo on the
 * display or into elements of the drawing. parse picks a record class by keyword, lets it read its
 * own lines and files it under its group number. placeRecords draws the echo, while insert builds
 * groups and elements; both put every point through one C_velmar_placement. Elements take colour,
 * line type and pen from the current settings, which records change as they are built and insert
 * puts back. A record whose numbers could not be read stays in its group but builds nothing.
 */
#include "modules/velmar/velmar_import.h"

#include "annotation/hatch.h"
#include "annotation/text.h"
#include "database/database.h"
#include "database/group.h"
#include "devices/display.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>

namespace {

using std::numbers::pi;

constexpr int messageUnknownKeyword = 1012;
constexpr int messageUnknownStyle = 1013;
constexpr int messageCannotOpen = 1014;
constexpr int messageLinkError = 1026;

// Text blocks run 40 characters a line, skip blocks and index lines 4 numbers a line.
constexpr int textBlockWidth = 40;
// readIndexLines spells out four numbers in its sscanf format, so a change here needs a change
// there.
constexpr int numbersPerLine = 4;

int linesFor(int count, int perLine)
{
    // A started line counts as a whole one: 80 characters at 40 a line give 2 lines, 85 give 3.
    // Zero and negative counts give 0.
    return count <= 0 ? 0 : count / perLine + (count % perLine != 0);
}

// The decimal integer the columns begin with (blanks first, then a sign), false when they hold
// none. The value wraps to the field's width as the original 16- and 32-bit fields did.
template <class Field> void readColumns(const std::string &line, size_t first, size_t width,
                                        Field &field)
{
    // A line too short for the field leaves it as it was, as do blank columns. Since parse uses
    // one header for the whole file, the value of the record before then stays in force.
    if (first >= line.size())
        return;
    const std::string columns = line.substr(first, width);
    size_t at = columns.find_first_not_of(" \t");
    if (at == std::string::npos)
        return;
    // std::from_chars takes a minus sign but stops at a plus, so the plus is stepped over by hand.
    if (columns[at] == '+')
        ++at;
    long long value = 0;
    const char *begin = columns.data() + at;
    if (std::from_chars(begin, columns.data() + columns.size(), value).ptr == begin)
        return;
    // In a signed 16-bit field 65535 becomes -1. Text after the digits is ignored, so "12ab" gives
    // 12.
    field = static_cast<Field>(value);
}

// The keyword of a record line: its text up to the first blank or tab.
std::string recordKeyword(const std::string &line)
{
    return line.substr(0, line.find_first_of(" \t"));
}

// A text block's lines without their count line: each line's first character dropped, 40
// characters of every line but the last and the rest of the last, cut to count characters. A
// file ending early keeps what was read.
std::string readTextLines(C_velmar_lines &lines, int count)
{
    std::string text, line;
    // A damaged count of no characters or fewer reads no lines.
    if (count <= 0)
        return text;
    // A count of 85 takes three lines: 40 characters from each of the first two, then the whole
    // third, which the cut below trims to 5.
    const int lineCount = linesFor(count, textBlockWidth);
    for (int i = 0; i < lineCount && lines.next(line); ++i) {
        // substr(1) throws on an empty string, so an empty line is taken as an empty piece. Short
        // lines are not padded, and the text may end up shorter than count.
        const std::string piece = line.empty() ? std::string() : line.substr(1);
        text += i + 1 < lineCount ? piece.substr(0, textBlockWidth) : piece;
    }
    if (static_cast<int>(text.size()) > count)
        text.resize(static_cast<size_t>(count));
    return text;
}

// A count line; 0 when it holds no number or the file has ended.
int readCount(C_velmar_lines &lines)
{
    std::string line;
    int count = 0;
    if (lines.next(line))
        std::sscanf(line.c_str(), "%d", &count);
    return count;
}

// Reads the block's own count line first: 9 numbers at 4 a line then pass over three more lines.
// The loop body is empty because next does the reading.
void skipBlock(C_velmar_lines &lines)
{
    std::string line;
    const int lineCount = linesFor(readCount(lines), numbersPerLine);
    for (int i = 0; i < lineCount && lines.next(line); ++i) {
    }
}

C_string cString(const std::string &text)
{
    return C_string(text.c_str());
}

// Takes the same pen record and last argument as the segment in VM_Line::drawEcho, so that lines
// and arcs of one symbol echo alike. Without a main display nothing is drawn.
void drawEchoArc(const C_arc_geometry &arc)
{
    if (C_display *display = mainDisplay())
        display->arc(arc, C_pen_record{0, 0, 1, 1}, 2);
}

double angleOf(const C_velmar_placement &placement)
{
    return placement.matrix ? placement.matrix->rotationAngle() : 0.0;
}

} // namespace

bool C_velmar_lines::next(std::string &line)
{
    if (!std::getline(in, line))
        return false;
    // The file is opened in binary mode, so a line ended by carriage return and line feed still
    // carries the carriage return here.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Counted only after a successful read. VM_HatchWithIslands::readData relies on this: an
    // unchanged count tells it that the file has ended.
    ++lineCount;
    return true;
}

// Offsets count from 0 and follow the five characters of a keyword such as @LINE. Each field
// starts where the one before ends (5 + 6 = 11, 11 + 3 = 14), so a changed width shifts all fields
// after it.
void C_velmar_header::parseColumns(const std::string &line)
{
    readColumns(line, 5, 6, valueA);
    readColumns(line, 11, 3, style);
    readColumns(line, 14, 1, valueC);
    readColumns(line, 15, 4, colour);
    readColumns(line, 19, 4, valueE);
    readColumns(line, 23, 2, valueF);
    readColumns(line, 25, 10, groupNumber);
    readColumns(line, 35, 10, entityNumber);
    readColumns(line, 45, 1, valueI);
}

// Scales about the file's origin first, then moves. With factor 100 and no matrix, (1, 2) placed
// at (10, 10) becomes (110, 210). With a matrix the point at is ignored, so the matrix has to hold
// the move as well as the turn.
C_point C_velmar_placement::place(const C_point &p) const
{
    const C_point scaled(p.x * factor, p.y * factor);
    return matrix ? matrix->transform(scaled) : scaled + at;
}

namespace {

// A null element is what makeGeom returns for a record that is incomplete or builds nothing; it is
// passed over, so callers need no check of their own.
void linkAndDraw(C_geometric *element, C_group *target)
{
    if (!element)
        return;
    element->link(target);
    if (C_display *display = mainDisplay())
        element->draw(display, 0);
}

} // namespace

// ---- the base record ----

void VM_Entitie::drawEcho(const C_velmar_placement &) {}

C_geometric *VM_Entitie::makeGeom(const C_velmar_placement &)
{
    std::cout << "VM_Entitie::makeGeom : shouldn't be called !!" << std::endl;
    return nullptr;
}

void VM_Entitie::out(const C_velmar_placement &, C_group *, C_velmar_import &) {}

void VM_Entitie::readData(C_velmar_lines &) {}

// Writes to the current settings instead of to an element, so it has to run before the element is
// constructed. Only insert saves and restores these settings; another caller of makeGeom must do
// so itself.
void VM_Entitie::applyAttributes() const
{
    int lineType = 0, pen = 0;
    velmarLineStyle(header.style, lineType, pen, header.entityNumber);
    C_defaults &s = settings();
    s.setCurrentColor(static_cast<uint8_t>(header.colour & 0xFF));
    s.setCurrentLineType(static_cast<uint8_t>(lineType));
    s.setCurrentPen(static_cast<uint8_t>(pen));
}

// Hands over both numbers or neither. The line is used up even when it fails, so later reads stay
// in step with the file. A failure clears whole, and no later success sets it again, so one bad
// line keeps the entire record from being built.
bool VM_Entitie::readPair(C_velmar_lines &lines, double &first, double &second)
{
    std::string line;
    double x = 0.0, y = 0.0;
    // sscanf also accepts "nan" and "inf" for %lf, and the finite test keeps these out of the
    // geometry.
    if (lines.next(line) && std::sscanf(line.c_str(), "%lf %lf", &x, &y) == 2 &&
        std::isfinite(x) && std::isfinite(y)) {
        first = x;
        second = y;
        return true;
    }
    whole = false;
    return false;
}

// Works as readPair does, for a line with one number: value changes only on success, and a failure
// marks the record as incomplete.
bool VM_Entitie::readValue(C_velmar_lines &lines, double &value)
{
    std::string line;
    double v = 0.0;
    if (lines.next(line) && std::sscanf(line.c_str(), "%lf", &v) == 1 && std::isfinite(v)) {
        value = v;
        return true;
    }
    whole = false;
    return false;
}

// ---- lines, arcs, circles ----

void VM_Element::out(const C_velmar_placement &placement, C_group *target, C_velmar_import &)
{
    linkAndDraw(makeGeom(placement), target);
}

void VM_Line::readData(C_velmar_lines &lines)
{
    readPoint(lines, start);
    readPoint(lines, end);
}

void VM_Line::drawEcho(const C_velmar_placement &placement)
{
    if (C_display *display = mainDisplay(); display && whole)
        display->segment(C_line_geometry(placement.place(start), placement.place(end)),
                         C_pen_record{0, 0, 1, 1}, 2);
}

C_geometric *VM_Line::makeGeom(const C_velmar_placement &placement)
{
    if (!whole)
        return nullptr;
    applyAttributes();
    return new CLINE(placement.place(start), placement.place(end));
}

void VM_Arc::readData(C_velmar_lines &lines)
{
    readPoint(lines, start);
    readPoint(lines, end);
    readPoint(lines, centre);
    readValue(lines, radius);
}

// The sign of the radius carries the direction of the arc. A radius of -5 from P to Q becomes 5
// from Q to P. Afterwards the radius is no longer negative, so a second call changes nothing, and
// both drawEcho and makeGeom may call it in whatever order.
void VM_Arc::normalise()
{
    if (radius >= 0.0)
        return;
    std::swap(start, end);
    radius = -radius;
}

void VM_Arc::drawEcho(const C_velmar_placement &placement)
{
    if (!whole)
        return;
    normalise();
    const C_point c = placement.place(centre);
    // The angles are taken between placed points, so the turn of the symbol is already in them.
    const double first = c.angleTo(placement.place(start));
    double span = c.angleTo(placement.place(end)) - first;
    // An arc may cross the direction where angles jump. From 3.0 to -3.0 the difference is -6.0,
    // and adding a full turn gives the true span of about 0.28.
    if (span < 0.0)
        span += 2 * pi;
    // place scales points only, so a length such as the radius needs the factor applied
    // separately.
    drawEchoArc(C_arc_geometry(c, placement.factor * radius, first, span));
}

C_geometric *VM_Arc::makeGeom(const C_velmar_placement &placement)
{
    if (!whole)
        return nullptr;
    normalise();
    applyAttributes();
    // The element's size follows from the three placed points; of the radius only the sign matters
    // here, through normalise.
    return new CARC(placement.place(centre), placement.place(start), placement.place(end));
}

void VM_Circle::readData(C_velmar_lines &lines)
{
    readPoint(lines, centre);
    readValue(lines, radius);
}

void VM_Circle::drawEcho(const C_velmar_placement &placement)
{
    if (whole)
        drawEchoArc(C_arc_geometry(placement.place(centre), placement.factor * radius, 0.0, 2 * pi));
}

C_geometric *VM_Circle::makeGeom(const C_velmar_placement &placement)
{
    if (!whole)
        return nullptr;
    applyAttributes();
    // With no points on the rim to place, the radius has to be scaled by hand, as in the echo.
    return new CARC(placement.place(centre), placement.factor * radius);
}

// ---- ellipses ----

void VM_Ellipse::readData(C_velmar_lines &lines)
{
    readPoint(lines, centre);
    readPair(lines, a, b);
    readValue(lines, rotation);
}

C_geometric *VM_Ellipse::makeGeom(const C_velmar_placement &)
{
    std::cout << "VM_Ellipse::makeGeom : not implemented yet" << std::endl;
    return nullptr;
}

// The full ellipse is built here rather than by makeGeom, so a hatch never takes it as boundary.
// It turns with the rest of the symbol; it is shown at the next redraw.
void VM_Ellipse::out(const C_velmar_placement &placement, C_group *target, C_velmar_import &)
{
    if (!whole)
        return;
    applyAttributes();
    std::cout << "VM_Ellipse::out " << std::endl;
    const C_ellipse_geometry geometry(placement.place(centre), placement.factor * a,
                                      placement.factor * b, rotation + angleOf(placement), 0.0,
                                      2 * pi);
    (new CELLIPSE(geometry))->link(target);
}

void VM_EllipticArc::readData(C_velmar_lines &lines)
{
    readPoint(lines, start);
    readPoint(lines, end);
    readPoint(lines, centre);
    readPair(lines, a, b);
    readValue(lines, rotation);
}

// Unlike the other records, this one is built in scaled file coordinates around the file's origin,
// and the finished element is then moved and turned as a whole.
C_geometric *VM_EllipticArc::makeGeom(const C_velmar_placement &placement)
{
    if (!whole)
        return nullptr;
    applyAttributes();
    // These angles come from the unscaled points, which is enough because one factor for x and y
    // leaves directions unchanged.
    const double a1 = centre.angleTo(start);
    double a2 = centre.angleTo(end);
    // The arc runs from start to end with growing angle. With a1 = 3.0 and a2 = -2.0 the end
    // becomes about 4.28 and the middle about 3.64; without the added turn the middle would fall
    // on the other side.
    if (a2 < a1)
        a2 += 2 * pi;
    const double mid = a1 + (a2 - a1) / 2;
    const double f = placement.factor;
    C_ellipse_arc_record record;
    record.cp = C_point(centre.x * f, centre.y * f);
    record.a = f * a;
    record.b = f * b;
    record.ang = rotation * pi / 180;
    record.startPoint = C_point(start.x * f, start.y * f);
    record.endPoint = C_point(end.x * f, end.y * f);
    record.throughPoint = record.cp + C_point(record.a * std::cos(mid), record.a * std::sin(mid));
    auto *arc = new CELLIPSE(record);
    C_matrix move;
    // Without a matrix a plain shift by the insertion point stands in, which matches what place
    // does for the other records.
    arc->transform(placement.matrix ? *placement.matrix : move.setTranslation(placement.at));
    return arc;
}

// ---- points ----

void VM_Point::readData(C_velmar_lines &lines)
{
    readPoint(lines, point);
}

// No element comes from a point record. The null result makes callers skip it, and a group holding
// nothing else is removed again by VM_Group::out.
C_geometric *VM_Point::makeGeom(const C_velmar_placement &)
{
    std::cout << "VM_Point::makeGeom : not implemented yet" << std::endl;
    return nullptr;
}

void VM_RefPoint::readData(C_velmar_lines &lines)
{
    readPoint(lines, point);
    readValue(lines, value);
}

C_geometric *VM_RefPoint::makeGeom(const C_velmar_placement &)
{
    std::cout << "VM_RefPoint::makeGeom : not implemented yet" << std::endl;
    return nullptr;
}

// ---- texts ----

void VM_Text::readData(C_velmar_lines &lines)
{
    readPoint(lines, position);
    readPair(lines, angle, height);
    std::string line;
    int unused = 0, count = 0;
    // The character count is the second number: "3 85" announces 85 characters. If the line is
    // missing or has one number only, count stays 0 and the text is empty, but the record still
    // counts as whole.
    if (lines.next(line))
        std::sscanf(line.c_str(), "%d %d", &unused, &count);
    text = readTextLines(lines, count);
}

// The text keeps its height at every drawing scale. Placed with a matrix it takes the symbol's
// turn as its angle: the unit of the file's own text angle is not known, so it is used only for
// a placement without a turn.
C_geometric *VM_Text::makeGeom(const C_velmar_placement &placement)
{
    if (!whole)
        return nullptr;
    applyAttributes();
    // This is a copy, so the user's text settings stay as they are. Parameters not set below keep
    // the user's current values.
    C_text_params params = *settings().getTextParams();
    // The offset is taken off in file units, before placing, so it is scaled and turned along with
    // the position. For a height of 2 it is 0.35 to the left and 3 down.
    params.position = placement.place(position - C_point(0.175 * height, 1.5 * height));
    params.angle = placement.matrix ? placement.matrix->rotationAngle() : angle;
    params.slant = 0.0f;
    params.height = static_cast<float>(height);
    params.widthFactor = 0.7f;
    params.charAdvance = 0.4f;
    params.lineAdvance = 1.0f;
    params.option = 0;
    params.text = cString(text);
    // Comes last because the measuring needs the text and the sizes set above.
    params.measureAsOneLine();
    return new C_text(params);
}

// ---- hatches ----

void VM_Hatch::readHatchLines(C_velmar_lines &lines)
{
    // These two numbers are dropped, yet their line must be read to reach the next one. If it
    // cannot be read, the hatch is marked incomplete all the same.
    double unused1 = 0.0, unused2 = 0.0;
    readPair(lines, unused1, unused2);
    // The file gives the angle in degrees, so 90 becomes about 1.571. It is converted only after a
    // successful read, which keeps a default from being converted.
    if (readPair(lines, angle, distance))
        angle *= pi / 180;
}

// Appends to indices and returns how many it added. count bounds this call, while limit bounds the
// whole list, over several calls too. With a count of 6, four numbers come from the first line and
// two from the second, even if that holds more.
int VM_Hatch::readIndexLines(C_velmar_lines &lines, int count, size_t limit)
{
    std::string line;
    int taken = 0;
    const int lineCount = linesFor(count, numbersPerLine);
    for (int i = 0; i < lineCount && lines.next(line); ++i) {
        int values[numbersPerLine];
        // An empty line makes sscanf return a negative value; the loop below then takes nothing,
        // so unset entries of values are not used.
        const int read = std::sscanf(line.c_str(), "%d %d %d %d", &values[0], &values[1],
                                     &values[2], &values[3]);
        for (int j = 0; j < read && taken < count && indices.size() < limit; ++j, ++taken)
            indices.push_back(values[j]);
    }
    return taken;
}

void VM_Hatch::readData(C_velmar_lines &lines)
{
    readHatchLines(lines);
    const int count = readCount(lines);
    // A negative count is raised to 0 before the cast, as it would otherwise turn into a huge
    // limit.
    readIndexLines(lines, count, static_cast<size_t>(std::max(count, 0)));
}

C_geometric *VM_Hatch::makeGeom(const C_velmar_placement &)
{
    std::cout << "VM_Hatch::makeGeom : shouldn't be called" << std::endl;
    return nullptr;
}

// A hatch whose indices name nothing that builds an element has no boundary and is left out.
void VM_Hatch::out(const C_velmar_placement &placement, C_group *target,
                   C_velmar_import &import)
{
    if (!whole)
        return;
    int lineType = 0, pen = 0;
    velmarLineStyle(header.style, lineType, pen, header.entityNumber);
    // The hatch gets its line style through its parameters rather than through applyAttributes.
    // Line type 3 is replaced by 2 here, so style 4, which gives type 3 for lines, hatches with
    // type 2.
    C_hatch_params params(1, static_cast<uint8_t>(lineType == 3 ? 2 : lineType),
                          static_cast<uint8_t>(pen), 0);
    params.distance = placement.factor * distance;
    params.angle = angle;
    C_element_list boundary;
    // Each index makes new elements for the boundary, apart from those the named records put into
    // the drawing themselves. The records may stand after the hatch in the file, since nothing is
    // built until parsing is over.
    for (int index : indices)
        import.buildRecordsNamed(index, placement, boundary);
    if (boundary.isEmpty())
        return;
    linkAndDraw(new C_hatch(params, boundary, false), target);
    boundary.clear();
}

void VM_HatchWithIslands::readData(C_velmar_lines &lines)
{
    readHatchLines(lines);
    std::string line;
    int contours = 0, total = 0;
    if (lines.next(line))
        std::sscanf(line.c_str(), "%d %d", &contours, &total);
    // The total holds for all contours together. With a total of 10 and two contours announcing 6
    // each, the first gets 6 indices and the second 4.
    const size_t limit = static_cast<size_t>(std::max(total, 0));
    for (int j = 0; j < contours; ++j) {
        // readCount returns 0 for an empty contour and at the end of the file alike; only the line
        // count tells them apart. This also ends the loop early when a damaged file announces far
        // too many contours.
        const int lineBefore = lines.count();
        const int count = readCount(lines);
        if (lines.count() == lineBefore)
            break; // the file has ended
        // Stores the number really taken, not the number announced, so the sums of these counts
        // give the place in indices where each contour starts.
        contourCounts.push_back(readIndexLines(lines, count, limit));
    }
}

C_geometric *VM_HatchWithIslands::makeGeom(const C_velmar_placement &)
{
    std::cout << "VM_HatchWithIslands::makeGeom : shouldn't be called" << std::endl;
    return nullptr;
}

// ---- attributes ----

void VM_Attribute::readData(C_velmar_lines &lines)
{
    text = readTextLines(lines, readCount(lines));
}

// An attribute only writes to a group in out, so a hatch index naming one adds nothing to the
// boundary.
C_geometric *VM_Attribute::makeGeom(const C_velmar_placement &)
{
    return nullptr;
}

void VM_AttrName::out(const C_velmar_placement &, C_group *target, C_velmar_import &import)
{
    // When the whole file makes up one entity, its name belongs on the group around everything,
    // otherwise on the group the record came in. insert creates the outer group before any record
    // is put out, so the pointer is set by then.
    C_group *named = import.isSingleEntity() ? import.getOuterGroup() : target;
    named->setName(cString(text));
}

void VM_AttrTag::out(const C_velmar_placement &, C_group *target, C_velmar_import &import)
{
    const C_string value = cString(velmarTagPrefix + text);
    if (import.isSingleEntity()) {
        import.getOuterGroup()->setTag("ST", value);
        import.getOuterGroup()->setTag(velmarTagName, value);
    } else {
        target->setTag("ST", value);
    }
    // The record's own group gets this tag in either case, so in a single entity both the inner
    // and the outer group can be found by it, while "ST" is set on the outer one only.
    target->setTag(velmarTagName, value);
}

// ---- groups ----

void VM_Group::drawEcho(const C_velmar_placement &placement)
{
    for (const auto &record : records)
        record->drawEcho(placement);
}

void VM_Group::out(const C_velmar_placement &placement, C_group *parent, C_velmar_import &import)
{
    auto *group = new C_group;
    C_database *database = currentDatabase();
    // A group at the top level is entered through the database, one inside the outer group is just
    // linked to its parent.
    if (database && parent == database->getHotGroup())
        database->add(group);
    else
        group->link(parent);
    for (const auto &record : records)
        record->out(placement, group, import);
    // Records that are incomplete or build no element can leave the group empty; it is then
    // deleted, together with any name or tag just set on it. Otherwise the box is computed now,
    // once all members are in.
    if (group->isEmpty())
        delete group;
    else
        group->recomputeBox();
}

// ---- the import ----

std::unique_ptr<C_velmar_import> C_velmar_import::read(const char *path)
{
    // The result is not null even if the file cannot be opened: the caller then gets an import
    // without records, and loaded is not set to true.
    auto import = std::make_unique<C_velmar_import>();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        C_message(2, path, 2, " ", 1, messageCannotOpen, 0).show();
        return import;
    }
    import->parse(in);
    import->loaded = true;
    return import;
}

// Besides choosing the class it counts the names and tags, from which insert later tells a single
// entity. Null means the keyword has no record class, and parse deals with it.
std::unique_ptr<VM_Entitie> C_velmar_import::makeRecord(const std::string &keyword,
                                                        const C_velmar_header &header)
{
    if (keyword == "@LINE")
        return std::make_unique<VM_Line>(header);
    if (keyword == "@CIRA")
        return std::make_unique<VM_Arc>(header);
    if (keyword == "@CIRC")
        return std::make_unique<VM_Circle>(header);
    if (keyword == "@ELIP")
        return std::make_unique<VM_Ellipse>(header);
    if (keyword == "@ELIA")
        return std::make_unique<VM_EllipticArc>(header);
    if (keyword == "@POIN")
        return std::make_unique<VM_Point>(header);
    if (keyword == "@REFP")
        return std::make_unique<VM_RefPoint>(header);
    if (keyword == "@TEXT")
        return std::make_unique<VM_Text>(header);
    if (keyword == "@CHAT")
        return std::make_unique<VM_Hatch>(header);
    if (keyword == "@CHTI")
        return std::make_unique<VM_HatchWithIslands>(header);
    if (keyword == "@ATTR") {
        ++attrNameCount;
        return std::make_unique<VM_AttrName>(header);
    }
    if (keyword == "@ATTS") {
        ++attrTagCount;
        return std::make_unique<VM_AttrTag>(header);
    }
    if (keyword == "@ATTU")
        return std::make_unique<VM_AttrSkipped>(header);
    return nullptr;
}

// groups keeps the order of first appearance, which is also the order of drawing; groupIndex only
// speeds up the search. Its plain pointers remain good when the vector grows, because the groups
// themselves are held by unique_ptr and do not move.
VM_Group &C_velmar_import::findGroup(int32_t groupNumber)
{
    if (auto found = groupIndex.find(groupNumber); found != groupIndex.end())
        return *found->second;
    groups.push_back(std::make_unique<VM_Group>(groupNumber));
    groupIndex[groupNumber] = groups.back().get();
    return *groups.back();
}

int C_velmar_import::parse(std::istream &in)
{
    outerGroupNumber = attrNameCount = attrTagCount = 0;
    outerGroup = nullptr;
    singleEntity = false;
    C_velmar_header header;
    C_velmar_lines lines(in);
    std::string line;
    while (lines.next(line)) {
        // Data lines that no record has read are passed over here, so after a damaged record
        // reading picks up again at the next keyword.
        if (line.empty() || line[0] != '@')
            continue;
        header.parseColumns(line);
        const std::string keyword = recordKeyword(line);
        if (auto record = makeRecord(keyword, header)) {
            record->readData(lines);
            findGroup(header.groupNumber).records.push_back(std::move(record));
        } else if (keyword == "@FORE" || keyword == "@GRUE") {
            skipBlock(lines);
        } else if (keyword == "@OGRU") {
            skipBlock(lines);
            // The header's entity number names the group whose members go directly into the outer
            // group. If several such records occur, the last one counts.
            outerGroupNumber = header.entityNumber;
        } else if (keyword == "@GRUA") {
            lines.next(line);
        } else if (keyword == "@ENDE") {
            break;
        } else {
            const int number = lines.count();
            std::cout << "Velmar-Entity " << keyword << " in Zeile " << number
                      << " wird nicht ausgew." << std::endl;
            const std::string detail = " " + std::to_string(number) + "," + keyword;
            C_message(1, messageUnknownKeyword, 2, detail.c_str(), 0).show();
        }
    }
    return 0;
}

// The factor is the inverse of the drawing scale: a scale of 0.02 gives 50. A scale of 0 would
// divide by zero and is treated as 1.
C_velmar_placement C_velmar_import::placementAt(const C_point &at, const C_matrix *matrix) const
{
    const double scale = settings().getScale();
    return {at, matrix, scale != 0.0 ? 1.0 / scale : 1.0};
}

// Draws the echo only; the database and the current settings are not changed, so it can be called
// again for every new position.
void C_velmar_import::placeRecords(const C_point &at, const C_matrix *matrix)
{
    const C_velmar_placement placement = placementAt(at, matrix);
    for (const auto &group : groups)
        group->drawEcho(placement);
}

// Searches all groups and does not stop at the first match, as several records may bear the same
// number. The caller's list is added to, not emptied first.
void C_velmar_import::buildRecordsNamed(int index, const C_velmar_placement &placement,
                                        C_element_list &out)
{
    for (const auto &group : groups)
        for (const auto &record : group->records)
            if (record->header.entityNumber == index)
                if (C_geometric *element = record->makeGeom(placement))
                    out.append(element);
}

void C_velmar_import::insert(const C_point &at, const C_matrix *matrix)
{
    C_database *database = currentDatabase();
    if (!database)
        return;
    C_defaults &s = settings();
    // Each record built below overwrites these three settings, so they are saved here and put back
    // at the end. An early return in between would leave the user with the symbol's last colour,
    // pen and line type.
    const uint8_t colour = s.getCurrentColor(), pen = s.getCurrentPen(),
                  lineType = s.getCurrentLineType();
    const C_velmar_placement placement = placementAt(at, matrix);
    // Has to be settled before any record is put out, because name and tag records ask for it to
    // choose their group. It takes more than one group with exactly one name and one tag in the
    // whole file.
    singleEntity = groups.size() > 1 && attrNameCount == 1 && attrTagCount == 1;
    if (outerGroupNumber != 0 || singleEntity) {
        outerGroup = new C_group;
        database->add(outerGroup);
        for (const auto &group : groups) {
            // With outer group 7, the records of group 7 become direct members of the outer group,
            // while group 8 becomes a group inside it.
            if (group->groupNumber != outerGroupNumber)
                group->out(placement, outerGroup, *this);
            else
                for (const auto &record : group->records)
                    record->out(placement, outerGroup, *this);
        }
        outerGroup->recomputeBox();
    } else {
        for (const auto &group : groups)
            group->out(placement, database->getHotGroup(), *this);
    }
    s.setCurrentColor(colour);
    s.setCurrentPen(pen);
    s.setCurrentLineType(lineType);
}

// Turns a style number into a line type and a pen; only the low byte counts, so 260 is read as 4
// and gives line type 3 with the thin pen. The pens themselves come from the settings.
void velmarLineStyle(int style, int &lineType, int &pen, int entityNumber)
{
    struct Row
    {
        int lineType;
        bool thick;
    };
    static constexpr Row table[] = {
        {0, true},  {0, true},  {0, false}, {0, true}, {3, false}, {1, true},
        {1, false}, {2, false}, {2, false}, {2, true}, {61, false}, {2, false},
    };
    const int code = style & 0xFF;
    const C_defaults &s = settings();
    // Codes 0 and 3 have rows merely to keep the table's index equal to the code. They count as
    // unknown, like everything above 11: a message names entity and code, and line type 0 with the
    // thick pen is used.
    const bool known = code >= 1 && code <= 11 && code != 3;
    if (!known) {
        const std::string detail = " " + std::to_string(entityNumber) + "," + std::to_string(code);
        C_message(1, messageUnknownStyle, 2, detail.c_str(), 0).show();
    }
    const Row row = known ? table[code] : Row{0, true};
    lineType = row.lineType;
    pen = row.thick ? s.getVelmarThickPen() : s.getVelmarThinPen();
}

// Codes -1 to -11 map to messages 1015 to 1025, so -3 shows 1017. Code -9 is dropped silently. Any
// other code, 0 and positive ones included, goes to the console and shows the general message
// 1026.
void velmarShowError(int code)
{
    if (code == -9)
        return;
    if (code >= -11 && code <= -1) {
        C_message(1014 - code).show();
        return;
    }
    std::cout << "Velmar Fehler Nr. " << code << std::endl;
    C_message(messageLinkError).show();
}
