/*
 * Sends made-up mouse, key, motion and wheel events to a drawing surface and checks what results:
 * input codes with world points, controller calls, timer starts or a changed view. Events are
 * delivered before the sending call returns, so results are read at once from the fixture's
 * receiver, the surface and surfaceState(). The expected numbers rest on a view of 200 by 100
 * world units at one pixel per unit, where world y is 100 minus the pixel row. Settings, shortcuts
 * and the surface host are reached through free functions, so they have to be set before the event
 * that depends on them.
 */
#include "devices/shortcuts.h"
#include "surfaces/qt_input_codes.h"
#include "surfaces/subscreen.h"

#include "support/screen_fixture.h"
#include "settings/settings.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Records the timers the first press starts.
class TimerHost : public C_surface_host
{
public:
    std::vector<int> autosaveStarts;
    std::vector<int> reminderStarts;

    void startAutosaveTimer(int interval) override { autosaveStarts.push_back(interval); }
    void startReminderTimer(int interval) override { reminderStarts.push_back(interval); }
};

class SurfaceInputTest : public ScreenTest
{
protected:
    // A test's host is a local of its body and already destroyed here, so the pointer to it must
    // not stay set. Shortcuts left loaded could turn a later test's keys into controller calls.
    void TearDown() override
    {
        resetShortcuts();
        setSurfaceHost(nullptr);
        ScreenTest::TearDown();
    }

    // One wheel notch; negative turns towards the user.
    bool turnWheel(int delta)
    {
        QWheelEvent event(QPointF(100, 50), QPointF(100, 50), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface.get(), &event);
        return event.isAccepted();
    }

    // Qt drops a move without a held button for a widget that has no mouse tracking, so a move
    // that arrives also shows that tracking is on.
    void movePointer(QPoint to)
    {
        QMouseEvent event(QEvent::MouseMove, to, surface->mapToGlobal(to), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface.get(), &event);
    }

    // Gives 0 while nothing has arrived. The newest input is not removed, so a key that sends
    // nothing leaves the previous code standing, and a check tells something only if it expects a
    // different code.
    short lastInputCode() const { return receiver.inputs.empty() ? 0 : receiver.inputs.back().code; }
};

TEST_F(SurfaceInputTest, MouseButtonsGiveTheirInputCodesByThePickSetting)
{
    // Neighbouring rows expect different codes, so a click that sends nothing fails on the code
    // left by the row before.
    const struct
    {
        int pickButton;
        Qt::MouseButton button;
        short code;
    } cases[] = {
        {1, Qt::LeftButton, 1002},   {1, Qt::MiddleButton, 1003}, {1, Qt::RightButton, 1001},
        {0, Qt::LeftButton, 1003},   {0, Qt::MiddleButton, 1002}, {0, Qt::RightButton, 1001},
        {1, Qt::BackButton, 1002},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pickButton << ' ' << c.button);
        settings().setPickButton(c.pickButton);
        QTest::mouseClick(surface.get(), c.button, Qt::NoModifier, QPoint(30, 40));
        ASSERT_FALSE(receiver.inputs.empty());
        EXPECT_EQ(receiver.inputs.back().code, c.code);
        // Pixel rows count from the top and world y from the bottom: row 40 is y = 100 - 40 = 60.
        EXPECT_DOUBLE_EQ(receiver.inputs.back().world.x, 30);
        EXPECT_DOUBLE_EQ(receiver.inputs.back().world.y, 60);
    }
    EXPECT_EQ(surfaceState().lastPointerX, 30);
    EXPECT_EQ(surfaceState().lastPointerY, 40);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Keys arrive with the world point of the surface's top-left corner.
