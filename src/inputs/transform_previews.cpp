#include "inputs/transform_previews.h"

#include "inputs/feedbacks.h"
#include "inputs/selection_box.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/type_codes.h"
#include "devices/surface_state.h"
#include "foundation/numeric.h"
#include "settings/settings.h"
#include "surfaces/canvas.h"

namespace {

constexpr int typeCode25 = 25;

// Texts, groups, hatches and the like are shown by their box when the element preview is off.
bool isGroupLike(C_geometric *element)
{
    const int type = element->type();
    return type == typeText || type == typeGroup || type == typeHatch || type == typeCode25 ||
           type == typeFieldText;
}

bool dragPreviewOn()
{
    return settings().getDragPreview() != 0;
}

// The copies of the selected elements held together for the preview; the group itself is none
// of them.
class C_selection_copy : public C_group
{
public:
    using C_group::C_group;
    int countElements() override { return C_group::countElements() - 1; }
};

// A group of plain copies of the selection; null for an empty selection, which shows nothing.
std::unique_ptr<C_geometric> copyOfSelection(C_box &box)
{
    box = C_box('i');
    C_element_list copies;
    C_tlist_iterator<C_geometric> walk(currentDatabase()->getTmpList());
    while (C_geometric *element = walk.next())
        if (C_geometric *copy = element->copy())
            copies.append(copy);
    if (copies.isEmpty())
        return nullptr;
    auto group = std::make_unique<C_selection_copy>(copies);
    copies.clear();
    return group;
}

// The last picked element as the preview shows it: a copy, or with the element preview off the
// box of a text or group (kept as the selection box); without an element the selection box.
std::unique_ptr<C_geometric> copyOfPicked(C_asm_data *data, C_box &box)
{
    C_geometric *last = nullptr;
    C_tlist_iterator<C_geometric> walk(*data->getElementList());
    while (C_geometric *element = walk.next())
        last = element;
    if (last && !(isGroupLike(last) && !dragPreviewOn()))
        return std::unique_ptr<C_geometric>(last->copy());
    if (last)
        last->getBox(selectionBox());
    box = selectionBox();
    return nullptr;
}

int elementCount(C_geometric &copy)
{
    C_canvas *canvas = currentCanvas();
    return canvas && canvas->getViewCount() != 0 ? 1 : copy.countElements();
}

C_matrix translation(const C_point &v)
{
    C_matrix m;
    m.setTranslation(v);
    return m;
}

// The turn about the target towards the cursor after the carry from the base to the target.
C_matrix turnAtTarget(C_asm_data *data, C_point cursor)
{
    const C_point target = *data->getPoint(0);
    C_matrix turn;
    turn.setRotationAbout(target, target.angleTo(cursor));
    return turn * translation(target - *data->getPoint(1));
}

// The group loaded for placing as the preview shows it: a copy, standing in no group; or with
// the element preview off, or a group of too many element records, its box (kept as the
// selection box). Without a group the selection box.
std::unique_ptr<C_geometric> copyOfPlacementGroup(C_box &box)
{
    C_geometric *group = placementCopy();
    if (group && dragPreviewOn() && elementReadCount() < settings().getSymbolBoxLimit()) {
        std::unique_ptr<C_geometric> copy(group->copy());
        if (copy)
            copy->forgetGroup();
        return copy;
    }
    if (group)
        group->getBox(selectionBox());
    box = selectionBox();
    return nullptr;
}

double turnAboutCentre(C_asm_data *data, C_point cursor)
{
    const C_point centre = *data->getPoint(1);
    return lineAngle(centre, cursor) - lineAngle(centre, *data->getPoint(0));
}

} // namespace

