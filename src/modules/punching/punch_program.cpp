/*
 * Turns the part of a drawing inside a window into the text of a punching program and saves it in
 * the plot folder. A recursive search sorts the elements into tool hits, texts and outline pieces;
 * hits come from the tool tags that A_punch_tool sets. The outlines are copies, cut at the window,
 * grouped by pen and chained so that no move is written between touching pieces. Text and outline
 * records depend on what was written before them, so the order of writing decides which lines
 * appear.
 */
#include "modules/punching/punch_program.h"

#include "inputs/step_points.h"
#include "annotation/text.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "foundation/streams.h"
#include "inputs/flash_steps.h"
#include "platform/folders.h"
#include "settings/messages.h"
#include "settings/paths.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numbers>
#include <optional>

namespace {

constexpr int messageToolNumber = 778;
constexpr int messageProgramName = 779;
constexpr int messageCannotWrite = 780;
constexpr int messageSheetWidth = 781;
constexpr int messageSheetHeight = 782;
constexpr int messageNoPunchCircle = 783;
constexpr int messageNameWithFolder = 596;
constexpr int messageNoPlotFolder = 261;

// The search window reaches this far beyond the sheet, so that what lies on its border counts.
constexpr double windowMargin = 0.0001;
// Arcs per quarter turn for an ellipse inside the sheet and for a piece of one cut at its border.
constexpr int arcsPerQuarterWhole = 9;
constexpr int arcsPerQuarterPiece = 5;
// Squared distance within which a piece starts where the previous one ended.
constexpr double joinDistanceSquared = 1e-6;
// No pen has this number: the first outline piece always writes its tool line.
constexpr int noPen = 1000;
constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

// Formats in two passes: the first only measures, the second writes into the grown string. "WZ
// 3\n" measures 5, so the string grows by 6 to hold the closing zero byte and is then cut back to
// 5. A length of 0 or an error adds nothing.
void appendRecord(std::string &out, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The measuring pass uses up the argument list, so the second pass needs its own copy, taken
    // before the first one starts.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length > 0) {
        const size_t end = out.size();
        out.resize(end + size_t(length) + 1);
        std::vsnprintf(out.data() + end, size_t(length) + 1, format, again);
        out.resize(end + size_t(length));
    }
    va_end(again);
}

C_box boxOf(C_geometric *element)
{
    C_box box;
    element->getBox(box);
    return box;
}

// An axis circle is not an outline: without a tool tag it leaves no trace in the program.
bool isOutline(int type)
{
    return type == typeLine || type == typeArc || type == typeEllipse;
}

// The middle of the piece's curve. A full circle counts by the point opposite its start, not by
// its centre: a circle enclosing the sheet lies outside it.
C_point middleOf(C_geometric *piece)
{
    C_point middle;
    if (piece->type() == typeArc && static_cast<CARC *>(piece)->isFullCircle()) {
        // With centre (10, 10), radius 5 and start angle 0 this gives (5, 10).
        const C_arc_geometry &g = static_cast<CARC *>(piece)->getGeometry();
        return middle.setPolar(g.cp, g.rad, g.start + std::numbers::pi);
    }
    piece->significantPoint(middle);
    return middle;
}

// An outline piece joins the list; an ellipse as circular arcs with its pen and look.
void appendOutlinePiece(C_geometric *piece, int arcsPerQuarter, C_element_list &contour)
{
    // The piece changes hands here: it either joins the contour or, for an ellipse, is deleted
    // once its arcs have replaced it. A null piece is ignored.
    if (!piece)
        return;
    if (piece->type() != typeEllipse) {
        contour.append(piece);
        return;
    }
    auto *ellipse = static_cast<CELLIPSE *>(piece);
    C_element_list arcs;
    ellipse->approximateByArcs(arcsPerQuarter, arcs);
    while (C_geometric *arc = arcs.get()) {
        // The arcs need the ellipse's attributes because orderByPen sorts by pen and the pen
        // number is written as the tool.
        static_cast<CARC *>(arc)->setAttributes(ellipse->getAttributes());
        contour.append(arc);
    }
    delete piece;
}

