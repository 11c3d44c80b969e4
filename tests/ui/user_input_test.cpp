// The program as a user meets it: keys typed at the real window in bursts, clicks on its menu
// entries and its drawing area, cancelled questions, the window resized, the message boxes.

#include "annotation/text.h"
#include "inputs/coord_entry.h"
#include "inputs/point_input.h"
#include "controller/grid.h"
#include "database/database.h"
#include "database/drawing_header.h"
#include "database/group.h"
#include "devices/input_receiver.h"
#include "elements/line.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"
#include "support/drawn_lines.h"
#include "support/program_tables.h"
#include "support/temp_installation.h"
#include "surfaces/canvas.h"
#include "ui/main_frame.h"
#include "ui/main_window.h"
#include "ui/menu.h"
#include "ui/prompt_box.h"
#include "ui/startup.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QKeyEvent>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

QString messageQText(int n)
{
    return QString::fromLatin1(C_message(n).getText());
}

// What a modal box showed before the watcher closed it.
struct C_seen_box
{
    QString text;
    QString title;
    bool textFits;
};

// Closes every modal box that opens while it lives, after noting what it showed: cancelling it,
// or, while answerYes is set, accepting it.
class ModalBoxWatcher
{
public:
    bool answerYes = false;
    ModalBoxWatcher()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { closeOpenBox(); });
        timer.start();
    }
    std::vector<C_seen_box> seen;

private:
    void closeOpenBox()
    {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        C_seen_box shown{{}, box->windowTitle(), false};
        if (auto *text = box->findChild<QTextEdit *>()) {
            shown.text = text->toPlainText();
            shown.textFits = text->verticalScrollBar()->maximum() == 0 &&
                             text->horizontalScrollBar()->maximum() == 0;
        }
        seen.push_back(shown);
        answerYes ? box->accept() : box->reject();
    }
    QTimer timer;
};

// Answers the modal boxes as they open, one step each, by keys sent to the widget with the
// keyboard focus, as a user types them; notes what each box showed. A box that is still open
// a while after its step, or that opens when no step is left, is cancelled, so a dead key or an
// unexpected box fails the test instead of hanging it.
class ModalBoxKeys
{
public:
    struct C_box
    {
        QString text;
        bool textFits = false;
        QStringList buttons;
    };
    std::vector<C_box> seen;

    ModalBoxKeys()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { answerOpenBox(); });
        timer.start();
    }
    void press(Qt::Key key) { steps.push_back({key, {}}); }
    // Characters typed into the box's focused line, '\r' as Return.
    void type(const QString &text) { steps.push_back({Qt::Key_unknown, text}); }
    size_t unused() const { return steps.size(); }

private:
    struct C_step
    {
        Qt::Key key;
        QString text;
    };

    void answerOpenBox()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (box == answered) {
            if (!typing && ++waited > 40)
                qobject_cast<QDialog *>(box)->reject();
            return;
        }
        note(*box);
        answered = box;
        waited = 0;
        if (steps.empty()) {
            qobject_cast<QDialog *>(box)->reject();
            return;
        }
        const C_step step = steps.front();
        steps.pop_front();
        // The pauses between keys run this timer too.
        typing = true;
        QTest::qWait(keyDelay);
        QWidget *focus = box->focusWidget() ? box->focusWidget() : box;
        if (step.text.isEmpty())
            QTest::keyClick(focus, step.key, {}, keyDelay);
        for (QChar c : step.text) {
            if (c == QLatin1Char('\r'))
                QTest::keyClick(focus, Qt::Key_Return, {}, keyDelay);
            else
                QTest::keyClicks(focus, QString(c), {}, keyDelay);
        }
        typing = false;
    }
    void note(QWidget &box)
    {
        C_box shown;
        if (auto *text = box.findChild<QTextEdit *>()) {
            shown.text = text->toPlainText();
            shown.textFits = text->verticalScrollBar()->maximum() == 0 &&
                             text->horizontalScrollBar()->maximum() == 0;
        }
        for (const QPushButton *button : box.findChildren<QPushButton *>())
            shown.buttons.push_back(button->text());
        seen.push_back(shown);
    }

    std::deque<C_step> steps;
    QPointer<QWidget> answered;
    int waited = 0;
    bool typing = false;
    QTimer timer;
    static constexpr int keyDelay = 20;
};

