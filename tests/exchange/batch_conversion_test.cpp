#include "exchange/batch_conversion.h"
#include "exchange/batch_share.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "elements/drawing_ref.h"
#include "elements/element_classes.h"
#include "elements/line.h"
#include "exchange/converters.h"
#include "exchange/file_commands.h"
#include "exchange/lock_files.h"
#include "exchange/saving.h"
#include "platform/worker_processes.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/nested_budget_guard.h"
#include "support/one_processor.h"
#include "support/scripted_selector.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A drawing file of the elements that make adds to a new drawing.
template <class Make> void writeDrawingOf(const fs::path &path, Make make)
{
    C_database *current = currentDatabase();
    {
        C_database drawing;
        setCurrentDatabase(&drawing);
        make(drawing);
        fs::create_directories(path.parent_path());
        ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
        setCurrentDatabase(nullptr);
    }
    setCurrentDatabase(current);
}

// A drawing file of count lines.
void writeDrawing(const fs::path &path, int count)
{
    writeDrawingOf(path, [count](C_database &drawing) {
        for (int i = 0; i < count; ++i)
            drawing.add(new CLINE(C_point(0, i), C_point(10, i)));
    });
}

// A drawing file placing the referred drawing count times.
void writeReferences(const fs::path &path, const fs::path &referred, int count)
{
    writeDrawingOf(path, [&](C_database &drawing) {
        for (int i = 0; i < count; ++i)
            drawing.add(new C_drawing_ref(C_point(20 * i, 0), 0.0, referred.c_str(), nullptr, "",
                                          1.0));
    });
}

// The folder "in": a.kvd (two lines), sub/b.KVD (one line), damaged.kvd (a drawing cut short in
// its elements) and notes.txt (no drawing). The writers of PDF and TIFF are the test's: each
// writes into its target the lines of the drawing it was given and the process that wrote it,
// and says the target's name on standard error; a target named in refused is not written and
// answers 60. Dialogs go to the script, the input line takes the place of the file selector,
// and the file commands have no controller.
class BatchConversionTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        in = root / "in";
        out = root / "out";
        writeLib("messages_qt", "93\tNICHT LESBAR\n94\tNICHT GESPEICHERT\n238\tNICHT GELISTET\n"
                                "997\tNICHT VERFUEGBAR\n1040\tERST SPEICHERN\n"
                                "1046\tZIELORDNER\n60\tNICHT GESCHRIEBEN\n1202\tPDF-ORDNER\n"
                                "1461\tNICHT UMGEWANDELT:\n1462\tZIEL GIBT ES\n"
                                "1463\tKEIN UEBERSETZER\n1492\tTEIL GELESEN\n"
                                "1502\tZU VIELE VERWEISE\n");
        registerGeometricElements();
        replaceCurrentDatabase();
        commands.execute(49, "0");
        settings().setAutoExtension(1);
        writeDrawing(in / "a.kvd", 2);
        writeDrawing(in / "sub" / "b.KVD", 1);
        writeDrawing(in / "damaged.kvd", 3);
        const std::string whole = fileText(in / "damaged.kvd");
        std::ofstream(in / "damaged.kvd", std::ios::binary) << whole.substr(0, whole.size() - 20);
        std::ofstream(in / "notes.txt") << "Tolvix notes\n";
        for (T_export format : {T_export::pdf, T_export::tiff})
            setExportWriter(format, [this](const C_string &target) { return write(target); });
    }
    void TearDown() override
    {
        for (T_export format : {T_export::pdf, T_export::tiff})
            setExportWriter(format, {});
        dropCurrentDatabase();
        TempInstallation::TearDown();
    }

    int write(const C_string &target)
    {
        const std::string path = target.c_str();
        const std::string name = fs::path(path).filename().string();
        std::fprintf(stderr, "writes %s\n", name.c_str());
        if (refused.contains(name))
            return 60;
        if (name == endsItsWorker && getpid() != testProcess)
            _exit(1);
        std::ofstream(path) << currentDatabase()->countElements() - 1 << ' ' << getpid();
        return 0;
    }
    // The files the writers wrote below the root, with the lines of their drawings.
    std::map<std::string, int> written() const { return outputs().first; }
    // The process that wrote each of them.
    std::map<std::string, long> writers() const { return outputs().second; }
    std::pair<std::map<std::string, int>, std::map<std::string, long>> outputs() const
    {
        std::pair<std::map<std::string, int>, std::map<std::string, long>> found;
        for (const auto &entry : fs::recursive_directory_iterator(root)) {
            const fs::path &path = entry.path();
            if (path.extension() != ".pdf" && path.extension() != ".tif")
                continue;
            std::ifstream(path) >> found.first[path.string()] >> found.second[path.string()];
        }
        return found;
    }
    static std::vector<std::string> failedPaths(const C_batch_report &report)
    {
        std::vector<std::string> paths;
        for (const auto &[path, result] : report.failed)
            paths.push_back(std::string(path.c_str()) + " " + std::to_string(result));
        return paths;
    }
    static bool drawingHasLines(const fs::path &path, int count)
    {
        C_database *current = currentDatabase();
        C_database opened;
        setCurrentDatabase(&opened);
        const bool loaded = loadDrawing(path.c_str(), nullptr) == 0;
        const int elements = opened.countElements() - 1;
        setCurrentDatabase(current);
        return loaded && elements == count;
    }

    fs::path in;
    fs::path out;
    std::set<std::string> refused;
    // A worker process that comes to write this target ends there.
    std::string endsItsWorker;
    const long testProcess = getpid();
    C_filecommands commands{nullptr};
    C_batch_conversion &batch = commands.batchConversion();
    C_scripted_shell shell;
};

