#pragma once

#include "devices/key_codes.h"

#include <QtCore/qnamespace.h>

// Qt's mouse buttons and keys as the controller's input codes (devices/key_codes.h).

inline constexpr int qtSpecialKeyFirst = 0x01000000;
inline constexpr int qtSpecialKeyCount = 0x100;

// The code of a special key of Qt's block; the caller passes a key of that block.
constexpr short specialKeyCode(int qtKey)
{
    return specialKeyAt(qtKey - qtSpecialKeyFirst);
}

static_assert(keyEscape == specialKeyCode(Qt::Key_Escape) &&
              keyTab == specialKeyCode(Qt::Key_Tab) &&
              keyBacktab == specialKeyCode(Qt::Key_Backtab) &&
              keyBackspace == specialKeyCode(Qt::Key_Backspace) &&
              keyReturn == specialKeyCode(Qt::Key_Return) &&
              keyEnter == specialKeyCode(Qt::Key_Enter) &&
              keyInsert == specialKeyCode(Qt::Key_Insert) &&
              keyDelete == specialKeyCode(Qt::Key_Delete) &&
              keyPause == specialKeyCode(Qt::Key_Pause) &&
              keyPrint == specialKeyCode(Qt::Key_Print) &&
              keyHome == specialKeyCode(Qt::Key_Home) && keyEnd == specialKeyCode(Qt::Key_End) &&
              keyLeft == specialKeyCode(Qt::Key_Left) && keyUp == specialKeyCode(Qt::Key_Up) &&
              keyRight == specialKeyCode(Qt::Key_Right) &&
              keyDown == specialKeyCode(Qt::Key_Down) &&
              keyPageUp == specialKeyCode(Qt::Key_PageUp) &&
              keyPageDown == specialKeyCode(Qt::Key_PageDown) &&
              keyShift == specialKeyCode(Qt::Key_Shift) &&
              keyControl == specialKeyCode(Qt::Key_Control) &&
              keyMeta == specialKeyCode(Qt::Key_Meta) && keyAlt == specialKeyCode(Qt::Key_Alt) &&
              keyCapsLock == specialKeyCode(Qt::Key_CapsLock) &&
              keyNumLock == specialKeyCode(Qt::Key_NumLock) &&
              keyScrollLock == specialKeyCode(Qt::Key_ScrollLock) &&
              keyMenu == specialKeyCode(Qt::Key_Menu) &&
              keyHelp == specialKeyCode(Qt::Key_Help) &&
              functionKeyCode(1) == specialKeyCode(Qt::Key_F1) &&
              functionKeyCode(35) == specialKeyCode(Qt::Key_F35),
              "the special keys' codes follow Qt's block");

// The left, right and middle button give input codes; the other buttons only run shortcuts.
constexpr bool isInputButton(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

// The input code of a mouse button: right 1001; left and middle 1002 and 1003, exchanged when the
// settings do not point with the left button; any other button 1002.
short buttonInputCode(Qt::MouseButton button);

// The input code of a Qt key code.
constexpr short keyInputCode(int qtKey)
{
    if (qtKey >= qtSpecialKeyFirst && qtKey < qtSpecialKeyFirst + qtSpecialKeyCount)
        return specialKeyCode(qtKey);
    const bool isSurrogate = qtKey >= 0xD800 && qtKey <= 0xDFFF;
    if (qtKey <= 0 || qtKey > 0xFFFF || isSurrogate)
        return keyUnknown;
    return static_cast<short>(qtKey);
}
