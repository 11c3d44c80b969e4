/*
 * Opens drawings through C_filecommands and checks what an opening changes: elements, settings,
 * the names in fileFolders, the window title, messages and the lock file. The fixture first saves
 * a small drawing; a load then takes the file named in fileFolders().drawingPath. The state of the
 * current drawing decides the road: an empty one becomes the file, a filled one receives it as a
 * group. Settings, folders, display link and undo history are global, so their state must be
 * prepared before a load. LockTest runs on the same fixture with locking switched on.
 */
#include "exchange/converters.h"

#include "controller/drawing_history.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "exchange/lock_files.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/child_process.h"
#include "support/drawing_files.h"
#include "support/recording_display.h"
#include "support/output_modes.h"
#include "support/recording_window.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The drawing "a.kvd" of two lines saved at scale 1:2, an empty drawing to open it into, and
// the window title as the load shows it.
class LoadingTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // Texts the tests compare: 49 for a missing converter, 1159 for a locked drawing, 1301 for
        // the mark in the title, 1491 for elements left out, followed by their number.
        writeLib("messages_qt", "49\tnicht vorhanden\n93\tnicht lesbar\n1159\tgesperrt\n"
                                "1301\t[geschuetzt]\n1491\tausgelassen:\n");
        newDrawing();
        database->add(new CLINE(C_point(0, 0), C_point(10, 0)));
        database->add(new CLINE(C_point(0, 0), C_point(0, 10)));
        // Saved at 2.0 and set back to 1.0 afterwards, the scale tells whether a load took over
        // the file's settings.
        settings().setScale(2.0);
        ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
        settings().setScale(1.0);
        newDrawing();
        // Linked only after the preparation, so that titles holds just what the load under test
        // shows.
        setMainWindowLink(&window);
        fileFolders().drawingPath = path("a.kvd").c_str();
    }
    void TearDown() override
    {
        // The link is global and points into this fixture, so it must go before the fixture does.
        setMainWindowLink(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    std::string path(const char *name) const { return (root / name).string(); }
    // An empty suffix leaves two blanks between the path and the bracket. After the bar stands the
    // bare file name.
    std::string titleOf(const std::string &name, const char *suffix = "") const
    {
        return "Tolvix 2013: " + path(name.c_str()) + " " + suffix + " (" +
               std::to_string(getpid()) + ")|" + name;
    }
    // countElements includes the group itself, hence the minus one, and goes down into nested
    // groups: a line beside a group of two lines gives 1 + 1 + 2 = 4.
    int members() { return database->getRootGroup()->countElements() - 1; }

    C_scripted_shell shell;
    C_filecommands commands{nullptr};
    C_recording_window window;
    std::vector<std::string> &titles = window.titles;
};

TEST_F(LoadingTest, AnEmptyDrawingBecomesTheFileAndTakesItsNamesScaleAndTitle)
{
    // A name left from before, which the load must replace by that of the opened file.
    fileFolders().quickSaveName = path("alt.kvd").c_str();
    EXPECT_EQ(commands.execute(52, ""), 0);
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(settings().getScale(), 2.0);
    // The load added elements, yet the drawing matches its file and so does not count as modified.
    EXPECT_FALSE(database->isModified());
    EXPECT_EQ(titles, std::vector<std::string>{titleOf("a.kvd")});
    EXPECT_EQ(fileFolders().quickSaveName, path("a.kvd").c_str());
    EXPECT_EQ(fileFolders().drawingPath, path("a.kvd").c_str());
    EXPECT_TRUE(shell.messages.empty());
}

// The view shows the opened drawing's sheet, not the window of the drawing before, and the
// elements are drawn into it as they are read.
TEST_F(LoadingTest, AnOpenedDrawingIsShownOnItsSheet)
{
    C_recording_display display;
    setMainDisplay(&display);
    // A format set beforehand, which must not decide the window: the expected 420 by 297 is the
    // opened file's sheet.
    settings().setSheetFormat(4);
    EXPECT_EQ(commands.execute(52, ""), 0);
    // The display is a local object, so the global link is removed before a failing assertion can
    // leave the test.
    setMainDisplay(nullptr);
    const auto startsWith = [](const char *word) {
        // Searching backwards from position 0 can match only there, which makes this a test for
        // the start of the line.
        return [word](const std::string &line) { return line.rfind(word, 0) == 0; };
    };
    const auto reset = std::find_if(display.lines.begin(), display.lines.end(),
                                    startsWith("resetWindow"));
    ASSERT_NE(reset, display.lines.end());
    EXPECT_EQ(*reset, "resetWindow 0 0 420 297");
    EXPECT_LT(reset, std::find_if(display.lines.begin(), display.lines.end(), startsWith("lineTo")));
}

// An opened drawing is where the undo history begins: an undo never takes the drawing back to the
// empty one it was opened into, which a save would then write over the file.
TEST_F(LoadingTest, AnOpenedDrawingBeginsTheUndoHistoryAnew)
{
    drawingHistory().clear();
    // Records the empty drawing as a state the load has to discard. If it stayed, the next record
    // would make two states and an undo would be possible.
    drawingHistory().record();
    EXPECT_EQ(commands.execute(52, ""), 0);
    drawingHistory().record();
    EXPECT_EQ(drawingHistory().stateCount(), 1u);
    EXPECT_FALSE(drawingHistory().canUndo());
    drawingHistory().clear();
}

TEST_F(LoadingTest, AFilledDrawingReceivesTheFileAsASelectedGroupAndKeepsItsOwnState)
{
    // One element is enough to make the drawing count as filled, so the file joins it instead of
    // replacing it.
    CLINE *own = new CLINE(C_point(5, 5), C_point(6, 6));
    database->add(own);
    fileFolders().quickSaveName = path("eigen.kvd").c_str();
    EXPECT_EQ(commands.readDrawing(0), 0);

    EXPECT_EQ(members(), 1 + 1 + 2);
    C_group_iterator top(database->getRootGroup());
    EXPECT_EQ(top.next(), own);
    C_geometric *group = top.next();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->type(), C_group::typeCode);
    EXPECT_EQ(static_cast<C_group *>(group)->countElements(), 3);
    EXPECT_EQ(database->getTmpList().count(), 1);
    // The selection holds one element, so a successful removal proves that it is this group.
    EXPECT_TRUE(database->getTmpList().remove(group));
    EXPECT_EQ(settings().getScale(), 1.0);
    EXPECT_TRUE(titles.empty());
    // drawingPath named a.kvd for the load and now names the drawing's own file again.
    EXPECT_EQ(fileFolders().drawingPath, path("eigen.kvd").c_str());
    EXPECT_EQ(fileFolders().quickSaveName, path("eigen.kvd").c_str());
}

