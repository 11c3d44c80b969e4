#include "exchange/saving.h"

#include "saving_fixture.h"

#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/child_process.h"
#include "support/drawing_files.h"
#include "support/scripted_selector.h"
#include "support/scripted_shell.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The drawing file with another creation date (the seventh line).
std::string withCreationDate(std::string file, const std::string &date)
{
    size_t at = 0;
    for (int line = 0; line < 6; ++line)
        at = file.find('\n', at) + 1;
    return file.replace(at, file.find('\n', at) - at, date);
}

TEST_F(SavingTest, SaveAsWritesUnderTheNameWithItsExtensionAndTakesTheName)
{
    struct Case
    {
        const char *typed;
        int autoExtension;
        const char *written;
    };
    const Case cases[] = {
        {"plan", 1, "plan.kvd"},
        {"teil.sym", 1, "teil.sym"},
        {"gross.KVD", 1, "gross.KVD.kvd"},
        {"roh", 0, "roh"},
    };
    for (const Case &c : cases) {
        resetFileFolders();
        titles.clear();
        settings().setAutoExtension(c.autoExtension);
        const std::string typed = file(c.typed), written = file(c.written);
        EXPECT_EQ(saveAs(typed, "Welle"), 0) << c.typed;
        EXPECT_TRUE(loadsWithLines(written, 3)) << c.typed;
        EXPECT_EQ(fileFolders().quickSaveName, typed.c_str());
        EXPECT_EQ(fileFolders().quickSaveHeaderName, "Welle");
        EXPECT_EQ(titles, std::vector<std::string>{"Tolvix 2013: " + written + " (" +
                                                   std::to_string(getpid()) + ")|" + c.written});
        EXPECT_FALSE(database->isModified());
    }
    EXPECT_EQ(database->getHeader().getName(), "Welle");
    EXPECT_EQ(shell.questions[0], "FILE: ");
    EXPECT_EQ(shell.questions[1], "NAME: ");
    EXPECT_TRUE(shell.messages.empty());
}

// The PDM group transfer saves the drawing only in the PDM output mode, with a part number and a
// selected group the PDM system knows; the group check only looks for a group.
TEST_F(SavingTest, ThePdmGroupTransferSavesOnlyAKnownGroupOfANumberedDrawing)
{
    auto *group = new C_group();
    group->setTag(C_string("DB"), C_string("NONE"));
    database->add(group);
    const auto run = [&](int command) {
        shell.messages.clear();
        EXPECT_EQ(commands.execute(command, ""), 0) << command;
        return shell.messages;
    };
    using Messages = std::vector<std::string>;
    EXPECT_EQ(run(37), Messages{"ONLY PDM"});
    settings().setOutputMode(T_output_mode::browser);
    EXPECT_EQ(run(38), Messages{"NO GROUP"});
    EXPECT_EQ(run(41), Messages{"NO GROUP"});
    database->getTmpList().append(group);
    EXPECT_EQ(run(37), Messages{"NO PART NUMBER"});
    database->getHeader().setPartNumber("4711");
    EXPECT_EQ(run(37), Messages{"NO PDM GROUP"}) << "a DB tag of NONE names no document";
    EXPECT_EQ(run(41), Messages{});
    group->setTag(C_string("ST"), C_string("A"));
    shell.cancel();
    EXPECT_EQ(run(38), Messages{}) << "the save was asked for and cancelled";
    EXPECT_EQ(shell.questions.back(), "FILE: ");
    EXPECT_EQ(run(36), Messages{});
    database->getTmpList().clear();
    settings().setOutputMode(T_output_mode::drawing);
}

// A line without length, which the next read would drop, is not written; the save says so.
TEST_F(SavingTest, ASaveSaysHowManyInvalidElementsItLeftOut)
{
    database->add(new CLINE(C_point(5, 5), C_point(5, 5)));
    EXPECT_EQ(saveAs(file("plan")), 0);
    EXPECT_TRUE(loadsWithLines(file("plan.kvd"), 3));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"INVALID NOT SAVED: 1"});
}

TEST_F(SavingTest, SaveAsTakesTheNameTheFileSelectorAnswers)
{
    commands.execute(49, "1");
    C_scripted_selector selector;
    selector.cancel();
    EXPECT_EQ(commands.execute(3, ""), 0);
    EXPECT_FALSE(fs::exists(file("plan.kvd"))) << "a cancelled selection writes nothing";

    selector.chooseFile(root.string(), file("plan"));
    shell.answer("Welle");
    EXPECT_EQ(commands.execute(3, ""), 0);
    EXPECT_TRUE(loadsWithLines(file("plan.kvd"), 3));
    EXPECT_EQ(fileFolders().quickSaveName, file("plan").c_str());
}

