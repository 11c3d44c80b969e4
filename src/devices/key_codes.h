#pragma once

#include <QtCore/qnamespace.h>

// The input codes a drawing surface hands to the controller's input.
//
// The mouse buttons give 1001 to 1003. A character key gives its character code; a letter gives
// the letter typed, in its case. Qt gives the special keys (Escape, Return, arrows, function
// keys, modifiers) codes from 0x01000000 on; cut to 16 bits they would read as letters, digits
// and control characters, so each one in Qt's block 0x01000000 to 0x010000FF gets a code of its
// own in 0xD800 to 0xD8FF, and every other key that does not fit gets keyUnknown. The range is
// that of the UTF-16 surrogates, which no character key produces; as a short the codes are
// negative.

// Right button: the nearest element.
inline constexpr short inputCodeElement = 1001;
// Point button: the pointer snapped to the grid.
inline constexpr short inputCodeGridPoint = 1002;
// Snap button: the nearest significant point.
inline constexpr short inputCodeNearestPoint = 1003;

inline constexpr int specialKeyBase = 0xD800;
inline constexpr int qtSpecialKeyFirst = 0x01000000;
inline constexpr int qtSpecialKeyCount = 0x100;

// The code of a special key of Qt's block; the caller passes a key of that block.
constexpr short specialKeyCode(int qtKey)
{
    return static_cast<short>(specialKeyBase + (qtKey - qtSpecialKeyFirst));
}

inline constexpr short keyUnknown = static_cast<short>(0xDFFF);

inline constexpr short keyEscape = specialKeyCode(Qt::Key_Escape);
inline constexpr short keyTab = specialKeyCode(Qt::Key_Tab);
inline constexpr short keyBacktab = specialKeyCode(Qt::Key_Backtab);
inline constexpr short keyBackspace = specialKeyCode(Qt::Key_Backspace);
inline constexpr short keyReturn = specialKeyCode(Qt::Key_Return);
inline constexpr short keyEnter = specialKeyCode(Qt::Key_Enter);
inline constexpr short keyInsert = specialKeyCode(Qt::Key_Insert);
inline constexpr short keyDelete = specialKeyCode(Qt::Key_Delete);
inline constexpr short keyPause = specialKeyCode(Qt::Key_Pause);
inline constexpr short keyPrint = specialKeyCode(Qt::Key_Print);
inline constexpr short keyHome = specialKeyCode(Qt::Key_Home);
inline constexpr short keyEnd = specialKeyCode(Qt::Key_End);
inline constexpr short keyLeft = specialKeyCode(Qt::Key_Left);
inline constexpr short keyUp = specialKeyCode(Qt::Key_Up);
inline constexpr short keyRight = specialKeyCode(Qt::Key_Right);
inline constexpr short keyDown = specialKeyCode(Qt::Key_Down);
inline constexpr short keyPageUp = specialKeyCode(Qt::Key_PageUp);
inline constexpr short keyPageDown = specialKeyCode(Qt::Key_PageDown);
inline constexpr short keyShift = specialKeyCode(Qt::Key_Shift);
inline constexpr short keyControl = specialKeyCode(Qt::Key_Control);
inline constexpr short keyMeta = specialKeyCode(Qt::Key_Meta);
inline constexpr short keyAlt = specialKeyCode(Qt::Key_Alt);
inline constexpr short keyCapsLock = specialKeyCode(Qt::Key_CapsLock);
inline constexpr short keyNumLock = specialKeyCode(Qt::Key_NumLock);
inline constexpr short keyScrollLock = specialKeyCode(Qt::Key_ScrollLock);
inline constexpr short keyMenu = specialKeyCode(Qt::Key_Menu);
inline constexpr short keyHelp = specialKeyCode(Qt::Key_Help);

// Function key F1 to F35.
constexpr short functionKeyCode(int n)
{
    return specialKeyCode(Qt::Key_F1 + n - 1);
}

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
