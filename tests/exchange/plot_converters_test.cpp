#include "exchange/hpgl_reader.h"
#include "exchange/plot_converters.h"
#include "support/image_pixels.h"
#include "support/temp_installation.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace {

// Writes what the reader hands over as one line per call.
class C_recording_sink : public C_plot_sink
{
public:
    std::string log;

    void pageSize(double w, double h) override { add("page", {w, h}); }
    void selectPen(int pen) override { add("pen", {double(pen)}); }
    void penColour(int pen, double r, double g, double b) override
    {
        add("colour", {double(pen), r, g, b});
    }
    void penWidth(int pen, double mm) override { add("width", {double(pen), mm}); }
    void moveTo(const C_plot_point &p) override { add("move", {p.x, p.y}); }
    void lineTo(const C_plot_point &p) override { add("line", {p.x, p.y}); }
    void curveTo(const C_plot_point &a, const C_plot_point &b, const C_plot_point &e) override
    {
        add("curve", {a.x, a.y, b.x, b.y, e.x, e.y});
    }
    void circle(const C_plot_point &c, double r) override { add("circle", {c.x, c.y, r}); }
    void label(const C_plot_point &at, std::string_view text, const C_label_style &s) override
    {
        add("label " + std::string(text), {at.x, at.y, s.width, s.height, s.run, s.rise});
    }
    void fillPolygon(const std::vector<C_plot_point> &points, double shading) override
    {
        std::vector<double> values{shading};
        for (const C_plot_point &p : points) {
            values.push_back(p.x);
            values.push_back(p.y);
        }
        add("fill", values);
    }

private:
    void add(const std::string &what, std::vector<double> values)
    {
        std::ostringstream line;
        line << what;
        for (double v : values)
            line << ' ' << v;
        log += line.str() + "\n";
    }
};

struct C_reader_case
{
    const char *plot;
    const char *calls;
};

const C_reader_case readerCases[] = {
    {"PR;PU10,20;PD5,0;PD0,-5;", "move 10 20\nline 15 20\nline 15 15\n"},
    {"PA;PU10,20;PD30,40,50,60;", "move 10 20\nline 30 40\nline 50 60\n"},
    {"IN;PS8000,4000;\nSP3;PC3,255,0,0;PW0.5,3;PW0.35;", "page 8000 4000\npen 3\ncolour 3 255 0 0\n"
                                                        "width 3 0.5\nwidth 0 0.35\n"},
    {"\x1b.P1:\nDT\x03;LT;PR;PU1e+03,-2.5;CI40,1;", "move 1000 -2.5\ncircle 1000 -2.5 40\n"},
    {"DT\x03;SI0.2,0.3;DI0,1;PR;PU5,5;LBab\r\x03;\nPU1,1;", "move 5 5\nlabel ab 5 5 0.2 0.3 0 1\n"
                                                            "move 6 6\n"},
    {"DT#;LBx;y#;", "label x;y 0 0 0.19 0.27 1 0\n"},
    {"PR;PU10,0;PM0;PD10,0;PD0,10;PM2;FT10,50;FP;PU1,0;", "move 10 0\nfill 50 10 0 20 0 20 10\n"
                                                          "move 21 10\n"},
    {"PR;PU1e999,-1e999;PU1e308,0;", "move 0 0\nmove 1e+09 0\n"},
    {"sp2;pu3,4;ZZ1,2,3;@#!PD1", "pen 2\nmove 3 4\n"},
};

TEST(HpglReader, HandsEachCommandToTheSink)
{
    for (const C_reader_case &test : readerCases) {
        C_recording_sink sink;
        readHpgl(test.plot, sink);
        EXPECT_EQ(sink.log, test.calls) << test.plot;
    }
}

