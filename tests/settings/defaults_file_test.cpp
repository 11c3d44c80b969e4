/*
 * Exercises how the settings object writes and reads its defaults file, whose setting lines hold a
 * number, a value and a comment separated by tabs. Tests either compare the whole file byte for
 * byte with a stored layout, or load a small text through readFrom() and ask the getters what
 * became of it. The settings, the host and the file folders are program-wide objects, so the
 * fixture resets them around each test. The last tests follow the file state, which decides
 * whether writeFileAtExit() writes.
 */
#include "settings/settings.h"

#include "foundation/streams.h"
#include "foundation/strings.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/paths.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using std::numbers::pi;

// Binary mode keeps CR LF as it is on disk, which the byte comparisons rely on. A file that cannot
// be opened gives an empty string, not an error.
std::string readBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The temporary stream is closed at the end of the statement, so the
// bytes are on disk before the caller reads them.
void writeBytes(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The search goes on behind the inserted text, so a replacement that contains the placeholder is
// not expanded again. The placeholder must not be empty, since an empty one is found at every
// position and the loop would not end.
void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class DefaultsFileTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "603\tScale\n939\tBemassung\n940\tSchraffur\n941\tText\n"
                                "942\tPandorel\n");
        resetSafeHost();
        resetFileFolders();
    }

    // Host and folders live outside the settings object; without the reset, values read here, such
    // as the host "text57", would still be set when the next test starts.
    void TearDown() override
    {
        resetSafeHost();
        resetFileFolders();
        TempInstallation::TearDown();
    }

    fs::path defaultsFile() const { return root / "user" / "defaults" / "Pdefaults"; }

    // The file a fresh settings object writes, from the layout of the file; the folders that
    // belong to this installation stand in it as placeholders.
    std::string golden() const
    {
        // The user folder is compared in its canonical form, with symbolic links resolved, while
        // the other two folders are the plain root path with a suffix. The temporary folder
        // carries the numeric user id, so the text differs from user to user.
        std::string text = readBytes(fs::path(TOLVIX_TEST_DATA) / "defaults" / "fresh-Pdefaults");
        replaceAll(text, "@USER@", fs::canonical(root / "user").string());
        replaceAll(text, "@FRAMES@", root.string() + "/biblio/formate");
        replaceAll(text, "@TEMP@", root.string() + "/tolvix-" + std::to_string(getuid()));
        return text;
    }

    // A fresh settings object that read the file with these bytes.
    C_defaults &readFrom(const std::string &bytes)
    {
        // The object is built before the bytes reach the disk, so its starting values cannot come
        // from them; the explicit readFile() is what loads them.
        resetSettings();
        C_defaults &s = settings();
        writeBytes(defaultsFile(), bytes);
        EXPECT_TRUE(s.readFile());
        return s;
    }
};

// ---- Writing

TEST_F(DefaultsFileTest, FreshSettingsWriteTheFileOfTheLayout)
{
    C_defaults &s = settings();
    ASSERT_TRUE(s.writeFile());
    EXPECT_EQ(s.getFileState(), 1);
    const std::string written = readBytes(defaultsFile());
    EXPECT_EQ(written, golden());

    // The first setting line, and one setting line for each number but the twenty pen widths.
    EXPECT_NE(written.find("\n3\t0.000000\t# Nullpunkt: X-Koordinate\r\n"), std::string::npos);
    // getline() removes only the LF, so a line that ended in CR LF still ends in '\r'. That is how
    // setting lines are counted here, apart from lines that end in a bare LF.
    size_t settingLines = 0;
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);)
        settingLines += !line.empty() && line.back() == '\r';
    // Number 106 stands once for each of the twenty pens, the other 185 numbers once each: 205
    // lines.
    EXPECT_EQ(settingLines, 185u + 20u);
}

// Number 70 names a layer and the 71 after it gives that layer's colour. The pairs must stand
// directly between 83 and 149 in layer order, so an uncoloured layer in between would show up as a
// mismatch. Layer 0 can have a colour too.
TEST_F(DefaultsFileTest, LayerColoursAreWrittenAsPairsForColouredLayersOnly)
{
    C_defaults &s = settings();
    s.setLayerColor(0, 4);
    s.setLayerColor(17, 12);
    ASSERT_TRUE(s.writeFile());
    const std::string written = readBytes(defaultsFile());
    const std::string pairs = "70\t0\t\t# Ebenennummer\r\n71\t4\t\t# Ebenenfarbe\r\n"
                              "70\t17\t\t# Ebenennummer\r\n71\t12\t\t# Ebenenfarbe\r\n";
    EXPECT_NE(written.find("83\t0\t\t# Defaultebene fuer Pandorel\r\n" + pairs + "149\t"),
              std::string::npos);
}

