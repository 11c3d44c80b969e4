#include "controller/plot_functions.h"

#include "controller/system_function_registry.h"
#include "database/database.h"
#include "devices/plot_device.h"
#include "devices/plotter_config.h"
#include "platform/programs.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "surfaces/printer.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int promptPlotName = 74;
constexpr int promptScriptFile = 239;
constexpr int questionHardcopy = 171;
constexpr int promptHardcopyFile = 172;
constexpr int defaultHardcopyFile = 173;
constexpr int scriptFailed = 148;
constexpr int noPlotType = 174;
constexpr int hardcopyFileBusy = 175;
constexpr int hardcopyBusy = 176;
constexpr int plotterBusy = 177;
constexpr int plotFileMissing = 240;
constexpr int noPlotFolder = 261;
constexpr int messageFileWritten = 1485;

// A script's exit code for a device that cannot be reached: the shell status 512.
constexpr int scriptBusyExit = 2;

void plotInto(C_display *device, const C_box &window)
{
    if (C_database *database = currentDatabase())
        database->plotWindow(device, window.min, window.max);
}

// The printer draws filled areas itself, as the HP-GL/2 plotter does; it clears the mode when it
// goes.
int print(C_plot_params params)
{
    params.fileName = "UNTITLED.PRN";
    auto printer = std::make_unique<C_printer>(params);
    if (*params.status == 0) {
        setHpgl2Mode(1);
        plotInto(printer.get(), params.window);
    }
    return *params.status;
}

// True when the folder is there, made now when it was missing.
bool isMadeFolder(const std::string &folder)
{
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    return std::filesystem::is_directory(folder, error);
}

// The file is named before the device is made, which opens it; a type without a device writes
// nothing.
int plotToFile(C_plot_params params)
{
    const C_string plotType = C_plotter_config::getPlotterConfig(settings().getPlotterNumber());
    if (plotType.length() == 0)
        return noPlotType;
    C_string name = "plot";
    if (C_message(promptPlotName).askText(name) == C_message::answerCancelled)
        return 0;
    const std::string folder = madePlotFolder();
    if (folder.empty())
        return noPlotFolder;
    const C_string extension = plotTypeOf(plotType).extension;
    const std::string file = folder + "/" + name.c_str() + "." + extension.c_str();
    params.fileName = file.c_str();
    C_string kept;
    std::unique_ptr<C_display> device = makePlotDevice(plotType, params, kept);
    if (!device)
        return 0;
    plotInto(device.get(), params.window);
    device.reset();
    if (*params.status == 0)
        C_message(1, messageFileWritten, 2, " ", 2, file.c_str(), 0).show();
    return *params.status;
}

bool isFile(const C_string &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path.c_str(), error);
}

// The script the plotter script function runs: the named one when it exists, else the first
// "plotter.cmd" of the script folders, else the installation's.
std::string plotterScript(const char *text)
{
    if (text && *text && isFile(expandPath(text)))
        return expandPath(text).c_str();
    C_string found;
    if (searchPath("plotter.cmd", "~lib/script,!lib/script,$lib/script", found))
        return found.c_str();
    return expandPath("$lib/script/plotter.cmd").c_str();
}

std::string libraryScript(const char *name)
{
    return expandPath((std::string("$lib/script/") + name).c_str()).c_str();
}

// The folder part of a path up to its last "/"; the whole text when it has none.
std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

// The three numbers a hardcopy script gets first: the copies, and whether the plot is mirrored
// and rotated.
std::string hardcopyNumbers()
{
    const C_defaults &s = settings();
    const int flags = s.getPlotFlags();
    return std::to_string(s.getPlotCopies()) + " " + std::to_string(flags & 1) + "," +
           std::to_string((flags & 2) >> 1);
}

} // namespace

// The user folder is set up first, so that an unknown one never puts the folder at the root.
std::string madePlotFolder()
{
    if (!isUserFolderSet())
        initUserFolder();
    const std::string folder = expandPath("~plot").c_str();
    return isMadeFolder(userFolder().c_str()) && isMadeFolder(folder) ? folder : "";
}

std::string existingPlotFile(const std::string &folder, const std::string &name)
{
    const std::string inFolder = folder + "/" + name;
    if (isFile(inFolder.c_str()))
        return inFolder;
    return isFile(name.c_str()) ? name : "";
}

int scriptAnswer(int exitCode, int busyMessage)
{
    if (exitCode == 0)
        return 0;
    return exitCode == scriptBusyExit ? busyMessage : scriptFailed;
}

