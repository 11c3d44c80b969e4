#include "exchange/batch_conversion.h"

#include "controller/drawing_functions.h"
#include "controller/drawing_history.h"
#include "controller/function_table.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "exchange/converters.h"
#include "exchange/file_commands.h"
#include "exchange/saving.h"
#include "foundation/streams.h"
#include "exchange/translator_import.h"
#include "platform/folders.h"
#include "platform/worker_processes.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

namespace {

// The folder could not be read, so nothing was converted.
constexpr int messageListNotRead = 238;
constexpr int messageSaveFirst = 1040;
constexpr int messageTargetFolder = 1046;
constexpr int messageChooseFolder = 1117;
constexpr int messageChooseTarget = 1118;
constexpr int messageNotConverted = 1461;
// Messages 1462 (the target is there already) and 1463 (no translator): results above 9000
// name the message 8000 below them.
constexpr int resultTargetExists = 9462;
constexpr int resultTranslatorMissing = 9463;
constexpr int resultFolderNotEntered = 4238;
constexpr int resultTargetNotMade = 4050;
// Message 1492: the drawing was read, but invalid elements were left out.
constexpr int resultReadInPart = 9492;
// Message 1502: the references of the drawing read more drawings than an open may.
constexpr int resultBudgetSpent = 9502;
// Message 1662: the file the drawing would make leads out of the folder through a link.
constexpr int resultOutsideFolder = 9662;
// Message 1663: a drawing listed later makes the same output, so this one is not converted.
constexpr int resultOutputTaken = 9663;
constexpr int pdmInfoFunction = 135;
// A file the run leaves alone, and a step after which the run goes on.
constexpr int goOn = C_filecommands::goOn;
constexpr int batchLoad = 3;
// The failures the summary after an interactive run lists; it says how many there were.
constexpr size_t listedFailures = 20;

struct C_batch_member
{
    int startDialog;
    int confirmMessage;
    // The kinds with a target folder: its dialog and its setting; 0 and null for the kinds that
    // write beside the listed files.
    int targetDialog;
    C_string (C_defaults::*targetSetting)() const;
    // 3 reads without drawing; the re-save and symbol runs read as an opened drawing is read.
    char loadType;
    // The writer and the extension of what the kinds that export write for each drawing.
    T_export format;
    const char *extension;
};

const C_batch_member &memberOf(T_batch which)
{
    static const C_batch_member members[] = {
        // The DXF member writes each drawing as the DXF copy of a save does.
        {72, 1053, 84, &C_defaults::getDxfConvertFolder, batchLoad, T_export::dxfCopy, ".dxf"},
        {80, 1150, 0, nullptr, batchLoad, T_export::dwgTranslator, ".dwg"},
        {80, 1151, 0, nullptr, batchLoad, T_export::dwgTranslator, nullptr},
        {89, 1175, 89, &C_defaults::getTifConvertFolder, batchLoad, T_export::tiff, ".tif"},
        {96, 1202, 96, &C_defaults::getPdfConvertFolder, batchLoad, T_export::pdf, ".pdf"},
        {98, 1203, 98, &C_defaults::getJpgConvertFolder, batchLoad, T_export::jpg, ".jpg"},
        {113, 1304, 113, &C_defaults::getEpsConvertFolder, batchLoad, T_export::eps, ".eps"},
        {102, 1248, 0, nullptr, 0, T_export::dxf, nullptr},
        {115, 1316, 0, nullptr, 0, T_export::dxf, nullptr},
    };
    return members[static_cast<int>(which)];
}

bool endsWithOneOf(const std::string &path, std::initializer_list<const char *> endings)
{
    return std::any_of(endings.begin(), endings.end(),
                       [&path](const char *ending) { return path.ends_with(ending); });
}

std::string cutFrom(const std::string &path, size_t length)
{
    return path.substr(0, path.size() - length);
}

// The path without its last ending when it is one of those given, else whole.
std::string withoutEnding(const std::string &path, std::initializer_list<const char *> endings)
{
    for (const char *ending : endings)
        if (path.ends_with(ending))
            return cutFrom(path, std::char_traits<char>::length(ending));
    return path;
}

// While a run lasts the drawings are read and written as drawing files, no message box waits
// for a user and the drawing history records nothing, as the run edits no drawing; all come back
// on every way out.
class C_batch_scope
{
public:
    C_batch_scope()
        : outputMode(settings().getOutputMode()), showDialogs(C_message::showDialogs),
          recording(drawingHistory().setRecording(false))
    {
        settings().setOutputMode(T_output_mode::drawing);
        C_message::showDialogs = 0;
    }
    ~C_batch_scope()
    {
        settings().setOutputMode(outputMode);
        C_message::showDialogs = showDialogs;
        drawingHistory().setRecording(recording);
    }
    C_batch_scope(const C_batch_scope &) = delete;
    C_batch_scope &operator=(const C_batch_scope &) = delete;

private:
    T_output_mode outputMode;
    int16_t showDialogs;
    bool recording;
};

// Enters the folder: false when it is none; absolute then holds its absolute path.
bool enterExisting(const C_string &folder, C_string &absolute)
{
    const C_string expanded = expandPath(folder.c_str());
    if (!isFolder(expanded))
        return false;
    absolute = enterFolder(expanded);
    return true;
}

// The file a kind with a target folder writes for the listed path.
std::string targetOf(const C_batch_member &member, const std::string &listed)
{
    return outputInFolder(fileFolders().chosenFolder.c_str(), listed, member.extension);
}

// What the run makes of a listed file: a kind with a target folder passes over the files that are
// no drawings and converts each drawing whose output no drawing listed after it writes as well
// ("a.kvd" and "sub/a.kvd" both write "a.pdf"): the last one listed writes it, and the others
// fail, so that the run never counts a drawing whose output it overwrote.
enum class T_listed
{
    other,
    drawing,
    outputTakenLater,
};

std::vector<T_listed> sortListed(T_batch which, const std::vector<C_string> &files)
{
    const C_batch_member &member = memberOf(which);
    std::vector<T_listed> kinds(files.size(), T_listed::other);
    if (!member.targetSetting)
        return kinds;
    std::set<std::string> written;
    for (size_t file = files.size(); file-- > 0;) {
        if (!looksLikeDrawingFile(files[file].c_str()))
            continue;
        const bool taken = !written.insert(targetOf(member, files[file].c_str())).second;
        kinds[file] = taken ? T_listed::outputTakenLater : T_listed::drawing;
    }
    return kinds;
}

// The listed drawings that may be converted in any order, each with an output of its own. Files
// that are no drawings (the PDF of an earlier run beside its drawing) are left to this process,
// which passes over them at once: they take no worker, so that a folder of a single drawing
// draws it on every processor whatever else it holds.
std::vector<size_t> ownTargets(const std::vector<T_listed> &kinds)
{
    std::vector<size_t> own;
    for (size_t file = 0; file < kinds.size(); ++file)
        if (kinds[file] == T_listed::drawing)
            own.push_back(file);
    return own;
}

// The file the run makes of the listed path: the output, the drawing a re-save, a symbol run or
// an import writes; empty when it makes none.
std::string writtenFor(T_batch which, const std::string &path)
{
    const C_batch_member &member = memberOf(which);
    switch (which) {
    case T_batch::dwgImport:
        return importedName(path);
    case T_batch::dwgExport:
        return drawingStem(path) + member.extension;
    case T_batch::resave:
        return resavedName(path);
    case T_batch::symbols:
        return symbolName(path);
    default:
        return targetOf(member, path);
    }
}

// Whether writing the file would replace one outside the folder the run writes into: the file,
// or a folder on its way, is a link out of it. A folder unpacked from an archive may hold such
// links.
bool leadsOutOfFolder(const std::string &written)
{
    return insideFolder(fileFolders().chosenFolder.c_str(), fileBehindLinks(written.c_str()))
        .empty();
}

// A report for each of the listed files: done for those of own that a worker converted.
std::vector<C_job_report> convertedInWorkers(const std::vector<size_t> &own, size_t listed,
                                             const std::function<int(size_t)> &convert)
{
    std::vector<C_job_report> reports(listed);
    const std::vector<C_job_report> done =
        runInWorkerProcesses(own.size(), [&](size_t job) { return convert(own[job]); });
    for (size_t job = 0; job < done.size(); ++job)
        reports[own[job]] = done[job];
    return reports;
}

// A drawing a worker converted: what it wrote on standard error comes out here, in the order of
// the listed files, as if it had been converted in this process. Answers its result.
int replayed(const C_job_report &report)
{
    std::fwrite(report.errors.data(), 1, report.errors.size(), stderr);
    return report.result;
}

bool isImportSource(const std::string &path)
{
    return endsWithOneOf(path, {".dwg", ".DWG", ".dxf", ".DXF"});
}

// The current drawing through the DWG writer to the target: 0, or the writer's result.
int exportDwg(const C_string &target)
{
    fileFolders().dxfExportPath = target;
    return runExport(T_export::dwgTranslator, target);
}

} // namespace

