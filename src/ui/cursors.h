#pragma once

#include <QCursor>

#include <array>

// The ten mouse cursors of the program, each a 16 x 16 XBM bitmap "$lib/<name>.cmb" used as
// image and mask: set pixels are black, the others let the screen show through.
enum T_cursor
{
    cursorCross,        // "cross": the canvas
    cursorCrossH,       // "cr_h": the canvas in its alternative mode
    cursorSaveBusy,     // "savebusy": while saving
    cursorBusy,         // "busy"
    cursorMenu,         // "menu": over the menu panels
    cursorInput,        // "input"
    cursorStd,          // "std": the window itself
    cursorNull,         // "null": empty
    cursorUpperLeft,    // "ul_angle": upper-left corner
    cursorLowerRight,   // "lr_angle": lower-right corner
    cursorCount
};

class C_cursor_set
{
public:
    // Loads every cursor file. A file that is missing or no XBM gives a blank cursor, which is
    // not reported.
    void loadCursors();

    const QCursor &cursor(T_cursor which) const { return cursors[which]; }

private:
    std::array<QCursor, cursorCount> cursors;
};
