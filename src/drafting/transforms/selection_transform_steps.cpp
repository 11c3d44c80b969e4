/*
 * Applies transformations to the drawing's temporary list, which holds the selection. A
 * transforming step takes its points or its mirror axis from the input data, builds one matrix,
 * hands it to a shared routine that works on the list, and then stores it as current, where
 * D_transform_selection finds it for the repetition. The selection box is updated after the
 * change, because it is taken from the selection as it then stands. The mappings and rescalings
 * store no transformation.
 */
#include "drafting/transforms/selection_transform_steps.h"

#include "inputs/new_elements.h"
#include "inputs/selection_box.h"
#include "inputs/transformation.h"
#include "controller/asm_data.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/update_list.h"
#include "foundation/system_function.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <utility>
#include <vector>


namespace {

constexpr int messageNoTurn = 219;
constexpr int messageCentreIsStart = 479;
constexpr int messageRescaleSelection = 403;
constexpr int messageAdoptScaleSelection = 408;
constexpr int messageGroupsOpened = 967;
constexpr int messageMembersCopied = 975;
constexpr int messageMirrorCopy = 764;

// The whole selection is drawn again after a rescaling.
void drawSelection()
{
    C_tlist_iterator<C_geometric> walk(currentDatabase()->getTmpList());
    while (C_geometric *element = walk.next())
        drawOnCanvas(element);
}

// The kept drawing scale is the drawing scale again; the selection is flashed for the question.
bool confirmRescale(double keptScale, int question)
{
    settings().setScale(keptScale);
    flashElements(currentDatabase()->getTmpList());
    return C_message(question).askYesNo();
}

short mapSelection(C_asm_data *data, bool inverse)
{
    const C_matrix m = axoMapping(data, inverse);
    const C_point base = *data->getPoint(1);
    data->clear();
    data->pushPoint(m.transform(base));
    C_database *drawing = currentDatabase();
    std::vector<C_geometric *> elements;
    while (C_geometric *element = drawing->getTmpList().get()) {
        element->putOutList();
        elements.push_back(element);
    }
    // The selection is emptied before replaceByImages runs, so it holds no element that gets
    // replaced.
    drawing->clearTmpList();
    std::vector<C_geometric *> editable;
    // Results on editable layers become the new selection, the others are only drawn again: of
    // five elements with two on locked layers, three images are selected and two elements are left
    // unselected.
    for (C_geometric *mapped : replaceByImages(elements, m, inverse)) {
        if (mapped->isOnEditableLayer())
            editable.push_back(mapped);
        else
            drawOnCanvas(mapped);
    }
    drawing->addToTmpList(editable);
    updateSelectionBox();
    return 0;
}

class D_transform_selection : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int, const char *) override;
};

// The current transformation applied once more to the selection; the transformation stays. As
// the repetitions on one element, copies keep the layers of their sources.
int D_transform_selection::execute(int, const char *)
{
    if (!currentDatabase())
        return 0;
    const C_transform_params &params = transformParams();
    // Nothing below writes to the stored transformation, so each further call applies the same
    // step once more.
    const C_matrix m = params.getMatrix();
    C_mglist sources(100);
    switch (params.getKind()) {
    // The matrix already holds the turn and its centre, so a rotation needs no points here and
    // shares the branch of the move.
    case transformMove:
    case transformRotate:
        transformSelection(m, true);
        break;
    case transformCopy:
    case transformMirrorCopy: {
        const bool mirror = params.getKind() == transformMirrorCopy;
        if (mirror)
            C_message(messageMirrorCopy).show();
        copySelection(m, mirror, false, sources);
        break;
    }
    case transformMultiCopy:
        multiCopySelection(m, params.getFlag(), false);
        break;
    case transformMirror:
        mirrorSelection(m);
        break;
    default:
        return 0;
    }
    updateSelectionBox();
    return 0;
}

} // namespace

short A_selection_box::DoIt(C_asm_data *, C_point, int)
{
    updateSelectionBox();
    return 0;
}

short A_points_differ::DoIt(C_asm_data *data, C_point, int)
{
    if (*data->getPoint(0) != *data->getPoint(1))
        return 0;
    C_message(messageCentreIsStart).show();
    return 1;
}

short A_move_selection::DoIt(C_asm_data *data, C_point, int)
{
    const C_point base = *data->getPoint(2);
    const C_matrix m = moveWithTurn(base, *data->getPoint(1), *data->getPoint(0));
    data->clear();
    // The old points went into base and m before clear() dropped them. The pushed target becomes
    // point 2 after two more points, and so the base of the next move.
    data->pushPoint(m.transform(base));
    transformSelection(m, true);
    setCurrentTransform(transformMove, m);
    updateSelectionBox();
    return 0;
}

