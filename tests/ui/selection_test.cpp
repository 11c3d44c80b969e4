#include "annotation/text.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SelectionTest : public StartedProgramTest
{
protected:
    C_canvas *canvas() { return frame().getCanvas(); }
    // A line between two pixels of the canvas, added to the drawing.
    CLINE *addLine(int x1, int y1, int x2, int y2)
    {
        auto *line = new CLINE(canvas()->pixelToWorld(x1, y1), canvas()->pixelToWorld(x2, y2));
        currentDatabase()->add(line);
        return line;
    }
    void click(C_picture *entry)
    {
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
    // The window entry, then the corners (150, 150) and (320, 300).
    void selectByWindow()
    {
        click(mainEntry(20, 17));
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(150, 150));
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(320, 300));
    }
};

// The window entry, then two corners around two lines: both are selected and drawn so.
TEST_F(SelectionTest, TheWindowEntryAndTwoCornersSelectTheLinesInside)
{
    CLINE *first = addLine(200, 200, 260, 220);
    CLINE *second = addLine(220, 260, 280, 240);
    CLINE *outside = addLine(400, 200, 450, 220);
    selectByWindow();

    EXPECT_TRUE(shell->messages.empty());
    std::vector<C_geometric *> selected = elementsOf(currentDatabase()->getTmpList());
    std::sort(selected.begin(), selected.end());
    std::vector<C_geometric *> expected{first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    EXPECT_TRUE(first->isInList());
    EXPECT_FALSE(outside->isInList());
}

// Two lines selected by window are deleted through the menu after the question and come back
// with undo; a "no" deletes nothing, and a line on a locked layer stays with message 658.
TEST_F(SelectionTest, TheSelectionIsDeletedThroughTheMenuAndUndoBringsItBack)
{
    CLINE *first = addLine(200, 200, 260, 220);
    CLINE *second = addLine(220, 260, 280, 240);
    CLINE *locked = addLine(200, 280, 280, 280);
    locked->setLayer(7);
    settings().getLayerTable().setState(7, C_layer_table::displayOnly);
    selectByWindow();
    // The window takes the editable lines; the locked one joins the selection by hand.
    ASSERT_EQ(currentDatabase()->getTmpList().count(), 2);
    currentDatabase()->addToTmpList(locked);

    shell->no();
    click(mainEntry(32, 0));
    EXPECT_TRUE(first->isLinked() && second->isLinked());
    EXPECT_EQ(currentDatabase()->getTmpList().count(), 3);

    shell->yes();
    click(mainEntry(32, 0));
    EXPECT_TRUE(currentDatabase()->isErased(first));
    EXPECT_TRUE(currentDatabase()->isErased(second));
    EXPECT_TRUE(locked->isLinked());
    ASSERT_FALSE(shell->messages.empty());
    EXPECT_EQ(shell->messages.back(), C_message(658).getText());

    // The undo reads the drawing back as it was before the delete: its three lines again.
    click(mainEntry(71, 0));
    EXPECT_EQ(currentDatabase()->countElements(), 1 + 3);
    EXPECT_EQ(shell->unanswered(), 0u);
}

// The cut at a window from the editing menu: two corners clicked on the canvas around the right
// half of a circle cut it after the question, and only the arc inside is selected.
TEST_F(SelectionTest, TheCutAtAWindowSelectsTheArcInside)
{
    const C_point centre = canvas()->pixelToWorld(250, 250);
    auto *circle = new CARC(centre, centre.distance(canvas()->pixelToWorld(300, 250)));
    currentDatabase()->add(circle);
    shell->yes();
    openFurtherMenu("bearb");
    click(furtherEntry(20, 81));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(270, 150));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(400, 350));

    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_FALSE(circle->isLinked());
    const std::vector<C_geometric *> selected = elementsOf(currentDatabase()->getTmpList());
    ASSERT_EQ(selected.size(), 1u);
    ASSERT_EQ(selected[0]->type(), CARC::typeCode);
    C_point middle;
    selected[0]->significantPoint(middle);
    EXPECT_GT(middle.x, canvas()->pixelToWorld(270, 250).x);
    int arcs = 0;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        arcs += element->type() == CARC::typeCode;
    EXPECT_EQ(arcs, 2);
}

// The selected texts go through the editing menu after the question; the selected line stays
// selected and in the drawing.
TEST_F(SelectionTest, TheSelectedTextsAreDeletedThroughTheMenuAndTheRestStaysSelected)
{
    CLINE *line = addLine(200, 200, 260, 220);
    auto *text = new C_text(canvas()->pixelToWorld(220, 260));
    text->setText("Welle");
    currentDatabase()->add(text);
    currentDatabase()->addToTmpList(line);
    currentDatabase()->addToTmpList(text);
    openFurtherMenu("bearb");
    shell->yes();
    click(furtherEntry(128, 0));

    EXPECT_TRUE(currentDatabase()->isErased(text));
    EXPECT_TRUE(line->isLinked());
    EXPECT_EQ(elementsOf(currentDatabase()->getTmpList()), std::vector<C_geometric *>{line});
    EXPECT_EQ(shell->unanswered(), 0u);
}

} // namespace
