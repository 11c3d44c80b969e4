/*
 * Builds a tool path from pieces that each join the running end point, shows it on a display and
 * writes it as text lines in machine coordinates. insert hands the shared end point to the piece's
 * swap, which turns the piece to start there and moves the point on; print later relies on that
 * orientation. takeFirst leaves the end point alone, so the caller has to set it back from the
 * removed piece's firstPoint. write saves the file first, then erases the pieces and only then
 * clears the list.
 */
#include "devices/nctop_list.h"

#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

constexpr int messageNotWritable = 594;
constexpr int crossPixels = 5;

std::unique_ptr<C_nctop_list> instance;

// Sets the settings switch that draws with line widths while it lives, then puts it back.
class C_line_widths_shown
{
public:
    // The old state is read in the initialiser, before the body changes the switch; otherwise the
    // destructor would put back the new state.
    explicit C_line_widths_shown(bool on) : before(settings().getShowLineWidths() != 0)
    {
        set(on);
    }
    ~C_line_widths_shown() { set(before); }
    C_line_widths_shown(const C_line_widths_shown &) = delete;
    C_line_widths_shown &operator=(const C_line_widths_shown &) = delete;

private:
    static void set(bool on)
    {
        if (on)
            settings().setShowLineWidths();
        else
            settings().clearShowLineWidths();
    }
    bool before;
};

// "X Y 0.0000" of a machine point, four decimals.
std::string coordinates(const C_point &p)
{
    // Large enough for any double: two numbers of at most 315 characters each, two blanks,
    // "0.0000" and the final zero come to 639.
    char text[1024];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f", p.x, p.y, 0.0);
    return text;
}

// One line of the file: the code and the points, blank-separated, then a line feed.
void printPoints(C_outstream &file, const char *code, std::initializer_list<C_point> points)
{
    std::string line = code;
    // The code already ends in a blank, so the first point gets none: "1 " and two points give "1
    // 0.0000 0.0000 0.0000 10.0000 0.0000 0.0000".
    const char *separator = "";
    for (const C_point &p : points) {
        line += separator + coordinates(p);
        separator = " ";
    }
    file.writeLine(line.c_str(), 0);
}

// A null display is skipped here, so a path can be written and cleared without one.
void drawOn(C_nctop_geometric &piece, C_display *display, T_drawmode mode)
{
    if (display)
        piece.draw(display, mode);
}

} // namespace

// ---- Pieces

C_nctop_geometric::C_nctop_geometric()
{
    attributes.pen = 3;
}

void C_nctop_geometric::setSavedAttributes(const C_attributes &look)
{
    savedAttributes = look;
    restore = 1;
}

// The arms are converted from pixels to world units, so the cross keeps its size on the screen: at
// a scale of 2 pixels per unit, d is 2.5. A scale that is zero, negative, infinite or not a number
// draws nothing. The display must not be null.
void C_nctop_geometric::drawCross(C_display *display, const C_point &p, T_drawmode mode)
{
    const double scale = display->pixelScale();
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    const double d = crossPixels / scale;
    display->segment(C_line_geometry({p.x + d, p.y + d}, {p.x - d, p.y - d}), pen(), mode);
    display->segment(C_line_geometry({p.x + d, p.y - d}, {p.x - d, p.y + d}), pen(), mode);
}

int C_nctop_point::swap(C_point &)
{
    return 1;
}

void C_nctop_point::draw(C_display *display, T_drawmode mode)
{
    drawCross(display, point, mode);
}

void C_nctop_point::print(C_outstream &, const C_nc_frame &) {}

C_point C_nctop_point::firstPoint()
{
    return {0.0, 0.0};
}

// The line (0, 0) to (10, 0) met at (10, 0) has its ends exchanged, and the path goes on from (0,
// 0). In both cases p1 is the start afterwards, which firstPoint and the printed order depend on.
int C_nctop_line::swap(C_point &end)
{
    if (line.p1 == end) {
        end = line.p2;
        return 1;
    }
    if (line.p2 == end) {
        std::swap(line.p1, line.p2);
        end = line.p2;
        return 1;
    }
    return 0;
}

void C_nctop_line::draw(C_display *display, T_drawmode mode)
{
    display->segment(line, pen(), mode);
}

void C_nctop_line::print(C_outstream &file, const C_nc_frame &frame)
{
    printLine(file, frame, "1 ");
}

C_point C_nctop_line::firstPoint()
{
    return line.p1;
}

void C_nctop_line::printLine(C_outstream &file, const C_nc_frame &frame, const char *code) const
{
    printPoints(file, code, {frame.map(line.p1), frame.map(line.p2)});
}

void C_nctop_move::draw(C_display *display, T_drawmode mode)
{
    C_nctop_line::draw(display, mode);
    // swap has put the start into p1, so the cross marks where the move sets off.
    drawCross(display, line.p1, mode);
}

void C_nctop_move::print(C_outstream &file, const C_nc_frame &frame)
{
    printLine(file, frame, "0 ");
}