TEST_F(BatchConversionTest, APdfRunConvertsEveryDrawingBelowTheFolderAndNamesTheDamagedOne)
{
    fs::create_directories(out);
    fileFolders().chosenFolder = in.c_str();
    shell.answer(out.string());
    settings().setOutputMode(T_output_mode::browser);

    EXPECT_EQ(commands.execute(96, ""), 1);

    const std::map<std::string, int> expected = {{(out / "a.pdf").string(), 2},
                                                 {(out / "b.pdf").string(), 1}};
    EXPECT_EQ(written(), expected);
    const C_batch_report &report = batch.getReport();
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(report.skipped, 1);
    EXPECT_EQ(failedPaths(report),
              std::vector<std::string>{(in / "damaged.kvd").string() + " 1093"});
    // The summary names the file and the reason once the message boxes are on again.
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], "NICHT UMGEWANDELT: 1\n" + (in / "damaged.kvd").string() +
                                     ": NICHT LESBAR");
    EXPECT_EQ(settings().getOutputMode(), T_output_mode::browser);
    EXPECT_EQ(C_message::showDialogs, 1);
    EXPECT_EQ(currentDatabase()->countElements(), 1);
    EXPECT_EQ(fileFolders().batchSourceFolder, in.c_str());
    EXPECT_EQ(fileFolders().chosenFolder, out.c_str());
    EXPECT_EQ(fs::current_path(), out);
}

TEST_F(BatchConversionTest, TheCommandLineConvertsIntoTheFolderWithoutAQuestion)
{
    refused.insert("b.tif");

    const C_batch_report &report = batch.convertFolderFromCommandLine(T_batch::tiff, in.c_str());

    EXPECT_EQ(written(), (std::map<std::string, int>{{(in / "a.tif").string(), 2}}));
    EXPECT_EQ(failedPaths(report),
              (std::vector<std::string>{(in / "damaged.kvd").string() + " 1093",
                                        (in / "sub" / "b.KVD").string() + " 60"}));
    EXPECT_EQ(std::string(batchFailureText(60)), "NICHT GESCHRIEBEN");
    // The command line reports the files itself: no message box, no question.
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(shell.questions.empty());
}

// Drawings that write one output ("a.kvd" and "sub/a.kvd" both write "a.pdf"): the one listed
// last writes it, and the run names the other as not converted instead of counting both.
TEST_F(BatchConversionTest, OfDrawingsThatWriteOneOutputTheRunNamesTheOneNotConverted)
{
    writeDrawing(in / "sub" / "a.kvd", 3);
    fs::remove(in / "damaged.kvd");

    const C_batch_report &report = batch.convertFolderFromCommandLine(T_batch::pdf, in.c_str());

    EXPECT_EQ(written(), (std::map<std::string, int>{{(in / "a.pdf").string(), 3},
                                                     {(in / "b.pdf").string(), 1}}));
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(failedPaths(report), std::vector<std::string>{(in / "a.kvd").string() + " 9663"});
}

