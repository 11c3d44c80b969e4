#pragma once

#include "settings/view_hooks.h"

#include <QCursor>

#include <array>

// The ten mouse cursors of the program (T_cursor), each a 16 x 16 XBM bitmap
// "$lib/<name>.cmb" used as image and mask: set pixels are black, the others let the screen
// show through.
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