// A line with a NaN coordinate is left out of an opened drawing, and the load says how many
// elements it left out, whether the file becomes the drawing or joins it as a group.
TEST_F(LoadingTest, AnOpenedDrawingSaysHowManyInvalidElementsItLeftOut)
{
    std::string file = fileText(path("a.kvd"));
    // The double 10.0 as the file stores it, high byte first: 40 24 and six zero bytes. The zeros
    // are added by count, since a string built from a literal would end at the first one.
    const std::string ten = std::string("\x40\x24") + std::string(6, '\0');
    ASSERT_NE(file.find(ten), std::string::npos);
    // 7F F8 and six zeros is a NaN of the same length, so nothing behind it moves. Only the first
    // 10.0 is replaced, which spoils one of the two lines.
    file.replace(file.find(ten), ten.size(), std::string("\x7F\xF8") + std::string(6, '\0'));
    std::ofstream(path("a.kvd"), std::ios::binary) << file;

    EXPECT_EQ(commands.readDrawing(0), 0);
    EXPECT_EQ(members(), 1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"ausgelassen: 1"});
    // The drawing now holds one line, so this load adds a group with the one valid line: 1 + 1 + 1
    // elements.
    EXPECT_EQ(commands.readDrawing(0), 0);
    EXPECT_EQ(members(), 1 + 1 + 1);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"ausgelassen: 1", "ausgelassen: 1"}));
}