// The run never writes through a link out of the folder it writes into: an output that is a
// link to a file outside, or a dangling one naming a file outside, and a re-saved drawing that
// is a link to one outside are named and left alone. A link inside the folder is followed.
TEST_F(BatchConversionTest, TheRunNeverWritesThroughALinkOutOfItsFolder)
{
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "victim.txt") << "the user's file";
    writeDrawing(outside / "x.kvd", 4);
    const std::string drawingOutside = fileText(outside / "x.kvd");
    writeDrawing(in / "c.kvd", 1);
    writeDrawing(in / "e.kvd", 1);
    fs::remove(in / "damaged.kvd");
    fs::create_symlink("../outside/victim.txt", in / "a.pdf");
    fs::create_symlink(outside / "new.pdf", in / "c.pdf");
    fs::create_symlink("sub/e-real.pdf", in / "e.pdf");

    const C_batch_report &report = batch.convertFolderFromCommandLine(T_batch::pdf, in.c_str());

    EXPECT_EQ(fileText(outside / "victim.txt"), "the user's file");
    EXPECT_FALSE(fs::exists(outside / "new.pdf"));
    EXPECT_EQ(fileText(in / "sub" / "e-real.pdf").substr(0, 2), "1 ");
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(failedPaths(report),
              (std::vector<std::string>{(in / "a.kvd").string() + " 9662",
                                        (in / "c.kvd").string() + " 9662"}));

    const fs::path resaved = root / "re";
    writeDrawing(resaved / "own.kvd", 1);
    fs::create_symlink(outside / "x.kvd", resaved / "x.kvd");
    fileFolders().chosenFolder = resaved.c_str();
    EXPECT_EQ(commands.execute(102, ""), 1);
    EXPECT_EQ(fileText(outside / "x.kvd"), drawingOutside);
    EXPECT_EQ(failedPaths(batch.getReport()),
              std::vector<std::string>{(resaved / "x.kvd").string() + " 9662"});
}

// A drawing whose file holds a line with a NaN coordinate is read without that line: it is named
// as read in part, like the drawing cut short and the drawing whose references read more than
// the budget, and none is converted.
TEST_F(BatchConversionTest, ADrawingReadOnlyInPartIsNamedAndNotConverted)
{
    const fs::path partial = root / "partial";
    const NestedBudgetGuard budget({1, 1000});
    writeDrawing(partial / "spoiled.kvd", 3);
    std::string spoiled = fileText(partial / "spoiled.kvd");
    const std::string ten = std::string("\x40\x24") + std::string(6, '\0');
    ASSERT_NE(spoiled.find(ten), std::string::npos);
    spoiled.replace(spoiled.find(ten), ten.size(), std::string("\x7F\xF8") + std::string(6, '\0'));
    std::ofstream(partial / "spoiled.kvd", std::ios::binary) << spoiled;
    fs::copy_file(in / "damaged.kvd", partial / "damaged.kvd");
    writeDrawing(partial / "whole.kvd", 1);
    writeReferences(partial / "placing.kvd", partial / "whole.kvd", 2);

    const C_batch_report &report = batch.convertFolderFromCommandLine(T_batch::pdf,
                                                                        partial.c_str());

    EXPECT_EQ(written(), (std::map<std::string, int>{{(partial / "whole.pdf").string(), 1}}));
    EXPECT_EQ(failedPaths(report),
              (std::vector<std::string>{(partial / "damaged.kvd").string() + " 1093",
                                        (partial / "placing.kvd").string() + " 9502",
                                        (partial / "spoiled.kvd").string() + " 9492"}));
    EXPECT_EQ(std::string(batchFailureText(9492)), "TEIL GELESEN");
    EXPECT_EQ(std::string(batchFailureText(9502)), "ZU VIELE VERWEISE");
    EXPECT_TRUE(shell.messages.empty());
}