// An interactive start in a fresh installation, from the user folder; what the runs change in
// the process goes back.
class ProgramStart : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        registerProgramTables();
        startState() = C_start_state{};
        startInUserFolder();
    }
    void TearDown() override
    {
        startState() = savedStart;
        mainMenuLoaded = 0;
        resetGrid();
        resetPointerModifier();
        TempInstallation::TearDown();
    }

private:
    const C_start_state savedStart = startState();
};

// The program as it starts, with its own menus and its real dialogs.
class UserInputTest : public ProgramStart
{
protected:
    void SetUp() override
    {
        ProgramStart::SetUp();
        program = std::make_unique<C_program>(C_start_request{});
        ASSERT_EQ(program->start(), -1);
        settings().setPickButton(1);
        settle();
    }
    void TearDown() override
    {
        program.reset();
        ProgramStart::TearDown();
    }

    C_mainwindow &window() { return program->getWindow(); }
    C_mainframe &frame() { return *window().getMainFrame(); }
    C_canvas *canvas() { return frame().getCanvas(); }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The keys reach the window as a person's keyboard sends them: queued on the top-level
    // window all at once, each delivered to whichever widget has the focus when its turn comes.
    void typeBurst(const std::vector<std::pair<int, QString>> &keys)
    {
        QWindow *handle = window().windowHandle();
        for (const auto &[key, text] : keys) {
            QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, key, {}, text));
            QCoreApplication::postEvent(handle,
                                        new QKeyEvent(QEvent::KeyRelease, key, {}, text));
        }
        settle();
    }
    // Characters as keys; '\r' is Return, '\x1b' Escape.
    void typeText(const QString &text)
    {
        std::vector<std::pair<int, QString>> keys;
        for (QChar c : text) {
            if (c == QLatin1Char('\r'))
                keys.push_back({Qt::Key_Return, QString(c)});
            else if (c == QLatin1Char('\x1b'))
                keys.push_back({Qt::Key_Escape, QString(c)});
            else
                keys.push_back({c.toUpper().unicode(), QString(c)});
        }
        typeBurst(keys);
    }

    // The window that has the keyboard, where a person's keys go.
    QWindow *keyboardWindow()
    {
        QWindow *focused = QGuiApplication::focusWindow();
        return focused ? focused : window().windowHandle();
    }
    // Characters as a person types them, each key the delay in milliseconds after the one
    // before; '\r' is Return, '\b' Backspace.
    void typeAtPace(const QString &text, int delay)
    {
        for (QChar c : text) {
            QTest::qWait(delay);
            if (c == QLatin1Char('\r'))
                QTest::keyClick(keyboardWindow(), Qt::Key_Return);
            else if (c == QLatin1Char('\b'))
                QTest::keyClick(keyboardWindow(), Qt::Key_Backspace);
            else
                QTest::keyClick(keyboardWindow(), c.toLatin1());
        }
    }

    C_picture *menuEntry(int module, int command)
    {
        for (const auto &entry : frame().getMenu()->getEntries(frame().getMainPanelId()))
            if (entry->getModule() == module && entry->getCommand() == command)
                return entry.get();
        return nullptr;
    }
    C_picture *commandEntry(int command) { return menuEntry(20, command); }
    void clickMenuEntry(int module, int command)
    {
        C_picture *entry = menuEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << " " << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        settle();
    }
    void clickEntry(int command) { clickMenuEntry(20, command); }
    // The entry of the command in the editing menu, opened beside the main menu first.
    void clickEditEntry(int command)
    {
        const auto entryOf = [&](int panel, int module, int command, const char *text) {
            for (const auto &entry : frame().getMenu()->getEntries(panel))
                if (entry->getModule() == module && entry->getCommand() == command &&
                    (!text || entry->getText() == text))
                    return entry.get();
            return static_cast<C_picture *>(nullptr);
        };
        C_picture *editMenu = entryOf(frame().getMainPanelId(), 3, 1, "bearb");
        ASSERT_NE(editMenu, nullptr);
        QTest::mouseClick(editMenu->getLabelWidget(), Qt::LeftButton);
        QEvent next(QEvent::None);
        QCoreApplication::sendEvent(&window(), &next);
        C_picture *entry = entryOf(frame().getSecondPanelId(), 20, command, nullptr);
        ASSERT_NE(entry, nullptr) << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        settle();
    }

    static std::vector<C_line_geometry> lines() { return drawnLines(); }
    static C_point typedPoint(double x, double y)
    {
        return entryZeroPoint() + C_point(typedLength(x), typedLength(y));
    }
    QString promptText() const
    {
        return program->getWindow().getMainFrame()->promptField().textEdit()->toPlainText();
    }
    // The prompt field with the note of a refused input before the prompt.
    static QString besidePrompt(int note, int prompt)
    {
        return messageQText(note) + QStringLiteral(" \u2013 ") + messageQText(prompt);
    }
    void clickCanvas(Qt::MouseButton button, QPoint at)
    {
        QTest::mouseMove(canvas(), at);
        QTest::mouseClick(canvas(), button, {}, at);
        settle();
    }
    C_point worldAt(QPoint at) { return canvas()->pixelToWorld(at.x(), at.y()); }
    // The command of the entry, then a click at each point. Command 0 leaves the command running.
    void drawLineWith(int command, QPoint from, QPoint to)
    {
        if (command)
            clickEntry(command);
        clickCanvas(Qt::LeftButton, from);
        clickCanvas(Qt::LeftButton, to);
    }

    std::unique_ptr<C_program> program;
};

