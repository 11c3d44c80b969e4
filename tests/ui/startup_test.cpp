#include "ui/startup.h"

#include "platform/programs.h"
#include "settings/settings.h"
#include "support/child_process.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/image_pixels.h"
#include "support/temp_installation.h"
#include "ui/main_frame.h"
#include "ui/main_window.h"
#include "ui/program_identity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>


namespace {

struct StartCase
{
    std::vector<std::string> words;
    bool folderExists;
    T_start_mode mode;
    const char *drawingPath;
    const char *batchFolder;
};

TEST(StartMode, CommandLineWordsChooseTheMode)
{
    const StartCase cases[] = {
        {{"tolvix"}, true, startEmpty, "", ""},
        {{"tolvix", "a.kvd"}, true, startWithDrawing, "a.kvd", ""},
        // Words after a drawing path are not read.
        {{"tolvix", "a.kvd", "b.kvd"}, true, startWithDrawing, "a.kvd", ""},
        // A quoted path runs over the words up to its closing quote.
        {{"tolvix", "\"C:\\my", "drawings\\a.kvd\""}, true, startWithDrawing,
         "C:\\my drawings\\a.kvd", ""},
        {{"tolvix", "\"/home/a", "b", "c.kvd\"", "rest"}, true, startWithDrawing,
         "/home/a b c.kvd", ""},
        // A switch without a folder is a drawing path.
        {{"tolvix", "-pdf_convert"}, true, startWithDrawing, "-pdf_convert", ""},
        {{"tolvix", "-pdf_convert", "/drawings"}, true, startPdfConversion, "", "/drawings"},
        {{"tolvix", "-tiff_convert", "/drawings"}, true, startTiffConversion, "", "/drawings"},
        {{"tolvix", "-tiff_convert", "\"/my", "drawings\""}, true, startTiffConversion, "",
         "/my drawings"},
        {{"tolvix", "-tiff_convert", "/gone"}, false, startMissingBatchFolder, "", "/gone"},
        // Three words after the program name a title block, not a folder, and its substitutions.
        {{"tolvix", "-pdf_convert", "kopf.dxf", "ersetzen.txt"}, false, startWithTitleBlock, "",
         ""},
        {{"tolvix", "-pdf_convert", "/gone", "a", "b"}, false, startMissingBatchFolder, "",
         "/gone"},
        // The words after an existing folder are the conversion's options.
        {{"tolvix", "-pdf_convert", "/drawings", "--shard", "2/3"}, true, startPdfConversion, "",
         "/drawings"},
        {{"tolvix", "-tiff_convert", "\"/my", "drawings\"", "--shard", "2/3"}, true,
         startTiffConversion, "", "/my drawings"},
        {{"tolvix", "-pdf_convert", "/drawings", "--shard", "3/2"}, true, startRefusedConversion,
         "", "/drawings"},
        {{"tolvix", "-pdf_convert", "/drawings", "b"}, true, startRefusedConversion, "",
         "/drawings"},
        // The usage and the version, whatever follows; any other option is unknown, "-" alone
        // is a file name.
        {{"tolvix", "--help", "a.kvd"}, true, startShowUsage, "", ""},
        {{"tolvix", "--version"}, true, startShowVersion, "", ""},
        {{"tolvix", "-x", "a.kvd"}, true, startUnknownOption, "", ""},
        {{"tolvix", "--pdf_convert", "/drawings"}, true, startUnknownOption, "", ""},
        {{"tolvix", "-"}, true, startWithDrawing, "-", ""},
    };
    for (const StartCase &c : cases) {
        const std::string line = testing::PrintToString(c.words);
        C_string asked;
        const C_start_request request =
            parseStartMode(c.words, [&](const C_string &folder) {
                asked = folder;
                return c.folderExists;
            });
        EXPECT_EQ(request.mode, c.mode) << line;
        EXPECT_STREQ(request.drawingPath.c_str(), c.drawingPath) << line;
        EXPECT_STREQ(request.batchFolder.c_str(), c.batchFolder) << line;
        EXPECT_EQ(request.share.count, c.words.back() == "2/3" ? 3u : 1u) << line;
        EXPECT_EQ(request.refusal.empty(),
                  c.mode != startRefusedConversion && c.mode != startUnknownOption)
            << line;
        if (c.mode == startWithTitleBlock) {
            EXPECT_STREQ(request.titleBlockDxf.c_str(), c.words[2].c_str());
            EXPECT_STREQ(request.substitutionFile.c_str(), c.words[3].c_str());
        } else if (c.mode >= startPdfConversion) {
            EXPECT_STREQ(asked.c_str(), c.batchFolder) << line;
        }
    }
}

using StatusFieldTexts = TempInstallation;

TEST_F(StatusFieldTexts, ShowLayerScaleAndAngleUnit)
{
    writeLib("messages_qt", "256\tLayer\n603\tMst.\n961\tGon\n962\tGrad\n");
    EXPECT_STREQ(layerFieldText(7).c_str(), " Layer   7");
    EXPECT_STREQ(scaleFieldText(1.0).c_str(), " Mst. 1:  1.00");
    EXPECT_STREQ(scaleFieldText(0.5).c_str(), " Mst.   2.00:1");
    EXPECT_STREQ(scaleFieldText(250.0).c_str(), " Mst. 1:250.00");
    EXPECT_STREQ(angleFieldText(400).c_str(), " Gon");
    EXPECT_STREQ(angleFieldText(360).c_str(), " Grad");
}

TEST(ExternalPrograms, TheSettingNamesTheProgramAndItsFolderJoinsTheSearchPath)
{
    C_string folder;
    EXPECT_STREQ(programNameOf("/opt/office/bin/soffice", "xdg-open", folder).c_str(), "soffice");
    EXPECT_STREQ(folder.c_str(), "/opt/office/bin");
    EXPECT_STREQ(programNameOf("C:\\Programme\\Editor\\notepad.exe", "xdg-open", folder).c_str(),
                 "notepad.exe");
    EXPECT_STREQ(folder.c_str(), "C:\\Programme\\Editor");
    // A bare name gives the default and leaves the search path alone.
    EXPECT_STREQ(programNameOf("notepad.exe", "xdg-open", folder).c_str(), "xdg-open");
    EXPECT_EQ(folder.length(), 0);

    EXPECT_STREQ(appendedSearchPath("/usr/bin:/bin", "/opt/x").c_str(), "/usr/bin:/bin:/opt/x");
    EXPECT_STREQ(appendedSearchPath(nullptr, "/opt/x").c_str(), "/opt/x");
}

TEST(ExternalPrograms, StartUpAppendsOnlyTheFoldersTheSettingsName)
{
    EnvironmentGuard path({"PATH"});
    setenv("PATH", "/usr/bin", 1);
    resetSettings();
    settings().setWindowsEditor("/opt/edit/bin/kate");
    settings().setSpreadsheetProgram("excel.exe");
    settings().setWordProcessorProgram("/opt/words/writer");
    setUpExternalPrograms();
    EXPECT_STREQ(std::getenv("PATH"), "/usr/bin:/opt/edit/bin:/opt/words");
    EXPECT_STREQ(externalPrograms().textEditor.c_str(), "kate");
    EXPECT_STREQ(externalPrograms().spreadsheet.c_str(), "xdg-open");
    EXPECT_STREQ(externalPrograms().wordProcessor.c_str(), "writer");
    // The programs of the default settings again, for the tests that start them after this one.
    resetSettings();
    setUpExternalPrograms();
}

struct GeometryCase
{
    QRect screen;
    C_window_settings asked;
    QRect frame;
    int panelLength;
    int panelThickness;
};

TEST(WindowGeometry, FollowsTheScreenAndTheSettings)
{
    const GeometryCase cases[] = {
        // Nearly the whole screen, below its title bar; small icons keep the strip within 750
        // by 150.
        {{0, 0, 1920, 1080}, {}, {3, 21, 1912, 1055}, 750, 150},
        {{0, 0, 1920, 1080}, {0, 1, 0, 0}, {3, 21, 1912, 1055}, 1084, 217},
        // A screen wider than 2000 pixels is two screens: half of it.
        {{0, 0, 2560, 1440}, {}, {3, 21, 1272, 1415}, 684, 137},
        // A width of up to 1280 asked gives 1272, a height of up to 1024 gives 999.
        {{0, 0, 1920, 1080}, {0, 0, 1000, 800}, {3, 21, 1272, 999}, 684, 137},
        // A larger width asked is taken only where the screen is narrower.
        {{0, 0, 1920, 1080}, {0, 1, 1600, 0}, {3, 21, 1912, 1055}, 1084, 217},
        {{0, 0, 1280, 1024}, {0, 1, 1600, 1200}, {3, 21, 1592, 1175}, 884, 177},
        // The menu strip on the left follows the height.
        {{0, 0, 1920, 1080}, {1, 0, 0, 1000}, {3, 21, 1912, 999}, 610, 122},
        {{0, 0, 1920, 2400}, {1, 0, 0, 0}, {3, 21, 1912, 2375}, 750, 150},
        {{0, 0, 1920, 2400}, {1, 1, 0, 0}, {3, 21, 1912, 2375}, 1449, 290},
        // The screen's own position counts; a size no screen has is cut.
        {{100, 50, 1024, 768}, {0, 1, 2000000000, 0}, {103, 71, 8192, 743}, 5009, 1002},
    };
    for (const GeometryCase &c : cases) {
        const C_window_geometry g = computeWindowGeometry(c.screen, c.asked);
        const std::string label = std::to_string(c.screen.width()) + "x" +
                                  std::to_string(c.screen.height()) + " asked " +
                                  std::to_string(c.asked.width) + "x" +
                                  std::to_string(c.asked.height);
        EXPECT_EQ(g.frame, c.frame) << label;
        EXPECT_EQ(g.panelLength, c.panelLength) << label;
        EXPECT_EQ(g.panelThickness, c.panelThickness) << label;
        EXPECT_EQ(g.leftLayout, c.asked.menuBarPosition == 1) << label;
    }
}

TEST(StatusFields, LieAlongTheMenuStripOrAboveTheCanvas)
{
    C_window_geometry top;
    top.frame = QRect(3, 21, 1272, 999);
    top.panelThickness = 137;
    const C_status_places atTop = statusFieldPlaces(top, 80);
    EXPECT_EQ(atTop.prompt, QRect(81, 136, 1045, 22));
    EXPECT_EQ(atTop.title, QRect(0, 136, 80, 22));
    EXPECT_EQ(atTop.layer, QRect(1127, -1, 144, 22));
    EXPECT_EQ(atTop.scale, QRect(1127, 22, 144, 20));
    EXPECT_TRUE(atTop.extra.isNull());

    C_window_geometry left = top;
    left.leftLayout = true;
    left.panelThickness = 122;
    const C_status_places atLeft = statusFieldPlaces(left, 80);
    EXPECT_EQ(atLeft.title, QRect(121, 0, 122, 50));
    EXPECT_EQ(atLeft.prompt, QRect(244, 25, 1028, 25));
    EXPECT_EQ(atLeft.extra, QRect(924, 0, 108, 25));
    EXPECT_STREQ(titleText(true).c_str(), "   Tolvix 2013 ");
    EXPECT_STREQ(titleText(false).c_str(), "Tolvix 2013 ");
}

// Whether the process handles the signal: its handlers are then installed.
bool catches(pid_t process, int signal)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

class StartedProgram : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    // Waits until the started program has installed its signal handlers, at most 30 s.
    static void waitForHandlers(pid_t program)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!catches(program, SIGTERM) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    EnvironmentGuard platform{{"QT_QPA_PLATFORM"}};
};

