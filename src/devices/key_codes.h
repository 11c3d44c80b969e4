#pragma once

// The input codes a drawing surface hands to the controller's input.
//
// The mouse buttons give 1001 to 1003. A character key gives its character code; a letter gives
// the letter typed, in its case. The special keys (Escape, Return, arrows, function keys,
// modifiers) get codes of their own in 0xD800 to 0xD8FF, each at the place the key has in Qt's
// block of special keys (surfaces/qt_input_codes.h turns Qt's keys into these codes), and every
// other key that does not fit gets keyUnknown. The range is that of the UTF-16 surrogates, which
// no character key produces; as a short the codes are negative.

// Right button: the nearest element.
inline constexpr short inputCodeElement = 1001;
// Point button: the pointer snapped to the grid.
inline constexpr short inputCodeGridPoint = 1002;
// Snap button: the nearest significant point.
inline constexpr short inputCodeNearestPoint = 1003;

// A mouse button's code, not a key's.
constexpr bool isButtonCode(short code)
{
    return code >= inputCodeElement && code <= inputCodeNearestPoint;
}

inline constexpr int specialKeyBase = 0xD800;

// The code of the special key at the place in the block.
constexpr short specialKeyAt(int place)
{
    return static_cast<short>(specialKeyBase + place);
}

inline constexpr short keyUnknown = static_cast<short>(0xDFFF);

inline constexpr short keyEscape = specialKeyAt(0x00);
inline constexpr short keyTab = specialKeyAt(0x01);
inline constexpr short keyBacktab = specialKeyAt(0x02);
inline constexpr short keyBackspace = specialKeyAt(0x03);
inline constexpr short keyReturn = specialKeyAt(0x04);
inline constexpr short keyEnter = specialKeyAt(0x05);
inline constexpr short keyInsert = specialKeyAt(0x06);
inline constexpr short keyDelete = specialKeyAt(0x07);
inline constexpr short keyPause = specialKeyAt(0x08);
inline constexpr short keyPrint = specialKeyAt(0x09);
inline constexpr short keyHome = specialKeyAt(0x10);
inline constexpr short keyEnd = specialKeyAt(0x11);
inline constexpr short keyLeft = specialKeyAt(0x12);
inline constexpr short keyUp = specialKeyAt(0x13);
inline constexpr short keyRight = specialKeyAt(0x14);
inline constexpr short keyDown = specialKeyAt(0x15);
inline constexpr short keyPageUp = specialKeyAt(0x16);
inline constexpr short keyPageDown = specialKeyAt(0x17);
inline constexpr short keyShift = specialKeyAt(0x20);
inline constexpr short keyControl = specialKeyAt(0x21);
inline constexpr short keyMeta = specialKeyAt(0x22);
inline constexpr short keyAlt = specialKeyAt(0x23);
inline constexpr short keyCapsLock = specialKeyAt(0x24);
inline constexpr short keyNumLock = specialKeyAt(0x25);
inline constexpr short keyScrollLock = specialKeyAt(0x26);
inline constexpr short keyMenu = specialKeyAt(0x55);
inline constexpr short keyHelp = specialKeyAt(0x58);

// Function key F1 to F35.
constexpr short functionKeyCode(int n)
{
    return specialKeyAt(0x30 + n - 1);
}
