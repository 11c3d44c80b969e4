#include "drafting/view_plot_info/view_steps.h"

#include "controller/asm_data.h"
#include "controller/program_start.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The point that places the second display: rounded, 10000 or more taken off; a large x
// chooses the other screen.
TEST(SecondDisplayPlace, CoordinatesOfTenThousandOrMoreAreTakenOffAndXChoosesTheScreen)
{
    struct Case
    {
        C_point point;
        int x, y;
        bool primary;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{10250, 300}, 250, 300, false},
        {{250, 10300}, 250, 300, true},
        {{9999.4, 10000}, 9999, 0, true},
        {{12.6, -3.4}, 13, -3, true},
        {{nan, 1e300}, 0, 1000000 - 10000, true},
    };
    for (const Case &c : cases) {
        const C_second_display_place place = secondDisplayPlace(c.point);
        EXPECT_EQ(place.x, c.x) << c.point;
        EXPECT_EQ(place.y, c.y) << c.point;
        EXPECT_EQ(place.primaryScreen, c.primary) << c.point;
    }
}

// A program that function 17 starts in second-window mode 3 waits for the pick of command 62,
// which places its window.
class ProgramWindowPlace : public TempInstallation
{
};

TEST_F(ProgramWindowPlace, ThePickPlacesTheWaitingProgramsWindow)
{
    writeLib("messages_qt", "49\tm49\n");
    C_scripted_shell shell;
    settings().setSecondWindowMode(3);
    D_program_start programStart;
    programStart.execute(14, "tolvix-no-such-program %POS% 80x24+10+10");
    ASSERT_TRUE(programStart.awaitsPosition());
    C_asm_data data;
    data.pushPoint(C_point(10300, 200));
    A_start_second_display step;
    EXPECT_EQ(step.DoIt(&data, C_point(), 0), 0);
    EXPECT_FALSE(programStart.awaitsPosition());
    EXPECT_EQ(programStart.getWords(), (std::vector<std::string>{"tolvix-no-such-program",
                                                                 "-geometry", "80x24+300+200"}));
}

} // namespace
