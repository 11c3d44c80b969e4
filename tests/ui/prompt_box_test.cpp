/*
 * Plays the user against the prompt box, its one-line variant and the dialog shell built on them.
 * A question blocks its caller until it is answered, so a test first queues the user's action on a
 * timer and then calls the asking method; the action runs inside the event loop of the opened
 * question. One fixture owns the window and the box, the derived one adds the status fields and
 * installs the shell that the message classes reach.
 */
#include "settings/messages.h"
#include "ui/colours_file.h"
#include "ui/dialog_shell.h"
#include "ui/dialogs.h"
#include "ui/prompt_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the action on the modal dialog that the code under test opens next.
void onModal(std::function<void(QDialog &)> action)
{
    // The timer fires only when an event loop runs next, which is the loop of the dialog opened
    // after this call. The action is captured by copy because this function has returned by then.
    // A failed assertion leaves only the lambda, so the action is skipped when no dialog is open.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

void typeAndConfirm(QDialog &dialog, const QString &text)
{
    // Replaces the whole content at once, default included, and takes the first button found as
    // the confirming one.
    dialog.findChild<QLineEdit *>()->setText(text);
    dialog.findChildren<QPushButton *>()[0]->click();
}

void cancel(QDialog &dialog)
{
    QTest::keyClick(&dialog, Qt::Key_Escape);
}

class PromptBox : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration: the box needs the colour roles and the
    // window's font, so both stand before it.
    C_colour_roles roles = loadColourRoles(C_colours_file(""));
    QWidget window;
    C_btx box{&window, QRect(10, 20, 300, 22), 1, window.font(), roles, true, true};
};

// The dialog shell over the prompt box and four status fields, installed while the test runs.
class DialogShellTest : public PromptBox
{
protected:
    // The shell is a member of the fixture, so it is taken out again in TearDown, before the
    // members are destroyed, and no pointer to it stays behind.
    void SetUp() override { setShell(&dialogs); }
    void TearDown() override { setShell(nullptr); }

    C_btx scale{&window, QRect(0, 40, 100, 22), 1, window.font(), roles, true, true};
    C_btx angle{&window, QRect(0, 70, 100, 22), 1, window.font(), roles, true, true};
    // Unlike the scale and angle fields, this one and the next are built with the keep flag off,
    // so they do not bring their text back on a redraw.
    C_btx coordinates{&window, QRect(0, 100, 100, 22), 1, window.font(), roles, false, true};
    C_btx sheetFormat{&window, QRect(0, 130, 100, 22), 1, window.font(), roles, false, true};
    // The order in the braces decides which field each shell method fills: prompt, scale, angle
    // unit, coordinates, sheet format. Swapping two of them sends texts to the wrong place.
    C_dialog_shell dialogs{&window, window.font(), roles,
                           {box, scale, angle, coordinates, sheetFormat}};
};

} // namespace

TEST_F(PromptBox, TheBoxIsPlacedTwoPixelsLargerWithTheRolesColours)
{
    QTextEdit *edit = box.textEdit();
    EXPECT_EQ(edit->geometry(), QRect(10, 20, 302, 24));
    EXPECT_EQ(edit->parentWidget(), &window);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Text), roles.foreground);
    EXPECT_EQ(edit->palette().color(QPalette::Base), roles.background);
}

TEST_F(PromptBox, AskTextAnswerCodes)
{
    // Code 0 means the answer equals the default, 1 that it differs, 2 that the user cancelled.
    // What counts is the final text, not whether it was edited: "7" changed back to "5" still
    // gives 0. An empty text is an answer of its own with code 1, and cancelling leaves the
    // caller's string as it was.
    struct Case
    {
        std::function<void(QDialog &)> user;
        int code;
        const char *answer;
    };
    const Case cases[] = {
        {[](QDialog &d) { d.findChildren<QPushButton *>()[0]->click(); }, 0, "5"},
        {[](QDialog &d) { typeAndConfirm(d, "7"); }, 1, "7"},
        {[](QDialog &d) {
             d.findChild<QLineEdit *>()->setText("7");
             typeAndConfirm(d, "5");
         },
         0, "5"},
        {[](QDialog &d) { typeAndConfirm(d, ""); }, 1, ""},
        {cancel, 2, "vorher"},
    };
    for (const Case &c : cases) {
        C_string answer = "vorher";
        onModal(c.user);
        EXPECT_EQ(box.askText("Radius", "5", answer), c.code) << c.answer;
        EXPECT_STREQ(answer.c_str(), c.answer);
    }
}

