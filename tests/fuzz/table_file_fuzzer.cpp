// The table file the user hands the table import: read against its limits, then built into the
// ruled table. A table read keeps the limits, fills every row to the same columns with widths
// that hold each cell, and gives one text per row and (columns + 2) lines per row plus one.

#include "annotation/text.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/table_import.h"
#include "fuzz_support.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void checkCells(const C_table_cells &table)
{
    const size_t columns = table.widths.size();
    if (columns > C_table_cells::maxColumns ||
        std::max<size_t>(columns, 1) * table.rows.size() > C_table_cells::maxCells)
        fuzz::finding("a table read past its limits");
    for (const auto &row : table.rows) {
        if (row.size() != columns)
            fuzz::finding("a row has another number of cells than the table has columns");
        for (size_t column = 0; column < columns; ++column)
            if (table.widths[column] < static_cast<int>(row[column].size()) + 1)
                fuzz::finding("a column is narrower than a cell in it");
    }
}

void checkGroup(const C_table_cells &table, C_group &group)
{
    size_t texts = 0, lines = 0;
    C_group_iterator members(&group);
    while (C_geometric *member = members.next()) {
        texts += member->type() == C_text::typeCode;
        lines += member->type() == CLINE::typeCode;
    }
    const size_t rows = table.rows.size();
    if (texts != rows || lines != rows * (table.widths.size() + 2) + 1)
        fuzz::finding("the ruled table does not hold one text and its lines per row");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    const fuzz::fs::path input = fuzz::runFolder() / "table.txt";
    fuzz::writeFile(input, data, size);
    resetSettings();
    C_table_cells table;
    if (readTableFile(input.c_str(), table) != T_table_read::read)
        return 0;
    checkCells(table);
    checkGroup(table, *buildTableGroup(table, *settings().getTextParams()));
    return 0;
}
