#include "annotation/stroke_font.h"
#include "exchange/file_commands.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/dimension_sheet.h"
#include "support/image_pixels.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The golden picture of the PDF page (renewed as differenceFromGolden says).
const fs::path goldenSheet = fs::path(TOLVIX_TEST_DATA) / "pictures" / "dimension_sheet_pdf.png";

// The drawing area is the dimension sheet; the installation has the dimension font and the
// shipped PDF configuration.
class DimensionSheetPdfTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "1152\tNOT CONVERTED\n");
        fs::create_directories(root / "lib" / "tiff");
        fs::copy_file(fs::path(TOLVIX_TEST_LIB) / "tiff" / "pdf.cfg", root / "lib" / "tiff" / "pdf.cfg");
        fs::create_directories(root / "lib" / "font");
        fs::copy_file(fs::path(TOLVIX_TEST_LIB) / "font" / "mass", root / "lib" / "font" / "mass");
        installStrokeFonts();
        newDrawing();
        using namespace dimension_sheet;
        settings().setDrawingArea(C_box(sheetLeft, sheetBottom, sheetRight, sheetTop));
    }
    void TearDown() override
    {
        closeDrawing();
        installTextDrawer(nullptr);
        resetStrokeFonts();
        resetFileFolders();
        TempInstallation::TearDown();
    }

    C_filecommands commands{nullptr};
    C_scripted_shell shell;
};

// The PDF of every kind of dimension on one plate, rendered by poppler at 4 pixels a millimetre.
TEST_F(DimensionSheetPdfTest, ThePdfOfTheSheetOfEveryKindLooksAsItsPicture)
{
    dimension_sheet::addDimensionSheet(*database);
    const fs::path pdf = root / "sheet.pdf";
    ASSERT_EQ(commands.rasterOutput().write(pdf.c_str(), T_output_mode::pdf), 0);
    const QImage page = renderedPage(pdf.string(), (root / "page").string(), 102)
                            .convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());

    const int differing = differenceFromGolden(page, goldenSheet);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, 40);
}

// The heights in pixels of the dark runs down the column of the page, from the top.
std::vector<int> darkRunsDown(const QImage &page, int column)
{
    std::vector<int> runs;
    int run = 0;
    for (int row = 0; row < page.height(); ++row) {
        if (qGray(page.pixel(column, row)) < 128) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

// A new outline plots in the wide line of ISO 128, its dimension in the narrow one, each as
// wide as the pen table gives its pen: 0.35 and 0.18 mm.
TEST_F(DimensionSheetPdfTest, OutlinesPlotWideAndDimensionLinesNarrowAsTheirPensSay)
{
    using dimension_sheet::added;
    auto *edge = added(*database, new CLINE(C_point(0, 0), C_point(120, 0)));
    {
        const dimension_sheet::C_style_direction horizontal(0x01, 0.0);
        added(*database, new CDIMENSION(edge, edge, C_point(0, 0), C_point(120, 0),
                                        C_point(60, -12)));
    }
    const fs::path pdf = root / "widths.pdf";
    ASSERT_EQ(commands.rasterOutput().write(pdf.c_str(), T_output_mode::pdf), 0);
    // 10 pixels a millimetre; the column 30 mm right of the sheet's left side crosses the edge
    // and, below it, the dimension line.
    const QImage page = renderedPage(pdf.string(), (root / "widths").string(), 254);
    ASSERT_FALSE(page.isNull());
    const std::vector<int> runs = darkRunsDown(page, (30 - dimension_sheet::sheetLeft) * 10);
    ASSERT_EQ(runs.size(), 2u);
    const double outline = settings().getPenWidth(settings().getCurrentPen()) * 10;
    const double narrow = settings().getPenWidth(1) * 10;
    EXPECT_GT(outline, 1.5 * narrow);
    EXPECT_GT(runs[0], runs[1] + 1);
    EXPECT_NEAR(runs[0], outline, 1.0);
    EXPECT_NEAR(runs[1], narrow, 1.0);
}

} // namespace
