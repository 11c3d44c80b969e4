// The file-name position file the user edits, read for every sheet format: a place found is a
// finite point and value, and a format without a line leaves the out values alone.

#include "exchange/save_preparation.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (int sheetFormat = -1; sheetFormat <= 7; ++sheetFormat) {
        C_point position(-7, -7);
        double value = -7.0;
        const bool found = readFilenamePosition(text, sheetFormat, position, value);
        if (found && !(std::isfinite(position.x) && std::isfinite(position.y) &&
                       std::isfinite(value)))
            fuzz::finding("a place that is not finite");
        if (!found && !(position == C_point(-7, -7) && value == -7.0))
            fuzz::finding("no place found, but the out values changed");
        if (found && (sheetFormat < 0 || sheetFormat > 6))
            fuzz::finding("a place for a sheet format that has none");
    }
    return 0;
}
