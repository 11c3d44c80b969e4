#pragma once

#include "foundation/shell.h"
#include "ui/colours_file.h"

#include <QFont>
#include <QPointer>

class C_btx;
class QWidget;

// The main frame's status fields that the shell writes to; they stay the main frame's.
struct C_status_fields
{
    C_btx &prompt;
    C_btx &scale;
    C_btx &angleUnit;
    C_btx &coordinates;
    C_btx &sheetFormat;
};

// The shell of an interactive run: prompts and questions go to the main frame's prompt field
// and its dialogs, notes before the prompt in that field, messages to the modal message boxes,
// the scale, angle unit and coordinates to their status fields. The main frame installs it
// (setShell) once its fields exist; batch runs keep the batch shell, so nothing there ever waits
// for a user.
class C_dialog_shell : public C_shell
{
public:
    // The fields must outlive the shell.
    C_dialog_shell(QWidget *window, const QFont &windowFont, const C_colour_roles &roles,
                   const C_status_fields &fields);

    void clearPrompt() override;
    void showPrompt(const char *text) override;
    int askText(const char *prompt, const char *defaultText, C_string &answer) override;
    int editText(const char *prompt, C_string &answer) override;
    bool askYesNo(const char *question, bool defaultYes) override;
    // The save question at the place of the message boxes, large enough for its whole text.
    T_save_answer askSaveDiscard(const char *question) override;
    // The text editing dialog with the title at the place.
    int editTextBlock(const char *title, int x, int y, int width, int height,
                      C_string &text) override;
    // The short or long message box at (105, 170), at least 500 x 50 and large enough for the
    // whole text; like every message box it carries the program's title.
    void showMessage(const char *text, bool longForm) override;
    // The note before the prompt in the prompt field, until the user's next input.
    void showNote(const char *text) override;
    void dropNote() override;
    // A box of its own at the place, showing the text until a key is pressed.
    void showUntilKey(const char *text, int x, int y, int width, int height) override;
    int readKey() override;
    void startKeyInput() override;
    void endKeyInput() override;
    // The long message box at the place, grown to its text.
    void showTextBox(const char *text, int x, int y, int width, int height) override;
    void setScaleField(const char *text) override;
    void setAngleUnitField(const char *text) override;
    void setCoordinateField(const char *text) override;
    void setSheetFormatField(const char *text) override;

private:
    QPointer<QWidget> window;
    QFont windowFont;
    C_colour_roles roles;
    C_status_fields fields;
    C_string prompt;
    C_string note;

    void showPromptRow();
};
