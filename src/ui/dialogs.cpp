/*
 * Puts each dialog together in its constructor from the base class's parts: a text box, buttons
 * and, for a typed answer, a line, all joined by one frame layout. Clicks and handled keys end in
 * done(), directly or through accept() or reject(), which sets what exec() answers and empties the
 * override cursor stack that the constructor pushed the arrow on. The two dialogs that answer to
 * single keys replace the key handler and do not call QDialog's. Texts cross from the catalogue's
 * Windows-1252 to QString on the way in, and keyCode turns a typed character back into such a
 * byte.
 */
#include "ui/dialogs.h"

#include "settings/messages.h"
#include "surfaces/qt_strings.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int messageYes = 1292;
constexpr int messageNo = 1293;
constexpr int messageConfirm = 1294;
constexpr int messageCancel = 1295;
constexpr int messageSave = 1482;
constexpr int messageDiscard = 1483;
constexpr int oneLineBoxHeight = 29;

// Decides the box for prompts and yes/no questions: "Name:" gets the box one line high, "Name:\nor
// number" the tall one, as a second line would not show in 29 pixels.
bool holdsLineFeed(const QString &text)
{
    return text.contains(QLatin1Char('\n'));
}

// The box of a one-line text: the line is not wrapped, and the box asks for its whole width (up
// to the screen's), so the dialog grows to show the text instead of cutting it off in a box one
// line high.
class C_one_line_box : public QTextEdit
{
public:
    QSize minimumSizeHint() const override
    {
        QSize hint = QTextEdit::minimumSizeHint();
        // Rounded up, since losing a fraction of a pixel could cut the last character: an ideal
        // width of 612.3 with a frame of 1 gives 613 + 2 = 615. On a screen 1920 wide that stands,
        // while a line of 2500 is held to 1920. Without a screen nothing caps it.
        const int lineWidth = static_cast<int>(std::ceil(document()->idealWidth())) + 2 * frameWidth();
        const int screenWidth = screen() ? screen()->availableGeometry().width() : lineWidth;
        hint.setWidth(std::max(hint.width(), std::min(lineWidth, screenWidth)));
        return hint;
    }
};

} // namespace

void setMinimumSizes(QGridLayout &grid, std::initializer_list<std::pair<int, int>> columns,
                     std::initializer_list<std::pair<int, int>> rows)
{
    for (const auto &[column, width] : columns)
        grid.setColumnMinimumWidth(column, width);
    for (const auto &[row, height] : rows)
        grid.setRowMinimumHeight(row, height);
}

