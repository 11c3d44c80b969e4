#pragma once

#include "devices/display.h"
#include "devices/plot_device.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QPrinter>
#include <QSizeF>

#include <memory>

class C_drawing_header;

// Chooses the printer of a print job. The window installs one that shows the print dialog; tests
// install one that prints into a PDF file. While none is installed there is no printer to print
// on.
class C_print_chooser
{
public:
    virtual ~C_print_chooser() = default;
    // False when the system has no printer a print job could start from.
    virtual bool hasDefaultPrinter() = 0;
    // Lets the user choose on the printer, which comes preset with the default printer and the
    // drawing's printer values; false when the user cancelled.
    virtual bool choose(QPrinter &printer) = 0;
};

// The installed chooser; null when none is. Not owned.
C_print_chooser *printChooser();
void setPrintChooser(C_print_chooser *chooser);

// Lets the macro language's enum_printers list the printers Qt's print support knows: for each
// its name, an empty print processor (the print system names none) and its location as the
// port. The program calls it once at its start; the lister needs the application object.
void installPrinterListing();

// The drawing header keeps the printer last chosen for the drawing: its name ("kein Drucker" while
// none was chosen) and four values, orientation (1 portrait, 2 landscape), paper size (the number
// of a common size, 256 for another), paper length and paper width (0.1 mm, portrait). A value of
// 0 says nothing.

// Presets the printer from the header: the printer of that name when the system has it, the paper
// size, and the orientation.
void preselectPrinter(QPrinter &printer, const C_drawing_header &header);
// Stores the printer's name and paper values into the header.
void storePrinterChoice(const QPrinter &printer, C_drawing_header &header);

// The scale of a print in page millimetres per world unit, for the window on a printable page of
// the size given (whole millimetres): with the fit switch on, the plot factor reduced until the
// window fits the page (a window that fits is printed at the plot factor), then multiplied by the
// printer reduction; with it off, the plot factor.
double printScale(const C_box &window, double plotFactor, const QSizeF &page);

// The printer as a drawing device: one page in 0.01 mm units, with a pen per colour and pen width,
// filled areas as filled paths and texts as vector strokes. The constructor asks for the printer
// and starts the page; the destructor ends it and the print job. Status messageNoPrinter goes back
// through the parameters when no printer is there (no print service) or the job cannot be
// started; a cancelled choice answers 0 and the device then draws nothing.
inline constexpr int messageNoPrinter = 1484;

class C_printer : public C_display
{
public:
    explicit C_printer(C_plot_params params);
    ~C_printer() override;
    C_printer(const C_printer &) = delete;
    C_printer &operator=(const C_printer &) = delete;

    void setColor(const C_pen_record &pen, T_drawmode mode) override;
    void lineTo(const C_point &p) override;
    void moveTo(const C_point &p) override;
    // The accuracy of the running text or arc, or 0.03, in device units.
    double resolution() override;
    // Texts lower than 0.1 are left out.
    void text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode) override;
    void arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode) override;
    // Fills the polygon of three or more points in its fill colour, white in monochrome plots.
    void fillPolygon(const C_mplist &points, uint8_t colour, T_drawmode mode) override;
    // Fills the outline in the colour of the pen set last.
    bool fillInPen(std::span<const C_point> outline) override;
    // As fillPolygon.
    void fillInColour(const C_mplist &points, uint8_t colour) override;

    // The page position of a world point in 0.01 mm, y upwards from the page's top edge. Printed
    // unrotated (setting 122 below 2) world x runs from the right edge of the page towards the
    // left and world y downwards.
    QPointF devicePoint(const C_point &p) const;
    // True while a page is being printed.
    bool isPrinting() const { return painter.isActive(); }

private:
    bool openPrinter(int *status);
    void startPage(const QSizeF &page, double plotFactor);
    int colourIndex(const C_pen_record &pen) const;
    QColor penColour(int colour) const;

    double factor = 1.0;          // device units per world unit
    double textAccuracy;
    double arcAccuracy;
    C_point origin;
    C_box window;
    short mirrored;
    int currentPen = 10000;
    int currentColour = 10000;
    double pageWidth = 0.0;       // of the printable page, in device units
    short arcMode = 0;
    short textMode = 0;
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    QPointF current;
};
