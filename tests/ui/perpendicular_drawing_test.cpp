#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class PerpendicularDrawingTest : public StartedProgramTest
{
protected:
    C_point clickCanvas(const QPoint &pixel)
    {
        QTest::mouseMove(canvas(), pixel);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel);
        return canvas()->pixelToWorld(pixel.x(), pixel.y());
    }
    void clickEntry(C_picture *entry)
    {
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
    // The line the clicks draw with the main panel's line entry.
    C_line_geometry drawLine(const QPoint &from, const QPoint &to)
    {
        clickEntry(mainEntry(20, 2));
        clickCanvas(from);
        clickCanvas(to);
        const std::vector<C_line_geometry> lines = drawnLines();
        return lines.empty() ? C_line_geometry() : lines.back();
    }
    // The line the clicks on the canvas draw after the entry of the editing menu.
    C_line_geometry lineFromEditingEntry(int command, const std::vector<QPoint> &clicks)
    {
        openFurtherMenu("bearb");
        clickEntry(furtherEntry(20, command));
        const size_t before = drawnLines().size();
        for (const QPoint &pixel : clicks)
            clickCanvas(pixel);
        const std::vector<C_line_geometry> lines = drawnLines();
        EXPECT_EQ(lines.size(), before + 1);
        return lines.empty() ? C_line_geometry() : lines.back();
    }
};

// A line across the canvas, then the perpendicular from a point above it and a line on its
// perpendicular bisector, each from the editing menu.
TEST_F(PerpendicularDrawingTest, APerpendicularAndABisectorOfADrawnLine)
{
    const C_line_geometry base = drawLine(QPoint(100, 300), QPoint(400, 300));
    const C_point along = base.p2 - base.p1;
    ASSERT_GT(along.length(), 0.0);

    const C_line_geometry perpendicular =
        lineFromEditingEntry(48, {QPoint(200, 300), QPoint(180, 150)});
    EXPECT_NEAR(along.cross(perpendicular.p1 - base.p1), 0.0, 1e-6 * along.length());
    EXPECT_NEAR(along.dot(perpendicular.p2 - perpendicular.p1), 0.0, 1e-6);
    EXPECT_GT(perpendicular.p1.distance(perpendicular.p2), 0.0);

    const C_line_geometry bisector =
        lineFromEditingEntry(49, {QPoint(350, 300), QPoint(260, 200), QPoint(240, 380)});
    for (const C_point &end : {bisector.p1, bisector.p2})
        EXPECT_NEAR(end.distance(base.p1), end.distance(base.p2), 1e-6);
    EXPECT_GT(bisector.p1.distance(bisector.p2), 0.0);
    EXPECT_TRUE(shell->messages.empty());
}

// With groups picked whole, the naming entry of the extras menu and a click on a group's line
// ask its name and give it the answer; the tag entry sets its tag ST the same way.
TEST_F(PerpendicularDrawingTest, AGroupIsNamedAndTaggedFromTheExtrasMenu)
{
    const C_point a = canvas()->pixelToWorld(100, 200), b = canvas()->pixelToWorld(300, 200);
    C_element_list members;
    members.append(new CLINE(a, b));
    auto *group = new C_group(members);
    members.clear();
    currentDatabase()->add(group);
    currentDatabase()->setGroupsClosed();

    openFurtherMenu("extra");
    clickEntry(furtherEntry(20, 193));
    shell->answer("Welle");
    clickCanvas(QPoint(200, 200));
    EXPECT_EQ(std::string(group->getNameText()), "Welle");

    clickEntry(furtherEntry(20, 194));
    shell->answer("Strang 2");
    clickCanvas(QPoint(200, 200));
    EXPECT_EQ(std::string(group->getTag("ST").c_str()), "1 1 Strang 2");
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
