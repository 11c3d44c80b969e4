/*
 * Shows the mark that is being placed while the cursor moves. The base class drops the mark of the
 * last move, has the derived class build a new one and draws it on the main display. The running
 * numbers are only read here, so moving the cursor uses up no number.
 */
#include "drafting/marks_points/mark_previews.h"

#include "annotation/coord_table_point.h"
#include "annotation/posnum.h"
#include "controller/asm_data.h"
#include "database/mark_numbers.h"
#include "devices/display.h"
#include "devices/surface_state.h"
#include "elements/coord_point.h"
#include "inputs/feedbacks.h"
#include "settings/settings.h"

C_mark_preview::C_mark_preview() = default;

C_mark_preview::~C_mark_preview()
{
    // The surface state is shared and outlives the preview, so its echo flag is set back here.
    surfaceState().newEcho = 0;
}

void C_mark_preview::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    // The old mark is destroyed before the new one is built, so the two never exist together.
    mark.reset();
    mark = build(data, cursor);
    // Without a main display the new mark is still kept for getMark, just not drawn.
    if (C_display *display = mainDisplay(); display && mark)
        mark->draw(display, 2);
}

std::unique_ptr<C_geometric> C_coord_table_point_feedback::build(C_asm_data *data,
                                                                 C_point cursor) const
{
    // With no point collected there is no marked place to read; the null result makes feedback
    // draw nothing.
    if (data->getPointCount() == 0)
        return nullptr;
    const C_mark_numbers &numbers = markNumbers();
    return std::make_unique<C_coord_table_point>(*data->getPoint(0), cursor,
                                                 numbers.nextCoordTableNumber,
                                                 numbers.currentCoordTableNumber);
}

std::unique_ptr<C_geometric> C_coord_point_feedback::build(C_asm_data *, C_point cursor) const
{
    return std::make_unique<C_coord_point>(cursor, markNumbers().currentCoordTableNumber);
}

std::unique_ptr<C_geometric> C_posnum_feedback::build(C_asm_data *data, C_point cursor) const
{
    if (data->getPointCount() == 0)
        return nullptr;
    // The null is the element the balloon would name; the creating step looks for it only at the
    // click.
    return std::make_unique<C_posnum>(*data->getPoint(0), cursor, nullptr,
                                      markNumbers().nextPosnumNumber,
                                      settings().getPosnumCircle());
}
