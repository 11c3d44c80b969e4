#pragma once

#include <QDialog>
#include <QString>

#include <initializer_list>
#include <utility>

class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The small modal dialogs through which the shell talks to the user outside the prompt line: a
// prompt with a one-line answer, a yes/no question, a one-line and a long message, a text to
// edit, and a dialog that only waits for one key. They show and collect; the caller decides what
// an answer means.
//
// A caller builds one on its stack, sets place, size, the window font and a title, runs exec()
// (1 confirmed, 0 cancelled) and reads text() or key() only after 1. Every dialog pushes the arrow
// as application override cursor, so the pointer is usable while the program shows a busy
// cursor, and takes every override cursor away when it closes, however it closes (button, key,
// Escape or the window's close button): none is left stacked behind it.

class C_shell_dialog : public QDialog
{
public:
    // Confirms (exec answers 1) or cancels (0) the dialog.
    void verify() { accept(); }
    void no_verify() { reject(); }
    // Closes the dialog with the result and takes every override cursor away.
    void done(int result) override;

protected:
    explicit C_shell_dialog(QWidget *parent);

    // The read-only or editable text box with the text as plain text; its height is fixed at 29
    // pixels when fixedHeight is set.
    static QTextEdit *makeTextBox(const QString &text, bool readOnly, bool fixedHeight);
    // A button labelled with catalogue message `message` that runs `action` when clicked.
    QPushButton *makeButton(int message, void (C_shell_dialog::*action)());
    // A button labelled with catalogue message `message` that closes the dialog with `result`.
    QPushButton *makeButton(int message, int result);
    // The text box (with the answer line below it, when there is one) above a row of buttons
    // at the right edge, as the dialog's layout.
    void setFrame(QTextEdit *box, QLineEdit *line, std::initializer_list<QPushButton *> buttons);
    // The frame with a confirming button, the default, and a cancelling one.
    void setConfirmFrame(QTextEdit *box, QLineEdit *line);
    // The confirming button, made the default, and a cancelling one (catalogue message 1295) at
    // row 1, columns 1 and 3 of a grid with 20 pixels above and below, its five columns at least
    // as wide as given.
    QLayout *confirmButtonGrid(QPushButton *confirm, const int (&columnWidths)[5]);
};

// A prompt and a one-line answer that starts with the default answer. Return confirms.
class InputDialog : public C_shell_dialog
{
public:
    InputDialog(const QString &prompt, const QString &text, QWidget *parent);

    QString text() const;
    // Selects the whole answer, so that typing replaces the default.
    void selectAll();

private:
    QLineEdit *line;
};

// A question with yes and no buttons. The keys J and O (either case) answer yes, N answers no;
// every other key, Escape too, is ignored.
class YesNoDialog : public C_shell_dialog
{
public:
    YesNoDialog(const QString &question, short yesIsDefault, QWidget *parent);

protected:
    // J or O answers yes, N no, Return the default answer.
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool yesIsDefault;
};

// The question whether changes are saved, with the buttons save (the default: Return), discard
// and cancel (Escape too). exec answers saveChosen, discardChosen or 0.
class SaveQuestionDialog : public C_shell_dialog
{
public:
    SaveQuestionDialog(const QString &question, QWidget *parent);

    static constexpr int saveChosen = 1;
    static constexpr int discardChosen = 2;
};

// A one-line message with an OK button.
class ShortMessageBox : public C_shell_dialog
{
public:
    ShortMessageBox(const QString &message, QWidget *parent);
};

// A message of any length with an OK button; the text box grows with the dialog.
class LongMessageBox : public C_shell_dialog
{
public:
    LongMessageBox(const QString &message, QWidget *parent);
};

// A multi-line text to edit, with confirm and cancel buttons.
class TextEdit : public C_shell_dialog
{
public:
    TextEdit(const QString &text, QWidget *parent);

    // The edited text as plain text.
    QString text() const;

private:
    QTextEdit *box;
};

// An empty dialog that closes on the next key and keeps its code (see keyCode). Shift, Control
// and Alt alone do not close it. Closed any other way, its code is 0.
class KeyInput : public C_shell_dialog
{
public:
    explicit KeyInput(QWidget *parent);

    int key() const { return code; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int code = 0;
};

// The code a key gives: Escape 27, Backspace and Delete 8, Return and Enter 13; any other key the
// first character of its text as the Windows-1252 byte the program's texts hold ('?' for one
// without such a byte; a control character as it is), 0 when it has no text. A letter's case
// follows Shift and Caps Lock.
int keyCode(int qtKey, const QString &text);
// Shift, Control and Alt: pressed alone they are no key of their own to read.
bool isModifierKey(int qtKey);

// Takes every application override cursor away, not only the last one.
void clearOverrideCursors();

// Minimum widths of the grid's columns and heights of its rows, as (index, size) pairs.
void setMinimumSizes(QGridLayout &grid, std::initializer_list<std::pair<int, int>> columns,
                     std::initializer_list<std::pair<int, int>> rows);
// The text of catalogue message `message` for a widget.
QString catalogueQString(int message);
