#include "exchange/large_format_plot.h"

#include "controller/plot_functions.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "exchange/temporary_file.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int promptOutputName = 239;
constexpr int outputMissing = 240;
constexpr int noPlotFolder = 261;
constexpr int toolFailed = 725;
constexpr int promptDrawingFile = 726;
constexpr int drawingFileMissing = 727;
constexpr int toolError2 = 728;
constexpr int toolError3 = 729;
constexpr int sendFailed = 730;

// What the tool leaves in the current folder.
constexpr const char *toolOutput = "biffile.out";

// The answer to an input question; false when it was cancelled.
bool asked(int prompt, C_string &answer)
{
    return C_message(prompt).inputText(answer) != 2;
}

int toolAnswer(int exitCode)
{
    switch (exitCode) {
    case 0:
        return 0;
    case 2:
        return toolError2;
    case 3:
        return toolError3;
    default:
        return toolFailed;
    }
}

// The current drawing as a drawing file; its change flag stays as it was.
bool writeCurrentDrawing(const std::string &path)
{
    C_database *database = currentDatabase();
    if (!database || path.empty())
        return false;
    const bool wasModified = database->isModified();
    const T_save_result result = writeDrawingFile(path.c_str(), T_output_mode::drawing, 0, 0);
    database->setModified(wasModified);
    return result == T_save_result::saved;
}

// Sends the output file of the name again, from the plot folder or the current folder; the
// sender runs on its own.
int sendAgain(const C_string &name)
{
    const std::string output =
        existingPlotFile(expandPath("~plot").c_str(), std::string(name.c_str()) + ".out");
    if (output.empty())
        return outputMissing;
    if (!isOnSearchPath("binbiff"))
        return sendFailed;
    const std::string line = "binbiff @" + shellQuoted(output) + "&\n";
    return runCommandLine(line) == 0 ? 0 : sendFailed;
}

std::string toolLine(const std::string &input, const C_box &window)
{
    const char *format = " %d %.3f %.3f %.3f %.3f\n";
    const int number = settings().getLargeFormatNumber();
    const int length = std::snprintf(nullptr, 0, format, number, window.min.x, window.min.y,
                                     window.max.x, window.max.y);
    std::string numbers(static_cast<size_t>(std::max(length, 0)), '\0');
    std::snprintf(numbers.data(), numbers.size() + 1, format, number, window.min.x, window.min.y,
                  window.max.x, window.max.y);
    return "oce " + shellQuoted(input) + numbers;
}

// Runs the tool on the input and moves its output into the plot folder. The output is moved
// only after the tool succeeded, so that its own error is the one reported.
int runTool(const std::string &input, const C_box &window, const C_string &name)
{
    const std::string folder = madePlotFolder();
    if (folder.empty())
        return noPlotFolder;
    std::remove(toolOutput);
    const int answer = toolAnswer(runCommandLine(toolLine(input, window)));
    if (answer != 0)
        return answer;
    std::error_code error;
    std::filesystem::rename(toolOutput, folder + "/" + name.c_str() + ".out", error);
    return error ? toolFailed : 0;
}

} // namespace

int D_large_format_plot::execute(int code, const char *)
{
    C_string name = "plot";
    std::string input;
    C_box sent = window;
    if (code == sendDrawingFile) {
        C_string &drawingPath = fileFolders().drawingPath;
        if (!asked(promptDrawingFile, drawingPath) || !asked(promptOutputName, name))
            return 0;
        input = expandPath(drawingPath.c_str()).c_str();
        if (!pathExists(input.c_str()))
            return drawingFileMissing;
        sent = C_box(0, 0, 0, 0);
    }
    if (code == sendDrawing) {
        if (!asked(promptOutputName, name))
            return 0;
        C_temporary_file drawing("~oce-XXXXXX");
        if (!writeCurrentDrawing(drawing.path))
            return toolFailed;
        return runTool(drawing.path, sent, name);
    }
    if (code == sendOutputAgain) {
        if (!asked(promptOutputName, name))
            return 0;
        return sendAgain(name);
    }
    return runTool(input, sent, name);
}

int D_large_format_plot::executeWithBox(int code, const C_box &box)
{
    window = box;
    return execute(code, nullptr);
}

void registerLargeFormatPlot(C_system_function_registry &registry)
{
    registry.registerFunction(93, makeSystemFunction<D_large_format_plot>);
}
