#pragma once

#include "exchange/batch_conversion.h"
#include "exchange/clipboard_drawings.h"
#include "exchange/drawing_overview.h"
#include "exchange/file_selection.h"
#include "exchange/raster_output.h"
#include "foundation/geometry.h"
#include "foundation/streams.h"
#include "foundation/strings.h"
#include "foundation/system_function.h"
#include "settings/output_mode.h"

#include <cstdint>
#include <memory>
#include <utility>

class C_database;
class C_function_table;
class C_group;
class C_system_function_registry;

// The file commands: every file operation of the program runs through this one object, system
// function 13 of the controller. A menu entry calls the controller with (13, command, text) and
// execute dispatches the command numbers 1 to 115. The names and folders the commands share live
// in fileFolders() (settings/file_folders.h).
//
// A command answers 0 (done), 1 (done, its message shown already), a message number up to 1000,
// or above 1000 a file-name code (the thousands digit) with a message (the rest), which the
// controller shows together.
class C_filecommands : public C_drawing_overview
{
public:
    explicit C_filecommands(C_function_table *controller);
    ~C_filecommands() override;
    C_filecommands(const C_filecommands &) = delete;
    C_filecommands &operator=(const C_filecommands &) = delete;

    // Numbers outside 1 to 115, and the numbers without a command, show message 49 and answer 0.
    int execute(int command, const char *text) override;

    void setQuickSaveName(const C_string &name);
    void setBaseFolder(const C_string &folder);
    C_string getQuickSaveName() const;
    C_string getBaseFolder() const;

    // Gives a name the extension of what is written or read, unless it already ends in an
    // accepted one: by the output mode, else by the kind (0 drawing, 1 symbol, 2 text listing).
    // Only while the automatic file-name extension is on; the comparison is case-sensitive.
    static void applyExtension(C_string &name, int kind);
    // The same for a file to be read, and only for a name without an extension: a name that has
    // one names its file, whatever lies beside it. The picture outputs (TIFF, JPG, PDF, EPS)
    // are never read back, so in their modes a read takes drawings.
    static void readExtension(C_string &name, int kind);

    // Asks the file selector with the dialog's start folder and mode (file_selection.cpp) and
    // puts its answer where the dialog's row sends it: 1 when a file was chosen, 0 when the
    // selection was cancelled or answered only a folder.
    int selectFile(int dialogNumber, short fileKind);
    // Asks the export-area dialog for the file an area output goes to, which no other name of
    // the drawing takes over; empty when the selection was cancelled or answered only a folder.
    C_string selectAreaFile(short fileKind);
    // Asks the file selector for a folder (the folder dialogs): true when one was chosen.
    bool selectFolder(int dialog);
    // Asks for a file name (the file selector's dialog and kind, or the input line's prompt with
    // the name as default). Answers goOn when the name was given, else the command's result.
    static constexpr int goOn = -1;
    int askFileName(int dialog, int kind, int message, C_string &name);
    // Starts command automaton number command through the controller; answers its result.
    int startCommand(int command);
    // Starts the idle command again, as a cancelled selection does; answers the controller.
    int restart();
    // 1: names and folders are asked through the file selector; 0: through the input line.
    int getUseFileSelector() const { return useFileSelector; }

    // Opens a drawing: asks whether a filled drawing takes the file in, then (unless fromText)
    // the name; answers readDrawing's result.
    int openDrawing(char fromText);
    // Opens a view file chosen in the selector, whatever useFileSelector says.
    int openViewFile();
    // Reads the file named by drawingPath (loading.cpp): it becomes the drawing when the drawing
    // is empty, else a new selected group in it. Type 3 draws nothing while reading. Answers 0,
    // 93 or 1093; a failure leaves the drawing, the settings, the names and the title as they
    // were, except for type 3 into an empty drawing (the batch runs, which throw the drawing away
    // after a failure): that reads the file once and keeps what came before a damage. Invalid
    // elements that the read left out are counted in message 1491.
    int readDrawing(char type);

