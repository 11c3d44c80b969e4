/*
 * Draws a duplicate of the picked dimension, moved by the same placing functions that the final
 * steps use, so the preview matches what the click will give.
 */
#include "drafting/dimensions/dimension_edit_previews.h"

#include "drafting/dimensions/dimension_edit_steps.h"
#include "controller/asm_data.h"
#include "dimension/dimension.h"
#include "inputs/feedbacks.h"
#include "settings/settings.h"

// Defined here because the header only declares CDIMENSION, and destroying the owned copy needs
// the complete type.
C_moved_dimension_feedback::C_moved_dimension_feedback() = default;
C_moved_dimension_feedback::~C_moved_dimension_feedback() = default;

void C_moved_dimension_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    auto *picked =
        dynamic_cast<CDIMENSION *>(C_tlist_iterator<C_geometric>(*data->getElementList()).next());
    if (!picked)
        return;
    // Duplicates once per picked dimension; later cursor moves shift the same copy.
    if (!copy || source.get() != picked) {
        copy.reset(picked->duplicate());
        copy->setLayer(settings().getWritingLayer());
        source.set(picked);
    }
    follow(*copy, cursor);
    if (C_display *display = mainDisplay())
        copy->draw(display, 2);
}

void C_moved_text_feedback::follow(CDIMENSION &copy, C_point cursor)
{
    placeMovedText(copy, cursor);
}

void C_moved_line_feedback::follow(CDIMENSION &copy, C_point cursor)
{
    placeMovedLine(copy, cursor);
}
