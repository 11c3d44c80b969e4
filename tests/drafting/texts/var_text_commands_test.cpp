#include "drafting/texts/var_text_commands.h"

#include "drafting/texts/var_text_steps.h"
#include "annotation/var_text.h"
#include "support/command_run.h"
#include "database/drawing_file.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

// The symbol file holds one line from its origin, (0, 0)-(10, 0).
class VarTextCommandsTest : public ExactClickRunTest
{
protected:
    VarTextCommandsTest() : ExactClickRunTest({748, 749, 750, 751, 752, 755}) {}

    void SetUp() override
    {
        ExactClickRunTest::SetUp();
        database->add(new CLINE(C_point(0, 0), C_point(10, 0)));
        ASSERT_EQ(saveDrawing(symbolFile().c_str(), T_output_mode::drawing, 0, 0), 0);
        newDrawing();
    }
    void TearDown() override
    {
        setVarTextPrototype(nullptr);
        ExactClickRunTest::TearDown();
    }
    std::string symbolFile() const { return (root / "symbol.kvd").string(); }
    int loadSymbol(int code) { return controller->call(96, code, symbolFile().c_str()); }
};

// Code 0 asks for the label after the direction and places it with a third click; in a rotated
// coordinate system the label takes the rotation. The text style is the one from before.
TEST_F(VarTextCommandsTest, PlacesTheSymbolThenItsLabel)
{
    settings().setCoordRotation(0.5);
    const C_text_params style = *settings().getTextParams();
    ASSERT_EQ(loadSymbol(0), 0);
    click(100, 50);
    shell.answer("M8");
    click(100, 50); // the insertion point again: unturned
    std::vector<C_var_text *> placed = elementsOf<C_var_text>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getAngle(), 0.0);
    EXPECT_EQ(placed[0]->getPosition(), C_point(100, 50));
    EXPECT_STREQ(settings().getTextParams()->text.c_str(), "M8\n");
    click(130, 70);
    EXPECT_EQ(placed[0]->getTextParams().position, C_point(130, 70));
    EXPECT_DOUBLE_EQ(placed[0]->getTextParams().angle, 0.5);
    EXPECT_STREQ(placed[0]->getTextParams().text.c_str(), "M8\n");
    EXPECT_EQ(settings().getTextParams()->text, style.text);
    EXPECT_EQ(shell.unanswered(), 0u);
}

// A symbol turned toward the direction point; code 3 asks nothing. A cancelled label leaves the
// copy without one and starts over.
TEST_F(VarTextCommandsTest, CodesThatAskNoLabelAndACancelledLabel)
{
    ASSERT_EQ(loadSymbol(3), 0);
    click(0, 0);
    click(0, 20);
    std::vector<C_var_text *> placed = elementsOf<C_var_text>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_DOUBLE_EQ(placed[0]->getAngle(), pi / 2);
    EXPECT_EQ(placed[0]->getTextParams().text.length(), 0);

    ASSERT_EQ(loadSymbol(6), 0);
    click(50, 0);
    shell.cancel();
    click(60, 0);
    placed = elementsOf<C_var_text>();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1]->getTextParams().text.length(), 0);
    EXPECT_EQ(shell.unanswered(), 0u);
}

// 180 types the label of a picked symbol (a symbol without one takes the dimension-text style at
// its position); 179 shows the picked label as the text style and puts it at the click, and the
// style from before comes back; 181 changes nothing and 186 deletes the symbol.
TEST_F(VarTextCommandsTest, PickedLabelsAreEditedMovedAndTheSymbolDeleted)
{
    ASSERT_EQ(loadSymbol(3), 0);
    click(100, 50);
    click(100, 50);
    C_var_text *placed = elementsOf<C_var_text>().at(0);
    settings().getDimTextParams()->height = 7.0f;
    start(180);
    shell.answer("d1");
    click(101, 50);
    EXPECT_STREQ(placed->getTextParams().text.c_str(), "d1\n");
    EXPECT_EQ(placed->getTextParams().height, 7.0f);
    EXPECT_EQ(placed->getTextParams().position, C_point(100, 50));

    const C_text_params style = *settings().getTextParams();
    start(179);
    click(101, 50);
    EXPECT_EQ(settings().getTextParams()->height, 7.0f);
    click(120, 80);
    EXPECT_EQ(placed->getTextParams().position, C_point(120, 80));
    EXPECT_EQ(settings().getTextParams()->height, style.height);
    EXPECT_EQ(settings().getTextParams()->text, style.text);

    // Leaving the move before the click gives the style back as well.
    start(179);
    click(101, 50);
    start(181);
    EXPECT_EQ(settings().getTextParams()->height, style.height);
    click(101, 50);
    EXPECT_EQ(elementsOf<C_var_text>().size(), 1u);
    start(186);
    click(101, 50);
    EXPECT_TRUE(elementsOf<C_var_text>().empty());
    EXPECT_EQ(shell.unanswered(), 0u);
}

TEST_F(VarTextCommandsTest, AnUnreadableSymbolFileIsSaid)
{
    EXPECT_EQ(controller->call(96, 0, (root / "none.kvd").c_str()), 749);
    EXPECT_EQ(varTextPrototype(), nullptr);
    EXPECT_EQ(controller->call(97, 2, ""), 0);
    EXPECT_EQ(C_var_text::displayMode, 2);
}

} // namespace
