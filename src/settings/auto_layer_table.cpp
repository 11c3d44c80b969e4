/*
 * Reads the text of a layer configuration into a table of line type against pen or colour, answers
 * lookups in it and writes it out as plain numbers. readAutoLayerConfig cuts the text into lines
 * once and passes over them four times: for whole columns, whole rows, single entries and the
 * column kind. The order of the first three passes lets the narrower setting win, wherever it
 * stands in the text. The field helpers answer -1 or 0 for what is out of range, and the passes
 * skip such lines.
 */
#include "settings/auto_layer_table.h"

#include "foundation/strings.h"

#include <vector>

namespace {

constexpr std::string_view anyValue = "egal";
constexpr int lastLineType = 61;
constexpr int lastLayer = 254;

// The lines of the text without their line ends (LF, CR LF).
std::vector<std::string_view> textLines(std::string_view text)
{
    // The views point into the caller's text and hold no copy, so they are good only while that
    // text lives.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        // A line end was found, so end + 1 is at most the length of the text. A line end at the
        // very end leaves nothing over and gives no extra empty line: "a\r\n\nb\n" gives "a", ""
        // and "b".
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The first three TAB-separated fields; missing ones are empty.
struct C_config_fields
{
    std::string first, second, third;
};

// Takes the field off the front of line, so that the next call goes on behind the TAB. After the
// last field line is empty and further calls give empty fields: "7\tegal" gives "7", "egal" and
// "".
std::string nextField(std::string_view &line)
{
    const size_t tab = line.find('\t');
    std::string field(line.substr(0, tab));
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return field;
}

C_config_fields fieldsOf(std::string_view line)
{
    C_config_fields fields;
    fields.first = nextField(line);
    fields.second = nextField(line);
    fields.third = nextField(line);
    return fields;
}

int numberOf(const std::string &field)
{
    return strtolInt(field.c_str(), 10);
}

bool startsWith(std::string_view line, std::string_view start)
{
    // substr cuts the count to the length of the line, so a line shorter than start compares
    // unequal without a length test.
    return line.substr(0, start.size()) == start;
}

// The row of a line type field: 1 to 61, or 0 when it is written with a leading '0'; -1 else.
int lineTypeRow(const std::string &field)
{
    const int value = numberOf(field);
    // The test for '0' matters only for the value 0: a field that reads as 0 but does not start
    // with '0' gives -1, and so cannot overwrite row 0.
    if ((value >= 1 || startsWith(field, "0")) && value >= 0 && value <= lastLineType)
        return value;
    return -1;
}

// The column index of a field 1 to 20; -1 else.
int columnIndex(const std::string &field)
{
    const int value = numberOf(field);
    return value >= 1 && value <= C_auto_layer_table::columns ? value - 1 : -1;
}

// The layer 1 to 254 of a field; 0 else.
int layerOf(const std::string &field)
{
    const int value = numberOf(field);
    return value >= 1 && value <= lastLayer ? value : 0;
}

int readColumnKind(const std::vector<std::string_view> &lines)
{
    for (std::string_view line : lines) {
        if (startsWith(line, "Stift"))
            return 1;
        if (startsWith(line, "Farbe"))
            return 0;
    }
    return -1;
}

void readWholeColumns(const std::vector<std::string_view> &lines, C_auto_layer_table &table)
{
    for (std::string_view line : lines) {
        if (!startsWith(line, anyValue))
            continue;
        const C_config_fields fields = fieldsOf(line);
        const int column = columnIndex(fields.second);
        const int layer = layerOf(fields.third);
        if (column < 0 || layer == 0)
            continue;
        // Sets all 70 rows, also 62 to 69, which lineTypeRow cannot give.
        for (int row = 0; row < C_auto_layer_table::rows; ++row)
            table.setEntry(row, column, static_cast<uint8_t>(layer));
    }
}

void readWholeRows(const std::vector<std::string_view> &lines, C_auto_layer_table &table)
{
    for (std::string_view line : lines) {
        if (startsWith(line, "#") || startsWith(line, anyValue))
            continue;
        const C_config_fields fields = fieldsOf(line);
        const int row = lineTypeRow(fields.first);
        const int layer = layerOf(fields.third);
        if (row < 0 || fields.second != anyValue || layer == 0)
            continue;
        for (int column = 0; column < C_auto_layer_table::columns; ++column)
            table.setEntry(row, column, static_cast<uint8_t>(layer));
    }
}

void readSingleEntries(const std::vector<std::string_view> &lines, C_auto_layer_table &table)
{
    for (std::string_view line : lines) {
        // The word anywhere in the line rules it out here, even behind the third field.
        if (startsWith(line, "#") || line.find(anyValue) != std::string_view::npos)
            continue;
        const C_config_fields fields = fieldsOf(line);
        const int row = lineTypeRow(fields.first);
        const int column = columnIndex(fields.second);
        const int layer = layerOf(fields.third);
        if (row >= 0 && column >= 0 && layer != 0)
            table.setEntry(row, column, static_cast<uint8_t>(layer));
    }
}

} // namespace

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
    // Pens count from 1, colours from 0. Pen 0 gives column -1, which getEntry answers with 0, the
    // same as an empty cell.
    const int column = byPen ? pen - 1 : colour;
    return getEntry(lineType, column);
}

int readAutoLayerConfig(std::string_view text, C_auto_layer_table &table)
{
    const std::vector<std::string_view> lines = textLines(text);
    readWholeColumns(lines, table);
    readWholeRows(lines, table);
    readSingleEntries(lines, table);
    return readColumnKind(lines);
}

std::string autoLayerExchangeText(const C_auto_layer_table &table)
{
    std::string text;
    for (int row = 0; row < C_auto_layer_table::rows; ++row) {
        for (int column = 0; column < C_auto_layer_table::columns; ++column) {
            // The blank goes before an entry, not after it, so no line ends in one.
            if (column > 0)
                text += ' ';
            text += std::to_string(table.getEntry(row, column));
        }
        text += '\n';
    }
    return text;
}
