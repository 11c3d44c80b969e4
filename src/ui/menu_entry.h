#pragma once

#include "controller/selection_functions.h"
#include "foundation/strings.h"
#include "ui/menu_file.h"

#include <QBitmap>
#include <QColor>
#include <QLabel>
#include <QPointer>

class C_input_receiver;
class C_menu;
class C_picture;
struct C_colour_roles;
struct C_menu_colours;

// A menu entry: one picture button of a menu panel, an icon from the menu file's bitmap rows in a
// cell of the panel's grid, and a call of the controller, call(A, B, argument text), when it is
// clicked. Push entries ('T') only call; toggles ('G') pass their on/off state as the first
// character of the argument text; radio entries ('R' pressed, 'r' not) press one entry of their
// group. The states of toggles and radio entries are recorded in the menu manager by (A, B), so
// entries of several panels and reloaded panels agree on a state. A call that answers non-zero
// undoes the change of a toggle or radio entry.

// The entry's four colours: text and ground while off, text and ground while on.
struct C_entry_colours
{
    QColor offText;
    QColor offGround;
    QColor onText;
    QColor onGround;
};

// The menu colours the kind word names when all four are defined; else Foreground on Background,
// inverted while on.
C_entry_colours entryColours(const C_entry_kind &kind, const C_menu_colours &menuColours,
                             const C_colour_roles &roles);

// The icon: H rows of ceil(W / 16) words, bit k of word m the pixel in column 16 m + k; missing
// words are blank.
QBitmap iconBitmap(const std::vector<uint16_t> &words, int width, int height);

// The cell in pixels for grid unit G: left = floor(G X + 0.01), width = floor(G (X + W + 1) +
// 0.01) - left - 1, and the same for top and height.
QRect cellRect(const C_cell &cell, double gridUnit);

// Held while a click or key on a menu panel runs, and while an entry's call runs: the call may
// show a dialog whose loop hands events to the window meanwhile. The window then keeps the menu
// requests queued and the retired panels alive, since one of them may be the entry's own; the
// end of the outermost firing lets the window carry out what waited.
class C_entry_firing
{
public:
    C_entry_firing();
    ~C_entry_firing();
    C_entry_firing(const C_entry_firing &) = delete;
    C_entry_firing &operator=(const C_entry_firing &) = delete;

    static bool running();
};

// The widget a person sees and clicks: it shows the icon and hands presses to its entry; keys
// that reach it go on to the drawing area.
class C_picture_label : public QLabel
{
public:
    C_picture_label(C_picture &entry, QWidget *view);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Shows the tooltip beside the menu strip, toward the drawing area: laid under the pointer it
    // would cover the next cells, and a click there while it fades would be lost.
    void showTooltipOutsideMenus(const QPoint &pointer);

    C_picture &entry;
};

// What an entry is made from: a line of the menu file, or a copy of another entry.
struct C_entry_source
{
    int module = 0;
    int command = 0;
    C_string label;
    C_string text;
    C_cell cell;
    QBitmap bitmap;
    C_entry_colours colours;
};

class C_picture
{
public:
    virtual ~C_picture();
    C_picture(const C_picture &) = delete;
    C_picture &operator=(const C_picture &) = delete;

    // The input code is not used: any press activates the entry.
    void press(int code);
    virtual void activate() {}
    // Shows the state the text gives without calling anything.
    virtual void showState(const char *text);
    // The colours of the state on the label.
    void redraw();
    // call(A, B, argument text) of the receiver; 0 without a function (A = 0).
    int fire();

    char getKind() const { return kind; }
    int getModule() const { return module; }
    int getCommand() const { return command; }
    int getState() const { return state; }
    const C_string &getLabel() const { return label; }
    const C_string &getText() const { return text; }
    C_picture_label *getLabelWidget() const { return labelWidget; }
    // What a copy of the entry is made from: the same call, label, text, icon and colours.
    C_entry_source source() const;
    // The controller its calls go to.
    C_input_receiver *receiver() const;

protected:
    // The label widget is made on the view; it stays hidden for entries of additional pages.
    C_picture(char kind, const C_entry_source &source, C_menu &owner, QWidget *view,
              double gridUnit, bool hidden);
    // Records the state for (A, B) in the menu manager.
    void record();

    C_menu &owner;
    char kind;
    int state = 0;
    C_string text;

private:
    int module;
    int command;
    C_string label;
    C_cell cell;
    QBitmap bitmap;
    C_entry_colours colours;
    QPointer<C_picture_label> labelWidget;
};

class C_push_entry : public C_picture
{
public:
    C_push_entry(const C_entry_source &source, C_menu &owner, QWidget *view, double gridUnit,
                 bool hidden);

    // Shown pressed while it calls; an entry that opens a menu file leaves a copy of itself in
    // the side menu.
    void activate() override;
    void showState(const char *text) override;
};

class C_toggle_entry : public C_picture
{
public:
    // Takes its state from the text, or with sign '+' from the state recorded for (A, B); then
    // fires at once, and stays off when the call answers non-zero.
    C_toggle_entry(const C_entry_source &source, char sign, C_menu &owner, QWidget *view,
                   double gridUnit, bool hidden);
    ~C_toggle_entry() override;

    void activate() override;
    void showState(const char *text) override;

private:
    void setState(int on);
};

class C_radio_entry : public C_picture, public C_pressable_entry
{
public:
    // Joins radio group `group` (0 for entries without a valid group). Created pressed it is
    // activated (hidden: it only fires); a recorded state for (A, B) overrides `pressed` with
    // sign '+'.
    C_radio_entry(const C_entry_source &source, int group, bool pressed, char sign,
                  C_menu &owner, QWidget *view, double gridUnit, bool hidden);
    ~C_radio_entry() override;

    void activate() override;
    void showState(const char *text) override;
    int getGroup() const { return group; }
    void setPressedState(int pressed) override { setPressed(pressed); }

private:
    void setPressed(int pressed);
    // Releases every other pressed member of the group; answers the last one released.
    C_radio_entry *releaseOthers();

    int group;
};