// The program runs in the process it was started in, under its own name: `pgrep tolvix` finds it.
TEST_F(StartedProgram, RunsUnderItsOwnName)
{
    const pid_t program = startProgram({TOLVIX_PROGRAM});
    waitForHandlers(program);
    std::string name;
    std::getline(std::ifstream("/proc/" + std::to_string(program) + "/comm"), name);
    kill(program, SIGTERM);
    exitCodeWithin(program, std::chrono::seconds(20));
    EXPECT_EQ(name, "tolvix");
}

// A conversion of a missing folder starts as usual and shows its message before the main loop
// runs: a termination then ends the program, the box's own loop does not swallow it.
TEST_F(StartedProgram, ATerminationWhileTheStartMessageIsShownEndsTheProgram)
{
    const pid_t program =
        startProgram({TOLVIX_PROGRAM, "-pdf_convert", (root / "missing").string()});
    waitForHandlers(program);
    // The message box comes right after the handlers.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(program, SIGTERM);
    EXPECT_EQ(exitCodeWithin(program, std::chrono::seconds(20)), 1);
}

// The command line's conversion, run as the user runs it from a terminal without a display.
class CommandLineConversion : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        folder = root / "drawings";
        std::filesystem::create_directories(folder / "sub");
        std::ofstream(folder / "notes.txt") << "no drawing\n";
    }

    // The exit code of "tolvix -pdf_convert <folder> [options]"; said receives its standard
    // error.
    int convert(const std::filesystem::path &converted, std::string &said,
                const std::vector<std::string> &options = {})
    {
        const std::filesystem::path errors = root / "errors.txt";
        std::vector<std::string> words = {
            "sh", "-c",
            "errors=$1; shift; env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= \"$0\" "
            "-pdf_convert \"$@\" 2>\"$errors\"",
            TOLVIX_PROGRAM, errors.string(), converted.string()};
        words.insert(words.end(), options.begin(), options.end());
        const pid_t program = startProgram(words);
        const int code = exitCodeWithin(program, std::chrono::seconds(60));
        said = fileText(errors);
        return code;
    }

    std::filesystem::path folder;
};