const char *batchFailureText(int result)
{
    const char *text = C_message(messageOfResult(result)).getText();
    return text ? text : "";
}

std::string drawingStem(const std::string &path)
{
    return withoutEnding(path, {".kvd", ".KVD"});
}

std::string outputFileName(const std::string &path, const char *extension)
{
    return drawingStem(path) + extension;
}

std::string outputInFolder(const std::string &folder, const std::string &listed,
                           const char *extension)
{
    const std::string output = outputFileName(listed, extension);
    const size_t separator = lastSeparator(output);
    return folder + "/" + (separator == std::string::npos ? output : output.substr(separator + 1));
}

std::string resavedName(const std::string &listed)
{
    if (!settings().getAutoExtension())
        return listed;
    if (endsWithOneOf(listed, {".sym", ".SYM", ".auto"}))
        return "";
    return drawingStem(listed) + ".kvd";
}

std::string symbolName(const std::string &listed)
{
    if (!settings().getAutoExtension())
        return listed;
    if (listed.ends_with(".auto"))
        return "";
    return withoutEnding(listed, {".kvd", ".KVD", ".sym", ".SYM"}) + ".sym";
}

std::string importedName(const std::string &listed)
{
    return isImportSource(listed) ? cutFrom(listed, 4) + ".kvd" : "";
}