// The pieces of the element inside the window, cut at its four edges.
void appendInnerPieces(C_geometric *element, C_element_list &edges, const C_box &window,
                       C_element_list &contour)
{
    // After the cut a piece lies on one side of the border, so testing its middle decides for the
    // whole piece. Testing an end would not do, since the ends of cut pieces lie on the border
    // itself. Rejected pieces are deleted here, as no list takes them.
    C_element_list pieces;
    element->appendPieces(edges, pieces);
    while (C_geometric *piece = pieces.get()) {
        if (window.containsPoint(middleOf(piece)))
            appendOutlinePiece(piece, arcsPerQuarterPiece, contour);
        else
            delete piece;
    }
}

// The centre alone decides whether a hit counts; a circle reaching into the window from a centre
// outside is left out. A tagged element without an axis circle shows the message, and the search
// goes on with the next element.
void collectTagged(C_geometric *element, int tool, const C_box &window, C_punch_lists &lists)
{
    C_point centre;
    if (!findPunchCircle(element, centre)) {
        C_message(messageNoPunchCircle).show();
        return;
    }
    if (window.containsPoint(centre))
        lists.hits.push_back({centre, tool});
}

void collectMembers(C_group *group, const C_box &window, C_element_list &edges,
                    C_punch_lists &lists)
{
    C_group_iterator members(group);
    while (C_geometric *element = members.next()) {
        const C_box box = boxOf(element);
        if (!box.overlaps(window))
            continue;
        // The tag is tested before the type, so a tagged group gives at most one hit and its
        // members are not searched for outlines, texts or further tools.
        if (element->getTag(punchToolTag).length() > 0) {
            collectTagged(element, punchToolOf(element), window, lists);
            continue;
        }
        const int type = element->type();
        // Groups are searched to any depth. Texts count only when wholly inside, as they cannot be
        // cut, and the list points at the drawing's own text elements. Outlines enter as copies or
        // cut pieces, which the contour list owns and its user must delete.
        if (type == typeGroup)
            collectMembers(static_cast<C_group *>(element), window, edges, lists);
        else if ((type == typeText || type == typeFieldText) && box.isInside(window))
            lists.texts.push_back(static_cast<C_text *>(element));
        else if (isOutline(type) && box.isInside(window))
            appendOutlinePiece(element->copy(), arcsPerQuarterWhole, lists.contour);
        else if (isOutline(type))
            appendInnerPieces(element, edges, window, lists.contour);
    }
}

// The four edges of the window as lines to cut at.
void appendEdges(const C_box &window, C_element_list &edges)
{
    // The corners run round the rectangle; for i = 3 the remainder leads back to corner 0 and
    // closes it. The lines are allocated here and deleted by collectPunchHits.
    const C_point corners[] = {window.min, C_point(window.max.x, window.min.y), window.max,
                               C_point(window.min.x, window.max.y)};
    for (int i = 0; i < 4; ++i)
        edges.append(new CLINE(corners[i], corners[(i + 1) % 4]));
}

// The pieces of one pen, taken out of the outline list.
void takePen(C_element_list &contour, int pen, C_element_list &taken)
{
    // The contour is emptied completely and the pieces of other pens are put back afterwards, so
    // the list is not refilled while it is still being drained.
    C_element_list rest;
    while (C_geometric *piece = contour.get())
        (static_cast<C_attr_geometric *>(piece)->getPen() == pen ? taken : rest).append(piece);
    while (C_geometric *piece = rest.get())
        contour.append(piece);
}

// The pieces as chains, one after the other. A piece the chaining does not take stands alone.
void appendChains(C_element_list &pieces, C_element_list &ordered)
{
    while (!pieces.isEmpty()) {
        const int before = pieces.count();
        C_element_list chain;
        bool error = false;
        chainElements(pieces, chain, error);
        // Each round must take at least one piece out of the list or the loop would not end. When
        // the chaining takes none, one piece is moved over by hand as a chain of its own.
        if (pieces.count() == before && chain.isEmpty())
            chain.append(pieces.get());
        while (C_geometric *piece = chain.get())
            ordered.append(piece);
    }
}

// Makes the origin the zero point: with origin (100, 50) the point (130, 70) becomes (30, 20).
C_point relative(const C_point &p, const C_point &origin)
{
    return p - origin;
}

