#pragma once

#include "foundation/geometry.h"
#include "foundation/system_function.h"

#include <cstdint>

class C_display;
class C_system_function_registry;

// Set by the main frame once it has loaded the main menu from its request queue. Until then the
// program is starting up and the redraw does nothing: the menu entries that run functions while
// they are built must not draw into a half-built window.
extern int16_t mainMenuLoaded;

// Whether further views of the canvas are open.
bool hasFurtherViews(C_display &canvas);
// The display cleared, the grid drawn again and the drawing's elements that meet the region
// drawn anew.
void redrawWindow(C_display &display, const C_box &region);
// The box becomes the display's window (set with flag 1); it is drawn anew over the window it
// shows then, which keeps the display's shape and may be larger than the box.
void showWindow(C_display &display, const C_box &box);
// What the drawing shows, without its construction lines, widened by a tenth of its width on the
// left and on the right and by a tenth of its height at the bottom and at the top; false (window
// unchanged) when the drawing is empty.
bool drawingWithMargin(C_box &window);

// The drawing area of the settings. Code 1 asks its width and height (the lower-left corner
// stays), code 2 a DIN A size 0..6, code 3 switches the sheet frame off ('0'), on ('1') or over
// ('2'). Every code then stores the area, shows the sheet-format text and shows the whole area.
// A size chosen with code 1 or 2 puts the frame of the sheet with its title block into the
// drawing, in place of the frame it had (sheet_frame.h).
class D_sheet_format : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The window: the whole drawing area (code 0) or the previous window (code 1).
class D_window : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The canvas and its further views drawn anew (code 0), or one rectangle of the active view
// (code 1, called with the box), each with the NC path on top of the drawing. Nothing happens
// before the main menu is loaded.
class D_redraw : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
    int executeWithBox(int code, const C_box &box) override;
    // The rectangle erased and drawn again on the surface that took the last input; the view
    // active before stays active.
    static void redrawRect(const C_box &box);
    static void redrawAllViews();
};

// Window selections and picks open plain groups ('0'), take them whole ('1'), or switch over
// ('2').
class D_group_mode : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The further views of the canvas brought to the front.
class D_show_views : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The whole drawing with a margin of a tenth of its size on each side; with further views open
// the window is picked by command 205 instead.
class D_zoom_drawing : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The sheet at its actual size on the screen (the zoom factor of the settings at the drawing
// scale, for an A3 sheet); with further views open command 264 takes over.
class D_zoom_actual_size : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// After a yes to message 1246, the whole drawing scaled and moved into the drawing area at the
// settings' origin. The element scales grow by the same factor, so dimensions keep their values.
// A drawing without extent (a single point) has no scale that fits and stays as it is.
class D_fit_drawing : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Every editable element rounds its element scale to thousandths; then everything is redrawn.
class D_round_scales : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The drawing drawn again on the canvas: the whole redraw (code 1), or every member drawn over
// the canvas as it is (code 0).
class D_redraw_mode : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Every element of the selection list draws itself on the canvas.
class D_redraw_selection : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The sheet format is function 6, the window 2, the redraw 21, the group mode 67, the views 101,
// the whole drawing 109, the actual size 116, the fit 126 and the rounding of scales 127.
void registerWindowFunctions(C_system_function_registry &registry);
