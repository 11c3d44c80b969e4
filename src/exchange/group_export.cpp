#include "exchange/file_commands.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "exchange/dxf_converter.h"
#include "exchange/raster_output.h"
#include "exchange/temporary_file.h"
#include "exchange/translator_export.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int messageNothingToExport = 233;
constexpr int promptDrawingName = 250;
constexpr int questionOverwrite = 246;
constexpr int messageNotWritten = 251;
constexpr int questionInactiveLayers = 478;
constexpr int messageWriteError = 822;
constexpr int messageMembersLeftOut = 870;
constexpr int messageDefaultDrawingName = 943;
// The file kind of the export's names: a symbol file, unless the output mode has its own ending.
constexpr int kindSymbol = 1;
constexpr int kindDrawing = 0;

// The modes whose file a converter or translator makes from a file of the export's own.
bool isConverterMode(T_output_mode mode)
{
    return isDxfOrIgesOutputMode(mode) || isTranslatorOutputMode(mode);
}

const char *temporaryPattern(T_output_mode mode)
{
    switch (mode) {
    case T_output_mode::dxf:
        return "~dxf-XXXXXX";
    case T_output_mode::iges:
        return "~igs-XXXXXX";
    default:
        return "~dwg-XXXXXX";
    }
}

// The name the file is given: the default name, or what the user typed instead. A cancel keeps
// the default and the export goes on.
C_string askExportName()
{
    C_string name = C_message(messageDefaultDrawingName).getText();
    C_message(promptDrawingName).inputText(name);
    return name;
}

void showNotWritten()
{
    C_message(2, fileFolders().auxFilePath.c_str(), 2, ":\n", 1, messageNotWritten, 0).showLong();
}


// A copy of the group whose relations join the copies, moved so that the reference point lies
// on the origin: the converters' files have no origin of their own.
std::unique_ptr<C_group> copyAtOrigin(C_group &group, const C_point &reference)
{
    C_address_map map;
    std::unique_ptr<C_group> copy(static_cast<C_group *>(group.copyWithMap(map)));
    copy->clearOrigin(map);
    C_matrix shift;
    shift.setTranslation(C_point(-reference.x, -reference.y));
    copy->transform(shift);
    return copy;
}

// Writes the moved copy for the converter of the mode and runs it: false when either failed.
bool convert(T_output_mode mode, C_group &moved, const C_string &name, const C_point &reference,
             const C_string &target)
{
    const C_temporary_file work(temporaryPattern(mode));
    if (work.path.empty())
        return false;
    if (isTranslatorOutputMode(mode)) {
        readTranslatorExportOptionFile();
        return writeGroupTranslatorFile(work.path.c_str(), moved) &&
               runTranslatorExport(mode, work.path, target) == 0;
    }
    if (writeGroupExport(work.path.c_str(), moved, name.c_str(), reference, mode, false) !=
        T_save_result::saved)
        return false;
    if (mode == T_output_mode::dxf)
        return runDxfout(work.path, target) == 0;
    const std::string full = std::filesystem::absolute(target.c_str()).string();
    return runProgramWait("igesout", {work.path, full}) == 0;
}

// The drawing file itself: a write error says so apart from a file that could not be made; then
// members left out because their layers are not saved are reported.
void writeNative(C_group &group, const C_string &name, const C_point &reference,
                 const C_string &target, bool overwriting)
{
    clearSkippedMembers();
    const T_save_result result = writeGroupExport(target.c_str(), group, name.c_str(), reference,
                                                  settings().getOutputMode(), overwriting);
    if (result == T_save_result::writeFailed)
        C_message(messageWriteError).show();
    else if (result != T_save_result::saved)
        showNotWritten();
    else if (skippedMembersOnWrite())
        C_message(messageMembersLeftOut).show();
    clearSkippedMembers();
}

} // namespace

bool confirmInactiveLayers()
{
    return settings().getLayerTable().isUnlocked() || settings().getSaveInactiveLayers() != 0 ||
           C_message(questionInactiveLayers).askYesNo();
}

void C_filecommands::takeExportGroup(C_group *group, const C_point &reference)
{
    pasteGroup.dropQuietly();
    pasteGroup.reset(group);
    exportReference = reference;
}

int C_filecommands::exportDrawing()
{
    const T_output_mode mode = settings().getOutputMode();
    if (isRasterOutputMode(mode)) {
        C_string target = expandPath(fileFolders().auxFilePath.c_str());
        applyExtension(target, kindDrawing);
        return rasterOutputPasteGroup(target, mode);
    }
    C_group *group = pasteGroup.get();
    if (!group || !currentDatabase()) {
        C_message(messageNothingToExport).show();
        return 0;
    }
    writeExport(*group, mode);
    pasteGroup.dropQuietly();
    return 0;
}

void C_filecommands::writeExport(C_group &group, T_output_mode mode)
{
    // The browser mode has no file of its own to write to.
    if (mode == T_output_mode::browser) {
        showNotWritten();
        return;
    }
    const C_string name = askExportName();
    C_string target = expandPath(fileFolders().auxFilePath.c_str());
    applyExtension(target, kindSymbol);
    const bool overwriting = pathExists(target);
    if (overwriting &&
        !C_message(2, target.c_str(), 2, ":\n", 1, questionOverwrite, 0).askYesNo())
        return;
    if (!confirmInactiveLayers())
        return;
    // A file that may not be written is not replaced behind its back.
    if (isReadOnlyFile(target)) {
        showNotWritten();
        return;
    }
    if (!isConverterMode(mode)) {
        writeNative(group, name, exportReference, target, overwriting);
        return;
    }
    std::unique_ptr<C_group> moved = copyAtOrigin(group, exportReference);
    if (!convert(mode, *moved, name, exportReference, target))
        showNotWritten();
    deleteQuietly(moved);
}
