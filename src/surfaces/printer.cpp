/*
 * Prints a drawing on a single page through QPainter. The constructor has the installed chooser
 * pick the printer, works out the page scale and opens the painter; drawing calls then turn world
 * points into units of 0.01 mm with devicePoint and paint them, and the destructor ends the job.
 * If no page could be started the painter stays inactive, which the drawing methods check before
 * they paint. Printer name, paper and orientation are read from the drawing header before the
 * choice and written back after it.
 */
#include "surfaces/printer.h"

#include "aql/sys_functions.h"
#include "database/database.h"
#include "database/drawing_header.h"
#include "foundation/geometry_records.h"
#include "foundation/chunked_lists.h"
#include "settings/settings.h"
#include "surfaces/qt_strings.h"
#include "surfaces/surface_host.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPolygonF>
#include <QPen>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace {

C_print_chooser *installedChooser = nullptr;

constexpr const char *noPrinter = "kein Drucker";
constexpr double unitsPerMm = 100.0;
constexpr int portrait = 1;
constexpr int landscape = 2;
constexpr int otherPaper = 256;

// The numbers by which drawings name the common paper sizes.
struct C_paper_number
{
    int number;
    QPageSize::PageSizeId id;
};

// Searched by number and by id, the first match winning, so both must stay unique for a stored
// paper to be found again.
constexpr C_paper_number paperNumbers[] = {
    {1, QPageSize::Letter},    {3, QPageSize::Tabloid},  {5, QPageSize::Legal},
    {7, QPageSize::Executive}, {8, QPageSize::A3},       {9, QPageSize::A4},
    {11, QPageSize::A5},       {12, QPageSize::JisB4},   {13, QPageSize::JisB5},
    {20, QPageSize::Comm10E},  {27, QPageSize::DLE},     {28, QPageSize::C5E},
    {66, QPageSize::A2},       {70, QPageSize::A6},
};

// The paper of the header's values: a common size by its number, else the size of the length and
// width; an invalid size when the values name none.
QPageSize headerPaper(int number, int length, int width)
{
    for (const C_paper_number &paper : paperNumbers)
        if (paper.number == number)
            return QPageSize(paper.id);
    // The values are tenths of a millimetre: length 2970 and width 2100 give a page 210 mm wide
    // and 297 mm high. Number 256 is not in the table and so ends up here.
    if (length > 0 && width > 0)
        return QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageSize();
}

int paperNumber(QPageSize::PageSizeId id)
{
    for (const C_paper_number &paper : paperNumbers)
        if (paper.id == id)
            return paper.number;
    return otherPaper;
}

} // namespace

C_print_chooser *printChooser()
{
    return installedChooser;
}

void setPrintChooser(C_print_chooser *chooser)
{
    installedChooser = chooser;
}

