/*
 * Draws the turned outline of the current text style's block at the cursor and keeps its four
 * corners for getCorners. When startPreview refuses, the corners of the last outline stay.
 */
#include "drafting/texts/text_previews.h"

#include "inputs/feedbacks.h"
#include "settings/settings.h"

void C_text_box_feedback::feedback(C_asm_data *, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_text_params params = *settings().getTextParams();
    const double w = static_cast<double>(params.blockWidth());
    const double h = static_cast<double>(params.blockHeight());
    const double angle =
        settings().isCoordRotated() ? settings().getCoordRotation() : params.angle;
    C_matrix m;
    m.setRotationTranslation(angle, cursor);
    if (settings().getCentredPlacement())
        corners = {m.transform({-w / 2, -h / 2}), m.transform({-w / 2, h / 2}),
                   m.transform({w / 2, -h / 2}), m.transform({w / 2, h / 2})};
    else
        corners = {cursor, m.transform({0, h}), m.transform({w, 0}), m.transform({w, h})};
    // The corners are stored side by side, left pair first, so the outline runs a, b, d, c; the
    // order a, b, c, d would draw both diagonals.
    const auto &[a, b, c, d] = corners;
    drawEchoPolyline({a, b, d, c, a});
}
