/*
 * Drives the drawing commands by their function numbers through a real C_function_table and checks
 * what they leave behind: quitting, starting a new drawing, deleting one kind of element, taking
 * back an insertion and reloading the defaults. A test prepares the current database, the settings
 * and fileFolders, scripts the user's answers in a C_scripted_shell where a question is expected,
 * makes the call and compares questions, element counts, files and recorded window or canvas
 * output. Much of this state is global, so the fixture sets it up and takes it down around each
 * test, and loops over cases renew the database themselves.
 */
#include "controller/drawing_functions.h"

#include "annotation/stroke_font.h"
#include "controller/function_table.h"
#include "controller/neighbour_links.h"
#include "controller/settings_functions.h"
#include "database/database.h"
#include "database/group.h"
#include "dimension/param_tables.h"
#include "elements/arc.h"
#include "elements/construction_line.h"
#include "elements/element_classes.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "support/recording_display.h"
#include "support/recording_window.h"
#include "support/scripted_automaton.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One message per line: number, tab, text. The texts differ from each other, so comparing the text
// of a question is enough to prove which message number was used.
constexpr char drawingMessages[] = "45\tBeenden?\n"
                                   "203\tVerwerfen?\n"
                                   "496\tGesperrt?\n"
                                   "259\tNeu laden?\n"
                                   "679\tKonstruktionslinien?\n"
                                   "947\tPunktmarken?\n"
                                   "822\tFehler\n"
                                   "1285\tHilfselemente?\n"
                                   "1291\tNullboegen?\n";

// The sheet-format function: notes its calls and answers `answer`.
class C_sheet_format_double : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *) override
    {
        // The code is noted before the answer is given, so a call that reports an error through
        // `answer` is still counted.
        codes.push_back(code);
        return answer;
    }
    // Static because the registry gets only a factory, so the tests never hold the instance. The
    // values therefore outlive a test and SetUp has to reset them.
    static inline std::vector<int> codes;
    static inline int answer = 0;
};

// The file commands' save: notes the commands it was called with and saves the drawing (its
// changed state goes) while `saves` is set, as a save the user cancels or that fails does not.
class C_save_double : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *) override
    {
        codes.push_back(code);
        // The return value is 0 whether or not the drawing was saved, so a caller can tell a
        // failed save only by the drawing still being modified.
        if (saves)
            currentDatabase()->setModified(0);
        return 0;
    }
    static inline std::vector<int> codes;
    // Unlike `codes`, this is not reset in SetUp: a test that sets it must put it back to false.
    static inline bool saves = false;
};

