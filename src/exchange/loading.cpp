// Opening a drawing file (C_filecommands::readDrawing): finding it, converting another format,
// a trial read, then replacing the drawing or inserting the file as a group, with its lock, names
// and title.

#include "exchange/loading.h"

#include "controller/neighbour_links.h"
#include "controller/window_functions.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/layer_records.h"
#include "dimension/fit_table.h"
#include "dimension/legacy_reader.h"
#include "dimension/param_tables.h"
#include "exchange/converters.h"
#include "exchange/file_commands.h"
#include "exchange/file_selection.h"
#include "exchange/lock_files.h"
#include "exchange/translator_import.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "platform/worker_processes.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

constexpr int firstVersionOfTitleHeader = 400;
constexpr int messageLockedByOther = 1159;
constexpr int messageWriteProtected = 1301;
constexpr char batchLoad = 3;

// Swaps the current drawing for the time of a trial read, so that the elements read talk to the
// scratch store and the drawing itself stays as it is.
class C_current_database_scope
{
public:
    explicit C_current_database_scope(C_database *scratch) : previous(currentDatabase())
    {
        setCurrentDatabase(scratch);
    }
    ~C_current_database_scope() { setCurrentDatabase(previous); }
    C_current_database_scope(const C_current_database_scope &) = delete;
    C_current_database_scope &operator=(const C_current_database_scope &) = delete;

private:
    C_database *previous;
};

// The elements of the file become a new group of the drawing, selected and drawn.
void insertAsGroup(C_database &database, C_instream &in, int version)
{
    auto group = std::make_unique<C_group>();
    group->readDrawingStream(in, version, C_point(0, 0));
    C_group *inserted = group.release();
    database.add(inserted);
    database.addToTmpList(inserted);
    if (C_display *display = mainDisplay()) {
        inserted->draw(display, 0);
        display->repaint();
    }
}

// The view shows the opened drawing's sheet, and its elements are drawn into it as they are read.
int replaceDrawing(C_database &database, C_instream &in, char type)
{
    applyHeaderToSettings(database.getHeader());
    if (!retrieveLayers(settings().getLayerTable(), in))
        return messageLayersDamaged;
    C_display *display = type == batchLoad ? nullptr : mainDisplay();
    if (display) {
        display->resetWindow(*settings().getDrawingArea());
        redrawWindow(*display, display->getWindow());
    }
    const int complete = database.retrieve(in, display);
    database.setModified(0);
    return complete == 1 ? 0 : messageCannotRead;
}

// Reads the file into the drawing: 0, or the failure of a file that did not pass a trial read.
// The drawings its references read count against one budget.
int apply(C_database &database, const C_string &file, bool insert, char type)
{
    const C_nested_reading_scope reading;
    int status = 0;
    C_instream in(file.c_str(), status);
    C_drawing_header header;
    const int version = (insert ? header : database.getHeader()).retrieve(in, 1);
    if (status != 0 || version == 0)
        return messageCannotRead;
    if (isOldFormat(version)) {
        C_display *display = type == batchLoad ? nullptr : mainDisplay();
        return readLegacyFile(database, file.c_str(), display, settings().getLayerTable(),
                              true) == legacyFileRead
                   ? 0
                   : messageCannotRead;
    }
    if (usableProcessors() > 1)
        in.readAhead();
    C_defaults &defaults = settings();
    const int dimensionsToRoot = defaults.getDimensionsToRoot();
    defaults.setDimensionsToRoot(0);
    int result = 0;
    if (insert) {
        retrieveLayers(defaults.getLayerTable(), in);
        insertAsGroup(database, in, version);
    } else {
        result = replaceDrawing(database, in, type);
    }
    defaults.setDimensionsToRoot(dimensionsToRoot);
    return result;
}

void removeOwnLock()
{
    C_file_folders &folders = fileFolders();
    if (folders.ownLockHeld)
        std::remove(folders.ownLockFile.c_str());
    folders.ownLockHeld = 0;
    folders.ownLockFile = C_string();
}

// A drawing opened while setting 143 is on is locked against other programs; a drawing that
// another running program holds opens write-protected. Answers the title's suffix.
C_string protect(const C_string &file)
{
    C_file_folders &folders = fileFolders();
    removeOwnLock();
    folders.openedWriteProtected = 0;
    folders.foreignLockFile = C_string();
    if (!settings().getWriteProtectOpened())
        return C_string("");
    const C_string lock = lockFileOf(file);
    if (pathExists(lock) && !isStaleLock(lock) && !isHeldByThisProcess(lock)) {
        C_message(messageLockedByOther).show();
        folders.foreignLockFile = lock;
        folders.openedWriteProtected = 1;
        return C_string(C_message(messageWriteProtected).getText());
    }
    if (writeLockFile(lock)) {
        folders.ownLockFile = lock;
        folders.ownLockHeld = 1;
    }
    return C_string("");
}

