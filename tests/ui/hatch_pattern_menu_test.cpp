#include "database/database.h"
#include "elements/line.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int commandLauncher = 20;
constexpr int takeHatchPattern = 150;

class HatchPatternMenuTest : public StartedProgramTest
{
protected:
    void TearDown() override
    {
        setShatchPattern(nullptr);
        StartedProgramTest::TearDown();
    }
};

// The user opens the menu "system", chooses the hatch pattern entry and clicks a line: a copy
// of the line becomes the pattern, and the line stays in the drawing.
TEST_F(HatchPatternMenuTest, AClickedLineBecomesThePatternFromTheSystemMenu)
{
    auto *line = new CLINE(canvas()->pixelToWorld(150, 200), canvas()->pixelToWorld(350, 200));
    currentDatabase()->add(line);
    const int count = currentDatabase()->countElements();
    openNestedMenu("extra", "datei");
    openFromFurtherMenu("system");
    C_picture *entry = furtherEntry(commandLauncher, takeHatchPattern);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    handleEvents();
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