TEST_F(CommandLineConversion, NamesEachDamagedDrawingOnStandardErrorAndFails)
{
    // Drawings cut short after their title line.
    std::ofstream(folder / "damaged.kvd") << "Tolvix Drawing 9\n";
    std::ofstream(folder / "sub" / "cut.kvd") << "Tolvix Drawing 9\nV 5.0\n";
    std::string said;
    EXPECT_EQ(convert(folder, said), 1);
    EXPECT_NE(said.find((folder / "damaged.kvd").string() + ": "), std::string::npos) << said;
    EXPECT_NE(said.find((folder / "sub" / "cut.kvd").string() + ": "), std::string::npos) << said;
    EXPECT_EQ(said.find("notes.txt"), std::string::npos) << said;
}

// The report file has the counts, then each file not converted with its result and reason.
TEST_F(CommandLineConversion, WritesTheReportFileItIsAskedFor)
{
    std::ofstream(folder / "damaged.kvd") << "Tolvix Drawing 9\n";
    std::string said;
    EXPECT_EQ(convert(folder, said, {"--report", (root / "report.txt").string()}), 1);
    const std::vector<std::string> lines = fileLines(root / "report.txt");
    ASSERT_EQ(lines.size(), 4u) << fileText(root / "report.txt");
    EXPECT_EQ(lines[0], "converted\t0");
    EXPECT_EQ(lines[1], "skipped\t1");
    EXPECT_EQ(lines[2], "failed\t1");
    EXPECT_EQ(lines[3].rfind("failure\t" + (folder / "damaged.kvd").string() + "\t1093\tDie ", 0),
              0u)
        << lines[3];
}

