#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Fills the table from the text of the user's configuration file "linestyle_layer.cfg": lines
// of TAB-separated fields, '#' at the start a comment. The first line beginning with "Stift"
// or "Farbe" tells whether the columns are pens (answers 1) or colours (0); -1 when there is
// none. Then, each kind overriding the one before and later lines earlier ones:
//   "egal" <column> <layer>      the column (1 to 20) of every line type,
//   <line type> "egal" <layer>   every column of the line type (0 to 61),
//   <line type> <column> <layer> the one entry;
// the layer 1 to 254. A line type is a number from 1, or 0 written as such. A line with a value
// out of range changes nothing. The table is not cleared first.
int readAutoLayerConfig(std::string_view text, C_auto_layer_table &table);

// The table as the exchange file gives it to other programs: one line per line type, its 20
// entries separated by blanks.
std::string autoLayerExchangeText(const C_auto_layer_table &table);
