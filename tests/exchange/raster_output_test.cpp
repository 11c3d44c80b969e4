#include "database/database.h"
#include "database/drawing_file.h"
#include "annotation/stroke_font.h"
#include "annotation/text.h"
#include "database/group.h"
#include "database/plane.h"
#include "devices/display.h"
#include "dimension/dimension.h"
#include "devices/hpgl2_plotter.h"
#include "devices/plot_colours.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "exchange/raster_output.h"
#include "exchange/temporary_file.h"
#include "platform/folders.h"
#include "platform/worker_processes.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/image_pixels.h"
#include "support/one_processor.h"
#include "support/output_faults.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <utility>

#include <zlib.h>

namespace {

namespace fs = std::filesystem;

constexpr const char *rasterCatalogue = "60\tNO CONFIGURATION\n"
                                        "261\tNO FOLDER\n"
                                        "1152\tNOT CONVERTED\n"
                                        "1160\tPOSTSCRIPT NAME\n"
                                        "1161\tNO POSTSCRIPT\n"
                                        "1661\tNOT REPLACED\n";

// A drawing area of 100 x 50 with one line from (10, 25) to (90, 25); the installation has the
// shipped raster configuration files.
class RasterOutputTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", rasterCatalogue);
        fs::create_directories(root / "lib" / "tiff");
        for (const char *name : {"tiff.cfg", "jpg.cfg", "pdf.cfg", "eps.cfg"})
            fs::copy_file(fs::path(TOLVIX_TEST_LIB) / "tiff" / name, root / "lib" / "tiff" / name);
        newDrawing();
        settings().setDrawingArea(C_box(0, 0, 100, 50));
        addLine(C_point(10, 25), C_point(90, 25));
    }
    void TearDown() override
    {
        closeDrawing();
        resetFileFolders();
        TempInstallation::TearDown();
    }

    void addLine(const C_point &from, const C_point &to) { database->add(new CLINE(from, to)); }
    // A horizontal dimension of the line, its dimension line 10 above it, with the arrows given.
    void addLineDimension(uint8_t arrows)
    {
        C_dim_record record = *settings().getDimStyle();
        record.p1 = C_point(10, 25);
        record.p2 = C_point(90, 25);
        record.hv = 1;
        record.lld = 10;
        record.pct = 0.5;
        record.arrowType = arrows;
        database->add(new CDIMENSION(record));
    }

    // The page size of a PDF in points.
    static std::pair<double, double> pageOf(const fs::path &pdf)
    {
        std::smatch box;
        const std::string text = fileText(pdf);
        const std::regex mediaBox(R"(/MediaBox \[([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) \])");
        if (!std::regex_search(text, box, mediaBox))
            return {0, 0};
        return {std::stod(box[3]) - std::stod(box[1]), std::stod(box[4]) - std::stod(box[2])};
    }


    C_filecommands commands{nullptr};
    C_raster_output &raster = commands.rasterOutput();
    C_scripted_shell shell;
};

TEST_F(RasterOutputTest, PdfOfTheDrawingShowsItsLineAndNothingElse)
{
    settings().setHpglFillMode(2);
    const fs::path pdf = root / "scene.pdf";
    EXPECT_EQ(raster.write(pdf.c_str(), T_output_mode::pdf), 0);
    EXPECT_TRUE(shell.messages.empty());

    const QImage page = renderedPage(pdf.string(), (root / "page").string(), 254);
    // The drawing area, 100 x 50 mm, at 10 pixels per mm.
    EXPECT_NEAR(page.width(), 1000, 1);
    EXPECT_NEAR(page.height(), 500, 1);
    const QRect dark = darkPixelBox(page, 160);
    // The plotter starts a millimetre to the right of the window's corner.
    EXPECT_NEAR(dark.left(), 110, 4);
    EXPECT_NEAR(dark.right(), 910, 4);
    EXPECT_NEAR(page.height() - dark.center().y(), 250, 3);
    EXPECT_LE(dark.height(), 4);

    // The user's configuration came from the installation; what the plot set is given back.
    EXPECT_TRUE(fs::exists(root / "user" / "defaults" / "pdf.cfg"));
    EXPECT_EQ(settings().getHpglFillMode(), 2);
    EXPECT_EQ(hatchConversion(), 0);
    EXPECT_EQ(hpgl2Mode(), 0);
    EXPECT_FALSE(exportPenMapping());
}

// The operators of every content stream of the PDF, the deflated ones inflated, and apart
// from them those of the streams that were not deflated.
struct C_page_operators
{
    std::string inflated;
    std::string plain;
};