// A replace load takes the loaded file's names; an insert load keeps the drawing's own.
void takeNames(C_database &database, bool insert)
{
    C_file_folders &folders = fileFolders();
    if (!insert) {
        folders.quickSaveName = folders.drawingPath;
        folders.quickSaveHeaderName = database.getHeader().getName();
    } else if (folders.quickSaveName.length() > 0) {
        folders.drawingPath = folders.quickSaveName;
    }
}

// A drawing that a replace load translated moves so that the lower left corner of its box lies
// on the settings' origin; the box becomes the drawing area.
void moveToOrigin(C_database &database)
{
    C_group *root = database.getRootGroup();
    C_box box;
    root->recomputeBox();
    root->getBox(box);
    C_matrix move;
    move.setTranslation(settings().getOrigin() - box.min);
    root->transform(move);
    root->recomputeBox();
    root->getBox(box);
    settings().setDrawingArea(box);
}

// The translator makes the elements straight in the drawing; a replace load then fits the
// drawing to the origin and takes the file's title.
int loadTranslated(C_database &database, const C_string &file, const C_string &titleName,
                   bool insert)
{
    const T_output_mode outputMode = settings().getOutputMode();
    if (const int result = runTranslatorImport(outputMode, file, *database.getRootGroup(),
                                               T_translator_user::load))
        return result;
    if (!insert) {
        moveToOrigin(database);
        showTitle(titleName, "");
    }
    if (C_display *display = mainDisplay()) {
        database.getRootGroup()->draw(display, 0);
        display->repaint();
    }
    database.setModified(1);
    return 0;
}

} // namespace

bool locateDrawing(C_string &file)
{
    const C_string &path = fileFolders().drawingPath;
    if (path.length() == 0)
        return false;
    const C_string folder = currentFolder();
    C_string extended = path;
    C_filecommands::readExtension(extended, 0);
    if (extended != path && searchPath(extended.c_str(), folder.c_str(), file) &&
        pathExists(file))
        return true;
    return searchPath(path.c_str(), folder.c_str(), file) != 0;
}

bool isOldFormat(int version)
{
    return version > 0 && version < firstVersionOfTitleHeader;
}

int trialRead(const C_string &file, int &version)
{
    int status = 0;
    C_instream in(file.c_str(), status);
    if (status != 0)
        return messageCannotRead;
    C_database scratch;
    const C_current_database_scope scope(&scratch);
    version = scratch.getHeader().retrieve(in, 1);
    // The reader of the old format fails only before it changes anything.
    if (isOldFormat(version))
        return 0;
    if (version < firstVersionOfTitleHeader)
        return messageCannotRead;
    C_layer_table layers;
    if (!retrieveLayers(layers, in))
        return messageLayersDamaged;
    // The trial checks the file's own records; the drawings its references name are read, and
    // what they lack is said, by the load that follows.
    const C_nested_reading_scope trial(C_nested_reading_scope::T_kind::trial);
    return scratch.retrieve(in, nullptr) == 1 ? 0 : messageCannotRead;
}

void showTitle(const C_string &titleName, const char *suffix)
{
    const std::string name = titleName.c_str();
    const std::string shownSuffix = suffix ? std::string(" ") + suffix : "";
    const std::string title =
        "Tolvix 2013: " + name + shownSuffix + " (" + std::to_string(getpid()) + ")";
    mainWindowLink().setTitle(title.c_str(), iconTextOf(titleName).c_str());
}

int C_filecommands::readDrawing(char type)
{
    C_database *database = currentDatabase();
    if (!database)
        return messageCannotRead;
    const bool insert = database->countElements() > 1;
    C_string file;
    if (!locateDrawing(file))
        return messageCannotRead;
    const C_string titleName = file;
    if (isTranslatorOutputMode(settings().getOutputMode()))
        return loadTranslated(*database, file, titleName, insert);
    const char *converter = converterOfMode(settings().getOutputMode());
    std::optional<C_temporary_file> converted;
    if (converter) {
        converted.emplace(convertedFilePattern(converter));
        if (!convertToDrawingFile(converter, file, *converted))
            return messageCannotRead;
        file = converted->path.c_str();
    }
    // A batch load replaces a drawing that the batch throws away when the read fails, so it
    // reads the file once; any other load tries the file first, so that a failure leaves the
    // drawing as it was.
    if (type != batchLoad || insert) {
        int version = 0;
        if (const int result = trialRead(file, version))
            return result;
    }
    const C_string suffix = insert || converter ? C_string("") : protect(file);
    const int applied = apply(*database, file, insert, type);
    if (!insert)
        database->takeNewSerial();
    if (applied)
        return applied;
    showDroppedElements(*database);
    fitTable().rescanDrawing();
    if (!insert)
        showTitle(titleName, suffix.c_str());
    if (!insert && !converter)
        placeParamTables(file.c_str());
    takeNames(*database, insert);
    return 0;
}