// ---- the commands

int C_batch_conversion::start(T_batch which)
{
    C_file_folders &folders = fileFolders();
    folders.baseFolder = currentFolder();
    folders.chosenFolder = folders.baseFolder;
    folders.batchSourceFolder = C_string();
    C_message(messageChooseFolder).showPrompt();
    if (files.getUseFileSelector() && !files.selectFolder(memberOf(which).startDialog))
        return files.restart();
    if (C_message(memberOf(which).confirmMessage).inputText(folders.chosenFolder) == 2)
        return 0;
    return run(which);
}

int C_batch_conversion::run(T_batch which)
{
    report = C_batch_report();
    if (const int saved = saveBeforeBatch(); saved != goOn)
        return saved;
    C_string listed;
    if (const int entered = enterBatchFolders(which, listed); entered != goOn)
        return entered;
    return convertBatchFolder(which, listed);
}

const C_batch_report &C_batch_conversion::convertFolderFromCommandLine(T_batch which,
                                                                       const C_string &folder,
                                                                       const C_batch_share &taken,
                                                                       bool endsProcess)
{
    share = taken;
    processEnds = endsProcess;
    C_file_folders &folders = fileFolders();
    // The run works in the folder it was given; the working folder of the user's next window,
    // which the settings file keeps, stays as it was.
    const C_string workingFolder = folders.baseFolder;
    folders.batchSourceFolder = folder;
    folders.chosenFolder = folder;
    commandLineConversion = true;
    const int result = run(which);
    commandLineConversion = false;
    processEnds = false;
    folders.baseFolder = workingFolder;
    share = C_batch_share();
    if (result > 1)
        report.failed.emplace_back(folder, result);
    return report;
}

