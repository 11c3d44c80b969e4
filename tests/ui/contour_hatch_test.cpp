/*
 * Checks hatching as a user does it with the mouse: lines are put in the database, menu entries
 * choose the commands, and clicks at canvas pixels give the window and the contours. The contour
 * step leaves the lines it finds in the database's temporary list and the hatch entry works on
 * that selection, so the steps must run in this order. The first test then checks the hatch's
 * extent, the second that its generated segments keep out of a hole.
 */
#include "annotation/hatch.h"
#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/messages.h"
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
        // A failed assertion leaves only this helper; the calling test runs on.
        C_picture *entry = furtherEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << ' ' << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
};

// A rectangle is hatched from the menu: the window contour takes a window around it and a click
// inside it near its side, then the hatch entry hatches the selected contour.
TEST_F(ContourHatchTest, ClickInsideARectangleHatchesIt)
{
    // Pixel rows count downwards but world y upwards, so row 300 gives the lower corners and row
    // 150 the upper ones.
    const C_point corners[] = {canvas()->pixelToWorld(150, 300), canvas()->pixelToWorld(350, 300),
                               canvas()->pixelToWorld(350, 150), canvas()->pixelToWorld(150, 150)};
    // The modulo closes the outline: i = 3 draws from corners[3] back to corners[0].
    for (int i = 0; i < 4; ++i)
        currentDatabase()->add(new CLINE(corners[i], corners[(i + 1) % 4]));
    openFurtherMenu("extra");
    clickEntry(20, 169);
    clickCanvas(100, 320);
    clickCanvas(400, 120);
    // Two pixels above the lower side at row 300, which makes that side the nearest one.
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

// A plate with a square hole: a click inside the plate near its edge and one inside the hole
// find both contours, and the hatch leaves the hole out.
TEST_F(ContourHatchTest, ASecondClickInsideAHoleLeavesItOutOfTheHatch)
{
    const auto addSquare = [this](int left, int top, int right, int bottom) {
        const C_point c[] = {canvas()->pixelToWorld(left, bottom),
                             canvas()->pixelToWorld(right, bottom),
                             canvas()->pixelToWorld(right, top), canvas()->pixelToWorld(left, top)};
        for (int i = 0; i < 4; ++i)
            currentDatabase()->add(new CLINE(c[i], c[(i + 1) % 4]));
    };
    addSquare(150, 150, 350, 300);
    addSquare(220, 200, 280, 250);
    openFurtherMenu("extra");
    clickEntry(20, 169);
    clickCanvas(100, 320);
    clickCanvas(400, 120);
    // The prompt tells how to leave a hole free.
    ASSERT_FALSE(shell->prompts.empty());
    EXPECT_EQ(shell->prompts.back(), C_message(1495).getText());
    clickCanvas(250, 298);
    clickCanvas(250, 248);
    // Four sides of the plate and four of the hole.
    ASSERT_EQ(currentDatabase()->getTmpList().count(), 8);
    clickEntry(4, 4);

    C_hatch *hatch = nullptr;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == C_hatch::typeCode)
            hatch = static_cast<C_hatch *>(element);
    ASSERT_NE(hatch, nullptr);
    hatch->generateLines();
    // The hole's least world y belongs to its greatest pixel row, hence row 250 here and 200 in
    // holeMax.
    const C_point holeMin = canvas()->pixelToWorld(220, 250),
                  holeMax = canvas()->pixelToWorld(280, 200);
    int segments = 0, inHole = 0;
    for (const auto &family : hatch->getLines())
        for (const C_line_geometry &segment : family) {
            ++segments;
            // A level segment running unbroken from column 150 to 350 would have its middle at
            // 250, between the hole's 220 and 280. The strict comparisons let segments lie on the
            // hole's border.
            const C_point middle = (segment.p1 + segment.p2) * 0.5;
            inHole += middle.x > holeMin.x && middle.x < holeMax.x && middle.y > holeMin.y &&
                      middle.y < holeMax.y;
        }
    // Without any segment the count in the hole would be zero as well and prove nothing.
    EXPECT_GT(segments, 0);
    EXPECT_EQ(inHole, 0);
}

} // namespace