// A controller with the drawing functions, the settings functions and a stand-in for the
// sheet-format function and the save, over a drawing of the database's own, a recording canvas and window.
class DrawingFunctionsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", drawingMessages);
        registerGeometricElements();
        registerDrawingFunctions(registry);
        registerSettingsFunctions(registry);
        // Functions 6 and 13 are the doubles. The drawing functions reach them through the table
        // by number, which is how a test sees that quitting saves or that a reload shows the sheet
        // format.
        registry.registerFunction(6, makeSystemFunction<C_sheet_format_double>);
        registry.registerFunction(13, makeSystemFunction<C_save_double>);
        C_save_double::codes.clear();
        C_sheet_format_double::codes.clear();
        C_sheet_format_double::answer = 0;
        controller = std::make_unique<C_function_table>(registry);
        replaceCurrentDatabase();
        setMainDisplay(&canvas);
        setMainWindowLink(&window);
    }
    void TearDown() override
    {
        // The canvas and the window are members of the fixture, so the global pointers to them
        // must be cleared before they are destroyed.
        setMainWindowLink(nullptr);
        setMainDisplay(nullptr);
        controller.reset();
        dropCurrentDatabase();
        resetFileFolders();
        // showDialogs is static and several tests change it; without this the next test would
        // start with the questions switched off.
        C_message::showDialogs = savedShowDialogs;
        TempInstallation::TearDown();
    }

    int call(int number, int code = 0) { return controller->call(number, code, ""); }
    // Looks the database up on each use, because function 43 replaces it: a reference kept across
    // that call could point to the old drawing.
    static C_database &drawing() { return *currentDatabase(); }
    // Adds a single line, which marks the drawing as modified and raises the count from 1 to 2; an
    // empty drawing already counts one element.
    static void changeDrawing()
    {
        drawing().add(new CLINE(C_point(0, 0), C_point(10, 0)));
    }

    // The lock file of an opened drawing and its three further forms, written; lock held.
    std::vector<fs::path> holdLock()
    {
        const fs::path lock = root / "teil.kvd.$$$";
        std::vector<fs::path> files;
        std::string name = lock.string();
        // Each round appends the suffix once more: teil.kvd.$$$, then teil.kvd.$$$.$$$ and so on,
        // four files in all. Calling this again recreates the same names, so a list from an
        // earlier call stays usable.
        for (int i = 0; i < 4; ++i, name += ".$$$") {
            files.push_back(name);
            std::ofstream(name) << "temporaere Tolvix-Datei";
        }
        fileFolders().ownLockFile = lock.c_str();
        fileFolders().ownLockHeld = 1;
        fileFolders().openedWriteProtected = 1;
        return files;
    }
    static int existing(const std::vector<fs::path> &files)
    {
        int count = 0;
        for (const fs::path &file : files)
            count += fs::exists(file) ? 1 : 0;
        return count;
    }

    C_system_function_registry registry;
    // Declared after the registry it is built from, so it is also destroyed before it.
    std::unique_ptr<C_function_table> controller;
    C_recording_display canvas;
    C_recording_window window;
    // Tests that script answers or check questions create a C_scripted_shell of their own, and the
    // questions then arrive there.
    C_scripted_shell shell;
    // Initialised when the fixture is constructed, thus before SetUp or a test body can change the
    // value.
    const int16_t savedShowDialogs = C_message::showDialogs;
};

TEST_F(DrawingFunctionsTest, QuitAsksOnlyForAChangedDrawingAndEndsOnlyWhenItWasSavedOrDiscarded)
{
    enum class Answer { none, cancel, discard, save };
    struct Case
    {
        bool changed;
        int16_t showDialogs;
        // `none` queues no answer, for the case in which no question may come.
        Answer answer;
        bool saves;
        int ends;
    };
    const Case cases[] = {
        {false, 1, Answer::none, false, 1},
        {true, 1, Answer::cancel, false, 0},
        {true, 1, Answer::discard, false, 1},
        {true, 1, Answer::save, true, 1},
        // A save that was cancelled or failed leaves the drawing changed: the program goes on.
        {true, 1, Answer::save, false, 0},
        // Without messages the question is asked all the same.
        {true, 0, Answer::cancel, false, 0},
    };
    for (const Case &c : cases) {
        C_scripted_shell answers;
        replaceCurrentDatabase();
        if (c.changed)
            changeDrawing();
        window.ends = 0;
        C_message::showDialogs = c.showDialogs;
        C_save_double::codes.clear();
        C_save_double::saves = c.saves;
        if (c.answer == Answer::cancel)
            answers.cancel();
        if (c.answer == Answer::discard)
            answers.discard();
        if (c.answer == Answer::save)
            answers.save();
        // The call returns 0 even when the user cancels; whether the program ends shows only in
        // window.ends.
        EXPECT_EQ(call(quitFunction), 0);
        const auto asked = c.changed ? std::vector<std::string>{"Beenden?"}
                                     : std::vector<std::string>{};
        EXPECT_EQ(answers.questions, asked) << c.changed << c.showDialogs;
        EXPECT_EQ(window.ends, c.ends) << c.changed << c.showDialogs << c.saves;
        // Choosing to save calls function 13 once with code 48, also in the case where that save
        // then fails.
        EXPECT_EQ(C_save_double::codes,
                  c.answer == Answer::save ? std::vector<int>{48} : std::vector<int>{});
        // Quitting leaves the drawing's contents alone, even when the changes are discarded: base
        // element plus line still make 2.
        EXPECT_EQ(drawing().countElements(), c.changed ? 2 : 1);
    }
    C_save_double::saves = false;
}

