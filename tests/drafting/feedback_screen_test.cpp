#include "inputs/line_previews.h"
#include "controller/asm_data.h"
#include "support/screen_fixture.h"

#include <gtest/gtest.h>

namespace {

class FeedbackScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        setMainDisplay(surface.get());
    }
    void TearDown() override
    {
        setMainDisplay(nullptr);
        ScreenTest::TearDown();
    }

    QColor shownAt(int x, int y) { return surface->grab().toImage().pixelColor(x, y); }
};

// The rubber line is painted over the drawing, follows the pointer by replacing itself, and is
// gone at the next repaint once its feedback took it away; the drawing's image never holds it.
TEST_F(FeedbackScreenTest, ARubberLineIsShownUntilItsFeedbackTakesItAway)
{
    C_asm_data data;
    data.pushPoint({10, 80});
    C_line_feedback feedback;

    feedback.feedback(&data, C_point(190, 80), feedbackDraw);
    EXPECT_EQ(shownAt(100, 20), colours().screenEcho);

    feedback.feedback(&data, C_point(10, 30), 3);
    EXPECT_EQ(shownAt(100, 20), background());
    EXPECT_EQ(shownAt(10, 50), colours().screenEcho);

    feedback.feedback(&data, C_point(10, 30), feedbackRemove);
    EXPECT_EQ(countOthers(surface->grab().toImage(), background()), 0);
    EXPECT_EQ(countOthers(surface->backBuffer(), background()), 0);
}

// Drawing the elements goes on while a rubber band is up; the band keeps the echo colour.
TEST_F(FeedbackScreenTest, ARubberLineKeepsItsColourWhileElementsAreDrawn)
{
    C_asm_data data;
    data.pushPoint({10, 80});
    C_line_feedback feedback;
    feedback.feedback(&data, C_point(190, 80), feedbackDraw);

    C_pen_record red;
    red.colour = 1;
    red.pen = 1;
    surface->segment(C_line_geometry(C_point(10, 10), C_point(190, 10)), red, 0);
    EXPECT_EQ(shownAt(100, 20), colours().screenEcho);
}

} // namespace
