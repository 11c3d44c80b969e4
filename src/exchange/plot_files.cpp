#include "exchange/plot_files.h"

#include "controller/drawing_functions.h"
#include "controller/plot_functions.h"
#include "database/database.h"
#include "devices/plot_device.h"
#include "devices/plotter_config.h"
#include "exchange/file_commands.h"
#include "exchange/save_preparation.h"
#include "exchange/saving.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int messageNoPlotType = 174;
constexpr int messagePlotFileNotOpened = 8060;   // plotFilePath, ":\n" and message 60
constexpr int messageSourceNotFound = 4238;     // chosenFolder, ":\n" and message 238
constexpr int messageTargetNotMade = 4050;      // chosenFolder, ":\n" and message 50
constexpr int promptSourceFolder = 1039;
constexpr int questionSaveBeforePlot = 1040;
constexpr int questionClearPlotTemp = 1044;
constexpr int promptTargetFolder = 1046;
constexpr int promptChooseSource = 1117;
constexpr int promptChooseTarget = 1118;
constexpr int dialogPlotFolder = 66;

// Hides the message boxes while it lives and gives the switch back on every way out.
class C_quiet_messages
{
public:
    C_quiet_messages() { C_message::showDialogs = 0; }
    ~C_quiet_messages() { C_message::showDialogs = shown; }
    C_quiet_messages(const C_quiet_messages &) = delete;
    C_quiet_messages &operator=(const C_quiet_messages &) = delete;

private:
    int16_t shown = C_message::showDialogs;
};

C_string plotTypeOfCurrentPlotter()
{
    return C_plotter_config::getPlotterConfig(settings().getPlotterNumber());
}

// Plots the drawing area, widened on every side so that elements on its border are kept whole,
// into the file; answers the device's status (0, or 60 when the file could not be opened). The
// plot type must have a device.
int plotDrawingArea(const C_string &plotType, const C_string &file)
{
    int status = 0;
    C_plot_params params = plotParamsFor(*settings().getDrawingArea(), &status);
    params.fileName = file.c_str();
    C_string extension;
    std::unique_ptr<C_display> device = makePlotDevice(plotType, params, extension);
    if (C_database *drawing = currentDatabase())
        drawing->plotWindow(device.get(), params.window.min, params.window.max);
    device.reset();
    return status;
}

// The part of the path after its last separator ('/' or '\').
std::string fileNameOf(const std::string &path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

} // namespace

int C_filecommands::writePlotFile(const C_string &target)
{
    if (C_database *database = currentDatabase())
        eraseExportGroups(*database);
    const C_string plotType = plotTypeOfCurrentPlotter();
    if (plotTypeOf(plotType).device == C_plot_type::none)
        return messageNoPlotType;
    fileFolders().plotFilePath = target + "." + plotType;
    return plotDrawingArea(plotType, fileFolders().plotFilePath) != 0 ? messagePlotFileNotOpened
                                                                      : 0;
}

int C_filecommands::askPlotFolderName(int hint, int prompt)
{
    C_file_folders &folders = fileFolders();
    C_message(hint).showPrompt();
    if (useFileSelector && !selectFile(dialogPlotFolder, 3))
        return restart();
    if (C_message(prompt).inputText(folders.chosenFolder) == 2)
        return 0;
    return goOn;
}

int C_filecommands::askPlotFolder()
{
    C_file_folders &folders = fileFolders();
    folders.chosenFolder = currentFolder();
    folders.baseFolder = folders.chosenFolder;
    folders.batchSourceFolder = C_string();
    if (const int asked = askPlotFolderName(promptChooseSource, promptSourceFolder); asked != goOn)
        return asked;
    return plotFolder();
}

int C_filecommands::plotFolder()
{
    C_quiet_messages quiet;
    C_file_folders &folders = fileFolders();
    // Nothing is asked, and the drawing stays, when the plotter cannot be plotted on.
    const C_string plotType = plotTypeOfCurrentPlotter();
    if (plotTypeOf(plotType).device == C_plot_type::none)
        return messageNoPlotType;
    C_database *drawing = currentDatabase();
    // Every drawing of the run replaces the current one: a changed drawing is saved first.
    if (drawing && drawing->isModified()) {
        if (!C_message(questionSaveBeforePlot).askYesNoDefaultYes())
            return 0;
        const int saved = save();
        if (saved != 0 || currentDatabase()->isModified())
            return saved;
    }
    if (folders.batchSourceFolder.length() == 0) {
        const C_string source = fullFolderPath(expandPath(folders.chosenFolder.c_str()));
        if (source.length() == 0)
            return messageSourceNotFound;
        folders.batchSourceFolder = source;
        folders.chosenFolder = currentFolder();
        if (const int asked = askPlotFolderName(promptChooseTarget, promptTargetFolder);
            asked != goOn)
            return asked;
    }
    const C_string target = expandPath(folders.chosenFolder.c_str());
    std::error_code error;
    std::filesystem::create_directories(target.c_str(), error);
    folders.chosenFolder = fullFolderPath(target);
    if (folders.chosenFolder.length() == 0) {
        folders.chosenFolder = target;
        return messageTargetNotMade;
    }

    D_new_drawing newDrawing(getContext());
    std::vector<C_string> drawings;
    filesBelow(folders.batchSourceFolder, drawings);
    for (const C_string &path : drawings) {
        newDrawing.execute(0, "");
        folders.drawingPath = path;
        if (readDrawing(3) != 0)
            continue;
        const std::string file = std::string(folders.chosenFolder.c_str()) + "/" +
                                 fileNameOf(path.c_str()) + "." + plotType.c_str();
        plotDrawingArea(plotType, file.c_str());
    }
    newDrawing.execute(0, "");
    return 0;
}

int C_filecommands::clearPlotTemp()
{
    if (!C_message(questionClearPlotTemp).askYesNo())
        return 0;
    // Both places lie in the user folder; without one there is nothing to clear.
    if (userFolder().length() == 0)
        return 0;
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::path(expandPath("~plot").c_str()) / "tmp_plot";
    if (!fs::exists(fs::symlink_status(folder, error)))
        folder = fs::path(userFolder().c_str()) / "tmp_plot";
    // Only a real folder goes: removing through a link would empty a folder elsewhere. The
    // removal itself never follows links inside it.
    if (fs::symlink_status(folder, error).type() == fs::file_type::directory)
        fs::remove_all(folder, error);
    return 0;
}

void registerPlotFileWriter()
{
    setExportWriter(T_export::plotFile, [](const C_string &target) {
        return fileCommands() ? fileCommands()->writePlotFile(target)
                              : messageExportUnavailable;
    });
}
