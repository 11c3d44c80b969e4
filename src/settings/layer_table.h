#pragma once

#include "foundation/strings.h"

#include <cstdint>

class C_defaults;
class C_instream;
class C_outstream;

// For every layer number 0..255 a state byte and a name. The table in use lives inside the
// settings object for the whole run; further tables are only temporary copies of the states
// (copyStatesTo). Layers 0..254 are the drawing's layers: the sweeps over the table cover those,
// the layer listing covers 1..255. A layer number outside 0..255 is an internal error.
class C_layer_table
{
public:
    static constexpr int layerCount = 256;
    static constexpr int drawingLayerCount = 255;

    // State bits. displayOnly and editable exclude each other; unlocked makes a layer count as
    // shown and editable whatever the two say.
    static constexpr uint8_t displayOnly = 0x01;
    static constexpr uint8_t editable = 0x02;
    static constexpr uint8_t defined = 0x04;      // named or set up; written to the drawing file
    static constexpr uint8_t unlocked = 0x08;
    static constexpr uint8_t forcedDisplayOnly = 0x10;
    static constexpr uint8_t used = 0x20;         // some element lies on it (translator output)

    // Name-merge modes of setName; any value other than the first three replaces.
    static constexpr uint8_t mergeKeep = 1;
    static constexpr uint8_t mergeIfEmpty = 2;
    static constexpr uint8_t mergeAppend = 4;
    static constexpr uint8_t mergeReplace = 8;

    // A table whose default-layer and listing operations work on the process's settings.
    C_layer_table() = default;
    // The settings object's own table, which works on its owner (also while the owner is being
    // built).
    explicit C_layer_table(C_defaults &ownerSettings) : owner(&ownerSettings) {}
    C_layer_table(const C_layer_table &) = delete;
    C_layer_table &operator=(const C_layer_table &) = delete;

    uint8_t getState(int layer) const { return entry(layer).state; }
    void setState(int layer, uint8_t state) { entry(layer).state = state; }
    void setEditable(int layer);
    void setDisplayOnly(int layer);
    void setOff(int layer);
    // Takes one layer out of the unlocking, so that its own state says whether it is shown and
    // editable.
    void relock(int layer) { entry(layer).state &= static_cast<uint8_t>(~unlocked); }
    // Off as setOff, but a defined layer stays defined.
    void setOffKeepDefined(int layer);
    void markDefined(int layer) { entry(layer).state |= defined; }
    bool isDefined(int layer) const { return (getState(layer) & defined) != 0; }
    bool isUsed(int layer) const { return (getState(layer) & used) != 0; }
    void clearUsed(int layer) { entry(layer).state &= ~used; }
    void markUsed(int layer) { entry(layer).state |= used; }
    bool isShown(int layer) const;
    bool isEditable(int layer) const;

    const C_string &getName(int layer) const { return entry(layer).name; }
    // Sets the name by the merge mode; a null text replaces without marking the layer defined.
    void setName(int layer, const char *text);
    void clearNames();
    // Cuts every name at its first "+=", undoing appended names.
    void stripAppendedNames();

    void setAllDisplayOnly();
    void clearDisplayOnlyMarks();
    void unlockAll();
    void unlockAndEditAll();
    void relockAll();
    bool isUnlocked() const { return allUnlocked != 0; }
    void resetAll();
    void resetStatesKeepDefined();
    // Merge modes, the all-unlocked flag and the states of layers 0..254; names are not copied.
    void copyStatesTo(C_layer_table &other) const;

    uint8_t getMergeMode() const { return mergeMode; }
    // Whether setName replaces names: any mode but keep, if-empty and append.
    bool isReplaceMode() const;
    void setMergeMode(uint8_t mode) { mergeMode = mode; }
    // Keeps the merge mode and switches to replacing names.
    void saveMergeMode();
    // Keeps the merge mode and switches to keeping every name as it is, so that a file loaded as
    // a group leaves the drawing's layer names alone.
    void saveMergeModeKeep();
    void restoreMergeMode() { mergeMode = savedMergeMode; }

    // The default layers of dimensions, hatches, texts and the fourth kind: the new layer is
    // stored in the settings, the old layer loses the default name, the new one gets it when it
    // has none and becomes editable.
    void setDimensionLayer(int layer);
    void setHatchLayer(int layer);
    void setTextLayer(int layer);
    void setFourthDefaultLayer(int layer);

    // The human-readable layer listing that the user edits and that readListing takes back.
    void writeListing(C_outstream &out, const char *drawingName) const;
    void readListing(C_instream &in);

private:
    struct Entry
    {
        uint8_t state = 0;
        C_string name;
    };

    // Which default layer a change concerns.
    enum class DefaultKind { dimension, hatch, text, fourth };

    Entry &entry(int layer);
    const Entry &entry(int layer) const;
    C_defaults &settingsObject() const;
    void changeDefaultLayer(DefaultKind kind, int layer);
    C_string nameAsDefaultLayer(int layer);
    void readHeaderLine(const C_string &line);
    void readLayerLine(const C_string &line);

    C_defaults *owner = nullptr;
    uint8_t mergeMode = mergeReplace;
    uint8_t savedMergeMode = mergeReplace;
    Entry entries[layerCount];
    uint8_t allUnlocked = 1;        // unlockAll is in force
};