    // Inserts a DXF title block, filled in, as the group "XX_HEAD" (title_block.cpp). The
    // substitution file holds lines of a text to find and, after a tab, the line that replaces
    // every DXF line holding it (the first text found wins; lines with a '#' are comments; at most
    // a hundred pairs). The filled copy goes through the converter "dxfin". Answers 0 also when
    // nothing was inserted: after message 1090 when a file cannot be read or written, or when the
    // converter leaves no drawing; 93 when the converted drawing's layer or element records
    // cannot be read.
    int importTitleBlock(const C_string &dxfPath, const C_string &substitutionPath);

    // Set while a save writes under the quick-save name.
    int getQuickSaveMarked() const { return quickSaveMarked; }
    void setQuickSaveMarked(int marked) { quickSaveMarked = marked; }

    // Saving the drawing. save writes under the quick-save name, or asks for a name when the
    // drawing has none; saveAs always asks. writeDrawing writes in the output mode to the
    // quick-save name while quickSaveMarked is set, else to drawingPath: 0 when written or
    // cancelled, 1094 when nothing was written (the old file stays whole). In a picture output
    // mode the quick save writes the drawing's own picture, the quick-save name with the mode's
    // extension; another save writes the picture to drawingPath (writePicture).
    int save();
    int saveAs();
    int writeDrawing();
    // Why the save of the command that runs or ran last wrote nothing: the message shown under
    // its 1094 (822 a full disk, 1664 the file-size limit, ...); 0 when it gave no reason.
    // Taking it clears it.
    int takeFailureReason() { return std::exchange(failureReason, 0); }
    // Writes the drawing, or the area set in the raster output, in the picture output mode to the
    // file, with the mode's extension, and says which file was written: 0 when written or when
    // the question whether an existing file is written over was answered no, else the writer's
    // result. The drawing's names stay as they were.
    int writePicture(const C_string &file);
    // Stores the current drawing as a drawing file under the path, part number "NONE_NR": 0 when
    // stored, 1 when another program holds the file or the write failed (the old file stays).
    int storeNative(const C_string &path);
    // The native drawing under the ".kvv" extension, with the dated block of the header; neither
    // the drawing's names nor its lock file change.
    int startSaveWithPreview();
    int saveWithPreview();
    // Writes the safety copy of a changed drawing to its own file: 1 when written or nothing had
    // changed, 0 when the file could not be written (after message 882).
    int autosave();

    // The layer listing of the drawing, written to or read from layerListPath.
    int startWriteLayerListing();
    int writeLayerListing();
    int startReadLayerListing();
    int readLayerListing();

    // Plot files (plot_files.cpp). writePlotFile plots the drawing area into the target followed
    // by a point and the plot type of the current plotter: 0, 174 when the plotter has no plot
    // type or one without a device, 8060 when the file could not be opened.
    int writePlotFile(const C_string &target);
    // The exchange with the 3D program (view_conversion.cpp). convert3dTo2d runs the converter
    // "morvalin" on the view file "/tmp/TmpView3_2" and reads its drawing into the drawing: an
    // empty one takes its origin, scale and sheet, a filled one (after the question whether to
    // merge) keeps its own. Answers 0, or 93 when the conversion or the read failed (the
    // converter's output then stays in "/tmp").
    int convert3dTo2d();
    // Writes the drawing in the output mode to "/tmp/TmpView2_3" for the 3D program, then ends
    // the program as function 1 does. The write does not count as a save. Answers 0.
    int writeViewFile();
    // Saves the drawing as a ".sm" file (output mode 6) under a name asked for, then takes the
    // groups named "3D_GROUP" out of the drawing. Answers 0, or 94 when the file cannot be made.
    int save3dGroup();

    // Table import (table_import.cpp): the table file tableFilePath becomes a ruled table group,
    // the paste group, and command 217 places it. startImportTable asks for the file first.
    // Answers the placing command's result, or 0 after message 1144 (the file cannot be read) or
    // 1146 (more than 100 columns or 6000 cells), or when the question was cancelled.
    int startImportTable();
    int importTable();
    // Holds the table as the paste group and starts command 217, which places it by its upper
    // left corner; answers the command's result.
    int placeTable(std::unique_ptr<C_group> table);
    // The quick-save name as a text at (0, 0), the paste element, placed by command 61: its
    // result, or 0 when the drawing has no name.
    int placeDrawingName();

