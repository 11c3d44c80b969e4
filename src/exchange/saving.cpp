#include "exchange/saving.h"

#include "controller/neighbour_links.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "dimension/param_tables.h"
#include "exchange/file_commands.h"
#include "exchange/file_selection.h"
#include "exchange/lock_files.h"
#include "exchange/raster_output.h"
#include "exchange/save_preparation.h"
#include "foundation/format_ring.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

constexpr int messageNoHeader = 94;
constexpr int messageNotSaved = 1094;   // the drawing's name, ":\n" and message 94
constexpr int messageFileName = 220;
constexpr int messageOverwrite = 244;
constexpr int messageDrawingName = 250;
constexpr int messageSaveInactiveLayers = 478;
constexpr int messageCopyNotWritten = 251;   // a copy's folder cannot be made
constexpr int messageQuickSaveTarget = 966;
constexpr int messageFileWritten = 1485;
constexpr int dialogSave = 51;
constexpr int kindDatedDrawing = 13;
constexpr int fileNameCodeDrawing = 1000;

std::map<T_export, T_export_writer> &exportWriters()
{
    static std::map<T_export, T_export_writer> writers;
    return writers;
}

bool savesThroughConverter(T_output_mode mode)
{
    return isDxfOrIgesOutputMode(mode) || mode == T_output_mode::titleBlock ||
           isTranslatorOutputMode(mode);
}

// The name resolved against the working folder: itself when absolute.
C_string resolvedPath(const C_string &name)
{
    C_string resolved;
    searchPath(name.c_str(), currentFolder().c_str(), resolved);
    return resolved;
}

// An output save leaves the drawing file as it was, so the user learns where the output went.
void tellFileWritten(const C_string &target)
{
    C_message(1, messageFileWritten, 2, " ", 2, resolvedPath(target).c_str(), 0).show();
}

// The name with ".kvd" or ".KVD" cut off its end, while the automatic extension is on.
std::string withoutDrawingExtension(const C_string &name)
{
    return settings().getAutoExtension() ? drawingStem(name.c_str()) : name.c_str();
}

// The title a drawing stores: one without a title offers its file's name without the extension.
C_string offeredTitle(const C_string &title, const C_string &target)
{
    if (title.length() > 0)
        return title;
    return std::filesystem::path(withoutDrawingExtension(target)).filename().c_str();
}

bool confirmOverwrite(const C_string &target)
{
    return C_message(2, target.c_str(), 2, ":\n", 1, messageOverwrite, 0).askYesNo();
}

// The file a picture output writes: the name expanded, with the output mode's extension.
C_string pictureTarget(const C_string &name)
{
    C_string target = expandPath(name.c_str());
    C_filecommands::applyExtension(target, 0);
    return target;
}

// The layers question: elements of locked layers are not written unless the settings say so.
bool confirmLockedLayers()
{
    return settings().getLayerTable().isUnlocked() || settings().getSaveInactiveLayers() != 0 ||
           C_message(messageSaveInactiveLayers).askYesNo();
}

// A part number that does not begin with a number other than 0 is written as "NONE_NR".
void applyPartNumberRule(C_drawing_header &header)
{
    if (header.getPartNumber().toInt() == 0)
        header.setPartNumber("NONE_NR ");
}

// The write protection refuses a target that another program holds: the foreign lock found when
// the drawing was opened, or a lock file beside the target that is neither this program's own
// nor stale.
bool lockedByOthers(const C_string &target)
{
    const C_file_folders &names = fileFolders();
    const C_string lock = lockFileOf(target);
    if (names.openedWriteProtected && names.foreignLockFile.length() > 0 &&
        lock.equalsIgnoreCase(names.foreignLockFile))
        return true;
    const bool own = names.ownLockHeld && names.ownLockFile.equalsIgnoreCase(lock);
    return pathExists(lock) && !own && !isStaleLock(lock);
}

bool writesLockFiles()
{
    return settings().getWriteProtectOpened() != 0 &&
           settings().getOutputMode() == T_output_mode::drawing;
}

void takeOwnLock(const C_string &target)
{
    C_file_folders &names = fileFolders();
    names.ownLockFile = lockFileOf(target);
    names.ownLockHeld = writeLockFile(names.ownLockFile) ? 1 : 0;
}