// The save of a drawing without a name asks for the file it writes: in a raster output mode the
// raster file, so that the dialog does not give the name a drawing's extension.
TEST_F(SavingTest, TheFirstSaveInARasterModeAsksForTheRasterFile)
{
    commands.execute(49, "1");
    settings().setAutoExtension(1);
    C_scripted_selector selector;
    for (const auto &[mode, kind] :
         {std::pair{T_output_mode::drawing, 0}, std::pair{T_output_mode::tiff, 9},
          std::pair{T_output_mode::pdf, 12}}) {
        SCOPED_TRACE(mode);
        settings().setOutputMode(mode);
        selector.requests.clear();
        selector.cancel();
        EXPECT_EQ(commands.execute(48, ""), 0);
        ASSERT_EQ(selector.requests.size(), 1u);
        EXPECT_EQ(selector.requests[0].kind, kind);
    }
    settings().setOutputMode(T_output_mode::drawing);
}

TEST_F(SavingTest, APartNumberThatIsNoNumberIsWrittenAsNone)
{
    struct Case
    {
        const char *given;
        const char *written;
    };
    for (const Case &c : {Case{"12A", "12A"}, Case{"A12", "NONE_NR "}, Case{"0", "NONE_NR "},
                          Case{"", "NONE_NR "}}) {
        database->getHeader().setPartNumber(c.given);
        EXPECT_EQ(saveAs(file("teil") + c.given), 0) << c.given;
        EXPECT_EQ(database->getHeader().getPartNumber(), c.written) << c.given;
    }
    EXPECT_NE(fileText(file("teil.kvd")).find("\nNONE_NR %$\n"), std::string::npos);
}

// Save as onto an existing file asks first; "no" changes nothing. The quick save then asks
// nothing, keeps the drawing's name and the creation date of the file it replaces.
TEST_F(SavingTest, AnExistingFileIsReplacedOnlyAfterTheQuestion)
{
    const std::string path = file("a.kvd");
    std::ofstream(path) << "the previous drawing";
    database->getHeader().setName("alt");
    shell.answer(path);
    shell.answer("neu");
    shell.no();
    EXPECT_EQ(commands.execute(3, ""), 0);
    EXPECT_EQ(fileText(path), "the previous drawing");
    EXPECT_EQ(shell.questions.back(), path + ":\nOVERWRITE");
    EXPECT_EQ(database->getHeader().getName(), "alt");
    EXPECT_TRUE(database->isModified());
    EXPECT_EQ(fileFolders().quickSaveName.length(), 0);

    shell.answer(path);
    shell.answer("neu");
    shell.yes();
    EXPECT_EQ(commands.execute(3, ""), 0);
    ASSERT_TRUE(loadsWithLines(path, 3));

    // An old creation date in the file: the quick save keeps it.
    const std::string dated = withCreationDate(fileText(path), "01.02.03  4:05");
    std::ofstream(path, std::ios::binary) << dated;
    addLine(3);
    const size_t asked = shell.questions.size();
    EXPECT_EQ(commands.execute(48, ""), 0);
    EXPECT_EQ(shell.questions.size(), asked) << "neither the name nor the overwrite question";
    EXPECT_EQ(database->getHeader().getName(), "neu");
    EXPECT_STREQ(database->getHeader().getCreationDate().c_str(), "01.02.03  4:05");
    EXPECT_TRUE(loadsWithLines(path, 4));
}

// A drawing that came without a name: its first quick save asks the name, offering the file's,
// and every later one writes with that name and asks nothing.
TEST_F(SavingTest, TheQuickSaveAsksTheDrawingsNameOnlyWhileItHasNone)
{
    const std::string path = file("lager.kvd");
    fileFolders().quickSaveName = path.c_str();
    shell.answer("Lager");
    EXPECT_EQ(commands.execute(48, ""), 0);
    ASSERT_EQ(shell.questions.size(), 1u);
    EXPECT_EQ(shell.questions[0], "SAVE TO " + path + "\nNAME: ");
    EXPECT_EQ(shell.defaults[0], "lager");

    for (int save = 0; save < 2; ++save) {
        addLine(3 + save);
        EXPECT_EQ(commands.execute(48, ""), 0);
        EXPECT_TRUE(loadsWithLines(path, 4 + save));
    }
    EXPECT_EQ(shell.questions.size(), 1u);
    EXPECT_EQ(database->getHeader().getName(), "Lager");
}