C_page_operators pageOperators(const std::string &pdf)
{
    C_page_operators operators;
    for (size_t at = pdf.find("<< /Length "); at != std::string::npos;
         at = pdf.find("<< /Length ", at + 1)) {
        const size_t dictionaryEnd = pdf.find(">>\nstream\n", at);
        const std::string dictionary = pdf.substr(at, dictionaryEnd - at);
        const std::string data =
            pdf.substr(dictionaryEnd + 10, std::stoul(dictionary.substr(11)));
        if (dictionary.find("/FlateDecode") == std::string::npos) {
            operators.plain += data;
            continue;
        }
        std::string inflated(4 << 20, '\0');
        uLongf size = inflated.size();
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef *>(inflated.data()), &size,
                             reinterpret_cast<const Bytef *>(data.data()), data.size()),
                  Z_OK);
        operators.inflated.append(inflated.data(), size);
    }
    return operators;
}

// The PDF holds the drawing deflated, its arcs and circles as curves, and poppler shows each
// element where it lies on the sheet.
TEST_F(RasterOutputTest, PdfDrawsArcsAsCurvesInDeflatedStreams)
{
    // Beside the line at y = 25: the upper half of a circle of 10 about (50, 25), and a whole
    // circle of 5 about (20, 10).
    database->add(new CARC(C_arc_geometry(C_point(50, 25), 10, 0, 3.14159265358979)));
    database->add(new CARC(C_point(20, 10), 5));
    const fs::path pdf = root / "arcs.pdf";
    ASSERT_EQ(raster.write(pdf.c_str(), T_output_mode::pdf), 0);

    const C_page_operators operators = pageOperators(fileText(pdf));
    EXPECT_EQ(operators.plain.find(" l\n"), std::string::npos);
    EXPECT_NE(operators.inflated.find(" l\n"), std::string::npos);
    // The half circle in two pieces, the circle in three; no chords.
    size_t curves = 0, strokes = 0;
    for (size_t at = 0; (at = operators.inflated.find(" c\n", at)) != std::string::npos; ++at)
        ++curves;
    for (size_t at = 0; (at = operators.inflated.find(" l\n", at)) != std::string::npos; ++at)
        ++strokes;
    EXPECT_EQ(curves, 5u);
    EXPECT_EQ(strokes, 1u);

    // 10 pixels per mm; the plot starts a millimetre right of the sheet's corner. Rows count
    // from the top of the sheet, 50 mm high.
    const QImage page = renderedPage(pdf.string(), (root / "page").string(), 254);
    const auto darkAt = [&page](double x, double y) {
        const QRect around(static_cast<int>(x * 10) - 3, 500 - static_cast<int>(y * 10) - 3, 7, 7);
        return darkPixelBox(page.copy(around), 160).isValid();
    };
    EXPECT_TRUE(darkAt(51, 35));                      // the half circle's top
    EXPECT_TRUE(darkAt(51 + 7.0711, 25 + 7.0711));    // at 45 degrees
    EXPECT_TRUE(darkAt(51 - 7.0711, 25 + 7.0711));    // at 135 degrees
    EXPECT_FALSE(darkAt(51, 15));                     // the lower half is not drawn
    EXPECT_FALSE(darkAt(51, 30));                     // nor the inside
    EXPECT_TRUE(darkAt(21, 5));                       // the circle's bottom
    EXPECT_TRUE(darkAt(16, 10));                      // its left
    EXPECT_TRUE(darkAt(21 + 3.5355, 10 - 3.5355));    // at 315 degrees
    EXPECT_FALSE(darkAt(21, 10));                     // its centre
}

