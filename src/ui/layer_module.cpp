/*
 * Carries out the layer commands, which execute picks by number, on the layer table, the settings
 * and the current drawing. Commands that fill a layer ask for its number, check it against 1 to
 * 254 and mostly require the target to be editable. For the layer window this module is the owner:
 * it fills the rows and gets edits back through rowClicked and cellEdited. These note the edit in
 * shared members, and applyEdit writes it and refills the row. The flag layerWindowOpen bars a
 * second window until dialogClosed resets it, and several answers stay in members as the next
 * suggestion.
 */
#include "ui/layer_module.h"

#include "controller/window_functions.h"
#include "database/database.h"
#include "database/type_codes.h"
#include "foundation/format_ring.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/auto_layer_table.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "ui/dialogs.h"
#include "ui/layer_document.h"
#include "ui/main_frame.h"
#include "ui/main_window.h"
#include "ui/menu.h"
#include "ui/program_identity.h"
#include "ui/prompt_box.h"
#include "ui/startup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>

namespace {

constexpr int messageWritingLayer = 81;
constexpr int messageOutOfRange = 82;
constexpr int messageMoveSource = 84;
constexpr int messageMoveTarget = 85;
constexpr int messageCopySource = 100;
constexpr int messageCopyTarget = 101;
constexpr int messageWritingLayerState = 106;
constexpr int messageLocked = 107;
constexpr int messageSelectionLayer = 247;
constexpr int messageDeleteLayer = 248;
constexpr int messageWindowOpen = 497;
constexpr int messageMergeMode = 506;
constexpr int messageClearNames = 507;
constexpr int messageCutNames = 508;
constexpr int messageDeleteQuestion = 666;
constexpr int messageDimensionLayer = 668;
constexpr int messageHatchLayer = 669;
constexpr int messageTextLayer = 670;
constexpr int messageDimensionsLocked = 671;
constexpr int messageHatchesLocked = 672;
constexpr int messageTextsLocked = 673;
constexpr int messageColourRange = 710;
constexpr int messageFourthLayer = 753;
constexpr int messageDuplicatesLayer = 949;
constexpr int messageVarTextsLocked = 754;
constexpr int messageListManagement = 1162;
constexpr int messagePictogramManagement = 1163;
constexpr int messageNoConfiguration = 1169;
constexpr int messageAutoLayerOff = 1170;
constexpr int messageApplyStyles = 1171;

// More rows than layers: rows 255 to 259 stay empty and take no edits.
constexpr int windowRows = 259;
constexpr short firstLayer = 1;
constexpr short lastLayer = 254;
constexpr int lastDefaultLayer = 254;
constexpr int firstRangeLimit = 100;
constexpr int highestColour = 15;
// The codes 1001 to 1003 are the ones a click on a row may carry; clickState gives each its own
// state.
constexpr short firstButtonCode = 1001;
constexpr short lastButtonCode = 1003;

const char autoLayerFile[] = "~/defaults/linestyle_layer.cfg";
const char autoLayerExchangeFile[] = "ebenen.txt";
const char layerNameFilePrefix[] = "/Kommentar_Ebene_";

C_layer_table &layerTable()
{
    return settings().getLayerTable();
}

bool isLayerNumber(int layer)
{
    return layer >= firstLayer && layer <= lastLayer;
}

// The question for a layer as a text, the suggestion shown; false when it is cancelled. An
// accepted answer gives its integer value, an empty one keeps the suggestion.
bool askLayerText(int message, int &layer)
{
    C_string answer = ringSprintf("%d", layer);
    const int result = C_message(message).inputText(answer);
    if (result == 2)
        return false;
    // The number is not checked for its range here; callers pass it to acceptLayer or ask again.
    if (result == 0)
        layer = strtolInt(answer.c_str(), 10);
    return true;
}

// Layer 1 to 254, or message 82.
bool acceptLayer(int layer)
{
    if (isLayerNumber(layer))
        return true;
    C_message(messageOutOfRange).show();
    return false;
}

// Whether the layer may receive elements, or message `refusal`.
bool mayReceive(int layer, int refusal)
{
    if (layerTable().isEditable(layer))
        return true;
    C_message(refusal).show();
    return false;
}

void redrawDrawing()
{
    D_redraw::redrawAllViews();
}

short rowState(uint8_t state)
{
    // The editable bit is tested first, so a layer with both bits set shows as editable.
    if (state & C_layer_table::editable)
        return C_layer_document::stateEditable;
    if (state & C_layer_table::displayOnly)
        return C_layer_document::stateDisplayOnly;
    return C_layer_document::stateOff;
}

void writeAutoLayerExchange(const C_auto_layer_table &table)
{
    const C_string folder = tempFolder();
    if (folder.length() == 0)
        return;
    // Binary mode writes the line ends as autoLayerExchangeText made them.
    std::ofstream out((folder + "/" + autoLayerExchangeFile).c_str(), std::ios::binary);
    out << autoLayerExchangeText(table);
}

} // namespace

