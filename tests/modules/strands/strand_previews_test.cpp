#include "modules/strands/strand_previews.h"

#include "modules/strands/profile.h"
#include "database/group.h"
#include "elements/line.h"
#include "support/preview_display.h"
#include "profile_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

class StrandPreviewsTest : public ProfileTest
{
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        setMainDisplay(&display);
    }
    void TearDown() override
    {
        setMainDisplay(nullptr);
        ProfileTest::TearDown();
    }

    void collectPoints(std::initializer_list<C_point> points)
    {
        for (const C_point &p : points)
            data.pushPoint(p);
    }

    // Where a previewed straight piece ends: the end of its third outline line.
    static C_point straightEnd(const C_geometric *piece)
    {
        C_group_iterator lines(const_cast<C_geometric *>(piece)->asGroup());
        lines.next();
        lines.next();
        auto *third = dynamic_cast<CLINE *>(lines.next());
        return third ? third->getGeometry().p2 : C_point(1e9, 1e9);
    }

    static int memberCount(const C_geometric *group)
    {
        int count = 0;
        C_group_iterator members(const_cast<C_geometric *>(group)->asGroup());
        while (members.next())
            ++count;
        return count;
    }

    C_asm_data data;
    C_preview_display display;
};

TEST_F(StrandPreviewsTest, WithoutAProfileThePreviewsDrawAndKeepNothing)
{
    collectPoints({{0, 0}});
    C_profile_feedback preview;
    preview.feedback(&data, {50, 0}, feedbackRemove | feedbackDraw);
    preview.feedback(&data, {60, 0}, feedbackRemove | feedbackDraw);
    EXPECT_EQ(preview.getPreview(), nullptr);
    EXPECT_TRUE(display.drawn.empty());
    // The missing file is told once, not at every move.
    EXPECT_EQ(shell.messages.size(), 1u);
}

// In a rotated coordinate system the placed piece turns in the profile's angle steps, the strand
// piece of 230 and 231 only follows the rotated axes.
TEST_F(StrandPreviewsTest, PlacedPieceSnapsToTheStepsTheStrandPieceToTheAxes)
{
    loadLibrary();
    settings().setCoordRotation(0);
    collectPoints({{0, 0}});
    const C_point cursor = C_point().setPolar({0, 0}, 100, 40 * pi / 180);
    C_profile_feedback placed;
    placed.feedback(&data, cursor, feedbackRemove | feedbackDraw);
    ASSERT_NE(placed.getPreview(), nullptr);
    expectNear(straightEnd(placed.getPreview()), C_point().setPolar({0, 0}, 100, pi / 4));
    EXPECT_STREQ(placed.getPreview()->getTag("ST.LAENGE").c_str(), "");

    C_profile_ortho_feedback strand;
    strand.feedback(&data, cursor, feedbackRemove | feedbackDraw);
    ASSERT_NE(strand.getPreview(), nullptr);
    expectNear(straightEnd(strand.getPreview()), {cursor.x, 0});

    C_profile_radius_feedback shortened;
    shortened.feedback(&data, cursor, feedbackRemove | feedbackDraw);
    expectNear(straightEnd(shortened.getPreview()), C_point().setPolar({0, 0}, 85, pi / 4));
    EXPECT_FALSE(display.drawn.empty());
    settings().clearCoordRotation();
}

// The chain group of 230 shows the bend at the corner and the straight piece up to it; straight
// ahead there is no bend and the piece runs to the corner.
TEST_F(StrandPreviewsTest, StrandGroupPreviewShowsTheStraightPieceUpToTheBend)
{
    loadLibrary();
    collectPoints({{0, 0}, {100, 0}});
    C_profile_chain_group_feedback preview;
    preview.feedback(&data, {100, 100}, feedbackRemove | feedbackDraw);
    ASSERT_NE(preview.getPreview(), nullptr);
    EXPECT_EQ(memberCount(preview.getPreview()), 2);
    preview.feedback(&data, {200, 0}, feedbackRemove | feedbackDraw);
    EXPECT_EQ(memberCount(preview.getPreview()), 1);
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
