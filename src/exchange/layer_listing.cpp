/*
 * Writes the layer table as a listing file and reads such a file back into it. The start methods
 * ask for the name, which is shared through the layerListPath setting, and go on to the work only
 * when the question answers goOn. The work methods use that stored name without asking. They
 * answer 0, or 1 after showing a message with the file's name.
 */
#include "exchange/layer_listing.h"

#include "exchange/file_commands.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

namespace {

constexpr int messageListingFile = 1178;
constexpr int messageNotWritten = 251;
constexpr int messageNotRead = 998;
constexpr int dialogWriteListing = 91;
constexpr int dialogReadListing = 93;
constexpr int kindListing = 2;
constexpr int kindListingSelector = 10;
constexpr int kindAnyFile = 3;

int listingKind()
{
    return settings().getAutoExtension() ? kindListingSelector : kindAnyFile;
}

// A listing that could not be written or read says so with its name; the message is shown.
int failedFor(const C_string &path, int message)
{
    // The arguments go in pairs, 2 before a text and 1 before a message number; 0 ends the list.
    C_message(2, path.c_str(), 2, ":\n", 1, message, 0).showLong();
    return 1;
}

} // namespace

C_string layerListingToRead(const C_string &path)
{
    const C_string expanded = expandPath(path.c_str());
    C_string withExtension = expanded;
    C_filecommands::applyExtension(withExtension, kindListing);
    // When neither file exists, the name without the added extension comes back, and opening it
    // reports the failure.
    return pathExists(withExtension) ? withExtension : expanded;
}

int C_filecommands::startWriteLayerListing()
{
    const int asked = askFileName(dialogWriteListing, listingKind(), messageListingFile,
                                  fileFolders().layerListPath);
    return asked != goOn ? asked : writeLayerListing();
}

int C_filecommands::writeLayerListing()
{
    // Expansion and extension change only this copy; the stored name stays as entered.
    C_string path = expandPath(fileFolders().layerListPath.c_str());
    applyExtension(path, kindListing);
    const C_string drawingName = fileFolders().quickSaveName;
    const T_save_result written = saveReplacing(path.c_str(), [&drawingName](C_outstream &out) {
        settings().getLayerTable().writeListing(out, drawingName.c_str());
        return true;
    });
    return written == T_save_result::saved ? 0 : failedFor(path, messageNotWritten);
}

int C_filecommands::startReadLayerListing()
{
    const int asked = askFileName(dialogReadListing, listingKind(), messageListingFile,
                                  fileFolders().layerListPath);
    return asked != goOn ? asked : readLayerListing();
}

int C_filecommands::readLayerListing()
{
    const C_string path = layerListingToRead(fileFolders().layerListPath);
    int status = 0;
    C_instream in(path.c_str(), status);
    // Checked before the table is touched, so a file that cannot be opened leaves the layers as
    // they were.
    if (status != 0)
        return failedFor(path, messageNotRead);
    settings().getLayerTable().readListing(in);
    return 0;
}
