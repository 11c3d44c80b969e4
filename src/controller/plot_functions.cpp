#include "controller/plot_functions.h"

#include "controller/system_function_registry.h"
#include "database/database.h"
#include "devices/plot_device.h"
#include "devices/plotter_config.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "surfaces/printer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int promptPlotName = 74;
constexpr int noPlotType = 174;
constexpr int noPlotFolder = 261;
constexpr int messageFileWritten = 1485;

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

// The plot folder "~plot", made with the user folder when missing; empty when it cannot be made.
// The user folder is set up first, so that an unknown one never puts the folder at the root.
std::string plotFolder()
{
    if (!isUserFolderSet())
        initUserFolder();
    const std::string folder = expandPath("~plot").c_str();
    return isMadeFolder(userFolder().c_str()) && isMadeFolder(folder) ? folder : "";
}

// The file is named before the device is made, which opens it; the device of a type that has
// none is refused like a missing type.
int plotToFile(C_plot_params params)
{
    const C_string plotType = C_plotter_config::getPlotterConfig(settings().getPlotterNumber());
    if (plotType.length() == 0)
        return noPlotType;
    C_string name = "plot";
    if (C_message(promptPlotName).askText(name) == C_message::answerCancelled)
        return 0;
    const std::string folder = plotFolder();
    if (folder.empty())
        return noPlotFolder;
    const C_string extension = plotTypeOf(plotType).extension;
    const std::string file = folder + "/" + name.c_str() + "." + extension.c_str();
    params.fileName = file.c_str();
    C_string kept;
    std::unique_ptr<C_display> device = makePlotDevice(plotType, params, kept);
    if (!device)
        return noPlotType;
    plotInto(device.get(), params.window);
    device.reset();
    if (*params.status == 0)
        C_message(1, messageFileWritten, 2, " ", 2, file.c_str(), 0).show();
    return *params.status;
}

} // namespace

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
}