// Lists layer 0 too, unlike the window, which starts at 1. Layers with none of the three bits are
// left out; an editable layer 7 named Walls gives the line "7 editable Walls".
std::string layerOccupancyText(const C_layer_table &table, int writingLayer)
{
    std::ostringstream text;
    text << "\nEbenenbelegung:\n\naktuelle Schreibebene: " << writingLayer << "\n";
    text << "Ebene NULL aktiviert ? y (1) : " << (table.isUnlocked() ? 1 : 0) << "\n";
    for (int layer = 0; layer < C_layer_table::drawingLayerCount; ++layer) {
        const uint8_t state = table.getState(layer);
        const char *word = (state & C_layer_table::editable)      ? " editable "
                           : (state & C_layer_table::displayOnly) ? " drawable "
                           : (state & C_layer_table::defined)     ? "    -     "
                                                                  : nullptr;
        if (word)
            text << layer << word << table.getName(layer).c_str() << "\n";
    }
    return text.str();
}

// With the folder /tmp, layer 12 gives /tmp/Kommentar_Ebene_12. An empty result means there is no
// temporary folder, and callers must test for it.
C_string layerNameFile(int layer)
{
    const C_string folder = tempFolder();
    if (folder.length() == 0)
        return C_string();
    return folder + ringSprintf("%s%d", layerNameFilePrefix, layer);
}

bool readLayerNameFile(const char *path, C_string &name)
{
    C_string text;
    if (!text.loadFile(path))
        return false;
    // Cuts at the first carriage return or line feed, so "Walls", CR, LF, "old" gives "Walls".
    // When loading fails, name is left untouched.
    name = std::string(text.c_str(), std::strcspn(text.c_str(), "\r\n")).c_str();
    return true;
}

