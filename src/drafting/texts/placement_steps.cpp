/*
 * The creating steps build one element at point 0 and pass it to insertAndDraw, ignoring the
 * cursor argument. The others return a fixed answer, by which a command table picks the next
 * state.
 */
#include "drafting/texts/placement_steps.h"

#include "inputs/new_elements.h"
#include "annotation/text.h"
#include "controller/asm_data.h"
#include "elements/point_marker.h"
#include "settings/settings.h"

namespace {

const C_point &latestPoint(C_asm_data *data)
{
    return *data->getPoint(0);
}

} // namespace

short A_create_point_marker::DoIt(C_asm_data *data, C_point, int)
{
    insertAndDraw(new C_point_marker(latestPoint(data), 0, 0.0, C_string(""), 0));
    return 0;
}

short A_create_text_point_marker::DoIt(C_asm_data *data, C_point, int)
{
    auto *marker = new C_point_marker(latestPoint(data), 0, 0.0, C_string("pos_filename"), 0);
    // Layer 0 means that no text layer is set. The layer is assigned before insertion, so the
    // marker is already on it when first drawn.
    if (const int layer = settings().getTextLayer())
        marker->setLayer(layer);
    insertAndDraw(marker);
    return 0;
}

short A_create_text::DoIt(C_asm_data *data, C_point, int)
{
    insertAndDraw(new C_text(latestPoint(data)));
    return 0;
}

short A_answer_zero::DoIt(C_asm_data *, C_point, int)
{
    return 0;
}

short A_answer_one::DoIt(C_asm_data *, C_point, int)
{
    return 1;
}

short A_answer_one_again::DoIt(C_asm_data *, C_point, int)
{
    return 1;
}
