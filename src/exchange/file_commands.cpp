#include "exchange/file_commands.h"

#include "controller/neighbour_links.h"
#include "controller/system_function_registry.h"
#include "exchange/file_selection.h"
#include "exchange/raster_output.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int messageUnavailable = 49;
constexpr int messageNotInThisVersion = 494;
constexpr int messageOnlyWithPdm = 638;

C_filecommands *instance = nullptr;

struct C_extension_pair
{
    const char *append;
    const char *alsoAccepted;
};

C_extension_pair extensionPair(int outputMode, int kind)
{
    switch (outputMode) {
    case 2:
    case 10:
        return {".dxf", nullptr};
    case 3:
    case 11:
        return {".igs", nullptr};
    case 9:
        return {".dwg", nullptr};
    case 12:
        return {".tif", nullptr};
    case 13:
        return {".jpg", nullptr};
    case 14:
        return {".pdf", nullptr};
    case 16:
        return {".eps", nullptr};
    default:
        break;
    }
    switch (kind) {
    case 1:
        return {".sym", ".kvd"};
    case 2:
        return {".txt", nullptr};
    default:
        return {".kvd", ".sym"};
    }
}

int showAndAnswerZero(int message)
{
    C_message(message).show();
    return 0;
}

// "0" and "1" set a switch, "2" turns it over; any other text leaves it as it is (-1).
int switchedByText(const char *text, int on)
{
    const C_string word = text ? text : "";
    if (word == "0" || word == "1")
        return word == "1";
    return word == "2" ? !on : -1;
}

// Runs the command with the output mode set for its time.
int inOutputMode(int mode, const std::function<int()> &command)
{
    const int previous = settings().getOutputMode();
    settings().setOutputMode(mode);
    const int result = command();
    settings().setOutputMode(previous);
    return result;
}

// "12", "13", "14" or "16": the raster output mode the text names; else 0.
int rasterModeOfText(const char *text)
{
    const C_string word = text ? text : "";
    for (const int mode : {12, 13, 14, 16})
        if (word == std::to_string(mode).c_str())
            return mode;
    return 0;
}

// The module starts in the working folder; file dialogs start in the user folder until a
// folder command or a selection names another.
void takeStartFolders()
{
    C_file_folders &folders = fileFolders();
    folders.startFolder = currentFolder();
    if (folders.baseFolder.length() > 0 || !isUserFolderSet())
        return;
    folders.baseFolder = enterFolder(expandPath("~."));
    folders.dxfBackupFolderEntry = folders.baseFolder;
    folders.plotBackupFolderEntry = folders.baseFolder;
}

} // namespace

C_filecommands::C_filecommands(C_function_table *controller) : C_system_function(controller)
{
    instance = this;
    setFileCommandsLink(&drawingNamesLink());
    takeStartFolders();
}

C_filecommands::~C_filecommands()
{
    if (instance != this)
        return;
    instance = nullptr;
    setFileCommandsLink(nullptr);
}