// What a command-line run of a folder gives: the files it wrote, its report, and what it said on
// standard error; and the processes that wrote the files.
struct C_run_outcome
{
    std::map<std::string, int> written;
    std::vector<std::string> failed;
    int converted = 0;
    int skipped = 0;
    std::string said;
    std::map<std::string, long> writers;
};

void expectSameRuns(const C_run_outcome &a, const C_run_outcome &b)
{
    EXPECT_EQ(a.written, b.written);
    EXPECT_EQ(a.failed, b.failed);
    EXPECT_EQ(a.converted, b.converted);
    EXPECT_EQ(a.skipped, b.skipped);
    EXPECT_EQ(a.said, b.said);
}

// The folder "many": twelve drawings of 1 to 12 lines, a damaged one among them, a note, and in
// sub/ a drawing of 20 lines that writes the same file as d3.kvd.
class ManyDrawingsTest : public BatchConversionTest
{
protected:
    void SetUp() override
    {
        BatchConversionTest::SetUp();
        many = root / "many";
        for (int i = 0; i < 12; ++i)
            writeDrawing(many / ("d" + std::to_string(i) + ".kvd"), i + 1);
        writeDrawing(many / "sub" / "d3.kvd", 20);
        fs::copy_file(in / "damaged.kvd", many / "d5x.kvd");
        std::ofstream(many / "notes.txt") << "Tolvix notes\n";
    }

    // Converts the folder from the command line and takes the files it wrote away again.
    C_run_outcome run()
    {
        testing::internal::CaptureStderr();
        const C_batch_report &report =
            batch.convertFolderFromCommandLine(T_batch::pdf, many.c_str());
        C_run_outcome outcome{written(), failedPaths(report), report.converted, report.skipped,
                              testing::internal::GetCapturedStderr(), writers()};
        for (const auto &[path, lines] : outcome.written)
            fs::remove(path);
        return outcome;
    }
    C_run_outcome runOnOneProcessor()
    {
        const C_one_processor pinned;
        return run();
    }
    std::string output(const char *name) const { return (many / name).string(); }

    fs::path many;
};

class ParallelBatchConversionTest : public ManyDrawingsTest
{
protected:
    void SetUp() override
    {
        ManyDrawingsTest::SetUp();
        if (usableProcessors() < 2)
            GTEST_SKIP() << "a run on one processor converts in its own process";
    }
};

// The drawings are converted in worker processes, and the run gives the same files, the same
// report and the same messages in the same order as one that converts them one by one. Of the
// two drawings that write one file, the one listed last writes it and the other is named.
TEST_F(ParallelBatchConversionTest, GivesWhatAConversionOneByOneGives)
{
    refused.insert("d7.pdf");

    const C_run_outcome parallel = run();
    const C_run_outcome oneByOne = runOnOneProcessor();

    expectSameRuns(parallel, oneByOne);
    EXPECT_EQ(parallel.written.size(), 11u);
    EXPECT_EQ(parallel.written.at(output("d3.pdf")), 20);
    EXPECT_EQ(parallel.failed, (std::vector<std::string>{(many / "d3.kvd").string() + " 9663",
                                                         (many / "d5x.kvd").string() + " 1093",
                                                         (many / "d7.kvd").string() + " 60"}));
    EXPECT_EQ(parallel.said.find("writes d0.pdf\nwrites d1.pdf\nwrites d10.pdf\n"), 0u);
    for (const auto &[path, writer] : parallel.writers)
        EXPECT_NE(writer, testProcess) << path;
    for (const auto &[path, writer] : oneByOne.writers)
        EXPECT_EQ(writer, testProcess) << path;
}

// A worker that ends in the middle of a drawing leaves it to the run, which converts it itself.
TEST_F(ParallelBatchConversionTest, ADrawingWhoseWorkerEndedIsConvertedByTheRun)
{
    endsItsWorker = "d4.pdf";

    const C_run_outcome parallel = run();
    const C_run_outcome oneByOne = runOnOneProcessor();

    expectSameRuns(parallel, oneByOne);
    EXPECT_EQ(parallel.writers.at(output("d4.pdf")), testProcess);
    EXPECT_NE(parallel.writers.at(output("d0.pdf")), testProcess);
}