TEST_F(PromptBox, AskTextSelectsTheDefaultSoTypingReplacesIt)
{
    C_string answer;
    onModal([](QDialog &d) {
        EXPECT_EQ(d.geometry().topLeft(), QPoint(175, 170));
        EXPECT_EQ(d.windowTitle(), " ");
        // Nothing is cleared before typing. If the default were not selected, the "5" would remain
        // in the answer next to the "12".
        QTest::keyClicks(d.findChild<QLineEdit *>(), "12");
        QTest::keyClick(d.findChild<QLineEdit *>(), Qt::Key_Return);
    });
    EXPECT_EQ(box.askText("Radius", "5", answer), 1);
    EXPECT_STREQ(answer.c_str(), "12");
}

// The answer line that the edit form opens in the box's row.
static void onAnswerLine(QWidget &window, std::function<void(QLineEdit &)> action)
{
    // The edit form opens no dialog of its own, so its line is looked up by object name among the
    // window's children. The window is captured by reference and must live until the timer has
    // fired.
    QTimer::singleShot(0, [&window, action] {
        auto *line = window.findChild<QLineEdit *>(QStringLiteral("answer"));
        ASSERT_NE(line, nullptr);
        action(*line);
    });
}

TEST_F(PromptBox, TheEditFormAsksInTheBoxStartingWithTheTextAndKeepsItWhenCancelled)
{
    // In this form the one string is both the starting text and the result. The codes differ from
    // the form with a default: 1 is confirmed and 0 is cancelled.
    C_string text = "alt";
    onAnswerLine(window, [this](QLineEdit &line) {
        EXPECT_EQ(box.textEdit()->toPlainText(), "Name");
        EXPECT_EQ(line.text(), "alt");
        EXPECT_TRUE(box.textEdit()->geometry().contains(line.geometry()));
        // The line starts to the right of the prompt's text, so the question stays readable while
        // the user types.
        EXPECT_GE(line.x(), box.textEdit()->x() + QFontMetrics(line.font()).horizontalAdvance("Name"));
        line.setText("neu");
        QTest::keyClick(&line, Qt::Key_Enter);
    });
    EXPECT_EQ(box.askText("Name", text), 1);
    EXPECT_STREQ(text.c_str(), "neu");
    // The string holds "neu" from the first round, so a cancelled "anders" that got through would
    // show.
    onAnswerLine(window, [](QLineEdit &line) {
        line.setText("anders");
        QTest::keyClick(&line, Qt::Key_Escape);
    });
    EXPECT_EQ(box.askText("Name", text), 0);
    EXPECT_STREQ(text.c_str(), "neu");
    // The line is gone once the question is over; one left behind could be found by name in place
    // of the next question's line.
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("answer")), nullptr);
}

TEST_F(PromptBox, AskYesNoClearsTheBoxAndAnswersByButton)
{
    // The box gets a text first so that its clearing can be seen.
    box.setText("Frage folgt");
    onModal([](QDialog &d) { d.findChildren<QPushButton *>()[0]->click(); });
    EXPECT_EQ(box.askYesNo("Loeschen?", false), 1);
    EXPECT_TRUE(box.textEdit()->toPlainText().isEmpty());
    // The flag is the opposite of the pressed button in both calls, so the result can only come
    // from the button.
    onModal([](QDialog &d) { d.findChildren<QPushButton *>()[1]->click(); });
    EXPECT_EQ(box.askYesNo("Loeschen?", true), 0);
}

