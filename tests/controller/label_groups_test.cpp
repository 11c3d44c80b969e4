/*
 * Builds text and symbol labels from scripted answers and inspects the group that waits to be
 * placed. System function 104 sets the alignment and 23 the symbol file; buildLabel reads this
 * state, asks for its texts and leaves the result as the pending label. The state is global, so a
 * test sets it before building, and the fixture calls a reset afterwards. Geometry is checked by
 * collecting the group's lines, with the label's reference point at the origin.
 */
#include "controller/label_groups.h"
#include "drafting/drafting.h"

#include "annotation/annotation_classes.h"
#include "annotation/text.h"
#include "inputs/command_registry.h"
#include "controller/controller_functions.h"
#include "controller/system_function_registry.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class LabelGroupsTest : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        TempDrawingTest::SetUp();
        writeLib("messages_qt", "220\tDatei\n249\tkeine Zeichnung\n516\tText\n517\tSymboltext\n");
        registerAnnotationElements();
        // The functions must be registered before build below, which makes the table from what the
        // registry holds.
        registerControllerSystemFunctions();
        // With a factor of 1 the coordinates equal the cell sizes, so tests can compare them
        // directly.
        settings().setSymbolFactor(1.0);
        table = systemFunctionRegistry().build(nullptr);
    }
    void TearDown() override
    {
        resetLabelGroups();
        TempDrawingTest::TearDown();
    }

    // Returns copies of the geometry of the direct members that are lines, checking the type code
    // before the cast. In a symbol label the symbol's own lines are among them.
    std::vector<C_line_geometry> frameLines() const
    {
        std::vector<C_line_geometry> lines;
        C_group_iterator members(pendingLabel());
        while (C_geometric *member = members.next())
            if (member->type() == CLINE::typeCode)
                lines.push_back(static_cast<CLINE *>(member)->getGeometry());
        return lines;
    }
    int memberCount() const
    {
        int count = 0;
        C_group_iterator members(pendingLabel());
        while (members.next())
            ++count;
        return count;
    }

    // The index is the number of the system function, so table[104] and table[23] are called
    // directly.
    std::array<C_system_function_entry, systemFunctionCount> table;
};

// Alignment 2 puts the middle of the right edge on the origin; an empty text gets the smallest
// cell, a square of the cell height 7.
TEST_F(LabelGroupsTest, EmptyTextRightAlignedIsASquareLeftOfTheOrigin)
{
    EXPECT_EQ(table[104].function->execute(2, ""), 0);
    C_scripted_shell shell;
    shell.answer("");
    buildLabel(1);
    ASSERT_NE(pendingLabel(), nullptr);
    // What gets placed is the pending label itself, not a second object.
    EXPECT_EQ(placementCopy(), pendingLabel());
    const std::vector<C_line_geometry> lines = frameLines();
    ASSERT_EQ(lines.size(), 4u);
    for (const C_line_geometry &line : lines)
        for (const C_point &p : {line.p1, line.p2}) {
            // The origin is the middle of the right edge, so the square of 7 runs from -7 to 0 and
            // 3.5 up and down. Both numbers are exact in binary, which allows a comparison without
            // tolerance.
            EXPECT_TRUE(p.x == -7.0 || p.x == 0.0) << p.x;
            EXPECT_TRUE(p.y == -3.5 || p.y == 3.5) << p.y;
        }
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const C_line_geometry &l) {
        return l.p1.x == 0.0 && l.p2.x == 0.0;
    }));
}

