/*
 * Checks two helpers that work with the shared settings: one takes the scale of a picked element
 * over as the drawing scale, the other chooses the group an input searches. The fixture puts both
 * settings back, because they outlive a single test.
 */
#include "controller/input_checks.h"

#include "database/group.h"
#include "elements/line.h"
#include "foundation/settings.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

namespace {

class InputChecksTest : public ::testing::Test, public C_test_drawing
{
protected:
    void SetUp() override
    {
        newDrawing();
        settings().setScale(1.0);
    }
    void TearDown() override
    {
        settings().setWholeDrawingScope(0);
        settings().setScale(1.0);
    }
};

TEST_F(InputChecksTest, PickedElementScaleBecomesDrawingScaleButGroupsKeepIt)
{
    auto *line = new CLINE(C_point(0, 0), C_point(10, 0));
    line->setScale(2.0);
    database->add(line);
    adoptElementScale(line);
    EXPECT_DOUBLE_EQ(settings().getScale(), 2.0);

    // Back to 1, so that a wrongly adopted group scale of 5 would show.
    settings().setScale(1.0);
    C_group *group = database->getRootGroup();
    group->setScale(5.0);
    adoptElementScale(group);
    EXPECT_DOUBLE_EQ(settings().getScale(), 1.0);
    adoptElementScale(nullptr);
    EXPECT_DOUBLE_EQ(settings().getScale(), 1.0);
}

TEST_F(InputChecksTest, SearchGroupFollowsTheWholeDrawingSwitch)
{
    EXPECT_EQ(inputSearchGroup(), database->getHotGroup());
    settings().setWholeDrawingScope(1);
    EXPECT_EQ(inputSearchGroup(), database->getRootGroup());
    // With the drawing closed there is no group to search, so the result is null even though the
    // switch is still 1.
    closeDrawing();
    EXPECT_EQ(inputSearchGroup(), nullptr);
}

} // namespace
