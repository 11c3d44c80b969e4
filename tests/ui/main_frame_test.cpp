#include "ui/main_frame.h"

#include "drafting/texts/text_entry_steps.h"
#include "controller/drawing_history.h"
#include "controller/grid.h"
#include "controller/neighbour_links.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "elements/element_classes.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/view_hooks.h"
#include "support/image_pixels.h"
#include "support/program_tables.h"
#include "support/recording_receiver.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "surfaces/canvas.h"
#include "ui/menu.h"
#include "ui/menu_entry.h"
#include "ui/startup.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// A receiver whose calls run what the test gives them.
class C_acting_receiver : public C_recording_receiver
{
public:
    std::function<void()> action;

    int call(int number, int code, const char *text) override
    {
        C_recording_receiver::call(number, code, text);
        if (action)
            action();
        return 0;
    }
    using C_recording_receiver::call;
};

// A window with its main frame, built from the program's own menus, colours and cursors; the
// user's menu folder takes the test's menu files.
class MainFrameTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        initUserFolder();
        std::filesystem::create_directories(root / "user" / "menu");
        window = std::make_unique<C_mainwindow>("Tolvix");
        window->placeAndShow();
        window->setMainFrame(std::make_unique<C_mainframe>(&receiver, *window));
    }
    void TearDown() override
    {
        window.reset();
        mainMenuLoaded = 0;
        TempInstallation::TearDown();
    }

    C_mainframe &frame() { return *window->getMainFrame(); }
    C_menu &menu() { return *frame().getMenu(); }

    // Any event reaching the window carries out the queued requests first.
    void nextEvent()
    {
        QEvent event(QEvent::None);
        QCoreApplication::sendEvent(window.get(), &event);
    }
    // The close events posted meanwhile are handled too.
    void settle()
    {
        nextEvent();
        QCoreApplication::sendPostedEvents(window.get(), C_mainwindow::closePanelEvent);
    }

    void writeUserMenu(const char *name, const std::string &text) const
    {
        std::ofstream(root / "user" / "menu" / name, std::ios::binary) << text;
    }
    // A menu of one push entry.
    static std::string oneEntryMenu()
    {
        return "Tolvix Menu\n4.0 A\n1\n2 41\nTest\nT 0 0 Eintrag\t\t16x1+0+0\t0x00ff \n";
    }

    bool isShown(int id) { return menu().getView(id) && menu().getView(id)->isVisible(); }

    C_scripted_shell shell;
    C_acting_receiver receiver;
    std::unique_ptr<C_mainwindow> window;
};

TEST_F(MainFrameTest, TheStartMenusArriveWithTheFirstEvent)
{
    EXPECT_EQ(frame().getMainPanelId(), -1);
    EXPECT_EQ(frame().getSidePanelId(), -1);
    EXPECT_EQ(mainMenuLoaded, 0);

    nextEvent();
    EXPECT_EQ(frame().getMainPanelId(), 0);
    EXPECT_EQ(frame().getSidePanelId(), 1);
    EXPECT_EQ(mainMenuLoaded, 1);
    EXPECT_FALSE(menu().getEntries(0).empty());
    EXPECT_FALSE(menu().getEntries(1).empty());
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(MainFrameTest, TheTextBufferIsTheTextThatPastingWrites)
{
    frame().setTextBuffer("Passung H7");
    EXPECT_STREQ(rememberedText().c_str(), "Passung H7");
    frame().setTextBuffer(nullptr);
    EXPECT_STREQ(rememberedText().c_str(), "");
}

TEST_F(MainFrameTest, AMainMenuThatFailsKeepsTheOneShown)
{
    writeUserMenu("bad", "Kein Menue\n4.0 A\n1\n2 41\nTest\n");
    settle();
    EXPECT_EQ(frame().loadMainMenu("bad"), 0);   // queued while no queue is worked
    settle();
    EXPECT_EQ(frame().getMainPanelId(), 0);
    EXPECT_TRUE(isShown(0));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], C_message(42).getText());
    // The failed panel's slot is free again.
    EXPECT_EQ(menu().getView(2), nullptr);

    frame().loadMainMenu("missing");
    settle();
    EXPECT_EQ(shell.messages.back(), C_message(41).getText());
    EXPECT_EQ(frame().getMainPanelId(), 0);
}