// Arcs drawn one after the other each lie at their own angles: a quarter from 0 to 90 degrees
// about (25, 25), then one of the same radius and span from 180 to 270 degrees about (75, 25),
// then the first again about (50, 25): the circles of a drawing share the directions of their
// pieces, an arc of another start does not take those of the arc before.
TEST_F(RasterOutputTest, EachArcLiesAtItsOwnAnglesWhateverArcCameBefore)
{
    constexpr double quarter = 1.5707963267948966;
    database->add(new CARC(C_arc_geometry(C_point(25, 25), 10, 0, quarter)));
    database->add(new CARC(C_arc_geometry(C_point(75, 25), 10, 2 * quarter, quarter)));
    database->add(new CARC(C_arc_geometry(C_point(50, 25), 10, 0, quarter)));
    const fs::path pdf = root / "arcs.pdf";
    ASSERT_EQ(raster.write(pdf.c_str(), T_output_mode::pdf), 0);

    // As above: 10 pixels per mm, the plot a millimetre right of the sheet's corner.
    const QImage page = renderedPage(pdf.string(), (root / "page").string(), 254);
    const auto darkAt = [&page](double x, double y) {
        const QRect around(static_cast<int>((x + 1) * 10) - 3, 500 - static_cast<int>(y * 10) - 3,
                           7, 7);
        return darkPixelBox(page.copy(around), 160).isValid();
    };
    const double d = 7.0711;
    for (const double centre : {25.0, 50.0}) {
        EXPECT_TRUE(darkAt(centre + d, 25 + d)) << centre;    // at 45 degrees
        EXPECT_FALSE(darkAt(centre - d, 25 - d)) << centre;   // not at 225
    }
    EXPECT_TRUE(darkAt(75 - d, 25 - d));                      // at 225 degrees
    EXPECT_FALSE(darkAt(75 + d, 25 + d));                     // not at 45
}

// A big page is drawn in pieces on all cores: the file is the one drawn on one processor, byte
// for byte, with lines and arcs in three pens, lines in the plain, dashed, dotted and zigzag
// line types, and lines of a library line type (drawn here, not on other threads) among them.
// Each arc is its two curves, whichever piece drew it.
TEST_F(RasterOutputTest, PdfDrawnOnAllCoresIsTheOneDrawnOnOneProcessor)
{
    if (usableProcessors() < 2)
        GTEST_SKIP() << "a single processor draws every piece itself";
    constexpr int elements = 30000;
    for (int i = 0; i < elements; ++i) {
        const C_point at(5 + i % 89, 5 + (i / 89) % 40);
        C_attr_geometric *element = nullptr;
        if (i % 2 == 0) {
            element = new CLINE(at, at + C_point(0.5, 0.25));
            // The library line type draws in every pass: only the pass's first piece has it.
            element->setLineType(i % 6 == 0 ? 1 + (i / 6) % 3 : (i < 200 && i % 20 == 2 ? 5 : 0));
        } else {
            element = new CARC(C_arc_geometry(at, 0.4, 0.1 * (i % 7), 2.5));
        }
        element->setPen(1 + i % 3);
        database->add(element);
    }
    const fs::path onOne = root / "one.pdf";
    const fs::path onAll = root / "all.pdf";
    {
        const C_one_processor pinned;
        ASSERT_EQ(raster.write(onOne.c_str(), T_output_mode::pdf), 0);
    }
    ASSERT_EQ(raster.write(onAll.c_str(), T_output_mode::pdf), 0);

    const std::string file = fileText(onAll);
    EXPECT_TRUE(file == fileText(onOne));
    const std::string operators = pageOperators(file).inflated;
    size_t curves = 0;
    for (size_t at = 0; (at = operators.find(" c\n", at)) != std::string::npos; ++at)
        ++curves;
    EXPECT_EQ(curves, static_cast<size_t>(elements));
    EXPECT_TRUE(shell.messages.empty());
}

// A text goes onto the page in the strokes of its font, also where a plot would set it as a
// label in the plotter's font: here one upright stroke for 'A', 20 mm high.
TEST_F(RasterOutputTest, PdfDrawsTextsInTheStrokesOfTheirFont)
{
    fs::create_directories(root / "lib" / "font");
    writeLib("font/std", "Tolvix Font\n5.0 A\n65 1\nx\ny\n65 l 0 0 0 1000 ;\n");
    installStrokeFonts();
    settings().setHpglTextMode(1);
    C_text_params text;
    text.position = C_point(30, 5);
    text.height = 20;
    text.lineAdvance = 0;
    text.font = "std";
    text.text = "A";
    text.countLines();
    database->add(new C_text(text));
    const fs::path pdf = root / "text.pdf";
    EXPECT_EQ(raster.write(pdf.c_str(), T_output_mode::pdf), 0);
    settings().setHpglTextMode(0);
    installTextDrawer(nullptr);
    resetStrokeFonts();

    const std::string bytes = fileText(pdf);
    EXPECT_EQ(bytes.find("/Font"), std::string::npos);
    EXPECT_EQ(pageOperators(bytes).inflated.find(" Tj"), std::string::npos);
    // 10 pixels per mm, a millimetre right of the sheet's corner; rows from the top of the
    // sheet, 50 mm high.
    const QImage page = renderedPage(pdf.string(), (root / "page").string(), 254);
    const QRect stroke = darkPixelBox(page.copy(QRect(250, 270, 150, 230)), 160);
    EXPECT_NEAR(stroke.center().x(), 310 - 250, 3);
    EXPECT_NEAR(stroke.top(), 0, 3);   // on up to the line at 25 mm, which it meets
    EXPECT_NEAR(stroke.bottom(), 450 - 270, 3);
    EXPECT_LE(stroke.width(), 4);
}

