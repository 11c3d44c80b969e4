#include "actions/view_steps.h"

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

} // namespace