TEST_F(LabelGroupsTest, ALongTextWidensItsCellAndTheSymbolFactorScalesTheLabel)
{
    C_text_params &style = *settings().getDimTextParams();
    style.height = 2.5f;
    style.widthFactor = 1.0f;
    style.charAdvance = 0.2f;
    settings().setSymbolFactor(2.0);
    C_scripted_shell shell;
    shell.answer("ABCDEFGHIJ");
    buildLabel(1);
    ASSERT_NE(pendingLabel(), nullptr);
    // Ten characters of 2.5 with advance 0.2 make a cell 0.7 x 2.5 x 1.2 x 10 = 21 wide.
    double right = 0.0, top = 0.0, bottom = 0.0;
    for (const C_line_geometry &line : frameLines())
        for (const C_point &p : {line.p1, line.p2}) {
            right = std::max(right, p.x);
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
        }
    // The symbol factor of 2 turns the width 21 into 42 and the cell height 7 into 14, from -7 to
    // 7. The width depends on the float 0.2, which is not exact, so it gets the wider tolerance.
    EXPECT_NEAR(right, 42.0, 1e-5);
    EXPECT_NEAR(top, 7.0, 1e-9);
    EXPECT_NEAR(bottom, -7.0, 1e-9);
    C_group_iterator members(pendingLabel());
    C_text *text = nullptr;
    while (C_geometric *member = members.next())
        if (member->type() == C_text::typeCode)
            text = static_cast<C_text *>(member);
    ASSERT_NE(text, nullptr);
    // The stored text ends in a line break that the answer did not have.
    EXPECT_EQ(std::string(text->getText().c_str()), "ABCDEFGHIJ\n");
    // Ten characters and nine gaps write 0.7 x 2.5 x (10 + 9 x 0.2) = 20.65: centred in the cell
    // and scaled, the text stays inside its frame.
    EXPECT_NEAR(text->getParams().position.x, 2 * (21 - 20.65) / 2, 1e-5);
}

TEST_F(LabelGroupsTest, ASecondLabelReplacesTheFirst)
{
    C_scripted_shell shell;
    shell.answer("eins");
    shell.answer("zwei");
    buildLabel(1);
    buildLabel(1);
    // Text, four frame lines and the reference marker: nothing of the first label is left.
    EXPECT_EQ(memberCount(), 6);
    EXPECT_EQ(placementCopy(), pendingLabel());
    // The text of the first label is offered as the default for the second.
    EXPECT_EQ(shell.defaults.back(), "eins");
}

TEST_F(LabelGroupsTest, AlignmentTakesOnlyTheFourReferencePoints)
{
    EXPECT_EQ(table[104].function->execute(3, ""), 0);
    // A refused code also returns 0, so only the stored alignment shows that 7 and -1 were not
    // taken.
    EXPECT_EQ(table[104].function->execute(7, ""), 0);
    EXPECT_EQ(table[104].function->execute(-1, ""), 0);
    EXPECT_EQ(getLabelAlignment(), 3);
}

TEST_F(LabelGroupsTest, SymbolLabelsPutTheSymbolDrawingIntoTheFirstCell)
{
    auto *line = new CLINE(C_point(0, 0), C_point(1, 0));
    database->add(line);
    const std::string symbol = (root / "symbol.tvx").string();
    ASSERT_EQ(saveDrawing(symbol.c_str(), T_output_mode::drawing, 0, 0), 0);
    // The drawing is emptied after saving, so the symbol's line can reach the label only through
    // the file.
    newDrawing();
    // Code 0 takes the path from the text, while code 1 asks for it.
    EXPECT_EQ(table[23].function->execute(0, symbol.c_str()), 0);

    C_scripted_shell shell;
    shell.answer("S");
    buildLabel(2);
    ASSERT_NE(pendingLabel(), nullptr);
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"Symboltext:"}));
    // The symbol's zero point lies in the middle of the square cell of height 7.
    const std::vector<C_line_geometry> lines = frameLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const C_line_geometry &l) {
        // The line from (0, 0) to (1, 0) is moved by half the cell height, 7 / 2 = 3.5.
        return l.p1 == C_point(3.5, 0) && l.p2 == C_point(4.5, 0);
    }));
    // Bottom, top, left, right and the boundary between the symbol and the text.
    EXPECT_EQ(lines.size(), 6u);
}

TEST_F(LabelGroupsTest, AnAskedSymbolFileThatIsMissingBuildsNothingAndStartsNoCommand)
{
    // The drafting commands are registered first, so that the null results below come from the
    // missing file, as the two messages confirm.
    registerDrafting();
    C_scripted_shell shell;
    shell.answer("missing.tvx");
    EXPECT_EQ(table[23].function->execute(1, ""), 0);
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"Datei:"}));
    // Answers for the label texts stand ready, so a lack of them cannot be what stops the
    // commands.
    shell.answer("S");
    shell.answer("S");
    shell.answer("T");
    EXPECT_EQ(commandRegistry().create(112), nullptr);
    EXPECT_EQ(commandRegistry().create(113), nullptr);
    EXPECT_EQ(pendingLabel(), nullptr);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"keine Zeichnung", "keine Zeichnung"}));
}

} // namespace
