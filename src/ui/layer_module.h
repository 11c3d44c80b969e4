#pragma once

#include "foundation/system_function.h"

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
class C_layer_module : public C_system_module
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

    // The open layer table window, set and cleared by the window itself.
    C_layer_document *getLayerWindow() const { return layerWindow; }
    void setLayerWindow(C_layer_document *window) { layerWindow = window; }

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

    C_layer_document *layerWindow = nullptr;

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

// The layers that an editable-layer list such as "1,3,5-9" selects: a part with "-" is a range
// from its first to its last number (both above 0, the first below the last, the last below
// 255), any other part a single layer 1 to 254; of the ranges only the first 100 count.
// selected[layer] is set for every selected layer 1 to 254.
void selectLayersFromList(const char *list, bool (&selected)[256]);