// Every setting line of the layout gets a value of its own (within the ranges the reader
// repairs); a fresh object that reads the file writes the same bytes back.
TEST_F(DefaultsFileTest, WriteAfterReadGivesBackEverySetting)
{
    settings();
    // The folder has to exist: a missing one under number 151 is replaced by the current folder,
    // and the value would not come back as it was written.
    const fs::path drawings = root / "drawings";
    fs::create_directories(drawings);
    std::string edited;
    int pen = 0;
    std::istringstream lines(golden());
    for (std::string line; std::getline(lines, line);) {
        line += '\n';
        if (line.empty() || line[0] < '0' || line[0] > '9') {
            edited += line;
            continue;
        }
        // The value lies between the first two tabs. In "3\t0.000000\t# ..." it starts at index 2
        // and ends before index 10, and stoi() reads the 3 and stops at the tab.
        const size_t valueStart = line.find('\t') + 1;
        const size_t valueEnd = line.find('\t', valueStart);
        const int n = std::stoi(line.substr(0, valueStart));
        const std::string old = line.substr(valueStart, valueEnd - valueStart);
        // The form of the old value decides the form of the new one: six decimals make a real,
        // bare digits an integer, and the rest counts as text. A value of another form would be
        // written back differently and break the byte comparison.
        const bool real = std::regex_match(old, std::regex("-?[0-9]+\\.[0-9]{6}"));
        const bool integer = std::regex_match(old, std::regex("-?[0-9]+"));
        std::string value;
        // Numbers whose plain value the reader would repair get one inside their range: 72 becomes
        // 0.072000 and 84 becomes 0.084000. Number 106 repeats, so a counter keeps the pens apart,
        // from 0.110000 for pen 1 to 0.300000 for pen 20.
        if (n == 63)
            value = "3";
        else if (n == 150)
            value = "1";
        else if (n == 72 || n == 84)
            value = "0.0" + std::to_string(n) + "000";
        else if (n == 106)
            value = "0." + std::to_string(++pen + 10) + "0000";
        else if (n == 151)
            value = fs::canonical(drawings).string();
        else if (integer)
            value = std::to_string(n);
        else if (real)
            value = std::to_string(n) + ".250000";
        else
            value = "text" + std::to_string(n);
        line.replace(valueStart, valueEnd - valueStart, value);
        edited += line;
        // The fresh layout has no colour pairs, so two are added at the place where the writer
        // puts them, in rising layer order.
        if (n == 83)
            edited += "70\t5\t\t# Ebenennummer\r\n71\t9\t\t# Ebenenfarbe\r\n"
                      "70\t254\t\t# Ebenennummer\r\n71\t20\t\t# Ebenenfarbe\r\n";
    }
    // Had the loop changed nothing, the round trip would only repeat the test of the fresh file.
    ASSERT_NE(edited, golden());

    C_defaults &s = readFrom(edited);
    EXPECT_EQ(s.getFileState(), 1);
    ASSERT_TRUE(s.writeFile());
    EXPECT_EQ(readBytes(defaultsFile()), edited);

    // A few of them as the program uses them.
    EXPECT_EQ(s.getScale(), 20.25);
    // The file holds degrees, the program radians.
    EXPECT_DOUBLE_EQ(s.getHatchParams().angle, 5.25 * pi / 180);
    EXPECT_EQ(s.getTextParams()->font, "text89");
    EXPECT_EQ(s.getDimStyle()->height, 15.25f);     // the dimension style follows number 15
    EXPECT_EQ(s.getDimStyle()->charAdvance, 17.25f);
    EXPECT_EQ(s.getWritingLayer(), 22);
    EXPECT_EQ(s.getLayerTable().getName(78), "Bemassung");
    EXPECT_EQ(s.getLayerColorEntry(254), 20);
    EXPECT_EQ(s.getPenWidth(20), 0.3);
    EXPECT_EQ(*s.getDrawingArea(), C_box(23.25, 24.25, 25.25, 26.25));
    // A width and height of 2 fit no sheet format the program knows, which gives -1.
    EXPECT_EQ(s.getSheetFormat(), -1);
    EXPECT_EQ(safeHost().getHost(), "text57");
    EXPECT_EQ(safeHost().getPort(), 58);
    EXPECT_EQ(fileFolders().baseFolder, fs::canonical(drawings).c_str());
    // Reading number 151 also moves the backup folder and the current folder of the process to
    // that folder.
    EXPECT_EQ(fileFolders().plotBackupFolderEntry, fs::canonical(drawings).c_str());
    EXPECT_EQ(fs::current_path(), fs::canonical(drawings));
}

