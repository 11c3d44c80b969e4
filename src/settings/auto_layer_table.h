#pragma once

#include <cstdint>

// The automatic layer table: the layer a new element goes to, chosen by its line type (the row)
// and by its pen or its colour (the column). A cell of 0 means "no automatic layer"; the layer
// commands fill the table from the user's configuration file, everything else only reads it.
class C_auto_layer_table
{
public:
    static constexpr int rows = 70;     // line types 0..69
    static constexpr int columns = 20;  // colours 0..19, or pens 1..20 as columns 0..19

    // Every cell back to 0.
    void clear();
    // A cell outside the table is ignored: the configuration file is checked by its reader.
    void setEntry(int row, int column, uint8_t layer);
    // 0 for a cell outside the table.
    uint8_t getEntry(int row, int column) const;

    // The layer for an element's line type and colour or pen: the column is pen - 1 when byPen
    // is set, else the colour. 0 means the element keeps its layer.
    int layerFor(int lineType, int colour, int pen, bool byPen) const;

private:
    static bool isInside(int row, int column);

    uint8_t cells[rows][columns] = {};
};