void clearOverrideCursors()
{
    // Each restore pops one cursor off Qt's stack; overrideCursor() is null once the stack is
    // empty, which ends the loop.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

C_shell_dialog::C_shell_dialog(QWidget *parent) : QDialog(parent)
{
    // Pushed on construction, not by exec(), and taken away only when the dialog closes.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

void C_shell_dialog::done(int result)
{
    // accept() and reject() both come through here, so this one override covers every button and
    // key that closes a dialog.
    QDialog::done(result);
    clearOverrideCursors();
}

QTextEdit *C_shell_dialog::makeTextBox(const QString &text, bool readOnly, bool fixedHeight)
{
    // Made without a parent; the layout that setFrame installs hands the box to the dialog, which
    // then deletes it.
    QTextEdit *box = fixedHeight ? new C_one_line_box : new QTextEdit;
    box->setPlainText(text);
    box->setReadOnly(readOnly);
    // A text to read takes no keys: the answer line or the buttons have them from the start.
    if (readOnly)
        box->setFocusPolicy(Qt::ClickFocus);
    if (fixedHeight) {
        // Fixes minimum and maximum at 29. The shell's fitToText later raises the maximum and
        // resets the minimum, so a text 60 pixels high still gets 60.
        box->setFixedHeight(oneLineBoxHeight);
        box->setLineWrapMode(QTextEdit::NoWrap);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    return box;
}

QPushButton *C_shell_dialog::makeButton(int message, void (C_shell_dialog::*action)())
{
    auto *button = new QPushButton(catalogueQString(message));
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

QLayout *C_shell_dialog::confirmButtonGrid(QPushButton *confirm, const int (&columnWidths)[5])
{
    confirm->setDefault(true);
    auto *grid = new QGridLayout;
    grid->addWidget(confirm, 1, 1);
    grid->addWidget(makeButton(1295, &C_shell_dialog::no_verify), 1, 3);
    grid->setRowMinimumHeight(0, 20);
    grid->setRowMinimumHeight(2, 20);
    // The parameter is a reference to an array of exactly five, so a list of another length does
    // not compile.
    for (int column = 0; column < 5; ++column)
        grid->setColumnMinimumWidth(column, columnWidths[column]);
    return grid;
}

QPushButton *C_shell_dialog::makeButton(int message, int result)
{
    auto *button = new QPushButton(catalogueQString(message));
    // Calls done() with the number itself, which allows answers beyond the 1 and 0 of accept() and
    // reject().
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

void C_shell_dialog::setFrame(QTextEdit *box, QLineEdit *line,
                              std::initializer_list<QPushButton *> buttons)
{
    auto *grid = new QGridLayout;
    grid->addWidget(box, 0, 0);
    if (line)
        grid->addWidget(line, 1, 0);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (QPushButton *button : buttons)
        buttonRow->addWidget(button);
    auto *frame = new QVBoxLayout;
    frame->addLayout(grid);
    frame->addLayout(buttonRow);
    // Makes the dialog the parent of the widgets in the nested layouts. Call it once per dialog:
    // Qt does not replace a layout already installed.
    setLayout(frame);
}

void C_shell_dialog::setConfirmFrame(QTextEdit *box, QLineEdit *line)
{
    QPushButton *confirm = makeButton(messageConfirm, &C_shell_dialog::verify);
    confirm->setDefault(true);
    setFrame(box, line, {confirm, makeButton(messageCancel, &C_shell_dialog::no_verify)});
}

InputDialog::InputDialog(const QString &prompt, const QString &text, QWidget *parent)
    : C_shell_dialog(parent), line(new QLineEdit(text))
{
    setConfirmFrame(makeTextBox(prompt, true, !holdsLineFeed(prompt)), line);
}

QString InputDialog::text() const
{
    return line->text();
}

void InputDialog::selectAll()
{
    line->selectAll();
}

YesNoDialog::YesNoDialog(const QString &question, short yesIsDefault, QWidget *parent)
    : C_shell_dialog(parent), yesIsDefault(yesIsDefault != 0)
{
    QTextEdit *box = makeTextBox(question, true, !holdsLineFeed(question));
    QPushButton *yes = makeButton(messageYes, &C_shell_dialog::verify);
    QPushButton *no = makeButton(messageNo, &C_shell_dialog::no_verify);
    // Auto-default is on for new buttons in a dialog, so it must be switched off on the other one;
    // otherwise Return on that button would click it instead of reaching keyPressEvent for the
    // default answer.
    yes->setAutoDefault(yesIsDefault != 0);
    no->setAutoDefault(yesIsDefault == 0);
    setFrame(box, nullptr, {yes, no});
}

void YesNoDialog::keyPressEvent(QKeyEvent *event)
{
    clearOverrideCursors();
    // QDialog's handler is not called, which is why Escape does not cancel here.
    event->accept();
    switch (event->key()) {
    case Qt::Key_J:
    case Qt::Key_O:
        accept();
        break;
    case Qt::Key_N:
        reject();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (yesIsDefault)
            accept();
        else
            reject();
        break;
    default:
        break;
    }
}

SaveQuestionDialog::SaveQuestionDialog(const QString &question, QWidget *parent)
    : C_shell_dialog(parent)
{
    // Save and discard close with 1 and 2; cancel and Escape go through reject() and give 0, which
    // the shell maps to its cancel answer.
    QPushButton *save = makeButton(messageSave, saveChosen);
    save->setDefault(true);
    // The shell sizes the box to its text; it does not grow beyond it with the dialog.
    setFrame(makeTextBox(question, true, true), nullptr,
             {save, makeButton(messageDiscard, discardChosen),
              makeButton(messageCancel, &C_shell_dialog::no_verify)});
}

ShortMessageBox::ShortMessageBox(const QString &message, QWidget *parent)
    : C_shell_dialog(parent)
{
    QTextEdit *box = makeTextBox(message, true, true);
    setFrame(box, nullptr, {makeButton(messageConfirm, &C_shell_dialog::verify)});
}

LongMessageBox::LongMessageBox(const QString &message, QWidget *parent) : C_shell_dialog(parent)
{
    QTextEdit *box = makeTextBox(message, true, false);
    setFrame(box, nullptr, {makeButton(messageConfirm, &C_shell_dialog::verify)});
}

TextEdit::TextEdit(const QString &text, QWidget *parent)
    : C_shell_dialog(parent), box(makeTextBox(text, false, false))
{
    // Return typed in this box starts a new line, so it does not trigger the default button as it
    // does from a one-line answer.
    setConfirmFrame(box, nullptr);
}

QString TextEdit::text() const
{
    return box->toPlainText();
}

KeyInput::KeyInput(QWidget *parent) : C_shell_dialog(parent) {}

int keyCode(int qtKey, const QString &text)
{
    switch (qtKey) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        break;
    }
    // Keys such as F1 carry no text; this must precede at(0), which needs a character.
    if (text.isEmpty())
        return 0;
    const char16_t first = text.at(0).unicode();
    if (first < u' ')
        return first;
    // The cast keeps bytes above 127 positive where char is signed: U+00E9 becomes byte 0xE9 and
    // gives 233, not -23.
    return static_cast<unsigned char>(toCp1252(text.left(1)).c_str()[0]);
}

bool isModifierKey(int qtKey)
{
    return qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt;
}

void KeyInput::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    const int qtKey = event->key();
    if (isModifierKey(qtKey))
        return;
    // Escape is read like other keys: the code becomes 27 and exec() answers 1, not 0. The code is
    // stored before accept() so that key() is valid once exec() returns.
    code = keyCode(qtKey, event->text());
    accept();
}

QString catalogueQString(int message)
{
    return fromCp1252(C_message(message).getText());
}