// A plot read in pieces, cut anywhere (in a number, in a label, between commands, pieces without
// a line feed), gives what the same text gives at once.
TEST(HpglPieces, ReadAPlotInPiecesAsAWhole)
{
    std::string plot = "IN;DT\x03;PR;";
    for (int i = 0; plot.size() < 200'000; ++i)
        plot += i % 7 == 0 ? "SP" + std::to_string(i % 9) + ";\nLBline " + std::to_string(i) +
                                 "\r\x03;\n"
                           : "PU" + std::to_string(i % 13) + ",-2;\nPD" + std::to_string(i) +
                                 ",0.5;\n";
    C_recording_sink whole;
    readHpgl(plot, whole);
    for (const size_t pieceSize : {size_t{1}, size_t{7}, size_t{4096}, plot.size()}) {
        C_recording_sink inPieces;
        C_hpgl_pieces reader(inPieces);
        for (size_t at = 0; at < plot.size(); at += pieceSize)
            reader.read(std::string_view(plot).substr(at, pieceSize));
        reader.finish();
        EXPECT_TRUE(inPieces.log == whole.log) << "pieces of " << pieceSize;
    }
}

TEST(PostscriptPage, FitsTheDrawingAcrossOrUpright)
{
    struct
    {
        double width, height, scale;
        bool landscape;
        const char *written;
    } cases[] = {
        {400, 100, 0.705375, true, "0.71"},
        {100, 400, 0.96525, false, "0.97"},
        {100, 100, 2.1 * 0.95, true, "1.99"},   // a tie goes across
    };
    for (const auto &test : cases) {
        const C_postscript_page page = postscriptPage(test.width, test.height);
        EXPECT_NEAR(page.scale, test.scale, 1e-12) << test.width << " x " << test.height;
        EXPECT_EQ(page.landscape, test.landscape);
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", page.scale);
        EXPECT_STREQ(text, test.written);
    }
}

std::string pdfOf(std::string_view plot, const C_pdf_options &options)
{
    std::ostringstream pdf;
    hpglToPdf(plot, options, pdf);
    return pdf.str();
}

// Renders the page the converter wrote, in the test's own folder.
class RenderedPlotTest : public TempInstallation
{
protected:
    QImage render(const std::string &bytes, const char *extension, int dpi)
    {
        const std::string input = (root / (std::string("page") + extension)).string();
        std::ofstream(input, std::ios::binary) << bytes;
        const QImage page = renderedPage(input, (root / "page").string(), dpi);
        EXPECT_FALSE(page.isNull()) << input;
        return page;
    }
};

TEST_F(RenderedPlotTest, PdfShowsTheLineOnAPageOfTheGivenSize)
{
    // A page of 100 x 50 mm with a 0.8 mm line across its middle, from x = 10 to 90 mm.
    C_pdf_options options;
    options.pageWidth = 100;
    options.pageHeight = 50;
    options.sizeString = "8";
    const std::string pdf = pdfOf("IN;SP1;PR;PU400,1000;PD3200,0;", options);
    ASSERT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);

    const QImage page = render(pdf, ".pdf", 254);   // 10 pixels per mm
    ASSERT_NEAR(page.width(), 1000, 1);
    ASSERT_NEAR(page.height(), 500, 1);
    const QRect line = darkPixelBox(page);
    EXPECT_NEAR(line.left(), 100, 6);
    EXPECT_NEAR(line.right(), 900, 6);
    EXPECT_NEAR(page.height() - line.center().y(), 250, 2);   // y = 25 mm from the bottom
    EXPECT_LE(line.height(), 10);
}

TEST_F(RenderedPlotTest, PdfDrawsCirclesFillsAndLabelsInThePensColours)
{
    C_pdf_options options;
    options.pageWidth = 100;
    options.pageHeight = 100;
    options.colourString = "10";   // pen 2 is off
    options.sizeString = "5";
    // Pen 2 from (50, 50) mm to (75, 50), not drawn; a circle of 10 mm about (50, 50); a filled
    // triangle (10, 10), (20, 10), (20, 20); a label at (20, 80), 7 mm high.
    const std::string plot = "IN;DT\x03;PR;SP2;PU2000,2000;PD1000,0;PU-1000,0;"
                             "SP1;CI400,1;"
                             "PU-1600,-1600;PM0;PD400,0,0,400;PM2;FT1;FP;"
                             "PU0,2400;SI0.5,0.7;LBHallo (1)\r\x03;";
    const QImage page = render(pdfOf(plot, options), ".pdf", 127);   // 5 pixels per mm
    ASSERT_NEAR(page.width(), 500, 1);
    // Pixel rows counted from the page's top edge.
    const int bottom = page.height();
    EXPECT_NEAR(darkPixelBox(page).left(), 50, 1);           // the triangle's left edge
    EXPECT_LT(qGray(page.pixel(95, bottom - 55)), 128);    // inside the triangle
    EXPECT_GT(qGray(page.pixel(250, bottom - 250)), 128);  // the circle's centre stays white
    EXPECT_LT(qGray(page.pixel(299, bottom - 250)), 128);  // its right edge at 60 mm
    EXPECT_GT(qGray(page.pixel(350, bottom - 250)), 128);  // pen 2 draws nothing
    EXPECT_FALSE(darkPixelBox(page.copy(100, bottom - 440, 250, 40)).isEmpty());   // the label
}