// A dimension of the line plots its pieces pen by pen: the dimension line 10 above the line
// and the extension lines up from its ends, 1.5 past the dimension line.
TEST_F(RasterOutputTest, PdfCarriesADimension)
{
    addLineDimension(settings().getDimStyle()->arrowType);
    const fs::path pdf = root / "dimension.pdf";
    EXPECT_EQ(raster.write(pdf.c_str(), T_output_mode::pdf), 0);

    // 10 pixels per mm, a millimetre right of the sheet's corner; rows from the top of the
    // sheet, 50 mm high: the dimension line at 35 mm is row 150.
    const QImage page = renderedPage(pdf.string(), (root / "page").string(), 254);
    const QRect dimensionLine = darkPixelBox(page.copy(QRect(150, 130, 250, 40)), 160);
    EXPECT_NEAR(dimensionLine.center().y() + 130, 150, 3);
    EXPECT_EQ(dimensionLine.width(), 250);
    // Below the arrowhead the extension line alone; its top 1.5 mm past the dimension line.
    const QRect extensionLine = darkPixelBox(page.copy(QRect(100, 160, 20, 80)), 160);
    EXPECT_NEAR(extensionLine.center().x() + 100, 110, 3);
    EXPECT_NEAR(darkPixelBox(page.copy(QRect(100, 120, 20, 120)), 160).top() + 120, 135, 3);
}

