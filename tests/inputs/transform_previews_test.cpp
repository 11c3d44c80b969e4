#include "inputs/transform_previews.h"

#include "inputs/selection_box.h"
#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "support/preview_display.h"
#include "settings/settings.h"
#include "support/point_checks.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

class TransformPreviewTest : public FeedbackTest, public C_test_drawing
{
protected:
    void SetUp() override
    {
        FeedbackTest::SetUp();
        newDrawing();
    }
    void TearDown() override
    {
        database->getTmpList().clear();
        closeDrawing();
        selectionBox() = C_box();
        FeedbackTest::TearDown();
    }

    // n selected lines, each 10 long, one above the other.
    void selectLines(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto *line = new CLINE(C_point(0, i), C_point(10, i));
            database->add(line);
            database->getTmpList().append(line);
            line->putInList();
        }
    }
    // The move preview from the base point (0, 0) to the cursor.
    int segmentsDrawnAt(C_transform_preview &preview, C_point cursor)
    {
        display.drawn.clear();
        display.lines.clear();
        preview.feedback(&data, cursor, feedbackRemove | feedbackDraw);
        return static_cast<int>(display.drawn.size());
    }
    int repaints() const
    {
        return static_cast<int>(std::count(display.lines.begin(), display.lines.end(), "repaint"));
    }

    C_asm_data data;
};

// Up to 120 elements the copy is drawn at every motion; above, the picture is drawn once and
// then only carried, until the view changes.
TEST_F(TransformPreviewTest, LargeSelectionsAreDraggedAsOnePicture)
{
    settings().setDragPreview(1);
    data.pushPoint(C_point(0, 0));
    {
        selectLines(120);
        C_move_selection_feedback preview;
        EXPECT_EQ(segmentsDrawnAt(preview, C_point(5, 5)), 120);
        EXPECT_EQ(segmentsDrawnAt(preview, C_point(6, 6)), 120);
        EXPECT_EQ(display.drawn.back().line.p1, C_point(6, 125));
        EXPECT_EQ(surfaceState().echoMode, 1);
    }
    selectLines(1);
    C_move_selection_feedback preview;
    EXPECT_EQ(segmentsDrawnAt(preview, C_point(5, 5)), 121);
    EXPECT_EQ(surfaceState().echoMode, 2);
    EXPECT_EQ(segmentsDrawnAt(preview, C_point(7, 9)), 0);
    EXPECT_EQ(repaints(), 1);
    EXPECT_EQ(display.echoPosition - display.echoOrigin, C_point(2, 4));
    // A zoom makes the view fresh: the picture is drawn again.
    surfaceState().previewFresh = 1;
    EXPECT_EQ(segmentsDrawnAt(preview, C_point(7, 9)), 121);
}

TEST_F(TransformPreviewTest, AnEmptySelectionShowsNothing)
{
    settings().setDragPreview(1);
    data.pushPoint(C_point(0, 0));
    C_move_selection_feedback preview;
    segmentsDrawnAt(preview, C_point(5, 5));
    EXPECT_TRUE(blank());
}

// Without the element preview the selection's box follows the cursor, with the line near its
// bottom edge and the thirds.
TEST_F(TransformPreviewTest, WithoutElementPreviewTheBoxMoves)
{
    settings().setDragPreview(0);
    selectLines(31);
    selectionBox() = C_box(0, 0, 30, 30);
    data.pushPoint(C_point(0, 0));
    C_move_selection_feedback preview;
    EXPECT_EQ(segmentsDrawnAt(preview, C_point(10, 5)), 0);
    std::vector<std::string> outline(display.lines.begin() + 1, display.lines.begin() + 6);
    EXPECT_EQ(outline, (std::vector<std::string>{"moveTo 10 5", "lineTo 10 35",
                                                 "lineTo 40 35", "lineTo 40 5",
                                                 "lineTo 10 5"}));
    EXPECT_EQ(display.lines[6], "moveTo 10 6.5");
    EXPECT_EQ(display.lines[7], "lineTo 40 6.5");
}

// The rotation turns the selection about point 1 from the direction of point 0 to the cursor.
TEST_F(TransformPreviewTest, RotationTurnsAboutTheCentre)
{
    settings().setDragPreview(1);
    selectLines(1);
    data.pushPoint(C_point(0, 0));
    data.pushPoint(C_point(10, 0));
    C_rotate_selection_feedback preview;
    ASSERT_EQ(segmentsDrawnAt(preview, C_point(0, 5)), 1);
    expectNear(display.drawn[0].line.p1, C_point(0, 0));
    expectNear(display.drawn[0].line.p2, C_point(0, 10));
}

