/*
 * Binds a cursor position to an axis direction; the rotated coordinate system is asked first and
 * so wins over the axonometric mode.
 */
#include "actions/line_previews.h"

#include "foundation/axonometry.h"
#include "foundation/numeric.h"
#include "foundation/settings.h"

C_point axisSnapped(const C_point &base, const C_point &cursor)
{
    if (settings().isCoordRotated())
        return projectOnRightAngle(base, cursor, settings().getCoordRotation());
    if (axonometry().getMode())
        return axonometry().snapToAxis(base, cursor);
    return cursor;
}