// Filled arrowheads are filled paths on the page, one triangle at each end of the dimension
// line, not nested outlines whose strokes show as stripes; open arrowheads fill nothing.
TEST_F(RasterOutputTest, PdfFillsFilledArrowheads)
{
    const struct
    {
        const char *what;
        uint8_t arrow;
        size_t fills;
    } cases[] = {{"filled", 0x02, 2}, {"filled, wide", 0x62, 2}, {"open", 0x00, 0},
                 {"closed outline", 0x01, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        newDrawing();
        addLine(C_point(10, 25), C_point(90, 25));
        addLineDimension(c.arrow);
        const fs::path pdf = root / "arrows.pdf";
        ASSERT_EQ(raster.write(pdf.c_str(), T_output_mode::pdf), 0);

        const C_page_operators operators = pageOperators(fileText(pdf));
        const std::string all = operators.inflated + operators.plain;
        const std::regex triangle(R"(\S+ \S+ m\n\S+ \S+ l\n\S+ \S+ l\nh f\n)");
        const auto fills = std::distance(std::sregex_iterator(all.begin(), all.end(), triangle),
                                         std::sregex_iterator());
        EXPECT_EQ(static_cast<size_t>(fills), c.fills);
        EXPECT_EQ(all.find(" f\n") == std::string::npos, c.fills == 0);
    }
}

// A filled area, such as an imported solid fill, is one filled path on the page in its fill
// colour, as on the screen, drawn once although the plot goes pen by pen.
TEST_F(RasterOutputTest, PdfFillsAFilledAreaInItsFillColour)
{
    C_element_list square;
    const C_point corners[] = {{20, 10}, {40, 10}, {40, 20}, {20, 20}};
    for (int i = 0; i < 4; ++i)
        square.append(new CLINE(corners[i], corners[(i + 1) % 4]));
    auto *area = new C_plane(square);
    area->setFillColor(3);
    database->add(area);
    const fs::path pdf = root / "area.pdf";
    ASSERT_EQ(raster.write(pdf.c_str(), T_output_mode::pdf), 0);

    const C_page_operators operators = pageOperators(fileText(pdf));
    const std::string all = operators.inflated + operators.plain;
    const std::regex fill(R"((\S+) (\S+) (\S+) rg\n(?:\S+ \S+ [ml]\n){4}h f\n)");
    std::vector<std::smatch> fills(std::sregex_iterator(all.begin(), all.end(), fill),
                                   std::sregex_iterator());
    ASSERT_EQ(fills.size(), 1U);
    const C_rgb expected = C_plot_colours::entry(plotColours().fillColours, 3);
    EXPECT_NEAR(std::stod(fills[0][1]), expected.red / 255.0, 0.01);
    EXPECT_NEAR(std::stod(fills[0][2]), expected.green / 255.0, 0.01);
    EXPECT_NEAR(std::stod(fills[0][3]), expected.blue / 255.0, 0.01);
    // 10 pixels a millimetre; the plot starts a millimetre right of the window's corner.
    const QImage page = renderedPage(pdf.string(), (root / "page").string(), 254);
    EXPECT_LT(qGray(page.pixel(310, page.height() - 150)), 250);
    EXPECT_EQ(qGray(page.pixel(310, page.height() - 350)), 255);
}

TEST_F(RasterOutputTest, TiffThroughHp2xxOpensAsAnImage)
{
    const fs::path tiff = root / "scene.tif";
    ASSERT_EQ(raster.write(tiff.c_str(), T_output_mode::tiff), 0);
    const QImage image(QString::fromStdString(tiff.string()));
    ASSERT_FALSE(image.isNull());
    // hp2xx sizes the image by what the plot draws: a line.
    EXPECT_GT(image.width(), 20 * image.height());
    EXPECT_FALSE(darkPixelBox(image).isEmpty());
    // No plot file stays behind.
    for (const auto &entry : fs::directory_iterator(root / "user"))
        EXPECT_EQ(entry.path().filename().string().rfind("~tiff-", 0), std::string::npos);
}

// hp2xx aborts on an output path of 100 characters or more, so it is never given the target's:
// a TIFF, a JPG and an EPS go into a folder of a long path, and the EPS is titled with the
// file's name, not with a temporary's. hp2xx's own file does not stay.
TEST_F(RasterOutputTest, Hp2xxOutputsGoIntoAFolderOfALongPath)
{
    const fs::path folder = root / std::string(60, 'o') / std::string(60, 'r');
    fs::create_directories(folder);
    const std::pair<const char *, T_output_mode> outputs[] = {
        {"Flansch.tif", T_output_mode::tiff},
        {"Flansch.jpg", T_output_mode::jpg},
        {"Flansch.eps", T_output_mode::eps},
    };
    for (const auto &[name, format] : outputs) {
        SCOPED_TRACE(name);
        EXPECT_EQ(raster.write((folder / name).c_str(), format), 0);
        EXPECT_GT(fs::file_size(folder / name), 100u);
    }
    const std::string eps = fileText(folder / "Flansch.eps");
    EXPECT_NE(eps.find("\n%%Title: Flansch.eps\n"), std::string::npos) << eps.substr(0, 200);
    EXPECT_NE(eps.find("%%EOF"), std::string::npos);
    for (const auto &entry : fs::directory_iterator(tempFolder().c_str()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("hp2xx-")) << entry.path();
}

// A conversion killed while hp2xx ran leaves hp2xx's file in the temporary folder. The next
// conversion removes it once nothing was written to it for two minutes, and leaves a younger
// one and one a running conversion holds, which may still be in use.
TEST_F(RasterOutputTest, AKilledConversionsHp2xxFileGoesWithTheNextConversion)
{
    const fs::path folder = tempFolder().c_str();
    const fs::path stale = folder / "hp2xx-Ab12Cd";
    const fs::path young = folder / "hp2xx-Ef34Gh";
    std::ofstream(stale) << "left by a kill";
    std::ofstream(young) << "being written";
    const C_temporary_file running((folder / "hp2xx-XXXXXX").c_str());
    const auto fiveMinutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    fs::last_write_time(stale, fiveMinutesAgo);
    fs::last_write_time(running.path, fiveMinutesAgo);
    ASSERT_EQ(raster.write((root / "scene.tif").c_str(), T_output_mode::tiff), 0);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(running.path));
}

TEST_F(RasterOutputTest, ExportAreaSetsTheModeAndIsClearedAfterAnOutput)
{
    raster.setExportArea(C_box(0, 0, 40, 20), 3);
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::pdf);
    ASSERT_EQ(raster.write((root / "area.pdf").c_str(), T_output_mode::pdf), 0);
    ASSERT_EQ(raster.write((root / "whole.pdf").c_str(), T_output_mode::pdf), 0);
    const double pointsPerMm = 72 / 25.4;
    const auto [areaWidth, areaHeight] = pageOf(root / "area.pdf");
    EXPECT_NEAR(areaWidth, 40 * pointsPerMm, 0.01);
    EXPECT_NEAR(areaHeight, 20 * pointsPerMm, 0.01);
    const auto [width, height] = pageOf(root / "whole.pdf");
    EXPECT_NEAR(width, 100 * pointsPerMm, 0.01);
    EXPECT_NEAR(height, 50 * pointsPerMm, 0.01);

    raster.setExportArea(C_box(0, 0, 40, 20), 7);
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::pdf);
}

