#pragma once

#include "foundation/strings.h"

// The answers of the question whether changes are saved before they would be lost.
enum class T_save_answer
{
    save,
    discard,
    cancel,
};

// What the foundation needs of the user-interface shell: the prompt box with its input and
// yes/no dialogs, the modal message boxes, a temporary text box that waits for a key, and the
// status fields. The Qt shell installs its own; until then (and in batch runs) the batch shell
// answers without ever blocking. Tests install a scripted shell.
class C_shell
{
public:
    virtual ~C_shell() = default;

    // The prompt box of the main frame.
    virtual void clearPrompt() = 0;
    virtual void showPrompt(const char *text) = 0;

    // Modal input dialog with the default text preselected: 1 accepted and different from the
    // default, 0 accepted unchanged, 2 cancelled (the answer then stays as it was).
    virtual int askText(const char *prompt, const char *defaultText, C_string &answer) = 0;
    // Modal input dialog that starts with the text of answer (not preselected): 1 accepted (the
    // answer replaced), else 0.
    virtual int editText(const char *prompt, C_string &answer) = 0;
    virtual bool askYesNo(const char *question, bool defaultYes) = 0;
    // Modal question with save (the default), discard and cancel.
    virtual T_save_answer askSaveDiscard(const char *question) = 0;
    // Modal multi-line text editor with OK and cancel, titled and placed as given, starting with
    // the text: 1 on OK (the text replaced by the edited one), else 0.
    virtual int editTextBlock(const char *title, int x, int y, int width, int height,
                              C_string &text) = 0;

    // Modal message box with an OK button; the long form is the taller box.
    virtual void showMessage(const char *text, bool longForm) = 0;
    // A message that needs no answer, such as why a click was refused: an interactive shell
    // shows it beside the prompt, so the command waits for the next click without a box to
    // close first. Other shells take it as a short message.
    virtual void showNote(const char *text) { showMessage(text, false); }
    // The user's next input (a click, a key, a command started): the note has been read and
    // goes with the prompt shown after it.
    virtual void dropNote() {}
    // A free-standing text box at the given place that stays until a key is pressed.
    virtual void showUntilKey(const char *text, int x, int y, int width, int height) = 0;
    // Waits for one key: Escape 27, Return 13, Backspace and Delete 8, else the character's code.
    virtual int readKey() = 0;
    // A text read key by key: from the start to the end every key typed reaches readKey in
    // order, however fast the keys follow each other, and a mouse button on the drawing arrives
    // as its input code (1001 to 1003). The shells that never wait need nothing for it.
    virtual void startKeyInput() {}
    virtual void endKeyInput() {}
    // The main frame's modal text box with an OK button, at the given place.
    virtual void showTextBox(const char *text, int x, int y, int width, int height) = 0;

    // The scale and angle-unit fields of the status line.
    virtual void setScaleField(const char *text) = 0;
    virtual void setAngleUnitField(const char *text) = 0;
    // The status field that shows the cursor coordinates.
    virtual void setCoordinateField(const char *text) = 0;
    // The status field that shows the sheet format.
    virtual void setSheetFormatField(const char *text) = 0;
};

// The answers of a run without a user: input dialogs are cancelled, questions take their default
// button, messages go to standard error, nothing waits.
class C_batch_shell : public C_shell
{
public:
    void clearPrompt() override {}
    void showPrompt(const char *) override {}
    int askText(const char *, const char *, C_string &) override { return 2; }
    int editText(const char *, C_string &) override { return 0; }
    bool askYesNo(const char *, bool defaultYes) override { return defaultYes; }
    // Nothing is saved or lost without a user.
    T_save_answer askSaveDiscard(const char *) override { return T_save_answer::cancel; }
    int editTextBlock(const char *, int, int, int, int, C_string &) override { return 0; }
    void showMessage(const char *text, bool longForm) override;
    void showUntilKey(const char *text, int, int, int, int) override;
    // Escape: nobody types.
    int readKey() override { return 27; }
    void showTextBox(const char *text, int, int, int, int) override;
    void setScaleField(const char *) override {}
    void setAngleUnitField(const char *) override {}
    void setCoordinateField(const char *) override {}
    void setSheetFormatField(const char *) override {}
};

// The shell in use; the batch shell until another is installed. setShell(nullptr) goes back to
// the batch shell. The shell is not owned.
C_shell &shell();
void setShell(C_shell *installed);
