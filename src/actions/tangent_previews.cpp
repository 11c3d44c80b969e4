/*
 * Previews a tangent from the picked arc to the cursor, keeping the last drawn segment in a
 * member.
 */
#include "actions/tangent_previews.h"

#include "inputs/feedbacks.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "elements/arc.h"

void C_tangent_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    C_geometric *element = C_tlist_iterator<C_geometric>(*data->getElementList()).next();
    C_point touch;
    // The type is tested before the cast, so an element of another kind never has its data read as
    // arc geometry.
    if (element && typeSetArcs.contains(element->type()) &&
        tangentTouchingPoint(*static_cast<const C_arc_geometry *>(element->getDataPoi()), cursor,
                             *data->getPoint(0), touch)) {
        tangent = {touch, cursor};
        drawSegment(tangent, currentPen());
    }
    markCollectedPoints(data);
}
