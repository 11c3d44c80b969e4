/*
 * Maps numbered file commands to the functions that carry them out, and holds the rules they share
 * on extensions, switch texts, start folders and output modes. execute takes a number and a text,
 * finds the first row of a static table whose range covers the number, and runs that row's
 * function on the object. Rows that ask first store the answer in fileFolders() and then call an
 * operation without passing it on, so question and operation meet through that shared state. An
 * output mode meant for one command is held by a scope object inside it. The constructor publishes
 * the object through a file-wide pointer and links its drawing names; the destructor takes both
 * back.
 */
#include "exchange/file_commands.h"

#include "controller/neighbour_links.h"
#include "controller/system_function_registry.h"
#include "exchange/app_info.h"
#include "exchange/dxf_converter.h"
#include "exchange/file_selection.h"
#include "exchange/folder_commands.h"
#include "exchange/iges_converter.h"
#include "exchange/large_format_plot.h"
#include "exchange/pdm_drawings.h"
#include "exchange/pdm_group_transfer.h"
#include "exchange/raster_output.h"
#include "exchange/view_conversion.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace {

constexpr int messageUnavailable = 49;
// This number and the next stand in the value column of table rows, from where showMessage
// receives them.
constexpr int messageNotInThisVersion = 494;
constexpr int messageOnlyWithPdm = 638;

// Points to the object without owning it: the constructor sets it, and the destructor clears it if
// it still points to that object.
C_filecommands *instance = nullptr;

struct C_extension_pair
{
    const char *append;
    // Null when append is the only ending accepted.
    const char *alsoAccepted;
    // The output modes write the drawing in another format: its file's ending gives way.
    bool replacesDrawingEnding = false;
};

// The output mode is looked at first and the kind only when the mode settles nothing: a symbol
// (kind 1) in DXF mode gets ".dxf", not ".sym".
C_extension_pair extensionPair(T_output_mode outputMode, int kind)
{
    switch (outputMode) {
    case T_output_mode::dxf:
    case T_output_mode::dxfTranslator:
        return {".dxf", nullptr, true};
    case T_output_mode::iges:
    case T_output_mode::igesTranslator:
        return {".igs", nullptr, true};
    case T_output_mode::dwgTranslator:
        return {".dwg", nullptr, true};
    case T_output_mode::tiff:
        return {".tif", nullptr, true};
    case T_output_mode::jpg:
        return {".jpg", nullptr, true};
    case T_output_mode::pdf:
        return {".pdf", nullptr, true};
    case T_output_mode::eps:
        return {".eps", nullptr, true};
    // Modes that have no ending of their own here, such as padded and curves, leave the choice to
    // the kind.
    default:
        break;
    }
    switch (kind) {
    case 1:
        return {".sym", ".kvd"};
    case 2:
        return {".txt", nullptr};
    // Kind 0 and unlisted kinds count as drawings. Kinds 0 and 1 accept each other's ending, so a
    // drawing named "door.sym" keeps its name and does not become "door.sym.kvd".
    default:
        return {".kvd", ".sym"};
    }
}

// The name with the pair's extension, unless it ends in one the pair accepts.
void extendName(C_string &name, const C_extension_pair &pair)
{
    // Takes the last dot of the whole path. In "a.b/plan" that yields ".b/plan", which equals no
    // ending, so a dot in a folder name is not mistaken for an extension. Without a dot the
    // pointer is null, which the test below checks before it compares.
    const char *dot = std::strrchr(name.c_str(), '.');
    const bool accepted = dot && (std::strcmp(dot, pair.append) == 0 ||
                                  (pair.alsoAccepted && std::strcmp(dot, pair.alsoAccepted) == 0));
    if (accepted)
        return;
    // The plain branch only appends and removes nothing: "plan.v2" as a drawing becomes
    // "plan.v2.kvd". The output modes go through outputFileName instead, because there the
    // drawing's own ending has to make way.
    name = pair.replacesDrawingEnding ? C_string(outputFileName(name.c_str(), pair.append).c_str())
                                      : name + pair.append;
}