TEST_F(RasterOutputTest, PasteGroupGoesOutInItsBoxWidenedByATenth)
{
    CLINE group(C_point(10, 10), C_point(90, 50));
    setPlacementCopy(&group);
    raster.setExportArea(C_box(0, 0, 40, 20), 3);
    ASSERT_EQ(rasterOutputPasteGroup((root / "group.pdf").c_str(), T_output_mode::pdf), 0);
    setPlacementCopy(nullptr);
    const double pointsPerMm = 72 / 25.4;
    const auto [width, height] = pageOf(root / "group.pdf");
    EXPECT_NEAR(width, 96 * pointsPerMm, 0.01);
    EXPECT_NEAR(height, 48 * pointsPerMm, 0.01);

    // The export area is still there for the next save.
    ASSERT_EQ(raster.write((root / "area.pdf").c_str(), T_output_mode::pdf), 0);
    EXPECT_NEAR(pageOf(root / "area.pdf").first, 40 * pointsPerMm, 0.01);
}

// The info file goes with its origin on the lower right corner of the sheet, drawn before the
// drawing, and stays as the paste group.
TEST_F(RasterOutputTest, TheInfoFileIsDrawnOnTheSheetsLowerRightCorner)
{
    const fs::path info = root / "info.kvd";
    {
        C_database *drawing = currentDatabase();
        C_database other;
        setCurrentDatabase(&other);
        other.add(new CLINE(C_point(-30, 5), C_point(-10, 5)));
        const int saved = saveDrawing(info.c_str(), T_output_mode::drawing, 0, 0);
        setCurrentDatabase(drawing);
        ASSERT_EQ(saved, 0);
    }
    settings().setInfoFilePath(info.c_str());
    settings().setInfoFileSwitch(1);
    const fs::path pdf = root / "info.pdf";
    ASSERT_EQ(raster.write(pdf.c_str(), T_output_mode::pdf), 0);
    settings().setInfoFileSwitch(0);

    ASSERT_NE(commands.getPasteGroup().get(), nullptr);
    C_box box;
    commands.getPasteGroup().get()->recomputeBox();
    commands.getPasteGroup().get()->getBox(box);
    EXPECT_NEAR(box.min.x, 70, 1e-9);
    EXPECT_NEAR(box.max.x, 90, 1e-9);
    EXPECT_NEAR(box.min.y, 5, 1e-9);
    // The page shows the drawing's line at 25 mm and the info file's at 5 mm.
    const QImage page = renderedPage(pdf.string(), (root / "page").string(), 254);
    const QRect dark = darkPixelBox(page, 160);
    EXPECT_NEAR(page.height() - dark.bottom(), 50, 4);
    EXPECT_NEAR(page.height() - dark.top(), 250, 4);
}

TEST_F(RasterOutputTest, Hp2xxGetsOneWordPerArgument)
{
    C_raster_config config;
    config.sizeOption = "-d 150";
    config.tiffOption = "-S 2";
    config.colourString = "11511111";
    config.sizeString = "12345678";
    const std::vector<std::string> tail = {"-p", "12345678", "-l", "/t/log.txt", "-f",
                                           "/a b/out.tif", "/t/~tiff-1"};
    struct
    {
        bool colourForm;
        const char *colours;
    } cases[] = {{false, "-c12345671"}, {true, "-c11511111"}};
    for (const auto &test : cases) {
        std::vector<std::string> expected = {"hp2xx", "-m", "tiff", "-d", "150", "-S", "2", "-N",
                                             test.colours};
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(hp2xxArguments("tiff", config, test.colourForm, "/t/log.txt", "/a b/out.tif",
                                 "/t/~tiff-1"),
                  expected);
    }
}