// Writes a move to the point unless the previous piece ended there.
void moveTo(std::string &out, const C_point &p, const std::optional<C_point> &lastEnd,
            const C_point &origin)
{
    // The limit is squared, so it means a distance of 0.001: a gap of 0.0005 gives 2.5e-7 and
    // needs no move, a gap of 0.002 gives 4e-6 and gets one. Both points are still in drawing
    // coordinates here.
    if (lastEnd && lastEnd->squaredDistance(p) <= joinDistanceSquared)
        return;
    const C_point r = relative(p, origin);
    appendRecord(out, "M %.4f %.4f\n", r.x, r.y);
}

// The start angle within one turn either way, its sign kept.
double withinOneTurn(double angle)
{
    // fmod keeps the sign, so an angle of exactly minus one turn gives -0.0; adding 0.0 makes it
    // plain zero, which would otherwise print as "-0.0000".
    return std::fmod(angle, fullTurn) + 0.0;
}

void writeLine(std::string &out, const CLINE &line, std::optional<C_point> &lastEnd,
               const C_point &origin)
{
    const C_line_geometry &g = line.getGeometry();
    moveTo(out, g.p1, lastEnd, origin);
    const C_point end = relative(g.p2, origin);
    appendRecord(out, "D %.4f %.4f\n", end.x, end.y);
    lastEnd = g.p2;
}

void writeArc(std::string &out, const CARC &arc, std::optional<C_point> &lastEnd,
              const C_point &origin)
{
    const C_arc_geometry &g = arc.getGeometry();
    // A full circle is positioned by its centre, and the centre is also remembered as its end. The
    // next piece therefore needs its own move unless it starts at that centre.
    if (isFullSpan(g.span)) {
        moveTo(out, g.cp, lastEnd, origin);
        appendRecord(out, "OK %.4f\n", g.rad);
        lastEnd = g.cp;
        return;
    }
    C_point start, end;
    start.setPolar(g.cp, g.rad, g.start);
    end.setPolar(g.cp, g.rad, g.start + g.span);
    moveTo(out, start, lastEnd, origin);
    const C_point centre = relative(g.cp, origin);
    // The span keeps its sign and so carries the direction. Centre (10, 10), radius 5, start 0 and
    // span 90 degrees with origin (0, 0) give "M 15.0000 10.0000" and "OBM 0.0000 90.0000 5.0000
    // 10.0000 10.0000"; the next piece joins at (10, 15).
    appendRecord(out, "OBM %.4f %.4f %.4f %.4f %.4f\n", withinOneTurn(g.start) * degreesPerRadian,
                 g.span * degreesPerRadian, g.rad, centre.x, centre.y);
    lastEnd = end;
}

// The attributes a text block wrote last; none before the first block.
struct C_text_block_state
{
    // While this is false the other values are placeholders: changes() does not compare them, and
    // the first block writes its attributes even where they equal the defaults.
    bool written = false;
    char alignment = 0;
    double angle = 0.0;
    std::string font;
    double slant = 0.0;
    double height = 0.0;
    double width = 0.0;
    int pen = 0;
};

char alignmentLetter(uint8_t option)
{
    return option == 1 ? 'C' : option == 2 ? 'R' : 'L';
}

// Uses the same splitting as writePunchTexts, so the count fits its line index; blank lines count
// too. The view is passed by value, which leaves the caller's text unconsumed.
int lineCountOf(std::string_view text)
{
    int count = 0;
    std::string_view line;
    while (nextTextLine(text, line))
        ++count;
    return count;
}

// Remembers the new value as it reports the change, so call it once per attribute and write the
// record whenever it answers true.
template <class T>
bool changes(bool written, T &last, const T &now)
{
    if (written && last == now)
        return false;
    last = now;
    return true;
}