// The answer is 0 because the message has been shown here; returning its number would make the
// controller show it as well.
int showAndAnswerZero(int message)
{
    C_message(message).show();
    return 0;
}

// "0" and "1" set a switch, "2" turns it over; any other text leaves it as it is (-1).
int switchedByText(const char *text, int on)
{
    // A null text is replaced before the comparisons and ends as -1, like an unknown word.
    const C_string word = text ? text : "";
    if (word == "0" || word == "1")
        return word == "1";
    // For "2", a nonzero state gives 0 and a zero state gives 1. Callers test for >= 0 before they
    // store the result, so -1 never reaches a setting.
    return word == "2" ? !on : -1;
}

// "12", "13", "14" or "16": the raster output mode the text names by its number; else none.
std::optional<T_output_mode> rasterModeOfText(const char *text)
{
    const C_string word = text ? text : "";
    // The accepted texts are built from the enum values, so renumbering a mode changes the text
    // that selects it. The whole text must match: "012" or "12 " names no mode.
    for (const T_output_mode mode :
         {T_output_mode::tiff, T_output_mode::jpg, T_output_mode::pdf, T_output_mode::eps})
        if (word == std::to_string(static_cast<int>(mode)).c_str())
            return mode;
    return std::nullopt;
}

// The module starts in the working folder; file dialogs start in the user folder until a
// folder command or a selection names another.
void takeStartFolders()
{
    C_file_folders &folders = fileFolders();
    // Read first, because enterFolder below may move the module elsewhere and startFolder has to
    // hold where it began.
    folders.startFolder = currentFolder();
    // A base folder that is already set is kept, and without a user folder there is nothing to
    // start from. In both cases the two backup entries stay untouched as well.
    if (folders.baseFolder.length() > 0 || !isUserFolderSet())
        return;
    folders.baseFolder = enterFolder(expandPath("~."));
    folders.dxfBackupFolderEntry = folders.baseFolder;
    folders.plotBackupFolderEntry = folders.baseFolder;
}

// ---- The commands of the table

int openByName(C_filecommands &f, int, const char *text)
{
    // Has to be set before the call: the 1 tells openDrawing to take the name from here instead of
    // asking for it.
    fileFolders().drawingPath = text;
    return f.openDrawing(1);
}

// Opens a drawing with the output mode set for the time of the command.
template <T_output_mode mode> int openInOutputMode(C_filecommands &f, int, const char *)
{
    // The scope needs its name: an unnamed object would end at the semicolon, before openDrawing
    // runs.
    const C_output_mode_scope scope(mode);
    return f.openDrawing(0);
}

// The menu's raster entries name their output mode: the one save writes that format.
int saveAsInNamedMode(C_filecommands &f, int, const char *text)
{
    // A text that names no raster mode is not an error; the save then runs in the mode already
    // set.
    if (const std::optional<T_output_mode> mode = rasterModeOfText(text)) {
        const C_output_mode_scope scope(*mode);
        return f.saveAs();
    }
    return f.saveAs();
}

// The import of a DXF or DWG file as a group reads that format in every output mode: an output
// mode that reads neither (the drawing, PDF or IGES output) lends it the DXF translator's mode.
int importDxfAsGroup(C_filecommands &f, short followUp)
{
    const T_output_mode mode = settings().getOutputMode();
    const bool readsDxfOrDwg = mode == T_output_mode::dxf ||
                               mode == T_output_mode::dwgTranslator ||
                               mode == T_output_mode::dxfTranslator;
    // A mode that can read the file is simply set again, so the import runs under a scope either
    // way and the user's mode is back afterwards.
    const C_output_mode_scope scope(readsDxfOrDwg ? mode : T_output_mode::dxfTranslator);
    return f.clipboardDrawings().askImportFile(0, followUp);
}

int switchDragPreview(C_filecommands &, int, const char *text)
{
    // An unknown text gives -1 and leaves the setting alone; the command still answers 0.
    if (const int on = switchedByText(text, settings().getDragPreview()); on >= 0)
        settings().setDragPreview(static_cast<int16_t>(on));
    return 0;
}

