#include "surfaces/printer.h"

#include "annotation/stroke_font.h"
#include "aql/sys_functions.h"
#include "aql/errors.h"
#include "database/database.h"
#include "database/drawing_header.h"
#include "database/plane.h"
#include "devices/display.h"
#include "elements/line.h"
#include "foundation/geometry_records.h"
#include "settings/settings.h"
#include "support/pdf_print_chooser.h"
#include "surfaces/qt_strings.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Prints on a PDF file without margins in the temporary folder, into a new drawing.
class PrinterTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        newDrawing();
        chooser.emplace((root / "print.pdf").string());
    }
    void TearDown() override
    {
        chooser.reset();
        closeDrawing();
        TempInstallation::TearDown();
    }

    C_plot_params params(const C_box &window, double scale = 1.0, short flags = 0)
    {
        C_plot_params p;
        p.window = window;
        p.origin = window.min;
        p.scale = scale;
        p.fileName = "UNTITLED.PRN";
        p.status = &status;
        p.flags = flags;
        return p;
    }
    std::string pdf() const
    {
        std::ifstream in(root / "print.pdf", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    C_drawing_header &header() { return database->getHeader(); }
    std::array<int, 4> headerValues()
    {
        return {header().getPrinterValue(0), header().getPrinterValue(1),
                header().getPrinterValue(2), header().getPrinterValue(3)};
    }

    int status = -1;
    std::optional<C_pdf_print_chooser> chooser;
};

// A line of pen 1 from (10, 10) to (110, 10).
void drawLine(C_printer &printer)
{
    printer.setColor(C_pen_record{1, 0, 1, 0}, 0);
    printer.moveTo(C_point(10, 10));
    printer.lineTo(C_point(110, 10));
}

// The first page rendered at 5 pixels per millimetre; a null image when it cannot be rendered.
QImage renderedPage(const std::filesystem::path &pdf)
{
    const std::filesystem::path stem = pdf.parent_path() / "page";
    QProcess render;
    render.start("pdftoppm", {"-png", "-r", "127", "-f", "1", "-singlefile",
                              QString::fromStdString(pdf.string()),
                              QString::fromStdString(stem.string())});
    if (!render.waitForFinished(30000) || render.exitCode() != 0)
        return {};
    return QImage(QString::fromStdString(stem.string() + ".png"));
}

// The dark pixels of the first page rendered at 5 pixels per millimetre: their bounding box.
QRect renderedInk(const std::filesystem::path &pdf)
{
    const QImage page = renderedPage(pdf);
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Unrotated, world x runs from the right edge of the page to the left and world y downwards: a
// line 10 mm above the window's lower edge from x 10 to 110 lies 10 mm below the top edge,
// from 200 mm to 100 mm across the A4 page.
TEST_F(PrinterTest, PrintsOnePageWithTheLinesWhereTheMappingPutsThem)
{
    settings().setMonochromePlot(1);
    chooser->chosenLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {});
    {
        C_printer printer(params(C_box(0, 0, 200, 100)));
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(printer.isPrinting());
        drawLine(printer);
    }
    const std::string file = pdf();
    ASSERT_EQ(file.rfind("%PDF", 0), 0u);
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString((root / "print.pdf").string())});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QRegularExpression onePage("^Pages:\\s+1$", QRegularExpression::MultilineOption);
    EXPECT_TRUE(onePage.match(QString::fromUtf8(info.readAllStandardOutput())).hasMatch());

    const QRect ink = renderedInk(root / "print.pdf");
    ASSERT_FALSE(ink.isEmpty());
    const double pixelsPerMm = 5.0;
    EXPECT_NEAR(ink.left(), 100 * pixelsPerMm, 4);
    EXPECT_NEAR(ink.right(), 200 * pixelsPerMm, 4);
    EXPECT_NEAR(ink.center().y(), 10 * pixelsPerMm, 3);
    EXPECT_LE(ink.height(), 4);
}

// A text is printed as the strokes of its font: here one upright stroke for 'A', 20 mm high at
// world x 50, which the mapping puts 160 mm from the left edge.
TEST_F(PrinterTest, PrintsTextsAsTheStrokesOfTheirFont)
{
    std::filesystem::create_directories(root / "lib" / "font");
    writeLib("font/std", "Tolvix Font\n5.0 A\n65 1\nx\ny\n65 l 0 0 0 1000 ;\n");
    installStrokeFonts();
    settings().setMonochromePlot(1);
    chooser->chosenLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {});
    {
        C_printer printer(params(C_box(0, 0, 200, 100)));
        ASSERT_EQ(status, 0);
        C_text_params text;
        text.position = C_point(50, 50);
        text.height = 20;
        text.lineAdvance = 0;
        text.text = "A";
        text.countLines();
        printer.text(text, C_pen_record{1, 0, 1, 0}, 0);
    }
    const QRect ink = renderedInk(root / "print.pdf");
    ASSERT_FALSE(ink.isEmpty());
    const double pixelsPerMm = 5.0;
    EXPECT_NEAR(ink.center().x(), 160 * pixelsPerMm, 3);
    EXPECT_LE(ink.width(), 4);
    EXPECT_NEAR(ink.height(), 20 * pixelsPerMm, 4);
}