// A write that fails on the way (the disk full) leaves the file that was there.
TEST_F(DefaultsFileTest, FailedWriteKeepsTheOldFile)
{
    C_defaults &s = settings();
    ASSERT_TRUE(s.writeFile());
    const std::string before = readBytes(defaultsFile());
    s.setScale(50);

    // The file size limit would stay in force for the whole test process, so a child takes it on.
    // With SIGXFSZ ignored, a write past 300 bytes returns an error instead of killing the child.
    // _exit() leaves out the exit handlers and buffered output inherited from the parent. Status 0
    // means that writeFile() reported the failure.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{300, 300};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(settings().writeFile() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readBytes(defaultsFile()), before);
    // Exactly one entry in the folder: the failed write leaves no partial file beside the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "user" / "defaults"),
                            fs::directory_iterator()),
              1);
}

// ---- Reading

// A line that is only a number, and the lines around the settings that are no settings.
const char *const sparseFile = "**************************************************\n"
                               "***   Aufbau: <interne Funktionsnummer>  <Wert>  <Kommentar>\n"
                               "# 20\t5.0\n"
                               "\n"
                               "20\n"
                               "92\n"
                               "7\t12.5\n";

// One file text and the check that runs on the settings after reading it. The check looks at
// defaults as well as at values from the file, because a rejected line shows only in a default
// that stayed.
struct EditedCase
{
    const char *name;
    std::string file;
    std::function<void(C_defaults &)> check;
};