C_point C_nctop_arc::pointAt(double angle) const
{
    return {arc.cp.x + arc.rad * std::cos(angle), arc.cp.y + arc.rad * std::sin(angle)};
}

// Both ends are computed before anything changes. The start is tested first, so a closed arc that
// matches at both ends keeps its sense.
int C_nctop_arc::swap(C_point &end)
{
    const C_point p = pointAt(arc.start);
    const C_point q = pointAt(arc.start + arc.span);
    if (p == end) {
        clockwise = arc.span <= 0.0;
        end = q;
        return 1;
    }
    if (q == end) {
        // The sense must be taken before the span changes sign. A quarter arc from 0 with span
        // pi/2, met at its far end, becomes start pi/2 with span -pi/2 and counts as clockwise.
        clockwise = arc.span > 0.0;
        arc.start = lineAngle(arc.cp, q);
        arc.span = -arc.span;
        end = p;
        return 2;
    }
    return 0;
}

void C_nctop_arc::draw(C_display *display, T_drawmode mode)
{
    display->arc(arc, pen(), mode);
}

// The points are worked out from the mapped centre and the scaled radius. With reference (10, 20)
// and scale 2, a centre of (15, 20) and radius 5 become (10, 0) and 10, so angle 0 lies at (20,
// 0).
void C_nctop_arc::print(C_outstream &file, const C_nc_frame &frame)
{
    const C_point centre = frame.map(arc.cp);
    const double radius = arc.rad * frame.scale;
    const auto at = [&](double angle) {
        return C_point(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    };
    printPoints(file, clockwise ? "2 " : "3 ", {centre, at(arc.start), at(arc.start + arc.span)});
}

C_point C_nctop_arc::firstPoint()
{
    return pointAt(arc.start);
}

int C_nctop_text::swap(C_point &endPoint)
{
    end = endPoint;
    return 1;
}

void C_nctop_text::draw(C_display *, T_drawmode) {}

void C_nctop_text::print(C_outstream &file, const C_nc_frame &)
{
    file.writeLine((C_string("-1 ") + text).c_str(), 0);
}

C_point C_nctop_text::firstPoint()
{
    return end;
}

// ---- The path

C_nctop_list::C_nctop_list() : fileName(defaultNctopFileName()) {}

C_nctop_list::~C_nctop_list() = default;

// The piece is moved out of the caller's pointer only after swap has accepted it; a refused piece
// leaves the pointer, the list and the end point as they were.
int C_nctop_list::insert(std::unique_ptr<C_nctop_geometric> &piece)
{
    if (!piece || !piece->swap(end))
        return 0;
    pieces.push_back(std::move(piece));
    return 1;
}

std::unique_ptr<C_nctop_geometric> C_nctop_list::takeFirst()
{
    if (pieces.empty())
        return nullptr;
    std::unique_ptr<C_nctop_geometric> newest = std::move(pieces.back());
    pieces.pop_back();
    return newest;
}

void C_nctop_list::drawAll(C_display *display)
{
    if (!display)
        return;
    const C_line_widths_shown widths(true);
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        (*piece)->draw(display, 0);
}

void C_nctop_list::write(C_display *display)
{
    if (!writeFile()) {
        C_message(messageNotWritable).show();
        return;
    }
    // Erasing needs the pieces, so it comes before clear, and it waits for the saved file because
    // a failed save must leave the path on display.
    for (const auto &piece : pieces)
        eraseNctopPiece(*piece, display);
    clear();
}

bool C_nctop_list::writeFile()
{
    const C_nc_frame frame{reference, settings().getScale()};
    const auto printAll = [&](C_outstream &file) {
        for (const auto &piece : pieces)
            piece->print(file, frame);
        return true;
    };
    return saveReplacing(fileName.c_str(), printAll) == T_save_result::saved;
}

void C_nctop_list::clear()
{
    pieces.clear();
    reference = C_point(0.0, 0.0);
    end = C_point(0.0, 0.0);
    fileName = defaultNctopFileName();
}

C_string nctopFolder()
{
    return expandPath("~nctop");
}

C_string defaultNctopFileName()
{
    return nctopFolder() + "/" + defaultNctopName;
}

void drawNctopPiece(C_nctop_geometric &piece, C_display *display)
{
    const C_line_widths_shown widths(true);
    drawOn(piece, display, 0);
}

// The piece is drawn in mode 1 with the same line widths it was shown with, so that the same
// strokes are covered. The inner block ends before the element is redrawn, which therefore follows
// the user's own line-width setting.
void eraseNctopPiece(C_nctop_geometric &piece, C_display *display)
{
    {
        const C_line_widths_shown widths(true);
        drawOn(piece, display, 1);
    }
    if (piece.hasSavedAttributes()) {
        piece.restoreAttributes();
        drawOn(piece, display, 0);
    }
}

// Making the list on demand keeps the constructor's path lookup out of static initialisation.
C_nctop_list &nctopList()
{
    if (!instance)
        instance = std::make_unique<C_nctop_list>();
    return *instance;
}

// References obtained from nctopList are invalid after this; the next call makes a fresh, empty
// path.
void resetNctopList()
{
    instance.reset();
}