// A filled outline is one path filled in the colour of the pen: a triangle 40 mm wide and high
// is ink inside as well as along its edges.
TEST_F(PrinterTest, FillsAnOutlineInThePensColour)
{
    settings().setMonochromePlot(1);
    chooser->chosenLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {});
    {
        C_printer printer(params(C_box(0, 0, 200, 100)));
        ASSERT_EQ(status, 0);
        printer.setColor(C_pen_record{1, 0, 1, 0}, 0);
        const std::array corners{C_point(50, 20), C_point(90, 20), C_point(70, 60)};
        EXPECT_TRUE(printer.fillInPen(corners));
    }
    const QImage page = renderedPage(root / "print.pdf");
    ASSERT_FALSE(page.isNull());
    const QRect ink = renderedInk(root / "print.pdf");
    const double pixelsPerMm = 5.0;
    EXPECT_NEAR(ink.width(), 40 * pixelsPerMm, 4);
    EXPECT_NEAR(ink.height(), 40 * pixelsPerMm, 4);
    // The middle of the triangle, a third of its height from its base.
    const QPoint inside(ink.center().x(), ink.top() + ink.height() / 3);
    EXPECT_LT(qGray(page.pixel(inside)), 128);
}

// A filled area of the drawing is printed filled, with the HP-GL/2 area fill on or off: a square
// of 40 mm at world (50, 20), which the mapping puts 110 to 150 mm from the left edge.
TEST_F(PrinterTest, PrintsAFilledAreaFilledWhateverTheAreaFillSetting)
{
    C_element_list square;
    const C_point corners[] = {{50, 20}, {90, 20}, {90, 60}, {50, 60}};
    for (int i = 0; i < 4; ++i)
        square.append(new CLINE(corners[i], corners[(i + 1) % 4]));
    auto *area = new C_plane(square);
    area->setFillColor(3);
    database->add(area);
    chooser->chosenLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {});
    for (const int fillMode : {0, 1}) {
        SCOPED_TRACE(fillMode);
        settings().setHpglFillMode(fillMode);
        {
            C_printer printer(params(C_box(0, 0, 200, 100)));
            ASSERT_EQ(status, 0);
            setHpgl2Mode(1);
            database->plotWindow(&printer, C_point(0, 0), C_point(200, 100));
        }
        const QImage page = renderedPage(root / "print.pdf");
        ASSERT_FALSE(page.isNull());
        const double pixelsPerMm = 5.0;
        EXPECT_NE(page.pixelColor(130 * pixelsPerMm, 40 * pixelsPerMm), QColor(Qt::white));
    }
}

TEST_F(PrinterTest, WithoutAPrinterAnswersThatNoPrinterIsThereAndAsksNothing)
{
    chooser->hasPrinter = false;
    C_printer printer(params(C_box(0, 0, 200, 100)));
    EXPECT_EQ(status, messageNoPrinter);
    EXPECT_EQ(chooser->choices, 0);
    EXPECT_FALSE(printer.isPrinting());
}

// A cancelled choice prints nothing and leaves the drawing's printer as it was.
TEST_F(PrinterTest, ACancelledChoiceDrawsNothingAndKeepsTheHeader)
{
    chooser->accepts = false;
    header().setPrinterValue(1, 8);
    {
        C_printer printer(params(C_box(0, 0, 200, 100)));
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(printer.isPrinting());
        drawLine(printer);
    }
    EXPECT_FALSE(std::filesystem::exists(root / "print.pdf"));
    EXPECT_EQ(header().getPrinterName(), "kein Drucker");
    EXPECT_EQ(headerValues(), (std::array<int, 4>{0, 8, 0, 0}));
}

