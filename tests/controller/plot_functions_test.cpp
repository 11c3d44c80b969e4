#include "controller/plot_functions.h"

#include "devices/display.h"
#include "elements/line.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/pdf_print_chooser.h"
#include "surfaces/printer.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// A drawing with a line across the drawing area, the plotters of the library's configuration,
// and the name question answered from a script.
class PlotFileTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "74\tName der Plotdatei\n");
        writeLib("config", "Pplotter1 H2\nPplotter2 h\nPplotter3 X\nPplotter4\n");
        newDrawing();
        database->add(new CLINE(C_line_geometry({10, 10}, {110, 60})));
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    int plot(int code)
    {
        D_plot_file function(nullptr);
        return function.execute(code, nullptr);
    }
    std::filesystem::path plotFolder() const { return root / "user" / "plot"; }
    bool plotFolderHoldsFiles() const
    {
        return std::filesystem::exists(plotFolder()) &&
               !std::filesystem::is_empty(plotFolder());
    }

    C_scripted_shell shell;
};

// The file is named by the answer to the question, "plot" when it is empty or unchanged, with
// the extension of the plotter's type, in the plot folder of the user.
TEST_F(PlotFileTest, WritesTheCurrentPlottersFileInThePlotFolder)
{
    const struct
    {
        int plotter;
        const char *answer;
        const char *file;
        short hpgl2ModeDuring;
    } cases[] = {
        {1, "", "plot.H2", 1},
        {1, "plot", "plot.H2", 1},
        {2, "welle", "welle.h", 0},
    };
    for (const auto &c : cases) {
        settings().setPlotterNumber(static_cast<int16_t>(c.plotter));
        shell.answer(c.answer);
        EXPECT_EQ(plot(D_plot_file::drawingAreaCode), 0) << c.file;
        const std::filesystem::path file = plotFolder() / c.file;
        EXPECT_TRUE(std::filesystem::exists(file)) << c.file;
        EXPECT_GT(std::filesystem::file_size(file), 0u) << c.file;
        std::filesystem::remove(file);
    }
    EXPECT_EQ(shell.questions.size(), 3u);
    EXPECT_FALSE(plotFolderHoldsFiles());
}

TEST_F(PlotFileTest, RefusesWithoutAPlotTypeADeviceOrAPlotFolder)
{
    const struct
    {
        const char *name;
        int plotter;
        bool blockFolder;
        int answer;
        size_t questions;
    } cases[] = {
        {"plotter without a type", 4, false, 174, 0},
        {"plotter not configured", 9, false, 174, 0},
        {"type without a device", 3, false, 174, 1},
        {"plot folder blocked by a file", 1, true, 261, 1},
    };
    for (const auto &c : cases) {
        std::filesystem::remove_all(plotFolder());
        if (c.blockFolder)
            std::ofstream(plotFolder()) << "not a folder";
        settings().setPlotterNumber(static_cast<int16_t>(c.plotter));
        shell.questions.clear();
        if (c.questions)
            shell.answer("");
        EXPECT_EQ(plot(D_plot_file::drawingAreaCode), c.answer) << c.name;
        EXPECT_EQ(shell.questions.size(), c.questions) << c.name;
        EXPECT_FALSE(std::filesystem::is_directory(plotFolder()) && plotFolderHoldsFiles())
            << c.name;
    }
}

TEST_F(PlotFileTest, ACancelledNamePlotsNothing)
{
    shell.cancel();
    EXPECT_EQ(plot(D_plot_file::drawingAreaCode), 0);
    EXPECT_FALSE(plotFolderHoldsFiles());
}

TEST_F(PlotFileTest, TheWindowGrowsByAThousandthOverThePlotFactor)
{
    const struct
    {
        double factor;
        C_box widened;
    } cases[] = {
        {1, C_box(-0.001, -0.001, 100.001, 50.001)},
        {0.5, C_box(-0.002, -0.002, 100.002, 50.002)},
        {1000, C_box(-0.000001, -0.000001, 100.000001, 50.000001)},
    };
    for (const auto &c : cases) {
        const C_box w = widenedPlotWindow(C_box(0, 0, 100, 50), c.factor);
        EXPECT_DOUBLE_EQ(w.min.x, c.widened.min.x) << c.factor;
        EXPECT_DOUBLE_EQ(w.min.y, c.widened.min.y) << c.factor;
        EXPECT_DOUBLE_EQ(w.max.x, c.widened.max.x) << c.factor;
        EXPECT_DOUBLE_EQ(w.max.y, c.widened.max.y) << c.factor;
    }
}

// The printer switch sends the plot to the printer, and so does the print code whatever the
// switch; the filled areas are drawn in the HP-GL/2 mode only while the page is printed.
TEST_F(PlotFileTest, PrintsOnThePrinterWithTheSwitchOrThePrintCode)
{
    const struct
    {
        const char *name;
        int usesPrinter;
        int code;
    } cases[] = {
        {"switch on", 1, D_plot_file::drawingAreaCode},
        {"print code", 0, D_plot_file::printCode},
    };
    for (const auto &c : cases) {
        const std::filesystem::path pdf = root / "print.pdf";
        std::filesystem::remove(pdf);
        C_pdf_print_chooser chooser(pdf.string());
        settings().setUsesWindowsPrinter(c.usesPrinter);
        EXPECT_EQ(plot(c.code), 0) << c.name;
        EXPECT_EQ(chooser.choices, 1) << c.name;
        EXPECT_GT(std::filesystem::file_size(pdf), 0u) << c.name;
        EXPECT_EQ(hpgl2Mode(), 0) << c.name;
    }
    EXPECT_TRUE(shell.questions.empty());
    EXPECT_FALSE(std::filesystem::exists(plotFolder()));
}

TEST_F(PlotFileTest, WithoutAPrinterAnswersThatNoPrinterIsThere)
{
    C_pdf_print_chooser chooser((root / "print.pdf").string());
    chooser.hasPrinter = false;
    EXPECT_EQ(plot(D_plot_file::printCode), messageNoPrinter);
    EXPECT_FALSE(std::filesystem::exists(root / "print.pdf"));
}

} // namespace