TEST_F(PromptBox, ReadKeyAnswersTheKeysCode)
{
    // Without a preceding startKeyInput the key is read through a modal dialog, which takes the
    // key press here.
    onModal([](QDialog &d) { QTest::keyClick(&d, 'q'); });
    EXPECT_EQ(box.readKey(), 'q');
}

// A typed character reaches the program as the Windows-1252 byte its texts hold, also one beyond
// Latin-1 such as the en dash; one that has no such byte comes as '?', never as a code that a
// text drops.
TEST_F(PromptBox, ReadKeyAnswersTheWindows1252ByteOfTheCharacterTyped)
{
    const struct
    {
        char16_t typed;
        int code;
    } cases[] = {
        {u'q', 'q'}, {u'\u00e4', 0xE4}, {u'\u2013', 0x96},
        {u'\u20ac', 0x80}, {u'\u2192', '?'}, {u'\t', '\t'},
    };
    // From here on the window's key presses are kept: each one is delivered before readKey is
    // called, and no dialog action is queued. Sending and reading alternate, so every code belongs
    // to the character just sent.
    box.startKeyInput();
    for (const auto &c : cases) {
        // The key is given as unknown, so the code can come only from the event's text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c.typed)));
        QApplication::sendEvent(&window, &press);
        EXPECT_EQ(box.readKey(), c.code) << int(c.typed);
    }
    box.endKeyInput();
}

TEST_F(PromptBox, RedrawShowsTheKeptTextOnlyWithTheKeepFlag)
{
    box.setText("Massstab 1:2");
    // Clearing empties only the display; the kept text survives it and comes back with the redraw.
    box.clear();
    EXPECT_TRUE(box.textEdit()->toPlainText().isEmpty());
    box.redraw();
    EXPECT_EQ(box.textEdit()->toPlainText(), "Massstab 1:2");
    box.setText(nullptr);   // shows nothing new and keeps nothing
    EXPECT_EQ(box.textEdit()->toPlainText(), "Massstab 1:2");

    // With the keep flag off the text is shown as usual, but a redraw leaves the box empty.
    C_btx forgetful(&window, QRect(0, 0, 100, 22), 1, window.font(), roles, false, true);
    forgetful.setText("Layer 3");
    EXPECT_EQ(forgetful.textEdit()->toPlainText(), "Layer 3");
    forgetful.redraw();
    EXPECT_TRUE(forgetful.textEdit()->toPlainText().isEmpty());
}

TEST_F(PromptBox, TextsAreWindows1252)
{
    // The single byte 0xDF is the sharp s in Windows-1252; read as UTF-8 it would not form a valid
    // character here.
    box.setText("Ma\xdf"
                "stab");
    EXPECT_EQ(box.textEdit()->toPlainText(), QString::fromUtf8("Maßstab"));
}