// A folder of one drawing beside files that are no drawings (the PDF of an earlier run, a note)
// has the drawing converted by the run itself, which draws it on every processor, not by a
// worker that the other files would have called for.
TEST_F(ParallelBatchConversionTest, ASingleDrawingBesideOtherFilesIsConvertedByTheRunItself)
{
    const fs::path single = root / "single";
    writeDrawing(single / "plan.kvd", 3);
    std::ofstream(single / "plan.pdf") << "the PDF of an earlier run";
    std::ofstream(single / "notes.txt") << "Tolvix notes\n";

    testing::internal::CaptureStderr();
    const C_batch_report &report =
        batch.convertFolderFromCommandLine(T_batch::pdf, single.c_str());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.converted, 1);
    EXPECT_EQ(writers().at((single / "plan.pdf").string()), testProcess);
}

// Three runs, each of one share of the folder and each finding the outputs of the runs before it
// there, write what one run of the whole folder writes, d3.pdf by the drawing listed last, and
// report between them each file once, as that run does.
TEST_F(ManyDrawingsTest, RunsOfTheSharesGiveWhatOneRunOfTheWholeFolderGives)
{
    refused.insert("d7.pdf");
    const C_run_outcome whole = run();

    C_run_outcome joined;
    for (size_t index = 1; index <= 3; ++index) {
        C_batch_share share;
        share.index = index;
        share.count = 3;
        testing::internal::CaptureStderr();
        const C_batch_report &report =
            batch.convertFolderFromCommandLine(T_batch::pdf, many.c_str(), share);
        testing::internal::GetCapturedStderr();
        EXPECT_LT(report.converted, whole.converted) << index;
        joined.converted += report.converted;
        joined.skipped += report.skipped;
        for (const std::string &failure : failedPaths(report))
            joined.failed.push_back(failure);
    }

    EXPECT_EQ(written(), whole.written);
    EXPECT_EQ(written().at(output("d3.pdf")), 20);
    std::sort(joined.failed.begin(), joined.failed.end());
    EXPECT_EQ(joined.failed, whole.failed);
    EXPECT_EQ(joined.converted, whole.converted);
    EXPECT_EQ(joined.skipped, whole.skipped);
}

TEST_F(ManyDrawingsTest, AListedFileThatIsNotThereIsNamedAsNotRead)
{
    C_batch_share share;
    share.listFile = "list";
    for (const char *name : {"d2.kvd", "gone.kvd", "d0.kvd"})
        share.listed.emplace_back((many / name).c_str());

    const C_batch_report &report =
        batch.convertFolderFromCommandLine(T_batch::pdf, many.c_str(), share);

    EXPECT_EQ(written(), (std::map<std::string, int>{{output("d0.pdf"), 1}, {output("d2.pdf"), 3}}));
    EXPECT_EQ(failedPaths(report), std::vector<std::string>{output("gone.kvd") + " 1093"});
    EXPECT_EQ(report.skipped, 0);
}

TEST_F(BatchConversionTest, KindsWithoutTheirWriterReportEveryDrawingAsNotAvailable)
{
    for (T_batch kind : {T_batch::dxf, T_batch::dwgExport, T_batch::jpg, T_batch::eps}) {
        const C_batch_report &report = batch.convertFolderFromCommandLine(kind, in.c_str());
        EXPECT_EQ(report.converted, 0);
        EXPECT_EQ(failedPaths(report),
                  (std::vector<std::string>{(in / "a.kvd").string() + " 1997",
                                            (in / "damaged.kvd").string() + " 1093",
                                            (in / "sub" / "b.KVD").string() + " 1997"}));
    }
    EXPECT_EQ(std::string(batchFailureText(1997)), "NICHT VERFUEGBAR");
}

