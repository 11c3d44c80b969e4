/*
 * Keeps a state, a name and merge rules for numbered layers, and writes and reads them as a text
 * listing. Each layer's state is a set of bits: some hold its own setting, others lay an unlock or
 * a forced display on top. Names given through setName obey the current merge mode, including
 * those handed out when a default layer changes. Default layers, write layer and colours live in
 * the settings object, so reading a listing changes both that object and the table.
 */
#include "settings/layer_table.h"

#include "foundation/error_hook.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cstring>
#include <iterator>

namespace {

// A layer counts as shown through its own setting or through either overlay bit, so clearing
// displayOnly and editable alone need not hide it.
constexpr uint8_t shownBits = C_layer_table::displayOnly | C_layer_table::editable |
                              C_layer_table::unlocked | C_layer_table::forcedDisplayOnly;
constexpr uint8_t editableBits = C_layer_table::editable | C_layer_table::unlocked;

// A default layer of the settings and the message that names its layer.
struct DefaultLayer
{
    int message;
    int (C_defaults::*get)() const;
    void (C_defaults::*set)(int);
};

// In the order of the kinds: dimensions, hatches, texts, the fourth kind.
const DefaultLayer defaultLayers[] = {
    {939, &C_defaults::getDimensionLayer, &C_defaults::setDimensionLayer},
    {940, &C_defaults::getHatchLayer, &C_defaults::setHatchLayer},
    {941, &C_defaults::getTextLayer, &C_defaults::setTextLayer},
    {942, &C_defaults::getFourthDefaultLayer, &C_defaults::setFourthDefaultLayer},
};

constexpr short starLineLength = 97;

bool contains(const C_string &line, const char *part)
{
    return std::strstr(line.c_str(), part) != nullptr;
}

// The three words are all nine characters wide, which keeps the listing's columns aligned. Only
// the layer's own setting counts here: a layer that is merely unlocked is written as "-".
const char *stateWord(uint8_t state)
{
    if (state & C_layer_table::editable)
        return "editieren";
    if (state & C_layer_table::displayOnly)
        return "anzeigen ";
    return "    -    ";
}

// Layer lines carry a state word; the title line contains none of them but may contain "-" in
// the drawing name.
bool isLayerLine(const C_string &line)
{
    // This test must come first: the title written by writeListing has a hyphen of its own in
    // "Tolvix-Datei" and would otherwise pass as the line of a switched-off layer.
    if (contains(line, "Ebenenbelegung fuer"))
        return false;
    return contains(line, "editieren") || contains(line, "anzeigen") || contains(line, "-");
}

bool isLayerNumber(int layer)
{
    return layer >= 0 && layer < C_layer_table::layerCount;
}

} // namespace

C_layer_table::Entry &C_layer_table::entry(int layer)
{
    // The check has to precede the indexing; methods that take a layer from a caller rely on it,
    // while the loops index the array directly.
    if (!isLayerNumber(layer))
        fatalError("C_layer_table", 37);
    return entries[layer];
}

const C_layer_table::Entry &C_layer_table::entry(int layer) const
{
    if (!isLayerNumber(layer))
        fatalError("C_layer_table", 37);
    return entries[layer];
}

C_defaults &C_layer_table::settingsObject() const
{
    // Without an owner the table works on the global settings. The reference is not const even
    // from a const method, since the listing and the default layers write through it.
    return owner ? *owner : settings();
}

// ---- states ----

void C_layer_table::setEditable(int layer)
{
    uint8_t &state = entry(layer).state;
    // Clearing displayOnly in the same step keeps the two settings exclusive; setDisplayOnly does
    // the reverse. The unlocked and forcedDisplayOnly bits are left alone by both.
    state = static_cast<uint8_t>((state & ~displayOnly) | editable);
}

void C_layer_table::setDisplayOnly(int layer)
{
    uint8_t &state = entry(layer).state;
    state = static_cast<uint8_t>((state & ~editable) | displayOnly);
}