TEST_F(DrawingFunctionsTest, QuitAndNewDrawingDeleteTheLockFilesOnlyWhileWriteProtectionHoldsThem)
{
    std::vector<fs::path> files = holdLock();
    const fs::path other = root / "teil.kvd";
    std::ofstream(other) << "Zeichnung";
    call(43);
    EXPECT_EQ(existing(files), 4) << "write protection is off";

    settings().setWriteProtectOpened(1);
    // The lock is not set up again here: the first call, made with write protection off, must have
    // left the path and the held flag as they were for this one to find the files.
    call(43);
    EXPECT_EQ(existing(files), 0);
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(fileFolders().ownLockHeld, 0);
    EXPECT_EQ(fileFolders().openedWriteProtected, 0);
    EXPECT_STREQ(fileFolders().ownLockFile.c_str(), "");

    // The lock is given up: a second new drawing deletes nothing.
    holdLock();
    fileFolders().ownLockHeld = 0;
    call(43);
    EXPECT_EQ(existing(files), 4);

    files = holdLock();
    // The drawing is unchanged at this point, so quitting asks nothing and goes straight on to
    // giving up the lock.
    call(quitFunction);
    EXPECT_EQ(existing(files), 0);
    EXPECT_STREQ(fileFolders().ownLockFile.c_str(), "");
}

TEST_F(DrawingFunctionsTest, NewDrawingAsksBeforeAChangedDrawingIsLost)
{
    struct Case
    {
        bool unlocked;
        int16_t showDialogs;
        bool answerYes;
        std::vector<std::string> questions;
        bool replaced;
    };
    // Locked layers bring their own question in place of the one about discarding. With
    // showDialogs at 0 nothing is asked and the drawing is replaced, whereas quitting still asks
    // in that state.
    const Case cases[] = {
        {true, 1, false, {"Verwerfen?"}, false},
        {true, 1, true, {"Verwerfen?"}, true},
        {false, 1, false, {"Gesperrt?"}, false},
        {true, 0, false, {}, true},
    };
    for (const Case &c : cases) {
        C_scripted_shell answers;
        replaceCurrentDatabase();
        changeDrawing();
        C_layer_table &layers = settings().getLayerTable();
        // The layer table belongs to the settings, not to the database, so the locks of the
        // previous case carry over unless they are set anew here.
        c.unlocked ? layers.unlockAll() : layers.relockAll();
        C_message::showDialogs = c.showDialogs;
        if (c.showDialogs)
            c.answerYes ? answers.yes() : answers.no();
        EXPECT_EQ(call(43), 0);
        EXPECT_EQ(answers.questions, c.questions);
        // A new drawing may take the freed place of the old one: what tells them apart is its
        // emptiness.
        EXPECT_EQ(drawing().countElements(), c.replaced ? 1 : 2);
        EXPECT_EQ(drawing().isModified(), !c.replaced);
    }
}

