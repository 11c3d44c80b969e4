#include "exchange/clipboard_drawings.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/group.h"
#include "devices/display.h"
#include "exchange/converters.h"
#include "exchange/file_commands.h"
#include "exchange/file_selection.h"
#include "exchange/translator_import.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cmath>
#include <optional>

namespace {

constexpr int messageClipboardUnreadable = 249;
constexpr int promptDrawingToInsert = 216;
constexpr int dialogOpen = 52;
constexpr short commandPlaceTableSymbol = 217;
constexpr int resultImportUnreadable = 2249;
constexpr int promptImportFile = 224;
constexpr int dialogImport = 55;
constexpr short commandPlaceOnWriteLayer = 61;
constexpr short commandPlaceOnEditableLayers = 266;
constexpr short commandPlaceOnWriteLayerKeepingLayers = 265;
// The clipboard files are looked for in the working, user, administrator and installation
// folders.
constexpr const char *clipboardFolders = ".,~,!,$";

// The symbol factor of the settings; 1.0 when the settings hold no positive number there.
double symbolFactor()
{
    const double factor = settings().getSymbolFactor();
    return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

// The converter that turns a file of the output mode into a drawing file for the import; the
// import reads the files of the solids and of the first title-block mode as drawing files.
const char *importConverterOf(T_output_mode outputMode)
{
    return outputMode == T_output_mode::padded || outputMode == T_output_mode::titleBlock
               ? nullptr
               : converterOfMode(outputMode);
}

// While a file is loaded as a group the drawing's layer names stay as they are.
class C_layer_names_kept
{
public:
    C_layer_names_kept() { settings().getLayerTable().saveMergeModeKeep(); }
    ~C_layer_names_kept() { settings().getLayerTable().restoreMergeMode(); }
    C_layer_names_kept(const C_layer_names_kept &) = delete;
    C_layer_names_kept &operator=(const C_layer_names_kept &) = delete;
};

// The paste scale factors for the time of one load by the paste rule (setting 192): 1 leaves
// the dimensions at their size whatever the symbol factor, 2 also the texts.
class C_paste_scale_scope
{
public:
    C_paste_scale_scope(int rule, double symbol)
    {
        C_paste_scale_factors &factors = pasteScaleFactors();
        factors.dimension = rule == 1 || rule == 2 ? 1.0 / symbol : 1.0;
        factors.text = rule == 2 ? 1.0 / symbol : 1.0;
    }
    ~C_paste_scale_scope() { pasteScaleFactors() = C_paste_scale_factors(); }
    C_paste_scale_scope(const C_paste_scale_scope &) = delete;
    C_paste_scale_scope &operator=(const C_paste_scale_scope &) = delete;
};

bool placesOnWriteLayer(short command)
{
    return command == 183 || command == 303;
}

// A copy of the group, its relations joined among the copies, goes into the drawing and is
// drawn.
void insertCopy(C_group &group)
{
    C_database *database = currentDatabase();
    if (!database)
        return;
    C_address_map map;
    C_geometric *copy = group.copyWithMap(map);
    copy->clearOrigin(map);
    database->add(copy);
    if (C_display *display = mainDisplay()) {
        copy->draw(display, 0);
        display->repaint();
    }
}

} // namespace

C_paste_group::C_paste_group() = default;

C_paste_group::~C_paste_group()
{
    reset();
}

void C_paste_group::reset(C_geometric *next)
{
    if (placementCopy() == element.get())
        setPlacementCopy(nullptr);
    element.reset(next);
    if (next)
        setPlacementCopy(next);
}

void C_paste_group::dropQuietly()
{
    const C_quiet_removal_scope quiet;
    reset();
}

C_group *C_paste_group::load(const C_string &path, const C_point &position)
{
    auto group = std::make_unique<C_group>();
    reset();
    C_group *loaded = group->loadDrawingFile(path.c_str(), &settings().getLayerTable(),
                                             symbolFactor(), position);
    // The loader may answer the file's only group in place of the one it was given.
    if (loaded == group.get())
        group.release();
    reset(loaded);
    return loaded;
}

C_group *C_paste_group::loadKeepingNames(const C_string &path)
{
    const C_layer_names_kept names;
    return load(path);
}

C_group *C_paste_group::loadInfoFile(const C_point &position)
{
    const C_layer_names_kept names;
    return load(expandPath(settings().getInfoFilePath().c_str()), position);
}

void C_paste_group::keepEditableMembers()
{
    C_group *loaded = get();
    if (!loaded || settings().getLayerTable().isUnlocked())
        return;
    auto kept = std::make_unique<C_group>();
    while (C_geometric *member = loaded->takeFirst()) {
        if (member->isOnEditableLayer())
            member->link(kept.get());
        else
            delete member;
    }
    reset(kept->isEmpty() ? nullptr : kept.release());
}

int C_clipboard_drawings::pasteClipboardDrawing(short command)
{
    return loadClipboardFile("~CandP", command, settings().getPasteScaleRule());
}

int C_clipboard_drawings::loadCoordinateTableSymbol()
{
    return loadClipboardFile("~koortab.sym", commandPlaceTableSymbol, 0);
}

int C_clipboard_drawings::loadClipboardFile(const char *name, short command, int scaleRule)
{
    C_string file;
    if (!searchPath(name, clipboardFolders, file))
        return messageClipboardUnreadable;
    C_group *loaded = nullptr;
    {
        const C_layer_names_kept names;
        const C_paste_scale_scope factors(scaleRule, symbolFactor());
        loaded = pasteGroup.load(file);
    }
    if (!loaded)
        return messageClipboardUnreadable;
    if (placesOnWriteLayer(command))
        loaded->setLayer(settings().getWritingLayer());
    return files.startCommand(command);
}

int C_clipboard_drawings::insertDrawingFile(const char *path, bool keepLayers)
{
    pasteGroup.loadKeepingNames(expandPath(path ? path : ""));
    if (keepLayers) {
        pasteGroup.keepEditableMembers();
    } else if (C_group *loaded = pasteGroup.get()) {
        loaded->setLayer(settings().getWritingLayer());
        insertCopy(*loaded);
    }
    return 0;
}

int C_clipboard_drawings::askDrawingToInsert(const char *text, bool keepLayers)
{
    if (text && *text)
        return insertDrawingFile(text, keepLayers);
    // The name is asked as opening asks it, but the drawing's own path stays.
    C_file_folders &folders = fileFolders();
    const C_string drawingPath = folders.drawingPath;
    const int asked = files.askFileName(dialogOpen, fileKindByOutputMode(0),
                                        promptDrawingToInsert, folders.drawingPath);
    const C_string chosen = folders.drawingPath;
    folders.drawingPath = drawingPath;
    return asked == C_filecommands::goOn ? insertDrawingFile(chosen.c_str(), keepLayers) : asked;
}

int C_clipboard_drawings::importDxfDwg(short followUp)
{
    C_string file;
    if (!searchPath(fileFolders().auxFilePath.c_str(), clipboardFolders, file) ||
        !pathExists(file))
        return resultImportUnreadable;
    const T_output_mode outputMode = settings().getOutputMode();
    if (outputMode != T_output_mode::curves) {
        C_string extended = file;
        C_filecommands::applyExtension(extended, 1);
        if (pathExists(extended))
            file = extended;
    }
    if (isTranslatorOutputMode(outputMode)) {
        auto group = std::make_unique<C_group>();
        if (const int result =
                runTranslatorImport(outputMode, file, *group, T_translator_user::group))
            return result;
        pasteGroup.reset(group.release());
        return files.startCommand(followUp);
    }
    std::optional<C_temporary_file> converted;
    if (const char *converter = importConverterOf(outputMode)) {
        converted.emplace(convertedFilePattern(converter));
        if (!convertToDrawingFile(converter, file, *converted))
            return resultImportUnreadable;
        file = converted->path.c_str();
    }
    {
        const C_layer_names_kept names;
        if (!pasteGroup.load(file))
            return resultImportUnreadable;
        if (followUp == commandPlaceOnEditableLayers)
            pasteGroup.keepEditableMembers();
        else if (followUp == commandPlaceOnWriteLayerKeepingLayers ||
                 followUp == commandPlaceOnWriteLayer)
            pasteGroup.get()->setLayer(settings().getWritingLayer());
    }
    // The developed sheet-metal blank is placed by the sheet-metal command that read it back.
    return outputMode == T_output_mode::sheetMetal ? 0 : files.startCommand(followUp);
}

int C_clipboard_drawings::askImportFile(char fromText, short followUp)
{
    if (!fromText && settings().getOutputMode() != T_output_mode::browser) {
        const int asked = files.askFileName(dialogImport, fileKindByOutputMode(1),
                                            promptImportFile, fileFolders().auxFilePath);
        if (asked != C_filecommands::goOn)
            return asked;
    }
    return importDxfDwg(followUp);
}
