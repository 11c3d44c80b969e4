#pragma once

#include "foundation/geometry_records.h"

#include <memory>
#include <string>
#include <vector>

class C_group;

// A table file: a text file whose lines are the rows and whose tab-separated fields are the
// cells. Several tabs in a row separate like one, and tabs at the ends of a line make no empty
// field. A row with fewer fields than the widest one gets empty cells at its end.
struct C_table_cells
{
    static constexpr int maxColumns = 100;
    static constexpr int maxCells = 6000;
    // Ample for 6000 rows of the longest line kept.
    static constexpr long long maxFileBytes = 16 * 1024 * 1024;

    std::vector<std::vector<std::string>> rows;   // each row holds one cell per column
    std::vector<int> widths;                       // per column: its longest field + 1 characters
};

enum class T_table_read
{
    read,
    cannotOpen,     // also anything that is no regular file: a device, a pipe, a folder
    // More than 100 columns, more than 6000 cells or more than 16 MB. A file of empty lines
    // counts one column, so that its rows are bounded too.
    tooLarge,
};

// Reads the table file in two passes: the first measures it against the limits, the second
// reads the cells (at most 2047 characters of a line). A file in UTF-8 comes in as the
// drawing's Windows-1252 text ('?' for a character it has not), so that a width counts
// characters; any other file is taken as Windows-1252, byte by byte.
T_table_read readTableFile(const char *path, C_table_cells &table);

// Fills every row up to the widest one with empty cells and sets each column's width to its
// longest field + 1 characters.
void evenRows(C_table_cells &table);

// How a table's texts are laid: one per row, its cells filled with blanks to their columns'
// widths, as a table file comes in; or one per cell that is not empty, at the cell's left edge,
// so that each field stays a text of its own wherever the table goes.
enum class T_table_texts
{
    perRow,
    perCell,
};

// The ruled table of the cells, from the text parameters given: the texts as asked, the
// vertical lines at each row's left edge and at every column's right end, and the line along
// each row's top; then the line along the bottom of the last row. Rows are twice the text
// height high and run down from y = 0; the lines have line type 0 and pen 1.
std::unique_ptr<C_group> buildTableGroup(const C_table_cells &table, const C_text_params &style,
                                         T_table_texts texts = T_table_texts::perRow);