TEST_F(PromptBox, TheOneLineBoxLeftAlignsItsTexts)
{
    C_newbtx line(&window, QRect(5, 5, 200, 25), 2, window.font(), roles, false, true);
    // The line is centred until the first text is set, which turns it to the left. It covers the
    // same rectangle as the text field, and that field stays empty so the text does not appear
    // twice.
    EXPECT_EQ(line.lineEdit()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(line.lineEdit()->geometry(), line.textEdit()->geometry());
    line.setText("Bitte Punkt angeben");
    EXPECT_EQ(line.lineEdit()->text(), "Bitte Punkt angeben");
    EXPECT_EQ(line.lineEdit()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(line.textEdit()->toPlainText().isEmpty());
    line.clear();
    EXPECT_TRUE(line.lineEdit()->text().isEmpty());
}

// The messages reach the user through the dialog shell: prompts in the prompt field, questions
// and numbers through its dialogs, messages in their boxes, the status texts in their fields.
TEST_F(DialogShellTest, TheDialogShellCarriesTheMessages)
{
    C_text_message("Punkt angeben").showPrompt();
    EXPECT_EQ(box.textEdit()->toPlainText(), "Punkt angeben");

    double radius = 1.0;
    // A decimal comma is accepted: "2,5" is read as 2.5.
    onModal([](QDialog &d) { typeAndConfirm(d, "2,5"); });
    EXPECT_EQ(C_text_message("Radius").askDouble(radius), 1);
    EXPECT_DOUBLE_EQ(radius, 2.5);

    QString shown;
    onModal([&shown](QDialog &d) {
        shown = d.findChild<QTextEdit *>()->toPlainText();
        EXPECT_EQ(d.geometry().topLeft(), QPoint(105, 170));
        d.findChildren<QPushButton *>()[0]->click();
    });
    // Returns only when the message box is closed, so the text noted by the action is there for
    // the check below.
    C_text_message("Fertig").show();
    EXPECT_EQ(shown, "Fertig");

    // Any question or message needs its action queued first; without this key press the next call
    // would go on waiting.
    onModal([](QDialog &d) { QTest::keyClick(&d, ' '); });
    shell().showUntilKey("Info", 10, 10, 200, 40);

    shell().setScaleField("1:5");
    EXPECT_EQ(scale.textEdit()->toPlainText(), "1:5");
    shell().setAngleUnitField("Grad");
    EXPECT_EQ(angle.textEdit()->toPlainText(), "Grad");
    shell().setCoordinateField("x 10  y 20");
    EXPECT_EQ(coordinates.textEdit()->toPlainText(), "x 10  y 20");
    shell().setSheetFormatField("DIN A4");
    EXPECT_EQ(sheetFormat.textEdit()->toPlainText(), "DIN A4");

    C_string text = "alt";
    onModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Text");
        d.findChild<QTextEdit *>()->setPlainText("neu\nzweite Zeile");
        d.findChildren<QPushButton *>()[0]->click();
    });
    EXPECT_EQ(shell().editTextBlock("Text", 10, 10, 400, 200, text), 1);
    EXPECT_STREQ(text.c_str(), "neu\nzweite Zeile");
}

// A text that the drawing file cannot hold is refused with a message and stays in the dialog,
// so the user can take the characters out; what fits Windows-1252 is taken.
TEST_F(DialogShellTest, TheTextDialogRefusesCharactersThatADrawingCannotHold)
{
    int messageBoxes = 0;
    QString kept;
    // The actions are nested in the order the user meets the dialogs: refused text, message box,
    // reopened dialog. Capturing the locals by reference works because all three run before
    // editTextBlock returns.
    onModal([&](QDialog &edit) {
        edit.findChild<QTextEdit *>()->setPlainText(QString::fromUtf8("a\u2192b"));
        // Queued before the confirming click below, since that click leads to the message box.
        onModal([&](QDialog &message) {
            ++messageBoxes;
            // The dialog opens again once the message box is closed.
            QTimer::singleShot(100, [&] {
                auto *again = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                ASSERT_NE(again, nullptr);
                // Noted before the text is replaced, to show that the refused text was still in
                // the reopened dialog. The arrow has no Windows-1252 byte, while the euro sign
                // that follows has one, 0x80, and is taken.
                kept = again->findChild<QTextEdit *>()->toPlainText();
                again->findChild<QTextEdit *>()->setPlainText(QString::fromUtf8("a\u20ACb"));
                again->findChildren<QPushButton *>()[0]->click();
            });
            message.findChildren<QPushButton *>()[0]->click();
        });
        edit.findChildren<QPushButton *>()[0]->click();
    });
    C_string text = "alt";
    EXPECT_EQ(shell().editTextBlock("Text", 10, 10, 400, 200, text), 1);
    EXPECT_EQ(messageBoxes, 1);
    EXPECT_EQ(kept, QString::fromUtf8("a\u2192b"));
    // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    EXPECT_STREQ(text.c_str(), "a\x80"
                               "b");
}
