#include "controller/function_table.h"
#include "settings/settings.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class CoordinateEntryTest : public StartedProgramTest
{
protected:
    C_point click(const QPoint &pixel)
    {
        QTest::mouseMove(canvas(), pixel);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel);
        return canvas()->pixelToWorld(pixel.x(), pixel.y());
    }
    // The coordinate typed on the canvas as a user does: the entry letter, then the value's
    // first key, which opens the input dialog that takes the whole value.
    void typeCoordinate(char letter, const char *value)
    {
        QTest::keyClick(canvas(), letter, {}, keyDelay);
        typeValue(value[0], value);
    }
    // The value's dialog opened with the key, left holding the answer.
    void typeValue(char key, const char *answer)
    {
        shell->answer(answer);
        QTest::keyClick(canvas(), key, {}, keyDelay);
    }
};

// A line from a clicked point to the end given by a typed angle about the zero point and a click:
// while the angle is held, the pointer runs on the line through the zero point, where the click
// puts the end.
TEST_F(CoordinateEntryTest, AHeldAngleAboutTheZeroPointGuidesThePointerThroughTheZeroPoint)
{
    settings().setOriginPoint(canvas()->pixelToWorld(200, 200));
    const C_point zero = settings().getOrigin();
    C_picture *entry = mainEntry(20, 2);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    const C_point start = click(QPoint(100, 250));

    typeCoordinate('W', "90");
    QTest::mouseMove(canvas(), QPoint(230, 120));
    EXPECT_NEAR(program->getController().getCursor().x, zero.x, 1e-9);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(230, 120));

    const std::vector<C_line_geometry> drawn = drawnLines();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].p2, start);
    EXPECT_NEAR(drawn[0].p1.x, zero.x, 1e-9);
    EXPECT_GT(drawn[0].p1.y, zero.y);
    EXPECT_TRUE(shell->messages.empty());
}

// The letter that chose a coordinate, typed again in that coordinate's dialog, is read past;
// alone it leaves the dialog to be asked again, and no formula error comes up.
TEST_F(CoordinateEntryTest, TheLetterOfTheAskedCoordinateInItsDialogIsNoFormulaError)
{
    const C_point zero = settings().getOrigin();
    C_picture *entry = mainEntry(20, 2);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    typeCoordinate('X', "50");
    typeCoordinate('Y', "40");

    QTest::keyClick(canvas(), 'X', {}, keyDelay);
    typeValue('1', "x 110");
    typeValue('9', "Y");
    typeValue('9', "Y90");

    EXPECT_TRUE(shell->messages.empty());
    const std::vector<C_line_geometry> drawn = drawnLines();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].p2, zero + C_point(50, 40));
    EXPECT_EQ(drawn[0].p1, zero + C_point(110, 90));
    const size_t asked = shell->questions.size();
    ASSERT_GE(asked, 2u);
    EXPECT_EQ(shell->questions[asked - 1], shell->questions[asked - 2]);
}

} // namespace