// Writes the drawing's own file in the output mode. The header takes the name, the part-number
// rule and, when the quick save replaces an existing drawing, that drawing's creation date. A
// failure gives the header back, so the drawing stays as it was and the old file whole; an old
// file that cannot be read is one that cannot be replaced.
T_save_result writeNativeFile(C_drawing_header &header, const C_string &target,
                              const C_string &name, bool overwriting)
{
    const C_drawing_header kept = header;
    header.setName(name);
    applyPartNumberRule(header);
    T_save_result written = T_save_result::saved;
    if (overwriting) {
        int status = 0;
        C_instream old(target.c_str(), status);
        if (status == 0)
            header.readCreationDate(old);
        else
            written = T_save_result::refused;
    }
    if (written == T_save_result::saved)
        written = writeDrawingFile(target.c_str(), settings().getOutputMode(), overwriting ? 1 : 0,
                                   0);
    if (written != T_save_result::saved) {
        const int reason = errno;   // the save's, not the header's
        header = kept;
        errno = reason;
    }
    return written;
}

// The converters read the drawing with the name and the part-number rule of a save, as the
// drawing file would hold them; a success says which file was written, a failure gives the
// header back.
int writeThroughConverter(C_drawing_header &header, T_output_mode mode, const C_string &target,
                          const C_string &name)
{
    const C_drawing_header kept = header;
    header.setName(name);
    applyPartNumberRule(header);
    const int result = runExport(exportOf(mode), target);
    if (result == 0)
        tellFileWritten(target);
    else
        header = kept;
    return result;
}

// The main window shows the path and the process; its icon text is the file's name.
void showDrawingTitle(const C_string &target)
{
    mainWindowLink().setTitle(
        ringSprintf("Tolvix 2013: %s (%d)", target.c_str(), static_cast<int>(getpid())),
        iconTextOf(target).c_str());
}

// The saved drawing becomes the target of the quick save: the first time, or at every save with
// setting 156. It takes the lock file and the window title with it.
void takeOverName(const C_string &written, const C_string &full, const C_string &headerName)
{
    C_file_folders &names = fileFolders();
    if (names.quickSaveName.length() > 0 && settings().getOverwriteQuickSaveName() != 1)
        return;
    const C_string name = written;
    names.quickSaveName = name;
    names.quickSaveHeaderName = headerName;
    if (writesLockFiles()) {
        std::error_code error;
        if (names.ownLockHeld)
            std::filesystem::remove(names.ownLockFile.c_str(), error);
        takeOwnLock(full);
    }
    showDrawingTitle(full);
}

// ---- the automatic copies of a native save ----

struct C_copy_kind
{
    T_export format;
    int (C_defaults::*mode)() const;
    C_string (C_defaults::*folder)() const;
    const char *extension;
    bool bothPlaces;   // mode 3 writes into the own folder and beside the drawing
};

const C_copy_kind copyKinds[] = {
    {T_export::dxfCopy, &C_defaults::getDxfBackupMode, &C_defaults::getDxfBackupFolder, ".dxf",
     false},
    {T_export::dwgCopy, &C_defaults::getDwgBackupMode, &C_defaults::getDwgBackupFolder, ".dwg",
     false},
    {T_export::tiff, &C_defaults::getTifBackupMode, &C_defaults::getTifBackupFolder, ".tif", false},
    {T_export::pdf, &C_defaults::getPdfBackupMode, &C_defaults::getPdfBackupFolder, ".pdf", true},
    {T_export::jpg, &C_defaults::getJpgBackupMode, &C_defaults::getJpgBackupFolder, ".jpg", false},
    {T_export::eps, &C_defaults::getEpsBackupMode, &C_defaults::getEpsBackupFolder, ".eps", true},
    {T_export::plotFile, &C_defaults::getPlotBackupMode, &C_defaults::getPlotBackupFolder, "",
     false},
};

// The copy in its own folder: a folder beginning with "./" lies in the drawing's folder. The
// folder is made when missing; an empty name when that fails.
C_string copyInOwnFolder(const C_copy_kind &kind, const std::string &target)
{
    std::string folder = (settings().*kind.folder)().c_str();
    if (folder.starts_with("./") || folder.starts_with(".\\")) {
        const size_t separator = lastSeparator(target);
        const std::string drawingFolder =
            separator == std::string::npos ? "." : target.substr(0, separator);
        folder = drawingFolder + folder.substr(1);
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return "";
    const std::string stem = withoutDrawingExtension(target.c_str());
    const size_t separator = lastSeparator(stem);
    const std::string base = separator == std::string::npos ? stem : stem.substr(separator + 1);
    return (folder + "/" + base + kind.extension).c_str();
}

// Writes the copies the settings ask for. The first failure is the result, so that a later copy
// that succeeds does not hide it; a composed reason (a failed rename's) is composed again at the
// end, as a later copy's message may have taken the composition entry meanwhile.
int writeAutomaticCopies(const C_string &target)
{
    int status = 0;
    C_string composedReason;
    const auto keep = [&status, &composedReason](int result) {
        if (status != 0)
            return;
        status = result;
        if (result == compositionEntry)
            composedReason = C_message(compositionEntry).getText();
    };
    for (const C_copy_kind &kind : copyKinds) {
        int mode = (settings().*kind.mode)();
        if (kind.format == T_export::jpg && mode == 0 && settings().getJpgExtraFlag())
            mode = 2;
        if (mode == 0)
            continue;
        if (mode == 1 || (kind.bothPlaces && mode == 3)) {
            const C_string copy = copyInOwnFolder(kind, target.c_str());
            keep(copy.length() > 0 ? runExport(kind.format, copy) : messageCopyNotWritten);
        }
        const std::string beside = withoutDrawingExtension(target) + kind.extension;
        if (mode != 1)
            keep(runExport(kind.format, beside.c_str()));
    }
    if (status == compositionEntry)
        C_message(2, composedReason.c_str(), 0);
    return status;
}

} // namespace