TEST_F(UserInputTest, DigitsTypedInOneBurstAllReachTheValue)
{
    clickEntry(2);
    typeText(QStringLiteral("X50\r20\rX123\r7\r"));
    const std::vector<C_line_geometry> drawn = lines();
    ASSERT_EQ(drawn.size(), 1u) << promptText().toStdString();
    EXPECT_EQ(drawn[0].p2, typedPoint(50, 20));
    EXPECT_EQ(drawn[0].p1, typedPoint(123, 7));
}

// A text typed on the canvas keeps every key in order, at a fast and at a normal pace; the prompt
// says how the text ends, and Escape or a mouse button on the canvas ends it.
TEST_F(UserInputTest, EveryKeyOfATextTypedOnTheCanvasIsKeptInOrder)
{
    const QString thirty = QStringLiteral("Platte 120x80 Bohrung 8H7 M6x1");
    struct Case
    {
        QString keys;
        int delay;
        Qt::MouseButton ending; // no button: Escape
    };
    const std::vector<Case> cases = {{thirty, 20, Qt::NoButton},
                                     {thirty, 80, Qt::NoButton},
                                     {QStringLiteral("Ax\bB\rC"), 40, Qt::RightButton}};
    // Keys that go astray, to a window of their own or to a line they opened, get an Escape
    // there, so that the test ends however keys were lost.
    QTimer astray;
    QObject::connect(&astray, &QTimer::timeout, [this] {
        QWidget *waiting = QApplication::activeModalWidget();
        if (!waiting)
            waiting = window().focusWidget();
        if (waiting && waiting != canvas())
            QTest::keyClick(waiting, Qt::Key_Escape);
    });
    astray.start(50);
    QPoint at(200, 100);
    for (const Case &typing : cases) {
        clickEntry(63);
        QString promptWhileTyping;
        QTest::mouseMove(canvas(), at);
        QTimer::singleShot(0, canvas(), [&] {
            promptWhileTyping = promptText();
            typeAtPace(typing.keys, typing.delay);
            QTest::qWait(typing.delay);
            if (typing.ending == Qt::NoButton)
                QTest::keyClick(keyboardWindow(), Qt::Key_Escape);
            else
                QTest::mouseClick(canvas(), typing.ending, {}, at + QPoint(0, 60));
        });
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, at);
        settle();
        EXPECT_EQ(promptWhileTyping.toStdString(), messageQText(1473).toStdString()) << typing.delay;
        at += QPoint(0, 120);
    }
    std::vector<std::string> stored;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == C_text::typeCode)
            stored.push_back(static_cast<C_text *>(element)->getText().c_str());
    const std::string whole = thirty.toStdString() + "\n";
    EXPECT_EQ(stored, (std::vector<std::string>{whole, whole, "AB\nC\n"}));
}

