/*
 * Plays the Velmar commands through the controller in both directions: 253 reads the exchange file
 * and places its symbol, while the measuring and picking commands hand a text to the link
 * receiver, which notes it in handed. The variable VELMAR_META, the pending placement and the
 * receiver live outside the fixture, so SetUp puts them into a known state before each test.
 */
#include "modules/velmar/velmar_commands.h"

#include "modules/velmar/velmar_steps.h"
#include "support/command_run.h"
#include "elements/arc.h"
#include "settings/settings.h"
#include "support/environment_guard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The link commands hand their values to a receiver that notes them.
class VelmarCommandsTest : public CommandRunTest
{
protected:
    VelmarCommandsTest() : CommandRunTest({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
                                           1009, 1010, 1011, 1014, 1026, 1033})
    {
    }
    void SetUp() override
    {
        CommandRunTest::SetUp();
        unsetenv("VELMAR_META");
        resetVelmarPlacement();
        setVelmarLinkReceiver([this](const std::string &value) { handed.push_back(value); });
    }
    void TearDown() override
    {
        // The receiver captures this, so it has to be taken away before the fixture is gone.
        setVelmarLinkReceiver(nullptr);
        resetVelmarPlacement();
        CommandRunTest::TearDown();
    }

    // The exchange file of one line from (10, 0) to (20, 0), where the link delivers it.
    void deliverSymbol()
    {
        // VELMAR_META holds the path without the final t, which is added to form the file name.
        const std::string meta = (root / "symbol").string();
        setenv("VELMAR_META", meta.c_str(), 1);
        // Style 1 in columns 12-14, group 1 in 26-35, entity 1 in 36-45.
        std::ofstream(meta + "t") << "@LINE     0  10   5   1 0         1         10\n"
                                     "10 0\n20 0\n@ENDE\n";
    }

    EnvironmentGuard environment{"VELMAR_META"};
    Texts handed;
};

TEST_F(VelmarCommandsTest, ASymbolIsPreviewedAtTheCursorAndPlacedTurnedTowardsTheSecondPoint)
{
    deliverSymbol();
    start(253);
    // The first move already loads the symbol for the preview, before any click; the second click
    // places it and lets the import go.
    controller->pointerMoved(C_point(6, 6));
    EXPECT_FALSE(display.lines.empty());
    ASSERT_NE(velmarImport(), nullptr);

    click(100, 100);
    EXPECT_EQ(state(), 1);
    controller->pointerMoved(C_point(50, 100));
    click(50, 100); // to the left: half a turn
    EXPECT_EQ(velmarImport(), nullptr);
    EXPECT_EQ(state(), 0);

    const auto groups = elementsOf<C_group>();
    ASSERT_EQ(groups.size(), 1u);
    C_group_iterator members(groups[0]);
    // Half a turn about the first click: 100 - 10 = 90 and 100 - 20 = 80.
    EXPECT_EQ(lineText(members.next()), "90 100 80 100");
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(VelmarCommandsTest, WithoutTheLinkThePreviewTellsSoOnceAndPlacesNothing)
{
    start(253);
    for (double x : {1.0, 2.0, 3.0})
        controller->pointerMoved(C_point(x, 0));
    EXPECT_EQ(shell.messages, Texts{"m1026"});
    click(0, 0);
    click(10, 0);
    EXPECT_TRUE(elementsOf<C_group>().empty());

    // Now the variable is set but its file is missing; a new start tries again and still tells it
    // once for two moves.
    setenv("VELMAR_META", (root / "fehlt").c_str(), 1);
    shell.messages.clear();
    start(253);
    for (double x : {1.0, 2.0})
        controller->pointerMoved(C_point(x, 0));
    EXPECT_EQ(shell.messages, Texts{(root / "fehlt").string() + "t m1014"});
}

TEST_F(VelmarCommandsTest, TwoPointMeasuresAreScaledByTheCurrentScale)
{
    settings().setScale(2.0);
    struct Case
    {
        int command;
        const char *value;
    } cases[] = {{260, "12"}, {254, "30"}, {255, "32.31098884"}};
    // The points differ by 6 in x and 15 in y, so scale 2 gives 12, 30 and 2 * sqrt(261) =
    // 32.31098884.
    for (const Case &c : cases) {
        handed.clear();
        start(c.command);
        click(10, 5, rightButton);
        click(4, 20, rightButton);
        EXPECT_EQ(handed, Texts{c.value}) << c.command;
        EXPECT_EQ(state(), 0) << c.command;
    }
    start(260);
    click(7, 5, rightButton);
    click(7, 20, rightButton);
    EXPECT_EQ(handed.back(), "0");
    EXPECT_TRUE(elementsOf<CLINE>().empty());
}

TEST_F(VelmarCommandsTest, LengthDiameterAndIdentifierOfPickedElements)
{
    database->setGroupsClosed();
    database->add(new CLINE(C_point(0, 0), C_point(30, 40)));
    database->add(new CARC(C_point(100, 0), 5.0));
    auto *symbol = new C_group;
    database->add(symbol);
    symbol->setTag("VELMAR_TAG", "XXXX47");
    CLINE *member = new CLINE(C_point(200, 0), C_point(210, 0));
    member->link(symbol);
    // The symbol was added while empty, so its box has to take in the member linked afterwards for
    // the click at (205, 0) to find it.
    symbol->recomputeBox();

    start(256);
    click(15, 20);
    start(257);
    click(105, 0);
    click(15, 20); // a line: nothing handed over
    start(258);
    click(205, 0);
    EXPECT_EQ(handed, (Texts{"50", "10", "47"}));
    EXPECT_TRUE(shell.messages.empty());

    // 258 handed over what follows the first four characters, 47 out of XXXX47. Without that
    // prefix 259 shows 1033 and hands over nothing.
    symbol->setTag("VELMAR_TAG", "47");
    start(259);
    click(205, 0);
    EXPECT_EQ(shell.messages, Texts{"m1033"});
    EXPECT_EQ(handed.size(), 3u);
}

} // namespace
