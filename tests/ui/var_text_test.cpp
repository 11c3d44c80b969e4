/*
 * Runs the variable-text commands the way a user does, through menu entries, canvas clicks and a
 * typed answer, and checks the resulting element in the current database. The fixture copies a
 * symbol file into place beforehand and drops the prototype afterwards. The single test works on
 * one element throughout, so each command relies on the state the previous one left.
 */
#include "drafting/texts/var_text_steps.h"
#include "annotation/var_text.h"
#include "database/database.h"
#include "database/group.h"
#include "support/started_program.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

std::vector<C_var_text *> placedSymbols()
{
    std::vector<C_var_text *> found;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == C_var_text::typeCode)
            found.push_back(static_cast<C_var_text *>(element));
    return found;
}

class VarTextMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // The symbol file the menu entry names, in the user folder.
        const std::filesystem::path folder = root / "user" / "symbole";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(TOLVIX_TEST_DATA "/symbol-lines.kvd", folder / "variabel.kvd");
    }
    void TearDown() override
    {
        // The prototype is set through a free function, not held by the fixture, so it is cleared
        // here lest it reach the next test.
        setVarTextPrototype(nullptr);
        StartedProgramTest::TearDown();
    }
};

// The Extras menu places a symbol from the user's symbol file at two clicks; its label is typed
// through the change entry, moved by a click and the symbol deleted again.
TEST_F(VarTextMenuTest, ASymbolIsPlacedLabelledMovedAndDeletedThroughTheMenu)
{
    ASSERT_TRUE(clickFurtherEntry("extra", 96, 3));
    clickCanvas(300, 200);
    // The second click lies 100 pixels to the right at the same height, hence the angle of 0
    // checked below.
    clickCanvas(400, 200);
    std::vector<C_var_text *> symbols = placedSymbols();
    ASSERT_EQ(symbols.size(), 1u);
    C_var_text *placed = symbols[0];
    ASSERT_NE(placed->getSymbol(), nullptr);
    EXPECT_NEAR(placed->getAngle(), 0.0, 1e-9);
    const C_point at = placed->getPosition();

    ASSERT_TRUE(clickFurtherEntry("extra", 20, 180));
    shell->answer("M8");
    clickCanvas(300, 200);
    EXPECT_STREQ(placed->getTextParams().text.c_str(), "M8\n");
    EXPECT_EQ(placed->getTextParams().position, at);

    const C_text_params styleBefore = *settings().getTextParams();
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 179));
    clickCanvas(300, 200);
    // Pixel rows count downwards: from (300, 200) this goes 50 right and 50 up, so both world
    // coordinates must grow.
    clickCanvas(350, 150);
    const C_point label = placed->getTextParams().position;
    EXPECT_GT(label.x, at.x);
    EXPECT_GT(label.y, at.y);
    EXPECT_EQ(placed->getPosition(), at);
    EXPECT_EQ(settings().getTextParams()->height, styleBefore.height);

    ASSERT_TRUE(clickFurtherEntry("extra", 20, 186));
    clickCanvas(300, 200);
    EXPECT_TRUE(placedSymbols().empty());
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
