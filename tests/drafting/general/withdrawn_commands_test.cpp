#include "support/command_run.h"

#include "inputs/coord_entry.h"
#include "settings/pointer_modifier.h"

namespace {

// The program's commands, with a line command half done to interrupt.
class WithdrawnCommandsTest : public CommandRunTest
{
protected:
    WithdrawnCommandsTest() : CommandRunTest({49, 235, 689, 699, 825}) {}
    void SetUp() override
    {
        CommandRunTest::SetUp();
        start(2);
        click(10, 10);
        lineCommand = controller->getRunning();
    }
    void TearDown() override
    {
        pointerModifier().latestPoint = savedLatestPoint;
        CommandRunTest::TearDown();
    }

    void expectLineCommandGoesOn()
    {
        EXPECT_EQ(controller->getRunning(), lineCommand);
        EXPECT_EQ(state(), 1);
        EXPECT_EQ(pointCount(), 1);
    }

    c_asm *lineCommand = nullptr;
    C_point savedLatestPoint = pointerModifier().latestPoint;
};

// 122 to 125 end the line command and wait at their prompt; a click adds nothing.
TEST_F(WithdrawnCommandsTest, AWithdrawnCommandEndsTheRunningOneAndWaitsAtItsPrompt)
{
    for (int number : {122, 123, 124, 125}) {
        SCOPED_TRACE(number);
        start(number);
        EXPECT_EQ(controller->getSuspended(), nullptr);
        EXPECT_EQ(shell.prompts.back(), "function no longer supported");
        click(50, 50);
        EXPECT_EQ(state(), 0);
        EXPECT_TRUE(lines().empty());
    }
}

// 154 and 201 (after its origin point) refuse every pick, even on a line: the command waits
// while the interrupted line command stays suspended.
TEST_F(WithdrawnCommandsTest, AWithdrawnPickRefusesEveryElement)
{
    database->add(new CLINE(C_point(-100, 0), C_point(100, 0)));
    start(154);
    EXPECT_EQ(shell.prompts.back(), "m689");
    click(0, 0);
    click(0, 0, rightButton);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(controller->getSuspended(), lineCommand);

    start(201);
    EXPECT_EQ(shell.prompts.back(), "m825");
    click(30, 40);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(shell.prompts.back(), "m689");
    click(0, 0);
    EXPECT_EQ(state(), 1);
}

// 196, 198 and 200 take one point as the origin of relative input and give the line command
// back with its first point.
TEST_F(WithdrawnCommandsTest, AnOriginCommandTakesOnePointAndLetsTheInterruptedCommandGoOn)
{
    const struct
    {
        int number;
        const char *prompt;
    } cases[] = {{196, "m825"}, {198, "m235"}, {200, "m825"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        start(c.number);
        EXPECT_EQ(shell.prompts.back(), c.prompt);
        click(30 + c.number, 40);
        expectLineCommandGoesOn();
        EXPECT_EQ(pointerModifier().latestPoint + entryZeroPoint(), C_point(30 + c.number, 40));
    }
}

// 153 and 155 to 157 say they are withdrawn and 229 starts nothing quietly; the line command
// goes on after each.
TEST_F(WithdrawnCommandsTest, ANumberThatStartsNoCommandLeavesTheRunningOne)
{
    const struct
    {
        int number;
        Texts messages;
    } cases[] = {{153, {"m699"}}, {157, {"m699"}}, {229, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        shell.messages.clear();
        EXPECT_EQ(controller->call(20, c.number, ""), 0);
        EXPECT_EQ(shell.messages, c.messages);
        expectLineCommandGoesOn();
    }
}

} // namespace
