#include "exchange/large_format_plot.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "elements/line.h"
#include "exchange/converter_fakes.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/environment_guard.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A drawing with one line, and the tools "oce" and "binbiff" as fakes first on the search path:
// each notes its folder and arguments; "oce" keeps a copy of its input and leaves its output
// "biffile.out" in its working folder.
class LargeFormatPlotTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "239\tNAME\n726\tDRAWING\n");
        fs::create_directories(root / "bin");
        setenv("PATH", ((root / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
        newDrawing();
        database->add(new CLINE(C_line_geometry({10, 10}, {110, 60})));
        fakeTool(0);
        writeFakeConverter(root / "bin" / "binbiff", record("binbiff"), 0);
    }
    void TearDown() override
    {
        closeDrawing();
        resetFileFolders();
        TempInstallation::TearDown();
    }

    std::string record(const char *name) const { return (root / name).string(); }
    void fakeTool(int exitCode, bool leavesOutput = true)
    {
        writeFakeConverter(root / "bin" / "oce", record("oce"), exitCode,
                           "cp \"$1\" " + record("sent.kvd") + "\n" +
                               (leavesOutput ? "echo plot > biffile.out\n" : ""));
    }
    // The arguments of the tool's last run, its working folder left out.
    std::vector<std::string> toolArguments() const
    {
        std::vector<std::string> lines = recordedRun(record("oce"));
        if (!lines.empty())
            lines.erase(lines.begin());
        return lines;
    }

    int send(int code, const C_box &window = C_box())
    {
        D_large_format_plot plot(nullptr);
        return plot.executeWithBox(code, window);
    }
    fs::path output(const char *name) const { return root / "user" / "plot" / name; }

    EnvironmentGuard path{"PATH"};
    C_scripted_shell shell;
};

// The current drawing goes to the tool as a drawing file with the window; the output lands in
// the plot folder under the answered name, and the temporary drawing goes.
TEST_F(LargeFormatPlotTest, TheDrawingGoesToTheToolWithItsWindow)
{
    settings().setLargeFormatNumber(7);
    database->setModified(1);
    shell.answer("welle");
    EXPECT_EQ(send(D_large_format_plot::sendDrawing, C_box(1, 2, 30.25, 40)), 0);

    const std::vector<std::string> arguments = toolArguments();
    ASSERT_EQ(arguments.size(), 6u);
    EXPECT_FALSE(fs::exists(arguments[0]));
    EXPECT_EQ(std::vector<std::string>(arguments.begin() + 1, arguments.end()),
              (std::vector<std::string>{"7", "1.000", "2.000", "30.250", "40.000"}));
    EXPECT_TRUE(looksLikeDrawingFile(record("sent.kvd").c_str()));
    EXPECT_TRUE(fs::exists(output("welle.out")));
    EXPECT_FALSE(fs::exists(root / "user" / "biffile.out"));
    EXPECT_TRUE(database->isModified());
}

// A drawing file goes without a window; the drawing path is the default and takes the answer.
TEST_F(LargeFormatPlotTest, ADrawingFileGoesWithAZeroWindow)
{
    const std::string drawing = (root / "teil.kvd").string();
    shell.answer(drawing);
    shell.answer("teil");
    EXPECT_EQ(send(D_large_format_plot::sendDrawingFile, C_box(1, 2, 3, 4)), 727);
    EXPECT_EQ(fileFolders().drawingPath, drawing.c_str());

    ASSERT_EQ(saveDrawing(drawing.c_str(), T_output_mode::drawing, 0, 0), 0);
    shell.answer("");
    shell.answer("teil");
    EXPECT_EQ(send(D_large_format_plot::sendDrawingFile, C_box(1, 2, 3, 4)), 0);
    EXPECT_EQ(shell.defaults[2], drawing);
    EXPECT_EQ(toolArguments(), (std::vector<std::string>{drawing, "0", "0.000", "0.000",
                                                         "0.000", "0.000"}));
    EXPECT_TRUE(fs::exists(output("teil.out")));
}

// The tool's own error is reported; an output that is not there to move is a failure too.
TEST_F(LargeFormatPlotTest, TheToolsExitCodeChoosesTheAnswer)
{
    const struct
    {
        int exitCode;
        bool leavesOutput;
        int answer;
    } cases[] = {
        {1, true, 725}, {2, true, 728}, {3, true, 729}, {4, true, 725}, {0, false, 725},
    };
    for (const auto &c : cases) {
        fakeTool(c.exitCode, c.leavesOutput);
        shell.answer("plot");
        EXPECT_EQ(send(D_large_format_plot::sendDrawing), c.answer) << c.exitCode;
        EXPECT_FALSE(fs::exists(output("plot.out"))) << c.exitCode;
    }
    fs::remove(root / "bin" / "oce");
    shell.answer("plot");
    EXPECT_EQ(send(D_large_format_plot::sendDrawing), 725);
}

TEST_F(LargeFormatPlotTest, AnOutputMadeBeforeIsSentAgain)
{
    shell.answer("welle");
    EXPECT_EQ(send(D_large_format_plot::sendOutputAgain), 240);

    fs::create_directories(output(""));
    std::ofstream(output("welle.out")) << "plot";
    shell.answer("welle");
    EXPECT_EQ(send(D_large_format_plot::sendOutputAgain), 0);
    for (int waited = 0; recordedRun(record("binbiff")).size() < 2 && waited < 500; ++waited)
        usleep(10000);
    EXPECT_EQ(recordedRun(record("binbiff")).at(1), "@" + output("welle.out").string());

    fs::remove(root / "bin" / "binbiff");
    shell.answer("welle");
    EXPECT_EQ(send(D_large_format_plot::sendOutputAgain), 730);
}

TEST_F(LargeFormatPlotTest, ACancelSendsNothing)
{
    for (int code : {D_large_format_plot::sendDrawingFile, D_large_format_plot::sendDrawing,
                     D_large_format_plot::sendOutputAgain}) {
        shell.cancel();
        EXPECT_EQ(send(code), 0) << code;
    }
    EXPECT_TRUE(toolArguments().empty());
    EXPECT_FALSE(fs::exists(record("binbiff")));
}

} // namespace
