#include "exchange/file_selection.h"

#include "controller/function_table.h"
#include "controller/neighbour_links.h"
#include "database/database.h"
#include "exchange/file_commands.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"


namespace {

constexpr int questionDiscardDrawing = 243;
constexpr int promptDrawingToOpen = 216;
constexpr int exportAreaDialog = 105;

C_file_selector *installed = nullptr;

bool isOneOf(int dialog, std::initializer_list<int> numbers)
{
    for (int n : numbers)
        if (dialog == n)
            return true;
    return false;
}

// The dialogs that ask for a folder alone.
bool asksFolderOnly(int dialog)
{
    return isOneOf(dialog, {60, 66, 72, 80, 82, 84, 89, 96, 98, 102, 113, 115});
}

// The dialogs whose command works on a folder: the folder dialogs above, and those of the folder
// and archive commands. The selector shows folders alone for them, and a confirmed folder is
// their answer; the folder of "make a folder" (57) is a new one.
T_selection selectionOf(int dialog)
{
    if (dialog == 57)
        return T_selection::newFolder;
    if (asksFolderOnly(dialog) || dialog == 58 || dialog == 59 || (dialog >= 61 && dialog <= 64))
        return T_selection::folder;
    return T_selection::file;
}

// The dialogs that start in a folder of the settings and leave the working folder alone.
bool keepsWorkingFolder(int dialog)
{
    return isOneOf(dialog, {91, 93, 100, 104, 111});
}

bool asksAuxFile(int dialog)
{
    return dialog >= 54 && dialog <= 56;
}

int selectorMode(int dialog)
{
    return isOneOf(dialog, {51, 54, 91}) ? 0 : 1;
}

C_string startFolderOf(int dialog)
{
    const C_file_folders &folders = fileFolders();
    if (asksAuxFile(dialog)) {
        C_string found;
        if (folders.auxFilePath.length() > 0)
            searchPath(folders.auxFilePath.c_str(), ".,~,!,$", found);
        return found;
    }
    if (isOneOf(dialog, {100, 104, 111}))
        return settings().getFrameFolder();
    if (isOneOf(dialog, {91, 93})) {
        const C_string folder = settings().getLayerListFolder();
        return folder == "nein" ? folders.baseFolder : folder;
    }
    return folders.baseFolder;
}

// Where line 2 of an answer goes; null for the dialogs that answer a folder only.
C_string *fileTarget(int dialog)
{
    C_file_folders &folders = fileFolders();
    if (isOneOf(dialog, {51, 52, 53, 100, 104, 111}))
        return &folders.drawingPath;
    if (asksAuxFile(dialog))
        return &folders.auxFilePath;
    if (isOneOf(dialog, {85, 86, 87}))
        return &folders.tableFilePath;
    if (isOneOf(dialog, {90, 91, 92, 93}))
        return &folders.layerListPath;
    return nullptr;
}

// Saving over an existing drawing takes that drawing's header strings (sheet format, scale,
// dates, origin, part number) into the current drawing. A file that is not a drawing leaves the
// header as it was.
void takeHeaderOf(const C_string &path)
{
    C_database *database = currentDatabase();
    if (!database || !pathExists(path))
        return;
    int status = 0;
    C_instream in(path.c_str(), status);
    if (status != 0)
        return;
    C_drawing_header header;
    if (header.retrieve(in, 1) > 0)
        database->getHeader() = header;
}

class C_drawing_names_link : public C_file_commands_link
{
public:
    C_string drawingPath() const override { return fileFolders().quickSaveName; }
    C_string workingFolder() const override { return fileFolders().baseFolder; }
    C_string fileNameText(int code) const override
    {
        const C_file_folders &folders = fileFolders();
        switch (code) {
        case 1:
            return folders.drawingPath;
        case 2:
            return folders.auxFilePath;
        case 3:
            return folders.baseFolder;
        case 4:
            return folders.chosenFolder;
        case 5:
            return folders.dxfBackupFolderEntry;
        case 6:
            return folders.dxfExportPath;
        case 7:
            return folders.plotBackupFolderEntry;
        case 8:
            return folders.plotFilePath;
        default:
            return C_string();
        }
    }
    bool pathNamesFile() const override
    {
        return fileCommands() && fileCommands()->getQuickSaveMarked();
    }
    // After a message about the quick save the drawing path names the quick-save file again.
    void adoptFileNameText() override
    {
        fileFolders().drawingPath = fileFolders().quickSaveName;
        if (fileCommands())
            fileCommands()->setQuickSaveMarked(0);
    }
    int takeFailureReason() override
    {
        return fileCommands() ? fileCommands()->takeFailureReason() : 0;
    }
};

C_drawing_names_link namesLink;

} // namespace

