#include "drafting/trims/trim_previews.h"

#include "drafting/trims/trim_steps.h"
#include "elements/arc.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "support/preview_display.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;
constexpr unsigned char removeAndDraw = feedbackRemove | feedbackDraw;

class TrimPreviewTest : public FeedbackTest, public C_test_drawing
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

    template <class Element> Element *add(Element *element)
    {
        database->add(element);
        return element;
    }
    // The element picked at the point, as the trim's first state leaves the input.
    void pick(C_geometric *element, const C_point &at)
    {
        data.clear();
        data.appendElement(element);
        data.pushPoint(at);
    }
    // Whether the line was drawn normally (mode 0) since the display was last emptied.
    bool drawnNormally(const CLINE *line) const
    {
        return std::any_of(display.drawn.begin(), display.drawn.end(), [&](const auto &d) {
            return d.mode == 0 && d.line.p1 == line->getGeometry().p1 &&
                   d.line.p2 == line->getGeometry().p2;
        });
    }

    C_asm_data data;
    // Goes after the drawing and the display: what it draws again on going is not looked at.
    C_trim_feedback preview;
};

TEST_F(TrimPreviewTest, LineRunsFromTheCursorsFootToTheEndAwayFromThePick)
{
    CLINE *line = add(new CLINE(C_point(0, 0), C_point(40, 0)));
    pick(line, {35, 1});
    preview.feedback(&data, {20, 5}, removeAndDraw);
    expectSegments(display.drawn, {{C_point(0, 0), C_point(20, 0)}});
    EXPECT_EQ(surfaceState().echoMode, 1);

    // Picked near the other end, the preview flips; beyond the end it lengthens the line.
    display.drawn.clear();
    pick(line, {5, 1});
    preview.feedback(&data, {50, 5}, removeAndDraw);
    expectSegments(display.drawn, {{C_point(50, 0), C_point(40, 0)}});
    EXPECT_EQ(line->getGeometry().p1, C_point(0, 0)) << "the element itself stays";
    EXPECT_EQ(line->getGeometry().p2, C_point(40, 0));
}

TEST_F(TrimPreviewTest, ArcMovesTheEndNearerThePickTowardsTheCursor)
{
    CARC *arc = add(new CARC(C_arc_geometry(C_point(0, 0), 10, 0, pi)));
    pick(arc, {10, 0.5});
    preview.feedback(&data, {10, 10 * std::sqrt(3.0)}, removeAndDraw);
    ASSERT_EQ(display.arcs.size(), 1u);
    EXPECT_NEAR(display.arcs[0].start, pi / 3, 1e-9);
    EXPECT_NEAR(display.arcs[0].span, 2 * pi / 3, 1e-9);
    EXPECT_NEAR(preview.getArc().start, pi / 3, 1e-9);
}

TEST_F(TrimPreviewTest, AnElementWithoutPreviewLeavesTheEarlierOneStanding)
{
    CLINE *line = add(new CLINE(C_point(0, 0), C_point(40, 0)));
    auto *fillet = add(new CFILLET());
    fillet->setGeometry(C_arc_geometry(C_point(0, 50), 5, 0, pi / 2));
    pick(line, {35, 0});
    preview.feedback(&data, {20, 5}, removeAndDraw);
    display.drawn.clear();
    pick(fillet, {5, 50});
    preview.feedback(&data, {0, 60}, removeAndDraw);
    EXPECT_EQ(surfaceState().echoMode, 1);
    EXPECT_TRUE(display.arcs.empty());
}

// The trim's first step took the element off the screen: letting it go draws it again, unless
// the trim marked it as trimmed (and drew it itself); the mark then goes.
TEST_F(TrimPreviewTest, LettingGoUnmarksATrimmedElementAndRedrawsAnother)
{
    CLINE *trimmed = add(new CLINE(C_point(0, 0), C_point(40, 0)));
    CLINE *untouched = add(new CLINE(C_point(0, 10), C_point(40, 10)));
    {
        C_trim_feedback preview;
        pick(trimmed, {35, 0});
        preview.feedback(&data, {20, 5}, removeAndDraw);
        trimmed->setName(C_string(trimmedMark));
        display.drawn.clear();

        pick(untouched, {35, 10});
        preview.feedback(&data, {20, 15}, removeAndDraw);
        EXPECT_TRUE(trimmed->getName() == "");
        EXPECT_FALSE(drawnNormally(trimmed));
        display.drawn.clear();
    }
    EXPECT_TRUE(drawnNormally(untouched));
    EXPECT_EQ(surfaceState().newEcho, 0);

    // An element destroyed while it is previewed is forgotten.
    {
        C_trim_feedback preview;
        pick(trimmed, {35, 0});
        preview.feedback(&data, {20, 5}, removeAndDraw);
        data.clear();
        closeDrawing();
    }
}

} // namespace
