#pragma once

#include "foundation/handler.h"

// The steps of the view commands: which part of the drawing the canvas, or one of its further
// views, shows. After each change the view is cleared and the drawing's elements in its new
// window are drawn. The steps that work on "the view of the input" make the surface that took
// the latest input the canvas's active view; while that is the canvas itself, its drawing is not
// repeated in the further views. Without a canvas they work on the main display. Each step
// answers 0.

// The canvas shows the window of points 1 and 0.
class A_zoom_window : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The view of the input shows the window of points 2 and 1.
class A_zoom_window_in_view : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The canvas's window keeps its size and is centred on point 0; the wheel zoom stays.
class A_pan_canvas : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The window of the view of the input keeps its size and is centred on point 1.
class A_pan_view : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The view of the input shows the drawing area of the settings.
class A_zoom_drawing_area : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The view of the input goes back to its previous window.
class A_zoom_previous : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The view of the input shows the whole drawing with a margin of a tenth of its width and height
// on each side; an empty drawing leaves the window as it is.
class A_zoom_extents : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The view of the input shows the drawing at true size about the centre it shows: a window
// 420 / (drawing scale x true-size zoom factor of the settings) wide, its height in the same
// proportion. Without a positive factor the window stays.
class A_zoom_full_size : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The busy cursor is given up. A further view of the canvas opens over a rectangle of the canvas
// from point 1 (its upper-left corner) to point 0, at least 50 units wide and 50 high, and shows
// the window of points 3 and 2. A window so small that the canvas would show more than 5000
// pixels per unit of it: message 562 and no view; answers 1. Without a canvas nothing opens.
// Else answers 0.
class A_open_detail_view : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Where the second display goes: point 0 rounded to whole numbers is its offset on the screen; an
// x of 10000 or more has 10000 taken off and chooses the other screen, a y of 10000 or more has
// 10000 taken off.
struct C_second_display_place
{
    int x;
    int y;
    bool primaryScreen;
};
C_second_display_place secondDisplayPlace(const C_point &p);

// The busy cursor is given up. When function 17 waits for the place of a program's window, the
// program starts there, placed by point 0 (secondDisplayPlace). Otherwise the second display
// starts: with a display name in the
// collected input, the program itself on that display (message 49 when it cannot be started);
// else a window of its own showing what the canvas shows, placed by point 0
// (secondDisplayPlace). Answers 0.
class A_start_second_display : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// While the second display's place is sought the pointer shows the upper-left corner as the busy
// cursor; a command that is left gives its busy cursor up.
void showUpperLeftBusy();
void giveUpBusy();
