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
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

// A type no device writes ("X", like "CGM") asks for the name and writes nothing.
TEST_F(PlotFileTest, RefusesWithoutAPlotTypeOrAPlotFolderAndSkipsATypeWithoutDevice)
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
        {"type without a device", 3, false, 0, 1},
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

// The library's scripts are fakes that write their arguments, one a line, into the file "args"
// and end with the exit code held in the file "exit" (0 without one). Plotter 1 plots "H2",
// hardcopy device 1 is "laser".
class PlotScriptTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("config", "Pplotter1 H2\nPplotter4\nPhardcopy1 laser\n");
        writeLib("messages_qt", "173\t/daten/hardcopy/seite.prn\n");
        std::filesystem::create_directories(root / "lib" / "script");
        for (const char *name : {"plotter.cmd", "rm_plotter.cmd", "hardcopy.cmd"})
            writeScript(root / "lib" / "script" / name);
        std::filesystem::create_directories(plotFolder());
    }

    void writeScript(const std::filesystem::path &path) const
    {
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (root / "args").string()
                            << "'\nexit $(cat '" << (root / "exit").string()
                            << "' 2>/dev/null || echo 0)\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    void exitWith(int code) const { std::ofstream(root / "exit") << code; }

    // The arguments of the last script run; empty when none ran since the last call.
    std::vector<std::string> arguments() const
    {
        std::vector<std::string> lines;
        std::ifstream file(root / "args");
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        std::filesystem::remove(root / "args");
        return lines;
    }

    std::string plotFolder() const { return (root / "user" / "plot").string(); }
    void touch(const std::string &path) const { std::ofstream(path) << "plot"; }

    template <class Function> int run(const char *text = nullptr)
    {
        Function function(nullptr);
        return function.execute(0, text);
    }

    C_scripted_shell shell;
};

using Arguments = std::vector<std::string>;

// A file is looked for in the plot folder, then in the current folder (the user folder); a name
// with "*" goes to the script as a pattern, unlooked for.
TEST_F(PlotScriptTest, ThePlotterScriptGetsThePlotterAndTheFile)
{
    touch(plotFolder() + "/welle.H2");
    touch((root / "user" / "teil.H2").string());
    const struct
    {
        const char *answer;
        Arguments expected;
    } cases[] = {
        {"welle", {"1", plotFolder() + "/welle.H2", "0"}},
        {"teil", {"1", "teil.H2", "0"}},
        {"w*", {"1", plotFolder() + "/w*.H2", "1"}},
        {"/fremd/*", {"1", "/fremd/*.H2", "1"}},
    };
    for (const auto &c : cases) {
        shell.answer(c.answer);
        EXPECT_EQ(run<D_plotter_script>(), 0) << c.answer;
        EXPECT_EQ(arguments(), c.expected) << c.answer;
    }
}

TEST_F(PlotScriptTest, ThePlotterScriptRefusesAMissingFileOrPlotType)
{
    shell.answer("fehlt");
    EXPECT_EQ(run<D_plotter_script>(), 240);
    settings().setPlotterNumber(4);
    EXPECT_EQ(run<D_plotter_script>(), 174);
    EXPECT_TRUE(arguments().empty());
    EXPECT_EQ(shell.questions.size(), 1u);
}

// A script named in the text runs in place of the library's.
TEST_F(PlotScriptTest, TheTextNamesAnotherPlotterScript)
{
    const std::filesystem::path own = root / "eigen.cmd";
    writeScript(own);
    std::filesystem::remove(root / "lib" / "script" / "plotter.cmd");
    shell.answer("p*");
    EXPECT_EQ(run<D_plotter_script>(own.c_str()), 0);
    EXPECT_EQ(arguments(), (Arguments{"1", plotFolder() + "/p*.H2", "1"}));
}