// A failed output writes nothing and answers its cause for the controller to show: hp2xx
// missing (message 1152), a folder that is not there (1660).
TEST_F(RasterOutputTest, AFailedConversionAnswersItsCauseAndWritesNothing)
{
    const EnvironmentGuard path{"PATH"};
    fs::create_directories(root / "bin");
    setenv("PATH", (root / "bin").c_str(), 1);   // no hp2xx
    struct
    {
        const char *output;
        T_output_mode format;
        int result;
    } cases[] = {
        {"scene.tif", T_output_mode::tiff, 9152},
        {"scene.eps", T_output_mode::eps, 9152},
        {"missing/scene.pdf", T_output_mode::pdf, 9660},
    };
    for (const auto &test : cases) {
        EXPECT_EQ(raster.write((root / test.output).c_str(), test.format), test.result)
            << test.output;
        EXPECT_FALSE(fs::exists(root / test.output));
    }
    EXPECT_TRUE(shell.messages.empty());

    // Without a configuration file nothing is plotted, and the area stays for the next save.
    fs::remove(root / "user" / "defaults" / "pdf.cfg");
    fs::remove(root / "lib" / "tiff" / "pdf.cfg");
    raster.setExportArea(C_box(0, 0, 40, 20), 3);
    EXPECT_EQ(raster.write((root / "none.pdf").c_str(), T_output_mode::pdf), 60);
    EXPECT_FALSE(fs::exists(root / "none.pdf"));
}

// An output that cannot be written whole keeps the earlier file of the name and answers why:
// a full disk (a file-size limit) for the PDF and for hp2xx's TIFF and JPG, where hp2xx's own
// words go to standard error; a plot file cut by the file-size limit, which hp2xx is not given
// to blame; a target that is a folder. Kills during the TIFF keep the earlier
// file or give the whole new one.
TEST_F(RasterOutputTest, AFailedOrKilledOutputKeepsTheEarlierFileAndSaysWhy)
{
    settings().setDrawingArea(C_box(0, 0, 1000, 500));
    for (int i = 0; i < 50; ++i)
        addLine(C_point(0, 10 * i), C_point(1000, 500 - 10 * i));
    // The first limits let the plot file through, but not the picture; the last cuts the plot.
    struct
    {
        const char *output;
        T_output_mode format;
        rlim_t limit;
        int result;
    } cases[] = {
        {"scene.pdf", T_output_mode::pdf, 300, 822},
        {"scene.tif", T_output_mode::tiff, 8192, 9152},
        {"scene.jpg", T_output_mode::jpg, 8192, 9152},
        {"cut.tif", T_output_mode::tiff, 512, 9664},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.output);
        const fs::path output = root / test.output;
        // The first output copies the configuration file into the user folder.
        ASSERT_EQ(raster.write(output.c_str(), test.format), 0);
        ASSERT_GT(fs::file_size(output), test.limit);
        std::ofstream(output) << "earlier";
        testing::internal::CaptureStderr();
        const int result = runWithFileSizeLimit(test.limit, [&] {
            return raster.write(output.c_str(), test.format) == test.result ? 0 : 1;
        });
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0) << said;
        EXPECT_TRUE(fileText(output) == "earlier");
        EXPECT_EQ(said.find("hp2xx: ") != std::string::npos, test.result == 9152) << said;
    }

    fs::create_directories(root / "folder.pdf" / "inside");
    EXPECT_EQ(raster.write((root / "folder.pdf").c_str(), T_output_mode::pdf), 9661);
    EXPECT_TRUE(fs::exists(root / "folder.pdf" / "inside"));

    const fs::path tiff = root / "scene.tif";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(raster.write((root / "whole.tif").c_str(), T_output_mode::tiff), 0);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::string whole = fileText(root / "whole.tif");
    for (int kill = 0; kill < 3; ++kill) {
        killedDuring(span / 4, span, [&] { raster.write(tiff.c_str(), T_output_mode::tiff); });
        const std::string left = fileText(tiff);
        EXPECT_TRUE(left == "earlier" || left == whole) << left.size() << " bytes";
    }
}

// hp2xx ends with status 0 and says nothing when it cannot write an EPS to its end: an EPS
// without its closing "%%EOF" keeps the earlier file and is named on standard error.
TEST_F(RasterOutputTest, AnEpsCutShortKeepsTheEarlierFile)
{
    const EnvironmentGuard path{"PATH"};
    fs::create_directories(root / "bin");
    const fs::path fake = root / "bin" / "hp2xx";
    std::ofstream(fake) << "#!/bin/sh\n"
                           "while [ \"$1\" != -f ]; do shift; done\n"
                           "printf '%%!PS-Adobe-3.0 EPSF-3.0\\n%%%%EOF\\n' > \"$2.whole\"\n"
                           "if [ -e \"$0.cut\" ]; then printf '%%!PS-Adobe-3.0 EPSF-3.0\\nnewpath\\n' > \"$2\";\n"
                           "else mv \"$2.whole\" \"$2\"; fi\n"
                           "rm -f \"$2.whole\"\n";
    fs::permissions(fake, fs::perms::owner_all);
    const char *systemPath = getenv("PATH");
    setenv("PATH", ((root / "bin").string() + ":" + (systemPath ? systemPath : "")).c_str(), 1);
    addLine(C_point(0, 0), C_point(40, 20));
    const fs::path output = root / "scene.eps";
    ASSERT_EQ(raster.write(output.c_str(), T_output_mode::eps), 0);
    EXPECT_NE(fileText(output).find("%%EOF"), std::string::npos);

    std::ofstream(output) << "earlier";
    std::ofstream(root / "bin" / "hp2xx.cut") << "";
    testing::internal::CaptureStderr();
    EXPECT_EQ(raster.write(output.c_str(), T_output_mode::eps), 9152);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText(output), "earlier");
    EXPECT_NE(said.find("ends before its %%EOF"), std::string::npos) << said;
}