// The archive commands: the entry's value names the medium.
template <int (*operation)(short)> int onMedium(C_filecommands &, int medium, const char *)
{
    return operation(static_cast<short>(medium));
}

// The front-ends of the folder commands: ask for the name or folder, then run the operation.
template <typename T_operation>
int askThen(C_filecommands &f, int dialog, int kind, int message, C_string &name,
            T_operation operation)
{
    const int asked = f.askFileName(dialog, kind, message, name);
    // goOn is -1, which is no command answer, so it cannot be confused with one. Any other value
    // ends the command before the operation and goes back as its result.
    return asked == C_filecommands::goOn ? operation() : asked;
}

// Stores a batch kind in a row's integer value; startBatch and runBatch cast it back. Such a row
// must cover a single command, since the distance from first is added and a second number would
// select another kind.
constexpr int batchKind(T_batch which)
{
    return static_cast<int>(which);
}

int startBatch(C_filecommands &f, int kind, const char *)
{
    return f.batchConversion().start(static_cast<T_batch>(kind));
}

int runBatch(C_filecommands &f, int kind, const char *)
{
    return f.batchConversion().run(static_cast<T_batch>(kind));
}

// The row's value is the message number, so a row covering several commands would show several
// messages: one row for 26 to 27 with 638 would show 639 for command 27.
int showMessage(C_filecommands &, int message, const char *)
{
    return showAndAnswerZero(message);
}

} // namespace

C_filecommands::C_filecommands(C_function_table *controller) : C_drawing_overview(controller)
{
    // The object constructed last is the one fileCommands() returns.
    instance = this;
    setFileCommandsLink(&drawingNamesLink());
    takeStartFolders();
}

C_filecommands::~C_filecommands()
{
    // An object that a newer one has replaced leaves pointer and link alone; clearing them would
    // cut off its successor.
    if (instance != this)
        return;
    instance = nullptr;
    setFileCommandsLink(nullptr);
}

// The file commands by number, in groups: command number first to last runs run with value plus
// the command's distance from first and the menu entry's text. A friend of the file commands
// for the front-ends and switches they keep to themselves.
class C_file_command_table
{
public:
    struct C_entry
    {
        // Both ends of the range belong to it; a single command has first equal to last.
        int first;
        int last;
        int value;
        // A plain function pointer, so a lambda in the table may capture nothing and has to work
        // with its arguments alone. Lambdas written in entries() can use private members of the
        // file commands through the friend declaration; the free functions above reach only public
        // ones.
        int (*run)(C_filecommands &f, int value, const char *text);
    };
    static std::span<const C_entry> entries();

private:
    // Builds a helper for one call from the object and its private paste group, which is why it
    // sits in the friend class.
    static C_pdm_drawings pdmDrawings(C_filecommands &f) { return {f, f.pasteGroup}; }
};

