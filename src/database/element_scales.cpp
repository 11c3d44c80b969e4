#include "database/element_scales.h"

#include <array>
#include <bit>
#include <mutex>
#include <unordered_map>

namespace {

constexpr uint8_t ownScale = 255;

// Appended to under the lock and never changed after: an element reads its entry without it,
// on any thread that sees the element.
std::array<double, ownScale> table;
unsigned used = 0;
std::mutex tableLock;

// The values that found no room in the table, by element. Never destroyed: a drawing destroyed
// at the program's exit still gives up its elements' values.
using T_own_scales = std::unordered_map<const void *, double>;
T_own_scales &ownScales = *new T_own_scales;
std::mutex ownLock;

bool sameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The byte of the value in the table, ownScale when it is not there and there is no room.
uint8_t tableByte(double scale)
{
    // Elements made or read one after the other mostly have the scale of the one before.
    thread_local uint8_t last = ownScale;
    if (last != ownScale && sameBits(table[last], scale))
        return last;
    const std::lock_guard<std::mutex> lock(tableLock);
    for (unsigned i = 0; i < used; ++i)
        if (sameBits(table[i], scale))
            return last = static_cast<uint8_t>(i);
    if (used == ownScale)
        return ownScale;
    table[used] = scale;
    return last = static_cast<uint8_t>(used++);
}

} // namespace

uint8_t elementScaleByte(double scale, const void *element)
{
    const uint8_t byte = tableByte(scale);
    if (byte == ownScale) {
        const std::lock_guard<std::mutex> lock(ownLock);
        ownScales[element] = scale;
    }
    return byte;
}

double elementScaleOf(uint8_t byte, const void *element)
{
    if (byte != ownScale)
        return table[byte];
    const std::lock_guard<std::mutex> lock(ownLock);
    const auto found = ownScales.find(element);
    return found != ownScales.end() ? found->second : 1.0;
}

void dropElementScale(uint8_t byte, const void *element)
{
    if (byte != ownScale)
        return;
    const std::lock_guard<std::mutex> lock(ownLock);
    ownScales.erase(element);
}