// Wrong options, and a list that cannot be read or leads out of the folder, end the run with
// status 2 before anything is converted; a report that cannot be written ends it so after.
TEST_F(CommandLineConversion, WrongOptionsListsOrReportsEndWithStatusTwo)
{
    std::ofstream(folder / "damaged.kvd") << "Tolvix Drawing 9\n";
    std::ofstream(root / "out.txt") << "../outside.kvd\n";
    const struct
    {
        std::vector<std::string> options;
        const char *said;
    } cases[] = {
        {{"--shard", "0/2"}, "nicht '0/2'; es wurde nichts umgewandelt."},
        {{"--shard", "1/2", "--sort"}, "unbekannte Angabe '--sort'"},
        {{"--list", (root / "none.txt").string()}, "kann nicht gelesen werden"},
        {{"--list", (root / "out.txt").string()}, "Zeile 1 der Liste"},
        {{"--report", (root / "gone" / "r.txt").string()}, "kann nicht geschrieben werden"},
    };
    for (const auto &c : cases) {
        std::string said;
        EXPECT_EQ(convert(folder, said, c.options), 2) << c.options[0];
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

TEST_F(CommandLineConversion, AFolderWithoutDrawingsEndsWithSuccess)
{
    std::string said;
    EXPECT_EQ(convert(folder, said), 0);
    EXPECT_EQ(said, "");
}

// The folder a conversion works in is not the user's: the working folder that the user's
// defaults keep for the next window stays as it was, also when the run writes them first.
TEST_F(CommandLineConversion, TheStoredWorkingFolderStaysTheUsers)
{
    const std::filesystem::path defaults = root / "user" / "defaults" / "Pdefaults";
    std::string said;
    ASSERT_EQ(convert(folder, said), 0) << said;
    std::string kept;
    for (std::string line : fileLines(defaults)) {
        if (line.rfind("151\t", 0) == 0) {
            EXPECT_EQ(line.find(folder.string()), std::string::npos) << line;
            EXPECT_NE(line.find((root / "user").string()), std::string::npos) << line;
            line = "151\t" + root.string() + "\t# Defaultverzeichnis";
        }
        kept += line + "\n";
    }
    std::ofstream(defaults, std::ios::binary) << kept;

    ASSERT_EQ(convert(folder, said), 0) << said;
    EXPECT_EQ(fileText(defaults), kept);
}

// The filled areas of an imported drawing print in the colours of their colour numbers, those of
// the fill colours of the user's colours file: red, green, cyan, and the black that colour 7 is
// on paper.
TEST_F(CommandLineConversion, FilledAreasPrintInTheColoursOfTheirNumbers)
{
    const std::pair<int, QColor> cases[] = {
        {1, Qt::red}, {3, Qt::green}, {4, Qt::cyan}, {7, Qt::black}};
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 4; ++i) {
        const std::string left = std::to_string(30 * i);
        const std::string right = std::to_string(30 * i + 20);
        dxf += "0\nSOLID\n8\n0\n62\n" + std::to_string(cases[i].first) + "\n10\n" + left +
               "\n20\n0\n11\n" + right + "\n21\n0\n12\n" + left + "\n22\n20\n13\n" + right +
               "\n23\n20\n";
    }
    std::ofstream(root / "fills.dxf") << dxf << "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(runProgramWait(TOLVIX_PROGRAMS_DIR "/dxfin",
                             {(root / "fills.dxf").string(), (folder / "fills.kvd").string()}),
              0);
    std::string said;
    ASSERT_EQ(convert(folder, said), 0) << said;

    // 10 pixels a millimetre; the plot starts a millimetre right of the drawing's corner.
    const QImage page =
        renderedPage((folder / "fills.pdf").string(), (root / "page").string(), 254, true);
    ASSERT_FALSE(page.isNull());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page.pixelColor((30 * i + 11) * 10, page.height() - 100), cases[i].second)
            << "colour " << cases[i].first;
}

TEST_F(CommandLineConversion, AMissingFolderIsNamedAndFails)
{
    std::string said;
    EXPECT_EQ(convert(root / "gone", said), 1);
    EXPECT_NE(said.find((root / "gone").string()), std::string::npos) << said;
}

} // namespace