// The block of line i of n of the text.
void writeTextBlock(std::string &out, const C_text &text, std::string_view line, int i, int n,
                    const C_point &origin, C_text_block_state &state)
{
    const C_text_params &p = text.getParams();
    const double h = p.height, f = p.lineAdvance;
    const double lift = ((n - i - 1) * (1 + f) + f) * h;
    // The lift is turned with the text: at angle 0 it points straight up, at 90 degrees it points
    // to negative x.
    const C_point up(-lift * std::sin(p.angle), lift * std::cos(p.angle));
    const C_point position = relative(p.position, origin) + up;
    const bool written = state.written;
    appendRecord(out, "-T\n");
    appendRecord(out, "PO %.4f %.4f\n", position.x, position.y);
    if (changes(written, state.alignment, alignmentLetter(p.option)))
        appendRecord(out, "PW %c\n", state.alignment);
    if (!written)
        appendRecord(out, "PS U\n");
    if (changes(written, state.angle, p.angle * degreesPerRadian))
        appendRecord(out, "RT %.4f\n", state.angle);
    const std::string font = p.font.length() == 0 ? "Z01" : p.font.c_str();
    if (changes(written, state.font, font))
        appendRecord(out, "ZS %.8s\n", font.c_str());
    if (changes(written, state.slant, double(p.slant) * degreesPerRadian))
        appendRecord(out, "NG %.4f\n", state.slant);
    if (changes(written, state.height, h))
        appendRecord(out, "SH %.4f\n", h);
    if (changes(written, state.width, double(p.blockWidth())))
        appendRecord(out, "TL %.4f\n", state.width);
    if (changes(written, state.pen, int(text.getPen())))
        appendRecord(out, "WZ %d\n", state.pen);
    // The line is a view into the whole text and does not end with a zero byte, so its length has
    // to be passed along.
    appendRecord(out, "TX %.*s\n", int(line.size()), line.data());
    state.written = true;
}

// The stacked window between the two latest points.
// The program's name, asked until it names no folder; empty when the question is cancelled.
C_string askProgramName()
{
    for (;;) {
        C_string name = "plot";
        if (C_message(messageProgramName).inputText(name) == 2)
            return C_string("");
        if (isPlainFileName(name))
            return name;
        C_message(messageNameWithFolder).show();
    }
}

double askSheetSize(int message, double suggestion)
{
    double size = suggestion;
    C_message(message).askDouble(size);
    return size;
}

} // namespace

int punchToolOf(C_geometric *element)
{
    return element->getTag(punchToolTag).toInt();
}

// Takes the element itself or the first axis circle among a group's direct members; groups inside
// the group are not searched. When none is found, the centre stays as it was.
bool findPunchCircle(C_geometric *element, C_point &centre)
{
    if (element->type() == typeAxisCircle) {
        static_cast<CARC *>(element)->getPointByCode(centre, 1);
        return true;
    }
    if (element->type() != typeGroup)
        return false;
    C_group_iterator members(static_cast<C_group *>(element));
    while (C_geometric *member = members.next())
        if (member->type() == typeAxisCircle) {
            static_cast<CARC *>(member)->getPointByCode(centre, 1);
            return true;
        }
    return false;
}

void collectPunchHits(C_group *group, const C_box &window, C_punch_lists &lists)
{
    C_element_list edges;
    appendEdges(window, edges);
    collectMembers(group, window, edges, lists);
    // The edges serve only for cutting and are not in the lists, so they can go once the search is
    // over.
    edges.deleteAll();
}

// Takes the pens in rising order from 0 to 255 and chains within one pen only, so a chain needs no
// tool change midway. The pieces move from the contour to the ordered list, which then owns them.
void orderByPen(C_element_list &contour, C_element_list &ordered)
{
    for (int pen = 0; pen <= UINT8_MAX && !contour.isEmpty(); ++pen) {
        C_element_list pieces;
        takePen(contour, pen, pieces);
        appendChains(pieces, ordered);
    }
}

void writePunchContour(std::string &out, C_point origin, const C_element_list &ordered)
{
    int pen = noPen;
    std::optional<C_point> lastEnd;
    C_tlist_iterator<C_geometric> pieces(ordered);
    while (C_geometric *piece = pieces.next()) {
        const int piecePen = static_cast<C_attr_geometric *>(piece)->getPen();
        if (piecePen != pen) {
            appendRecord(out, "WZ %d\n", piecePen);
            pen = piecePen;
            // Forgetting the last end forces a move after each tool change, even when the new
            // piece starts where the old one stopped.
            lastEnd.reset();
        }
        if (piece->type() == typeLine)
            writeLine(out, *static_cast<CLINE *>(piece), lastEnd, origin);
        else if (piece->type() == typeArc)
            writeArc(out, *static_cast<CARC *>(piece), lastEnd, origin);
    }
}

