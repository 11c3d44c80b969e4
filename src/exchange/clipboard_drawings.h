#pragma once

#include "database/geometric.h"
#include "foundation/geometry.h"
#include "foundation/strings.h"

#include <memory>

class C_filecommands;
class C_group;

// The group the paste and insert commands loaded last, waiting for a placing command to take
// it; while it is held it is the store's placement copy. Taking another deletes this one. The
// drawing-name text waits there as a single element.
class C_paste_group
{
public:
    C_paste_group();
    ~C_paste_group();
    C_paste_group(const C_paste_group &) = delete;
    C_paste_group &operator=(const C_paste_group &) = delete;

    // Null while none is held or the element held is no group.
    C_group *get() const { return element ? element->asGroup() : nullptr; }
    C_geometric *getElement() const { return element.get(); }
    // Deletes the element held and holds the given one (null: none).
    void reset(C_geometric *next = nullptr);
    // The element held goes without touching the relations of the drawing's elements.
    void dropQuietly();

    // Deletes the element held, then loads the drawing file into a new group, sized by the
    // symbol factor, with the file's origin at position: the group, or null (then none is held)
    // when the file cannot be read.
    C_group *load(const C_string &path, const C_point &position = C_point(0, 0));
    // The same with the drawing's layer names kept.
    C_group *loadKeepingNames(const C_string &path);
    // The info file of the raster output (setting 162), its origin at position, the drawing's
    // layer names kept.
    C_group *loadInfoFile(const C_point &position);
    // Only the members on editable layers stay (all of them while every layer is unlocked); none
    // left: none is held.
    void keepEditableMembers();

private:
    std::unique_ptr<C_geometric> element;
};

// The clipboard drawings of the file commands: the clipboard drawing, the coordinate-table
// symbol, a drawing file or an imported DXF, DWG or IGES file becomes the paste group, and the
// command that places it starts. They ask for their files and start the placing command through
// the file commands.
class C_clipboard_drawings
{
public:
    C_clipboard_drawings(C_filecommands &files, C_paste_group &pasteGroup)
        : files(files), pasteGroup(pasteGroup)
    {
    }

    // The clipboard drawing "~CandP", looked for in the working, user, administrator and
    // installation folders, becomes the paste group, scaled by the symbol factor, and the
    // placing command starts through the controller: answers the controller's result, or 249
    // when the file is missing or unreadable (then there is no paste group). The commands 183
    // and 303 put the group on the write layer; the others keep its layers.
    int pasteClipboardDrawing(short command);
    // The same for the coordinate-table symbol "~koortab.sym" with command 217; the sizes of its
    // dimensions and texts follow the symbol factor and it keeps its layers.
    int loadCoordinateTableSymbol();
    // Loads the drawing file as the paste group. Unless inserted elements keep their layers the
    // group goes to the write layer and a copy of it into the drawing, drawn; when they keep them
    // only its members on editable layers stay in it (all of them while every layer is unlocked)
    // and nothing goes into the drawing. Answers 0.
    int insertDrawingFile(const char *path, bool keepLayers);
    // Command 30: the file of the text, or without one the file asked for as opening asks.
    int askDrawingToInsert(const char *text, bool keepLayers);
    // Imports auxFilePath as the paste group and starts the command followUp, which places it:
    // a DXF, DWG or IGES file (output modes 10, 9, 11) through the translator, a DXF file of
    // output mode 2 (IGES 3, 3D views 5, the developed sheet-metal blank 8) through its
    // converter, any other a drawing file. Answers the command's result (0 without starting one
    // in mode 8, whose group the sheet-metal commands place), 2249 when the file is missing or
    // unreadable or the converter failed, 1094 when the translator failed, 1093 when its program
    // does not parse.
    int importDxfDwg(short followUp);
    // The same after asking for the file, unless fromText or output mode 4.
    int askImportFile(char fromText, short followUp);

private:
    // Finds the clipboard file name and loads it as the paste group; 249 when that fails, else
    // the result of the command started.
    int loadClipboardFile(const char *name, short command, int scaleRule);

    C_filecommands &files;
    C_paste_group &pasteGroup;
};
