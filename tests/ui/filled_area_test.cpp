#include "database/database.h"
#include "database/group.h"
#include "database/plane.h"
#include "elements/line.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class FilledAreaTest : public StartedProgramTest
{
protected:
    C_canvas *canvas() { return frame().getCanvas(); }
};

// A rectangle in a group is filled by the filled-area command and one click inside it, near its
// side: the new area comes first in the group, beneath the rectangle's lines. With the groups
// closed the click picks the group.
TEST_F(FilledAreaTest, ClickInsideARectangleFillsIt)
{
    currentDatabase()->setGroupsClosed();
    auto *group = new C_group;
    currentDatabase()->add(group);
    const C_point corners[] = {canvas()->pixelToWorld(150, 300), canvas()->pixelToWorld(350, 300),
                               canvas()->pixelToWorld(350, 150), canvas()->pixelToWorld(150, 150)};
    for (int i = 0; i < 4; ++i) {
        auto *side = new CLINE(corners[i], corners[(i + 1) % 4]);
        side->link(group);
        group->growBox(side);
    }
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 168));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(250, 298));

    C_group_iterator members(group);
    C_geometric *first = members.next();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type(), C_plane::typeCode);
    C_box filled, outline;
    first->getBox(filled);
    outline = C_box(corners[0], corners[2]);
    EXPECT_NEAR(filled.min.x, outline.min.x, 1e-9);
    EXPECT_NEAR(filled.max.y, outline.max.y, 1e-9);
    EXPECT_EQ(shell->unanswered(), 0u);
}

} // namespace