// Rows may stand in any order, as 35 before 32 shows, but their ranges must not overlap: the first
// match wins and a later row for the same number would never run.
std::span<const C_file_command_table::C_entry> C_file_command_table::entries()
{
    static const C_entry table[] = {
        // Opening, inserting and pasting drawings.
        {2, 2, 0, [](C_filecommands &f, int, const char *) { return f.openDrawing(0); }},
        {16, 16, 0, openByName},
        {18, 18, 0, [](C_filecommands &f, int, const char *) { return f.openViewFile(); }},
        {19, 19, 0,
         [](C_filecommands &f, int, const char *) {
             // The flag is read when the command runs, so a change by command 25 counts from the
             // next paste on.
             return f.clipboardDrawings().pasteClipboardDrawing(f.insertLayerFlag ? 218 : 183);
         }},
        {21, 21, 0,
         [](C_filecommands &f, int, const char *) {
             return f.clipboardDrawings().loadCoordinateTableSymbol();
         }},
        {28, 28, 0, openInOutputMode<T_output_mode::padded>},
        {30, 30, 0,
         [](C_filecommands &f, int, const char *text) {
             return f.clipboardDrawings().askDrawingToInsert(text, f.insertLayerFlag != 0);
         }},
        {35, 35, 0, openInOutputMode<T_output_mode::curves>},
        {32, 32, 0, [](C_filecommands &f, int, const char *) { return f.convert3dTo2d(); }},
        {50, 50, 0, [](C_filecommands &f, int, const char *) { return f.selectFile(50, 3); }},
        {52, 52, 0, [](C_filecommands &f, int, const char *) { return f.readDrawing(0); }},
        {108, 108, 0,
         [](C_filecommands &f, int, const char *) {
             return f.clipboardDrawings().pasteClipboardDrawing(f.insertLayerFlag ? 304 : 303);
         }},

        // Saving and writing the drawing.
        {3, 3, 0, saveAsInNamedMode},
        {20, 20, 0, saveAsInNamedMode},
        {48, 48, 0, [](C_filecommands &f, int, const char *) { return f.save(); }},
        {51, 51, 0, [](C_filecommands &f, int, const char *) { return f.writeDrawing(); }},
        {87, 87, 0, [](C_filecommands &, int, const char *) { return postscriptOutput(); }},
        {105, 105, 0,
         [](C_filecommands &f, int, const char *) { return f.startSaveWithPreview(); }},
        {106, 106, 0, [](C_filecommands &f, int, const char *) { return f.saveWithPreview(); }},
        {109, 109, 0, saveAsInNamedMode},
        {29, 29, 0,
         [](C_filecommands &f, int, const char *) {
             const C_output_mode_scope scope(T_output_mode::padded);
             return f.save3dGroup();
         }},
        // The drawing goes on writing 3D curve files after the hand-over.
        {31, 31, 0,
         [](C_filecommands &f, int, const char *) {
             settings().setOutputMode(T_output_mode::curves);
             return f.writeViewFile();
         }},

        // Switches.
        {25, 25, 0,
         [](C_filecommands &f, int, const char *text) {
             if (const int on = switchedByText(text, f.insertLayerFlag); on >= 0) {
                 f.insertLayerFlag = static_cast<int16_t>(on);
                 // The same state is kept twice, as 0 or 1 in the flag and as 207 or 208 in the
                 // settings. Both have to change together, or commands that read the one would
                 // disagree with those that read the other.
                 settings().setInsertLayerMode(on ? 208 : 207);
             }
             return 0;
         }},
        {47, 47, 0, [](C_filecommands &, int, const char *) { return switchDxfBackup(); }},
        // Only the first character counts: "0..." switches the selector off, anything else on.
        {49, 49, 0,
         [](C_filecommands &f, int, const char *text) {
             // A null text also switches the selector on.
             f.useFileSelector = text && text[0] == '0' ? 0 : 1;
             return 0;
         }},
        {70, 70, 0, [](C_filecommands &, int, const char *) { return switchPlotBackup(); }},
        {78, 78, 0, switchDragPreview},

        // Folders and files.
        {1, 1, 0, [](C_filecommands &, int, const char *) { return startFileBrowser(); }},
        {4, 4, 0,
         [](C_filecommands &f, int, const char *) {
             // In the askThen rows the dialog number is also the number of the command that runs
             // the same operation without asking: here 59, whose row calls removeBaseFolder
             // directly.
             return askThen(f, 59, 3, 214, fileFolders().baseFolder, removeBaseFolder);
         }},
        {5, 5, 0, [](C_filecommands &f, int, const char *) { return askMakeFolder(f); }},
        {6, 6, 0,
         [](C_filecommands &f, int, const char *) {
             // The answer overwrites drawingPath, the same field openByName fills for opening.
             return askThen(f, 53, fileKindByOutputMode(0), 222, fileFolders().drawingPath,
                            deleteFile);
         }},
        {9, 9, 0,
         [](C_filecommands &f, int, const char *) {
             return askThen(f, 56, fileKindByOutputMode(1), 227, fileFolders().auxFilePath,
                            deleteAuxFile);
         }},
        {13, 13, 0,
         [](C_filecommands &f, int, const char *) {
             return askThen(f, 58, 3, 237, fileFolders().baseFolder, changeBaseFolder);
         }},
        {14, 14, 0, [](C_filecommands &, int, const char *) { return showWorkingFolder(); }},
        // The drawing-directory overview.
        {7, 7, 0, [](C_filecommands &f, int, const char *) { return f.chooseOverviewFolder(); }},
        {22, 22, 0,
         [](C_filecommands &f, int, const char *) {
             // This lambda may capture f because askThen takes it as a template argument and calls
             // it before returning; only the outer one has to fit the row's function pointer.
             return askThen(f, 60, 3, 157, fileFolders().baseFolder,
                            [&f] { return f.printOverview(); });
         }},
        {60, 60, 0, [](C_filecommands &f, int, const char *) { return f.printOverview(); }},
        {15, 15, 0,
         [](C_filecommands &f, int, const char *) {
             return importDxfAsGroup(f, f.insertLayerFlag ? 106 : 61);
         }},
        {17, 17, 0,
         [](C_filecommands &f, int, const char *text) {
             fileFolders().auxFilePath = text ? text : "";
             return f.clipboardDrawings().askImportFile(1, f.insertLayerFlag ? 106 : 61);
         }},
        {46, 46, 0,
         [](C_filecommands &f, int, const char *) {
             // Makes the same call as command 15 but with no mode lent: the import runs in
             // whatever output mode is set.
             return f.clipboardDrawings().askImportFile(0, f.insertLayerFlag ? 266 : 265);
         }},
        {55, 55, 0,
         [](C_filecommands &f, int, const char *) {
             return f.clipboardDrawings().importDxfDwg(f.insertLayerFlag ? 106 : 61);
         }},
        {53, 53, 0, [](C_filecommands &, int, const char *) { return deleteFile(); }},
        {54, 54, 0, [](C_filecommands &f, int, const char *) { return f.exportDrawing(); }},
        {56, 56, 0, [](C_filecommands &, int, const char *) { return deleteAuxFile(); }},
        {57, 57, 0, [](C_filecommands &, int, const char *) { return makeBaseFolder(); }},
        {58, 58, 0, [](C_filecommands &, int, const char *) { return changeBaseFolder(); }},
        {59, 59, 0, [](C_filecommands &, int, const char *) { return removeBaseFolder(); }},
        {79, 79, 0,
         [](C_filecommands &f, int, const char *text) {
             return f.setBaseFolderByKeyword(text);
         }},

        // Archives of media 0 and 1.
        {10, 10, 0, onMedium<restoreArchive>},
        {40, 40, 1, onMedium<restoreArchive>},
        {11, 11, 0, [](C_filecommands &f, int, const char *) { return askArchive(f, 0, false); }},
        {39, 39, 0, [](C_filecommands &f, int, const char *) { return askArchive(f, 1, false); }},
        {42, 42, 0, [](C_filecommands &f, int, const char *) { return askArchive(f, 0, true); }},
        {43, 43, 0, [](C_filecommands &f, int, const char *) { return askArchive(f, 1, true); }},
        {61, 61, 0, onMedium<archiveOut>},
        {62, 62, 0, onMedium<archiveAppend>},
        {63, 63, 1, onMedium<archiveOut>},
        {64, 64, 1, onMedium<archiveAppend>},

        // Plot files and the layer listing.
        {65, 65, 0, [](C_filecommands &f, int, const char *) { return f.askPlotFolder(); }},
        {66, 66, 0, [](C_filecommands &f, int, const char *) { return f.plotFolder(); }},
        {67, 67, 0, [](C_filecommands &f, int, const char *) { return f.clearPlotTemp(); }},
        {90, 90, 0,
         [](C_filecommands &f, int, const char *) { return f.startWriteLayerListing(); }},
        {91, 91, 0, [](C_filecommands &f, int, const char *) { return f.writeLayerListing(); }},
        {92, 92, 0,
         [](C_filecommands &f, int, const char *) { return f.startReadLayerListing(); }},
        {93, 93, 0, [](C_filecommands &f, int, const char *) { return f.readLayerListing(); }},

        // Batch conversions: the start command asks for the folder, the other converts.
        {72, 72, batchKind(T_batch::dxf), runBatch},
        {73, 73, batchKind(T_batch::dxf), startBatch},
        {80, 80, batchKind(T_batch::dwgExport), runBatch},
        {81, 81, batchKind(T_batch::dwgExport), startBatch},
        {82, 82, batchKind(T_batch::dwgImport), runBatch},
        {83, 83, batchKind(T_batch::dwgImport), startBatch},
        {84, 84, batchKind(T_batch::dxf), runBatch},
        {88, 88, batchKind(T_batch::tiff), startBatch},
        {89, 89, batchKind(T_batch::tiff), runBatch},
        {95, 95, batchKind(T_batch::pdf), startBatch},
        {96, 96, batchKind(T_batch::pdf), runBatch},
        {97, 97, batchKind(T_batch::jpg), startBatch},
        {98, 98, batchKind(T_batch::jpg), runBatch},
        {101, 101, batchKind(T_batch::resave), startBatch},
        {102, 102, batchKind(T_batch::resave), runBatch},
        {112, 112, batchKind(T_batch::eps), startBatch},
        {113, 113, batchKind(T_batch::eps), runBatch},
        {114, 114, batchKind(T_batch::symbols), startBatch},
        {115, 115, batchKind(T_batch::symbols), runBatch},

        // Tables and the drawing's name, placed as texts.
        {85, 85, 0, [](C_filecommands &f, int, const char *) { return f.startImportTable(); }},
        {86, 86, 0, [](C_filecommands &f, int, const char *) { return f.importTable(); }},
        {94, 94, 0, [](C_filecommands &f, int, const char *) { return f.placeDrawingName(); }},

        // The drawings of a PDM client and the application information it reads.
        {107, 107, 0, [](C_filecommands &, int, const char *) { return writePdmAppInfo(); }},
        {99, 99, 0,
         [](C_filecommands &f, int, const char *) { return pdmDrawings(f).askLoadPdmDrawing(); }},
        {100, 100, 0,
         [](C_filecommands &f, int, const char *) { return pdmDrawings(f).loadPdmDrawing(); }},
        {103, 103, 0,
         [](C_filecommands &f, int, const char *) { return pdmDrawings(f).askOpenPdmDrawing(); }},
        {104, 104, 0,
         [](C_filecommands &f, int, const char *) { return pdmDrawings(f).openPdmDrawing(); }},
        {110, 110, 0,
         [](C_filecommands &f, int, const char *) {
             return pdmDrawings(f).askInsertPdmDrawing(f.insertLayerFlag != 0);
         }},
        {111, 111, 0,
         [](C_filecommands &f, int, const char *) {
             return pdmDrawings(f).insertPdmDrawing(f.insertLayerFlag != 0);
         }},
        // The PDM group transfer and check; command 36 of the 3D link has nothing to do.
        {36, 36, 0, [](C_filecommands &, int, const char *) { return 0; }},
        {37, 38, 0, [](C_filecommands &f, int, const char *) { return transferPdmGroup(f); }},
        {41, 41, 0, [](C_filecommands &, int, const char *) { return checkPdmGroup(); }},

        // Commands of other versions of the program.
        {24, 24, messageNotInThisVersion, showMessage},
        {26, 26, messageOnlyWithPdm, showMessage},
        {27, 27, messageOnlyWithPdm, showMessage},
    };
    // The span only refers to the array. Since the array is static, it is built once and the span
    // stays valid after the return.
    return table;
}