TEST_F(RasterOutputTest, PostscriptFitsTheDrawingIntoThePostscriptFolder)
{
    settings().setPostscriptFolder((root / "ps").c_str());
    fileFolders().quickSaveName = "/z/part.kvd";
    struct
    {
        C_point corner;
        const char *orientation;   // empty: no file
        const char *message;
    } cases[] = {
        {C_point(400, 125), "%%Orientation: Landscape", ""},
        {C_point(100, 425), "%%Orientation: Portrait", ""},
        {C_point(90, 25), nullptr, "NO POSTSCRIPT"},   // no height
    };
    for (const auto &test : cases) {
        newDrawing();
        addLine(C_point(0, 25), C_point(test.corner.x, 25));
        addLine(C_point(0, 25), test.corner);
        fs::remove(root / "ps" / "part.kvd.ps");
        shell.messages.clear();
        EXPECT_EQ(commands.execute(87, ""), 0);
        const std::string page = fileText(root / "ps" / "part.kvd.ps");
        if (test.orientation) {
            EXPECT_EQ(page.rfind("%!PS-Adobe-3.0\n", 0), 0u);
            EXPECT_NE(page.find(test.orientation), std::string::npos);
            EXPECT_TRUE(shell.messages.empty());
        } else {
            EXPECT_TRUE(page.empty());
            EXPECT_EQ(shell.messages, std::vector<std::string>{test.message});
        }
    }
}

// A page that cannot take the place of the file of its name (a folder of that name) says why.
TEST_F(RasterOutputTest, APostscriptPageThatCannotBeWrittenSaysWhy)
{
    settings().setPostscriptFolder((root / "ps").c_str());
    fileFolders().quickSaveName = "/z/part.kvd";
    fs::create_directories(root / "ps" / "part.kvd.ps" / "inside");
    addLine(C_point(0, 25), C_point(400, 125));
    shell.messages.clear();
    EXPECT_EQ(commands.execute(87, ""), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"NO POSTSCRIPT\nNOT REPLACED"});
    EXPECT_TRUE(fs::exists(root / "ps" / "part.kvd.ps" / "inside"));
}

TEST_F(RasterOutputTest, PostscriptAsksForANameAndStopsWhenThereIsNothing)
{
    settings().setPostscriptFolder((root / "ps").c_str());
    addLine(C_point(10, 10), C_point(20, 40));
    shell.answer("sheet");
    EXPECT_EQ(postscriptOutput(), 0);
    EXPECT_EQ(shell.questions, std::vector<std::string>{"POSTSCRIPT NAME: "});
    EXPECT_TRUE(fs::exists(root / "ps" / "sheet.ps"));

    shell.cancel();
    EXPECT_EQ(postscriptOutput(), 0);

    newDrawing();
    EXPECT_EQ(postscriptOutput(), 0);   // empty drawing: no question, no file
    EXPECT_EQ(shell.unanswered(), 0u);

    settings().setPostscriptFolder((root / "ps" / "sheet.ps" / "below").c_str());
    addLine(C_point(10, 10), C_point(20, 40));
    shell.answer("sheet");
    EXPECT_EQ(postscriptOutput(), 261);
}

TEST(PostscriptFileName, KeepsTheSeparatorAndAddsTheExtension)
{
    EXPECT_EQ(postscriptFileName("/z/part.kvd"), "/part.kvd.ps");
    EXPECT_EQ(postscriptFileName("C:\\z\\part.kvd"), "\\part.kvd.ps");
    EXPECT_EQ(postscriptFileName("part"), "part.ps");
}

} // namespace