// ---- the registry of writers ----

void setExportWriter(T_export format, T_export_writer writer)
{
    if (writer)
        exportWriters()[format] = std::move(writer);
    else
        exportWriters().erase(format);
}

void clearExportWriters()
{
    exportWriters().clear();
}

int runExport(T_export format, const C_string &target)
{
    const auto found = exportWriters().find(format);
    if (found == exportWriters().end())
        return fileNameCodeDrawing + messageExportUnavailable;
    return found->second(target);
}

int reasonNotWritten(T_save_result result, int error)
{
    constexpr int messageNotCreated = 1660;
    constexpr int messageNotReplaced = 1661;
    switch (result) {
    case T_save_result::writeFailed:
        return messageWriteFailed;
    case T_save_result::beyondSizeLimit:
        return messageBeyondSizeLimit;
    case T_save_result::notCreated:
        return messageNotCreated;
    case T_save_result::notRenamed:
        return messageWithSystemReason(messageNotRenamed, error);
    default:
        return messageNotReplaced;
    }
}

int outputNotWritten(T_save_result result, int error)
{
    constexpr int resultOfMessage = 8000;
    const int reason = reasonNotWritten(result, error);
    return reason > 1000 ? reason + resultOfMessage : reason;
}

// ---- the commands ----

int C_filecommands::notSaved(T_save_result result, int error)
{
    failureReason = reasonNotWritten(result, error);
    return messageNotSaved;
}

int C_filecommands::askFileName(int dialog, int kind, int message, C_string &name)
{
    if (useFileSelector)
        return selectFile(dialog, static_cast<short>(kind)) ? goOn : restart();
    C_string answer = name;
    if (C_message(message).inputText(answer) == 2)
        return 0;
    name = answer;
    return goOn;
}

bool C_filecommands::askDrawingName(const C_string &target, C_string &name) const
{
    const C_message prompt =
        quickSaveMarked ? C_message(1, messageQuickSaveTarget, 2, " ", 2, target.c_str(), 2, "\n",
                                    1, messageDrawingName, 0)
                        : C_message(messageDrawingName);
    return prompt.inputText(name) != 2;
}

int C_filecommands::save()
{
    if (!currentDatabase())
        return messageNoHeader;
    if (fileFolders().quickSaveName.length() > 0) {
        quickSaveMarked = 1;
    } else if (settings().getOutputMode() != T_output_mode::browser) {
        // In a raster output mode the file written is the raster file, so the dialog offers it.
        const int asked = askFileName(dialogSave, fileKindByOutputMode(0, true), messageFileName,
                                      fileFolders().drawingPath);
        if (asked != goOn)
            return asked;
    }
    return writeDrawing();
}

int C_filecommands::saveAs()
{
    quickSaveMarked = 0;
    if (!currentDatabase())
        return messageNoHeader;
    const int asked = askFileName(dialogSave, fileKindByOutputMode(0, true), messageFileName,
                                  fileFolders().drawingPath);
    return asked != goOn ? asked : writeDrawing();
}