TEST_F(BatchConversionTest, TheStartCommandTakesTheFoldersTheSelectorAnswers)
{
    commands.execute(49, "1");
    fs::create_directories(out);
    C_scripted_selector selector;
    selector.chooseFolder(in.string());
    shell.answer(in.string());
    selector.chooseFolder(out.string());
    shell.answer(out.string());

    EXPECT_EQ(commands.execute(95, ""), 1);

    EXPECT_EQ(written().size(), 2u);
    EXPECT_TRUE(written().contains((out / "a.pdf").string()));
    ASSERT_EQ(selector.requests.size(), 2u);
    EXPECT_EQ(selector.requests[0].selection, T_selection::folder);
    EXPECT_EQ(selector.requests[1].kind, 3);
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"PDF-ORDNER: ", "ZIELORDNER: "}));
}

TEST_F(BatchConversionTest, AMissingFolderOrTargetConvertsNothing)
{
    fileFolders().chosenFolder = (root / "gone").c_str();
    EXPECT_EQ(commands.execute(102, ""), 4238);
    fileFolders().batchSourceFolder = in.c_str();
    fileFolders().chosenFolder = (root / "gone").c_str();
    EXPECT_EQ(commands.execute(96, ""), 4238);
    EXPECT_TRUE(written().empty());
    // The DXF run makes its target folder.
    fileFolders().chosenFolder = out.c_str();
    commands.execute(72, "");
    EXPECT_TRUE(fs::is_directory(out));
}

// A changed drawing is never discarded by a run: it is saved first, or the run does not happen.
TEST_F(BatchConversionTest, AChangedDrawingIsSavedBeforeTheRunOrTheRunDoesNotHappen)
{
    fileFolders().batchSourceFolder = in.c_str();
    const auto changeDrawing = [] {
        currentDatabase()->add(new CLINE(C_point(0, 0), C_point(1, 1)));
        currentDatabase()->setModified(1);
    };
    changeDrawing();
    fileFolders().chosenFolder = in.c_str();
    shell.no();
    EXPECT_EQ(commands.execute(96, ""), 0);
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(currentDatabase()->countElements(), 2);

    shell.yes();
    shell.cancel();
    EXPECT_EQ(commands.execute(96, ""), 0);
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(currentDatabase()->countElements(), 2);

    shell.yes();
    shell.answer((root / "saved.kvd").string());
    shell.answer("");
    EXPECT_EQ(commands.execute(96, ""), 1);
    EXPECT_TRUE(drawingHasLines(root / "saved.kvd", 1));
    EXPECT_EQ(written().size(), 2u);
    EXPECT_EQ(shell.yesNoDefaults, (std::vector<bool>{true, true, true}));
}

TEST(BatchNames, FollowTheListedPathAndTheAutomaticExtension)
{
    EXPECT_EQ(outputInFolder("/t", "/d/x.KVD", ".tif"), "/t/x.tif");
    EXPECT_EQ(outputInFolder("/t", "/d/x.kvd.bak", ".tif"), "/t/x.kvd.bak.tif");
    EXPECT_EQ(drawingStem("/d/x"), "/d/x");
    EXPECT_EQ(importedName("/d/plan.DXF"), "/d/plan.kvd");
    EXPECT_EQ(importedName("/d/plan.dwg"), "/d/plan.kvd");
    EXPECT_EQ(importedName("/d/plan.kvd"), "");

    struct C_case
    {
        const char *listed;
        int autoExtension;
        const char *resaved;
        const char *symbol;
    };
    const C_case cases[] = {
        {"a", 1, "a.kvd", "a.sym"},       {"a.kvd", 1, "a.kvd", "a.sym"},
        {"a.KVD", 1, "a.kvd", "a.sym"},   {"a.sym", 1, "", "a.sym"},
        {"a.SYM", 1, "", "a.sym"},        {"a.auto", 1, "", ""},
        {"a.old", 1, "a.old.kvd", "a.old.sym"}, {"a", 0, "a", "a"},
        {"a.kvd", 0, "a.kvd", "a.kvd"},   {"a.auto", 0, "a.auto", "a.auto"},
    };
    for (const C_case &c : cases) {
        settings().setAutoExtension(c.autoExtension);
        EXPECT_EQ(resavedName(c.listed), c.resaved) << c.listed << " " << c.autoExtension;
        EXPECT_EQ(symbolName(c.listed), c.symbol) << c.listed << " " << c.autoExtension;
    }
    settings().setAutoExtension(0);
}