void C_layer_table::setOff(int layer)
{
    // The defined bit goes too, so the layer counts as unused until setName marks it again. Its
    // name text is not touched; use setOffKeepDefined to keep the mark.
    entry(layer).state &= static_cast<uint8_t>(~(displayOnly | editable | defined));
}

void C_layer_table::setOffKeepDefined(int layer)
{
    entry(layer).state &= static_cast<uint8_t>(~(displayOnly | editable));
}

bool C_layer_table::isShown(int layer) const
{
    return (getState(layer) & shownBits) != 0;
}

bool C_layer_table::isEditable(int layer) const
{
    return (getState(layer) & editableBits) != 0;
}

void C_layer_table::setAllDisplayOnly()
{
    for (int layer = 0; layer < drawingLayerCount; ++layer) {
        // The mark is separate from the setting: clearDisplayOnlyMarks later removes only the
        // mark, and the layers stay display-only because their earlier editable bit is not
        // remembered.
        entries[layer].state |= forcedDisplayOnly;
        setDisplayOnly(layer);
    }
}

void C_layer_table::clearDisplayOnlyMarks()
{
    for (int layer = 0; layer < drawingLayerCount; ++layer)
        entries[layer].state &= static_cast<uint8_t>(~forcedDisplayOnly);
}

void C_layer_table::unlockAll()
{
    // The overlay makes these layers shown and editable while their own settings stay stored
    // underneath, ready to count again after relockAll.
    for (int layer = 0; layer < drawingLayerCount; ++layer)
        entries[layer].state |= unlocked;
    setEditable(0);
    allUnlocked = 1;
}

void C_layer_table::unlockAndEditAll()
{
    // Unlike unlockAll, this overwrites the layers' own settings, so after relockAll all of these
    // layers but layer 0 remain editable.
    for (int layer = 0; layer < drawingLayerCount; ++layer) {
        entries[layer].state |= unlocked;
        setEditable(layer);
    }
    allUnlocked = 1;
}

void C_layer_table::relockAll()
{
    for (int layer = 0; layer < drawingLayerCount; ++layer)
        entries[layer].state &= static_cast<uint8_t>(~unlocked);
    // Takes back the editable setting that unlocking gave layer 0, and its defined mark with it.
    setOff(0);
    allUnlocked = 0;
}

void C_layer_table::resetAll()
{
    // Switching off comes before unlocking, because unlockAll makes layer 0 editable and a later
    // setOff would undo that.
    for (int layer = 0; layer < drawingLayerCount; ++layer)
        setOff(layer);
    unlockAll();
}

void C_layer_table::resetStatesKeepDefined()
{
    for (int layer = 0; layer < drawingLayerCount; ++layer)
        setOffKeepDefined(layer);
}

void C_layer_table::copyStatesTo(C_layer_table &other) const
{
    other.mergeMode = mergeMode;
    other.savedMergeMode = savedMergeMode;
    other.allUnlocked = allUnlocked;
    // Only the state bits are copied with the modes; names stay as they are in the other table.
    for (int layer = 0; layer < drawingLayerCount; ++layer)
        other.entries[layer].state = entries[layer].state;
}

void C_layer_table::saveMergeMode()
{
    // There is a single slot for the saved mode, shared with saveMergeModeKeep, so a second save
    // before the restore loses the first mode.
    savedMergeMode = mergeMode;
    mergeMode = mergeReplace;
}

void C_layer_table::saveMergeModeKeep()
{
    savedMergeMode = mergeMode;
    mergeMode = mergeKeep;
}

// ---- names ----

void C_layer_table::setName(int layer, const char *text)
{
    C_string &name = entry(layer).name;
    switch (mergeMode) {
    case mergeKeep:
        return;
    case mergeIfEmpty:
        if (name.length() == 0) {
            name = text;
            markDefined(layer);
        }
        return;
    case mergeAppend:
        // With "Wand" present and "Tuer" given, the name becomes "Wand+=Tuer"; stripAppendedNames
        // cuts at that separator again. This mode does not mark the layer as defined.
        if (name.length() != 0)
            name += "+=";
        name += text;
        return;
    default:
        name = text;
        // An empty text still marks the layer as defined; only a null pointer does not.
        if (text)
            markDefined(layer);
        return;
    }
}

