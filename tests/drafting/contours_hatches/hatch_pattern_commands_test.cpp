#include "drafting/contours_hatches/hatch_pattern_commands.h"

#include "annotation/pattern_hatch.h"
#include "support/command_run.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace {

class HatchPatternCommandsTest : public ExactClickRunTest
{
protected:
    HatchPatternCommandsTest() : ExactClickRunTest({23, 705, 706, 707}) {}

    void TearDown() override
    {
        setShatchPattern(nullptr);
        ExactClickRunTest::TearDown();
    }

    // A line chain from (0, 0) to (10, 0), waiting for its next point.
    void startLineChain()
    {
        start(3);
        click(0, 0);
        click(10, 0);
    }

    // A pattern hatch over the rectangle (200, 0) .. (300, 50), filled with a short line.
    C_shatch *addPatternHatch()
    {
        C_group frame;
        const C_point corners[] = {{200, 0}, {300, 0}, {300, 50}, {200, 50}};
        for (int i = 0; i < 4; ++i)
            (new CLINE(corners[i], corners[(i + 1) % 4]))->link(&frame);
        C_element_list boundary;
        C_group_iterator sides(&frame);
        while (C_geometric *side = sides.next())
            boundary.append(side);
        auto *pattern = new C_group;
        (new CLINE(C_point(0, 0), C_point(10, 5)))->link(pattern);
        auto *hatch = new C_shatch(boundary, pattern);
        boundary.clear();
        database->add(hatch);
        return hatch;
    }
};

// The pattern is a copy of the pick, taken only from an editable layer; the interrupted chain
// then goes on from its last point.
TEST_F(HatchPatternCommandsTest, APatternIsTakenFromAnEditableElementAndTheChainGoesOn)
{
    auto *source = new CLINE(C_point(0, 50), C_point(100, 50));
    database->add(source);
    C_layer_table &layers = settings().getLayerTable();
    layers.relockAll();
    layers.setDisplayOnly(source->getLayer());
    startLineChain();
    start(150);
    EXPECT_EQ(shell.prompts.back(), "m705");
    click(50, 50);
    EXPECT_EQ(shell.messages, Texts{"m23"});
    EXPECT_EQ(shatchPattern(), nullptr);

    layers.unlockAll();
    click(50, 50);
    ASSERT_NE(shatchPattern(), nullptr);
    EXPECT_NE(shatchPattern(), source);
    EXPECT_EQ(lineText(shatchPattern()), "0 50 100 50");

    click(10, 10);
    EXPECT_EQ(lines(), (Texts{"0 50 100 50", "10 0 0 0", "10 10 10 0"}));
}

// A "no" leaves the hatch and still gives the chain back; a "yes" puts the hatch's pieces into
// the drawing and takes the hatch out for good.
TEST_F(HatchPatternCommandsTest, DissolvingAHatchAsksFirstAndHandsBackEitherWay)
{
    addPatternHatch();
    startLineChain();
    start(158);
    EXPECT_EQ(shell.prompts.back(), "m706");
    click(150, 25);
    EXPECT_TRUE(shell.questions.empty()) << "nothing picked beside the hatch";

    shell.no();
    click(200, 25);
    EXPECT_EQ(shell.questions, Texts{"m707"});
    EXPECT_EQ(countOfType(C_shatch::typeCode), 1);
    click(10, 10);
    EXPECT_EQ(lines(), (Texts{"10 0 0 0", "10 10 10 0"}));

    start(158);
    shell.yes();
    click(200, 25);
    EXPECT_EQ(countOfType(C_shatch::typeCode), 0);
    EXPECT_GT(lines().size(), 2u) << "the pattern pieces stay in the drawing";
    click(20, 10);
    EXPECT_EQ(lines().back(), "20 10 10 10");
}

} // namespace