void drawBoxPreview(C_display *display, T_drawmode mode, const C_box &box, const C_matrix &m)
{
    if (!display)
        return;
    const C_point a = m.transform(box.min);
    const C_point b = m.transform(C_point(box.min.x, box.max.y));
    const C_point c = m.transform(box.max);
    const C_point d = m.transform(C_point(box.max.x, box.min.y));
    const C_point u = (d - a) * 0.3333;
    const C_point v = (b - a) * 0.3333;
    const C_point w = (b - a) * 0.05;
    display->setColor(penRecordOf(echoAttributes), mode);
    auto line = [display](const C_point &p, const C_point &q) {
        display->moveTo(p);
        display->lineTo(q);
    };
    display->moveTo(a);
    for (const C_point &p : {b, c, d, a})
        display->lineTo(p);
    line(a + w, d + w);
    line(d + v, a + v);
    line(a + v * 2, d + v * 2);
    line(a + u, b + u);
    line(a + u * 2, b + u * 2);
    display->flush();
}

// ---- The shared steps

C_transform_preview::C_transform_preview() = default;

C_transform_preview::~C_transform_preview()
{
    dropCopy();
    surfaceState().newEcho = 0;
}

// The copy goes without a word to the drawing: whatever relations it holds are not the
// drawing's.
void C_transform_preview::dropCopy()
{
    const C_quiet_removal_scope quiet;
    copy.reset();
}

const C_point *C_transform_preview::pivot(C_asm_data *) const
{
    return nullptr;
}

void C_transform_preview::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    C_surface_state &state = surfaceState();
    if (mode & feedbackRemove)
        state.echoMode = 0;
    if (!(mode & feedbackDraw))
        return;
    if (const C_point *p = pivot(data); p && settings().isCoordRotated())
        cursor = projectOnRightAngle(*p, cursor, settings().getCoordRotation());
    if (!reusePicture(data, cursor))
        rebuild(data, cursor);
}

// A drag picture stays while the view is unchanged: it is only shifted and turned.
bool C_transform_preview::reusePicture(C_asm_data *data, C_point cursor)
{
    C_surface_state &state = surfaceState();
    C_display *display = mainDisplay();
    if (!copy || state.previewFresh != 0 || count <= previewElementLimit || !display)
        return false;
    state.echoMode = 2;
    state.newEcho = 0;
    const T_drag drag = dragFor(data, cursor);
    display->echoOrigin = drag.start;
    display->echoPosition = drag.current;
    display->echoAngle = drag.angle;
    display->repaint();
    return true;
}

void C_transform_preview::rebuild(C_asm_data *data, C_point cursor)
{
    C_surface_state &state = surfaceState();
    state.echoMode = 1;
    state.newEcho = 1;
    state.previewFresh = 0;
    dropCopy();
    const C_matrix m = matrixFor(data, cursor);
    C_box box;
    copy = source(data, box);
    C_display *display = mainDisplay();
    if (!copy) {
        count = 0;
        if (!box.isEmpty())
            drawBoxPreview(display, 2, box, m);
        return;
    }
    count = elementCount(*copy);
    if (count > previewElementLimit) {
        state.echoMode = 2;
        reference = placeForPicture(*copy, data, cursor, m);
        // The new picture is shown where the cursor puts it from its first motion on.
        if (display) {
            const T_drag drag = dragFor(data, cursor);
            display->echoOrigin = drag.start;
            display->echoPosition = drag.current;
            display->echoAngle = drag.angle;
        }
    } else {
        copy->transform(m);
    }
    if (display)
        copy->draw(display, 2);
}

// ---- Moves

C_matrix C_move_selection_feedback::matrixFor(C_asm_data *data, C_point cursor) const
{
    return translation(cursor - *data->getPoint(0));
}

// The selection, or with the element preview off the selection's box.
std::unique_ptr<C_geometric> C_move_selection_feedback::source(C_asm_data *data,
                                                                C_box &box) const
{
    if (dragPreviewOn())
        return copyOfSelection(box);
    return copyOfPicked(data, box);
}

C_point C_move_selection_feedback::placeForPicture(C_geometric &copy, C_asm_data *,
                                                   C_point cursor, const C_matrix &m)
{
    copy.transform(m);
    return cursor;
}

C_transform_preview::T_drag C_move_selection_feedback::dragFor(C_asm_data *,
                                                               C_point cursor) const
{
    return {reference, cursor, 0.0};
}

std::unique_ptr<C_geometric> C_move_picked_feedback::source(C_asm_data *data, C_box &box) const
{
    return copyOfPicked(data, box);
}

// ---- Moves with a turn at the target