bool C_layer_table::isReplaceMode() const
{
    // Excludes the three special modes instead of testing for mergeReplace, so that an unknown
    // value is treated as in the default branch of setName.
    return mergeMode != mergeKeep && mergeMode != mergeIfEmpty && mergeMode != mergeAppend;
}

void C_layer_table::clearNames()
{
    for (int layer = 0; layer < drawingLayerCount; ++layer)
        entries[layer].name = "";
}

void C_layer_table::stripAppendedNames()
{
    for (int layer = 0; layer < drawingLayerCount; ++layer)
        entries[layer].name = entries[layer].name.before("+=");
}

// ---- default layers ----

void C_layer_table::setDimensionLayer(int layer)
{
    changeDefaultLayer(DefaultKind::dimension, layer);
}

void C_layer_table::setHatchLayer(int layer)
{
    changeDefaultLayer(DefaultKind::hatch, layer);
}

void C_layer_table::setTextLayer(int layer)
{
    changeDefaultLayer(DefaultKind::text, layer);
}

void C_layer_table::setFourthDefaultLayer(int layer)
{
    changeDefaultLayer(DefaultKind::fourth, layer);
}

// The name of the first kind whose default layer the layer still is; empty when none.
C_string C_layer_table::nameAsDefaultLayer(int layer)
{
    const C_defaults &defaults = settingsObject();
    // The table's order decides between kinds: a layer that is default for both hatches and texts
    // gets the hatch name. Layer 0 stands for "no default layer" and never matches.
    for (const DefaultLayer &kind : defaultLayers)
        if (layer != 0 && (defaults.*kind.get)() == layer)
            return C_message(kind.message).getText();
    return "";
}

// The old default layer gives up the default name (taking that of another kind it is still the
// default layer of), the new one takes it when it has none. An unnamed layer cannot carry the
// default name, so the catalogue is read only when a name is compared or given.
void C_layer_table::changeDefaultLayer(DefaultKind kind, int layer)
{
    // The kind's value is the index, so the table and the enumeration must keep the same order.
    const DefaultLayer &access = defaultLayers[static_cast<int>(kind)];
    C_defaults &defaults = settingsObject();
    // The old layer must be read before the setter runs, and the setter must run before
    // nameAsDefaultLayer, or the old layer would still match this kind. Example: layer 7 is
    // default for dimensions and texts and bears the dimension name; moving dimensions to 9 in
    // replace mode renames 7 to the text name and gives 9 the dimension name if it has none.
    const int oldLayer = (defaults.*access.get)();
    (defaults.*access.set)(layer);
    const C_string oldName = getName(oldLayer);
    if (oldName.length() != 0 && oldName == C_message(access.message).getText())
        setName(oldLayer, nameAsDefaultLayer(oldLayer).c_str());
    // Layer 0 switches the default off: the old layer has been renamed by now, and no layer takes
    // over.
    if (layer == 0)
        return;
    if (getName(layer).length() == 0)
        setName(layer, C_message(access.message).getText());
    setEditable(layer);
}

// ---- layer listing ----