int C_filecommands::execute(int command, const char *text)
{
    // Cleared before the dispatch, so that takeFailureReason cannot hand out the reason of an
    // earlier command's failed save.
    failureReason = 0;
    // The value passed on is the row's value plus the distance from first: command 38 in the row
    // 37 to 38 with value 0 runs with 0 + (38 - 37) = 1.
    for (const auto &entry : C_file_command_table::entries())
        if (command >= entry.first && command <= entry.last)
            return entry.run(*this, entry.value + (command - entry.first), text);
    // Reached by numbers that no row covers, such as 8 or 12.
    return showAndAnswerZero(messageUnavailable);
}

// The keywords name the installation, the administrator's and the user's folder; any other
// text is the folder itself.
int C_filecommands::setBaseFolderByKeyword(const char *text)
{
    C_file_folders &folders = fileFolders();
    const C_string keyword = text ? text : "";
    const char *installation = environmentValue("TOLVIX");
    // Any other text names the folder as the folder commands take it, "~" and "$" expanded.
    folders.baseFolder = expandPath(keyword.c_str());
    // The text was already stored as a path above; a matching keyword now replaces that. The
    // comparison is exact, so a keyword in small letters is taken as a folder name.
    if (keyword == "TOLVIX_HOME") {
        folders.baseFolder = installation;
    } else if (keyword == "ZIDUVI_HOME") {
        const char *administrator = environmentValue("ZIDUVI_HOME");
        // With the variable set to "/srv/adm" the folder becomes "/srv/adm/Tolvix"; without it the
        // keyword means the same folder as "TOLVIX_HOME".
        folders.baseFolder = administrator ? C_string(administrator) + "/Tolvix" : installation;
    } else if (keyword == "USER_HOME") {
        // The user folder is set up on demand here, whereas takeStartFolders does without it when
        // it is not set.
        if (!isUserFolderSet())
            initUserFolder();
        folders.baseFolder = userFolder();
    }
    // 3238 combines two numbers for the controller: the thousands digit 3 is the file-name code
    // and 238 the message shown with it.
    if (!isFolder(folders.baseFolder))
        return 3238;
    folders.baseFolder = enterFolder(folders.baseFolder);
    return 0;
}