// The group loaded for placing: n lines, each 10 long from the origin's column, one above the
// other. The fixture gives it back.
class PlacePreviewTest : public TransformPreviewTest
{
protected:
    void TearDown() override
    {
        setPlacementCopy(nullptr);
        TransformPreviewTest::TearDown();
    }
    void loadGroupOfLines(int n)
    {
        group = std::make_unique<C_group>();
        for (int i = 0; i < n; ++i)
            (new CLINE(C_point(0, i), C_point(10, i)))->link(group.get());
        setPlacementCopy(group.get());
    }

    std::unique_ptr<C_group> group;
};

// The group follows the cursor with its origin, then turns about the insertion point towards
// the cursor; the group itself stays as it was loaded.
TEST_F(PlacePreviewTest, TheGroupIsCarriedToTheCursorAndTurnedAboutTheInsertionPoint)
{
    settings().setDragPreview(1);
    loadGroupOfLines(1);
    {
        C_place_feedback preview;
        ASSERT_EQ(segmentsDrawnAt(preview, C_point(5, 5)), 1);
        expectNear(display.drawn[0].line.p1, C_point(5, 5));
        expectNear(display.drawn[0].line.p2, C_point(15, 5));
    }
    data.pushPoint(C_point(5, 5));
    {
        C_rotate_feedback preview;
        ASSERT_EQ(segmentsDrawnAt(preview, C_point(5, 20)), 1);
        expectNear(display.drawn[0].line.p1, C_point(5, 5));
        expectNear(display.drawn[0].line.p2, C_point(5, 15));
    }
    C_group_iterator members(group.get());
    C_geometric *line = members.next();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(static_cast<CLINE *>(line)->getGeometry().p2, C_point(10, 0));
    EXPECT_EQ(members.next(), nullptr);
}

// Without the element preview, or for a group read from as many element records as the
// symbol-box limit, the group's box is carried instead; without a group nothing stands for it
// but the selection box.
TEST_F(PlacePreviewTest, ALargeGroupOrNoElementPreviewShowsTheBox)
{
    struct Case
    {
        int dragPreview;
        int symbolBoxLimit;
    };
    for (const Case c : {Case{0, 200}, Case{1, 0}}) {
        settings().setDragPreview(c.dragPreview);
        settings().setSymbolBoxLimit(c.symbolBoxLimit);
        loadGroupOfLines(31);
        C_place_feedback preview;
        EXPECT_EQ(segmentsDrawnAt(preview, C_point(10, 5)), 0);
        ASSERT_GE(display.lines.size(), 6u);
        const std::vector<std::string> outline(display.lines.begin() + 1,
                                               display.lines.begin() + 6);
        EXPECT_EQ(outline, (std::vector<std::string>{"moveTo 10 5", "lineTo 10 35",
                                                     "lineTo 20 35", "lineTo 20 5",
                                                     "lineTo 10 5"}))
            << c.dragPreview << " " << c.symbolBoxLimit;
    }
}

// A group of more than 120 elements is drawn once into a picture, at the lower left corner of
// the window; the picture is then only carried to the cursor, and turned towards it.
TEST_F(PlacePreviewTest, ALargeGroupIsDraggedAsAPictureFromTheWindowCorner)
{
    settings().setDragPreview(1);
    display.window = C_box(-100, -50, 100, 50);
    loadGroupOfLines(121);
    C_place_feedback place;
    EXPECT_EQ(segmentsDrawnAt(place, C_point(5, 5)), 121);
    EXPECT_EQ(display.drawn.front().line.p1, C_point(-100, -50));
    EXPECT_EQ(display.echoOrigin, C_point(-100, -50));
    EXPECT_EQ(display.echoPosition, C_point(5, 5));
    EXPECT_EQ(segmentsDrawnAt(place, C_point(7, 9)), 0);
    EXPECT_EQ(repaints(), 1);
    EXPECT_EQ(display.echoPosition, C_point(7, 9));

    data.pushPoint(C_point(7, 9));
    C_rotate_feedback rotate;
    EXPECT_EQ(segmentsDrawnAt(rotate, C_point(7, 20)), 121);
    EXPECT_EQ(segmentsDrawnAt(rotate, C_point(0, 9)), 0);
    EXPECT_EQ(display.echoOrigin, C_point(-100, -50));
    EXPECT_EQ(display.echoPosition, C_point(7, 9));
    EXPECT_NEAR(display.echoAngle, std::numbers::pi, 1e-12);
}

} // namespace