    // Asks for the folder of drawings to plot (the source), then runs plotFolder.
    int askPlotFolder();
    // Plots every drawing below the source folder into a plot file in the target folder (asked
    // for when there is no source yet), named after the drawing with the plot type appended;
    // files that do not load as drawings are skipped. A changed drawing is saved first, or the
    // run does not start. Message boxes stay hidden during the run.
    int plotFolder();
    // Removes the folder "tmp_plot" of the plot folder (else of the user folder) with all it
    // holds, after the question; a folder that is a symbolic link is left alone.
    int clearPlotTemp();
    // The group export (file command 54): the export group is written to auxFilePath in the
    // output mode, after the name of the file's drawing was asked (message 943's text offered; a
    // cancel keeps it). A native file keeps the group's coordinates with the reference point as
    // its origin; for DXF (through "dxfout"), IGES ("igesout") and the translator modes 9 to 11
    // (a translator file through "datatrans" or "dwgconv") a copy moved so that the reference
    // point lies on (0, 0) is written to a temporary file and converted. The raster modes give
    // the group to rasterOutputPasteGroup and answer its result. Every other way out answers 0,
    // after its messages: 233 without a group, 251 after the file name when nothing could be
    // written or the converter failed, 822 for a write error, 870 when members on layers that
    // are not saved were left out. The existing file is replaced only after question 246, and
    // elements of locked layers are left out only after question 478. The drawing stays as it
    // was; the group is consumed, except by the raster output.
    int exportDrawing();
    // The export group's step hands over the copy (owned from then on) and its reference point;
    // the previous group goes.
    void takeExportGroup(C_group *group, const C_point &reference);

    // The groups of commands that live on their own, each on what it shares with the others:
    // the paste group with the clipboard drawings that fill it (clipboard_drawings.h), the raster
    // output with the window of an area export (raster_output.h) and the batch conversion with
    // what its last run did (batch_conversion.h). The folder commands (folder_commands.h) and the
    // PDM drawings, group transfer and application information (pdm_drawings.h,
    // pdm_group_transfer.h, app_info.h) run from the command table alone.
    C_paste_group &getPasteGroup() { return pasteGroup; }
    C_clipboard_drawings clipboardDrawings() { return {*this, pasteGroup}; }
    C_raster_output &rasterOutput() { return raster; }
    C_batch_conversion &batchConversion() { return batch; }

private:
    friend class C_file_command_table;

    bool askDrawingName(const C_string &target, C_string &name) const;
    // The drawing's own picture output beside the drawing file (saving.cpp): 0 also when the
    // question whether an existing file is written over was answered no.
    int writeDrawingOutput(const C_string &drawing);
    int writePictureTo(const C_string &target);
    // The selector's answer, its folder taken over; exit code 0 when it was cancelled.
    C_selector_answer askSelector(int dialog, short fileKind);
    bool takeConverted(C_database &database, const C_string &converted, bool held);
    // Command 79: the base folder from a keyword or a folder, then the module changes to it.
    int setBaseFolderByKeyword(const char *text);
    // Asks for a folder of the folder plot into chosenFolder: the hint in the prompt line, the
    // folder dialog when the selector is on, then the input line with the folder as default.
    // Answers goOn when a folder was given, else the command's result.
    int askPlotFolderName(int hint, int prompt);

    void writeExport(C_group &group, T_output_mode mode);
    // A save that wrote nothing: answers 1094 and keeps the write's reason for its message.
    int notSaved(T_save_result result, int error);

    int useFileSelector = 1;
    int failureReason = 0;
    int quickSaveMarked = 0;
    // 1: inserted elements keep their layers (insert layer mode 208); 0: they go to the write
    // layer (207).
    int16_t insertLayerFlag = 0;
    // The reference point of the group export.
    C_point exportReference;
    C_paste_group pasteGroup;
    C_raster_output raster{pasteGroup};
    C_batch_conversion batch{*this};
};

// The one instance while the controller holds it; null before and after.
C_filecommands *fileCommands();

// Whether elements on inactive layers may be left out of a file: yes while every layer is
// unlocked or the settings save inactive layers, else the user is asked (message 478).
bool confirmInactiveLayers();

// The file commands are system function 13.
void registerFileCommands(C_system_function_registry &registry);