void C_filecommands::applyExtension(C_string &name, int kind)
{
    // The mode is read at the time of the call, so one that a command has set through a scope
    // decides the extension too.
    if (settings().getAutoExtension())
        extendName(name, extensionPair(settings().getOutputMode(), kind));
}

void C_filecommands::readExtension(C_string &name, int kind)
{
    // A raster mode is exchanged for the drawing mode below, which hands the choice to the kind:
    // "door" read as a symbol in TIFF mode becomes "door.sym". Other modes keep their own ending,
    // so in DXF mode it becomes "door.dxf".
    const T_output_mode mode = settings().getOutputMode();
    // has_extension looks only at the last part of the path, so "a.b/plan" counts as having none
    // and is extended. A leading dot does not count either: ".plan" becomes ".plan.kvd" as a
    // drawing.
    if (settings().getAutoExtension() && !std::filesystem::path(name.c_str()).has_extension())
        extendName(name,
                   extensionPair(isRasterOutputMode(mode) ? T_output_mode::drawing : mode, kind));
}

void C_filecommands::setQuickSaveName(const C_string &name)
{
    fileFolders().quickSaveName = name;
}

// Only stores the folder. Unlike command 79 it expands no "~" or "$", does not test that the
// folder exists and does not enter it.
void C_filecommands::setBaseFolder(const C_string &folder)
{
    fileFolders().baseFolder = folder;
}

// Returns a copy, which later changes to the shared name do not reach.
C_string C_filecommands::getQuickSaveName() const
{
    return fileFolders().quickSaveName;
}

C_string C_filecommands::getBaseFolder() const
{
    return fileFolders().baseFolder;
}

// The caller does not own the object and should ask again rather than keep the pointer, which is
// of no use once the object is destroyed.
C_filecommands *fileCommands()
{
    return instance;
}

void registerFileCommands(C_system_function_registry &registry)
{
    // The maker function is handed over uncalled, so this line creates no file commands and
    // fileCommands() does not change through it.
    registry.registerFunction(13, makeSystemFunction<C_filecommands>);
    registerLargeFormatPlot(registry);
    // From here on the calls take no registry: these writers and converters are not entered in the
    // one passed in, unlike the two registrations above.
    registerRasterWriters();
    registerDxfConverters();
    registerViewConverter();
    registerIgesConverters();
}
