#pragma once

#include "foundation/geometry.h"

// The mouse cursors of the program, by the name of their bitmap.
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

// What the settings ask of the drawing surface when a setting changes how the drawing looks: a
// redraw, the drawing grid hidden and shown around a change of scale or coordinate system, the
// grid switched, the cursor pair chosen; and what the commands ask of the pointer: a busy
// cursor. The top-level window installs the hooks that reach the canvas; without it (batch
// runs, tests) nothing is on screen: nothing is redrawn and the grid switch is only stored in
// the settings. Tests install a recording subclass.
class C_view_hooks
{
public:
    virtual ~C_view_hooks() = default;

    // The canvas and its views drawn anew (the redraw system function with code 0).
    virtual void redraw() {}
    // The grid removed from the canvas, and drawn again, while it is switched on and shown.
    virtual void eraseGrid() {}
    virtual void drawGrid() {}
    // Switches the grid on (1) or off (0); a shown grid is erased and drawn again.
    virtual void setGridOn(int on);
    // The grid follows the axonometric mode.
    virtual void setGridAxonometricMode(int) {}
    // The canvas takes the normal or the alternative cursor pair, by the settings' default element
    // flags.
    virtual void applyCursors() {}
    // While a command that draws construction lines runs, the canvas shows the alternative cursor
    // pair whatever the settings say.
    virtual void showConstructionCursor(bool) {}
    // The marker of the user coordinate system's origin drawn at the point in the draw mode (1
    // removes it).
    virtual void drawOriginMarker(const C_point &, int) {}
    // The cursor becomes the busy cursor, shown over the whole program until clearBusy; a busy
    // cursor shown already gives way to it.
    virtual void setBusyCursor(T_cursor) {}
    // Takes every busy cursor away.
    virtual void clearBusy() {}
    // The menu entry that calls (module, command) shows the state the value gives (a pen chosen
    // by a file, a rotation that followed a bend) without being called.
    virtual void showMenuEntryState(int, int, const char *) {}
    // The sheet-format status field shows the settings' drawing area (sheetFormatFieldText).
    virtual void showSheetFormat() {}
};

// The hooks in use; plain C_view_hooks until others are installed. setViewHooks(nullptr) goes back
// to them. The hooks are not owned.
C_view_hooks &viewHooks();
void setViewHooks(C_view_hooks *installed);