TEST_F(LoadingTest, AnInsertLoadKeepsTheAttachedElementsOfTheGroupsMembers)
{
    auto *trimmed = new CLINE(C_point(0, 0), C_point(5, 0));
    trimmed->setAttached(std::make_unique<CLINE>(C_point(0, 0), C_point(10, 0)));
    // getAttached has something to register only after setAttached. The short line owns the long
    // one; the database gets it as a referenced element.
    database->addReferencedElement(trimmed->getAttached());
    database->add(trimmed);
    ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    // Makes the drawing a filled one, so that the load takes the group road.
    database->add(new CLINE(C_point(5, 5), C_point(6, 6)));
    fileFolders().drawingPath = path("b.kvd").c_str();

    EXPECT_EQ(commands.readDrawing(0), 0);
    C_group_iterator top(database->getRootGroup());
    top.next();
    auto *group = dynamic_cast<C_group *>(top.next());
    ASSERT_NE(group, nullptr);
    auto *line = dynamic_cast<CLINE *>(C_group_iterator(group).next());
    ASSERT_NE(line, nullptr);
    auto *attached = dynamic_cast<CLINE *>(line->getAttached());
    ASSERT_NE(attached, nullptr);
    // The end at x = 10 belongs to the attached line; the member itself ends at 5, so the two
    // cannot be confused.
    EXPECT_EQ(attached->getGeometry().p2, C_point(10, 0));
}

TEST_F(LoadingTest, ANameWithoutExtensionFindsTheDrawingWithTheExtension)
{
    settings().setAutoExtension(1);
    // The bare name is looked up from the current folder, while the title still shows the full
    // path.
    fs::current_path(root);
    fileFolders().drawingPath = "a";
    EXPECT_EQ(commands.readDrawing(0), 0);
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(titles, std::vector<std::string>{titleOf("a.kvd")});
}

// A name with an extension opens that file, whatever lies beside it of the output mode's kind;
// a name without one finds the drawing, also while the saves write pictures.
TEST_F(LoadingTest, TheFileNamedOpensWhateverTheOutputModeWrites)
{
    settings().setAutoExtension(1);
    // These contents are no drawing, so a load that picked one of the pictures could not yield the
    // two lines.
    for (const char *picture : {"a.pdf", "a.tif"})
        std::ofstream(path(picture)) << "a picture, no drawing\n";
    fs::current_path(root);
    const struct
    {
        T_output_mode mode;
        std::string name;
    } cases[] = {
        {T_output_mode::pdf, path("a.kvd")}, {T_output_mode::pdf, "a.kvd"},
        {T_output_mode::pdf, "a"},           {T_output_mode::tiff, "a"},
        {T_output_mode::drawing, "a"},
    };
    for (const auto &c : cases) {
        // Without an empty drawing, the second case would insert a group and show no title.
        newDrawing();
        titles.clear();
        settings().setOutputMode(c.mode);
        fileFolders().drawingPath = c.name.c_str();
        EXPECT_EQ(commands.readDrawing(0), 0) << c.mode << " " << c.name;
        EXPECT_EQ(members(), 2) << c.mode << " " << c.name;
        EXPECT_EQ(titles, std::vector<std::string>{titleOf("a.kvd")}) << c.mode << " " << c.name;
    }
    settings().setOutputMode(T_output_mode::drawing);
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(LoadingTest, AFailedLoadLeavesDrawingSettingsNamesAndTitleAsTheyWere)
{
    const std::string good = fileText(path("a.kvd"));
    // The sound file is cut at two places below: inside this first run of four CC bytes, and three
    // bytes before its end.
    const size_t layers = good.find("\xCC\xCC\xCC\xCC");
    ASSERT_NE(layers, std::string::npos);
    struct Case
    {
        const char *name;
        std::string bytes;   // empty: no file
        int result;
    };
    const Case cases[] = {
        {"fehlt.kvd", "", 1093},
        {"text.kvd", "kein Zeichnungsformat\n", 1093},
        {"layer.kvd", good.substr(0, layers + 2), 93},
        {"kurz.kvd", good.substr(0, good.size() - 3), 1093},
    };
    // With locking on, a failed load must also leave no lock file behind, which the last check of
    // the loop looks for.
    settings().setWriteProtectOpened(1);
    fileFolders().quickSaveName = path("alt.kvd").c_str();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty())
            std::ofstream(path(c.name), std::ios::binary) << c.bytes;
        fileFolders().drawingPath = path(c.name).c_str();
        EXPECT_EQ(commands.readDrawing(0), c.result);
        // This holds for kurz.kvd too, which lacks only its last three bytes: elements before the
        // cut are not kept.
        EXPECT_EQ(members(), 0);
        EXPECT_EQ(settings().getScale(), 1.0);
        EXPECT_TRUE(titles.empty());
        EXPECT_EQ(fileFolders().quickSaveName, path("alt.kvd").c_str());
        EXPECT_FALSE(fs::exists(path(c.name) + ".$$$"));
    }
}