TEST_F(PlotScriptTest, TheRemoveAndHardcopyScriptsGetTheirNumbers)
{
    settings().setPlotterNumber(3);
    EXPECT_EQ(run<D_remove_plotter>(), 0);
    EXPECT_EQ(arguments(), Arguments{"3"});

    settings().setPlotCopies(2);
    settings().setPlotFlags(2);
    shell.yes();
    EXPECT_EQ(run<D_hardcopy>(), 0);
    EXPECT_EQ(arguments(), (Arguments{"2", "0,1", "laser", "1"}));
}

// A relative name lies in the folder of the default; an empty answer keeps the default.
TEST_F(PlotScriptTest, TheHardcopyOfAFileTakesTheFolderOfTheDefault)
{
    const struct
    {
        const char *answer;
        const char *file;
    } cases[] = {
        {"blatt.prn", "/daten/hardcopy/blatt.prn"},
        {"", "/daten/hardcopy/seite.prn"},
        {"/tmp/x.prn", "/tmp/x.prn"},
    };
    for (const auto &c : cases) {
        shell.answer(c.answer);
        EXPECT_EQ(run<D_hardcopy_file>(), 0) << c.answer;
        EXPECT_EQ(arguments(), (Arguments{"1", "0,0", "fm", c.file})) << c.answer;
    }
    EXPECT_EQ(shell.defaults.back(), "/daten/hardcopy/seite.prn");
}

TEST_F(PlotScriptTest, ACancelOrANoRunsNoScript)
{
    shell.no();
    EXPECT_EQ(run<D_hardcopy>(), 0);
    shell.cancel();
    EXPECT_EQ(run<D_hardcopy_file>(), 0);
    shell.cancel();
    EXPECT_EQ(run<D_plotter_script>(), 0);
    settings().setHardcopyNumber(2);
    EXPECT_EQ(run<D_hardcopy>(), 174);
    EXPECT_TRUE(arguments().empty());
}

// Exit code 2 (the shell status 512) names the device that did not answer; any other failure,
// a script that is missing included, is message 148.
TEST_F(PlotScriptTest, TheScriptsExitCodeChoosesTheAnswer)
{
    touch(plotFolder() + "/plot.H2");
    const struct
    {
        const char *name;
        std::function<int()> runScript;
        int onBusy;
    } functions[] = {
        {"plotter", [&] { shell.answer(""); return run<D_plotter_script>(); }, 177},
        {"remove", [&] { return run<D_remove_plotter>(); }, 177},
        {"hardcopy", [&] { shell.yes(); return run<D_hardcopy>(); }, 176},
        {"hardcopy file", [&] { shell.answer(""); return run<D_hardcopy_file>(); }, 175},
    };
    for (const auto &f : functions) {
        for (auto [code, answer] : {std::pair{0, 0}, {2, f.onBusy}, {1, 148}, {3, 148}}) {
            exitWith(code);
            EXPECT_EQ(f.runScript(), answer) << f.name << " " << code;
        }
    }
    std::filesystem::remove_all(root / "lib" / "script");
    for (const auto &f : functions)
        EXPECT_EQ(f.runScript(), 148) << f.name;
}

// Quotes, semicolons and blanks in a name reach the script as one argument; the shell runs
// nothing of them.
TEST_F(PlotScriptTest, NamesReachTheScriptAsOneArgumentAndRunNothing)
{
    const std::string pwned = (root / "pwned").string();
    const std::string hostile = "a b'; touch " + pwned + "; echo '*";
    shell.answer(hostile);
    EXPECT_EQ(run<D_plotter_script>(), 0);
    EXPECT_EQ(arguments(), (Arguments{"1", plotFolder() + "/" + hostile + ".H2", "1"}));

    const std::string file = "/tmp/x$(touch " + pwned + ")`touch " + pwned + "`.prn";
    shell.answer(file);
    EXPECT_EQ(run<D_hardcopy_file>(), 0);
    EXPECT_EQ(arguments(), (Arguments{"1", "0,0", "fm", file}));
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

} // namespace
