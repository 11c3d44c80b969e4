/*
 * Runs the grid and axonometry system functions in a temporary installation and reads the results
 * back from the global settings, grid and axonometry objects. The code passed to execute picks the
 * action, and the text carries its argument where one is used. Functions that ask questions take
 * their answers and cancels from a scripted shell in the order they were queued, so the queue has
 * to be filled before execute is called. The plane test also installs a recording display, whose
 * lines tell whether the grid was drawn again.
 */
#include "controller/grid_functions.h"

#include "controller/grid.h"
#include "controller/controller_functions.h"
#include "controller/system_function_registry.h"
#include "settings/axonometry.h"
#include "settings/coord_display.h"
#include "settings/settings.h"
#include "support/angles.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class GridFunctionsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "117\tx\n118\ty\n207\tr\n208\ta\n545\ts\n636\tB\n637\tA\n641\tbad\n");
    }
    void TearDown() override
    {
        // The plane test's display is a local of the test body and is gone by now, so the global
        // pointer must not keep pointing at it.
        setMainDisplay(nullptr);
        TempInstallation::TearDown();
    }

    D_grid function;
};

TEST_F(GridFunctionsTest, AreFunctionsFiveAndEightyFour)
{
    registerControllerSystemFunctions();
    const auto table = systemFunctionRegistry().build(nullptr);
    EXPECT_NE(dynamic_cast<D_grid *>(table[5].function), nullptr);
    EXPECT_NE(dynamic_cast<D_axonometry *>(table[84].function), nullptr);
}

TEST_F(GridFunctionsTest, SwitchesSetOrToggleOnAndShown)
{
    // The rows run on one grid without a reset, so each expectation builds on the row before. Code
    // 0 acts on the on state and code 1 on the shown state; "1" sets, "0" clears, "2" inverts and
    // "x" changes nothing. In row three the grid is on from row two, so {0, "2"} turns it off
    // while shown stays true.
    const struct
    {
        int code;
        const char *text;
        bool on, shown;
    } steps[] = {
        {0, "1", true, false}, {1, "2", true, true},  {0, "2", false, true},
        {0, "x", false, true}, {1, "0", false, false}, {0, "2", true, false},
        {1, "1", true, true},  {0, "0", false, true},
    };
    for (const auto &s : steps) {
        EXPECT_EQ(function.execute(s.code, s.text), 0);
        EXPECT_EQ(grid().isOn(), s.on) << s.code << s.text;
        EXPECT_EQ(grid().isShown(), s.shown) << s.code << s.text;
    }
}

TEST_F(GridFunctionsTest, StepsAreAskedAgainUntilPositive)
{
    C_scripted_shell shell;
    // The 0 is refused and asked again, so three answers fill two steps: 3 for x and 5 for y.
    shell.answer("0");
    shell.answer("3");
    shell.answer("5");
    function.execute(2, "");
    EXPECT_EQ(settings().getGridParams()->spacing, C_point(3, 5));

    settings().setCoordSystem(2);
    shell.answer("10");
    // An angle of 360 is refused although it is positive; the 45 that follows is stored in radians
    // as pi / 4.
    shell.answer("360");
    shell.answer("45");
    function.execute(2, "");
    EXPECT_EQ(settings().getGridParams()->polarStep.distance, 10);
    EXPECT_NEAR(settings().getGridParams()->polarStep.angle, std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(shell.unanswered(), 0u);
}

TEST_F(GridFunctionsTest, ACancelledQuestionKeepsTheOldStepsEvenWhenUnusable)
{
    C_scripted_shell shell;
    settings().getGridParams()->spacing = C_point(0, 2);
    shell.cancel();
    function.execute(2, "");
    EXPECT_EQ(settings().getGridParams()->spacing, C_point(0, 2));

    settings().setCoordSystem(3);
    settings().getGridParams()->axoSpacing = -1;
    // The refused 0 must not reach the settings either: after the cancel the old -1 is still
    // there, not 0.
    shell.answer("0");
    shell.cancel();
    function.execute(2, "");
    EXPECT_EQ(settings().getGridParams()->axoSpacing, -1);
    EXPECT_EQ(shell.unanswered(), 0u);
}

TEST_F(GridFunctionsTest, AxisAnglesAreTakenOnlyWhenTheAxonometryCanShowThem)
{
    D_axonometry axo;
    C_scripted_shell shell;
    shell.answer("30");    // the offered isometric angles: nothing changes
    shell.answer("30");
    axo.execute(4, "");
    EXPECT_EQ(settings().getAxonometryType(), 1);
    shell.answer("40");
    shell.answer("20");
    axo.execute(4, "");
    EXPECT_EQ(settings().getAxonometryType(), 4);
    EXPECT_NEAR(settings().getAxonometryAngleI(), 20 * degree, 1e-12);
    EXPECT_NEAR(settings().getAxonometryAngleJ(), 140 * degree, 1e-12);
    shell.answer("30");
    shell.answer("30");
    axo.execute(4, "");
    EXPECT_NEAR(settings().getAxonometryAngleI(), 30 * degree, 1e-12);
    EXPECT_NEAR(settings().getAxonometryAngleJ(), 150 * degree, 1e-12);

    shell.answer("45");
    shell.answer("50");
    axo.execute(4, "");
    EXPECT_EQ(shell.messages, std::vector<std::string>{"bad"});
    EXPECT_NEAR(settings().getAxonometryAngleI(), 30 * degree, 1e-12);

    // The letter i instead of a number returns to type 1 with no second answer needed. The
    // defaults are collected over all calls, so the front one belongs to the first question of the
    // test.
    shell.answer("i");
    axo.execute(4, "");
    EXPECT_EQ(settings().getAxonometryType(), 1);
    EXPECT_EQ(shell.defaults.front(), "30.000000");
    EXPECT_EQ(shell.unanswered(), 0u);
}

TEST_F(GridFunctionsTest, APlaneChangeRedrawsTheGridOnlyWhenItsPictureDependsOnThePlane)
{
    D_axonometry axo;
    C_recording_display display;
    display.window = C_box(0, 0, 100, 100);
    setMainDisplay(&display);
    settings().setCoordSystem(3);
    grid().setShown(true);
    grid().switchOn();
    // Showing the grid may already have drawn it; emptying the record leaves only what the plane
    // change adds.
    display.lines.clear();
    axo.execute(2, "");
    EXPECT_EQ(axonometry().getPlane(), 6);
    EXPECT_TRUE(display.lines.empty());

    // Value 1 selects crosses, whose arms follow the plane, so the next change erases the window,
    // draws and ends with a flush.
    settings().getGridParams()->gridSwitch = 1;
    axo.execute(3, "");
    EXPECT_EQ(axonometry().getPlane(), 3);
    EXPECT_EQ(display.lines.front(), "eraseRect 0 0 100 100");
    EXPECT_EQ(display.lines.back(), "flush");

    axo.execute(0, "");
    EXPECT_EQ(axonometry().getMode(), 1);
    EXPECT_NE(dynamic_cast<const C_axo_coord_display *>(&settings().getCoordDisplay()), nullptr);
}

} // namespace
