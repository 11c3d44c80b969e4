/*
 * Turns colour numbers into RGB values and finds the number nearest to a colour, and holds the
 * current indices of the named colours. Both nearest-colour lookups share one search by squared
 * RGB distance, over a table filled from rgbOfColourNumber on first use, so a change to that
 * formula also shifts the matches.
 */
#include "settings/palette.h"

#include <algorithm>

namespace {

C_named_colours current;

constexpr const char *defaultScreenColourNames[defaultScreenColourCount] = {
    "#fe4133", "#8af3ff", "#feed58", "#ffc575", "#82feb7", "#ffb6ca", "#aa8dff", "#649862",
    "#1978d5", "#ff9f5c", "#ffb355", "#ffea50", "#dafe87", "#aaffab", "#80ffce", "#7b85ea"};

} // namespace

const char *defaultScreenColourName(int i)
{
    // The remainder keeps the sign of i, so a negative one needs the count added: -1 gives -1 and
    // then 15.
    const int n = i % defaultScreenColourCount;
    return defaultScreenColourNames[n < 0 ? n + defaultScreenColourCount : n];
}

const C_named_colours &namedColours()
{
    return current;
}

void setNamedColours(const C_named_colours &colours)
{
    current = colours;
}

void resetNamedColours()
{
    current = C_named_colours();
}

std::array<int, 3> rgbOfColourNumber(int number)
{
    constexpr std::array<std::array<int, 3>, 9> first{{{255, 0, 0}, {255, 255, 0}, {0, 255, 0},
                                                       {0, 255, 255}, {0, 0, 255}, {255, 0, 255},
                                                       {255, 255, 255}, {128, 128, 128},
                                                       {192, 192, 192}}};
    // Clamping makes 0 and negative numbers red instead of reading before the table.
    if (number < 10)
        return first[static_cast<std::size_t>(std::clamp(number, 1, 9) - 1)];
    if (number >= 250) {
        const int grey = 51 + (number - 250) * 204 / 5;
        return {grey, grey, grey};
    }
    // Half the last digit picks the brightness, an odd digit raises the low channel to half of it,
    // and the tens give the hue. 33 has high 165, low 82 and hue 30, so rising is 82 + 41 and the
    // result {165, 123, 82}.
    constexpr std::array<int, 5> brightness{255, 165, 127, 76, 38};
    const int high = brightness[static_cast<std::size_t>(number % 10 / 2)];
    const int low = number % 2 == 1 ? high / 2 : 0;
    const int hue = (number / 10 - 1) * 15;
    const double part = (hue % 60) / 60.0;
    const int rising = low + static_cast<int>((high - low) * part);
    const int falling = low + static_cast<int>((high - low) * (1 - part));
    switch (hue / 60) {
    case 0: return {high, rising, low};
    case 1: return {falling, high, low};
    case 2: return {low, high, rising};
    case 3: return {low, falling, high};
    case 4: return {rising, low, high};
    default: return {high, low, falling};
    }
}

namespace {

// The number from first to last whose colour is nearest to the wanted one; white (7) stands for
// black too.
int nearestAmong(const std::array<int, 3> &wanted, int first, int last)
{
    const auto apart = [&wanted](const std::array<int, 3> &colour) {
        int sum = 0;
        for (std::size_t i = 0; i < 3; ++i)
            sum += (colour[i] - wanted[i]) * (colour[i] - wanted[i]);
        return sum;
    };
    // The colours of the numbers, worked out once: a drawing may ask for every element.
    static const std::array<std::array<int, 3>, 256> colours = [] {
        std::array<std::array<int, 3>, 256> table{};
        for (int number = 1; number <= 255; ++number)
            table[static_cast<std::size_t>(number)] = rgbOfColourNumber(number);
        return table;
    }();
    constexpr int white = 7;
    int nearest = white;
    // White starts with the distance to black, so black itself gives 7 at distance 0. The strict
    // comparison below keeps the lowest number on a tie.
    int least = apart({0, 0, 0});
    for (int number = first; number <= last; ++number)
        if (const int d = apart(colours[static_cast<std::size_t>(number)]); d < least) {
            least = d;
            nearest = number;
        }
    return nearest;
}

} // namespace

int nearestColourNumber(int rgb)
{
    return nearestAmong({(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF}, 1, 255);
}

int fillColourOfNumber(int number)
{
    constexpr int red = 1;
    constexpr int sameRed = 10;
    constexpr int lastFilled = fillColourNumbers + 1;
    // The search starts at 2 so that it cannot return red: 17, {76, 38, 38}, is nearest to 16,
    // {76, 0, 0}, and becomes fill colour 15.
    if (number > lastFilled && number <= 255)
        number = nearestAmong(rgbOfColourNumber(number), 2, lastFilled);
    return (number == red ? sameRed : number) - 1;
}
