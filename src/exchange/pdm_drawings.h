#pragma once

class C_database;
class C_filecommands;
class C_paste_group;

// The drawings a PDM client hands over, named "<number>_<index>": opened or loaded as a group of
// the drawing with their title-block texts made field texts, or inserted for placing. They ask
// for the file and start the placing command through the file commands; the insert fills the
// paste group.
class C_pdm_drawings
{
public:
    C_pdm_drawings(C_filecommands &files, C_paste_group &pasteGroup)
        : files(files), pasteGroup(pasteGroup)
    {
    }

    // The ask commands ask, when the drawing holds elements, whether the file goes in (question
    // 243, also for the insert), then for the file (dialog 104, 100 or 111, else prompt 216),
    // and run their command: 0 when answered no or cancelled.
    int askOpenPdmDrawing();
    int askLoadPdmDrawing();
    int askInsertPdmDrawing(bool keepLayers);
    // The file of drawingPath (found as opening finds it) becomes a new selected group of the
    // drawing; an empty drawing takes the file's origin, scale, sheet, title and names. Opening
    // makes the change-block texts field texts and writes the application information from the
    // template "$lib/cdb.appinfo" (message 1280 when it is missing, 1281 when the file cannot be
    // written), the document's number and index taken from the drawing's name; loading makes
    // the field markers inside groups field texts. Answers 0, 93 when the layer records cannot be
    // read, 1093 when the file is missing or damaged (the drawing then stays as it was).
    int openPdmDrawing();
    int loadPdmDrawing();
    // The file of drawingPath becomes the paste group, the drawing's layer names kept, on the
    // write layer unless inserted elements keep their layers, and command 61 (106) places it:
    // the command's result, 1093 when the file is missing, 2249 when it cannot be read.
    int insertPdmDrawing(bool keepLayers);

private:
    // The question and the file: goOn (C_filecommands) when the file was named, else the result.
    int askPdmDrawing(int dialog);
    int loadPdmGroup(int (*convertTexts)(C_database &));

    C_filecommands &files;
    C_paste_group &pasteGroup;
};
