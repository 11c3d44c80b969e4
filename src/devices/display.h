#pragma once

#include "foundation/geometry.h"

#include <cstdint>
#include <span>
#include <vector>

// The drawing device seen by the model: elements draw themselves through these operations, and
// the Qt canvas, the plotters and the test recorder implement them. Coordinates are drawing
// coordinates; the device maps them to its surface.
//
// A device needs only the four primitives setColor, moveTo, lineTo and flush: the base turns
// every higher operation (dashed segments, unbounded lines, ellipses, arcs) into them. Devices
// override higher operations where they can do better. Every other operation does nothing here.

class C_slist;
class C_mplist;
struct C_line_geometry;
struct C_arc_geometry;
struct C_ellipse_geometry;
struct C_text_params;
struct C_attributes;

// 0 draws normally, 1 erases what mode 0 drew, 2 draws an echo (rubber band).
using T_drawmode = int;

// The attribute bytes an element hands to the device before it draws.
struct C_pen_record
{
    uint8_t colour = 0;
    uint8_t lineType = 0; // 0 solid, 1 dashed, 2 dash-dot, 3 break line, 61 dash-dot-dot
    uint8_t pen = 0;
    uint8_t layer = 0;
};

// The colour byte of the drawing grid's marks, beyond every element colour: the drawing surfaces
// show the marks in their foreground colour, so that they stand apart from the lines.
inline constexpr uint8_t gridColour = 255;

// The pen record of an element's attributes.
C_pen_record penRecordOf(const C_attributes &attributes);

class C_display
{
public:
    // Where a dragged echo image was picked up, where it is now and its rotation about the
    // pick-up point (radians). Only the drawing surface reads them.
    C_point echoOrigin;
    C_point echoPosition;
    double echoAngle = 0.0;

    virtual ~C_display();

    // A drawing run: setColor, any number of moveTo and lineTo, then flush. setColor resets the
    // device's per-run state; flush emits what the device buffered.
    virtual void setColor(const C_pen_record &pen, T_drawmode mode);
    // Draws from the current point to p, which becomes current.
    virtual void lineTo(const C_point &p);
    // lineTo each point in turn: a curve's chords in one call.
    virtual void linesTo(std::span<const C_point> points);
    // p becomes the current point.
    virtual void moveTo(const C_point &p);
    // moveTo the first point and lineTo each further point, every point mapped by the matrix.
    virtual void polyline(const C_matrix &m, const std::vector<C_point> &points);
    virtual void flush();

    // The smallest meaningful distance on the device, in drawing units.
    virtual double resolution();
    virtual void eraseRect(const C_box &box);
    virtual void clear();
    // Shows the current state of the surface at once.
    virtual void repaint();
    virtual void endEcho();

    // The segment in the line type of the pen record: solid, or dashed so that it starts and
    // ends with half a dash and holds a whole number of periods.
    virtual void segment(const C_line_geometry &line, const C_pen_record &pen, T_drawmode mode);
    // The unbounded line through the two points, clipped to the window, as a fine dotted line
    // whose dots keep their size on the surface at every zoom.
    virtual void infiniteLine(const C_line_geometry &line, const C_pen_record &pen,
                              T_drawmode mode);
    // The text in the stroke font its record names, drawn through this device's operations by
    // the installed text drawer (nothing without one). The plot devices write their own labels
    // and leave the texts of other fonts to this operation.
    virtual void text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode);
    // The elliptic arc without a matrix; normalises the record as ellipticArc does.
    virtual void ellipse(C_ellipse_geometry &ellipse, const C_pen_record &pen, T_drawmode mode);
    virtual void arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode);
    // Appends points approximating P(t) = A t^3 + B t^2 + C t + D for t in (0, 1] to the list;
    // draws nothing. P(0) is the caller's.
    virtual void cubic(const C_point &a, const C_point &b, const C_point &c, const C_point &d,
                       C_mplist &points);
    virtual void markerCross(const C_point &p, T_drawmode mode);
    virtual void markerSquare(const C_point &p, T_drawmode mode);
    // The elliptic arc as a polyline (mapped by the matrix when one is given), dashed by the
    // line type. Writes the start brought into [0, 2 pi] and the span limited to [-2 pi, 2 pi]
    // back into the record. Arcs with a span or both semi-axes below 1e-5 draw nothing.
    virtual void ellipticArc(const C_matrix *matrix, C_ellipse_geometry &ellipse,
                             const C_pen_record &pen, T_drawmode mode);
    virtual void arcTransformed(const C_matrix *matrix, const C_arc_geometry &arc,
                                const C_pen_record &pen, T_drawmode mode);
    virtual void fillPolygon(const C_mplist &points, uint8_t colour, T_drawmode mode);
    // Fills the closed outline in the colour of the pen set last, on a device that lays down
    // filled areas; answers false on one that only strokes, and the caller strokes instead.
    virtual bool fillInPen(std::span<const C_point> outline);
    // Fills the polygon in the fill colour on a device that lays down filled areas in every
    // plot, whatever the HP-GL/2 area fill says (a PDF page, a printer); draws nothing on one
    // that only strokes.
    virtual void fillInColour(const C_mplist &points, uint8_t colour);

    virtual void resetWindow(const C_box &box);
    virtual void setWindow(const C_box &box, int flag);
    virtual void zoomPrevious();
    // The visible window in drawing units; all zero on a device without one.
    virtual C_box getWindow();
    virtual double windowHeight();
    virtual void fitFrame(const C_box &box);
    virtual void restoreFrame(const C_box &box);

    virtual void crossOn();
    virtual void crossOff();
    virtual bool isCrossOn();
    virtual void setColorOverride(uint8_t colour);
    virtual void clearColorOverride();
    virtual void warpCursor(const C_point &p);
    virtual C_point cursorPosition();
    // Pixels per drawing unit.
    virtual double pixelScale();
    virtual void setScale(double scale);
    virtual bool isEchoSuppressed();
    // The further views that repeat this device's drawing; null when there are none.
    virtual C_slist *viewList();
};

// Draws a text record in its stroke font through the device. The stroke fonts live above the
// devices; their floor installs the drawer at the program's start.
using T_text_drawer = void (*)(const C_text_params &text, C_display &device,
                               const C_pen_record &pen, T_drawmode mode);
void installTextDrawer(T_text_drawer draw);

// The box and the few pixels a wide pen reaches beyond it on the display: the area to draw
// again where the pictures of elements in the box changed.
C_box withPenReach(C_display &display, const C_box &box);

// The main canvas the program draws on; null when there is none (then nothing is drawn on it).
C_display *mainDisplay();
void setMainDisplay(C_display *display);

// Set while an HP-GL/2 plot is being produced (plot file, printer, raster export); filled areas
// are plotted only then.
short hpgl2Mode();
void setHpgl2Mode(short on);

// Set while a raster or PDF output plots: hatches and colour fills are then plotted as hatch
// lines (at the spacing of setting 201) instead of filled areas.
short hatchConversion();
void setHatchConversion(short on);