TEST_F(UserInputTest, TheDrawingAreaHasTheKeysAtStartAndAfterAMenuClick)
{
    EXPECT_EQ(window().focusWidget(), canvas());
    typeText(QStringLiteral("X"));
    EXPECT_EQ(promptText(), QStringLiteral("X: [ 0.000000 ]:"));

    frame().promptField().textEdit()->setFocus();
    clickEntry(2);
    EXPECT_EQ(window().focusWidget(), canvas());
    EXPECT_EQ(promptText(), messageQText(1));

    // A key that reaches a menu icon goes on to the drawing area; the icon's command stays off.
    QTest::keyClick(commandEntry(4)->getLabelWidget(), 'Y');
    EXPECT_EQ(promptText(), QStringLiteral("Y: [ 0.000000 ]:"));
    typeText(QStringLiteral("\r\r"));
    clickCanvas(Qt::LeftButton, QPoint(300, 100));
    EXPECT_EQ(lines().size(), 1u) << "the line command is still the running one";
}

TEST_F(UserInputTest, EscapeAndBackspaceEndTheLineChain)
{
    clickEntry(3);
    for (int key : {Qt::Key_Escape, Qt::Key_Backspace}) {
        const size_t before = lines().size();
        clickCanvas(Qt::LeftButton, QPoint(100, 100));
        clickCanvas(Qt::LeftButton, QPoint(200, 100));
        typeText(QStringLiteral("X"));
        typeBurst({{key, {}}});
        EXPECT_EQ(promptText(), messageQText(1)) << key;
        // The next point starts a new chain.
        clickCanvas(Qt::LeftButton, QPoint(200, 200));
        EXPECT_EQ(lines().size(), before + 1) << key;
        clickCanvas(Qt::LeftButton, QPoint(300, 200));
        const std::vector<C_line_geometry> drawn = lines();
        ASSERT_EQ(drawn.size(), before + 2) << key;
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const C_line_geometry &line) {
            return line.p2 == worldAt(QPoint(200, 200)) && line.p1 == worldAt(QPoint(300, 200));
        })) << key;
        typeBurst({{Qt::Key_Escape, {}}});
    }
}

// A click that finds nothing says why before the prompt, with no box to close, and the command
// takes the next click; the reason goes with that click.
TEST_F(UserInputTest, AClickOnEmptySpaceIsRefusedBesideThePromptAndTheChainGoesOn)
{
    ModalBoxWatcher boxes;
    clickEntry(3);
    clickCanvas(Qt::LeftButton, QPoint(100, 100));
    clickCanvas(Qt::RightButton, QPoint(400, 300));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(promptText(), besidePrompt(56, 2));
    clickCanvas(Qt::LeftButton, QPoint(200, 100));
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(promptText(), messageQText(2));

    // The left button, as the buttons come, snaps only to a point near the pointer: in empty
    // space it takes the point clicked, and the chain draws on to it.
    settings().setPickButton(0);
    clickCanvas(Qt::LeftButton, QPoint(500, 350));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_EQ(promptText(), messageQText(2));
}

