#pragma once

#include "devices/display.h"
#include "foundation/geometry_records.h"
#include "foundation/strings.h"

#include <cstdint>
#include <memory>
#include <vector>

class C_outstream;

// The NC top view: a tool path for a numerically controlled machine that the user assembles on
// the drawing, piece by piece, from a start point, picked lines and arcs, connecting moves and
// comment texts. It is shown on the canvas on top of the drawing and written as a text file of
// one line per piece, in machine coordinates: relative to the start point, at the drawing scale.

// How a drawing point becomes a machine point: P x n - reference x n, n the drawing scale.
struct C_nc_frame
{
    C_point reference;
    double scale = 1.0;

    C_point origin() const { return reference * scale; }
    C_point map(const C_point &p) const { return p * scale - origin(); }
};

// A piece of the path. It draws in its own look (pen 3 after construction); a piece made from
// a drawing element also keeps the element's look, which comes back when the piece is taken away.
class C_nctop_geometric
{
public:
    C_nctop_geometric();
    virtual ~C_nctop_geometric() = default;
    C_nctop_geometric(const C_nctop_geometric &) = delete;
    C_nctop_geometric &operator=(const C_nctop_geometric &) = delete;

    // Whether the piece connects to the path's end point: when it does, the piece is turned to
    // start there, end becomes its other end and the answer is non-zero; else 0, nothing changed.
    virtual int swap(C_point &end) = 0;
    virtual void draw(C_display *display, T_drawmode mode) = 0;
    // The piece's line of the NC file; nothing for a piece that has none.
    virtual void print(C_outstream &file, const C_nc_frame &frame) = 0;
    // Where the piece begins: the path's end point goes back there when the piece is taken away.
    virtual C_point firstPoint() = 0;

    void setAttributes(const C_attributes &look) { attributes = look; }
    // The look of the element the piece was made from; taking the piece away draws it again in it.
    void setSavedAttributes(const C_attributes &look);
    bool hasSavedAttributes() const { return restore != 0; }
    // The piece takes the element's look back.
    void restoreAttributes() { attributes = savedAttributes; }

protected:
    C_pen_record pen() const { return penRecordOf(attributes); }
    // The cross that marks a point, five pixels each way.
    void drawCross(C_display *display, const C_point &p, T_drawmode mode);

private:
    C_attributes attributes;
    C_attributes savedAttributes;
    uint8_t restore = 0;
};

// The start of a path: a cross, not written.
class C_nctop_point : public C_nctop_geometric
{
public:
    explicit C_nctop_point(C_point p) : point(p) {}
    // Connects anywhere and leaves the end point.
    int swap(C_point &end) override;
    void draw(C_display *display, T_drawmode mode) override;
    void print(C_outstream &file, const C_nc_frame &frame) override;
    // (0, 0): taking the start away leaves no path behind.
    C_point firstPoint() override;

private:
    C_point point;
};

// A straight cut, NC code 1.
class C_nctop_line : public C_nctop_geometric
{
public:
    explicit C_nctop_line(C_line_geometry line) : line(line) {}
    // Connects at either end; picked at its end it is reversed.
    int swap(C_point &end) override;
    void draw(C_display *display, T_drawmode mode) override;
    void print(C_outstream &file, const C_nc_frame &frame) override;
    C_point firstPoint() override;

protected:
    // "<code> " and the start and end in machine coordinates.
    void printLine(C_outstream &file, const C_nc_frame &frame, const char *code) const;

    C_line_geometry line;
};

// A straight move without cutting, NC code 0: the line with a cross at its start.
class C_nctop_move : public C_nctop_line
{
public:
    using C_nctop_line::C_nctop_line;
    void draw(C_display *display, T_drawmode mode) override;
    void print(C_outstream &file, const C_nc_frame &frame) override;
};

// An arc, NC code 2 clockwise and 3 counter-clockwise.
class C_nctop_arc : public C_nctop_geometric
{
public:
    explicit C_nctop_arc(C_arc_geometry arc) : arc(arc) {}
    // Connects at either end: at its start it keeps its sense (1), at its end it is reversed
    // to run from there (2), which flips its NC code.
    int swap(C_point &end) override;
    void draw(C_display *display, T_drawmode mode) override;
    // "2 " or "3 ", then the centre, the start and the end point.
    void print(C_outstream &file, const C_nc_frame &frame) override;
    C_point firstPoint() override;

    const C_arc_geometry &getGeometry() const { return arc; }
    bool isClockwise() const { return clockwise != 0; }

private:
    C_point pointAt(double angle) const;

    C_arc_geometry arc;
    uint8_t clockwise = 0;
};

// A comment line of the NC file, "-1 <text>": draws nothing and leaves the end point.
class C_nctop_text : public C_nctop_geometric
{
public:
    explicit C_nctop_text(C_string text) : text(std::move(text)) {}
    // Connects anywhere; remembers the end point, which stays where it is.
    int swap(C_point &end) override;
    void draw(C_display *display, T_drawmode mode) override;
    // The text up to its first line break.
    void print(C_outstream &file, const C_nc_frame &frame) override;
    // The path's end point when the text was added.
    C_point firstPoint() override;

private:
    C_string text;
    C_point end;
};

// The path: the reference point (the NC zero), the end point the next piece must connect to,
// the file it is written to and its pieces, newest first, owned.
class C_nctop_list
{
public:
    C_nctop_list();
    ~C_nctop_list();
    C_nctop_list(const C_nctop_list &) = delete;
    C_nctop_list &operator=(const C_nctop_list &) = delete;

    void setReferencePoint(const C_point &p) { reference = p; }
    void setEndPoint(const C_point &p) { end = p; }
    const C_point &getEndPoint() const { return end; }
    void setFileName(const C_string &name) { fileName = name; }
    const C_string &getFileName() const { return fileName; }
    bool isEmpty() const { return pieces.empty(); }
    int count() const { return static_cast<int>(pieces.size()); }

    // The piece becomes the newest when it connects to the end point (1); else 0 and the
    // caller keeps it.
    int insert(std::unique_ptr<C_nctop_geometric> &piece);
    // The newest piece, out of the list; null when it is empty.
    std::unique_ptr<C_nctop_geometric> takeFirst();
    // Every piece, newest first, drawn with line widths shown.
    void drawAll(C_display *display);
    // Writes the file, oldest piece first, and ends the path: each piece is erased from the
    // display (the element's look drawn again where a piece keeps one), the list emptied, the
    // points set to (0, 0) and the file name back to the default. The file is replaced only
    // when it was written whole; otherwise message 594 and the path stays as it was.
    void write(C_display *display);

private:
    bool writeFile();
    void clear();

    C_point reference;
    C_point end;
    C_string fileName;
    std::vector<std::unique_ptr<C_nctop_geometric>> pieces; // oldest first: the newest at the back
};

// The folder of the NC files, "nctop" in the user's folder, and the file a path is written to
// unless the user names another.
C_string nctopFolder();
inline constexpr const char *defaultNctopName = "tmpNCtop";
C_string defaultNctopFileName();

// Shows a piece on the display: drawn in mode 0 with line widths shown; the line-width switch
// stays as it was.
void drawNctopPiece(C_nctop_geometric &piece, C_display *display);

// Takes a piece away from the display: drawn in mode 1 with line widths shown; a piece that keeps
// an element's look takes it back and is drawn in it. The line-width switch stays as it was.
void eraseNctopPiece(C_nctop_geometric &piece, C_display *display);

// The path of the run, made on first use; reset drops it (for tests).
C_nctop_list &nctopList();
void resetNctopList();
