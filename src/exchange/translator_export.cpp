/*
 * Exports a drawing by writing it to a temporary translator file and running an external program
 * that converts it to the target. The option file is read first, then the counters of the shared
 * translator state are reset, then the file is written. The order matters: writing leaves the
 * plane counter behind, and the command line is chosen from it. Contour and group switches outlive
 * an export, while the font map and the auxiliary option are set anew at each reading.
 */
#include "exchange/translator_export.h"

#include "database/group.h"
#include "database/translator_file.h"
#include "devices/plot_colours.h"
#include "exchange/converter_programs.h"
#include "exchange/temporary_file.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/layer_table.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The font map holds this many pairs; further font lines are left out.
constexpr std::size_t maxFontPairs = 256;
constexpr const char *defaultRelease = "14";
// The release the translators write filled areas up to.
constexpr int filledAreaRelease = 2000;

// What an option file leaves as it was lasts from one export to the next.
struct C_export_switches
{
    bool contour = false;
    bool groups = true;
};

C_export_switches &switches()
{
    static C_export_switches kept;
    return kept;
}

bool isYes(const std::string &word)
{
    return word == "Ja" || word == "ja" || word == "Yes" || word == "yes";
}

// Both prefixes name the same option: "DWGOUT_CONTOUR" and "TRANOUT_CONTOUR" are equal here.
bool isKey(const std::string &key, const char *name)
{
    return key == std::string("DWGOUT_") + name || key == std::string("TRANOUT_") + name;
}

// The path of an option file in the folders "datatranslator"; the last candidate when none
// exists.
std::string optionFilePath(const char *name)
{
    C_string found;
    findInFolders(" datatranslator", name, found);
    return found.c_str();
}

// The value of the first line "TRAN_ACAD <release>" of the option file; the default without one.
std::string releaseOf(const char *optionFile)
{
    std::ifstream in(optionFilePath(optionFile));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, value;
        // The first such line decides, even one without a release, which gives an empty text. A
        // file that cannot be opened yields no lines and so the default.
        if (words >> key && key == "TRAN_ACAD")
            return words >> value ? value : "";
    }
    return defaultRelease;
}

// Filled areas cap the release: "2004" becomes "2000" with them and stays "2004" without. The
// default "14" is below the cap as a number and passes unchanged.
std::string releaseFor(T_output_mode outputMode, bool filledAreas)
{
    const std::string release =
        releaseOf(outputMode == T_output_mode::dwgTranslator ? "dwgout.cfg" : "dxfout_neu.cfg");
    if (filledAreas && std::atoi(release.c_str()) > filledAreaRelease)
        return std::to_string(filledAreaRelease);
    return release;
}

// The record counters start anew and the colour lines take the plot colours.
void startTranslatorFile()
{
    C_translator_state &state = translatorState();
    state.recordCounter = 1;
    state.userNumber = 0;
    state.planeCounter = 0;
    state.planeId = "";
    state.screenColours = plotColours().screenColours;
    state.fillColours = plotColours().fillColours;
}

} // namespace

// A switch whose line is missing keeps its value from an earlier reading: after "DWGOUT_CONTOUR
// Yes", a file without that line still exports contours until resetTranslatorExportSwitches. A key
// without a word after it counts as no. A font line needs two names.
void readTranslatorExportOptions(std::istream &in)
{
    C_translator_state &state = translatorState();
    C_export_switches &kept = switches();
    state.fontMap.clear();
    state.auxiliaryOption = false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, first, second;
        words >> key >> first;
        if (isKey(key, "CONTOUR"))
            kept.contour = isYes(first);
        else if (isKey(key, "GRUPPEN"))
            kept.groups = isYes(first);
        else if (isKey(key, "HILFSELEMENTE"))
            state.auxiliaryOption = isYes(first);
        else if ((isKey(key, "Tolvix_Font") || key == "TRAN_Tolvix_Font") && words >> second &&
                 state.fontMap.size() < maxFontPairs)
            state.fontMap.push_back({first.c_str(), second.c_str()});
    }
    state.contourOption = kept.contour;
    state.groupOption = kept.groups;
}

void readTranslatorExportOptionFile()
{
    std::ifstream in(optionFilePath("dwgout.cfg"));
    std::istringstream none;
    // A file that cannot be opened reads like an empty one, so the font map is still cleared and
    // the kept switches still reach the state.
    readTranslatorExportOptions(in ? static_cast<std::istream &>(in) : none);
}

void resetTranslatorExportSwitches()
{
    switches() = C_export_switches();
}

// The box is recomputed before the header that records it, and the group's layers are marked as
// used before the layer table is written. The options are not read here; those already in the
// translator state apply.
bool writeGroupTranslatorFile(const char *path, C_group &group)
{
    startTranslatorFile();
    group.recomputeBox();
    C_box box;
    group.getBox(box);
    return saveReplacing(path, [&](C_outstream &out) {
               writeTranslatorHeader(out, box);
               group.markLayerUsed();
               writeTranslatorLayers(out, settings().getLayerTable());
               group.store(out);
               return true;
           }) == T_save_result::saved;
}

int exportThroughTranslator(T_output_mode outputMode, const C_string &target)
{
    readTranslatorExportOptionFile();
    startTranslatorFile();
    // The object must live until the translator has returned, since its end deletes the source
    // file.
    const C_temporary_file file("~dwg-XXXXXX");
    if (file.path.empty() || !writeExportFile(file.path, outputMode))
        return translatorFileNotWritten;
    return runTranslatorExport(outputMode, file.path, target);
}

std::vector<std::string> translatorExportCommand(T_output_mode outputMode,
                                                 const std::string &source,
                                                 const std::string &target)
{
    if (outputMode == T_output_mode::igesTranslator)
        return {"dwgconv", "-igesout", target, source, optionFilePath("igesout_neu.cfg")};
    // Valid only after the export file is written, because startTranslatorFile sets the counter to
    // 0. Filled areas force "datatrans"; without them DXF takes "dwgconv", and DWG takes it only
    // when the converter variant is not 0.
    const bool filledAreas = translatorState().planeCounter > 0;
    const bool choose =
        outputMode == T_output_mode::dxfTranslator || settings().getDwgConverterVariant() != 0;
    const char *program = choose && !filledAreas ? "dwgconv" : "datatrans";
    const char *option =
        outputMode == T_output_mode::dwgTranslator ? "dwgout.cfg" : "dxfout_neu.cfg";
    return {program, outputMode == T_output_mode::dwgTranslator ? "-dwgout" : "-dxfout",
            "-acad" + releaseFor(outputMode, filledAreas), target, source, optionFilePath(option)};
}

int runTranslatorExport(T_output_mode outputMode, const std::string &source,
                        const C_string &target)
{
    // The target is made absolute before the folder changes; a relative one would otherwise land
    // in the installation folder. The first word is the program, and the rest become its
    // arguments.
    std::vector<std::string> command = translatorExportCommand(
        outputMode, source, std::filesystem::absolute(target.c_str()).string());
    const std::string program = command.front();
    command.erase(command.begin());
    const C_string working = currentFolder();
    enterFolder(installationFolderLocation());
    const int status = runProgramWait(program.c_str(), command);
    // Goes back to the former folder whatever the program answered, so that later relative paths
    // keep their meaning.
    enterFolder(working);
    return status;
}
