#include "database/database.h"
#include "database/element_lists.h"
#include "elements/line.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using SelectionTest = StartedProgramTest;

// The window entry, then two corners around two lines: both are selected and drawn so.
TEST_F(SelectionTest, TheWindowEntryAndTwoCornersSelectTheLinesInside)
{
    C_canvas *canvas = frame().getCanvas();
    auto world = [canvas](int x, int y) { return canvas->pixelToWorld(x, y); };
    auto *first = new CLINE(world(200, 200), world(260, 220));
    auto *second = new CLINE(world(220, 260), world(280, 240));
    auto *outside = new CLINE(world(400, 200), world(450, 220));
    for (CLINE *line : {first, second, outside})
        currentDatabase()->add(line);

    C_picture *entry = mainEntry(20, 17);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(320, 300));

    EXPECT_TRUE(shell->messages.empty());
    std::vector<C_geometric *> selected = elementsOf(currentDatabase()->getTmpList());
    std::sort(selected.begin(), selected.end());
    std::vector<C_geometric *> expected{first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    EXPECT_TRUE(first->isInList());
    EXPECT_FALSE(outside->isInList());
}

} // namespace