// The lock's first line marks it as ours; the second names host and process.
class LockTest : public LoadingTest
{
protected:
    void SetUp() override
    {
        // Must run first, because the drawing is saved there before locking is switched on.
        LoadingTest::SetUp();
        settings().setWriteProtectOpened(1);
        lock = path("a.kvd") + ".$$$";
    }
    // holder is written as given, including its line end; an empty one leaves a lock with nothing
    // but its first line.
    void writeLock(const std::string &holder)
    {
        std::ofstream(lock) << "temporaere Tolvix-Datei\n" << holder;
    }
    std::string lock;
};

TEST_F(LockTest, AnOpenedDrawingIsLockedByThisProcess)
{
    EXPECT_EQ(commands.readDrawing(0), 0);
    EXPECT_EQ(fileText(lock), "temporaere Tolvix-Datei\n" + hostName() + " " +
                                  std::to_string(getpid()) + "\n");
    EXPECT_EQ(fileFolders().ownLockFile, lock.c_str());
    EXPECT_EQ(fileFolders().ownLockHeld, 1);
    EXPECT_EQ(fileFolders().openedWriteProtected, 0);
}

TEST_F(LockTest, ALockOfARunningProgramOpensTheDrawingWriteProtected)
{
    // All three must count as running: a lock naming nobody, one from another machine, and one
    // held by this test's parent process.
    const std::string holders[] = {"", "anderer-rechner 1\n",
                                   hostName() + " " + std::to_string(getppid()) + "\n"};
    for (const std::string &holder : holders) {
        SCOPED_TRACE(holder);
        writeLock(holder);
        newDrawing();
        titles.clear();
        shell.messages.clear();
        EXPECT_EQ(commands.readDrawing(0), 0);
        EXPECT_EQ(members(), 2);
        EXPECT_EQ(shell.messages, std::vector<std::string>{"gesperrt"});
        EXPECT_EQ(titles, std::vector<std::string>{titleOf("a.kvd", "[geschuetzt]")});
        EXPECT_EQ(fileFolders().foreignLockFile, lock.c_str());
        EXPECT_EQ(fileFolders().openedWriteProtected, 1);
        EXPECT_EQ(fileFolders().ownLockHeld, 0);
        // The foreign lock stays byte for byte as it was, still naming the program that holds it.
        EXPECT_EQ(fileText(lock), "temporaere Tolvix-Datei\n" + holder);
    }
}

