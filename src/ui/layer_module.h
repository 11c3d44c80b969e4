#pragma once

#include "foundation/strings.h"
#include "foundation/system_function.h"
#include "ui/layer_rows.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class C_layer_document;
class C_layer_table;

// The layer commands, system function 50: the writing layer, copying, moving and deleting the
// contents of a layer, the selection onto a layer, layer names and their merge mode, the default
// layers of dimensions, hatches, texts and variable texts and moving such elements there, the
// unlocking of all layers, editable layers from a list, the automatic layer table from
// "~/defaults/linestyle_layer.cfg", and the layer table window and the dialog that sets all
// layers. Layer operations take the layers 1 to 254; the default layers 0 to 254.
class C_layer_module : public C_system_module, public C_layer_rows
{
public:
    using C_system_module::C_system_module;
    ~C_layer_module() override;
    C_layer_module(const C_layer_module &) = delete;
    C_layer_module &operator=(const C_layer_module &) = delete;

    // Carries out the layer command `code` with its argument text; answers 0 for every code.
    int execute(int code, const char *text) override;

    // Layer 1 to 254 becomes the writing layer, shown in the layer status field, and editable;
    // any other number gives message 82.
    void setCurrentLayer(short layer);
    // Fills the window's row of the layer with its state, colour and name.
    void fillLayerRow(short layer);
    // After the layer window closed: takes the override cursors away, lets a second window open
    // and redraws the drawing.
    void dialogClosed();

    // A mouse button (input code 1001 to 1003) on a layer row. The name goes to the outside text
    // editor through the layer name file and comes back as the first line the editor saved. A
    // colour cell is offered for editing in the layer window. A state click works only with the
    // layer management by list (else message 1163): 1001 display only, 1002 off, 1003
    // editable, with message 106 first for the writing layer.
    void rowClicked(short code, short column, short row) override;
    // The editor of a cell of the layer window closed with the text: the text becomes the
    // pending edit of the cell, which applyEdit finishes.
    void cellEdited(short column, short row, const char *text) override;
    // Finishes the pending edit: a name replaces the layer's name whatever the merge mode; a
    // colour's low byte 0 to 15 becomes the layer's colour, a higher one gives message 710. The
    // row is filled again either way.
    void applyEdit(int);

    // The open layer table window, set and cleared by the window itself.
    C_layer_document *getLayerWindow() const { return layerWindow; }
    void setLayerWindow(C_layer_document *window) override { layerWindow = window; }

private:
    void openLayerWindow();
    void changeAllLayers();
    void askWritingLayer();
    void copyLayer();
    void moveLayerContents();
    void deleteLayerContents();
    void moveSelection();
    void moveDuplicatesToLayer();
    void askMergeMode();
    void askDefaultLayer(int message, int &answer, void (C_layer_table::*set)(int));
    void moveTypes(int defaultLayer, std::initializer_list<int> types, int refusal);
    void switchUnlock(const char *text);
    void editableFromList(const char *text);
    void readAutoLayerTable();
    void applyLayerStyles();
    void editNameOutside(short layer);
    void clickState(short code, short layer);

    C_layer_document *layerWindow = nullptr;

    // The edit that a click on a layer row started and applyEdit finishes.
    short editPending = 0;
    short editColumn = 0;
    short editRow = 0;
    short nameEdit = 0;
    C_string editText;

    // The suggestions of the questions: the last answers of the run.
    int lastSource = 1;
    int lastTarget = 10;
    int writingAnswer = 1;
    int dimensionAnswer = 2;
    int hatchAnswer = 3;
    int textAnswer = 4;
    int fourthAnswer = 5;
    int mergeAnswer = 1;
};

// The occupancy listing: the writing layer, whether all layers are unlocked, and a line for
// every layer 0 to 254 that is editable, shown or defined, with its name.
std::string layerOccupancyText(const C_layer_table &table, int writingLayer);

// The file that holds a layer's name while the outside text editor edits it, in the temp folder.
C_string layerNameFile(int layer);
// The name the layer name file holds: its text up to the first line break (CR or LF). False when
// the file cannot be read.
bool readLayerNameFile(const char *path, C_string &name);

// The layers that an editable-layer list such as "1,3,5-9" selects: a part with "-" is a range
// from its first to its last number (both above 0, the first below the last, the last below
// 255), any other part a single layer 1 to 254; of the ranges only the first 100 count.
// selected[layer] is set for every selected layer 1 to 254.
void selectLayersFromList(const char *list, bool (&selected)[256]);
