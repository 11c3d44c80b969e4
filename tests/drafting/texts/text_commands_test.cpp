/*
 * Exercises entering, editing, copying and pasting texts, with the input coming from a dialog, an
 * external program or keys typed on the canvas. Dialog answers and keys are queued in the scripted
 * shell before the click that needs them, because the click runs the whole entry before it
 * returns. Results are read from the texts in the drawing and from what the shell and the display
 * recorded. The input mode and the editor choice select the path, and the remembered content
 * carries a copied text from one command to the next; TearDown resets these shared values.
 */
#include "drafting/texts/text_commands.h"

#include "drafting/texts/text_entry_steps.h"
#include "annotation/text.h"
#include "support/command_run.h"
#include "controller/asm_data.h"
#include "exchange/outside_programs.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class TextCommandsTest : public CommandRunTest
{
protected:
    TextCommandsTest() : CommandRunTest({149, 151, 245, 680, 681, 1465}) {}

    void SetUp() override
    {
        CommandRunTest::SetUp();
        savedStyle = *settings().getTextParams();
        C_text_params &style = *settings().getTextParams();
        // The coordinates expected below follow from these values. With height 5 and line advance
        // 1 the gap between lines is 5, so lines are 10 apart and a text starts 2.5 below the
        // clicked point.
        style.height = 5;
        style.widthFactor = 1;
        style.charAdvance = 0.25f;
        style.lineAdvance = 1;
        style.angle = 0;
    }
    void TearDown() override
    {
        settings().setTextParams(savedStyle);
        settings().setTextEditorChoice(0);
        settings().setTextInputMode(0);
        settings().setCentredPlacement(0);
        // Program paths and the remembered content are kept outside the fixture, so they are
        // emptied here or they would reach the next test.
        setExternalPrograms({});
        rememberedText() = "";
        CommandRunTest::TearDown();
    }

    // A text of the current style with the content, its position at the point.
    C_text *addText(const char *content, const C_point &at)
    {
        // Works on a copy, so the current style keeps its own text and position.
        C_text_params params = *settings().getTextParams();
        params.position = at;
        params.text = content;
        params.countLines();
        auto *text = new C_text(params);
        // The database takes the text over; the tests keep the pointer only to look at it and do
        // not delete it.
        database->add(text);
        return text;
    }
    // The drawing's one text, checked to hold the content; with a null content the drawing is
    // checked to hold no text, and the answer is null.
    const C_text *onlyText(const char *content)
    {
        const std::vector<C_text *> texts = elementsOf<C_text>();
        if (!content) {
            EXPECT_TRUE(texts.empty());
            return nullptr;
        }
        EXPECT_EQ(texts.size(), 1u);
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so the
        // count is checked again by hand before the first text is read.
        if (texts.size() != 1)
            return nullptr;
        EXPECT_EQ(std::string(texts[0]->getText().c_str()), content);
        return texts[0];
    }
    void clickOn(C_text *text)
    {
        const C_point centre = text->boxCentre();
        click(centre.x, centre.y);
    }
    // An executable shell script in the test's folder.
    std::string writeScript(const char *name, const std::string &body)
    {
        const std::filesystem::path path = root / name;
        // The stream is a temporary that closes at the end of this statement, so the script is
        // completely written before it is made executable and run.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    }

    C_text_params savedStyle;
};

// The typed text starts half a character gap right of the point and half a line gap below it.
TEST_F(TextCommandsTest, ATextFromTheDialogIsInsertedAtItsStartPoint)
{
    struct Case
    {
        const char *name;
        bool accepted;
        const char *answer;
        const char *content; // null: no text
    };
    const Case cases[] = {
        {"two lines", true, "ab\ncd", "ab\ncd\n"},
        {"cancelled", false, "", nullptr},
        {"empty", true, "", nullptr},
    };
    // Mode 1 asks for the text in a dialog; mode 0, used further down, takes keys on the canvas.
    settings().setTextInputMode(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeDrawing();
        newDrawing();
        start(63);
        EXPECT_EQ(shell.prompts.back(), "m245");
        if (c.accepted)
            shell.answer(c.answer);
        else
            shell.cancel();
        click(10, 20);
        // Must end the test when it fails, because back() on an empty list is undefined.
        ASSERT_FALSE(shell.textEditors.empty());
        const C_scripted_shell::C_key_box &dialog = shell.textEditors.back();
        EXPECT_EQ(dialog.text, "Text");
        EXPECT_EQ(dialog.x, 200);
        EXPECT_EQ(dialog.y, 230);
        EXPECT_EQ(dialog.width, 600);
        EXPECT_EQ(dialog.height, 300);
        const C_text *found = onlyText(c.content);
        // The cancelled and the empty case end here, after onlyText() has checked that nothing was
        // inserted.
        if (!found)
            continue;
        // The answer "ab\ncd" has one line end; the stored text gets a closing one, which makes
        // two lines.
        EXPECT_EQ(found->getParams().lineCount, 2);
        EXPECT_NEAR(found->getParams().position.x, 10.4375, 1e-6);
        EXPECT_NEAR(found->getParams().position.y, 20 - 5.0 / 2, 1e-6);
    }
}

// The edited text keeps the upper left corner of its box; nothing or line ends only delete it.
TEST_F(TextCommandsTest, EditingReplacesTheContentOrDeletesTheText)
{
    struct Case
    {
        const char *name;
        const char *answer;
        const char *content; // null: the text is gone
    };
    const Case cases[] = {
        {"longer", "first\nsecond line\nthird", "first\nsecond line\nthird\n"},
        {"nothing", "", nullptr},
        {"line ends only", "\n\n", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeDrawing();
        newDrawing();
        C_text *text = addText("old\n", C_point(0, 0));
        // Taken before the edit, since the text may be gone after the click. For the same reason
        // the checks below use the text found in the drawing and not the old pointer.
        const C_point upperLeft = text->getBoxCorners()[1];
        start(272);
        EXPECT_EQ(shell.prompts.back(), "m149");
        shell.answer(c.answer);
        clickOn(text);
        EXPECT_EQ(shell.textEditors.back().text, "Edit");
        EXPECT_EQ(shell.defaults.back(), "old\n");
        const C_text *found = onlyText(c.content);
        if (!found)
            continue;
        // Growing from one line to three has to extend the box downward, as its upper left corner
        // is held.
        EXPECT_EQ(found->getParams().lineCount, 3);
        EXPECT_NEAR(found->getBoxCorners()[1].x, upperLeft.x, 1e-6);
        EXPECT_NEAR(found->getBoxCorners()[1].y, upperLeft.y, 1e-6);
        EXPECT_NEAR(found->getParams().height, 5, 1e-5);
    }
}

TEST_F(TextCommandsTest, WithCentredPlacementAnEditedTextKeepsItsBoxCentre)
{
    settings().setCentredPlacement(1);
    C_text *text = addText("a\n", C_point(3, 4));
    const C_point centre = text->boxCentre();
    start(272);
    shell.answer("much longer\ntext");
    clickOn(text);
    // The edit changes the element itself, so the pointer from before still leads to the new
    // content.
    EXPECT_NEAR(text->boxCentre().x, centre.x, 1e-6);
    EXPECT_NEAR(text->boxCentre().y, centre.y, 1e-6);
}

// The external editor gets the temporary file as its one argument, however odd the folder's
// name; its CR LF line ends come back as plain line ends, and the file is gone afterwards.
TEST_F(TextCommandsTest, TheExternalEditorsCarriageReturnsAreDropped)
{
    // The blank and the semicolon would split an unquoted shell command, and the logged argument
    // count or path would then be wrong.
    const std::filesystem::path oddTemp = root / "temp with space;echo x";
    std::filesystem::create_directories(oddTemp);
    // Has to be set before the command runs, as the temporary file is created during the click.
    setenv("TMPDIR", oddTemp.c_str(), 1);
    const std::string argumentLog = (root / "arguments").string();
    // The script logs the argument count and the path as "1:path", then overwrites the file with
    // two lines ending in CR LF.
    setExternalPrograms({writeScript("editor", "echo \"$#:$1\" > '" + argumentLog +
                                                   "'\nprintf 'x\\r\\ny\\r\\n' > \"$1\"\n")
                             .c_str()});
    // Choice 1 sends the edit to the external program instead of the dialog.
    settings().setTextEditorChoice(1);
    C_text *text = addText("old\n", C_point(0, 0));
    start(272);
    clickOn(text);
    EXPECT_EQ(std::string(text->getText().c_str()), "x\ny\n");
    std::string logged;
    std::getline(std::ifstream(argumentLog), logged);
    EXPECT_EQ(logged.substr(0, 2), "1:");
    EXPECT_NE(logged.find(oddTemp.string()), std::string::npos);
    // The path starts after the two characters "1:". An empty parent folder shows that the
    // temporary file was removed and nothing else was left beside it.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(logged.substr(2)).parent_path()));
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(TextCommandsTest, AMissingExternalEditorIsReportedAndTheTextStays)
{
    setExternalPrograms({(root / "no-such-editor").c_str()});
    settings().setTextEditorChoice(1);
    C_text *text = addText("old\n", C_point(0, 0));
    start(272);
    clickOn(text);
    // Comparing the whole list also proves that the failure is reported only once.
    EXPECT_EQ(shell.messages, (Texts{"m1465" + (root / "no-such-editor").string()}));
    EXPECT_EQ(std::string(text->getText().c_str()), "old\n");
}

TEST_F(TextCommandsTest, EditingWithoutAPickedTextShowsMessage151)
{
    C_asm_data data;
    // The action is called directly with fresh data, so no text has been picked; it answers 1 and
    // leaves the message.
    EXPECT_EQ(A_edit_text().DoIt(&data, C_point(0, 0), leftButton), 1);
    EXPECT_EQ(shell.messages, Texts{"m151"});
}

TEST_F(TextCommandsTest, ACopiedContentIsPastedIntoOtherTexts)
{
    C_text *source = addText("copied\ntwice\n", C_point(0, 0));
    // Placed 100 above the source, so that a click at the centre of one cannot pick the other.
    C_text *target = addText("x\n", C_point(0, 100));
    // Command numbers and message numbers are separate: command 151 copies, while message 151 is
    // the one about a missing pick.
    start(151);
    EXPECT_EQ(shell.prompts.back(), "m680");
    clickOn(source);
    EXPECT_EQ(std::string(rememberedText().c_str()), "copied\ntwice\n");
    start(152);
    EXPECT_EQ(shell.prompts.back(), "m681");
    clickOn(target);
    EXPECT_EQ(std::string(target->getText().c_str()), "copied\ntwice\n");
    // The target had one line; the count has to follow the pasted content.
    EXPECT_EQ(target->getParams().lineCount, 2);
    EXPECT_EQ(std::string(source->getText().c_str()), "copied\ntwice\n");
}

TEST(TextContent, CarriageReturnsBeforeLineEndsAreDropped)
{
    // Of two carriage returns in a row one goes as well, while a single one inside a line or at
    // the very end stays.
    const std::pair<const char *, const char *> cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\r\rb", "a\rb"},
        {"a\rb\r", "a\rb\r"},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(std::string(withoutCarriageReturns(in).c_str()), out) << in;
}

} // namespace

namespace {

// Typed on the canvas from the start point (10.4375, 17.5): a character step of 4.375 to the right,
// a line step of 10 down. The typing cursor shows where the next character goes.
TEST_F(TextCommandsTest, ATextTypedOnTheCanvasGrowsByKeysAndEndsWithEscape)
{
    struct Case
    {
        const char *name;
        std::initializer_list<int> keys;
        std::string lastCursor; // where the cursor was drawn last, before Escape
        const char *content;    // null: no text
        C_point position;
    };
    // Key 13 is Return, 27 Escape, 8 Backspace and 127 Delete. In the first case 'a' moves the
    // cursor to 14.8125, Return takes it to 10.4375 one line down at 7.5, and 'b' moves it to
    // 14.8125 again. The text's position is the start of its last line, hence 7.5 there and 17.5
    // for a single line.
    const Case cases[] = {
        {"two lines", {'a', 13, 'b', 27}, "text 14.8125 7.5 _\\n mode 0", "a\nb\n", {10.4375, 7.5}},
        {"back over a line end", {'a', 'b', 13, 8, 27}, "text 19.1875 17.5 _\\n mode 0", "ab\n",
         {10.4375, 17.5}},
        {"backspace at the start", {8, 127, 'x', 27}, "text 14.8125 17.5 _\\n mode 0", "x\n",
         {10.4375, 17.5}},
        {"escape at once", {27}, "text 10.4375 17.5 _\\n mode 0", nullptr, {}},
    };
    settings().setTextInputMode(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeDrawing();
        newDrawing();
        // Drops what was drawn so far, so that a cursor from the case before cannot be taken for
        // this one's.
        display.lines.clear();
        shell.typeKeys(c.keys);
        start(63);
        click(10, 20);
        std::string cursor;
        for (const std::string &line : display.lines)
            if (line.starts_with("text") && line.find(" _\\n mode 0") != std::string::npos)
                cursor = line;
        EXPECT_EQ(cursor, c.lastCursor);
        // The cursor is on the screen while the next key is awaited.
        for (size_t i = 0; i + 1 < display.lines.size(); ++i) {
            if (display.lines[i].starts_with("text") &&
                display.lines[i].find(" _\\n mode 0") != std::string::npos) {
                EXPECT_EQ(display.lines[i + 1], "repaint") << i;
            }
        }
        const C_text *found = onlyText(c.content);
        if (!found)
            continue;
        EXPECT_NEAR(found->getParams().position.x, c.position.x, 1e-6);
        EXPECT_NEAR(found->getParams().position.y, c.position.y, 1e-6);
    }
    // Checked once after the loop: none of the cases opened the dialog.
    EXPECT_TRUE(shell.textEditors.empty());
}

} // namespace
