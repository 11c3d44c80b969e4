/*
 * Maps pens to standard weights and back; both directions work from the pen widths in the
 * settings, and the way back calls the way out to test its candidates.
 */
#include "settings/line_weights.h"

#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int standardWeights[] = {0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40,  50,
                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

double widthInWeight(int pen)
{
    return settings().getPenWidth(pen) * 100.0;
}

} // namespace

int penLineWeight(int pen)
{
    const double wanted = widthInWeight(pen);
    if (!std::isfinite(wanted))
        return defaultLineWeight;
    // On a tie the first, lighter weight wins: 19 lies midway between 18 and 20 and gives 18.
    return *std::min_element(std::begin(standardWeights), std::end(standardWeights),
                             [wanted](int a, int b) {
                                 return std::abs(a - wanted) < std::abs(b - wanted);
                             });
}

int lineWeightPen(int weight, int preferredPen)
{
    if (penLineWeight(preferredPen) == weight)
        return preferredPen;
    int nearest = 1;
    for (int pen = 1; pen <= C_defaults::penCount; ++pen) {
        if (penLineWeight(pen) == weight)
            return pen;
        // The strict comparison keeps the lower-numbered pen when two are equally near.
        if (std::abs(widthInWeight(pen) - weight) < std::abs(widthInWeight(nearest) - weight))
            nearest = pen;
    }
    return nearest;
}