// With write protection the save leaves its own lock beside the drawing and refuses a target
// that another program holds; a read-only file is never replaced.
TEST_F(SavingTest, ProtectedTargetsAreNotWritten)
{
    settings().setWriteProtectOpened(1);
    const std::string own = file("own.kvd");
    EXPECT_EQ(saveAs(file("own")), 0);
    EXPECT_EQ(fileText(own + ".$$$"), "temporaere Tolvix-Datei\n" + hostName() + " " +
                                          std::to_string(getpid()) + "\n");
    EXPECT_EQ(fileFolders().ownLockFile, (own + ".$$$").c_str());
    addLine(3);
    EXPECT_EQ(commands.execute(48, ""), 0) << "the own lock does not stop the quick save";
    EXPECT_TRUE(loadsWithLines(own, 4));

    addLine(4);
    std::ofstream(file("foreign.kvd")) << "held elsewhere";
    std::ofstream(file("foreign.kvd.$$$")) << "temporaere Tolvix-Datei\n";
    std::ofstream(file("readonly.kvd")) << "kept as it is";
    fs::permissions(file("readonly.kvd"), fs::perms::owner_read | fs::perms::group_read);
    for (const char *name : {"foreign", "readonly"}) {
        const std::string path = file(name) + ".kvd";
        const std::string before = fileText(path);
        shell.answer(file(name));
        shell.answer("");
        shell.yes();
        EXPECT_EQ(commands.execute(3, ""), 1094) << name;
        EXPECT_EQ(fileText(path), before) << name;
        EXPECT_TRUE(database->isModified()) << name;
    }

    // The lock of a program that ended on this machine does not hold the file.
    std::ofstream(file("stale.kvd.$$$"))
        << "temporaere Tolvix-Datei\n" << hostName() << " " << endedProcess() << "\n";
    shell.answer(file("stale"));
    shell.answer("");
    EXPECT_EQ(commands.execute(3, ""), 0);
    EXPECT_TRUE(loadsWithLines(file("stale.kvd"), 5));

    // Opened read-only because of a foreign lock that has gone since.
    fileFolders().openedWriteProtected = 1;
    fileFolders().foreignLockFile = (file("opened.kvd") + ".$$$").c_str();
    EXPECT_EQ(saveAs(file("opened")), 1094);
    EXPECT_FALSE(fs::exists(file("opened.kvd")));

    // Output mode 8 writes the same drawing without a lock file.
    fileFolders() = C_file_folders();
    settings().setOutputMode(T_output_mode::sheetMetal);
    EXPECT_EQ(saveAs(file("plot")), 0);
    EXPECT_TRUE(fs::exists(file("plot.kvd")));
    EXPECT_FALSE(fs::exists(file("plot.kvd.$$$")));
}

// A full disk in the middle of the save: the previous file stays, the drawing stays modified and
// the save answers that nothing was saved, and keeps why for its message (here the file-size
// limit).
TEST_F(SavingTest, ASaveThatFailsHalfWayKeepsTheOldFile)
{
    for (int i = 3; i < 200; ++i)
        addLine(i);
    const std::string path = file("voll.kvd");
    std::ofstream(path) << "the previous drawing";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2000, 2000};
        setrlimit(RLIMIT_FSIZE, &limit);
        shell.answer(path);
        shell.answer("");
        shell.yes();
        const int answer = commands.execute(3, "");
        const bool kept = database->isModified() && fileFolders().quickSaveName.length() == 0;
        const bool why = commands.takeFailureReason() == messageBeyondSizeLimit;
        _exit(answer == 1094 && kept && why ? 0 : 1);
    }
    EXPECT_EQ(exitCodeWithin(child, std::chrono::seconds(60)), 0);
    EXPECT_EQ(fileText(path), "the previous drawing");
    for (const auto &entry : fs::directory_iterator(root))
        EXPECT_FALSE(entry.path().filename().string().starts_with("voll.kvd.")) << entry.path();
}