int D_plotter_script::execute(int, const char *text)
{
    const std::string folder = expandPath("~plot").c_str();
    const std::string script = plotterScript(text);
    const short plotter = settings().getPlotterNumber();
    const C_string plotType = C_plotter_config::getPlotterConfig(plotter);
    if (plotType.length() == 0)
        return noPlotType;
    C_string name = "plot";
    if (C_message(promptScriptFile).askText(name) == C_message::answerCancelled)
        return 0;
    const std::string named = std::string(name.c_str()) + "." + plotType.c_str();
    std::string line = shellQuoted(script) + " " + std::to_string(plotter) + " ";
    if (std::strchr(name.c_str(), '*')) {
        line += shellQuoted(name.startsWith("/") ? named : folder + "/" + named) + " 1\n";
    } else {
        const std::string file = existingPlotFile(folder, named);
        if (file.empty())
            return plotFileMissing;
        line += shellQuoted(file) + " 0\n";
    }
    return scriptAnswer(runCommandLine(line), plotterBusy);
}

int D_remove_plotter::execute(int, const char *)
{
    const std::string line = shellQuoted(libraryScript("rm_plotter.cmd")) + " " +
                             std::to_string(settings().getPlotterNumber()) + " \n";
    return scriptAnswer(runCommandLine(line), plotterBusy);
}

int D_hardcopy::execute(int, const char *)
{
    const short number = settings().getHardcopyNumber();
    const C_string device = C_plotter_config::getHardcopyConfig(number);
    if (device.length() == 0)
        return noPlotType;
    if (!C_message(questionHardcopy).askYesNo())
        return 0;
    const std::string line = shellQuoted(libraryScript("hardcopy.cmd")) + " " +
                             hardcopyNumbers() + " " + shellQuoted(device.c_str()) + " " +
                             std::to_string(number);
    return scriptAnswer(runCommandLine(line), hardcopyBusy);
}

// An empty answer keeps the default; another name without a leading "/" goes into the default's
// folder. The folder prefixes ("~plot/...") are expanded last.
int D_hardcopy_file::execute(int, const char *)
{
    const char *catalogued = C_message(defaultHardcopyFile).getText();
    const std::string fallback = catalogued ? catalogued : "";
    C_string answer = fallback.c_str();
    const int asked = C_message(promptHardcopyFile).inputText(answer);
    if (asked == 2)
        return 0;
    std::string file = asked == 0 ? answer.c_str() : fallback;
    if (file != fallback && file.front() != '/')
        file = folderOf(fallback) + "/" + file;
    const std::string line = shellQuoted(libraryScript("hardcopy.cmd")) + " " +
                             hardcopyNumbers() + " fm " +
                             shellQuoted(expandPath(file.c_str()).c_str());
    return scriptAnswer(runCommandLine(line), hardcopyFileBusy);
}

C_box widenedPlotWindow(const C_box &window, double plotFactor)
{
    const double d = 0.001 / plotFactor;
    return C_box(window.min.x - d, window.min.y - d, window.max.x + d, window.max.y + d);
}

C_plot_params plotParamsFor(const C_box &window, int *status)
{
    C_plot_params params;
    params.scale = settings().getPlotFactor();
    params.window = widenedPlotWindow(window, params.scale);
    params.origin = params.window.min;
    params.status = status;
    params.flags = settings().getPlotFlags();
    return params;
}

int D_plot_file::execute(int code, const char *)
{
    const bool wholeArea = code == drawingAreaCode || code == printCode;
    int status = 0;
    const C_plot_params params =
        plotParamsFor(wholeArea ? *settings().getDrawingArea() : window, &status);
    if (code == printCode || settings().usesWindowsPrinter())
        return print(params);
    return plotToFile(params);
}

int D_plot_file::executeWithBox(int code, const C_box &box)
{
    window = box;
    return execute(code, nullptr);
}

void registerPlotFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(7, makeSystemFunction<D_plot_file>);
    registry.registerFunction(15, makeSystemFunction<D_plotter_script>);
    registry.registerFunction(52, makeSystemFunction<D_remove_plotter>);
    registry.registerFunction(54, makeSystemFunction<D_group_transfer>);
    registry.registerFunction(61, makeSystemFunction<D_hardcopy>);
    registry.registerFunction(62, makeSystemFunction<D_hardcopy_file>);
}
