#pragma once

#include "controller/asm_data.h"
#include "foundation/geometry.h"

// The points a step reads from its input data.

// The latest point taken, or the cursor when none was taken yet.
inline C_point latestPoint(C_asm_data *data, const C_point &cursor)
{
    return data->getPointCount() > 0 ? *data->getPoint(0) : cursor;
}

// The window spanned by the two latest points.
inline C_box windowOf(C_asm_data *data)
{
    return C_box(*data->getPoint(1), *data->getPoint(0));
}