TEST_F(MainFrameTest, AFurtherMenuFileReplacesOnlyTheOneOpenedBefore)
{
    writeUserMenu("first", oneEntryMenu());
    writeUserMenu("second", oneEntryMenu());
    settle();
    frame().openMenuFile("first");
    settle();
    EXPECT_EQ(frame().getSecondPanelId(), 2);

    frame().openMenuFile("second");
    settle();
    EXPECT_EQ(frame().getSecondPanelId(), 3);
    EXPECT_EQ(menu().getView(2), nullptr);
    EXPECT_TRUE(isShown(3));
    EXPECT_EQ(frame().getMainPanelId(), 0);
    EXPECT_TRUE(isShown(0));
    EXPECT_TRUE(shell.messages.empty());
}

// Two panels closed while one event is handled both go with the next close event; none stays
// hidden in its slot.
TEST_F(MainFrameTest, EveryPanelClosedBeforeTheCloseEventGoes)
{
    writeUserMenu("first", oneEntryMenu());
    settle();
    frame().openMenuFile("first");
    settle();
    ASSERT_EQ(frame().getSecondPanelId(), 2);

    frame().closeMainPanel();
    frame().closeSecondPanel();
    nextEvent();
    EXPECT_EQ(frame().getMainPanelId(), -1);
    EXPECT_EQ(frame().getSecondPanelId(), -1);
    EXPECT_FALSE(isShown(0));
    EXPECT_FALSE(isShown(2));
    QCoreApplication::sendPostedEvents(window.get(), C_mainwindow::closePanelEvent);
    EXPECT_EQ(menu().getView(0), nullptr);
    EXPECT_EQ(menu().getView(2), nullptr);
    EXPECT_NE(menu().getView(1), nullptr);   // the side menu stays

    // A close event with nothing retired leaves the menus alone.
    QEvent close(C_mainwindow::closePanelEvent);
    QCoreApplication::sendEvent(window.get(), &close);
    EXPECT_NE(menu().getView(1), nullptr);
}

// An entry's call replaces the entry's own panel and shows a dialog, whose loop hands events to
// the window: the panel goes only after the click, and then the new one is there.
TEST_F(MainFrameTest, AnEntryCanReplaceItsOwnPanelWhileItsCallShowsADialog)
{
    writeUserMenu("first",
                  "Tolvix Menu\n4.0 A\n1\n2 41\nTest\nT 9 1 Eintrag\t\t16x1+0+0\t0x00ff \n");
    writeUserMenu("second", oneEntryMenu());
    settle();
    frame().openMenuFile("first");
    settle();
    ASSERT_EQ(frame().getSecondPanelId(), 2);
    bool keptWhileRunning = false;
    receiver.action = [&] {
        frame().openMenuFile("second");
        QDialog dialog(window.get());
        QTimer::singleShot(200, &dialog, &QDialog::accept);
        dialog.exec();
        keptWhileRunning = frame().getSecondPanelId() == 2 && menu().getView(2);
    };
    receiver.calls.clear();   // the main menu's grid switch calls when it arrives
    QTest::mouseClick(menu().getEntries(2).at(0)->getLabelWidget(), Qt::LeftButton);
    receiver.action = nullptr;
    ASSERT_EQ(receiver.calls.size(), 1u);
    EXPECT_TRUE(keptWhileRunning);

    QCoreApplication::sendPostedEvents(window.get(), C_mainwindow::closePanelEvent);
    settle();
    EXPECT_EQ(frame().getSecondPanelId(), 3);
    EXPECT_EQ(menu().getView(2), nullptr);
    EXPECT_TRUE(isShown(3));
}

