#pragma once

#include "foundation/geometry.h"

#include <gtest/gtest.h>

#include <string>

// Both coordinates lie within the tolerance of the expected point's; a failure names the point
// by the text given and shows it whole.
inline void expectNear(const C_point &actual, const C_point &expected, const std::string &what = "",
                       double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance)
        << what << " (" << actual.x << ", " << actual.y << ")";
    EXPECT_NEAR(actual.y, expected.y, tolerance)
        << what << " (" << actual.x << ", " << actual.y << ")";
}
