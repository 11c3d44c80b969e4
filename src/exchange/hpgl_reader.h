#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Reads a plot as the program's HP-GL and HP-GL/2 devices write it, command by command, and hands
// what it draws to a sink: pen selections, colours and widths, pen-down strokes, circles, labels
// and filled polygons. Positions are in plotter units from the plot's origin. Commands that
// change nothing on the page (the handshake escapes, BP, CT, NP, PG, ...) are passed over, and so
// is anything the reader does not know, up to its ';'.

struct C_plot_point
{
    double x = 0.0;
    double y = 0.0;
};

// How a label is set: the character cell in centimetres (SI), the run and rise of its direction
// (DI), the slant as the tangent of its angle (SL) and the extra space between characters as a
// fraction of the cell (ES).
struct C_label_style
{
    double width = 0.19;
    double height = 0.27;
    double run = 1.0;
    double rise = 0.0;
    double slant = 0.0;
    double extraSpace = 0.0;
};

class C_plot_sink
{
public:
    virtual ~C_plot_sink() = default;

    // The page the plot asks for (IN;PS), in plotter units.
    virtual void pageSize(double width, double height) = 0;
    virtual void selectPen(int pen) = 0;
    // PC: the colour of a pen, each component 0 to 255.
    virtual void penColour(int pen, double red, double green, double blue) = 0;
    // PW: the width of a pen in millimetres; pen 0 sets every pen.
    virtual void penWidth(int pen, double millimetres) = 0;
    // The pen moves up to p, or draws a stroke to p.
    virtual void moveTo(const C_plot_point &p) = 0;
    virtual void lineTo(const C_plot_point &p) = 0;
    // A cubic Bezier stroke from the current point through the control points a and b to end,
    // which becomes current. HP-GL has none; a device that draws onto the page directly draws
    // its arcs with them.
    virtual void curveTo(const C_plot_point &a, const C_plot_point &b,
                         const C_plot_point &end) = 0;
    virtual void circle(const C_plot_point &centre, double radius) = 0;
    virtual void label(const C_plot_point &at, std::string_view text,
                       const C_label_style &style) = 0;
    // FP: the polygon built in polygon mode, filled with the current pen's colour; shading is
    // the percentage of that colour (100 solid).
    virtual void fillPolygon(const std::vector<C_plot_point> &points, double shading) = 0;
};

void readHpgl(std::string_view plot, C_plot_sink &sink);

class C_hpgl_reader;

// Reads a plot handed over in pieces of any size as it is written, so that a big plot is never
// whole in memory. A command cut at the end of a piece is read when the piece with its end comes;
// finish reads what is left at the end.
class C_hpgl_pieces
{
public:
    explicit C_hpgl_pieces(C_plot_sink &sink);
    ~C_hpgl_pieces();
    C_hpgl_pieces(const C_hpgl_pieces &) = delete;
    C_hpgl_pieces &operator=(const C_hpgl_pieces &) = delete;

    void read(std::string_view piece);
    void finish();

private:
    std::unique_ptr<C_hpgl_reader> reader;
    std::string rest;
};
