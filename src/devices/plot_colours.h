#pragma once

#include <vector>

// The colours a plot writes into its file: the screen colour table (indexed by the colour byte of
// the pen record, as on the screen) and the fill colour table of filled areas. The window
// installs the tables it loads from the colours file; until then they are that file's defaults.

// One colour of a colour table, each component 0..255.
struct C_rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct C_plot_colours
{
    std::vector<C_rgb> screenColours;
    // Entry 0 is the background.
    std::vector<C_rgb> fillColours;

    // The entry at the index; an index outside the table has the components 0 0 0.
    static C_rgb entry(const std::vector<C_rgb> &table, int index);
};

// The colours file's defaults: the default screen colours, then Alist1, Alist2 and Passiv, then
// 16 layer colours; fill colour 0 the background, then 20 fill colours.
C_plot_colours defaultPlotColours();

const C_plot_colours &plotColours();
void setPlotColours(const C_plot_colours &colours);
// Back to the defaults of the colours file (for tests).
void resetPlotColours();

// The number of the screen colour nearest to the components, counted from 1.
int nearestScreenColour(int red, int green, int blue);