TEST_F(SurfaceInputTest, KeysGiveTheCharacterTypedOrASpecialKeyCode)
{
    // Qt gives Shift+a as Key_A with the text "A".
    const struct
    {
        char typed;
        Qt::KeyboardModifiers modifiers;
    } characters[] = {{'a', Qt::NoModifier}, {'A', Qt::ShiftModifier}, {'5', Qt::NoModifier}};
    for (const auto &c : characters) {
        QTest::keyClick(surface.get(), c.typed, c.modifiers);
        EXPECT_EQ(lastInputCode(), c.typed);
    }
    // Control+D gives Key_D with the text "\x04", no code of the input.
    QKeyEvent controlD(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier, QString(QChar(4)));
    QApplication::sendEvent(surface.get(), &controlD);
    EXPECT_EQ(lastInputCode(), keyUnknown);
    const struct
    {
        Qt::Key key;
        short code;
    } cases[] = {
        {Qt::Key_Escape, keyEscape},       {Qt::Key_Return, keyReturn},
        {Qt::Key_Backspace, keyBackspace}, {Qt::Key_Delete, keyDelete},
        {Qt::Key_Left, keyLeft},           {Qt::Key_F1, functionKeyCode(1)},
        {Qt::Key_F12, functionKeyCode(12)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        QTest::keyClick(surface.get(), c.key);
        EXPECT_EQ(lastInputCode(), c.code);
        EXPECT_DOUBLE_EQ(receiver.inputs.back().world.x, 0);
        EXPECT_DOUBLE_EQ(receiver.inputs.back().world.y, 100);
    }
}

// Cut to 16 bits, Escape read 0, Return 4 and F1 '0'.
TEST_F(SurfaceInputTest, SpecialKeyCodesNeverMeetCharactersOrButtons)
{
    for (int qtKey = qtSpecialKeyFirst; qtKey < qtSpecialKeyFirst + qtSpecialKeyCount; ++qtKey) {
        // These codes are negative in a signed short, so they are compared as unsigned. 0xD800 to
        // 0xDFFF is the surrogate range of UTF-16, which holds no character of its own.
        const int code = static_cast<unsigned short>(keyInputCode(qtKey));
        EXPECT_GE(code, 0xD800) << qtKey;
        EXPECT_LE(code, 0xDFFF) << qtKey;
    }
    // None of these is a character or a mapped special key. If 0xD800 were passed through as a
    // character, it would fall into the range of the special key codes.
    for (int qtKey : {0, 0x10000, 0xD800, int(Qt::Key_Dead_Grave), int(Qt::Key_Camera),
                      int(Qt::Key_unknown)})
        EXPECT_EQ(keyInputCode(qtKey), keyUnknown) << qtKey;
    EXPECT_EQ(keyInputCode(Qt::Key_Z), 'Z');
    EXPECT_EQ(keyInputCode(0x416), 0x416);
}

TEST_F(SurfaceInputTest, TheControlKeyRecentresOnThePointerWhenSwitchedOn)
{
    settings().setCtrlCentresZoom(1);
    // The move comes first because a key event carries no position. Pixel (150, 25) is world (150,
    // 75), and a window of 200 by 100 around it runs from (50, 25) to (250, 125).
    movePointer(QPoint(150, 25));
    EXPECT_EQ(surfaceState().lastPointerX, 150);
    QTest::keyClick(surface.get(), Qt::Key_Control);
    EXPECT_TRUE(receiver.inputs.empty());
    const C_box window = surface->getWindow();
    EXPECT_DOUBLE_EQ(window.min.x, 50);
    EXPECT_DOUBLE_EQ(window.min.y, 25);
    EXPECT_DOUBLE_EQ(window.max.x, 250);
    EXPECT_DOUBLE_EQ(window.max.y, 125);
    EXPECT_EQ(surfaceState().previewFresh, 1);

    settings().setCtrlCentresZoom(0);
    QTest::keyClick(surface.get(), Qt::Key_Control);
    EXPECT_EQ(lastInputCode(), keyControl);
}

TEST_F(SurfaceInputTest, PointerMotionReachesTheControllerAsAWorldPoint)
{
    movePointer(QPoint(20, 30));
    ASSERT_EQ(receiver.moves.size(), 1u);
    EXPECT_DOUBLE_EQ(receiver.moves[0].x, 20);
    EXPECT_DOUBLE_EQ(receiver.moves[0].y, 70);
    EXPECT_EQ(surfaceState().lastPointerY, 30);
}

TEST_F(SurfaceInputTest, BoundButtonsAndKeysCallTheControllerInsteadOfInput)
{
    // A line holds, split by tabs, a name, the trigger and the number, code and text for the
    // controller. 16 is the value of Qt::ForwardButton and 70 that of Qt::Key_F, so buttons and
    // keys share a column.
    const std::filesystem::path file = root / "user" / "defaults" / "shortcuts.cfg";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "Vor\t16\t21\t0\tText\nTaste F\t70\t10\t148\tx\n";
    settings().setShortcutsOn(1);
    readShortcuts();

    QTest::mouseClick(surface.get(), Qt::ForwardButton, Qt::NoModifier, QPoint(5, 5));
    QTest::keyClick(surface.get(), Qt::Key_F);
    EXPECT_TRUE(receiver.inputs.empty());
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[0].number, 21);
    EXPECT_EQ(receiver.calls[0].code, 0);
    EXPECT_EQ(receiver.calls[0].text, "Text");
    EXPECT_EQ(receiver.calls[1].number, 10);
    EXPECT_EQ(receiver.calls[1].code, 148);
    EXPECT_EQ(receiver.calls[1].text, "x");

    // An unbound extra button is the point button; the standard buttons are never looked up.
    QTest::mouseClick(surface.get(), Qt::BackButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(lastInputCode(), 1002);
    settings().setShortcutsOn(0);
    QTest::keyClick(surface.get(), Qt::Key_F);
    EXPECT_EQ(lastInputCode(), 'f');
}

TEST_F(SurfaceInputTest, TheFirstPressStartsTheTimersThatHaveAnInterval)
{
    TimerHost host;
    setSurfaceHost(&host);
    settings().setAutosaveMinutes(2);
    settings().setReminderMinutes(0);
    // Two presses give one start, with 2 * 60000 = 120000 ms. The zero interval starts nothing and
    // leaves reminderStarted at 0, so a later press can still start the reminder once it has an
    // interval.
    QTest::mouseClick(surface.get(), Qt::LeftButton);
    QTest::mouseClick(surface.get(), Qt::LeftButton);
    EXPECT_EQ(host.autosaveStarts, std::vector<int>{120000});
    EXPECT_TRUE(host.reminderStarts.empty());
    EXPECT_EQ(surfaceState().autosaveStarted, 1);
    EXPECT_EQ(surfaceState().reminderStarted, 0);

    // More minutes than milliseconds fit into an int: the longest interval that does.
    settings().setReminderMinutes(INT_MAX);
    QTest::mouseClick(surface.get(), Qt::LeftButton);
    // INT_MAX / 60000 is 35791 whole minutes, which makes 2147460000 ms.
    EXPECT_EQ(host.reminderStarts, std::vector<int>{INT_MAX / 60000 * 60000});
}

// The window shown is the one last set, scaled about its centre by the zoom factor.
TEST_F(SurfaceInputTest, TheWheelScalesTheWindowByItsStepLimitedToOneToTen)
{
    // The float widened to double is not the double 0.07; the exact comparisons below would fail
    // with the latter.
    const double fraction = static_cast<double>(0.07f);
    // A step of 5 changes the factor by 1 + 5 * 0.07 = 1.35: multiplied it zooms out, divided
    // (about 0.741) it zooms in. Step 12 counts as 10, giving 1.7, and step 0 as 1, giving 1.07.
    const struct
    {
        int step;
        int direction;
        int delta;
        double factor;
    } cases[] = {
        {5, 0, -120, 1 / (1 + 5 * fraction)},  {5, 0, 120, 1 + 5 * fraction},
        {5, 1, -120, 1 + 5 * fraction},        {5, 1, 120, 1 / (1 + 5 * fraction)},
        {12, 0, -120, 1 / (1 + 10 * fraction)}, {0, 0, -120, 1 / (1 + fraction)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << ' ' << c.direction << ' ' << c.delta);
        // Each expected factor is for a single notch, so the zoom goes back to 1 first.
        surface->setWindow(C_box(0, 0, 200, 100), 1);
        settings().setWheelZoomStep(c.step);
        settings().setWheelDirection(c.direction);
        EXPECT_TRUE(turnWheel(c.delta));
        EXPECT_DOUBLE_EQ(surface->getZoomFactor(), c.factor);
        EXPECT_NEAR(surface->pixelScale(), 1 / c.factor, 1e-9);
        EXPECT_EQ(surface->worldToPixel(C_point(100, 50)), QPoint(100, 50));
        const C_box window = surface->getWindow();
        EXPECT_DOUBLE_EQ(window.max.x - window.min.x, 200);
    }
}

TEST_F(SurfaceInputTest, WheelStepsInAndOutGiveTheWindowBackAndNeverStopZooming)
{
    // With the limit on, an outward notch could be refused, and the way back would then not end at
    // 1.
    settings().setZoomLimit(0);
    surface->setWindow(C_box(0, 0, 200, 100), 1);
    settings().setWheelZoomStep(10);
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        settings().setWheelDirection(direction);
        for (int delta : {120, -120}) {
            turnWheel(delta);
            turnWheel(delta);
            turnWheel(-delta);
            turnWheel(-delta);
            EXPECT_DOUBLE_EQ(surface->getZoomFactor(), 1.0);
            EXPECT_DOUBLE_EQ(surface->pixelScale(), 1.0);
            EXPECT_EQ(surface->worldToPixel(C_point(0, 0)), QPoint(0, 100));
        }
    }

    // However far the wheel turns in, the factor never reaches 0, and the wheel zooms out again.
    settings().setWheelDirection(0);
    // Each notch divides by 1.7, and 1.7 to the power of -2000 is about 10^-461, below the
    // smallest double. Plain division would reach 0, from which no multiplication leads back.
    for (int i = 0; i < 2000; ++i)
        turnWheel(-120);
    const double smallest = surface->getZoomFactor();
    EXPECT_GT(smallest, 0.0);
    EXPECT_TRUE(std::isfinite(surface->pixelScale()));
    turnWheel(120);
    EXPECT_GT(surface->getZoomFactor(), smallest);
    for (int i = 0; i < 2000; ++i)
        turnWheel(120);
    EXPECT_TRUE(std::isfinite(surface->getZoomFactor()));
    EXPECT_GT(surface->pixelScale(), 0.0);
}