int C_filecommands::execute(int command, const char *text)
{
    switch (command) {
    case 2:
        return openDrawing(0);
    case 14:
        return showWorkingFolder();
    case 19:
        return pasteClipboardDrawing(insertLayerFlag ? 218 : 183);
    case 21:
        return loadCoordinateTableSymbol();
    case 30:
        return askDrawingToInsert(text);
    case 108:
        return pasteClipboardDrawing(insertLayerFlag ? 304 : 303);
    case 16:
        fileFolders().drawingPath = text;
        return openDrawing(1);
    case 18:
        return openViewFile();
    case 28:
        return inOutputMode(6, [this] { return openDrawing(0); });
    case 35:
        return inOutputMode(5, [this] { return openDrawing(0); });
    case 50:
        return selectFile(50, 3);
    case 52:
        return readDrawing(0);
    case 1:
        return startFileBrowser();
    case 4:
        return askThen(59, 3, 214, fileFolders().baseFolder, &C_filecommands::removeBaseFolder);
    case 5:
        return askMakeFolder();
    case 6:
        return askThen(53, fileKindByOutputMode(0), 222, fileFolders().drawingPath,
                       &C_filecommands::deleteFile);
    case 9:
        return askThen(56, fileKindByOutputMode(1), 227, fileFolders().auxFilePath,
                       &C_filecommands::deleteAuxFile);
    case 10:
    case 40:
        return restoreArchive(command == 10 ? 0 : 1);
    case 11:
    case 39:
        return askArchive(command == 11 ? 0 : 1, false);
    case 42:
    case 43:
        return askArchive(command == 42 ? 0 : 1, true);
    case 13:
        return askThen(58, 3, 237, fileFolders().baseFolder, &C_filecommands::changeBaseFolder);
    case 47:
        return switchDxfBackup();
    case 70:
        return switchPlotBackup();
    case 53:
        return deleteFile();
    case 56:
        return deleteAuxFile();
    case 57:
        return makeBaseFolder();
    case 58:
        return changeBaseFolder();
    case 59:
        return removeBaseFolder();
    case 61:
    case 63:
        return archiveOut(command == 61 ? 0 : 1);
    case 62:
    case 64:
        return archiveAppend(command == 62 ? 0 : 1);
    case 79:
        return setBaseFolderByKeyword(text);
    case 24:
        return showAndAnswerZero(messageNotInThisVersion);
    case 25:
        if (const int on = switchedByText(text, insertLayerFlag); on >= 0) {
            insertLayerFlag = static_cast<int16_t>(on);
            settings().setInsertLayerMode(on ? 208 : 207);
        }
        return 0;
    case 78:
        if (const int on = switchedByText(text, settings().getDragPreview()); on >= 0)
            settings().setDragPreview(static_cast<int16_t>(on));
        return 0;
    case 26:
    case 27:
        return showAndAnswerZero(messageOnlyWithPdm);
    case 3:
    case 20:
    case 109:
        // The menu's raster entries name their output mode: the one save writes that format.
        if (const int mode = rasterModeOfText(text))
            return inOutputMode(mode, [this] { return saveAs(); });
        return saveAs();
    case 48:
        return save();
    case 49:
        // Only the first character counts: "0..." switches the selector off, anything else on.
        useFileSelector = text && text[0] == '0' ? 0 : 1;
        return 0;
    case 51:
        return writeDrawing();
    case 90:
        return startWriteLayerListing();
    case 91:
        return writeLayerListing();
    case 92:
        return startReadLayerListing();
    case 93:
        return readLayerListing();
    case 65:
        return askPlotFolder();
    case 66:
        return plotFolder();
    case 67:
        return clearPlotTemp();
    case 87:
        return postscriptOutput();
    case 105:
        return startSaveWithPreview();
    case 106:
        return saveWithPreview();
    case 72:
    case 84:
        return batchConversion(T_batch::dxf);
    case 73:
        return startBatchConversion(T_batch::dxf);
    case 80:
        return batchConversion(T_batch::dwgExport);
    case 81:
        return startBatchConversion(T_batch::dwgExport);
    case 82:
        return batchConversion(T_batch::dwgImport);
    case 83:
        return startBatchConversion(T_batch::dwgImport);
    case 88:
        return startBatchConversion(T_batch::tiff);
    case 89:
        return batchConversion(T_batch::tiff);
    case 95:
        return startBatchConversion(T_batch::pdf);
    case 96:
        return batchConversion(T_batch::pdf);
    case 97:
        return startBatchConversion(T_batch::jpg);
    case 98:
        return batchConversion(T_batch::jpg);
    case 101:
        return startBatchConversion(T_batch::resave);
    case 102:
        return batchConversion(T_batch::resave);
    case 112:
        return startBatchConversion(T_batch::eps);
    case 113:
        return batchConversion(T_batch::eps);
    case 114:
        return startBatchConversion(T_batch::symbols);
    case 115:
        return batchConversion(T_batch::symbols);
    default:
        return showAndAnswerZero(messageUnavailable);
    }
}

// The keywords name the installation, the administrator's and the user's folder; any other
// text is the folder itself.
int C_filecommands::setBaseFolderByKeyword(const char *text)
{
    C_file_folders &folders = fileFolders();
    const C_string keyword = text ? text : "";
    const char *installation = environmentValue("TOLVIX");
    // Any other text names the folder as the folder commands take it, "~" and "$" expanded.
    folders.baseFolder = expandPath(keyword.c_str());
    if (keyword == "TOLVIX_HOME") {
        folders.baseFolder = installation;
    } else if (keyword == "ZIDUVI_HOME") {
        const char *administrator = environmentValue("ZIDUVI_HOME");
        folders.baseFolder = administrator ? C_string(administrator) + "/Tolvix" : installation;
    } else if (keyword == "USER_HOME") {
        if (!isUserFolderSet())
            initUserFolder();
        folders.baseFolder = userFolder();
    }
    if (!isFolder(folders.baseFolder))
        return 3238;
    folders.baseFolder = enterFolder(folders.baseFolder);
    return 0;
}

void C_filecommands::applyExtension(C_string &name, int kind)
{
    if (!settings().getAutoExtension())
        return;
    const C_extension_pair pair = extensionPair(settings().getOutputMode(), kind);
    const char *dot = std::strrchr(name.c_str(), '.');
    const bool accepted = dot && (std::strcmp(dot, pair.append) == 0 ||
                                  (pair.alsoAccepted && std::strcmp(dot, pair.alsoAccepted) == 0));
    if (!accepted)
        name = name + pair.append;
}

void C_filecommands::setQuickSaveName(const C_string &name)
{
    fileFolders().quickSaveName = name;
}

void C_filecommands::setBaseFolder(const C_string &folder)
{
    fileFolders().baseFolder = folder;
}

C_string C_filecommands::getQuickSaveName() const
{
    return fileFolders().quickSaveName;
}

C_string C_filecommands::getBaseFolder() const
{
    return fileFolders().baseFolder;
}

C_filecommands *fileCommands()
{
    return instance;
}

void registerFileCommands(C_system_function_registry &registry)
{
    registry.registerFunction(13, makeSystemFunction<C_filecommands>);
    registerRasterWriters();
}
