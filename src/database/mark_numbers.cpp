/*
 * Shares one set of mark numbers; the reset leaves the balloon numbers alone.
 */
#include "database/mark_numbers.h"

#include "settings/settings.h"

C_mark_numbers &markNumbers()
{
    static C_mark_numbers numbers;
    return numbers;
}

void resetMarkNumbersForNewDrawing()
{
    C_mark_numbers &n = markNumbers();
    n.nextCoordTableNumber = 1;
    n.savedNextNumbers.fill(1);
    // Only the low 16 bits count: 0x10000 gives 0.
    n.currentCoordTableNumber = (settings().getSeveralCoordTables() & 0xffff) != 0 ? 1 : 0;
}