void writePunchTexts(std::string &out, C_point origin, const std::vector<C_text *> &texts)
{
    // One state serves all texts, so a text with the same attributes as the one before writes only
    // its position and content.
    C_text_block_state state;
    for (const C_text *text : texts) {
        const std::string_view content = text->getText().c_str();
        const int n = lineCountOf(content);
        std::string_view rest = content, line;
        // A blank line writes no block but still counts in i and n, so the lines around it keep
        // their distance.
        for (int i = 0; nextTextLine(rest, line); ++i)
            if (!line.empty())
                writeTextBlock(out, *text, line, i, n, origin, state);
    }
}

// "A\nB" gives "A", then "B", then false. A line break at the very end adds no further line, while
// one in the middle of two gives an empty line. On false the line keeps its old value.
bool nextTextLine(std::string_view &rest, std::string_view &line)
{
    if (rest.empty())
        return false;
    const size_t end = rest.find('\n');
    line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return true;
}

std::string punchProgramBody(C_group *group, const C_box &window)
{
    C_box searched = window;
    searched.min -= C_point(windowMargin, windowMargin);
    searched.max += C_point(windowMargin, windowMargin);
    C_punch_lists lists;
    collectPunchHits(group, searched, lists);
    // The origin is the corner of the window as given, not of the widened one, so the margin does
    // not shift the coordinates.
    const C_point origin = window.min;
    std::string out = "-N\nX 0.0000\nY 0.0000\n";
    writePunchTexts(out, origin, lists.texts);
    out += "-K\nPR MAIN\n";
    for (const C_punch_hit &hit : lists.hits) {
        const C_point centre = relative(hit.centre, origin);
        appendRecord(out, "WZ %d\n", hit.tool);
        appendRecord(out, "PIK %.4f %.4f\n", centre.x, centre.y);
    }
    C_element_list ordered;
    orderByPen(lists.contour, ordered);
    writePunchContour(out, origin, ordered);
    // Only the outline pieces are deleted; the texts in the lists belong to the drawing.
    ordered.deleteAll();
    out += "END\n";
    return out;
}

std::string punchProgramSheet(double width, double height)
{
    std::string out = "-S\n";
    appendRecord(out, "SB %.4f\n", width);
    appendRecord(out, "SH %.4f\n", height);
    return out;
}

short A_punch_tool::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!element)
        return 1;
    flashOnCanvas(element);
    C_point centre;
    // The circle is looked for before the question, so a number is not asked for an element that
    // could not be punched.
    if (!findPunchCircle(element, centre)) {
        C_message(messageNoPunchCircle).show();
        return 1;
    }
    const int current = punchToolOf(element);
    int tool = current;
    do {
        // A number out of range asks again, starting from the stored one rather than the rejected
        // entry.
        tool = current;
        if (C_message(messageToolNumber).askInt(tool) == C_message::answerCancelled)
            return 1;
    } while (tool < 0 || tool > largestPunchTool);
    // Entering the number already stored leaves the element untouched.
    if (tool != current)
        element->setTag(punchToolTag, tool == 0 ? "" : std::to_string(tool).c_str());
    return 0;
}

short A_punch_program::DoIt(C_asm_data *data, C_point, int)
{
    const C_box window = windowOf(data);
    const C_string name = askProgramName();
    if (name.length() == 0)
        return 0;
    const C_string folder = expandPath("~plot");
    // The folder is made before the search and the size questions, so a failure ends the step
    // before the user answers them.
    if (!makeFolder(folder)) {
        C_message(messageNoPlotFolder).show();
        return messageNoPlotFolder;
    }
    const C_string path = folder + "/" + name + ".txt";
    std::string program = punchProgramBody(currentDatabase()->getRootGroup(), window);
    const double width = window.max.x - window.min.x;
    const double height = window.max.y - window.min.y;
    // The sizes offered are those of the window; changing them affects only the closing sheet
    // records, as the body has already been built from the window.
    const double sheetWidth = askSheetSize(messageSheetWidth, width);
    const double sheetHeight = askSheetSize(messageSheetHeight, height);
    program += punchProgramSheet(sheetWidth, sheetHeight);
    const auto writeAll = [&](C_outstream &file) {
        return file.write(program.data(), int(program.size()), 0) != 0;
    };
    if (saveReplacing(path.c_str(), writeAll) != T_save_result::saved) {
        C_message(1, messageCannotWrite, 2, " ", 2, path.c_str(), 0).show();
        return 1;
    }
    return 0;
}
