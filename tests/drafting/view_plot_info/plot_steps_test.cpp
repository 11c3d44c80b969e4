#include "drafting/view_plot_info/plot_steps.h"

#include "controller/asm_data.h"
#include "database/database.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "exchange/raster_output.h"
#include "exchange/saving.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/scripted_selector.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double pointsPerMm = 72.0 / 25.4;

// A drawing area of 100 x 50 with a line across it, the shipped configuration of the PDF output,
// the raster writers, and the file commands with a scripted file selector.
class ExportWindowTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "1485\tWRITTEN\n");
        fs::create_directories(root / "lib" / "tiff");
        fs::copy_file(fs::path(TOLVIX_TEST_LIB) / "tiff" / "pdf.cfg",
                      root / "lib" / "tiff" / "pdf.cfg");
        newDrawing();
        settings().setDrawingArea(C_box(0, 0, 100, 50));
        database->add(new CLINE(C_point(10, 25), C_point(90, 25)));
        registerRasterWriters();
    }
    void TearDown() override
    {
        clearExportWriters();
        settings().setOutputMode(T_output_mode::drawing);
        closeDrawing();
        resetFileFolders();
        TempInstallation::TearDown();
    }

    // Runs the PDF export step on the window of the two corners, the later one first in the
    // collected input as the automaton leaves it.
    short exportWindow(const C_point &first, const C_point &second)
    {
        C_asm_data data;
        data.pushPoint(first).pushPoint(second);
        A_export_window<3> step;
        return step.DoIt(&data, second, 0);
    }

    // The page size of a PDF in millimetres; (0, 0) when it has no page.
    static std::pair<double, double> pageOf(const fs::path &pdf)
    {
        std::ifstream in(pdf, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string bytes = text.str();
        std::smatch box;
        const std::regex mediaBox(R"(/MediaBox \[([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) \])");
        if (!std::regex_search(bytes, box, mediaBox))
            return {0, 0};
        return {(std::stod(box[3]) - std::stod(box[1])) / pointsPerMm,
                (std::stod(box[4]) - std::stod(box[2])) / pointsPerMm};
    }

    C_filecommands commands{nullptr};
    C_scripted_selector selector;
    C_scripted_shell shell;
};

// The chosen file holds a page of the window's size, whichever corner came first; the output
// mode is the one before, whether the output is written or cancelled.
TEST_F(ExportWindowTest, TheWindowIsWrittenToTheChosenFile)
{
    const fs::path pdf = root / "bereich.pdf";
    selector.chooseFile(root.string(), pdf.string());
    EXPECT_EQ(exportWindow(C_point(60, 40), C_point(20, 10)), 0);
    ASSERT_EQ(selector.requests.size(), 1u);
    EXPECT_EQ(selector.requests[0].kind, 12);
    const auto [width, height] = pageOf(pdf);
    EXPECT_NEAR(width, 40, 0.01);
    EXPECT_NEAR(height, 30, 0.01);
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::drawing);

    // An output mode chosen before stays chosen.
    settings().setOutputMode(T_output_mode::dxf);
    selector.chooseFile(root.string(), (root / "zweiter.pdf").string());
    EXPECT_EQ(exportWindow(C_point(60, 40), C_point(20, 10)), 0);
    EXPECT_TRUE(fs::exists(root / "zweiter.pdf"));
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::dxf);
}

// The area goes to its own file: the drawing's names stay as they were. A file that lies there
// already is written over only after the question, as a drawing saved under a new name; a no
// writes nothing and leaves no window for the next output.
TEST_F(ExportWindowTest, TheAreaFileLeavesTheDrawingsNamesAndAsksBeforeItReplacesAFile)
{
    C_file_folders &folders = fileFolders();
    const C_string drawing = (root / "platte.kvd").c_str();
    folders.drawingPath = drawing;
    folders.quickSaveName = drawing;
    const fs::path pdf = root / "bereich.pdf";
    std::ofstream(pdf) << "earlier";

    selector.chooseFile(root.string(), pdf.string());
    shell.no();
    EXPECT_EQ(exportWindow(C_point(60, 40), C_point(20, 10)), 0);
    std::stringstream kept;
    kept << std::ifstream(pdf, std::ios::binary).rdbuf();
    EXPECT_EQ(kept.str(), "earlier");
    const fs::path whole = root / "ganz.pdf";
    ASSERT_EQ(commands.rasterOutput().write(whole.c_str(), T_output_mode::pdf), 0);
    EXPECT_NEAR(pageOf(whole).first, 100, 0.01) << "a declined area leaves no window behind";

    selector.chooseFile(root.string(), pdf.string());
    shell.yes();
    EXPECT_EQ(exportWindow(C_point(60, 40), C_point(20, 10)), 0);
    EXPECT_NEAR(pageOf(pdf).first, 40, 0.01);
    EXPECT_EQ(shell.questions.size(), 2u);
    EXPECT_EQ(shell.unanswered(), 0u);
    EXPECT_EQ(folders.drawingPath, drawing);
    EXPECT_EQ(folders.quickSaveName, drawing);
}

// A cancelled selection writes nothing and leaves no window for the next output, which shows
// the whole drawing area.
TEST_F(ExportWindowTest, ACancelledSelectionWritesNothing)
{
    selector.cancel();
    EXPECT_EQ(exportWindow(C_point(20, 10), C_point(60, 40)), 0);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::drawing);

    const fs::path pdf = root / "ganz.pdf";
    ASSERT_EQ(commands.rasterOutput().write(pdf.c_str(), T_output_mode::pdf), 0);
    EXPECT_NEAR(pageOf(pdf).first, 100, 0.01);
}

} // namespace