// The fillet at a corner, clicked where nothing is or where no two elements meet, says so
// before its prompt.
TEST_F(UserInputTest, AFilletClickedAwayFromAnyCornerIsRefusedBesideThePrompt)
{
    ModalBoxWatcher boxes;
    boxes.answerYes = true;
    clickEditEntry(22);
    ASSERT_EQ(boxes.seen.size(), 1u) << "the radius is asked";
    clickCanvas(Qt::LeftButton, QPoint(400, 300));
    EXPECT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(promptText(), besidePrompt(56, 20));
    // Beside one line, away from its ends: a line may be rounded, but there is no corner there.
    typeBurst({{Qt::Key_Escape, {}}});
    drawLineWith(2, QPoint(100, 300), QPoint(300, 300));
    typeBurst({{Qt::Key_Escape, {}}});
    clickEditEntry(22);
    clickCanvas(Qt::LeftButton, QPoint(200, 302));
    EXPECT_EQ(promptText(), besidePrompt(1723, 20));
}

// A pick of the wrong element is refused beside the prompt, however often the command shows its
// prompt again, and the note goes with the next click.
TEST_F(UserInputTest, AWrongElementPickedIsRefusedBesideThePromptUntilTheNextClick)
{
    drawLineWith(2, QPoint(100, 100), QPoint(300, 100));
    drawLineWith(2, QPoint(100, 300), QPoint(300, 300));
    typeBurst({{Qt::Key_Escape, {}}});
    ModalBoxWatcher boxes;
    clickEditEntry(67);
    clickCanvas(Qt::RightButton, QPoint(200, 100));
    clickCanvas(Qt::RightButton, QPoint(200, 100));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(promptText().startsWith(messageQText(217) + QStringLiteral(" \u2013 ")))
        << promptText().toStdString();
    clickCanvas(Qt::RightButton, QPoint(200, 300));
    EXPECT_EQ(lines().size(), 3u);
    EXPECT_FALSE(promptText().contains(messageQText(217))) << promptText().toStdString();

    // The fillet of two elements refuses a first pick that is no line or arc the same way.
    clickEntry(63);
    QTest::mouseMove(canvas(), QPoint(400, 200));
    QTimer::singleShot(0, canvas(), [&] {
        typeAtPace(QStringLiteral("T"), 20);
        QTest::keyClick(keyboardWindow(), Qt::Key_Escape);
    });
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(400, 200));
    settle();
    boxes.answerYes = true;
    clickEditEntry(55);
    const size_t asked = boxes.seen.size();
    clickCanvas(Qt::RightButton, QPoint(405, 195));
    EXPECT_EQ(boxes.seen.size(), asked);
    EXPECT_EQ(promptText(), besidePrompt(201, 20));
}

TEST_F(UserInputTest, ACancelledValueKeepsTheEntryWhereItWas)
{
    clickEntry(2);
    typeText(QStringLiteral("X5\x1b"));
    EXPECT_EQ(promptText(), QStringLiteral("X: [ 0.000000 ]:"));
    typeText(QStringLiteral("7\r3\rX9\r9\r"));
    const std::vector<C_line_geometry> drawn = lines();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].p2, typedPoint(7, 3));
    EXPECT_EQ(drawn[0].p1, typedPoint(9, 9));
}

TEST_F(UserInputTest, ACancelledCornerCountDrawsNoPolygon)
{
    ModalBoxWatcher boxes;
    clickEntry(1);
    clickCanvas(Qt::LeftButton, QPoint(200, 200));
    clickCanvas(Qt::LeftButton, QPoint(250, 200));
    EXPECT_EQ(boxes.seen.size(), 2u) << "the count is asked for each centre " << promptText().toStdString();
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(promptText(), messageQText(15));
}

