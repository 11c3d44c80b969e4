#include "controller/drawing_functions.h"

#include "controller/drawing_history.h"

#include "annotation/stroke_font.h"
#include "controller/function_table.h"
#include "database/mark_numbers.h"
#include "controller/neighbour_links.h"
#include "controller/system_function_registry.h"
#include "controller/window_functions.h"
#include "database/database.h"
#include "database/fit_table_origin.h"
#include "database/group.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "dimension/fit_table.h"
#include "dimension/param_tables.h"
#include "elements/arc.h"
#include "foundation/format_ring.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <unistd.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int messageQuitChanged = 45;
// The file commands' save: the one of the menu, which asks for a name when the drawing has none.
constexpr int fileCommandsFunction = 13;
constexpr int saveCommand = 48;
constexpr int messageDiscardChanged = 203;
constexpr int messageLayersLocked = 496;
// The question of function 44 by code.
constexpr int deleteKindQuestions[] = {679, 947, 1285, 1291};
// The span below which an arc is no more than a point.
constexpr double degenerateSpan = 0.0001;

// Whether the drawing holds changes its file lacks. A drawing held unchanged is written out once
// more to the history, so that an edit that noted no element change counts before the changes
// may go.
bool isModified(const C_database *drawing)
{
    if (drawing && !drawing->isModified())
        drawingHistory().recordUnnoted();
    return drawing && drawing->isModified();
}

// With write protection for opened drawings the program holds a lock file for the drawing it
// opened; it goes with the drawing.
bool holdsLockFiles()
{
    return settings().getWriteProtectOpened() && fileFolders().ownLockHeld;
}

void eraseFromCanvas(C_geometric *element)
{
    if (C_display *display = mainDisplay())
        element->draw(display, 1);
}

// The save shows its own questions and messages; the drawing is saved when it is no longer
// changed. A cancelled or failed save, or a save that wrote an output format, leaves it changed.
bool savedThroughTheSaveCommand(C_function_table *controller)
{
    if (controller)
        controller->call(fileCommandsFunction, saveCommand, "");
    return !isModified(currentDatabase());
}

// Whether the changes may go: saved first, or discarded; a cancel keeps the program running.
bool changesSavedOrDiscarded(C_function_table *controller)
{
    switch (C_message(messageQuitChanged).askSaveDiscard()) {
    case T_save_answer::save:
        return savedThroughTheSaveCommand(controller);
    case T_save_answer::discard:
        return true;
    case T_save_answer::cancel:
        break;
    }
    return false;
}

// ---- Deleting a kind

using T_kind_test = bool (*)(C_geometric *);

bool isConstructionLine(C_geometric *element)
{
    return element->type() == typeConstructionLine;
}

bool isPointMarker(C_geometric *element)
{
    return element->type() == typePointMarker;
}

bool isOtherAuxiliary(C_geometric *element)
{
    return element->isAuxiliary() && !isPointMarker(element) && !isConstructionLine(element);
}

bool isDegenerateArc(C_geometric *element)
{
    const int type = element->type();
    if (type != typeArc && type != typeAxisCircle)
        return false;
    const auto *arc = dynamic_cast<const CARC *>(element);
    return arc && std::fabs(arc->getGeometry().span) <= degenerateSpan;
}

constexpr T_kind_test kindTests[] = {isConstructionLine, isPointMarker, isOtherAuxiliary,
                                     isDegenerateArc};

bool isKindCode(int code)
{
    return code >= 0 && code < static_cast<int>(std::size(kindTests));
}

// The groups inside are walked first, each deleting its own matches at the end of its walk.
void deleteMatching(C_database &drawing, C_group *group, T_kind_test matches)
{
    std::vector<C_geometric *> found;
    C_group_iterator walk(group);
    while (C_geometric *member = walk.next()) {
        if (member->type() == typeGroup) {
            deleteMatching(drawing, static_cast<C_group *>(member), matches);
        } else if (matches(member)) {
            eraseFromCanvas(member);
            found.push_back(member);
        }
    }
    for (C_geometric *element : found)
        drawing.erase(element);
}

// ---- New drawing

// The drawing's state goes, its rule sets and variable tables with it; only whether groups are
// open stays with the program.
void replaceDrawing()
{
    const bool groupsOpen = currentDatabase() && currentDatabase()->areGroupsOpen();
    if (C_database *old = currentDatabase())
        old->clearTmpList();
    C_database &drawing = replaceCurrentDatabase();
    renewParamRegistry();
    if (groupsOpen)
        drawing.setGroupsOpen();
    else
        drawing.setGroupsClosed();
}

void showEmptyCanvas()
{
    C_display *display = mainDisplay();
    if (!display)
        return;
    display->resetWindow(*settings().getDrawingArea());
    display->clear();
}

void forgetDrawingNames()
{
    C_file_folders &folders = fileFolders();
    folders.drawingPath = C_string();
    folders.quickSaveName = C_string();
    folders.quickSaveHeaderName = C_string();
}

