// The layer name file: the input is what the user's text editor saved in place of a layer's name.
// It is read back as the layer row's name edit reads it; the name is the text before the first
// line break (or NUL) and holds none, and it goes into the layer table whole.

#include "fuzz_support.h"
#include "settings/layer_table.h"
#include "ui/layer_module.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::fs::path path = fuzz::runFolder() / "Kommentar_Ebene_7";
    fuzz::writeFile(path, data, size);
    C_string name;
    if (!readLayerNameFile(path.c_str(), name))
        fuzz::finding("cannot read the name file");
    fuzz::fs::remove(path);
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t end = std::min(input.find_first_of(std::string_view("\r\n\0", 3)), size);
    if (std::string_view(name.c_str()) != input.substr(0, end))
        fuzz::finding("the name is not the text before the first line break");
    C_layer_table table;
    table.setName(7, name.c_str());
    if (!(table.getName(7) == name))
        fuzz::finding("the layer table does not keep the name whole");
    return 0;
}
