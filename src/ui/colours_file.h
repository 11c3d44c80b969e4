#pragma once

#include "devices/plot_colours.h"
#include "foundation/strings.h"

#include <QColor>

#include <array>
#include <vector>

// The colours file: one per-user text file, "~/defaults/tolvix_colors.cfg", that sets the colours
// of the window, of the drawing on screen and of the menu entries. It is never parsed as a
// whole: each value is the first line that contains its key as a substring (so a key behind a
// comment sign still counts):
//
//   brevane.<role>:<TAB><colour>          a named role; the value is the line's second TAB field
//   brevane.ScreenNcolors: <n>            the number of screen colours
//   brevane.FillNcolors: <n>              the number of fill colours
//   brevane.Menucolor<N>: <colour>        menu colour N (0..19); every such line counts
//
// A colour is a colour keyword (case and blanks do not matter) or '#' and six hex digits.

// The colour a name stands for: the X11 names Qt does not know (grayN and greyN for N 0..100,
// a few others) first, then Qt's keywords and "#rrggbb". Invalid for anything else.
QColor parseColourName(const char *name);

// The lines of one colours file. A file that cannot be opened has no lines, so every value takes
// its default; beyond maxLines lines the rest of a file is not read.
class C_colours_file
{
public:
    static constexpr int maxLines = 10000;

    explicit C_colours_file(const char *path);

    // The first line that contains the key, or null.
    const C_string *findLine(const char *key) const;
    // Every line that contains the key, in file order.
    std::vector<const C_string *> findLines(const char *key) const;

    // The colour of role `name`: the second TAB field of the first line with "brevane.<name>:".
    // Without such a line, or when its value is missing or names no colour, the colour of
    // defaultName.
    QColor lookupColor(const char *name, const char *defaultName) const;

private:
    std::vector<C_string> lines;
};

// The named colours of the window and its widgets.
struct C_colour_roles
{
    QColor black{Qt::black};
    QColor white{Qt::white};
    QColor foreground;      // "Foreground": text, icons of menu entries that are off
    QColor background;      // "Background": boxes, panels, fill colour 0
    QColor subBackground;   // "SubBackground": the window behind its panels
    QColor inpBorder;       // "InpBorder"
    QColor border;          // "Border"
    QColor cursor;          // "Cursor"
    QColor screenEcho;      // "ScreenEcho": the preview of a running command
};

// The menu colours 0..19 that menu entries name by number; only the ones the file sets are
// defined.
struct C_menu_colours
{
    static constexpr int count = 20;

    std::array<QColor, count> colours;
    std::array<bool, count> defined{};

    // False for a number outside 1..19.
    bool isDefined(int n) const { return n >= 1 && n < count && defined[n]; }
    // Invalid when not defined.
    QColor colour(int n) const { return isDefined(n) ? colours[n] : QColor(); }
};

// Everything the window takes from the colours file.
struct C_window_colours
{
    C_colour_roles roles;
    // The screen colours (as many as the file asks for), then the list colours Alist1, Alist2
    // and Passiv, then the 16 layer colours.
    std::vector<QColor> screenColours;
    int fileScreenColourCount = 0;
    // Entry 0 is the background, then the fill colours 1..F.
    std::vector<QColor> fillColours;
    C_menu_colours menuColours;
};

// The counts a file may ask for: the list and layer colours must still fit a colour byte's first
// 128 numbers, the fill colours the 256 of theirs. Larger counts are cut to these, a negative
// count counts as none given.
inline constexpr int maxScreenColours = 109;
inline constexpr int maxFillColours = 255;

C_colour_roles loadColourRoles(const C_colours_file &file);
// Fill colour 0 is the background; 15 fill colours unless the file gives their number.
std::vector<QColor> loadFillColors(const C_colours_file &file, const QColor &background);
// 16 screen colours unless the file gives their number; the list and layer colours follow.
// Records where the list colours sit for the drawing of elements (setNamedColours).
std::vector<QColor> loadScreenColors(const C_colours_file &file, int &fileScreenColourCount);
C_menu_colours loadMenuColor(const C_colours_file &file);

// All of it, in the window's order: roles, fill colours, screen colours, menu colours.
C_window_colours loadWindowColours(const char *path);

// The colours a plot file gets: the window's screen and fill colours.
C_plot_colours plotColoursOf(const C_window_colours &window);

// The user's colours file "~/defaults/tolvix_colors.cfg"; the installation's
// "$lib/tolvix_colors.cfg" is copied there first when the user has none.
C_string coloursFilePath();
