/*
 * Shows the program's small dialogs without running their own event loops: each test builds a
 * dialog, sends it keys or clicks, and reads its result, text or visibility. The dialogs push an
 * arrow on Qt's override cursor stack, which the whole application shares. Tests that never close
 * their dialogs therefore clear that stack at the end, or the cursors would stay for the tests
 * after them.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// The dialog's buttons, left to right.
QList<QPushButton *> buttons(QDialog &dialog)
{
    // The order is that of the dialog's child objects, not of their places on the screen, so it
    // holds as long as the buttons are created from left to right.
    return dialog.findChildren<QPushButton *>();
}

// A fixed height in Qt is an equal minimum and maximum, so both are compared.
bool hasFixedHeight(QTextEdit *box, int height)
{
    return box->minimumHeight() == height && box->maximumHeight() == height;
}

// Counts by taking the cursors off, as Qt gives access to the top one only. The stack is empty
// afterwards, and a second call returns 0.
int overrideCursorCount()
{
    int count = 0;
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++count;
    }
    return count;
}

} // namespace

TEST(Dialogs, OneLineTextsGetABox29PixelsHigh)
{
    // For the input dialog the line break decides: one line gets the fixed box, two do not. The
    // short message box keeps it in spite of a line break, and the long one goes without it even
    // for a single word.
    InputDialog oneLine("Radius", "5", nullptr);
    InputDialog twoLines("Radius\nin mm", "5", nullptr);
    YesNoDialog question("Loeschen?", 0, nullptr);
    ShortMessageBox message("Fertig\nmit Zeilenumbruch", nullptr);
    LongMessageBox longMessage("Fertig", nullptr);
    EXPECT_TRUE(hasFixedHeight(oneLine.findChild<QTextEdit *>(), 29));
    EXPECT_FALSE(hasFixedHeight(twoLines.findChild<QTextEdit *>(), 29));
    EXPECT_TRUE(hasFixedHeight(question.findChild<QTextEdit *>(), 29));
    EXPECT_TRUE(hasFixedHeight(message.findChild<QTextEdit *>(), 29));
    EXPECT_FALSE(hasFixedHeight(longMessage.findChild<QTextEdit *>(), 29));
    EXPECT_TRUE(oneLine.findChild<QTextEdit *>()->isReadOnly());
    clearOverrideCursors();
}

TEST(Dialogs, ButtonsAreLabelledFromTheCatalogueInTheirOrder)
{
    InputDialog input("Name", "", nullptr);
    YesNoDialog question("Weiter?", 1, nullptr);
    TextEdit edit("Text", nullptr);
    ShortMessageBox message("Fertig", nullptr);
    // Asserted rather than expected, since the next lines index the list.
    ASSERT_EQ(buttons(input).size(), 2);
    EXPECT_EQ(buttons(input)[0]->text(), "OK");
    EXPECT_EQ(buttons(input)[1]->text(), "Abbrechen");
    EXPECT_TRUE(buttons(input)[0]->isDefault());
    ASSERT_EQ(buttons(question).size(), 2);
    EXPECT_EQ(buttons(question)[0]->text(), "Ja");
    EXPECT_EQ(buttons(question)[1]->text(), "Nein");
    // In the yes/no dialog autoDefault marks the default answer; the 1 passed above puts it on the
    // first button, the 0 below on the second.
    EXPECT_TRUE(buttons(question)[0]->autoDefault());
    EXPECT_FALSE(buttons(question)[1]->autoDefault());
    EXPECT_EQ(buttons(edit).size(), 2);
    EXPECT_EQ(buttons(message).size(), 1);
    YesNoDialog noByDefault("Weiter?", 0, nullptr);
    EXPECT_FALSE(buttons(noByDefault)[0]->autoDefault());
    EXPECT_TRUE(buttons(noByDefault)[1]->autoDefault());
    clearOverrideCursors();
}

TEST(Dialogs, InputDialogConfirmsWithReturnAndCancelsWithEscape)
{
    InputDialog dialog("Radius", "5", nullptr);
    // Without the selection the typed keys would be added to the "5".
    dialog.selectAll();
    dialog.show();
    QTest::keyClicks(dialog.findChild<QLineEdit *>(), "12,5");
    EXPECT_EQ(dialog.text(), "12,5");   // typing replaced the selected default
    QTest::keyClick(dialog.findChild<QLineEdit *>(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    InputDialog cancelled("Radius", "5", nullptr);
    cancelled.show();
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    // Cancelling leaves the text as it was, so only the result tells a cancelled dialog from a
    // confirmed one.
    EXPECT_EQ(cancelled.text(), "5");
}

TEST(Dialogs, TheAnswerLineHasTheKeysWhenTheDialogOpens)
{
    InputDialog dialog("Radius", "5", nullptr);
    dialog.show();
    // Qt gives the keyboard focus only within the active window, so the dialog is made active by
    // hand.
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QLineEdit *>());
}

TEST(Dialogs, YesNoDialogKeys)
{
    // One key press and its outcome; the result counts only where the key closes the dialog.
    struct Case
    {
        char key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
        int result;
    };
    const Case cases[] = {
        {'j', Qt::NoModifier, true, QDialog::Accepted},
        {'J', Qt::ShiftModifier, true, QDialog::Accepted},
        {'o', Qt::NoModifier, true, QDialog::Accepted},
        {'O', Qt::ShiftModifier, true, QDialog::Accepted},
        {'n', Qt::NoModifier, true, QDialog::Rejected},
        {'N', Qt::ShiftModifier, true, QDialog::Rejected},
        {'x', Qt::NoModifier, false, 0},
        {'y', Qt::NoModifier, false, 0},
    };
    for (const Case &c : cases) {
        YesNoDialog dialog("Loeschen?", 0, nullptr);
        dialog.show();
        QTest::keyClick(&dialog, c.key, c.modifiers);
        EXPECT_EQ(!dialog.isVisible(), c.closes) << c.key;
        if (c.closes) {
            EXPECT_EQ(dialog.result(), c.result) << c.key;
        }
    }
    // Return gives the default answer, whichever it is.
    for (const short yesIsDefault : {1, 0}) {
        // With 1 Return accepts, with 0 it rejects.
        YesNoDialog question("Festhalten?", yesIsDefault, nullptr);
        question.show();
        QTest::keyClick(&question, Qt::Key_Return);
        EXPECT_FALSE(question.isVisible()) << yesIsDefault;
        EXPECT_EQ(question.result(), yesIsDefault ? QDialog::Accepted : QDialog::Rejected);
    }
    // Escape is no answer here, even with yes as the default: the dialog stays open and has to be
    // closed by done.
    YesNoDialog dialog("Loeschen?", 1, nullptr);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.done(0);
}

TEST(Dialogs, KeyInputCodes)
{
    // The key, the text its event carries and the code expected from key().
    struct Case
    {
        Qt::Key key;
        const char *text;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // The code follows the event's text, so "A" gives 65 and "a" 97 for the same key, and the two
    // UTF-8 bytes of the umlaut become the single code 0xf6. Delete is the exception, giving 8
    // like Backspace. F1 has no text and gives 0, yet it closes the dialog too.
    const Case cases[] = {
        {Qt::Key_A, "A", Qt::ShiftModifier, 65},
        {Qt::Key_A, "a", Qt::NoModifier, 97},
        {Qt::Key_Escape, "\x1b", Qt::NoModifier, 27},
        {Qt::Key_Delete, "\x7f", Qt::NoModifier, 8},
        {Qt::Key_Backspace, "\b", Qt::NoModifier, 8},
        {Qt::Key_Enter, "\r", Qt::KeypadModifier, 13},
        {Qt::Key_Return, "\r", Qt::NoModifier, 13},
        {Qt::Key_F1, "", Qt::NoModifier, 0},
        {Qt::Key_5, "5", Qt::NoModifier, '5'},
        {Qt::Key_Odiaeresis, "\xc3\xb6", Qt::NoModifier, 0xf6},
    };
    for (const Case &c : cases) {
        KeyInput dialog(nullptr);
        dialog.show();
        // The event is sent with its text spelled out, as the table needs pairs of key and text of
        // its own choosing.
        QTest::sendKeyEvent(QTest::Click, &dialog, c.key, QString::fromUtf8(c.text), c.modifiers);
        EXPECT_FALSE(dialog.isVisible()) << c.key;
        // Escape is accepted like the other keys; a caller knows it by its code 27.
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.key;
        EXPECT_EQ(dialog.key(), c.code) << c.key;
    }
}

TEST(Dialogs, KeyInputWaitsPastModifierKeys)
{
    KeyInput dialog(nullptr);
    dialog.show();
    // A modifier alone must not end the wait, or a capital letter could not be entered: Shift goes
    // down before the letter.
    for (Qt::Key modifier : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt})
        QTest::sendKeyEvent(QTest::Click, &dialog, modifier, QString(), Qt::NoModifier);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.key(), 0);
    dialog.done(0);
    EXPECT_EQ(dialog.key(), 0);
}

TEST(Dialogs, TextEditAnswersThePlainText)
{
    TextEdit dialog("erste Zeile", nullptr);
    QTextEdit *box = dialog.findChild<QTextEdit *>();
    EXPECT_FALSE(box->isReadOnly());
    // The text cursor starts before the first character, so it is moved to the end for the new
    // line to follow the old text.
    box->moveCursor(QTextCursor::End);
    // Return goes into the text as a line break and does not confirm the dialog.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "zweite");
    EXPECT_EQ(dialog.text(), "erste Zeile\nzweite");
    clearOverrideCursors();
}

// However a dialog closes, no override cursor is left: neither its own arrow nor the busy
// cursors the program had pushed before.
TEST(Dialogs, ClosingTakesAwayEveryOverrideCursor)
{
    // Three cursors, so that a dialog which took off only its own arrow and one more would be
    // noticed.
    const auto withBusyCursors = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    };

    withBusyCursors();
    ShortMessageBox byButton("Fertig", nullptr);
    // The constructor has already put the arrow above the busy cursors, before the dialog is
    // shown.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    byButton.show();
    buttons(byButton)[0]->click();
    EXPECT_EQ(byButton.result(), QDialog::Accepted);
    // Counting also empties the stack, so each way of closing starts afresh.
    EXPECT_EQ(overrideCursorCount(), 0);

    withBusyCursors();
    InputDialog byEscape("Name", "", nullptr);
    byEscape.show();
    QTest::keyClick(&byEscape, Qt::Key_Escape);
    EXPECT_EQ(overrideCursorCount(), 0);

    withBusyCursors();
    LongMessageBox byClose("Text", nullptr);
    byClose.show();
    // Closed as by the window's frame, with neither a button nor a key involved.
    byClose.close();
    EXPECT_EQ(overrideCursorCount(), 0);

    withBusyCursors();
    YesNoDialog byKey("Weiter?", 0, nullptr);
    byKey.show();
    QTest::keyClick(&byKey, 'x');   // ignored, but the key handler clears the cursors
    EXPECT_EQ(overrideCursorCount(), 0);
    byKey.done(0);
}