TEST_F(DrawingFunctionsTest, NewDrawingStartsEmptyWithNothingLeftOfTheOldOne)
{
    drawing().setGroupsClosed();
    settings().setOriginPoint(C_point(30, 40));
    settings().setDrawingArea(C_box(0, 0, 297, 210));
    fileFolders().drawingPath = "/z/teil.kvd";
    fileFolders().quickSaveName = "/z/teil.kvd";
    // This reference is used again after the call, so a new drawing has to reset the layer table
    // in place and not exchange the object.
    C_layer_table &layers = settings().getLayerTable();
    layers.setName(7, "Alt");
    addStrokeFont("nachgeliefert"); // not found at first: a new drawing looks for it again
    // A takes one input and is still unfinished when B starts, which leaves A suspended. The
    // assertion makes sure of that, as otherwise the later check for a null getSuspended would
    // prove nothing.
    C_scripted_automaton running = scriptedAutomaton("A", 1, {{1, 1}, {0, 0}});
    controller->startAutomaton(running.automaton);
    controller->input(1, C_point(1, 1));
    controller->startAutomaton(scriptedAutomaton("B", 0, {{0, 0}}).automaton);
    ASSERT_NE(controller->getSuspended(), nullptr);
    // Drops what the preparation recorded, so that "clear" and "A0.deleted" can only come from the
    // new drawing.
    canvas.lines.clear();
    engineJournal().clear();

    EXPECT_EQ(call(43), 0);
    EXPECT_FALSE(drawing().areGroupsOpen());
    EXPECT_EQ(drawing().countElements(), 1);
    EXPECT_EQ(controller->getSuspended(), nullptr);
    EXPECT_NE(std::find(engineJournal().begin(), engineJournal().end(), "A0.deleted"),
              engineJournal().end());
    EXPECT_EQ(settings().getOrigin(), C_point(0, 0));
    EXPECT_STREQ(fileFolders().drawingPath.c_str(), "");
    EXPECT_STREQ(fileFolders().quickSaveName.c_str(), "");
    EXPECT_STREQ(layers.getName(7).c_str(), "");
    EXPECT_EQ(findStrokeFont("nachgeliefert"), nullptr);
    EXPECT_NE(std::find(canvas.lines.begin(), canvas.lines.end(), "clear"), canvas.lines.end());
    // The title carries the process id, so the expected text has to be built at run time.
    // Comparing the whole list also proves that the title was set exactly once.
    EXPECT_EQ(window.titles,
              std::vector<std::string>{"Tolvix 2013: " + std::to_string(getpid())});
}

TEST_F(DrawingFunctionsTest, DeletingAKindTakesItsElementsFromTheHotGroupAndItsGroups)
{
    // All arcs share radius 5 and start angle 0, so only the span separates a null arc from a real
    // one: 0.00005 is deleted by code 3, 0.0002 stays.
    auto arc = [](double span) {
        return new CARC(C_arc_geometry(C_point(0, 0), 5.0, 0.0, span));
    };
    auto auxiliary = [](C_geometric *element) {
        element->setAuxiliary();
        return element;
    };
    struct Case
    {
        int code;
        const char *question;
        std::vector<int> deleted;   // indices into the members below
    };
    const Case cases[] = {
        {0, "Konstruktionslinien?", {0, 1}},
        {1, "Punktmarken?", {2}},
        {2, "Hilfselemente?", {3}},
        {3, "Nullboegen?", {4}},
    };
    for (const Case &c : cases) {
        replaceCurrentDatabase();
        C_database &d = drawing();
        auto *group = new C_group;
        d.add(group);
        // The order matters, since Case::deleted refers to these positions. Member 2 is both a
        // point marker and auxiliary: code 1 takes it, while code 2 takes only the auxiliary line
        // at 3. The last line fits no kind and must survive every code.
        const std::vector<C_geometric *> members = {
            new C_construction_line(C_point(0, 0), C_point(1, 1)),
            new C_construction_line(C_point(0, 0), C_point(1, 2)),
            auxiliary(new C_point_marker(C_point(2, 2), 0, 1.0, C_string(), 1)),
            auxiliary(new CLINE(C_point(0, 0), C_point(3, 3))),
            arc(0.00005),
            arc(0.0002),
            new CLINE(C_point(0, 0), C_point(4, 4)),
        };
        for (size_t i = 0; i < members.size(); ++i) {
            // The second construction line sits in the group.
            if (i == 1)
                d.group_hot(group);
            d.add(members[i]);
            if (i == 1)
                d.resetHotGroup();
        }
        C_scripted_shell answers;
        answers.no();
        call(44, c.code);
        // Nine is the base element, the group and the seven members.
        EXPECT_EQ(d.countElements(), 9) << "a no deletes nothing, code " << c.code;
        answers.yes();
        call(44, c.code);
        EXPECT_EQ(answers.questions, (std::vector<std::string>{c.question, c.question}));
        for (size_t i = 0; i < members.size(); ++i) {
            const bool deleted =
                std::find(c.deleted.begin(), c.deleted.end(), int(i)) != c.deleted.end();
            // Deleted elements are only marked as erased, so the pointers in `members` can still
            // be asked about after the call.
            EXPECT_EQ(d.isErased(members[i]), deleted) << c.code << " member " << i;
        }
        EXPECT_TRUE(group->isLinked()) << "groups stay";
    }
}

