// The IGES converter's reading: the input is an IGES file, read with OpenCASCADE into the
// program's elements. Whatever the bytes, the reading ends, nothing crashes, and every element
// it makes has finite coordinates.

#include "database/geometric.h"
#include "fuzz_support.h"
#include "iges_import.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::filesystem::path file = fuzz::runFolder() / "input.igs";
    fuzz::writeFile(file, data, size);
    const auto elements = readIgesElements(file.c_str());
    if (!elements)
        return 0;
    for (const auto &element : *elements) {
        C_box box;
        element->getBox(box);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        box.getCorners(x1, y1, x2, y2);
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
            fuzz::finding("an element with coordinates that are no numbers");
    }
    return 0;
}
