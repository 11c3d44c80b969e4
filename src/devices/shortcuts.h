#pragma once

#include "foundation/strings.h"

class C_input_receiver;

// The shortcut table: extra mouse buttons and keys bound to controller calls by the user's file
// "~/defaults/shortcuts.cfg". A bound button or key runs call(number, argument, text) as a menu
// entry would, in place of its normal input handling. The table is read once at start-up and
// never changed afterwards.

struct C_shortcut
{
    int code;          // Qt button value (8, 16) or Qt key code (a letter as its upper-case code)
    int number;        // system-function number
    int argument;      // code passed to the system function
    C_string text;     // text passed to the system function; null when the line gave none
};

// The table keeps this many bindings; further lines of the file are ignored.
inline constexpr int maxShortcuts = 50;

// Reads the user's shortcut file into the table (replacing what it held), after copying the
// installation's "$lib/shortcuts.cfg" there when the user has none. A missing or unreadable
// file leaves the table empty.
void readShortcuts();

// Reads the shortcut file when the settings switch the shortcuts on; the start-up calls it once.
void readShortcutsWhenOn();

// The first binding of the button or key code, or nullptr. Answers nullptr while the settings
// switch the shortcuts off, so that the event handlers then keep their normal handling.
const C_shortcut *findShortcut(int code);

int shortcutCount();

// Runs the binding of the button or key code as a menu entry would, through the receiver's call;
// false when nothing is bound to it (then the caller handles the button or key as usual). A
// binding found without a receiver runs nothing.
bool runShortcut(int code, C_input_receiver *receiver);

// Empties the table (for tests).
void resetShortcuts();