const C_point *C_move_rotate_selection_feedback::pivot(C_asm_data *data) const
{
    return data->getPoint(0);
}

C_matrix C_move_rotate_selection_feedback::matrixFor(C_asm_data *data, C_point cursor) const
{
    return turnAtTarget(data, cursor);
}

std::unique_ptr<C_geometric> C_move_rotate_selection_feedback::source(C_asm_data *data,
                                                                       C_box &box) const
{
    if (dragPreviewOn())
        return copyOfSelection(box);
    return copyOfPicked(data, box);
}

// The picture holds the elements carried to the target, not yet turned.
C_point C_move_rotate_selection_feedback::placeForPicture(C_geometric &copy, C_asm_data *data,
                                                          C_point, const C_matrix &)
{
    copy.transform(translation(*data->getPoint(0) - *data->getPoint(1)));
    return *data->getPoint(0);
}

C_transform_preview::T_drag C_move_rotate_selection_feedback::dragFor(C_asm_data *data,
                                                                      C_point cursor) const
{
    const C_point target = *data->getPoint(0);
    return {reference, target, target.angleTo(cursor)};
}

std::unique_ptr<C_geometric> C_move_rotate_picked_feedback::source(C_asm_data *data,
                                                                    C_box &box) const
{
    return copyOfPicked(data, box);
}

// ---- Rotations about a centre

const C_point *C_rotate_selection_feedback::pivot(C_asm_data *data) const
{
    return data->getPoint(1);
}

C_matrix C_rotate_selection_feedback::matrixFor(C_asm_data *data, C_point cursor) const
{
    C_matrix m;
    m.setRotationAbout(*data->getPoint(1), turnAboutCentre(data, cursor));
    return m;
}

std::unique_ptr<C_geometric> C_rotate_selection_feedback::source(C_asm_data *,
                                                                  C_box &box) const
{
    if (dragPreviewOn())
        return copyOfSelection(box);
    updateSelectionBox();
    box = currentDatabase()->getTmpList().isEmpty() ? C_box() : selectionBox();
    return nullptr;
}

C_point C_rotate_selection_feedback::placeForPicture(C_geometric &, C_asm_data *data, C_point,
                                                     const C_matrix &)
{
    return *data->getPoint(1);
}

C_transform_preview::T_drag C_rotate_selection_feedback::dragFor(C_asm_data *data,
                                                                 C_point cursor) const
{
    const C_point centre = *data->getPoint(1);
    return {centre, centre, turnAboutCentre(data, cursor)};
}

std::unique_ptr<C_geometric> C_rotate_picked_feedback::source(C_asm_data *data,
                                                               C_box &box) const
{
    return copyOfPicked(data, box);
}

// ---- Placing the loaded group

C_matrix C_place_feedback::matrixFor(C_asm_data *, C_point cursor) const
{
    return translation(cursor);
}

std::unique_ptr<C_geometric> C_place_feedback::source(C_asm_data *, C_box &box) const
{
    return copyOfPlacementGroup(box);
}

C_point C_place_feedback::placeForPicture(C_geometric &copy, C_asm_data *, C_point,
                                          const C_matrix &)
{
    C_display *display = mainDisplay();
    if (!display)
        return C_point();
    C_box box;
    copy.getBox(box);
    const C_point shift = display->getWindow().min - box.min;
    copy.transform(translation(shift));
    return shift;
}

C_transform_preview::T_drag C_place_feedback::dragFor(C_asm_data *, C_point cursor) const
{
    return {reference, cursor, 0.0};
}

const C_point *C_rotate_feedback::pivot(C_asm_data *data) const
{
    return data->getPoint(0);
}

C_matrix C_rotate_feedback::matrixFor(C_asm_data *data, C_point cursor) const
{
    const C_point insertion = *data->getPoint(0);
    C_matrix turn;
    turn.setRotationAbout(insertion, insertion.angleTo(cursor));
    return turn * translation(insertion);
}

C_transform_preview::T_drag C_rotate_feedback::dragFor(C_asm_data *data, C_point cursor) const
{
    const C_point insertion = *data->getPoint(0);
    return {reference, insertion, insertion.angleTo(cursor)};
}
