// The layer listing the user edits: the input is read into the layer table, which is then
// written as a listing and as the drawing file's layer records. A listing the program wrote
// must read back to the same listing, and its layer records back whole.

#include "database/layer_records.h"
#include "foundation/streams.h"
#include "fuzz_support.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const char *const drawingName = "fuzz.kvd";

bool readListing(const fuzz::fs::path &path)
{
    int status = 0;
    C_instream in(path.c_str(), status);
    if (status != 0)
        return false;
    settings().getLayerTable().readListing(in);
    return true;
}

std::string writeListing(const fuzz::fs::path &path)
{
    {
        int status = 0;
        C_outstream out(path.c_str(), status);
        if (status != 0)
            fuzz::finding("cannot create the listing");
        settings().getLayerTable().writeListing(out, drawingName);
    }
    return fileText(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    const fuzz::fs::path input = fuzz::runFolder() / "input.txt";
    const fuzz::fs::path listing = fuzz::runFolder() / "listing.txt";
    const fuzz::fs::path records = fuzz::runFolder() / "layers.bin";
    fuzz::writeFile(input, data, size);

    resetSettings();
    if (!readListing(input))
        fuzz::finding("cannot open the input");
    const std::string written = writeListing(listing);
    {
        int status = 0;
        C_outstream out(records.c_str(), status);
        storeLayers(settings().getLayerTable(), out);
    }

    resetSettings();
    readListing(listing);
    if (writeListing(listing) != written)
        fuzz::finding("a listing the program wrote reads back to another listing");

    resetSettings();
    int status = 0;
    C_instream in(records.c_str(), status);
    if (status != 0 || retrieveLayers(settings().getLayerTable(), in) != 1)
        fuzz::finding("the layer records of the table do not read back whole");
    resetSettings();
    return 0;
}