TEST_F(DrawingFunctionsTest, DeletingAKindAsksAboutLockedLayersAndIgnoresUnknownCodes)
{
    drawing().add(new C_construction_line(C_point(0, 0), C_point(1, 1)));
    settings().getLayerTable().relockAll();
    C_scripted_shell answers;
    // A single answer serves both calls: code 0 asks about the locked layers instead of the
    // construction lines, and code 4, beyond the known 0 to 3, returns without a question.
    answers.no();
    call(44, 0);
    call(44, 4);
    EXPECT_EQ(answers.questions, std::vector<std::string>{"Gesperrt?"});
    EXPECT_EQ(drawing().countElements(), 2);
}

TEST_F(DrawingFunctionsTest, TheLastInsertionIsTakenBackAndTheLastDeletionGivenBack)
{
    auto *first = new CLINE(C_point(0, 0), C_point(1, 0));
    auto *second = new CLINE(C_point(0, 0), C_point(2, 0));
    drawing().add(first);
    drawing().add(second);
    // The temporary list holds the first line while the second is the last one inserted. Function
    // 64 must empty the list yet erase only the second, so the two effects can be told apart.
    drawing().addToTmpList(first);
    call(64);
    EXPECT_EQ(drawing().getTmpList().count(), 0);
    EXPECT_TRUE(drawing().isErased(second));
    EXPECT_FALSE(drawing().isErased(first));
    call(60);
    EXPECT_FALSE(drawing().isErased(second));
    EXPECT_EQ(drawing().countElements(), 3);
    // Nothing left to give back: nothing happens.
    call(60);
    EXPECT_EQ(drawing().countElements(), 3);
}

TEST_F(DrawingFunctionsTest, ReloadingTheDefaultsAppliesTheFileAndShowsTheSheetFormatOnce)
{
    settings().setScale(5);
    ASSERT_TRUE(settings().writeFile());
    // The file now holds scale 5 and memory holds 2, so the value after the call shows whether the
    // file was read.
    settings().setScale(2);
    C_scripted_shell answers;
    answers.no();
    EXPECT_EQ(call(9), 0);
    EXPECT_EQ(settings().getScale(), 2);
    EXPECT_TRUE(C_sheet_format_double::codes.empty());

    answers.yes();
    EXPECT_EQ(call(9), 0);
    EXPECT_EQ(settings().getScale(), 5);
    EXPECT_TRUE(answers.angleUnitTexts.empty());
    EXPECT_EQ(C_sheet_format_double::codes, std::vector<int>{10000});

    // 822 is the number of the "Fehler" message. The sheet format returns it as its result, and
    // the reload turns that into a return value of 1 and a single message.
    C_sheet_format_double::answer = 822;
    answers.yes();
    EXPECT_EQ(call(9), 1);
    EXPECT_EQ(answers.messages.size(), 1u) << "the sheet format's message shows once";
}

} // namespace

TEST_F(DrawingFunctionsTest, ANewDrawingStartsWithoutTheRuleSetsAndTablesOfTheOldOne)
{
    renewParamRegistry().loadRuleSet("alt");
    // Switches the questions off, so the new drawing goes ahead without a scripted answer;
    // TearDown restores the value.
    C_message::showDialogs = 0;
    EXPECT_EQ(call(43), 0);
    // The registry must still exist after the call, only without rule sets; the assertion also
    // protects the dereference below.
    ASSERT_NE(paramRegistry(), nullptr);
    EXPECT_TRUE(paramRegistry()->getRuleSets().empty());
}