TEST_F(SurfaceInputTest, AWheelZoomBeyondTheSheetShowsTheSheetAndKeepsTheFactor)
{
    settings().setDrawingArea(C_box(0, 0, 420, 297));
    settings().setZoomLimit(1);
    settings().setWheelZoomStep(10);
    settings().setWheelDirection(0);
    // The first notch gives 1.7, a view of 340 by 170 that fits the sheet. A second would give
    // 2.89 and a width of 578 against the sheet's 420, so the factor stays at 1.7.
    turnWheel(120);
    const double once = 1 + 10 * static_cast<double>(0.07f);
    EXPECT_DOUBLE_EQ(surface->getZoomFactor(), once);
    turnWheel(120);
    EXPECT_DOUBLE_EQ(surface->getZoomFactor(), once);
    // The whole sheet is fitted by its tighter side: 100 / 297 is about 0.337, while 200 / 420 is
    // about 0.476.
    EXPECT_DOUBLE_EQ(surface->pixelScale(), 100.0 / 297);
    EXPECT_EQ(surface->worldToPixel(C_point(210, 0)).y(), 100);
}

TEST_F(SurfaceInputTest, TheWheelIsIgnoredWhileWheelZoomIsOff)
{
    settings().setWheelZoom(0);
    EXPECT_FALSE(turnWheel(-120));
    EXPECT_DOUBLE_EQ(surface->getZoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ(surface->pixelScale(), 1.0);
}

} // namespace