const std::vector<EditedCase> editedCases = {
    {"lines without their value", sparseFile,
     [](C_defaults &s) {
         // Neither the bare "20" nor the commented "# 20" line changes the scale, while the 7
         // after them is still read.
         EXPECT_EQ(s.getScale(), 1.0);
         EXPECT_EQ(s.getAutosaveMinutes(), 0);
         EXPECT_EQ(s.getFilletRadiusValue(), 12.5);
         EXPECT_EQ(*s.getDrawingArea(), C_box(0, 0, 420, 297));
         EXPECT_EQ(s.getSheetFormat(), 3);
     }},
    {"LF line ends and comments in Windows-1252",
     "5\t45.000000\t# Schraffurwinkel\n"
     "178\t7\t\t# Farbe f\xFCr Funktion Fl\xE4""che f\xFCllen (0-20)\n"
     "88\tk\xF6nig-edit\t# Editor\n",
     [](C_defaults &s) {
         EXPECT_EQ(s.getHatchParams().angle, 45 * pi / 180);
         EXPECT_EQ(s.getFillColor(), 7);
         // The byte F6 comes back unchanged, so texts are not converted to UTF-8 on reading.
         EXPECT_EQ(s.getLinuxEditor(), "k\xF6nig-edit");
     }},
    {"numbers that are none",
     "20\tabc\t# Masstab\r\n21\tnan\t# Symbolfaktor\r\n3\tinf\t#\r\n15\t1e300\t#\r\n"
     "6\t-1e999\t#\r\n20\t0\t#\r\n20\t-4\t#\r\n92\txyz\t\t#\r\n",
     [](C_defaults &s) {
         // Zero and negative scales are refused like "abc". For number 15, 1e300 is a finite
         // double but too large for the float that holds the height, so the default 2.5 stays.
         EXPECT_EQ(s.getScale(), 1.0);
         EXPECT_EQ(s.getSymbolFactor(), 1.0);
         EXPECT_EQ(s.getOrigin(), C_point(0, 0));
         EXPECT_EQ(s.getDimTextParams()->height, 2.5f);
         EXPECT_EQ(s.getHatchParams().distance, 10.0);
         EXPECT_EQ(s.getAutosaveMinutes(), 0);
     }},
    {"numbers the reader does not know",
     "1\t5\n93\t7\n115\t7\n202\t3\n-20\t3\n99999999999\t1\n300\t9\n",
     [](C_defaults &s) { EXPECT_EQ(s.getScale(), 1.0); }},
    {"empty texts stay empty",
     "180\t\t# Ordner fuer Autosave-Dateien\r\n135\t\t\t# Pfad fuer Excel-Aufruf\r\n57\t\t\t#\r\n",
     [](C_defaults &s) {
         EXPECT_STREQ(s.getAutosaveFolder().c_str(), "");
         EXPECT_STREQ(s.getSpreadsheetProgram().c_str(), "");
     }},
    {"values out of range are repaired",
     "22\t255\n63\t7\n72\t0.9\n84\t0.0005\n91\t-3\n150\t5\n78\t300\n80\t12\n73\t259\n"
     "54\t65537\n95\t3\n",
     [](C_defaults &s) {
         EXPECT_EQ(s.getWritingLayer(), 1);
         EXPECT_EQ(s.getDefaultPlotter(), 1);
         EXPECT_EQ(s.getPlotTextAccuracy(), 0.03);
         EXPECT_EQ(s.getPlotArcAccuracy(), 0.03);
         EXPECT_EQ(s.getCoordTableMaxRows(), 12);
         EXPECT_EQ(s.getAutosaveMode(), 2);
         EXPECT_STREQ(s.getAutosaveFolder().c_str(), tempFolder().c_str());
         EXPECT_EQ(s.getDimensionLayer(), 0);
         EXPECT_EQ(s.getTextLayer(), 12);
         EXPECT_EQ(s.getLayerTable().getName(12), "Text");
         // Some values wrap to the width of their field instead of being refused: 259 - 256 = 3
         // for the arrow type and 65537 - 65536 = 1 for the grid spacing.
         EXPECT_EQ(s.getDimStyle()->arrowType, 3);
         EXPECT_EQ(s.getGridParams()->minPixelSpacingX, 1);
         EXPECT_EQ(s.getDimStyle()->decimals, 3);
     }},
    {"a write layer of 0 and a negative default plotter", "22\t0\n63\t-1\n",
     [](C_defaults &s) {
         EXPECT_EQ(s.getWritingLayer(), 1);
         EXPECT_EQ(s.getDefaultPlotter(), 1);
     }},
    {"pen widths in file order, the twenty-first skipped",
     [] {
         // The lines carry no pen number, so their order alone assigns the widths 1.5 to 20.5. The
         // 21.5 is dropped and does not wrap round to pen 1.
         std::string file;
         for (int pen = 1; pen <= 21; ++pen)
             file += "106\t" + std::to_string(pen) + ".5\t# Linienbreite\r\n";
         return file;
     }(),
     [](C_defaults &s) {
         EXPECT_EQ(s.getPenWidth(1), 1.5);
         EXPECT_EQ(s.getPenWidth(20), 20.5);
     }},
    {"layer colours, a colour before any layer skipped",
     "71\t3\n70\t5\n71\t9\n71\t10\n70\t255\n71\t4\n70\t261\n71\t6\n",
     [](C_defaults &s) {
         EXPECT_EQ(s.getLayerColorEntry(0), 0);
         EXPECT_EQ(s.getLayerColorEntry(255), 0);
         // The second colour of layer 5 wins, and layer 261 is layer 5 again.
         EXPECT_EQ(s.getLayerColorEntry(5), 6);
     }},
    {"window sizes, old and new", "187\t1\n196\t1600\n197\t1200\n186\t1\n",
     [](C_defaults &s) {
         // The explicit size wins even though the old switch 187 comes first; alone, that switch
         // means 1280 x 1024.
         EXPECT_EQ(s.getWindowWidth(), 1600);
         EXPECT_EQ(s.getWindowHeight(), 1200);
         EXPECT_EQ(s.getAnglePrecedence(), 1);
     }},
    {"the old window switch alone", "187\t1\n",
     [](C_defaults &s) {
         EXPECT_EQ(s.getWindowWidth(), 1280);
         EXPECT_EQ(s.getWindowHeight(), 1024);
     }},
    {"folders only the reader knows", "142\t/srv/a\t# x\n148\t/srv/b\t# y\n",
     [](C_defaults &s) {
         EXPECT_EQ(s.getPostscriptFolder(), "/srv/a");
         EXPECT_EQ(s.getExtraFolder(), "/srv/b");
     }},
    {"the decimals switch stays", "95\t200\n",
     [](C_defaults &s) { EXPECT_EQ(s.getDimStyle()->decimals, 200 & 127); }},
    {"a sheet of its own", "23\t-10\n24\t0\n25\t410\n26\t297\n",
     [](C_defaults &s) {
         // The format follows from the size, not the position: 410 - (-10) = 420 wide and 297 high
         // is format 3 again.
         EXPECT_EQ(*s.getDrawingArea(), C_box(-10, 0, 410, 297));
         EXPECT_EQ(s.getSheetFormat(), 3);
     }},
    {"a remote host", "57\tserver:/export\t\t#\n58\t4711\t\t#\n",
     [](C_defaults &) {
         // The host ends at the colon; the path behind it is not part of the name.
         EXPECT_EQ(safeHost().getHost(), "server");
         EXPECT_EQ(safeHost().getPort(), 4711);
     }},
    {"a file cut in the middle of a line", "7\t12.5\t# Rundungsradius\r\n86\t3",
     [](C_defaults &s) {
         EXPECT_EQ(s.getFilletRadiusValue(), 12.5);
         EXPECT_EQ(s.getChamferLength(), 3.0);
     }},
};

