#include "actions/line_previews.h"

#include "foundation/axonometry.h"
#include "foundation/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double degree = std::numbers::pi / 180;

C_point along(double angle, double length)
{
    return {length * std::cos(angle), length * std::sin(angle)};
}

void expectNear(const C_point &actual, const C_point &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// The snap binds the cursor to the nearest right angle of a rotated system first, to the axes of
// the axonometric plane (5: 30 and 90 degrees by default) second, and leaves it alone otherwise.
TEST(AxisSnapped, FollowsTheRotatedSystemThenTheAxonometricPlane)
{
    struct Case
    {
        const char *name;
        bool rotated;
        bool axonometric;
        C_point cursor;
        C_point expected;
    };
    const C_point base(1, 2);
    const Case cases[] = {
        {"neither", false, false, {7, 5}, {7, 5}},
        // 5 along 30 degrees plus 1 off it snaps onto 30 degrees.
        {"rotated, near 30", true, false, base + along(30 * degree, 5) + along(120 * degree, 1),
         base + along(30 * degree, 5)},
        {"rotated, near 120", true, false, base + along(120 * degree, 4) + along(30 * degree, 1),
         base + along(120 * degree, 4)},
        {"rotated, near 210", true, false, base + along(210 * degree, 3) + along(300 * degree, 1),
         base + along(210 * degree, 3)},
        {"rotation before axonometry", true, true,
         base + along(30 * degree, 5) + along(120 * degree, 1), base + along(30 * degree, 5)},
        // The components along the plane's axes 30 and 90 degrees: the larger one is kept.
        {"axonometric, first axis", false, true, base + along(30 * degree, 6) + along(90 * degree, 2),
         base + along(30 * degree, 6)},
        {"axonometric, second axis", false, true,
         base + along(30 * degree, 2) + along(90 * degree, -6), base + along(90 * degree, -6)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rotated)
            settings().setCoordRotation(30 * degree);
        else
            settings().clearCoordRotation();
        axonometry().setMode(c.axonometric ? 1 : 0);
        expectNear(axisSnapped(base, c.cursor), c.expected);
    }
}

} // namespace
