#pragma once

#include "devices/display.h"
#include "foundation/chunked_lists.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

#include <cstddef>
#include <vector>

class C_instream;

// Line types of the line-style library. A line-type file describes parallel copies of a path
// ("LINIEN") and pattern pieces repeated along it ("MUSTER"); C_linetype lays them along one
// straight line or one circular arc and hands out the resulting strokes one by one.
//
// Line-type numbers: 0 solid, 1 dashed, 2 dash-dot, 61 dash-dot-dot and 3 (break line) are drawn
// by the device; every other number is a library line type.

// One "LINIEN" row: a parallel copy of the path.
struct C_linetype_row
{
    double offset = 0.0; // positive: left of the direction of travel; on an arc towards the centre
    int pen = 0;
    int lineType = 0;
};

// One "MUSTER" line: a stroke in the local frame of its position on the path (x along the
// direction of travel, y to the left).
struct C_pattern_piece
{
    bool isArc = false;
    C_line_geometry line; // the straight template
    C_arc_geometry arc;   // the circular template
    double offset = 0.0;  // from the start of the period, along the path
    double length = 0.0;  // extent along the path
    int pen = 0;
    int stretchable = 0;
    int counter = 0; // repetitions produced so far
};

// One stroke produced along a path: a straight line or an arc with its own attribute block.
struct C_linetype_stroke
{
    bool isArc = false;
    C_line_geometry line;
    C_arc_geometry arc;
    C_attributes attributes;
};

class C_linetype
{
public:
    // An empty line type that counts as failed to read.
    C_linetype();
    // Loads the line type of the number's low byte from the library.
    explicit C_linetype(int number);

    // 1 when the file was not found, could not be opened or was rejected; else 0.
    short loadFailed() const { return failed; }
    // Reads a line-type file; 0 on success, -1 on failure.
    int read(C_instream &in);

    // Sets a straight path and fits the pattern to it.
    void setLine(C_point p1, C_point p2);
    // Sets an arc path (span limited to [-2 pi, 2 pi]) and fits the pattern to it.
    void setArc(const C_arc_geometry &arc);

    // The next stroke along the straight path, built on the path's attribute block; false when
    // none is left. Parallel copies come first, then the repetitions of each piece in turn.
    bool nextLinePiece(const C_attributes &attrs, C_linetype_stroke &stroke);
    // The same along the arc path.
    bool nextArcPiece(const C_attributes &attrs, C_linetype_stroke &stroke);

private:
    void fitPattern(double pathLength, double minimumLength);
    void takeOneSolidPiece(double pathLength);
    void keepStretchableOnly();
    bool canProduce();
    const C_pattern_piece *takeNextPiece(double pathLength, double &position);

    std::vector<C_linetype_row> rows;
    std::vector<C_pattern_piece> patternPieces;
    std::size_t nextRow = 0;
    int produced = 0;
    double pattern = 0.0;
    double periodCount = 0.0; // periods fitted to the path: each piece repeats at most this often
    double fixed = 0.0;
    C_point startPoint; // start point of a line, centre of an arc
    C_point endPoint;
    double radius = 0.0;
    double startAngle = 0.0;
    double span = 0.0;
    short failed = 1;
};

// The library file name of a line-type number: number - 3 below 40, the number itself from 40.
int lineTypeFileNumber(int number);
// The line type an arc asks the library for: 30, 31 and 32 have arc variants 40, 41 and 42.
int arcLineTypeNumber(int number);
// Whether the line type is drawn by pieces of a library line type (4 and up, except 61).
bool isLibraryLineType(int number);

// Draw a line or an arc in the library line type of the pen record: every stroke goes to the
// device's segment or arc operation. With ownColors the strokes keep the attributes the line
// type gives them (and line widths are shown while they are drawn); otherwise each is drawn with
// the pen record. The arc drawer asks for the arc variant of the line type itself. False, with
// nothing drawn, when the line type could not be loaded: the caller then draws the path solid.
bool drawLineTypeLine(C_display &display, const C_line_geometry &line, const C_pen_record &pen,
                      bool ownColors, T_drawmode mode);
bool drawLineTypeArc(C_display &display, const C_arc_geometry &arc, const C_pen_record &pen,
                     bool ownColors, T_drawmode mode);

// The three built-in dash patterns (line types 1, 2 and 61) laid along a polyline, straight
// through the device's pen operations; a dash or gap goes on round a corner with what is left of
// it. The line begins and ends with half a dash. The point list is not owned and must hold at
// least one point.
class C_polyline_dasher
{
public:
    C_polyline_dasher(C_display *device, const C_mplist *points);

    void drawDashed(int minPeriods, const C_attributes *attrs, T_drawmode mode);
    void drawDashDot(int minPeriods, const C_attributes *attrs, T_drawmode mode);
    void drawDashDotDot(int minPeriods, const C_attributes *attrs, T_drawmode mode);

private:
    // One pattern: the dash, then the gaps (pen up) and dots (drawn) between two dashes.
    struct C_step
    {
        bool draw;
        double length;
    };
    void drawPattern(double dash, const std::vector<C_step> &between, int minPeriods,
                     const C_attributes *attrs, T_drawmode mode);
    void walk(bool draw, double distance);

    C_display *device;
    const C_mplist *points;
    double total = 0.0;
    C_point current;
    int nextIndex = 0;
};

