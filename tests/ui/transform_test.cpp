#include "database/database.h"
#include "elements/line.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class TransformTest : public StartedProgramTest
{
protected:
    static void expectNear(const C_point &actual, const C_point &expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-6);
        EXPECT_NEAR(actual.y, expected.y, 1e-6);
    }
};

// The selected line follows from the base point to the target (the direction point on the
// target keeps it unturned); the undo entry puts it back.
TEST_F(TransformTest, ASelectedLineMovesByTwoClicksAndUndoPutsItBack)
{
    auto *line = new CLINE(canvas()->pixelToWorld(200, 200), canvas()->pixelToWorld(260, 200));
    currentDatabase()->add(line);
    currentDatabase()->addToTmpList(line);
    const C_line_geometry before = line->getGeometry();
    openFurtherMenu("bearb");
    C_picture *move = furtherEntry(20, 15);
    ASSERT_NE(move, nullptr);
    QTest::mouseClick(move->getLabelWidget(), Qt::LeftButton);
    clickCanvas(200, 200);
    clickCanvas(240, 230);
    clickCanvas(240, 230);
    const C_point shift = canvas()->pixelToWorld(240, 230) - canvas()->pixelToWorld(200, 200);
    expectNear(line->getGeometry().p1, before.p1 + shift);
    expectNear(line->getGeometry().p2, before.p2 + shift);

    C_picture *undo = mainEntry(71, 0);
    ASSERT_NE(undo, nullptr);
    QTest::mouseClick(undo->getLabelWidget(), Qt::LeftButton);
    expectNear(line->getGeometry().p1, before.p1);
    expectNear(line->getGeometry().p2, before.p2);
}

} // namespace