void preselectPrinter(QPrinter &printer, const C_drawing_header &header)
{
    const C_string &name = header.getPrinterName();
    // A name the system does not know is skipped, so the printer set before stays.
    if (name != noPrinter && !QPrinterInfo::printerInfo(fromCp1252(name.c_str())).isNull())
        printer.setPrinterName(fromCp1252(name.c_str()));
    const QPageSize paper =
        headerPaper(header.getPrinterValue(1), header.getPrinterValue(2), header.getPrinterValue(3));
    // An invalid size leaves the printer's own paper in place.
    if (paper.isValid())
        printer.setPageSize(paper);
    // Any other value, 0 included, keeps the printer's orientation.
    const int orientation = header.getPrinterValue(0);
    if (orientation == portrait || orientation == landscape)
        printer.setPageOrientation(orientation == landscape ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
}

void storePrinterChoice(const QPrinter &printer, C_drawing_header &header)
{
    const QString name = printer.printerName();
    // A printer without a name is stored as the noPrinter text, which preselectPrinter passes
    // over.
    header.setPrinterName(name.isEmpty() ? C_string(noPrinter) : toCp1252(name));
    const QPageLayout layout = printer.pageLayout();
    // The page size does not turn with the orientation: A4 in landscape is stored as 2, 9, 2970,
    // 2100.
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    header.setPrinterValue(0, layout.orientation() == QPageLayout::Landscape ? landscape : portrait);
    header.setPrinterValue(1, paperNumber(layout.pageSize().id()));
    header.setPrinterValue(2, static_cast<int>(std::lround(size.height() * 10)));
    header.setPrinterValue(3, static_cast<int>(std::lround(size.width() * 10)));
}

double printScale(const C_box &window, double plotFactor, const QSizeF &page)
{
    // With the fit switch off the printer reduction is not applied either.
    if (!settings().getPrinterFit())
        return plotFactor;
    // At plot factor 1 a 400 x 200 window on a 200 x 280 page gives cx 0.5 and cy 1.4; the smaller
    // one counts, so the scale is 0.5.
    const double cx = page.width() / ((window.max.x - window.min.x) * plotFactor);
    const double cy = page.height() / ((window.max.y - window.min.y) * plotFactor);
    double scale = plotFactor * std::min(cx, cy);
    // At plot factor 1 a 100 x 100 window on that page would reach 2 and is held at 1.
    if (scale > 1)
        scale = std::min(scale, plotFactor);
    return scale * settings().getPrinterReduction();
}

C_printer::C_printer(C_plot_params params)
    : textAccuracy(settings().getPlotTextAccuracy()),
      arcAccuracy(settings().getPlotArcAccuracy()), window(params.window),
      mirrored(params.flags & 1)
{
    const C_point offset = settings().getPlotOffset();
    // Mirrored, point and origin are both measured back from window.max.x, which changes the sign
    // of their distance: with maximum 100, origin 10, point 30 and no offset, 70 - 90 gives -20
    // instead of 20.
    origin = mirrored ? C_point(window.max.x - params.origin.x - offset.x,
                                params.origin.y + offset.y)
                      : C_point(params.origin.x + offset.x, params.origin.y + offset.y);
    printer.setDocName(params.fileName);
    // The painter stays inactive and factor stays 1, so resolution still has a divisor other than
    // zero.
    if (!openPrinter(params.status))
        return;
    // The printable page in whole millimetres.
    const QRectF page = printer.pageRect(QPrinter::Millimeter);
    // Comes after the choice, which decides the page. Fractions are dropped: 287.3 x 200.9 mm
    // counts as 287 x 200.
    startPage(QSizeF(std::trunc(page.width()), std::trunc(page.height())), params.scale);
    // The scaling below has to follow begin, which resets the painter's transformation.
    if (!painter.begin(&printer)) {
        if (params.status)
            *params.status = messageNoPrinter;
        return;
    }
    // Device units of 0.01 mm, y upwards from the top edge of the printable page.
    painter.scale(printer.logicalDpiX() / (25.4 * unitsPerMm),
                  -printer.logicalDpiY() / (25.4 * unitsPerMm));
}

// Asks for the printer, preset with the drawing's; the choice goes back into the drawing. False
// when nothing is to be printed.
bool C_printer::openPrinter(int *status)
{
    // Set first, so that a cancelled choice leaves 0 behind.
    if (status)
        *status = 0;
    C_print_chooser *chooser = printChooser();
    if (!chooser || !chooser->hasDefaultPrinter()) {
        if (status)
            *status = messageNoPrinter;
        return false;
    }
    C_database *database = currentDatabase();
    if (database)
        preselectPrinter(printer, database->getHeader());
    // Cancelling returns before the header is written, so the drawing keeps its former choice.
    if (!chooser->choose(printer))
        return false;
    if (database)
        storePrinterChoice(printer, database->getHeader());
    return true;
}

void C_printer::startPage(const QSizeF &page, double plotFactor)
{
    pageWidth = page.width() * unitsPerMm;
    // Millimetres per world unit become device units: a scale of 0.5 makes the factor 50.
    factor = printScale(window, plotFactor, page) * unitsPerMm;
}

C_printer::~C_printer()
{
    if (painter.isActive())
        painter.end();
    setHpgl2Mode(0);
}

QPointF C_printer::devicePoint(const C_point &p) const
{
    const double x = mirrored ? window.max.x - p.x : p.x;
    // Rounds to whole units: x 10.126 at factor 100 from origin 0 gives 1013.
    const double x0 = std::trunc((x - origin.x) * factor + 0.5);
    const double y0 = std::trunc((p.y - origin.y) * factor + 0.5);
    // On a page 20000 units wide, x0 1000 and y0 500 give (19000, -500), which is 10 mm in from
    // the right edge and 5 mm below the top.
    if (settings().getPrinterRotation() < 2)
        return QPointF(pageWidth - x0, -y0);
    return QPointF(x0, y0);
}

// The colour byte, the pen's colour or the layer's, by the colour mode.
int C_printer::colourIndex(const C_pen_record &pen) const
{
    switch (settings().getColorMode()) {
    case 1:
        // Pen 1 takes table entry 0; pen 0 would give -1, which penColour turns into black.
        return pen.pen - 1;
    case 2:
        return settings().getLayerColor(pen.layer);
    default:
        return pen.colour;
    }
}

QColor C_printer::penColour(int colour) const
{
    if (settings().getMonochromePlot())
        return Qt::black;
    const std::vector<QColor> &table = surfaceHost().colours().screenColours;
    return colour >= 0 && colour < static_cast<int>(table.size()) ? table[colour] : Qt::black;
}

// A new pen whenever the pen number or the colour changes; its width is the pen's width in the
// settings.
void C_printer::setColor(const C_pen_record &pen, T_drawmode)
{
    const int colour = colourIndex(pen);
    // The colour is compared too, because one pen number can come with different colours.
    if (pen.pen == currentPen && colour == currentColour)
        return;
    currentPen = pen.pen;
    currentColour = colour;
    // A pen of 0.35 mm becomes 35 units wide.
    const double width = std::trunc(settings().getPenWidth(pen.pen) * unitsPerMm + 0.5);
    if (painter.isActive())
        painter.setPen(QPen(penColour(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void C_printer::moveTo(const C_point &p)
{
    current = devicePoint(p);
}

void C_printer::lineTo(const C_point &p)
{
    const QPointF next = devicePoint(p);
    if (painter.isActive())
        painter.drawLine(current, next);
    // Moves on even without an active painter; the next line starts here.
    current = next;
}

double C_printer::resolution()
{
    // Text is tested first, so an arc drawn while a text runs keeps the text accuracy. Dividing by
    // the factor gives world units: at factor 50 the default is 0.0006.
    if (textMode)
        return textAccuracy / factor;
    if (arcMode)
        return arcAccuracy / factor;
    return 0.03 / factor;
}

void C_printer::text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode)
{
    if (text.height >= -0.1 && text.height <= 0.1)
        return;
    // Set just around the base class's drawing, so that resolution answers with the text accuracy
    // meanwhile.
    textMode = 1;
    C_display::text(text, pen, mode);
    textMode = 0;
}

void C_printer::arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode)
{
    arcMode = 1;
    C_display::arc(arc, pen, mode);
    arcMode = 0;
}

void C_printer::fillPolygon(const C_mplist &points, uint8_t colour, T_drawmode)
{
    if (points.count() < 3)
        return;
    currentPen = 21;
    QColor fill = Qt::white;
    if (!settings().getMonochromePlot()) {
        const std::vector<QColor> &table = surfaceHost().colours().fillColours;
        fill = colour < table.size() ? table[colour] : Qt::black;
    }
    // A painter path fills by the odd-even rule, so parts the outline encloses twice stay open.
    QPainterPath path;
    path.moveTo(devicePoint(points[0]));
    for (int i = 1; i < points.count(); ++i)
        path.lineTo(devicePoint(points[i]));
    path.closeSubpath();
    if (painter.isActive())
        painter.fillPath(path, fill);
}

void C_printer::fillInColour(const C_mplist &points, uint8_t colour)
{
    fillPolygon(points, colour, 0);
}

bool C_printer::fillInPen(std::span<const C_point> outline)
{
    QPolygonF corners;
    for (const C_point &p : outline)
        corners << devicePoint(p);
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    // The colour comes from the painter's pen, so setColor has to run before this.
    if (painter.isActive())
        painter.fillPath(path, painter.pen().color());
    return true;
}

namespace {

bool listQtPrinters(std::vector<aql_printer> &printers)
{
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        printers.push_back({toCp1252(info.printerName()).c_str(), "",
                            toCp1252(info.location()).c_str()});
    return true;
}

} // namespace

void installPrinterListing()
{
    aql_set_printer_lister(listQtPrinters);
}