TEST_F(UserInputTest, AfterARefusedSpecialKeyThePromptAsksWhatTheNextKeyFeeds)
{
    pointerModifier().polygonSideCount = 5;
    ModalBoxWatcher boxes;
    clickEntry(2);
    typeText(QStringLiteral("X"));
    typeText(QStringLiteral("s"));
    ASSERT_EQ(boxes.seen.size(), 1u) << promptText().toStdString();
    EXPECT_EQ(boxes.seen[0].text, messageQText(824));
    EXPECT_EQ(promptText(), QStringLiteral("X: [ 0.000000 ]:"));
    typeText(QStringLiteral("4\r2\r"));
    EXPECT_EQ(promptText(), messageQText(2));
}

TEST_F(UserInputTest, TheMenuShowsGridAndAuxiliaryElementsAndAHiddenConstructionLineSaysWhy)
{
    const auto entry = [&](int module, int command) -> C_picture * {
        for (const auto &e : frame().getMenu()->getEntries(frame().getMainPanelId()))
            if (e->getModule() == module && e->getCommand() == command)
                return e.get();
        return nullptr;
    };
    for (auto [module, command] : {std::pair{5, 0}, {5, 1}, {5, 2}, {10, 147}}) {
        ASSERT_NE(entry(module, command), nullptr) << module << " " << command;
        EXPECT_FALSE(entry(module, command)->getLabelWidget()->toolTip().isEmpty());
    }
    QTest::mouseClick(entry(5, 0)->getLabelWidget(), Qt::LeftButton);
    EXPECT_TRUE(grid().isOn());
    EXPECT_FALSE(grid().isShown()) << "switched on, the grid snaps; its marks are shown apart";
    QTest::mouseClick(entry(5, 1)->getLabelWidget(), Qt::LeftButton);
    EXPECT_TRUE(grid().isShown());

    // A construction line while auxiliary elements are hidden: picking it says why nothing
    // happens; shown, the pick takes a line out of it.
    ModalBoxWatcher boxes;
    clickEntry(148);
    clickCanvas(Qt::LeftButton, QPoint(100, 150));
    clickCanvas(Qt::LeftButton, QPoint(400, 150));
    // Made while auxiliary elements are hidden, the construction line does not show, and the
    // prompt row says why.
    EXPECT_TRUE(promptText().startsWith(messageQText(1450))) << promptText().toStdString();
    const auto pixelsOnRow = [&](int y) {
        const QImage shown = canvas()->grab().toImage();
        int marked = 0;
        for (int x = 0; x < shown.width(); ++x)
            marked += shown.pixel(x, y) != shown.pixel(0, 0);
        return marked;
    };
    EXPECT_EQ(pixelsOnRow(150), 0);
    clickEntry(149);
    clickCanvas(Qt::LeftButton, QPoint(250, 150));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(promptText().startsWith(messageQText(1450))) << promptText().toStdString();
    EXPECT_TRUE(lines().empty());
    QTest::mouseClick(entry(10, 147)->getLabelWidget(), Qt::LeftButton);
    EXPECT_EQ(settings().getShowAuxiliary(), 1);
    EXPECT_GT(pixelsOnRow(150), 100);
    clickCanvas(Qt::LeftButton, QPoint(250, 150));
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(UserInputTest, TheFrameFollowsTheWindowSizeAndTheFirstSizeFitsTheScreen)
{
    const QRect area = window().screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window().frameGeometry()));

    for (QSize size : {QSize(700, 500), QSize(1100, 800)}) {
        window().resize(size);
        settle();
        EXPECT_EQ(canvas()->geometry().right(), size.width() - 1) << size.width();
        EXPECT_EQ(canvas()->geometry().bottom(), size.height() - 3) << size.height();
        EXPECT_EQ(canvas()->backBuffer().size(), canvas()->size());
        const QRect coordinates = frame().coordinatesField().textEdit()->geometry();
        EXPECT_EQ(coordinates.right(), size.width()) << size.width();
        EXPECT_EQ(frame().promptField().textEdit()->geometry().right(), coordinates.left());
        const QRect side = frame().getMenu()->getView(frame().getSidePanelId())->geometry();
        EXPECT_EQ(side.left(), size.width() - 174);
    }
    // What is drawn stays in the resized area.
    clickEntry(2);
    clickCanvas(Qt::LeftButton, QPoint(100, 100));
    clickCanvas(Qt::LeftButton, QPoint(900, 600));
    EXPECT_EQ(lines().size(), 1u);
}

