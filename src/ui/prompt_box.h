#pragma once

#include "foundation/strings.h"

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QTextEdit>

#include <memory>

class C_key_queue;
struct C_colour_roles;

// A prompt box: a small read-only text box of the main frame's status line that shows one text
// (the title, a prompt, the coordinates, the scale, the layer, the angle unit, the sheet format).
// The prompt field also asks the user on behalf of the messages' ask operations: through the
// modal dialogs, and a value started by a typed key in an answer line of its own row. C_btx is a multi-line box (the top layout and free-standing information
// boxes); C_newbtx a one-line box laid over it (the left layout).
//
// Texts are the program's Windows-1252 bytes. The box's widgets are children of the parent
// given; the box deletes them unless the parent went first.
class C_btx
{
public:
    // A box for the place (x, y, width, height), whose widget is 2 pixels wider and higher, with a
    // plain frame of the line width, the font, Foreground text on Background; shown when `show`
    // is set. With `keep` set, setText keeps a copy that redraw shows again.
    C_btx(QWidget *parent, const QRect &place, int lineWidth, const QFont &font,
          const C_colour_roles &roles, bool keep, bool show);
    virtual ~C_btx();
    C_btx(const C_btx &) = delete;
    C_btx &operator=(const C_btx &) = delete;

    // Keeps a copy when the keep flag is set; shows the text (a null text shows nothing new).
    void setText(const char *text);
    // Empties the visible box.
    virtual void clear();
    // Moves the box to the place (x, y, width, height), its widget 2 pixels wider and higher.
    virtual void setPlace(const QRect &place);
    // clear, then the kept text again.
    void redraw();

    // The input dialog with the default answer selected: 1 the confirmed answer differs from the
    // default, 0 it equals it, 2 cancelled (the answer is then left alone).
    int askText(const char *prompt, const char *defaultText, C_string &answer);
    // The answer line in the box itself, after the prompt, starting with the text: 1 confirmed
    // with Return or Enter (the text replaced), 0 cancelled with Escape. It opens on a typed key,
    // and the keys typed right after that one reach it in order: they go to the window that has
    // the keyboard, where the line has the focus, whereas a new dialog window gets the keyboard
    // only when the window manager hands it over.
    int askText(const char *prompt, C_string &text);
    // The yes/no dialog: 1 yes, 0 no.
    int askYesNo(const char *question, bool yesIsDefault);
    // Waits for one key and answers its code (dialogs.h keyCode); between startKeyInput and
    // endKeyInput the next key of the queue, or a mouse button's input code.
    int readKey();
    // Every key pressed in the program from now on goes into a queue that readKey reads, and a
    // mouse button on a drawing surface arrives as its input code; meanwhile the other clicks
    // and the wheel do nothing. The window that has the keyboard keeps it the whole time, so no
    // key is lost however fast they come; a window of its own per key would lose the keys typed
    // while it waits for the keyboard.
    void startKeyInput();
    // Drops the keys not read and gives the keys and the mouse back to the widgets.
    void endKeyInput();

    QTextEdit *textEdit() const { return edit; }

protected:
    virtual void show(const QString &text);
    // The widget that shows the texts.
    virtual QWidget *shownBox() const { return edit; }
    static void applyLook(QWidget *widget, const QRect &place, const QFont &font,
                          const C_colour_roles &roles);

private:
    C_string kept;
    bool keep;
    QPointer<QTextEdit> edit;
    std::unique_ptr<C_key_queue> keys;
};

// The one-line form: a line edit over the text edit, centred until the first text, which it
// shows left-aligned. A long text is cut at the box's edge instead of wrapping.
class C_newbtx : public C_btx
{
public:
    C_newbtx(QWidget *parent, const QRect &place, int lineWidth, const QFont &font,
             const C_colour_roles &roles, bool keep, bool show);
    ~C_newbtx() override;

    void clear() override;
    void setPlace(const QRect &place) override;

    QLineEdit *lineEdit() const { return line; }

protected:
    void show(const QString &text) override;
    QWidget *shownBox() const override { return line; }

private:
    QPointer<QLineEdit> line;
};