void C_layer_table::writeListing(C_outstream &out, const char *drawingName) const
{
    const C_defaults &defaults = settingsObject();
    const C_string stars('*', starLineLength);
    const char *const starLine = stars.c_str();
    // A null pointer must not reach the %s of the title line.
    if (!drawingName)
        drawingName = "";
    out.writeLine(starLine, 1);
    out.writeLine(ringSprintf("  Ebenenbelegung fuer Tolvix-Datei: %s", drawingName), 1);
    out.writeLine(starLine, 1);
    out.writeLine(ringSprintf("  Schreibebene: %d", defaults.getWritingLayer()), 1);
    // Default layers that are 0 get no line, so reading the listing back leaves whatever default
    // is set at that time.
    if (defaults.getDimensionLayer() != 0)
        out.writeLine(ringSprintf("  Defaultebene Bemassung: %d", defaults.getDimensionLayer()), 1);
    if (defaults.getTextLayer() != 0)
        out.writeLine(ringSprintf("  Defaultebene Text:      %d", defaults.getTextLayer()), 1);
    if (defaults.getHatchLayer() != 0)
        out.writeLine(ringSprintf("  Defaultebene Schraffur: %d", defaults.getHatchLayer()), 1);
    if (defaults.getFourthDefaultLayer() != 0)
        out.writeLine(ringSprintf("  Defaultebene Pandorel: %d", defaults.getFourthDefaultLayer()), 1);
    out.writeLine(starLine, 1);
    out.writeLine("  Ebene         Zustand       Farbe           Kommentar", 1);
    out.writeLine(starLine, 1);
    // Layer 0 is not listed. The loop runs to layerCount, whereas the state loops stop at
    // drawingLayerCount.
    for (int layer = 1; layer < layerCount; ++layer)
        out.writeLine(ringSprintf("  %3d          %s       %2d            %s", layer,
                                  stateWord(entries[layer].state), defaults.getLayerColorEntry(layer),
                                  entries[layer].name.c_str()),
                      1);
}

// Names are replaced while the listing is read, whatever the merge mode.
void C_layer_table::readListing(C_instream &in)
{
    // Replace mode also covers the names that header lines hand out through the default-layer
    // setters. As those lines come first in a written listing, the layer lines after them have the
    // last word on state and name.
    saveMergeMode();
    C_string line;
    while (in.readLine(line, 0)) {
        if (isLayerLine(line))
            readLayerLine(line);
        else
            readHeaderLine(line);
    }
    restoreMergeMode();
}

// The value after the first key the line contains sets the write layer or a default layer; a
// value outside 0..255 is no layer and is skipped.
void C_layer_table::readHeaderLine(const C_string &line)
{
    C_defaults &defaults = settingsObject();
    // The order is tied to the case numbers below. The keys are the ends of the written labels, so
    // "Bemassung:" finds "Defaultebene Bemassung: 12" and yields 12.
    const char *const keys[] = {"Schreibebene:", "Bemassung:", "Text:", "Schraffur:", "Pandorel:"};
    for (size_t key = 0; key < std::size(keys); ++key) {
        if (!contains(line, keys[key]))
            continue;
        const C_string value = line.after(keys[key]);
        const int layer = value.toInt();
        if (value.length() == 0 || !isLayerNumber(layer))
            return;
        switch (key) {
        case 0:
            defaults.setWritingLayer(layer);
            break;
        case 1:
            setDimensionLayer(layer);
            break;
        case 2:
            setTextLayer(layer);
            break;
        case 3:
            setHatchLayer(layer);
            break;
        default:
            setFourthDefaultLayer(layer);
            break;
        }
        return;
    }
}

// Words: layer number, state word, colour, then the name to the end of the line. The line ends
// where a word is missing; a layer number outside 0..255 skips the line.
void C_layer_table::readLayerLine(const C_string &line)
{
    C_token words(line);
    C_string word;
    words.getWord(word);
    const int layer = word.toInt();
    if (!isLayerNumber(layer) || words.getWord(word) == 0)
        return;
    // For "12 editieren 3 Wand" layer 12 becomes editable, gets colour 3 and the name "Wand". The
    // state is applied at once, so it holds even if the line ends here.
    if (contains(word, "editieren"))
        setEditable(layer);
    else if (contains(word, "anzeigen"))
        setDisplayOnly(layer);
    else
        setOff(layer);
    if (words.getWord(word) == 0)
        return;
    settingsObject().setLayerColor(layer, word.toInt());
    C_string rest;
    // Reading up to a newline instead of by words keeps the spaces inside a name; the padding
    // before it is skipped below.
    words.getToken(rest, '\n');
    const char *name = rest.c_str();
    while (*name == ' ' || *name == '\r')
        ++name;
    // A line without a name leaves the existing one in place, such as a default name given by a
    // header line.
    if (*name)
        setName(layer, name);
}