// The close button runs the quit function; the window closes only when that ended the program.
TEST_F(MainFrameTest, ClosingTheWindowGoesThroughTheQuitFunction)
{
    settle();
    receiver.calls.clear();   // the main menu's grid switch calls when it arrives
    EXPECT_FALSE(window->close()) << "the quit function declined";
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(receiver.calls[0].number, 1);

    receiver.action = [] { mainWindowLink().endProgram(); };
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(receiver.calls.size(), 2u);

    // The end asked for outside an event loop would end the next one at once (a dialog's too):
    // one loop run to its end takes it away.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(MainFrameTest, TheWindowIsTheDrawingSurfacesHost)
{
    EXPECT_EQ(&surfaceHost(), window.get());
    EXPECT_EQ(mainWindow(), window.get());
    EXPECT_EQ(frame().getCanvas()->objectName(), "brevane");
    EXPECT_EQ(window->windowTitle(), "Tolvix 2013");
    window.reset();
    EXPECT_NE(&surfaceHost(), nullptr);
    EXPECT_EQ(mainWindow(), nullptr);
}

// A changed setting reaches the screen through the window: the drawing shown anew, the cursor
// pair chosen by the default element flags.
TEST_F(MainFrameTest, SettingsChangesReachTheCanvasThroughTheWindow)
{
    C_database database;
    setCurrentDatabase(&database);
    settings().getLayerTable().setState(0, C_layer_table::editable | C_layer_table::defined);
    database.add(new CLINE(C_point(0, 0), C_point(420, 297)));
    C_canvas &canvas = *frame().getCanvas();
    canvas.clear();
    const QImage before = canvas.backBuffer().copy();
    viewHooks().redraw();
    EXPECT_EQ(canvas.backBuffer(), before) << "nothing is drawn before the main menu is loaded";
    mainMenuLoaded = 1;
    setMainDisplay(&canvas);
    viewHooks().redraw();
    setMainDisplay(nullptr);
    EXPECT_NE(canvas.backBuffer(), before) << "the line is drawn";

    const auto cursorImage = [&] { return canvas.cursor().bitmap().toImage(); };
    settings().setDefaultElementFlags(0x10);
    viewHooks().applyCursors();
    const QImage alternative = cursorImage();
    settings().setDefaultElementFlags(0);
    viewHooks().applyCursors();
    EXPECT_NE(cursorImage(), alternative);
    EXPECT_EQ(cursorImage(), window->crossCursor().bitmap().toImage());
    // A command that draws construction lines shows the alternative pair while it runs.
    viewHooks().showConstructionCursor(true);
    EXPECT_EQ(cursorImage(), alternative);
    viewHooks().showConstructionCursor(false);
    EXPECT_NE(cursorImage(), alternative);

    window.reset();
    EXPECT_EQ(dynamic_cast<C_mainwindow *>(&viewHooks()), nullptr);
    setCurrentDatabase(nullptr);
}

// The grid belongs to the picture of every surface: it comes back after a wheel zoom and a
// recentring, a further view shows its own, and erased it leaves nothing on any of them. Moving
// the origin draws its marker.
TEST_F(MainFrameTest, TheGridShowsOnEverySurfaceThroughZoomsAndGoesWithoutATrace)
{
    C_database database;
    C_canvas &canvas = *frame().getCanvas();
    struct Globals
    {
        Globals(C_database &database, C_canvas &canvas)
        {
            setCurrentDatabase(&database);
            setMainDisplay(&canvas);
        }
        ~Globals()
        {
            resetGrid();
            setMainDisplay(nullptr);
            setCurrentDatabase(nullptr);
        }
    } globals(database, canvas);
    canvas.setWindow(C_box(0, 0, 500, 300), 1);
    canvas.clear();
    const QColor background = window->colours().background;
    ASSERT_EQ(pixelsOtherThan(canvas.backBuffer(), background), 0);
    settings().getGridParams()->spacing = C_point(20, 20);
    settings().getGridParams()->gridSwitch = 1;
    grid().setShown(true);
    grid().switchOn();
    EXPECT_GT(pixelsOtherThan(canvas.backBuffer(), background), 0);

    QWheelEvent wheel(QPointF(100, 50), QPointF(100, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
    EXPECT_GT(pixelsOtherThan(canvas.backBuffer(), background), 0) << "after the wheel zoom";
    settings().setCtrlCentresZoom(1);
    QTest::keyClick(&canvas, Qt::Key_Control);
    EXPECT_GT(pixelsOtherThan(canvas.backBuffer(), background), 0) << "after the recentring";

    const QColor viewBackground = window->colours().subBackground;
    C_subscreen *view = canvas.openView(C_box(0, 100, 200, 300), C_box(0, 0, 100, 60), true, false);
    EXPECT_GT(pixelsOtherThan(view->backBuffer(), viewBackground), 0) << "on the view";

    grid().erase();
    EXPECT_EQ(pixelsOtherThan(canvas.backBuffer(), background), 0);
    EXPECT_EQ(pixelsOtherThan(view->backBuffer(), viewBackground), 0);

    settings().setOrigin(C_point(250, 150));
    EXPECT_GT(pixelsOtherThan(canvas.backBuffer(), background), 0) << "the origin's marker";
    view->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ctrl+Z calls the undo and Ctrl+Y or Ctrl+Shift+Z the redo from the drawing area, and the
// Control key held for them leaves the view where it is; Control alone still centres the zoom
// on the pointer. The main menu's entries call the same functions.
TEST_F(MainFrameTest, TheHistoryKeysAndEntriesCallUndoAndRedoAndLeaveTheView)
{
    C_database database;
    setCurrentDatabase(&database);
    const int centres = settings().getCtrlCentresZoom();
    settings().setCtrlCentresZoom(1);
    settle();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    C_canvas &canvas = *frame().getCanvas();
    canvas.setFocus();
    canvas.setWindow(C_box(0, 0, 500, 300), 1);
    QTest::mouseMove(&canvas, QPoint(20, 20));
    const C_box view = canvas.getWindow();
    const auto chord = [&canvas](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyPress(&canvas, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(&canvas, key, modifiers);
        QTest::keyRelease(&canvas, Qt::Key_Control);
    };
    const auto calledNumbers = [this] {
        std::vector<int> numbers;
        for (const auto &call : receiver.calls)
            numbers.push_back(call.number);
        receiver.calls.clear();
        return numbers;
    };
    receiver.calls.clear();
    chord(Qt::Key_Z, Qt::ControlModifier);
    chord(Qt::Key_Y, Qt::ControlModifier);
    chord(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(calledNumbers(), (std::vector<int>{71, 138, 138}));
    EXPECT_EQ(canvas.getWindow(), view) << "the view moved";
    QTest::keyClick(&canvas, Qt::Key_Control);
    EXPECT_FALSE(canvas.getWindow() == view) << "Control alone centres the zoom";

    std::map<int, C_picture *> entries;
    for (const auto &entry : menu().getEntries(frame().getMainPanelId()))
        if (entry->getModule() == 71 || entry->getModule() == 138)
            entries[entry->getModule()] = entry.get();
    ASSERT_EQ(entries.size(), 2u);
    for (const int number : {71, 138}) {
        QTest::mouseClick(entries[number]->getLabelWidget(), Qt::LeftButton);
        EXPECT_EQ(calledNumbers(), std::vector<int>{number});
    }
    settings().setCtrlCentresZoom(centres);
    setCurrentDatabase(nullptr);
}

// Every shown entry of the main menu lies whole inside its panel, and a click at the middle of its
// icon reaches it, also while a further menu is open beside the panel.
TEST_F(MainFrameTest, EveryMainMenuEntryIsWholeAndReachableBesideAFurtherMenu)
{
    settle();
    ASSERT_EQ(frame().openMenuFile("bemass"), 0);
    settle();
    ASSERT_TRUE(isShown(frame().getSecondPanelId()));
    const QWidget *panel = menu().getView(frame().getMainPanelId());
    int shown = 0;
    for (const auto &entry : menu().getEntries(frame().getMainPanelId())) {
        QWidget *label = entry->getLabelWidget();
        if (!label || label->isHidden())
            continue;
        ++shown;
        const char *name = entry->getLabel().c_str();
        EXPECT_TRUE(panel->rect().contains(label->geometry())) << name;
        const QPoint middle = label->mapTo(window.get(), label->rect().center());
        EXPECT_EQ(window->childAt(middle), label) << name;
    }
    EXPECT_GT(shown, 100);
}

// The whole start-up in this process, on the off-screen platform: the start menus are in their
// slots once the window handles events, and closing the window ends the run with code 0.
class ProgramRunTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        registerProgramTables();
    }
};

TEST_F(ProgramRunTest, StartsWithTheStartMenusAndEndsWithCodeZeroWhenClosed)
{
    int mainPanel = -2;
    int sidePanel = -2;
    QTimer::singleShot(100, [&] {
        C_mainframe *frame = mainWindow()->getMainFrame();
        mainPanel = frame->getMainPanelId();
        sidePanel = frame->getSidePanelId();
        mainWindow()->close();
    });
    EXPECT_EQ(runProgram({"tolvix"}), 0);
    EXPECT_EQ(mainPanel, 0);
    EXPECT_EQ(sidePanel, 1);
    EXPECT_EQ(mainWindow(), nullptr);
    // The run leaves the defaults file of its user.
    EXPECT_TRUE(std::filesystem::exists(root / "user" / "defaults" / "Pdefaults"));
}

TEST_F(ProgramRunTest, OpensTheDrawingNamedOnTheCommandLine)
{
    registerGeometricElements();
    {
        C_database drawing;
        setCurrentDatabase(&drawing);
        drawing.add(new CLINE(C_point(0, 0), C_point(100, 50)));
        ASSERT_EQ(saveDrawing((root / "a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
        setCurrentDatabase(nullptr);
    }
    int elements = 0;
    QTimer::singleShot(100, [&] {
        elements = currentDatabase()->countElements();
        mainWindow()->close();
    });
    EXPECT_EQ(runProgram({"tolvix", (root / "a.kvd").string()}), 0);
    EXPECT_EQ(elements, 2);
}

// A batch run edits no drawing: the drawing history writes no state of the drawings it loads,
// which would cost a whole write of each.
TEST_F(ProgramRunTest, ABatchConversionRecordsNoDrawingState)
{
    registerGeometricElements();
    const std::filesystem::path folder = root / "drawings";
    std::filesystem::create_directories(folder);
    {
        C_database drawing;
        setCurrentDatabase(&drawing);
        drawing.add(new CLINE(C_point(0, 0), C_point(100, 50)));
        ASSERT_EQ(saveDrawing((folder / "a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
        setCurrentDatabase(nullptr);
    }
    drawingHistory().clear();
    EXPECT_EQ(runProgram({"tolvix", "-pdf_convert", folder.string()}), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "a.pdf"));
    EXPECT_EQ(drawingHistory().stateCount(), 0u);
}

TEST_F(ProgramRunTest, ABatchConversionThatFailsForADrawingEndsWithAFailure)
{
    const std::filesystem::path folder = root / "drawings";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "damaged.kvd") << "Tolvix Drawing 9\n";
    testing::internal::CaptureStderr();
    const int code = runProgram({"tolvix", "-pdf_convert", folder.string()});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(code, 0);
    EXPECT_NE(said.find("damaged.kvd"), std::string::npos) << said;
    EXPECT_EQ(startState().batch, 1);
    EXPECT_EQ(mainWindow(), nullptr);
}

} // namespace
