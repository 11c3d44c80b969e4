#include "annotation/hatch.h"
#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class ContourHatchTest : public StartedProgramTest
{
protected:
    void clickEntry(int module, int command)
    {
        C_picture *entry = furtherEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << ' ' << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
};

// A rectangle is hatched from the menu: the window contour takes a window around it and a click
// inside it near its side, then the hatch entry hatches the selected contour.
TEST_F(ContourHatchTest, ClickInsideARectangleHatchesIt)
{
    const C_point corners[] = {canvas()->pixelToWorld(150, 300), canvas()->pixelToWorld(350, 300),
                               canvas()->pixelToWorld(350, 150), canvas()->pixelToWorld(150, 150)};
    for (int i = 0; i < 4; ++i)
        currentDatabase()->add(new CLINE(corners[i], corners[(i + 1) % 4]));
    openFurtherMenu("extra");
    clickEntry(20, 169);
    clickCanvas(100, 320);
    clickCanvas(400, 120);
    clickCanvas(250, 298);
    ASSERT_EQ(currentDatabase()->getTmpList().count(), 4);
    clickEntry(4, 4);

    int hatches = 0, lines = 0;
    C_hatch *hatch = nullptr;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next()) {
        if (element->type() == C_hatch::typeCode) {
            hatch = static_cast<C_hatch *>(element);
            ++hatches;
        }
        lines += element->type() == CLINE::typeCode;
    }
    EXPECT_EQ(hatches, 1);
    EXPECT_EQ(lines, 4);
    ASSERT_NE(hatch, nullptr);
    C_box box;
    hatch->getBox(box);
    EXPECT_NEAR(box.min.x, corners[0].x, 1e-9);
    EXPECT_NEAR(box.max.y, corners[2].y, 1e-9);
    EXPECT_TRUE(currentDatabase()->getTmpList().isEmpty());
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
