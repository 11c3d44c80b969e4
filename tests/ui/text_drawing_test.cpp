/*
 * Places a text through the main menu and edits it through a second entry, with the typed content
 * supplied by the scripted shell. The result is read back from the root group of the current
 * drawing.
 */
#include "annotation/text.h"
#include "database/database.h"
#include "database/group.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<C_text *> drawnTexts()
{
    // Looks at direct members of the root group only; a text inside a group is not found.
    std::vector<C_text *> found;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == C_text::typeCode)
            found.push_back(static_cast<C_text *>(element));
    return found;
}

class TextDrawingTest : public StartedProgramTest
{
protected:
    void TearDown() override
    {
        // Reset before the base class tears down, so that the mode set by a test does not carry
        // over.
        settings().setTextInputMode(0);
        StartedProgramTest::TearDown();
    }
    void startCommand(int command)
    {
        C_picture *entry = mainEntry(20, command);
        ASSERT_NE(entry, nullptr) << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }
    // Hides the inherited overload that takes two integers.
    void clickCanvas(const QPoint &pixel)
    {
        QTest::mouseClick(frame().getCanvas(), Qt::LeftButton, {}, pixel);
    }
};

// The text entry places the typed text at the clicked point; the edit entry and a click on the
// text change its content.
TEST_F(TextDrawingTest, ATypedTextIsPlacedAtTheClickAndEditedThroughTheMenu)
{
    settings().setTextInputMode(1);
    startCommand(63);
    // The click on the canvas asks for the text, so the answer must be waiting by then.
    shell->answer("Hallo");
    clickCanvas(QPoint(300, 200));
    std::vector<C_text *> texts = drawnTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0]->getText().c_str(), "Hallo\n");

    startCommand(272);
    shell->answer("Welt\nzwei");
    clickCanvas(QPoint(300, 200));
    // Fetched anew, since the edit might replace the element; the count of one shows that no
    // second text was added.
    texts = drawnTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0]->getText().c_str(), "Welt\nzwei\n");
    EXPECT_EQ(shell->textEditors.size(), 2u);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
