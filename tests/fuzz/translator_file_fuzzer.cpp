// The translator file that datatrans turns into DXF: the program writes it, but the translator
// takes whatever file it is given. Whatever the bytes, the reading ends, and every element it
// makes lies at finite coordinates, so that the DXF written from it holds numbers.

#include "database/group.h"
#include "fuzz_support.h"
#include "settings/layer_table.h"
#include "translator_reading.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::installErrorHook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view file(reinterpret_cast<const char *>(data), size);
    C_group elements;
    C_layer_table layers;
    if (!readTranslatorFile(file, elements, layers))
        return 0;
    C_group_iterator members(&elements);
    while (C_geometric *element = members.next()) {
        C_box box;
        element->getBox(box);
        if (!std::isfinite(box.min.x) || !std::isfinite(box.min.y) || !std::isfinite(box.max.x) ||
            !std::isfinite(box.max.y))
            fuzz::finding("an element read lies at coordinates that are not finite");
    }
    return 0;
}