// The layer field names what new elements take: the writing layer, the pen's width and the line
// type. A line type or pen chosen as a bound key or a menu entry chooses it (the defaults
// functions) shows at once, and the longest built-in name keeps to the field.
TEST_F(UserInputTest, TheLayerFieldNamesTheLineTypeAndPenThatNewElementsTake)
{
    // The field where a window of the usual size puts it.
    const C_window_geometry usual = computeWindowGeometry(QRect(0, 0, 1600, 1000), {});
    frame().layerField().setPlace(statusFieldPlaces(usual, 100).layer);
    const QTextEdit *field = frame().layerField().textEdit();
    EXPECT_EQ(field->toPlainText(), QStringLiteral(" Layer   1  0,35 mm\n Volllinie"));

    C_input_receiver *controller = frame().getReceiver();
    controller->call(10, 98, "");
    controller->call(10, 1, "");
    settle();
    EXPECT_EQ(field->toPlainText(), QStringLiteral(" Layer   1  0,18 mm\n Strichpunktlinie"));

    controller->call(10, 100, "");
    settle();
    const QStringList shown = field->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral(" Strich-Zweipunktlinie"));
    for (const QString &line : shown)
        EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(line), field->viewport()->width())
            << line.toStdString();
    EXPECT_LE(field->document()->size().height(), field->viewport()->height())
        << "both lines show whole";
}

TEST_F(UserInputTest, ANewDrawingAsksBeforeAChangedDrawingGoesAndEndsTheRunningCommand)
{
    drawLineWith(2, QPoint(100, 100), QPoint(300, 100));
    ASSERT_EQ(lines().size(), 1u);

    ModalBoxWatcher boxes;
    clickMenuEntry(43, 0);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, messageQText(203));
    EXPECT_EQ(lines().size(), 1u) << "no keeps the drawing";
    EXPECT_TRUE(currentDatabase()->isModified());

    boxes.answerYes = true;
    clickMenuEntry(43, 0);
    EXPECT_EQ(boxes.seen.size(), 2u);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(window().windowTitle(),
              QStringLiteral("Tolvix 2013: %1").arg(QCoreApplication::applicationPid()));
    // The line command ended with the old drawing: clicks draw nothing until it is chosen again.
    drawLineWith(0, QPoint(100, 200), QPoint(300, 200));
    EXPECT_TRUE(lines().empty());
    drawLineWith(2, QPoint(100, 200), QPoint(300, 200));
    EXPECT_EQ(lines().size(), 1u);
}

// "Neue Zeichnung" with a changed drawing asks whether the changes may go; the question shows
// whole on its one line, and no keeps the drawing.
TEST_F(UserInputTest, TheNewDrawingQuestionShowsWhole)
{
    drawLineWith(2, QPoint(100, 100), QPoint(300, 100));
    ModalBoxWatcher boxes;
    clickMenuEntry(43, 0);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, messageQText(203));
    EXPECT_TRUE(boxes.seen[0].textFits);
    EXPECT_EQ(lines().size(), 1u);
}