// A program killed while it saves a large drawing over and over leaves a drawing that loads.
TEST_F(SavingTest, AKillInTheMiddleOfASaveLeavesALoadableFile)
{
    for (int i = 3; i < 20000; ++i)
        addLine(i);
    const std::string path = file("gross.kvd");
    ASSERT_EQ(saveAs(path), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (;;) {
            shell.answer("");
            shell.yes();
            commands.execute(51, "");
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    kill(child, SIGKILL);
    EXPECT_EQ(exitCodeWithin(child, std::chrono::seconds(10)), 128 + SIGKILL);
    EXPECT_TRUE(loadsWithLines(path, 20000));
}

// Output modes whose writer is not part of this program answer that, and write nothing; the
// copies of a native save go to their writers under the names the settings give.
TEST_F(SavingTest, OtherFormatsGoToTheirWriters)
{
    settings().setOutputMode(T_output_mode::iges);
    EXPECT_EQ(saveAs(file("iges")), 1000 + messageExportUnavailable);
    EXPECT_FALSE(fs::exists(file("iges.igs")));
    EXPECT_FALSE(fs::exists(file("iges.kvd")));

    settings().setOutputMode(T_output_mode::drawing);
    std::vector<std::string> written;
    const auto recorder = [&written](const C_string &target) {
        written.push_back(target.c_str());
        return 0;
    };
    setExportWriter(T_export::dxfCopy, recorder);
    setExportWriter(T_export::pdf, recorder);
    settings().setDxfBackupMode(2);
    settings().setPdfBackupMode(3);
    settings().setPdfBackupFolder("./pdf");
    EXPECT_EQ(saveAs(file("teil")), 0);
    EXPECT_EQ(written, (std::vector<std::string>{file("teil.dxf"), file("pdf/teil.pdf"),
                                                 file("teil.pdf")}));
    EXPECT_TRUE(fs::is_directory(root / "pdf"));

    // A copy without a writer: the drawing is saved, the save says the copy is missing.
    setExportWriter(T_export::pdf, nullptr);
    settings().setEpsBackupMode(2);
    EXPECT_EQ(saveAs(file("zwei")), 1000 + messageExportUnavailable);
    EXPECT_TRUE(loadsWithLines(file("zwei.kvd"), 3));
    // Without setting 156 the quick save stays with the first name, and so does the title.
    EXPECT_EQ(fileFolders().quickSaveName, file("teil").c_str());
    EXPECT_EQ(titles.size(), 1u);
    setExportWriter(T_export::dxfCopy, nullptr);
}

// A copy whose rename failed answers the system's reason, which the save hands on as its result;
// a later copy that says something of its own does not take that reason's place.
TEST_F(SavingTest, ACopysFailedRenameStaysTheSavesReasonWhateverALaterCopySays)
{
    const std::string reason = C_message(messageWithSystemReason(1725, EIO)).getText();
    setExportWriter(T_export::pdf,
                    [](const C_string &) { return messageWithSystemReason(1725, EIO); });
    setExportWriter(T_export::eps, [](const C_string &) {
        C_message(2, "a later copy's note", 0).showNote();
        return 0;
    });
    settings().setPdfBackupMode(2);
    settings().setEpsBackupMode(2);
    EXPECT_EQ(saveAs(file("teil")), compositionEntry);
    EXPECT_EQ(C_message(compositionEntry).getText(), reason);
    setExportWriter(T_export::pdf, nullptr);
    setExportWriter(T_export::eps, nullptr);
}

// The dated save writes a ".kvv" drawing with the date block and leaves the names and locks.
TEST_F(SavingTest, TheDatedSaveWritesAKvvFileAndKeepsTheNames)
{
    struct Case
    {
        const char *typed;
        int autoExtension;
        const char *written;
    };
    settings().setWriteProtectOpened(1);
    fileFolders().quickSaveName = "bleibt";
    for (const Case &c : {Case{"plan.kvd", 1, "plan.kvv"}, Case{"bild.kvv", 1, "bild.kvv"},
                          Case{"roh.kvd", 0, "roh.kvd"}}) {
        settings().setAutoExtension(c.autoExtension);
        shell.answer(file(c.typed));
        EXPECT_EQ(commands.execute(105, ""), 0) << c.typed;
        EXPECT_EQ(fileFolders().drawingPath, file(c.written).c_str());
        EXPECT_TRUE(loadsWithLines(file(c.written), 3)) << c.typed;
        EXPECT_FALSE(fs::exists(file(c.written) + ".$$$")) << c.typed;
    }
    EXPECT_EQ(fileFolders().quickSaveName, "bleibt");
    EXPECT_TRUE(titles.empty());
    // The date block: four numbers more than the same drawing without it.
    ASSERT_EQ(saveDrawing(file("ohne.kvd").c_str(), T_output_mode::drawing, 1, 0), 0);
    EXPECT_EQ(fileText(file("plan.kvv")).size(), fileText(file("ohne.kvd")).size() + 16);

    settings().setAutoExtension(1);
    shell.answer(file("plan.kvd"));
    shell.no();
    EXPECT_EQ(commands.execute(105, ""), 0);
    EXPECT_EQ(shell.questions.back(), file("plan.kvv") + ":\nOVERWRITE");
}

} // namespace