C_file_commands_link &drawingNamesLink()
{
    return namesLink;
}

C_file_selector *fileSelector()
{
    return installed;
}

void setFileSelector(C_file_selector *selector)
{
    installed = selector;
}

size_t lastSeparator(const std::string &name)
{
    const size_t slash = name.rfind('/');
    return slash != std::string::npos ? slash : name.rfind('\\');
}

C_string iconTextOf(const C_string &path)
{
    const std::string name = path.c_str();
    const size_t separator = lastSeparator(name);
    return separator == std::string::npos ? C_string("") : C_string(name.substr(separator + 1).c_str());
}

short fileKindByOutputMode(short defaultKind, bool withRaster)
{
    if (!settings().getAutoExtension())
        return 3;
    switch (settings().getOutputMode()) {
    case T_output_mode::dxf:
    case T_output_mode::dxfTranslator:
        return 2;
    case T_output_mode::iges:
    case T_output_mode::igesTranslator:
        return 5;
    case T_output_mode::dwgTranslator:
        return 6;
    case T_output_mode::tiff:
        return withRaster ? 9 : defaultKind;
    case T_output_mode::jpg:
        return withRaster ? 11 : defaultKind;
    case T_output_mode::pdf:
        return withRaster ? 12 : defaultKind;
    case T_output_mode::eps:
        return withRaster ? 14 : defaultKind;
    default:
        return defaultKind;
    }
}

// The answer comes back from the selector itself, so nothing of an earlier selection can be
// taken for it. Only the save dialog takes the header of the chosen file: the open dialog reads
// the whole file afterwards, and the delete dialog names a file that is about to go.
int C_filecommands::selectFile(int dialog, short fileKind)
{
    const C_selector_answer answer = askSelector(dialog, fileKind);
    if (answer.exitCode != 1)
        return 0;
    if (C_string *target = fileTarget(dialog))
        *target = answer.file;
    if (dialog == 51)
        takeHeaderOf(answer.file);
    return 1;
}

C_string C_filecommands::selectAreaFile(short fileKind)
{
    const C_selector_answer answer = askSelector(exportAreaDialog, fileKind);
    return answer.exitCode == 1 ? answer.file : C_string();
}

// The folder dialogs answer a folder alone: the folder counts as the answer.
bool C_filecommands::selectFolder(int dialog)
{
    return askSelector(dialog, 3).exitCode != 0;
}

C_selector_answer C_filecommands::askSelector(int dialog, short fileKind)
{
    C_file_folders &folders = fileFolders();
    if (!asksAuxFile(dialog) && !asksFolderOnly(dialog) && dialog != exportAreaDialog)
        restart();
    // The export-area dialog is shown as the save dialog.
    if (dialog == exportAreaDialog)
        dialog = 51;
    C_string start = startFolderOf(dialog);
    if (start.length() > 0 && !keepsWorkingFolder(dialog)) {
        folders.baseFolder = enterFolder(expandPath(start.c_str()));
        start = folders.baseFolder;
    }
    if (start.length() == 0 || !pathExists(start))
        start = currentFolder();
    const C_selector_answer answer =
        installed ? installed->select(selectorMode(dialog), start, fileKind, selectionOf(dialog))
                  : C_selector_answer();
    if (answer.exitCode == 0 || answer.folder.length() == 0)
        return {};
    if (!keepsWorkingFolder(dialog)) {
        const C_string folder = expandPath(answer.folder.c_str());
        folders.chosenFolder = folder;
        folders.baseFolder = enterFolder(folder);
        if (dialog == 57)
            folders.baseFolder = folder;
    }
    return answer;
}

int C_filecommands::openDrawing(char fromText)
{
    C_database *database = currentDatabase();
    if (database && database->countElements() > 1 && !C_message(questionDiscardDrawing).askYesNo())
        return 0;
    if (!fromText && settings().getOutputMode() != T_output_mode::browser) {
        if (useFileSelector) {
            if (!selectFile(52, fileKindByOutputMode(0)))
                return restart();
        } else if (C_message(promptDrawingToOpen).inputText(fileFolders().drawingPath) == 2) {
            return 0;
        }
    }
    return readDrawing(fromText);
}

int C_filecommands::openViewFile()
{
    if (!selectFile(52, 4))
        return restart();
    return readDrawing(0);
}

int C_filecommands::restart()
{
    return startCommand(0);
}

int C_filecommands::startCommand(int command)
{
    return getContext() ? getContext()->call(20, command, "arg") : 0;
}
