#include "ui/dialog_shell.h"

#include "settings/messages.h"
#include "surfaces/qt_strings.h"
#include "ui/dialogs.h"
#include "ui/prompt_box.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace {

const QRect messageBoxPlace(105, 170, 500, 50);
// Between a note and the prompt after it: an en dash in Windows-1252.
constexpr const char *noteSeparator = " \x96 ";
constexpr int messageTextNotStorable = 1464;
// A text wider than this share of the screen wraps.
constexpr double widestTextShare = 0.8;
// Room around the text inside its box, against rounding.
constexpr int textSlack = 6;

int widestText(const QWidget *parent)
{
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    return static_cast<int>(widestTextShare * screenWidth);
}

// The box's text box takes the size of its text: its lines unwrapped up to the widest a screen
// allows, as many lines as that gives.
void fitToText(QDialog &box, const QWidget *parent)
{
    auto *textBox = box.findChild<QTextEdit *>();
    if (!textBox)
        return;
    QTextDocument *document = textBox->document();
    document->setTextWidth(-1);
    document->setTextWidth(std::min(document->idealWidth(), qreal(widestText(parent))));
    const int frame = 2 * textBox->frameWidth() + textSlack;
    const QSize text = document->size().toSize() + QSize(frame, frame);
    textBox->setMaximumHeight(std::max(textBox->maximumHeight(), text.height()));
    textBox->setMinimumSize(text);
}

// The box at the place, large enough for its whole text, titled with the program's title.
// Answers the box's result.
template <class Box> int runBox(const char *text, QWidget *parent, const QRect &place,
                                const QFont &font)
{
    Box box(fromCp1252(text), parent);
    box.setFont(font);
    box.setWindowTitle(parent ? parent->window()->windowTitle() : QString());
    fitToText(box, parent);
    box.setGeometry(QRect(place.topLeft(), box.sizeHint().expandedTo(place.size())));
    return box.exec();
}

} // namespace

C_dialog_shell::C_dialog_shell(QWidget *window, const QFont &windowFont,
                               const C_colour_roles &roles, const C_status_fields &fields)
    : window(window), windowFont(windowFont), roles(roles), fields(fields)
{
}

void C_dialog_shell::clearPrompt()
{
    fields.prompt.clear();
}

void C_dialog_shell::showPrompt(const char *text)
{
    prompt = text;
    showPromptRow();
}

void C_dialog_shell::showNote(const char *text)
{
    note = text;
    fields.prompt.clear();
    showPromptRow();
}

void C_dialog_shell::dropNote()
{
    note = C_string();
}

// The note first, where a one-line box does not cut it off, then the prompt.
void C_dialog_shell::showPromptRow()
{
    if (note.length() == 0)
        fields.prompt.setText(prompt.c_str());
    else
        fields.prompt.setText((note + noteSeparator + prompt).c_str());
}

int C_dialog_shell::askText(const char *question, const char *defaultText, C_string &answer)
{
    return fields.prompt.askText(question, defaultText, answer);
}

int C_dialog_shell::editText(const char *question, C_string &answer)
{
    return fields.prompt.askText(question, answer);
}

bool C_dialog_shell::askYesNo(const char *question, bool defaultYes)
{
    return fields.prompt.askYesNo(question, defaultYes) == 1;
}

T_save_answer C_dialog_shell::askSaveDiscard(const char *question)
{
    fields.prompt.clear();
    switch (runBox<SaveQuestionDialog>(question, window, messageBoxPlace, windowFont)) {
    case SaveQuestionDialog::saveChosen:
        return T_save_answer::save;
    case SaveQuestionDialog::discardChosen:
        return T_save_answer::discard;
    default:
        return T_save_answer::cancel;
    }
}

int C_dialog_shell::editTextBlock(const char *title, int x, int y, int width, int height,
                                  C_string &text)
{
    TextEdit dialog(fromCp1252(text.c_str()), window);
    dialog.setGeometry(x, y, width, height);
    dialog.setFont(windowFont);
    dialog.setWindowTitle(fromCp1252(title));
    // A text that the drawing file cannot hold is refused, not changed: the dialog stays open
    // with it until the user takes the characters out or cancels.
    while (dialog.exec() == QDialog::Accepted) {
        if (fitsCp1252(dialog.text())) {
            text = toCp1252(dialog.text());
            return 1;
        }
        C_message(messageTextNotStorable).show();
    }
    return 0;
}

void C_dialog_shell::showMessage(const char *text, bool longForm)
{
    if (longForm)
        runBox<LongMessageBox>(text, window, messageBoxPlace, windowFont);
    else
        runBox<ShortMessageBox>(text, window, messageBoxPlace, windowFont);
}

void C_dialog_shell::showUntilKey(const char *text, int x, int y, int width, int height)
{
    C_btx box(window, QRect(x, y, width, height), 1, windowFont, roles, false, true);
    box.setText(text);
    box.readKey();
}

int C_dialog_shell::readKey()
{
    return fields.prompt.readKey();
}

void C_dialog_shell::startKeyInput()
{
    fields.prompt.startKeyInput();
}

void C_dialog_shell::endKeyInput()
{
    fields.prompt.endKeyInput();
}

void C_dialog_shell::showTextBox(const char *text, int x, int y, int width, int height)
{
    runBox<LongMessageBox>(text, window, QRect(x, y, width, height), windowFont);
}

void C_dialog_shell::setScaleField(const char *text)
{
    fields.scale.setText(text);
}

void C_dialog_shell::setAngleUnitField(const char *text)
{
    fields.angleUnit.setText(text);
}

void C_dialog_shell::setCoordinateField(const char *text)
{
    fields.coordinates.setText(text);
}

void C_dialog_shell::setSheetFormatField(const char *text)
{
    fields.sheetFormat.setText(text);
}
