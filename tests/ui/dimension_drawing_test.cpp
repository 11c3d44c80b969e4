#include "database/database.h"
#include "database/group.h"
#include "dimension/dimension.h"
#include "inputs/coord_entry.h"
#include "settings/settings.h"
#include "support/image_pixels.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A user dimensions a plate of 120 x 80 with a hole: the plate and the hole are drawn from the
// main menu with typed sizes, the dimensions from the dimensioning menu by clicks on the corners
// and the hole's centre (middle button: the nearest end point or centre).
class DimensionDrawingTest : public StartedProgramTest
{
protected:
    static constexpr int keyDelay = 30;

    void SetUp() override
    {
        StartedProgramTest::SetUp();
        lowerLeft = canvas()->pixelToWorld(150, 350);
        drawPlateWithHole();
    }

    // The point of the plate at (x, y) user units from its lower left corner, and its pixel.
    C_point plate(double x, double y) const
    {
        return lowerLeft + C_point(typedLength(x), typedLength(y));
    }
    QPoint pixel(double x, double y) { return canvas()->worldToPixel(plate(x, y)); }

    void click(Qt::MouseButton button, QPoint at)
    {
        QTest::mouseMove(canvas(), at);
        QTest::mouseClick(canvas(), button, {}, at);
    }
    // Keys typed on the drawing area one after the other; each digit that starts a value opens
    // the value's question, which the script answers with the whole value.
    void type(const std::string &keys)
    {
        for (char key : keys)
            QTest::keyClick(canvas(), key, {}, keyDelay);
    }
    void clickEntry(int module, int command)
    {
        C_picture *entry = mainEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << " " << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }

    // The rectangle from its first corner and the opposite corner typed relative to it; the
    // circle from its centre, typed relative to that corner, and the typed radius.
    void drawPlateWithHole()
    {
        clickEntry(20, 4);
        click(Qt::LeftButton, QPoint(150, 350));
        shell->answer("120");
        shell->answer("80");
        type("x18");
        clickEntry(20, 5);
        shell->answer("-90");
        shell->answer("-40");
        shell->answer("8");
        type("x--8");
        ASSERT_EQ(shell->unanswered(), 0u);
    }

    // The dimensions of the drawing, oldest first.
    static std::vector<CDIMENSION *> dimensions()
    {
        std::vector<CDIMENSION *> found;
        C_group_iterator members(currentDatabase()->getRootGroup());
        while (C_geometric *element = members.next())
            if (element->type() == CDIMENSION::typeCode)
                found.push_back(static_cast<CDIMENSION *>(element));
        return found;
    }
    static std::vector<std::string> valueTexts()
    {
        std::vector<std::string> texts;
        for (CDIMENSION *dimension : dimensions())
            texts.push_back(dimension->getRecord().text.c_str());
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    int drawnPixels()
    {
        return pixelsOtherThan(canvas()->backBuffer(), program->getWindow().colours().background);
    }

    C_point lowerLeft;
};

// Two single dimensions of the plate's sides: each bound to the corners it measures.
TEST_F(DimensionDrawingTest, TwoPointsAndThePositionMakeADimensionOfTheSideThatDraws)
{
    const int before = drawnPixels();
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 41));
    click(Qt::MiddleButton, pixel(0, 0));
    click(Qt::MiddleButton, pixel(120, 0));
    QTest::mouseMove(canvas(), pixel(60, -15));
    click(Qt::LeftButton, pixel(60, -15));
    click(Qt::MiddleButton, pixel(120, 0));
    click(Qt::MiddleButton, pixel(120, 80));
    click(Qt::LeftButton, pixel(135, 40));

    EXPECT_EQ(valueTexts(), (std::vector<std::string>{"120", "80"}));
    for (CDIMENSION *dimension : dimensions()) {
        EXPECT_NE(dimension->getRecord().of1, 0);
        EXPECT_NE(dimension->getRecord().of2, 0);
    }
    EXPECT_GT(drawnPixels(), before);
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];
}

// A horizontal chain from the left side over the hole's centre to the right side; leaving the
// command marks the chain's last dimension as its end.
TEST_F(DimensionDrawingTest, EveryFurtherPointOfAChainAddsTheNextDimension)
{
    settings().getDimStyle()->hv = 1;
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 57));
    click(Qt::MiddleButton, pixel(0, 0));
    click(Qt::MiddleButton, pixel(30, 40));
    click(Qt::LeftButton, pixel(15, -15));
    click(Qt::MiddleButton, pixel(120, 0));
    EXPECT_EQ(valueTexts(), (std::vector<std::string>{"30", "90"}));

    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 41));
    const std::vector<CDIMENSION *> chain = dimensions();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->getNc() & 0x22, 0x02);
    EXPECT_EQ(chain[1]->getNc() & 0x23, 0x23);
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];
}

// A baseline group from the left side: a point beyond the group's first dimension takes its
// place, so the first measures the whole width and the new one the hole's distance. "Letztes
// Element löschen" takes the last dimension away again.
TEST_F(DimensionDrawingTest, ABaselineGroupMeasuresFromOneReferenceAndUndoTakesTheLastAway)
{
    settings().getDimStyle()->hv = 1;
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 58));
    click(Qt::MiddleButton, pixel(0, 0));
    click(Qt::MiddleButton, pixel(30, 40));
    click(Qt::LeftButton, pixel(15, -15));
    ASSERT_EQ(valueTexts(), (std::vector<std::string>{"30"}));
    CDIMENSION *first = dimensions()[0];
    click(Qt::MiddleButton, pixel(120, 0));
    EXPECT_EQ(valueTexts(), (std::vector<std::string>{"120", "30"}));
    EXPECT_EQ(std::string(first->getRecord().text.c_str()), "120");
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];

    clickEntry(64, 0);
    ASSERT_EQ(dimensions().size(), 1u);
    EXPECT_EQ(dimensions()[0], first);
}

} // namespace
