/*
 * Drives three mark previews, for a table point, a coordinate point and a balloon, through the
 * same sequence of feedback calls. After each call the mark held by the preview is turned into
 * text by describe and compared with the expected string. The running numbers are shared state
 * reached through markNumbers(), so each case sets them again before it makes its preview.
 */
#include "drafting/marks_points/mark_previews.h"

#include "annotation/coord_table_point.h"
#include "annotation/posnum.h"
#include "database/mark_numbers.h"
#include "elements/coord_point.h"
#include "support/preview_display.h"
#include "settings/settings.h"
#include "support/test_drawing.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// The drawing is opened after the feedback base is set up and closed before that base is torn
// down, so it lives wholly within it.
class MarkPreviewTest : public FeedbackTest, public C_test_drawing
{
protected:
    void SetUp() override
    {
        FeedbackTest::SetUp();
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        FeedbackTest::TearDown();
    }
};

// A null mark fails every cast and gives "none", as does a mark of another type. %g drops trailing
// zeros, so 10.0 reads as "10".
std::string describe(const C_geometric *mark)
{
    char text[160] = "none";
    if (auto *point = dynamic_cast<const C_coord_table_point *>(mark))
        std::snprintf(text, sizeof text, "table point %d/%d at %g %g, label %g %g",
                      point->getNumber(), point->getTableNumber(), point->getPoint().x,
                      point->getPoint().y, point->getLabelPoint().x, point->getLabelPoint().y);
    else if (auto *point = dynamic_cast<const C_coord_point *>(mark))
        std::snprintf(text, sizeof text, "coordinate point %d at %g %g", point->getNumber(),
                      point->getPosition().x, point->getPosition().y);
    else if (auto *balloon = dynamic_cast<const C_posnum *>(mark))
        std::snprintf(text, sizeof text, "balloon %d from %g %g, circle %d, %s",
                      balloon->getNumber(), balloon->getLeader().p1.x, balloon->getLeader().p1.y,
                      balloon->getCircle(),
                      balloon->getReference() ? "naming an element" : "naming none");
    return text;
}

// Each move shows the mark a click would make, with the running numbers as they stand then; the
// mark is drawn as an echo and never enters the drawing. A call that only takes the preview away
// makes no new mark.
TEST_F(MarkPreviewTest, EachMoveShowsTheMarkWithTheCurrentNumbers)
{
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<C_mark_preview>()> make;
        std::string first;
        std::string second;
    };
    // With next number 7 and current number 2 the table point reads 7/2, while the coordinate
    // point shows the current number, 2.
    const Case cases[] = {
        {"table point", [] { return std::make_unique<C_coord_table_point_feedback>(); },
         "table point 7/2 at 10 10, label 30 40", "table point 8/3 at 10 10, label 50 60"},
        {"coordinate point", [] { return std::make_unique<C_coord_point_feedback>(); },
         "coordinate point 2 at 30 40", "coordinate point 3 at 50 60"},
        {"balloon", [] { return std::make_unique<C_posnum_feedback>(); },
         "balloon 5 from 10 10, circle 1, naming none",
         "balloon 6 from 10 10, circle 1, naming none"},
    };
    settings().setPosnumCircle(1);
    C_asm_data data;
    // The point already given: the table point sits on it and the balloon's leader starts there,
    // but the coordinate point follows the cursor instead.
    data.pushPoint(C_point(10, 10));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_mark_numbers &numbers = markNumbers();
        numbers.nextCoordTableNumber = 7;
        numbers.currentCoordTableNumber = 2;
        numbers.nextPosnumNumber = 5;
        display.lines.clear();
        display.drawn.clear();
        display.arcs.clear();
        std::unique_ptr<C_mark_preview> preview = c.make();
        EXPECT_EQ(preview->getMark(), nullptr);
        // Removal is requested although nothing has been shown yet, so a preview must cope with
        // having no earlier mark.
        preview->feedback(&data, C_point(30, 40), feedbackRemove | feedbackDraw);
        EXPECT_EQ(describe(preview->getMark()), c.first);
        EXPECT_FALSE(blank());
        // The numbers change under a living preview; one that kept those of its first move would
        // still show 7/2.
        numbers.nextCoordTableNumber = 8;
        numbers.currentCoordTableNumber = 3;
        numbers.nextPosnumNumber = 6;
        preview->feedback(&data, C_point(50, 60), feedbackRemove | feedbackDraw);
        EXPECT_EQ(describe(preview->getMark()), c.second);
        // Without the draw flag the cursor at 70, 80 is ignored, and the mark from 50, 60 is kept,
        // not reset to null.
        preview->feedback(&data, C_point(70, 80), feedbackRemove);
        EXPECT_EQ(describe(preview->getMark()), c.second);
        // Nothing here adds an element, so the count stays the same through all cases, which share
        // one drawing.
        EXPECT_EQ(database->countElements(), 1);
        // Showing a mark must not use up a number: both stay as set before the second move.
        EXPECT_EQ(numbers.nextCoordTableNumber, 8);
        EXPECT_EQ(numbers.nextPosnumNumber, 6);
    }
}

} // namespace
