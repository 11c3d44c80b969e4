/*
 * Holds the one current pair of colour tables that plots read, filled with defaults at start-up
 * and replaced whole by setPlotColours or resetPlotColours. Lookups by index and the search for
 * the nearest colour leave the tables unchanged.
 */
#include "devices/plot_colours.h"

#include "settings/palette.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int defaultLayerColourCount = 16;
constexpr int defaultFillColourCount = 20;

// "#FF8000" gives 255, 128, 0. Components that cannot be read stay 0, so a name without the
// leading "#" gives 0 0 0.
C_rgb rgbOfName(const char *name)
{
    C_rgb rgb;
    std::sscanf(name, "#%2x%2x%2x", &rgb.red, &rgb.green, &rgb.blue);
    return rgb;
}

} // namespace

// Alist1 "pink", Alist2 "IndianRed", Passiv "slate blue", the layer colours "aquamarine"; the
// background "gray38", the fill colours "yellow".
C_plot_colours defaultPlotColours()
{
    C_plot_colours colours;
    for (int i = 0; i < defaultScreenColourCount; ++i)
        colours.screenColours.push_back(rgbOfName(defaultScreenColourName(i)));
    colours.screenColours.push_back({255, 192, 203});
    colours.screenColours.push_back({205, 92, 92});
    colours.screenColours.push_back({106, 90, 205});
    // The order of the appended entries fixes their indices: with n default screen colours, the
    // three single colours take n to n + 2 and the layer colours n + 3 to n + 18.
    colours.screenColours.insert(colours.screenColours.end(), defaultLayerColourCount,
                                 C_rgb{127, 255, 212});
    colours.fillColours.push_back({97, 97, 97});
    colours.fillColours.insert(colours.fillColours.end(), defaultFillColourCount,
                               C_rgb{255, 255, 0});
    return colours;
}

namespace {

C_plot_colours current = defaultPlotColours();

} // namespace

C_rgb C_plot_colours::entry(const std::vector<C_rgb> &table, int index)
{
    if (index < 0 || index >= static_cast<int>(table.size()))
        return {};
    return table[static_cast<size_t>(index)];
}

const C_plot_colours &plotColours()
{
    return current;
}

// A reference from plotColours stays valid and shows the new tables, but references to single
// entries may not survive.
void setPlotColours(const C_plot_colours &colours)
{
    current = colours;
}

void resetPlotColours()
{
    current = defaultPlotColours();
}

// Nearest means the smallest sum of the three absolute differences: for 200, 10, 10 the entry 255,
// 0, 0 scores 75 and 0, 0, 0 scores 220. On a tie the lower number wins, and with nothing to
// search the answer is 1.
int nearestScreenColour(int red, int green, int blue)
{
    const auto &table = plotColours().screenColours;
    // The search stops before the Alist1 index, and also at the table's end, since an installed
    // table may be shorter.
    const int count = std::min<int>(namedColours().alist1, static_cast<int>(table.size()));
    int best = 1;
    long bestSum = LONG_MAX;
    for (int i = 0; i < count; ++i) {
        const C_rgb &c = table[static_cast<std::size_t>(i)];
        const long sum = std::labs(long(c.red) - red) + std::labs(long(c.green) - green) +
                         std::labs(long(c.blue) - blue);
        if (sum < bestSum) {
            bestSum = sum;
            best = i + 1;
        }
    }
    return best;
}
