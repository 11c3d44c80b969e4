#include "modules/math/math_module.h"
#include "database/database.h"
#include "elements/line.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int commandLauncher = 20;
constexpr int markOuterContour = 142;
constexpr int takeHatchPattern = 150;

// The contour marking and hatch pattern commands, started from their entries of the menu
// "system".
class MarkingMenuTest : public StartedProgramTest
{
protected:
    void TearDown() override
    {
        setShatchPattern(nullptr);
        StartedProgramTest::TearDown();
    }
    // Opens the menu "system" the way a user does and clicks the entry of the command.
    void startFromSystemMenu(int command)
    {
        openNestedMenu("extra", "datei");
        openFromFurtherMenu("system");
        C_picture *entry = furtherEntry(commandLauncher, command);
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
};

// The user opens the menu "system", chooses the outer contour entry and clicks a side of a
// rectangle: the rectangle's contour is marked for the section properties and the drawing keeps
// its four sides.
TEST_F(MarkingMenuTest, AClickedRectangleIsMarkedAsOuterContourFromTheSystemMenu)
{
    const C_point corners[] = {canvas()->pixelToWorld(150, 300), canvas()->pixelToWorld(350, 300),
                               canvas()->pixelToWorld(350, 150), canvas()->pixelToWorld(150, 150)};
    for (int i = 0; i < 4; ++i)
        currentDatabase()->add(new CLINE(corners[i], corners[(i + 1) % 4]));
    const int count = currentDatabase()->countElements();
    startFromSystemMenu(markOuterContour);
    clickCanvas(250, 300);

    ASSERT_NE(mathModule(), nullptr);
    const C_element_list &marks = mathModule()->getNewMarks();
    ASSERT_EQ(marks.count(), 1);
    C_tlist_iterator<C_geometric> marked(marks);
    C_geometric *contour = marked.next();
    EXPECT_STREQ(contour->getNameText(), "CONTOUR_+");
    C_box box;
    contour->getBox(box);
    EXPECT_NEAR(box.min.x, corners[0].x, 1e-9);
    EXPECT_NEAR(box.max.y, corners[2].y, 1e-9);
    EXPECT_EQ(currentDatabase()->countElements(), count);
    EXPECT_TRUE(shell->messages.empty());
}

// The user opens the menu "system", chooses the hatch pattern entry and clicks a line: a copy
// of the line becomes the pattern, and the line stays in the drawing.
TEST_F(MarkingMenuTest, AClickedLineBecomesThePatternFromTheSystemMenu)
{
    auto *line = new CLINE(canvas()->pixelToWorld(150, 200), canvas()->pixelToWorld(350, 200));
    currentDatabase()->add(line);
    const int count = currentDatabase()->countElements();
    startFromSystemMenu(takeHatchPattern);
    clickCanvas(250, 200);

    C_geometric *pattern = shatchPattern();
    ASSERT_NE(pattern, nullptr);
    EXPECT_NE(pattern, line);
    ASSERT_EQ(pattern->type(), CLINE::typeCode);
    const C_line_geometry &copy = static_cast<CLINE *>(pattern)->getGeometry();
    EXPECT_EQ(copy.p1, line->getGeometry().p1);
    EXPECT_EQ(copy.p2, line->getGeometry().p2);
    EXPECT_EQ(currentDatabase()->countElements(), count);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
