#include "database/database.h"
#include "elements/line.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class StretchTest : public StartedProgramTest
{
protected:
    static void expectNear(const C_point &actual, const C_point &expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-6);
        EXPECT_NEAR(actual.y, expected.y, 1e-6);
    }
};

// A window around one end of a line, base point and target: that end follows, the other stays.
TEST_F(StretchTest, AWindowAroundOneEndStretchesTheLine)
{
    auto *line = new CLINE(canvas()->pixelToWorld(100, 200), canvas()->pixelToWorld(260, 200));
    currentDatabase()->add(line);
    const C_line_geometry before = line->getGeometry();
    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 34));
    clickCanvas(230, 170);
    clickCanvas(290, 230);
    clickCanvas(260, 200);
    clickCanvas(280, 150);

    const C_point shift = canvas()->pixelToWorld(280, 150) - canvas()->pixelToWorld(260, 200);
    expectNear(line->getGeometry().p1, before.p1);
    expectNear(line->getGeometry().p2, before.p2 + shift);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