// A re-save deletes the listed file only once the drawing is stored under its new name, and
// never stores over another file.
TEST_F(BatchConversionTest, AResaveRenamesOnlyAfterAStoreAndNeverOverAnotherFile)
{
    const fs::path folder = root / "re";
    writeDrawing(folder / "a", 1);
    writeDrawing(folder / "c.sym", 2);
    writeDrawing(folder / "e", 1);
    writeDrawing(folder / "e.kvd", 3);
    writeDrawing(folder / "f", 2);
    writeLockFile((folder / "f.kvd.$$$").c_str());
    const std::string symbolBytes = fileText(folder / "c.sym");
    fileFolders().chosenFolder = folder.c_str();

    EXPECT_EQ(commands.execute(102, ""), 1);

    EXPECT_FALSE(fs::exists(folder / "a"));
    EXPECT_TRUE(drawingHasLines(folder / "a.kvd", 1));
    EXPECT_EQ(fileText(folder / "c.sym"), symbolBytes);
    EXPECT_TRUE(drawingHasLines(folder / "e", 1));
    EXPECT_TRUE(drawingHasLines(folder / "e.kvd", 3));
    EXPECT_TRUE(drawingHasLines(folder / "f", 2));
    EXPECT_FALSE(fs::exists(folder / "f.kvd"));
    EXPECT_EQ(failedPaths(batch.getReport()),
              (std::vector<std::string>{(folder / "e").string() + " 9462",
                                        (folder / "f").string() + " 1094"}));
    // a.kvd is a new file and e.kvd was stored in place.
    EXPECT_EQ(batch.getReport().converted, 2);
    EXPECT_EQ(batch.getReport().skipped, 2);
}

TEST_F(BatchConversionTest, ASymbolRunStoresDrawingsAsSymbolsAndKeepsSymbols)
{
    const fs::path folder = root / "sym";
    writeDrawing(folder / "g.kvd", 2);
    writeDrawing(folder / "h.sym", 1);
    fileFolders().chosenFolder = folder.c_str();

    EXPECT_EQ(commands.execute(115, ""), 0);

    EXPECT_FALSE(fs::exists(folder / "g.kvd"));
    EXPECT_TRUE(drawingHasLines(folder / "g.sym", 2));
    EXPECT_TRUE(drawingHasLines(folder / "h.sym", 1));
    EXPECT_EQ(batch.getReport().converted, 2);
}

TEST_F(BatchConversionTest, ADwgImportConvertsDwgAndDxfFilesThroughTheTranslator)
{
    const fs::path folder = root / "dwg";
    fs::create_directories(folder);
    std::ofstream(folder / "plan.DXF") << "0\nEOF\n";
    std::ofstream(folder / "old.dwg") << "AC1015";
    writeDrawing(folder / "old.kvd", 3);
    std::ofstream(folder / "readme.txt") << "text";
    fileFolders().chosenFolder = folder.c_str();

    EXPECT_EQ(commands.execute(82, ""), 1);
    EXPECT_EQ(failedPaths(batch.getReport()),
              (std::vector<std::string>{(folder / "old.dwg").string() + " 9462",
                                        (folder / "plan.DXF").string() + " 9463"}));
    EXPECT_EQ(std::string(batchFailureText(9462)), "ZIEL GIBT ES");
    EXPECT_EQ(std::string(batchFailureText(9463)), "KEIN UEBERSETZER");

    // The translator, found along PATH, reads the DXF file of one line.
    const EnvironmentGuard path{"PATH"};
    setenv("PATH", (std::string(TOLVIX_DATATRANS_DIR) + ":" + std::getenv("PATH")).c_str(), 1);
    std::ofstream(folder / "plan.DXF")
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
    EXPECT_EQ(commands.execute(82, ""), 1);
    EXPECT_TRUE(drawingHasLines(folder / "plan.kvd", 1));
    EXPECT_TRUE(drawingHasLines(folder / "old.kvd", 3));
    EXPECT_TRUE(fs::exists(folder / "plan.DXF"));
    EXPECT_EQ(batch.getReport().skipped, 2);
}

} // namespace