// A run replaces the drawing: a changed one is saved first ("yes"), or the run does not take
// place. It is never discarded without a word.
int C_batch_conversion::saveBeforeBatch()
{
    const C_database *drawing = currentDatabase();
    if (!drawing || !drawing->isModified())
        return goOn;
    if (!C_message(messageSaveFirst).askYesNoDefaultYes())
        return 0;
    const int saved = files.saveAs();
    if (saved != 0 || (currentDatabase() && currentDatabase()->isModified()))
        return saved;
    return goOn;
}

// The kinds with a target folder list the source folder (asked for unless a run set it before)
// and write into the target; the others list the chosen folder and write beside its files.
int C_batch_conversion::enterBatchFolders(T_batch which, C_string &listed)
{
    const C_batch_member &member = memberOf(which);
    C_file_folders &folders = fileFolders();
    if (!member.targetSetting) {
        if (!enterExisting(folders.chosenFolder, folders.chosenFolder))
            return resultFolderNotEntered;
        folders.baseFolder = folders.chosenFolder;
        listed = folders.chosenFolder;
        return goOn;
    }
    const C_string before = currentFolder();
    if (folders.batchSourceFolder.length() == 0) {
        if (!enterExisting(folders.chosenFolder, folders.batchSourceFolder))
            return resultFolderNotEntered;
        folders.chosenFolder = (settings().*member.targetSetting)();
        C_message(messageChooseTarget).showPrompt();
        if (files.getUseFileSelector() && !files.selectFolder(member.targetDialog))
            return files.restart();
        if (C_message(messageTargetFolder).inputText(folders.chosenFolder) == 2)
            return 0;
    }
    listed = folders.batchSourceFolder;
    if (which == T_batch::dxf) {
        // The DXF run makes its target folder and does not stay in it.
        std::error_code error;
        std::filesystem::create_directories(expandPath(folders.chosenFolder.c_str()).c_str(),
                                            error);
        if (!enterExisting(folders.chosenFolder, folders.chosenFolder))
            return resultTargetNotMade;
        enterFolder(before);
        return goOn;
    }
    if (!enterExisting(folders.chosenFolder, folders.chosenFolder))
        return resultFolderNotEntered;
    folders.baseFolder = folders.chosenFolder;
    return goOn;
}

int C_batch_conversion::convertBatchFolder(T_batch which, const C_string &folder)
{
    bool listedFolder = false;
    {
        const C_batch_scope scope;
        D_new_drawing newDrawing(files.getContext());
        std::vector<C_string> listed;
        listedFolder = listShare(commandLineConversion ? share : C_batch_share{}, folder,
                                 memberOf(which).extension, listed);
        const std::vector<T_listed> kinds = sortListed(which, listed);
        // A file passed over keeps the drawing before it: a large drawing is not deleted only
        // for the PDF of an earlier run that lies beside it.
        const auto convert = [&](size_t file) {
            if (const int left = leftUnread(which, listed[file]))
                return left;
            newDrawing.execute(0, nullptr);
            return convertListedFile(which, listed[file]);
        };
        // The command line's run converts its drawings in worker processes on every processor.
        // A run in the window stays in this process, which holds the display's connection.
        const std::vector<C_job_report> reports =
            commandLineConversion
                ? convertedInWorkers(ownTargets(kinds), listed.size(), convert)
                : std::vector<C_job_report>(listed.size());
        // What the workers left is converted here, in the order of the listing.
        for (size_t file = 0; file < listed.size(); ++file) {
            const int result = kinds[file] == T_listed::outputTakenLater ? resultOutputTaken
                               : reports[file].done                        ? replayed(reports[file])
                                                                           : convert(file);
            if (result == 0)
                ++report.converted;
            else if (result == goOn)
                ++report.skipped;
            else
                report.failed.emplace_back(listed[file], result);
        }
        // The new drawing after the run is made all the same, for what it resets of the settings
        // that are written at the end.
        if (processEnds)
            abandonCurrentDatabase();
        newDrawing.execute(0, nullptr);
    }
    if (listedFolder)
        return showBatchFailures();
    report.failed.emplace_back(folder, messageListNotRead);
    C_message(messageListNotRead).show();
    return 0;
}

