#include "settings/auto_layer_table.h"

bool C_auto_layer_table::isInside(int row, int column)
{
    return row >= 0 && row < rows && column >= 0 && column < columns;
}

void C_auto_layer_table::clear()
{
    for (auto &row : cells)
        for (uint8_t &cell : row)
            cell = 0;
}

void C_auto_layer_table::setEntry(int row, int column, uint8_t layer)
{
    if (isInside(row, column))
        cells[row][column] = layer;
}

uint8_t C_auto_layer_table::getEntry(int row, int column) const
{
    return isInside(row, column) ? cells[row][column] : 0;
}

int C_auto_layer_table::layerFor(int lineType, int colour, int pen, bool byPen) const
{
    const int column = byPen ? pen - 1 : colour;
    return getEntry(lineType, column);
}
