// The exchange with the separate 3D program through files in "/tmp": the view taken back and
// converted into the drawing (C_filecommands::convert3dTo2d), the drawing handed over as a 3D
// curve file (writeViewFile) and the 3D groups saved as a ".sm" file (save3dGroup).

#include "exchange/view_conversion.h"

#include "controller/drawing_functions.h"
#include "controller/function_table.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/layer_records.h"
#include "dimension/legacy_reader.h"
#include "exchange/converters.h"
#include "exchange/file_commands.h"
#include "exchange/save_preparation.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char *viewFromThreeD = "/tmp/TmpView3_2";
constexpr const char *viewToThreeD = "/tmp/TmpView2_3";
constexpr const char *convertedViewMarker = "TMP_3D_2D";
constexpr const char *threeDGroupName = "3D_GROUP";
constexpr int firstVersionOfTitleHeader = 400;
constexpr int sheetFormatFunction = 6;
constexpr int sheetFormatShowOnly = 10000;

constexpr int messageConversionFailed = 93;
constexpr int messageSmNotWritten = 94;
constexpr int messageFileName = 220;
constexpr int messageMergeIntoDrawing = 243;
constexpr int messageOverwrite = 244;

// A failed write shows 822; else the members the write left out are reported.
void reportWrite(T_save_result result)
{
    if (result == T_save_result::saved)
        reportSkippedMembers();
    else
        C_message(messageWriteFailed).show();
    clearSkippedMembers();
}

// Writes the drawing in the output mode without counting as a save: the drawing's change flags
// stay as they were, so that its changes are still asked for before it is closed.
T_save_result writeKeepingChanges(C_database &database, const char *path, T_output_mode outputMode)
{
    const bool modified = database.isModified();
    const bool changedSinceAutosave = database.isChangedSinceAutosave();
    const T_save_result result = writeDrawingFile(path, outputMode, 1, 0);
    database.setModified(modified);
    database.setChangedSinceAutosave(changedSinceAutosave);
    return result;
}

// The converted drawing into the drawing: its layers and elements after the header, or the
// whole file through the reader of the old format. False when any part could not be read.
bool readConverted(C_database &database, C_instream &in, const C_string &file, int version)
{
    C_layer_table &layers = settings().getLayerTable();
    if (layers.isReplaceMode())
        layers.clearNames();
    if (version < firstVersionOfTitleHeader)
        return readLegacyFile(database, file.c_str(), mainDisplay(), layers, true) ==
               legacyFileRead;
    return retrieveLayers(layers, in) == 1 && database.retrieve(in, mainDisplay()) == 1;
}

// Whether the member is one of the 3D groups that a ".sm" file takes away.
bool isThreeDGroup(C_geometric &member)
{
    const bool editable = settings().getLayerTable().isEditable(member.getLayer());
    return (editable || member.type() == C_group::typeCode) && member.getName() == threeDGroupName;
}

// The 3D groups leave the drawing once they are in the ".sm" file; the ring of erased elements
// keeps them, so that they can be given back.
void takeOutThreeDGroups(C_database &database)
{
    database.clearTmpList();
    std::vector<C_geometric *> found;
    C_group_iterator members(database.getRootGroup());
    while (C_geometric *member = members.next())
        if (isThreeDGroup(*member))
            found.push_back(member);
    for (C_geometric *group : found) {
        group->putOutList();
        if (C_display *display = mainDisplay())
            group->draw(display, 0);
        database.erase(group);
    }
}

} // namespace

int runViewConverter(const C_string &source, const C_string &target)
{
    return runProgramWait("morvalin", {source.c_str(), target.c_str(),
                                       std::to_string(settings().getSheetFormat()),
                                       std::to_string(settings().get3dConverterFlag())});
}

void registerViewConverter()
{
    registerConverter("morvalin", runViewConverter);
}

int C_filecommands::convert3dTo2d()
{
    C_database *database = currentDatabase();
    if (!database)
        return messageConversionFailed;
    const bool held = database->countElements() > 1;
    if (held && !C_message(messageMergeIntoDrawing).askYesNo())
        return 0;
    // The converter's output stays in "/tmp" after a failure, for a look at what went wrong.
    const C_string converted = makeUniqueFile(convertedFilePattern("morvalin"));
    if (converted.length() == 0 || runViewConverter(viewFromThreeD, converted) != 0 ||
        !takeConverted(*database, converted, held))
        return messageConversionFailed;
    std::remove(converted.c_str());
    return 0;
}

// The header of the converted file becomes the drawing's; an empty drawing also takes its origin,
// scale and sheet. A view the converter marked makes the stores write sizes with the scale.
bool C_filecommands::takeConverted(C_database &database, const C_string &converted, bool held)
{
    int status = 0;
    C_instream in(converted.c_str(), status);
    if (status != 0)
        return false;
    C_drawing_header header;
    const int version = header.retrieve(in, 1);
    if (version == 0)
        return false;
    database.getHeader() = header;
    if (header.getCreationDate() == convertedViewMarker)
        settings().setScaleOnStore(1);
    if (!held) {
        applyHeaderToSettings(header);
        if (getContext())
            getContext()->call(sheetFormatFunction, sheetFormatShowOnly, "0");
    }
    return readConverted(database, in, converted, version);
}

int C_filecommands::writeViewFile()
{
    C_database *database = currentDatabase();
    if (!database)
        return 0;
    clearSkippedMembers();
    reportWrite(writeKeepingChanges(*database, viewToThreeD, settings().getOutputMode()));
    if (getContext())
        getContext()->call(quitFunction, 0, "");
    return 0;
}

int C_filecommands::save3dGroup()
{
    C_database *database = currentDatabase();
    if (!database)
        return messageSmNotWritten;
    clearSkippedMembers();
    C_file_folders &folders = fileFolders();
    C_string name = folders.drawingPath;
    if (C_message(messageFileName).inputText(name) == 2)
        return 0;
    const std::string given = name.c_str();
    folders.drawingPath = given.ends_with(".sm") ? given.c_str() : (given + ".sm").c_str();
    const C_string path = given.starts_with("/")
                              ? folders.drawingPath
                              : folders.startFolder + "/" + folders.drawingPath;
    if (pathExists(path) &&
        !C_message(2, path.c_str(), 2, ":\n", 1, messageOverwrite, 0).askYesNo())
        return 0;
    const T_save_result result =
        writeKeepingChanges(*database, path.c_str(), T_output_mode::padded);
    if (result == T_save_result::notCreated || result == T_save_result::refused ||
        result == T_save_result::notRenamed)
        return messageSmNotWritten;
    reportWrite(result);
    takeOutThreeDGroups(*database);
    return 0;
}