// Closing the window with a changed drawing: the question shows whole and offers save, discard
// and cancel. Escape cancels; Return saves, through the save dialog and the title question, and
// the window stays open when that save is cancelled.
TEST_F(UserInputTest, ClosingAChangedDrawingAsksToSaveDiscardOrCancelAndTheKeysAnswerIt)
{
    drawLineWith(2, QPoint(100, 100), QPoint(300, 100));
    ModalBoxKeys boxes;
    boxes.press(Qt::Key_Escape);
    EXPECT_FALSE(window().close()) << "Escape keeps the program running";
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, messageQText(45));
    EXPECT_TRUE(boxes.seen[0].textFits);
    EXPECT_EQ(boxes.seen[0].buttons,
              QStringList({QStringLiteral("Speichern"), QStringLiteral("Verwerfen"),
                           QStringLiteral("Abbrechen")}));

    // Return saves: the drawing has no name yet, so the save dialog asks; cancelling it keeps
    // the window open.
    boxes.press(Qt::Key_Return);
    boxes.press(Qt::Key_Escape);
    EXPECT_FALSE(window().close()) << "a cancelled save keeps the program running";
    EXPECT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.unused(), 0u);
    EXPECT_TRUE(currentDatabase()->isModified());

    // The save dialog starts in the folder the program was started in, the user folder.
    const std::filesystem::path saved = root / "user" / "welle.kvd";
    boxes.press(Qt::Key_Return);
    boxes.type(QStringLiteral("welle\r"));
    boxes.press(Qt::Key_Return);   // the title the drawing stores
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stuck.start(10000);
    QTimer::singleShot(0, [this] { window().close(); });
    EXPECT_EQ(QApplication::exec(), 0) << "the saved drawing lets the program end";
    EXPECT_EQ(boxes.unused(), 0u);
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(currentDatabase()->isModified());
}

// Save as asks for the file, then for the title the drawing stores, which starts as the file's
// name.
TEST_F(UserInputTest, SaveAsOffersTheFileNameAsTheTitleTheDrawingStores)
{
    drawLineWith(2, QPoint(100, 100), QPoint(300, 100));
    ModalBoxKeys boxes;
    boxes.type(QStringLiteral("welle\r"));
    boxes.press(Qt::Key_Return);
    clickMenuEntry(13, 3);
    EXPECT_EQ(boxes.unused(), 0u);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text, messageQText(250) + QStringLiteral(": "));
    EXPECT_TRUE(std::filesystem::exists(root / "user" / "welle.kvd"));
    EXPECT_STREQ(currentDatabase()->getHeader().getName().c_str(), "welle");
}

TEST_F(UserInputTest, MessageBoxesFitTheirTextAndCarryTheProgramsTitle)
{
    ModalBoxWatcher boxes;
    C_message(238).show();
    C_message(2, "Formel zu lang:\n", 2, std::string(300, 'x').c_str(), 2, "\n", 2,
              std::string(20, 'y').c_str(), 0)
        .showLong();
    ASSERT_EQ(boxes.seen.size(), 2u);
    for (const C_seen_box &box : boxes.seen) {
        EXPECT_EQ(box.title, window().windowTitle());
        EXPECT_TRUE(box.textFits) << box.text.toStdString();
    }
    EXPECT_EQ(boxes.seen[0].text, messageQText(238));
}

} // namespace

namespace {

// A drawing named on the command line that cannot be read: its message names the file.
TEST_F(ProgramStart, ADrawingThatCannotBeReadIsNamedInItsMessage)
{
    struct Case
    {
        const char *name;
        const char *content;
        bool readable;
    };
    const Case cases[] = {
        {"fehlt.kvd", nullptr, true},
        {"unsinn.kvd", "GIF89a kein Zeichnungsformat", true},
        {"abgeschnitten.kvd", "9.0", true},
        {"gesperrt.kvd", "9.0 2", false},
    };
    for (const Case &c : cases) {
        const std::filesystem::path path = root / c.name;
        if (c.content)
            std::ofstream(path, std::ios::binary) << c.content;
        if (!c.readable)
            std::filesystem::permissions(path, std::filesystem::perms::none);
        ModalBoxWatcher boxes;
        C_program program({startWithDrawing, C_string(path.c_str()), C_string()});
        EXPECT_EQ(program.start(), -1) << c.name;
        ASSERT_EQ(boxes.seen.size(), 1u) << c.name;
        EXPECT_TRUE(boxes.seen[0].text.startsWith(QString::fromLocal8Bit(path.c_str()) + ":\n"))
            << boxes.seen[0].text.toStdString();
        EXPECT_TRUE(boxes.seen[0].text.contains(messageQText(93))) << c.name;
    }
}

} // namespace
