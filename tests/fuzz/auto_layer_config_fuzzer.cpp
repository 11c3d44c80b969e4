// The automatic layer table's configuration: the input is the user's
// "defaults/linestyle_layer.cfg", read into a table as the layer commands read it. Every entry
// comes out as no layer or a layer 1 to 254, the line types past 61 get only what a whole column
// gives every line type (so they all equal the last one), and the column kind is pens, colours
// or not given.

#include "fuzz_support.h"
#include "settings/auto_layer_table.h"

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
    C_auto_layer_table table;
    const int byPen =
        readAutoLayerConfig(std::string_view(reinterpret_cast<const char *>(data), size), table);
    if (byPen < -1 || byPen > 1)
        fuzz::finding("a column kind other than pens, colours or none");
    for (int row = 0; row < C_auto_layer_table::rows; ++row)
        for (int column = 0; column < C_auto_layer_table::columns; ++column) {
            const int layer = table.getEntry(row, column);
            if (layer > 254)
                fuzz::finding("an entry beyond layer 254");
            if (row > 61 && layer != table.getEntry(C_auto_layer_table::rows - 1, column))
                fuzz::finding("an entry for a line type the file does not give");
        }
    return 0;
}
