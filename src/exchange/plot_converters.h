#pragma once

#include "exchange/hpgl_reader.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

// The program's own converters of its plots: a plot into a PDF file, and an HP-GL plot into a
// PostScript file fitted onto an A4 sheet. They take the plot from the HP-GL reader, or the PDF
// from a plot device that draws onto its page directly, and write the page themselves: strokes
// and curves in the pens' colours and widths, circles, filled polygons and labels in Helvetica.

// What the PDF converter takes beside the plot: the plot's units, the page, and the pens' colours
// and sizes as the raster configuration gives them.
struct C_pdf_options
{
    double unitsPerMm = 40.0;
    // The page in millimetres, whatever the plot asks for (as hp2xx -N does); zero takes the
    // plot's own page (IN;PS), else the extent of what it draws.
    double pageWidth = 0.0;
    double pageHeight = 0.0;
    // The whole page scaled to this width in millimetres; zero keeps the true size.
    double scaledWidth = 0.0;
    // Pens 1 to 8 (and 9 to 16, ... after them): colour digits 0 off, 1 black, 2 red, 3 green,
    // 4 blue, 5 cyan, 6 magenta, 7 yellow; sizes in tenths of a millimetre. A colour or width
    // the plot sets itself (PC, PW) comes first.
    std::string colourString = "12345671";
    std::string sizeString = "11111111";
};

// Writes the PDF file to out as draw hands the page its strokes, in plotter units from the plot's
// origin: a big page is never held in memory. The page's operators go into content streams of
// some hundred kilobytes each, deflated on all the machine's cores while draw goes on. Nothing is
// shared between calls, so several PDF files may be written at once on different threads.
using T_page_drawer = std::function<void(C_plot_sink &page)>;
void plotToPdf(const T_page_drawer &draw, const C_pdf_options &options, std::ostream &out);
// The same from an HP-GL plot, read as it is handed over.
void hpglToPdf(std::string_view plot, const C_pdf_options &options, std::ostream &out);

// A page drawn in pieces, each onto a page of its own that starts afresh (no pen selected, no
// path open), the pieces' operators joined in their order. A piece that draws alone reads only
// what nobody changes while the page is drawn, and may be drawn on another thread; any other is
// drawn on the calling thread once the pieces before it are done. The file is the same whatever
// the number of threads.
class C_page_pieces
{
public:
    using T_piece = std::function<void(size_t piece, C_plot_sink &page)>;
    virtual ~C_page_pieces() = default;
    // Draws pieces 0 to count - 1 after those drawn before.
    virtual void draw(size_t count, const std::function<bool(size_t)> &drawsAlone,
                      const T_piece &piece) = 0;
};
using T_pieces_drawer = std::function<void(C_page_pieces &pieces)>;
void plotPiecesToPdf(const T_pieces_drawer &draw, const C_pdf_options &options,
                     std::ostream &out);

// The sheet of a PostScript output: the drawing, w wide and h high, goes onto A4 across
// (landscape) when w >= h, scaled by s = min(297 / w, 210 / h) x 0.95; else upright, with
// s = min(210 / w, 297 / h) x 1.3. Turning the sheet upright shrinks the picture by 210 / 297,
// which the factor 1.3 makes up for, so that the drawing fills about 92 % of the sheet.
struct C_postscript_page
{
    double scale = 1.0;
    bool landscape = true;
};

C_postscript_page postscriptPage(double width, double height);

// The plot centred on the sheet; its pens have the widths 0.1 mm to 0.8 mm (pen 1 to 8).
std::string hpglToPostscript(std::string_view plot, double unitsPerMm,
                             const C_postscript_page &page);