// The names belonged to the old drawing; the default layers come from the settings again.
void resetLayers()
{
    C_defaults &s = settings();
    C_layer_table &layers = s.getLayerTable();
    layers.clearNames();
    layers.setDimensionLayer(s.getDimensionLayer());
    layers.setHatchLayer(s.getHatchLayer());
    layers.setTextLayer(s.getTextLayer());
    layers.setFourthDefaultLayer(s.getFourthDefaultLayer());
}

// ---- Undo and redo

constexpr int messageNothingToUndo = 1644;
constexpr int messageNothingToRedo = 1645;
constexpr int redrawFunction = 21;

// After an undo or redo that read only the records of its edit, the canvas draws again only the
// area the step changed, and the few pixels a wide pen reaches beyond it; after one that read the
// drawing whole, or while further views show the drawing, the whole drawing.
void showStep(C_function_table &controller, const C_drawing_history &history)
{
    const std::optional<C_box> area = history.getStepArea();
    C_display *canvas = mainDisplay();
    if (!area || !canvas || hasFurtherViews(*canvas)) {
        controller.call(redrawFunction, 0, "");
        return;
    }
    if (area->isEmpty())
        return;
    controller.call(redrawFunction, 1, withPenReach(*canvas, *area));
}

int walkHistory(C_function_table *controller, bool forward)
{
    C_drawing_history &history = drawingHistory();
    C_database *drawing = currentDatabase();
    if (!drawing)
        return 0;
    if (!(forward ? history.canRedo() : history.canUndo())) {
        C_message(forward ? messageNothingToRedo : messageNothingToUndo).showNote();
        return 0;
    }
    if (controller) {
        controller->restartAutomaton();
        controller->dropSuspendedAutomaton();
    }
    // The step empties the selection; its elements are shown unselected first, for the canvas
    // may draw again only the area the step changes.
    drawing->clearTmpList();
    if (forward)
        history.redo();
    else
        history.undo();
    if (controller)
        showStep(*controller, history);
    return 0;
}

} // namespace

int D_undo::execute(int, const char *)
{
    return walkHistory(getContext(), false);
}

int D_redo::execute(int, const char *)
{
    return walkHistory(getContext(), true);
}

int D_quit::execute(int, const char *)
{
    if (isModified(currentDatabase()) && !changesSavedOrDiscarded(getContext()))
        return 0;
    if (holdsLockFiles())
        deleteOwnLockFiles(fileFolders());
    mainWindowLink().endProgram();
    return 0;
}

int D_new_drawing::execute(int, const char *)
{
    if (C_message::showDialogs && isModified(currentDatabase())) {
        const int question = settings().getLayerTable().isUnlocked() ? messageDiscardChanged
                                                                      : messageLayersLocked;
        if (!C_message(question).askYesNo())
            return 0;
    }
    if (holdsLockFiles()) {
        C_file_folders &folders = fileFolders();
        deleteOwnLockFiles(folders);
        folders.ownLockHeld = 0;
        folders.openedWriteProtected = 0;
    }
    // A command keeps points, elements and a preview of the drawing it works on: the running
    // and the suspended command end, and none resumes into the deleted drawing.
    if (C_function_table *controller = getContext())
        controller->endAutomata();
    replaceDrawing();
    // The fonts are read again when texts need them: a font the user added since it last failed
    // to load is found now.
    resetStrokeFonts();
    showEmptyCanvas();
    settings().setOrigin(C_point(0, 0));
    forgetDrawingNames();
    resetLayers();
    resetMarkNumbersForNewDrawing();
    fitTable().clearRows();
    fitTable().origin() = fitTableStart;
    mainWindowLink().setTitle(ringSprintf("Tolvix 2013: %d", static_cast<int>(getpid())), nullptr);
    return 0;
}

int D_delete_kind::execute(int code, const char *)
{
    C_database *drawing = currentDatabase();
    if (!drawing || !isKindCode(code))
        return 0;
    const int question = settings().getLayerTable().isUnlocked() ? deleteKindQuestions[code]
                                                                 : messageLayersLocked;
    if (!C_message(question).askYesNo())
        return 0;
    deleteMatching(*drawing, drawing->getHotGroup(), kindTests[code]);
    return 0;
}

int D_restore_deleted::execute(int, const char *)
{
    if (C_database *drawing = currentDatabase())
        drawing->restoreLastErased();
    return 0;
}

int D_delete_last::execute(int, const char *)
{
    if (C_database *drawing = currentDatabase()) {
        drawing->clearTmpList();
        drawing->undoLastInsert();
    }
    return 0;
}

void registerDrawingFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(quitFunction, makeSystemFunction<D_quit>);
    registry.registerFunction(43, makeSystemFunction<D_new_drawing>);
    registry.registerFunction(44, makeSystemFunction<D_delete_kind>);
    registry.registerFunction(60, makeSystemFunction<D_restore_deleted>);
    registry.registerFunction(64, makeSystemFunction<D_delete_last>);
    registry.registerFunction(undoFunction, makeSystemFunction<D_undo>);
    registry.registerFunction(redoFunction, makeSystemFunction<D_redo>);
}