TEST_F(DefaultsFileTest, EditedAndDamagedFilesKeepWhatTheyHold)
{
    for (const EditedCase &c : editedCases) {
        SCOPED_TRACE(c.name);
        // readFrom() renews only the settings object, so the host needs its own reset or a case
        // would see the host of an earlier one.
        resetSafeHost();
        c.check(readFrom(c.file));
    }
}

// The default layers go through the layer table, which names the layer it gets.
TEST_F(DefaultsFileTest, DefaultLayerLinesNameTheirLayers)
{
    // Number 78 comes twice and the later line counts: 300 is no layer, so the dimension layer
    // ends at 0, not at 7.
    C_defaults &s = readFrom("78\t7\n79\t8\n83\t9\n78\t300\n");
    EXPECT_EQ(s.getDimensionLayer(), 0);
    EXPECT_EQ(s.getHatchLayer(), 8);
    EXPECT_EQ(s.getLayerTable().getName(8), "Schraffur");
    EXPECT_EQ(s.getFourthDefaultLayer(), 9);
}

// Pen widths go by position, so a second read has to end with the same pens as the first, although
// the same object has already taken twenty widths.
TEST_F(DefaultsFileTest, ReadingTwiceGivesTheSameSettings)
{
    std::string file;
    for (int pen = 1; pen <= 21; ++pen)
        file += "106\t" + std::to_string(pen) + ".5\n";
    C_defaults &s = readFrom(file);
    ASSERT_TRUE(s.readFile());
    EXPECT_EQ(s.getPenWidth(1), 1.5);
    EXPECT_EQ(s.getPenWidth(20), 20.5);
}

TEST_F(DefaultsFileTest, BaseFolderThatIsMissingBecomesTheCurrentFolder)
{
    settings();
    // Noted before the read, because reading number 151 can change the current folder.
    const fs::path current = fs::current_path();
    readFrom("151\t/no/such/folder\t# Defaultverzeichnis\n");
    EXPECT_EQ(fileFolders().baseFolder, current.c_str());
    EXPECT_EQ(fileFolders().dxfBackupFolderEntry, current.c_str());
}

// ---- When the file is written

TEST_F(DefaultsFileTest, FirstRunWithoutAFileWritesOneAtExit)
{
    // A failed read leaves the state at 0, and that state makes the exit write the file.
    C_defaults &s = settings();
    EXPECT_FALSE(s.readFile());
    EXPECT_EQ(s.getFileState(), 0);
    s.writeFileAtExit();
    EXPECT_EQ(readBytes(defaultsFile()), golden());
}

TEST_F(DefaultsFileTest, RunThatReadTheFileLeavesItAtExit)
{
    C_defaults &s = readFrom("20\t2.000000\n");
    // The new scale is meant to be lost: after a successful read the exit does not touch the file,
    // so only an explicit writeFile() would save it.
    s.setScale(5);
    s.writeFileAtExit();
    EXPECT_EQ(readBytes(defaultsFile()), "20\t2.000000\n");

    // A reload that finds no file any more counts as a run without one.
    fs::remove(defaultsFile());
    EXPECT_FALSE(s.readFile());
    s.writeFileAtExit();
    EXPECT_TRUE(fs::exists(defaultsFile()));
}

TEST_F(DefaultsFileTest, FileThatCannotBeCreatedIsNotWritten)
{
    C_defaults &s = settings();
    // writeFile() does not create the missing folder; it reports failure and the state stays 0.
    fs::remove_all(root / "user" / "defaults");
    EXPECT_FALSE(s.writeFile());
    EXPECT_EQ(s.getFileState(), 0);
}

} // namespace