short A_copy_selection::DoIt(C_asm_data *data, C_point, int)
{
    const C_point target = *data->getPoint(1);
    const C_matrix m = moveWithTurn(*data->getPoint(2), target, *data->getPoint(0));
    data->clear();
    data->pushPoint(target);
    C_mglist sources(100);
    copySelection(m, false, true, sources);
    setCurrentTransform(transformCopy, m);
    updateSelectionBox();
    return 0;
}

short A_rotate_selection::DoIt(C_asm_data *data, C_point cursor, int inputCode)
{
    const C_point centre = *data->getPoint(2);
    const C_point start = *data->getPoint(1);
    const C_point end = rotationEnd(data, cursor, inputCode);
    // Both directions are seen from the centre: a start at 90 degrees and an end at 60 give -30. A
    // difference off by a full circle would lead to the same place.
    const double turn = centre.angleTo(end) - centre.angleTo(start);
    if (turn == 0.0) {
        C_message(messageNoTurn).show();
        data->pushPoint(centre);
        data->pushPoint(start);
        return 0;
    }
    C_matrix m;
    m.setRotationAbout(centre, turn);
    transformSelection(m, false);
    setCurrentTransform(transformRotate, m);
    // Centre first, then the turned start: with the next end point on top they are points 2 and 1
    // again.
    data->pushPoint(centre);
    data->pushPoint(m.transform(start));
    return 0;
}

short A_multi_copy_selection::DoIt(C_asm_data *data, C_point, int)
{
    double angle = 0.0;
    int count = 0;
    if (!askCopyRow(angle, count))
        return 0;
    const C_matrix m = moveAndTurn(*data->getPoint(1), *data->getPoint(0), angle);
    multiCopySelection(m, count, true);
    setCurrentTransform(transformMultiCopy, m);
    // D_transform_selection reads the flag back as the count of a repeated row, since the matrix
    // holds just one stride.
    transformParams().setFlag(count);
    return 0;
}

short A_mirror_copy_selection::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *axis = data->takeElement();
    if (!axis)
        return 0;
    const C_matrix m = mirrorAbout(axis);
    C_mglist sources(100);
    copySelection(m, true, true, sources);
    // Built after copySelection, when the copies are already the selection, so the update starts
    // from them and not from their sources. The second call goes over the list again after the
    // first has made its changes.
    C_update_list dependants(currentDatabase()->getTmpList());
    dependants.actualize();
    dependants.actualize();
    setCurrentTransform(transformMirrorCopy, m);
    return 0;
}

short A_mirror_selection::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *axis = data->takeElement();
    if (!axis)
        return 0;
    const C_matrix m = mirrorAbout(axis);
    mirrorSelection(m);
    setCurrentTransform(transformMirror, m);
    return 0;
}

short A_axo_project_selection::DoIt(C_asm_data *data, C_point, int)
{
    return mapSelection(data, false);
}

short A_axo_unproject_selection::DoIt(C_asm_data *data, C_point, int)
{
    return mapSelection(data, true);
}

A_rescale_selection::A_rescale_selection() : keptScale(settings().getScale()) {}

short A_rescale_selection::DoIt(C_asm_data *data, C_point, int)
{
    if (!confirmRescale(keptScale, messageRescaleSelection))
        return 0;
    const C_point centre = *data->getPoint(0);
    changeSelection([&](C_geometric *element) { element->rescale1(centre, keptScale); });
    return 0;
}

A_adopt_scale_selection::A_adopt_scale_selection() : keptScale(settings().getScale()) {}

// The centre is the first point of the command: clicks the pick refused pushed theirs above it.
short A_adopt_scale_selection::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *reference = data->takeElement();
    if (!reference)
        return 0;
    if (C_display *display = mainDisplay())
        reference->flash(display);
    if (!confirmRescale(keptScale, messageAdoptScaleSelection))
        return 0;
    // An element of scale 25 picked in a drawing of 100 scales the selection by 0.25; the kept
    // scale must not be 0.
    const double factor = reference->getScale() / keptScale;
    // Point 0 is the latest, so the highest index is the oldest: with three points on record it is
    // 2.
    const C_point centre = *data->getPoint(data->getPointCount() - 1);
    changeSelection([&](C_geometric *element) { element->rescale3(centre, factor); });
    drawSelection();
    return 0;
}

void warnOfOpenedGroups()
{
    C_database *drawing = currentDatabase();
    // Without a drawing nothing is asked of it. The message arguments come in pairs, 1 before a
    // message number and 2 before a text, and 0 ends them.
    if (drawing && drawing->hasWholeGroupSelection() && settings().getCopyGroupWarning() != 0)
        C_message(1, messageGroupsOpened, 2, "\n", 1, messageMembersCopied, 0).showLong();
}

void registerTransformSelection(C_system_function_registry &registry)
{
    // The class is local to this file, so this registration is how the rest of the program reaches
    // it, by number 100.
    registry.registerFunction(100, makeSystemFunction<D_transform_selection>);
}