// A page drawn piece by piece: a small one is one deflated content stream; a big one is cut
// into several, all deflated, and the page shows the whole drawing, curves too, also where a
// path goes on from one stream into the next.
TEST_F(RenderedPlotTest, PdfPagesAreDeflatedInStreamsOfBoundedSize)
{
    C_pdf_options options;
    options.pageWidth = 100;
    options.pageHeight = 50;
    options.sizeString = "4";   // 0.4 mm, 2 pixels at the resolution below
    const auto pdfOfStrokes = [&options](int count) {
        std::ostringstream pdf;
        plotToPdf(
            [count](C_plot_sink &page) {
                // A line at y = 25 mm from x = 10 to 20 mm, then many short strokes near
                // (10, 2.5) mm in one path, and a half circle of 5 mm about (85, 25) mm.
                page.selectPen(1);
                page.moveTo({400, 1000});
                page.lineTo({800, 1000});
                page.moveTo({400, 100});
                for (int i = 0; i < count; ++i)
                    page.lineTo({i % 2 ? 400.0 : 410.0, i % 2 ? 100.0 : 120.0});
                page.moveTo({3600, 1000});
                page.curveTo({3600, 1110}, {3490, 1200}, {3400, 1200});
                page.curveTo({3290, 1200}, {3200, 1110}, {3200, 1000});
            },
            options, pdf);
        return pdf.str();
    };
    const auto count = [](const std::string &text, const std::string &what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    const std::string small = pdfOfStrokes(10);
    EXPECT_EQ(count(small, "/FlateDecode"), 1u);
    const QRect line = darkPixelBox(render(small, ".pdf", 127));   // 5 pixels per mm
    EXPECT_NEAR(line.left(), 50, 2);
    EXPECT_NEAR(line.right(), 450, 2);
    EXPECT_NEAR(line.top(), 250 - 150, 2);   // the top of the half circle

    const std::string big = pdfOfStrokes(150'000);
    EXPECT_GE(count(big, "/FlateDecode"), 4u);
    EXPECT_LT(big.size(), size_t{1} << 20);
    const QImage page = render(big, ".pdf", 127);
    const QRect drawn = darkPixelBox(page);
    EXPECT_NEAR(drawn.left(), 50, 2);
    EXPECT_NEAR(drawn.right(), 450, 2);
    EXPECT_NEAR(drawn.top(), 250 - 150, 2);
    EXPECT_LT(qGray(page.pixel(75, 125)), 128);   // the line at 25 mm
}

TEST_F(RenderedPlotTest, PostscriptFitsTheDrawingOnTheSheet)
{
    // HP-GL units of 1/40 mm; a frame 400 x 100 mm, then 100 x 400 mm.
    struct
    {
        const char *plot;
        double width, height;
    } cases[] = {
        {"IN;SP1;PR;PU0,0;PD16000,0,0,4000,-16000,0,0,-4000;", 400, 100},
        {"IN;SP1;PR;PU0,0;PD4000,0,0,16000,-4000,0,0,-16000;", 100, 400},
    };
    for (const auto &test : cases) {
        const C_postscript_page page = postscriptPage(test.width, test.height);
        const QImage sheet = render(hpglToPostscript(test.plot, 40.0, page), ".ps", 254);
        ASSERT_NEAR(sheet.width(), 2100, 1);
        ASSERT_NEAR(sheet.height(), 2970, 1);
        const QRect frame = darkPixelBox(sheet);
        // Centred on the sheet, and inside it.
        EXPECT_NEAR(frame.center().x(), sheet.width() / 2, 4) << test.width;
        EXPECT_NEAR(frame.center().y(), sheet.height() / 2, 4) << test.width;
        EXPECT_TRUE(sheet.rect().contains(frame)) << test.width;
        const double scale = page.landscape ? page.scale : page.scale * 210 / 297;
        // Across, the drawing's width runs down the sheet.
        const double across = (page.landscape ? test.height : test.width) * scale * 10;
        const double along = (page.landscape ? test.width : test.height) * scale * 10;
        EXPECT_NEAR(frame.width(), across, 4) << test.width;
        EXPECT_NEAR(frame.height(), along, 4) << test.width;
    }
}

} // namespace