TEST_F(LockTest, TheLockOfAnEndedProcessOnThisMachineIsTakenOver)
{
    writeLock(hostName() + " " + std::to_string(endedProcess()) + "\n");
    // Checked before the load, because afterwards the lock belongs to this running process.
    EXPECT_TRUE(isStaleLock(lock.c_str()));
    EXPECT_EQ(commands.readDrawing(0), 0);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(fileFolders().ownLockHeld, 1);
    EXPECT_EQ(fileText(lock), "temporaere Tolvix-Datei\n" + hostName() + " " +
                                  std::to_string(getpid()) + "\n");
}

// A link planted under the lock's name, here one naming no file yet out of the drawing's folder,
// is not written through: the drawing opens without a lock of its own.
TEST_F(LockTest, ALinkUnderTheLocksNameIsNotWrittenThrough)
{
    // The folder exists but the link's target does not, so writing through the link would create
    // it. The exists check below follows links and would find it.
    fs::create_directory(path("aussen"));
    fs::create_symlink(path("aussen/gepflanzt.txt"), lock);
    EXPECT_EQ(commands.readDrawing(0), 0);
    EXPECT_EQ(members(), 2);
    EXPECT_FALSE(fs::exists(path("aussen/gepflanzt.txt")));
    EXPECT_EQ(fileFolders().ownLockHeld, 0);
    // Looks at the link itself, which must be neither removed nor replaced by a lock file.
    EXPECT_TRUE(fs::is_symlink(lock));
}

// A drawing opened through a symbolic link is locked beside the file the link names, so that a
// program opening it under another name finds the lock.
TEST_F(LockTest, ADrawingOpenedThroughALinkIsLockedBesideTheFileTheLinkNames)
{
    fs::create_directory(path("links"));
    // The target is relative to the link's own folder, so it names a.kvd one level up.
    fs::create_symlink("../a.kvd", path("links/plan.kvd"));
    fileFolders().drawingPath = path("links/plan.kvd").c_str();
    EXPECT_EQ(commands.readDrawing(0), 0);
    EXPECT_EQ(fileText(lock), "temporaere Tolvix-Datei\n" + hostName() + " " +
                                  std::to_string(getpid()) + "\n");
    EXPECT_FALSE(fs::exists(path("links/plan.kvd.$$$")));

    writeLock("anderer-rechner 1\n");
    newDrawing();
    // Clears the names and lock flags left by the first load, so that the second meets the foreign
    // lock with fresh state.
    fileFolders() = C_file_folders();
    fileFolders().drawingPath = path("links/plan.kvd").c_str();
    EXPECT_EQ(commands.readDrawing(0), 0);
    EXPECT_EQ(fileFolders().openedWriteProtected, 1);
}

TEST_F(LoadingTest, AnotherFormatGoesThroughItsConverterAndAMissingOneSaysSo)
{
    settings().setOutputMode(T_output_mode::dxf);
    EXPECT_EQ(commands.readDrawing(0), 1093);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"dxfin: nicht vorhanden"});
    EXPECT_EQ(members(), 0);

    std::string converted;
    // A plain copy is enough, because a.kvd already is a drawing and the copy can be loaded as the
    // result. Returning 0 reports success.
    registerConverter("dxfin", [&](const C_string &source, const C_string &target) {
        converted = target.c_str();
        fs::copy_file(source.c_str(), target.c_str(), fs::copy_options::overwrite_existing);
        return 0;
    });
    EXPECT_EQ(commands.readDrawing(0), 0);
    // The lambda refers to the local variable converted, so the registration must not outlive this
    // test.
    registerConverter("dxfin", nullptr);
    EXPECT_EQ(members(), 2);
    EXPECT_FALSE(converted.empty());
    // The target was a temporary file, removed after loading.
    EXPECT_FALSE(fs::exists(converted));
}

} // namespace