// The header's values preset the printer; what was chosen goes back into the header, so the next
// print starts from it.
TEST_F(PrinterTest, TheDrawingKeepsThePaperChosenForTheNextPrint)
{
    const struct
    {
        const char *name;
        std::array<int, 4> values;
        QPageSize::PageSizeId preset;
        QPageLayout::Orientation orientation;
        QSizeF presetMm;
    } cases[] = {
        {"A3 landscape by number", {2, 8, 0, 0}, QPageSize::A3, QPageLayout::Landscape, {297, 420}},
        {"A5 portrait by number", {1, 11, 2100, 1480}, QPageSize::A5, QPageLayout::Portrait,
         {148, 210}},
        {"other size by length and width", {1, 256, 1000, 500}, QPageSize::Custom,
         QPageLayout::Portrait, {50, 100}},
    };
    for (const auto &c : cases) {
        header().setPrinterName("kein Drucker");
        for (int i = 0; i < 4; ++i)
            header().setPrinterValue(i, c.values[i]);
        chooser->chosenLayout.reset();
        { C_printer printer(params(C_box(0, 0, 200, 100))); }
        EXPECT_EQ(chooser->presetLayout.pageSize().id(), c.preset) << c.name;
        EXPECT_EQ(chooser->presetLayout.orientation(), c.orientation) << c.name;
        EXPECT_EQ(chooser->presetLayout.pageSize().size(QPageSize::Millimeter).toSize(),
                  c.presetMm.toSize())
            << c.name;
        // Printed as preset: the header holds the same paper, with its measures.
        EXPECT_EQ(header().getPrinterValue(0), c.values[0]) << c.name;
        EXPECT_EQ(header().getPrinterValue(1), c.values[1]) << c.name;
        EXPECT_EQ(header().getPrinterValue(2), static_cast<int>(c.presetMm.height() * 10))
            << c.name;
        EXPECT_EQ(header().getPrinterValue(3), static_cast<int>(c.presetMm.width() * 10))
            << c.name;
    }

    chooser->chosenLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, {});
    { C_printer printer(params(C_box(0, 0, 200, 100))); }
    EXPECT_EQ(header().getPrinterName(), "kein Drucker");
    EXPECT_EQ(headerValues(), (std::array<int, 4>{2, 9, 2970, 2100}));
    { C_printer printer(params(C_box(0, 0, 200, 100))); }
    EXPECT_EQ(chooser->presetLayout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(chooser->presetLayout.orientation(), QPageLayout::Landscape);
}

// The fit switch reduces a window that does not fit the page, never enlarges one beyond the plot
// factor, and only then applies the reduction; without it the plot factor holds.
TEST_F(PrinterTest, TheScaleFitsTheWindowToThePageOnlyWithTheFitSwitch)
{
    const QSizeF a4(210, 297);
    const struct
    {
        const char *name;
        int fit;
        double reduction;
        C_box window;
        double plotFactor;
        double scale;
    } cases[] = {
        {"fit off ignores the reduction", 0, 0.5, C_box(0, 0, 1000, 1000), 2.0, 2.0},
        {"fits at the plot factor", 1, 1.0, C_box(0, 0, 100, 50), 1.0, 1.0},
        {"fits, then reduced", 1, 0.5, C_box(0, 0, 100, 50), 1.0, 0.5},
        {"too wide: reduced to the width", 1, 1.0, C_box(0, 0, 420, 100), 1.0, 0.5},
        {"too high at factor 2: reduced to the height", 1, 1.0, C_box(0, 0, 100, 297), 2.0,
         1.0},
        {"small factor: enlarged to fit, up to 1", 1, 1.0, C_box(0, 0, 2100, 1000), 0.01,
         0.1},
        {"never above the plot factor", 1, 1.0, C_box(0, 0, 10, 10), 0.5, 0.5},
    };
    for (const auto &c : cases) {
        settings().setPrinterFit(c.fit);
        settings().setPrinterReduction(c.reduction);
        EXPECT_DOUBLE_EQ(printScale(c.window, c.plotFactor, a4), c.scale) << c.name;
    }
}

// World points in 0.01 mm on the A4 page (21000 units wide), rounded to whole units; the offset
// moves the origin, and a mirrored plot turns x about it.
TEST_F(PrinterTest, MapsWorldPointsByRotationAndMirror)
{
    settings().setPlotOffset(C_point(5, 0));
    const struct
    {
        const char *name;
        int rotation;
        short flags;
        C_point world;
        QPointF device;
    } cases[] = {
        {"unrotated", 1, 0, {15, 20}, {21000 - 1000, -2000}},
        {"rotated", 2, 0, {15, 20}, {1000, 2000}},
        {"rounded", 2, 0, {5.004, 0.006}, {0, 1}},
        {"mirrored: x grows to the left", 2, 1, {-5, 20}, {1000, 2000}},
    };
    for (const auto &c : cases) {
        settings().setPrinterRotation(c.rotation);
        C_printer printer(params(C_box(0, 0, 200, 100), 1.0, c.flags));
        EXPECT_EQ(printer.devicePoint(c.world), c.device) << c.name;
    }
}

} // namespace

namespace {

// The macro language lists the printers Qt's print support knows, by name, in its order.
TEST(PrinterListing, EnumPrintersNamesThePrintersQtKnows)
{
    installPrinterListing();
    aql_report_state state;
    aql_builtin_context context;
    context.state = &state;
    aql_value printers;
    aql_enum_printers(context, nullptr, 0, printers);
    aql_set_printer_lister(nullptr);

    QStringList names;
    for (aql_element *entry = printers.group().first(); entry; entry = entry->next) {
        ASSERT_EQ(aql_group_length(entry->value), 3);
        names << fromCp1252(aql_value_text(entry->value.group().first()->value));
    }
    QStringList expected;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        expected << info.printerName();
    EXPECT_EQ(names, expected);
}

} // namespace