// Adds the layers of a comma-separated list to the selection: "3,10-12,300" marks 3, 10, 11 and
// 12, and drops 300 as no layer. Entries are set to true and not cleared, so the caller supplies a
// zeroed array. A null list counts as empty.
void selectLayersFromList(const char *list, bool (&selected)[256])
{
    std::string_view rest = list ? list : "";
    // Counts the parts with a dash, valid or not. From the 101st on they are skipped, while single
    // numbers are still taken.
    int ranges = 0;
    for (;;) {
        const size_t comma = rest.find(',');
        const std::string part(rest.substr(0, comma));
        const size_t dash = part.find('-');
        if (dash == std::string::npos) {
            const int layer = strtolInt(part.c_str(), 10);
            if (isLayerNumber(layer))
                selected[layer] = true;
        } else if (++ranges <= firstRangeLimit) {
            const int first = strtolInt(part.substr(0, dash).c_str(), 10);
            const int last = strtolInt(part.substr(dash + 1).c_str(), 10);
            // The ends must rise and lie within 1 to 254, otherwise the whole part is dropped
            // instead of being clipped: 250-300 marks nothing.
            if (first > 0 && first < last && last <= lastLayer)
                for (int layer = first; layer <= last; ++layer)
                    selected[layer] = true;
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
}

C_layer_module::~C_layer_module()
{
    layerWindowOpen = 0;
}

// Codes without a case do nothing, and the result is 0 for every code. The text matters to codes
// 23, 24 and 25 and may be null.
int C_layer_module::execute(int code, const char *text)
{
    switch (code) {
    case 0:
        openLayerWindow();
        break;
    case 1:
        std::fputs(layerOccupancyText(layerTable(), settings().getWritingLayer()).c_str(), stdout);
        break;
    case 2:
        askWritingLayer();
        break;
    case 3:
        copyLayer();
        break;
    case 4:
        moveLayerContents();
        break;
    case 5:
        deleteLayerContents();
        break;
    case 6:
        moveSelection();
        break;
    case 7:
        if (C_message(messageClearNames).askYesNo())
            layerTable().clearNames();
        break;
    case 8:
        if (C_message(messageCutNames).askYesNo())
            layerTable().stripAppendedNames();
        break;
    case 9:
        askMergeMode();
        break;
    case 10:
        // The answer member keeps the last input as the next suggestion, and the member pointer
        // names the setter, so four commands share one routine.
        askDefaultLayer(messageDimensionLayer, dimensionAnswer, &C_layer_table::setDimensionLayer);
        break;
    case 11:
        askDefaultLayer(messageHatchLayer, hatchAnswer, &C_layer_table::setHatchLayer);
        break;
    case 12:
        askDefaultLayer(messageTextLayer, textAnswer, &C_layer_table::setTextLayer);
        break;
    case 13:
        moveTypes(settings().getDimensionLayer(), {typeDimension}, messageDimensionsLocked);
        break;
    case 14:
        moveTypes(settings().getHatchLayer(), {typeHatch, typeSecondHatch},
                  messageHatchesLocked);
        break;
    case 15:
        moveTypes(settings().getTextLayer(), {typeText}, messageTextsLocked);
        break;
    case 16:
        askDefaultLayer(messageFourthLayer, fourthAnswer, &C_layer_table::setFourthDefaultLayer);
        break;
    case 17:
        moveTypes(settings().getFourthDefaultLayer(), {typeVarText}, messageVarTextsLocked);
        break;
    case 18:
        moveDuplicatesToLayer();
        break;
    case 23:
        switchUnlock(text);
        break;
    case 24:
        editableFromList(text);
        break;
    case 25:
        // Anything but a leading 1, a null text included, switches the automatic layers off.
        if (text && text[0] == '1')
            readAutoLayerTable();
        else
            settings().setAutoLayerOn(0);
        break;
    case 26:
        applyLayerStyles();
        break;
    case 27:
        changeAllLayers();
        break;
    default:
        break;
    }
    return 0;
}

// ---- the windows ----

void C_layer_module::openLayerWindow()
{
    if (layerWindowOpen) {
        C_message(messageWindowOpen).show();
        return;
    }
    // Set before the window is built, so that a layer command arriving while exec runs finds the
    // window marked as open.
    layerWindowOpen = 1;
    // The constructor registers the window with this module, which is why fillLayerRow can already
    // reach it in the loop below.
    auto window = std::make_unique<C_layer_document>(300, 160, windowRows, this);
    for (short layer = firstLayer; layer <= lastLayer; ++layer)
        fillLayerRow(layer);
    // Blocks until the window closes; clicks and edits come in through rowClicked and cellEdited
    // meanwhile.
    window->exec();
    // The destructor takes back the window pointer, so after this fillLayerRow no longer touches
    // the window.
    window.reset();
    dialogClosed();
}

// Reads the row from the layer table and the settings, so it shows what is stored, not what was
// typed. Without a window the stored values stand and there is nothing to show.
void C_layer_module::fillLayerRow(short layer)
{
    if (!layerWindow)
        return;
    const C_layer_table &table = layerTable();
    layerWindow->fillRow(layer, rowState(table.getState(layer)),
                         settings().getLayerColorEntry(layer), table.getName(layer).c_str());
}

// clickState and applyEdit do not redraw themselves, so this redraw brings their changes into the
// drawing.
void C_layer_module::dialogClosed()
{
    clearOverrideCursors();
    layerWindowOpen = 0;
    redrawDrawing();
}

// ---- edits of a layer row ----

void C_layer_module::rowClicked(short code, short column, short row)
{
    // Undoes rowOfLayer, by which the window turned the layer into a row.
    const short layer = static_cast<short>(row - rowOfLayer(0));
    if (!isLayerNumber(layer))
        return;
    // The columns are ordered state, colour, name, so two thresholds tell the three apart.
    if (column < firstColourColumn) {
        clickState(code, layer);
        return;
    }
    nameEdit = column >= firstNameColumn ? 1 : 0;
    if (code < firstButtonCode || code > lastButtonCode)
        return;
    // Notes the target of the edit for applyEdit. A name is finished within this call; a colour
    // arrives later through cellEdited, which sets these members anew.
    editPending = 1;
    editColumn = column;
    editRow = row;
    if (nameEdit)
        editNameOutside(layer);
    else if (layerWindow)
        layerWindow->offerColourCell(layer);
}

// The name goes through a file that the user's text editor edits; the editor's first line
// becomes the name. A file the editor left unreadable keeps the old name.
void C_layer_module::editNameOutside(short layer)
{
    // The old name is written to the file, so the user starts from it in the editor.
    editText = layerTable().getName(layer);
    const C_string file = layerNameFile(layer);
    if (file.length() == 0 || !editText.saveFile(file.c_str())) {
        // Drops the noted edit, so that applyEdit has nothing left to carry out.
        editPending = 0;
        return;
    }
    // Must wait for the editor to end, because the file is read back and removed right after.
    runProgramWait(externalPrograms().textEditor.c_str(), {file.c_str()});
    C_string edited;
    const bool read = readLayerNameFile(file.c_str(), edited);
    std::error_code ignored;
    // Removed before the result of the read is looked at, so the file goes on both paths. The
    // error code form does not throw if removal fails.
    std::filesystem::remove(file.c_str(), ignored);
    if (!read) {
        editPending = 0;
        return;
    }
    editText = edited;
    applyEdit(0);
}

void C_layer_module::clickState(short code, short layer)
{
    // States are set here under management by list; editableFromList is the counterpart and
    // refuses in that mode.
    if (!settings().getLayerManagementByList()) {
        C_message(messagePictogramManagement).show();
        return;
    }
    // This is a notice and does not stop the change: the writing layer's state is set like that of
    // another layer.
    if (layer == settings().getWritingLayer())
        C_message(messageWritingLayerState).show();
    C_layer_table &table = layerTable();
    // A chosen state holds even while all layers are unlocked.
    if (code >= firstButtonCode && code <= lastButtonCode)
        table.relock(layer);
    // Code 1001 sets display only, 1002 off and 1003 editable. Another code changes nothing, and
    // the row is merely filled again.
    if (code == firstButtonCode)
        table.setDisplayOnly(layer);
    else if (code == firstButtonCode + 1)
        table.setOffKeepDefined(layer);
    else if (code == lastButtonCode)
        table.setEditable(layer);
    fillLayerRow(layer);
}

// Takes a finished value, such as the colour from the spin box, and applies it at once; the text
// is copied into the edit members that applyEdit reads.
void C_layer_module::cellEdited(short column, short row, const char *text)
{
    nameEdit = column >= firstNameColumn ? 1 : 0;
    editPending = 1;
    editColumn = column;
    editRow = row;
    editText = text;
    applyEdit(0);
}

void C_layer_module::applyEdit(int)
{
    const short layer = static_cast<short>(editRow - rowOfLayer(0));
    if (!editPending || !isLayerNumber(layer))
        return;
    // Cleared before the work, so one noted edit is applied once.
    editPending = 0;
    if (nameEdit) {
        C_layer_table &table = layerTable();
        // The save and the restore bracket setName and must stay a pair around it.
        table.saveMergeMode();
        table.setName(layer, editText.c_str());
        table.restoreMergeMode();
    } else {
        // The mask also catches negative input: -1 becomes 255 and is refused just like 16.
        const int colour = editText.toInt() & 0xff;
        if (colour > highestColour)
            C_message(messageColourRange).show();
        else
            settings().setLayerColor(layer, colour);
    }
    // Runs after a refused colour too, which puts the stored colour back into the cell.
    fillLayerRow(layer);
}

void C_layer_module::changeAllLayers()
{
    // The dialog changes layers without refilling any row, so it is not offered while the layer
    // window shows them.
    if (layerWindowOpen) {
        C_message(messageWindowOpen).show();
        return;
    }
    C_change_all_layers dialog(mainWindow());
    // The dialog's verify applies the choice during exec. The redraw follows even when nothing was
    // changed.
    dialog.exec();
    redrawDrawing();
}

// ---- the writing layer ----

void C_layer_module::askWritingLayer()
{
    int layer = settings().getWritingLayer();
    if (C_message(messageWritingLayer).askInt(layer) == C_message::answerCancelled)
        return;
    setCurrentLayer(static_cast<short>(layer));
}

void C_layer_module::setCurrentLayer(short layer)
{
    if (!acceptLayer(layer))
        return;
    settings().setWritingLayer(layer);
    // Without a main window or frame the display is skipped, but the writing layer is still set.
    if (C_mainwindow *window = mainWindow())
        if (C_mainframe *frame = window->getMainFrame())
            frame->showWritingAttributes();
    // Making the writing layer editable lets it pass mayReceive, which moveTypes needs when it
    // falls back to this layer.
    layerTable().setEditable(layer);
}

// ---- the contents of layers ----

void C_layer_module::copyLayer()
{
    // A source out of range ends the command with a message, whereas the target is asked for again
    // until it is valid or the user cancels. Both answers are kept; lastTarget is shared with the
    // move, selection and duplicates commands.
    if (!askLayerText(messageCopySource, lastSource) || !acceptLayer(lastSource))
        return;
    if (!askLayerText(messageCopyTarget, lastTarget))
        return;
    while (!isLayerNumber(lastTarget))
        if (C_message(messageCopyTarget).askInt(lastTarget) == C_message::answerCancelled)
            return;
    // The drawing is tested first, so without one no message about a locked layer appears.
    if (C_database *drawing = currentDatabase(); drawing && mayReceive(lastTarget, messageLocked))
        drawing->copyLayer(lastSource, lastTarget);
}

void C_layer_module::moveLayerContents()
{
    if (!askLayerText(messageMoveSource, lastSource) || !acceptLayer(lastSource))
        return;
    if (!askLayerText(messageMoveTarget, lastTarget))
        return;
    while (!isLayerNumber(lastTarget))
        if (!askLayerText(messageMoveTarget, lastTarget))
            return;
    if (C_database *drawing = currentDatabase(); drawing && mayReceive(lastTarget, messageLocked))
        drawing->moveLayer(lastSource, lastTarget);
}

void C_layer_module::deleteLayerContents()
{
    // Starts from 1 on each call and leaves lastSource and lastTarget alone, so an earlier copy or
    // move does not suggest the layer to delete.
    int layer = 1;
    if (!askLayerText(messageDeleteLayer, layer) || !acceptLayer(layer))
        return;
    if (!C_message(messageDeleteQuestion).askYesNo())
        return;
    C_database *drawing = currentDatabase();
    if (!drawing || !mayReceive(layer, messageLocked))
        return;
    // Emptied first, so that the list refers to none of the elements eraseLayer is about to
    // remove.
    drawing->clearTmpList();
    drawing->eraseLayer(layer);
}

void C_layer_module::moveSelection()
{
    if (!askLayerText(messageSelectionLayer, lastTarget) || !acceptLayer(lastTarget))
        return;
    // The cast loses nothing, since acceptLayer has limited the number to 1 to 254.
    if (C_database *drawing = currentDatabase(); drawing && mayReceive(lastTarget, messageLocked))
        drawing->setLayerOfTmpList(static_cast<uint8_t>(lastTarget));
}

// The duplicates go to a layer of their own, made editable for them, and are deleted there when
// the user says so; the layer's other elements go with them, as the question says.
void C_layer_module::moveDuplicatesToLayer()
{
    if (!askLayerText(messageDuplicatesLayer, lastTarget) || !acceptLayer(lastTarget))
        return;
    C_database *drawing = currentDatabase();
    if (!drawing)
        return;
    // Takes the place of the mayReceive test in the other commands: the layer is opened instead of
    // refused.
    layerTable().setEditable(lastTarget);
    drawing->moveDuplicatesToLayer(lastTarget);
    // Redraws before the question, so the user sees the moved duplicates while deciding.
    redrawDrawing();
    const C_string layer = ringSprintf("%d", lastTarget);
    // The arguments come in pairs, 1 before a message number and 2 before a plain text, and 0 ends
    // the list. For layer 200 the question is message 949, then " [ 200 ] : ", then message 666.
    if (!C_message(1, messageDuplicatesLayer, 2, " [ ", 2, layer.c_str(), 2, " ] : ", 1,
                   messageDeleteQuestion, 0)
             .askYesNo())
        return;
    drawing->clearTmpList();
    drawing->eraseLayer(lastTarget);
}

// ---- names and default layers ----

void C_layer_module::askMergeMode()
{
    // Indexed by the answer less one: 1 replaces, 2 fills empty names, 3 appends. The loop below
    // lets no other answer through.
    static constexpr uint8_t modes[] = {C_layer_table::mergeReplace, C_layer_table::mergeIfEmpty,
                                        C_layer_table::mergeAppend};
    do {
        if (C_message(messageMergeMode).askInt(mergeAnswer) == C_message::answerCancelled)
            return;
    } while (mergeAnswer < 1 || mergeAnswer > 3);
    C_layer_table &table = layerTable();
    table.saveMergeMode();
    table.setMergeMode(modes[mergeAnswer - 1]);
}

void C_layer_module::askDefaultLayer(int message, int &answer, void (C_layer_table::*set)(int))
{
    if (C_message(message).askInt(answer) == C_message::answerCancelled)
        return;
    // Zero is accepted and means no default layer; moveTypes then uses the writing layer.
    if (answer < 0 || answer > lastDefaultLayer) {
        C_message(messageOutOfRange).show();
        return;
    }
    (layerTable().*set)(answer);
}

// Elements of the types go to their default layer, or to the writing layer when there is none.
void C_layer_module::moveTypes(int defaultLayer, std::initializer_list<int> types,
                               int refusal)
{
    const int layer = defaultLayer != 0 ? defaultLayer : settings().getWritingLayer();
    C_database *drawing = currentDatabase();
    // One check covers all the types, as they share the same target layer.
    if (!drawing || !mayReceive(layer, refusal))
        return;
    for (int type : types)
        drawing->objectToLayerAll(type, layer);
}

// ---- layer states ----

void C_layer_module::switchUnlock(const char *text)
{
    C_layer_table &table = layerTable();
    const char choice = text ? text[0] : 0;
    // Choice 1 relocks, 0 unlocks and 2 toggles: while the layers are unlocked 2 relocks,
    // otherwise it unlocks. A null text or another character leads to the redraw alone.
    const bool relock = choice == '1' || (choice == '2' && table.isUnlocked());
    if (relock) {
        table.relockAll();
        table.clearDisplayOnlyMarks();
    } else if (choice == '0' || choice == '2') {
        table.unlockAll();
    }
    redrawDrawing();
}

void C_layer_module::editableFromList(const char *text)
{
    if (settings().getLayerManagementByList()) {
        C_message(messageListManagement).show();
        return;
    }
    // Must start all false, because selectLayersFromList adds marks and clears none.
    bool selected[256] = {};
    selectLayersFromList(text, selected);
    C_layer_table &table = layerTable();
    // Clears the earlier states, so the list describes the whole result: "3,5-6" leaves 3, 5 and 6
    // editable, and 1 to 254 are all marked as defined.
    table.resetAll();
    for (int layer = firstLayer; layer <= lastLayer; ++layer) {
        if (selected[layer])
            table.setEditable(layer);
        table.markDefined(layer);
    }
}

// ---- the automatic layer table ----

void C_layer_module::readAutoLayerTable()
{
    C_defaults &d = settings();
    // Switched on and emptied before the file is opened, so with no readable file the feature is
    // on with an empty table.
    d.setAutoLayerOn(1);
    C_auto_layer_table &table = d.getAutoLayerTable();
    table.clear();
    std::ifstream in(expandPath(autoLayerFile).c_str(), std::ios::binary);
    if (!in) {
        C_message(messageNoConfiguration).show();
        return;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int byPen = readAutoLayerConfig(text, table);
    // A negative result leaves the by-pen setting as it was.
    if (byPen >= 0)
        d.setAutoLayerByPen(static_cast<int16_t>(byPen));
    writeAutoLayerExchange(table);
}

void C_layer_module::applyLayerStyles()
{
    // Code 25 with a leading 1 must have come first, as it switches the automatic layers on and
    // reads their table.
    if (!settings().getAutoLayerOn()) {
        C_message(messageAutoLayerOff).show();
        return;
    }
    if (!C_message(messageApplyStyles).askYesNo())
        return;
    if (C_database *drawing = currentDatabase())
        drawing->applyAutoLayerAll();
}
