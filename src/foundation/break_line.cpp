#include "foundation/break_line.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double minAmplitude = 0.3;
constexpr double minStep = 3.937;
// A line that would need more corners than this is drawn straight: its zigzag could not be told
// apart from a straight line at any zoom that shows it whole, and the walk must stay bounded.
constexpr double maxCorners = 100000.0;

// The generator's seed: the length truncated to an integer, wrapped into 32 bits.
std::uint32_t seedOf(double length)
{
    return static_cast<std::uint32_t>(std::fmod(std::trunc(length), 4294967296.0));
}

} // namespace

C_break_line::C_break_line(const C_point &from, const C_point &to) : start(from)
{
    const double distance = from.distance(to);
    // A zero-length line, one whose end points are not finite, or one too long for its corners
    // yields no corner.
    length = distance == 0.0 || !(distance < maxCorners * minStep) ? 1.0 : distance;
    unit = (to - from) / length;
    maxAmplitude = std::min(0.047 * length, 1.7);
    maxStep = std::min(0.97 * length, 5.37);
    state = seedOf(length);
}

// A linear congruential generator giving 15-bit values.
double C_break_line::nextFraction()
{
    state = state * 214013u + 2531011u;
    return static_cast<double>((state >> 16) & 0x7fff) / 32768.0;
}

bool C_break_line::nextPoint(C_point &out)
{
    const double step = std::max(nextFraction() * maxStep, minStep);
    travelled += step;
    if (travelled >= length)
        return false;
    const double side = amplitude > 0 ? -1.0 : 1.0;
    amplitude = nextFraction() * maxAmplitude * side;
    if (std::fabs(amplitude) < minAmplitude)
        amplitude = amplitude < 0 ? -minAmplitude : minAmplitude;
    // travelled along the line, amplitude across it to the left
    const C_point left(-unit.y, unit.x);
    out = start + unit * travelled + left * amplitude;
    return true;
}