int C_filecommands::writeDrawing()
{
    C_file_folders &names = fileFolders();
    const T_output_mode mode = settings().getOutputMode();
    if (isRasterOutputMode(mode)) {
        const bool quick = quickSaveMarked != 0;
        quickSaveMarked = 0;
        return quick ? writeDrawingOutput(names.quickSaveName) : writePicture(names.drawingPath);
    }
    C_database *database = currentDatabase();
    if (!database)
        return messageNoHeader;
    C_drawing_header &header = database->getHeader();
    clearSkippedMembers();

    // The questions; a cancel leaves the drawing as it was. The drawing's name is asked once: a
    // quick save of a drawing that has one keeps it.
    const bool quick = quickSaveMarked != 0;
    C_string target = expandPath((quick ? names.quickSaveName : names.drawingPath).c_str());
    applyExtension(target, 0);
    const bool namedBefore = quick && names.quickSaveHeaderName.length() > 0;
    C_string name = offeredTitle(namedBefore ? names.quickSaveHeaderName : header.getName(), target);
    const bool exists = pathExists(target);
    if ((!namedBefore && !askDrawingName(target, name)) ||
        (!quick && exists && !confirmOverwrite(target))) {
        quickSaveMarked = 0;
        return 0;
    }
    const bool overwriting = quick && exists;
    const C_string full = resolvedPath(target);
    if (isReadOnlyFile(target) || (settings().getWriteProtectOpened() && lockedByOthers(full)))
        return messageNotSaved;
    if (!confirmLockedLayers())
        return messageNotSaved;
    eraseExportGroups(*database);
    enterPathNameText(*database, full);
    if (savesThroughConverter(mode)) {
        quickSaveMarked = 0;
        return writeThroughConverter(header, mode, target, name);
    }

    if (const T_save_result written = writeNativeFile(header, target, name, overwriting);
        written != T_save_result::saved)
        return notSaved(written, errno);
    // The tables belong to the drawing file itself, not to the exports of other output modes.
    if (mode == T_output_mode::drawing)
        saveParamTables(full.c_str());
    if (writesLockFiles() && !overwriting && !names.ownLockHeld)
        takeOwnLock(full);

    const int status = writeAutomaticCopies(target);
    reportSkippedMembers();
    if (quick)
        names.quickSaveHeaderName = name;
    takeOverName(quick ? names.quickSaveName : names.drawingPath, full, header.getName());
    quickSaveMarked = 0;
    return status;
}

// A quick save in a picture output mode writes the drawing's own output: the drawing's name with
// the mode's extension. Nobody named that file in this step, so one that lies there already is
// written over only after the question, unless an earlier save wrote it as this output.
int C_filecommands::writeDrawingOutput(const C_string &drawing)
{
    C_file_folders &names = fileFolders();
    const C_string target = pictureTarget(drawing);
    if (target != names.drawingOutputPath && pathExists(target) && !confirmOverwrite(target))
        return 0;
    const int result = writePictureTo(target);
    if (result == 0)
        names.drawingOutputPath = target;
    return result;
}

// The file selector leaves the question about an existing file to the commands, as it does for
// a drawing saved under a new name.
int C_filecommands::writePicture(const C_string &file)
{
    const C_string target = pictureTarget(file);
    if (pathExists(target) && !confirmOverwrite(target))
        return 0;
    return writePictureTo(target);
}

int C_filecommands::writePictureTo(const C_string &target)
{
    const int result = runExport(exportOf(settings().getOutputMode()), target);
    if (result == 0)
        tellFileWritten(target);
    return result;
}

// The batch runs store each drawing they read under a name of their own, in the output mode
// they hold (drawing files), without the questions of a save and without taking the name over.
int C_filecommands::storeNative(const C_string &path)
{
    C_database *database = currentDatabase();
    if (!database)
        return 1;
    if (lockedByOthers(resolvedPath(path))) {
        C_message(messageWriteFailed).show();
        return 1;
    }
    database->getHeader().setPartNumber("NONE_NR");
    if (writeDrawingFile(path.c_str(), settings().getOutputMode(), 1, 0) != T_save_result::saved) {
        C_message(messageWriteFailed).show();
        return 1;
    }
    return 0;
}

// ---- the native file with the dated header block ----

int C_filecommands::startSaveWithPreview()
{
    quickSaveMarked = 0;
    if (!currentDatabase())
        return messageNoHeader;
    const int asked =
        askFileName(dialogSave, kindDatedDrawing, messageFileName, fileFolders().drawingPath);
    return asked != goOn ? asked : saveWithPreview();
}

int C_filecommands::saveWithPreview()
{
    C_database *database = currentDatabase();
    if (!database)
        return messageNoHeader;
    C_string &path = fileFolders().drawingPath;
    if (settings().getAutoExtension()) {
        std::string name = path.c_str();
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) {
            const std::string ending = name.substr(dot);
            if (ending == ".kvd" || ending == ".KVD" || ending == ".kvv" || ending == ".KVV")
                name.resize(dot);
        }
        path = (name + ".kvv").c_str();
    }
    const C_string target = expandPath(path.c_str());
    clearSkippedMembers();
    if (pathExists(target) && !confirmOverwrite(target))
        return 0;
    if (isReadOnlyFile(target) || !confirmLockedLayers())
        return messageNotSaved;
    enterPathNameText(*database, target);
    C_drawing_header &header = database->getHeader();
    const C_drawing_header kept = header;
    applyPartNumberRule(header);
    if (const T_save_result written =
            writeDrawingFile(target.c_str(), T_output_mode::drawing, 1, 1);
        written != T_save_result::saved) {
        const int reason = errno;   // the save's, not the header's
        header = kept;
        return notSaved(written, reason);
    }
    saveParamTables(target.c_str());
    reportSkippedMembers();
    return 0;
}