// Answers why the listed file is left before a drawing is read for it: goOn when it is passed
// over, else the failure; 0 when it is to be read.
int C_batch_conversion::leftUnread(T_batch which, const C_string &file) const
{
    const std::string written = writtenFor(which, file.c_str());
    if (which == T_batch::dwgImport) {
        if (written.empty())
            return goOn;
        if (leadsOutOfFolder(written))
            return resultOutsideFolder;
        return pathExists(written.c_str()) ? resultTargetExists : 0;
    }
    // A file named in a list may be missing; it is no drawing that was passed over.
    if (!pathExists(file))
        return messageCannotRead;
    if (!looksLikeDrawingFile(file.c_str()))
        return goOn;
    if (!written.empty() && leadsOutOfFolder(written))
        return resultOutsideFolder;
    return 0;
}

// Converts a listed file that leftUnread lets through: 0 when it was converted, else the
// failure.
int C_batch_conversion::convertListedFile(T_batch which, const C_string &file)
{
    const C_batch_member &member = memberOf(which);
    const std::string written = writtenFor(which, file.c_str());
    fileFolders().drawingPath = file;
    if (which == T_batch::dwgImport)
        return importDwgFile(written.c_str());
    if (const int read = files.readDrawing(member.loadType))
        return read;
    // A drawing that lacks elements of its file, or drawings its references name, is not
    // converted as if it were whole.
    if (currentDatabase()->droppedByLastRead() > 0)
        return resultReadInPart;
    if (referencesBeyondLastBudget() > 0)
        return resultBudgetSpent;
    switch (which) {
    case T_batch::dwgExport:
        return exportDwg(written.c_str());
    case T_batch::resave:
    case T_batch::symbols:
        return storeUnder(file, written);
    default:
        // The command line's PDF takes the title block from the drawing's information file.
        if (which == T_batch::pdf && commandLineConversion && files.getContext())
            files.getContext()->call(pdmInfoFunction, 0, "");
        return runExport(member.format, written.c_str());
    }
}

// The listed file goes once the drawing is stored under another name. A name taken by another
// file is left alone, so that no drawing is lost by the run.
int C_batch_conversion::storeUnder(const C_string &listed, const std::string &name)
{
    if (name.empty())
        return goOn;
    const bool renamed = !(listed == name.c_str());
    if (renamed && pathExists(name.c_str()))
        return resultTargetExists;
    if (files.storeNative(name.c_str()) != 0)
        return messageCannotWrite;
    if (renamed) {
        std::error_code error;
        std::filesystem::remove(listed.c_str(), error);
    }
    return 0;
}

// An interactive run names the files it could not convert once it is over; the command line
// reports them itself.
int C_batch_conversion::showBatchFailures() const
{
    const auto &failed = report.failed;
    if (failed.empty() || commandLineConversion)
        return 0;
    std::string text;
    for (size_t i = 0; i < failed.size() && i < listedFailures; ++i)
        text += std::string("\n") + failed[i].first.c_str() + ": " +
                batchFailureText(failed[i].second);
    if (failed.size() > listedFailures)
        text += "\n...";
    const std::string count = " " + std::to_string(failed.size());
    C_message(1, messageNotConverted, 2, count.c_str(), 2, text.c_str(), 0).showLong();
    return 1;
}

int C_batch_conversion::importDwgFile(const C_string &target)
{
    if (!isTranslatorAvailable())
        return resultTranslatorMissing;
    const T_output_mode outputMode = settings().getOutputMode();
    settings().setOutputMode(T_output_mode::dwgTranslator);
    const int read = files.readDrawing(batchLoad);
    settings().setOutputMode(outputMode);
    if (read != 0)
        return read;
    return files.storeNative(target) == 0 ? 0 : messageCannotWrite;
}
