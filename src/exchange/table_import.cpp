// Table files into ruled tables placed in the drawing (file commands 85 and 86), and the
// drawing's name as a text to place (file command 94).

#include "exchange/table_import.h"

#include "annotation/text.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "foundation/streams.h"
#include "settings/cp1252.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace {

constexpr int messageCannotOpenTable = 1144;
constexpr int messageTableFile = 1145;
constexpr int messageTableTooLarge = 1146;
constexpr int dialogTable = 86;
constexpr int kindAnyFile = 3;
constexpr int kindTable = 7;
constexpr int placeTableCommand = 217;
constexpr int placeOnWriteLayerCommand = 61;

// The fields of a line: the runs between tabs.
std::vector<std::string> fieldsOf(const C_string &line)
{
    // A field is added only when it holds at least one character: "a", two tabs, "b" gives two
    // fields, not three. After the last field start goes one past the end, which ends the loop.
    std::vector<std::string> fields;
    const std::string text = line.c_str();
    size_t start = 0;
    while (start < text.size()) {
        const size_t tab = text.find('\t', start);
        const size_t end = tab == std::string::npos ? text.size() : tab;
        if (end > start)
            fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// The first pass: whether the file stays within the limits (it stops as soon as it does not),
// and whether it is written in UTF-8, as a text editor on Linux writes it.
T_table_read measure(const char *path, bool &utf8)
{
    // A device or a pipe would never end, or block the window until another program writes.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return T_table_read::cannotOpen;
    int status = 0;
    C_instream in(path, status);
    if (status != 0)
        return T_table_read::cannotOpen;
    // The length is checked before any line is read, so an oversized file costs no pass over its
    // text.
    if (in.fileLength() > C_table_cells::maxFileBytes)
        return T_table_read::tooLarge;
    long long lines = 0;
    size_t columns = 0;
    C_string line;
    utf8 = true;
    while (in.readLine(line, 1)) {
        ++lines;
        utf8 = utf8 && isUtf8(line.c_str());
        columns = std::max(columns, fieldsOf(line).size());
        const long long counted = static_cast<long long>(std::max<size_t>(columns, 1));
        if (columns > C_table_cells::maxColumns || counted * lines > C_table_cells::maxCells)
            return T_table_read::tooLarge;
    }
    return T_table_read::read;
}

// Pads each cell with blanks to its column's width: widths 4 and 6 with the cells "abc" and "de"
// give "abc", one blank, "de", four blanks. It needs the widths from evenRows: for a cell longer
// than its width the unsigned subtraction would wrap to a huge count.
std::string rowText(const std::vector<std::string> &row, const std::vector<int> &widths)
{
    std::string text;
    for (size_t column = 0; column < row.size(); ++column)
        text += row[column] + std::string(widths[column] - row[column].size(), ' ');
    return text;
}

// Adds a ruling line to the group. The line is created here and handed over by link; nothing here
// deletes it.
void addLine(C_group &group, const C_point &from, const C_point &to)
{
    auto *line = new CLINE(from, to);
    line->setLineType(0);
    line->setPen(1);
    line->link(&group);
}

// A one-line text of the row at the corner of its cell (its lower left), set in from the left.
void addText(C_group &group, const std::string &text, const C_point &corner, double rowHeight,
             C_text_params textStyle)
{
    textStyle.text = text.c_str();
    textStyle.position = corner + C_point(5 * textStyle.charAdvance, -rowHeight / 6);
    textStyle.lineCount = 1;
    // The record counts characters in 16 bits, while a padded row can be longer than any line of
    // the file: 20 columns of 2000 characters make 40000. The count then stops at 32767 instead of
    // wrapping to a negative number.
    textStyle.longestLine = static_cast<int16_t>(
        std::min<size_t>(textStyle.text.length(), std::numeric_limits<int16_t>::max()));
    (new C_text(textStyle))->link(&group);
}

// The row's texts, its vertical lines and the line along its top; corner is its lower left.
void addRow(C_group &group, const std::vector<std::string> &row, const C_table_cells &table,
            const std::vector<double> &columnWidths, double rowHeight, const C_point &corner,
            const C_text_params &textStyle, T_table_texts texts)
{
    // One text for the whole row, even when its cells are all blank; the other way leaves empty
    // cells without a text.
    if (texts == T_table_texts::perRow) {
        addText(group, rowText(row, table.widths), corner, rowHeight, textStyle);
    } else {
        C_point cell = corner;
        for (size_t column = 0; column < row.size(); ++column) {
            if (!row[column].empty())
                addText(group, row[column], cell, rowHeight, textStyle);
            // The cell moves on past an empty field too, so that the texts after it stay in their
            // own columns.
            cell = cell + C_point(columnWidths[column], 0);
        }
    }

    // Three columns give four vertical lines. After the loop lower stands at the row's right end,
    // which the line along the top then uses. The bottom is left to the next row's top line, or to
    // the last line of buildTableGroup.
    C_point lower = corner;
    addLine(group, lower, lower + C_point(0, rowHeight));
    for (const double width : columnWidths) {
        lower = lower + C_point(width, 0);
        addLine(group, lower, lower + C_point(0, rowHeight));
    }
    addLine(group, corner + C_point(0, rowHeight), lower + C_point(0, rowHeight));
}

// Editors on Windows begin a UTF-8 file with the byte-order mark; it is no character of the table.
const char *withoutByteOrderMark(const C_string &line)
{
    // The answer points into the line's own buffer, so it must be used before the next line is
    // read into it.
    const char *text = line.c_str();
    return std::strncmp(text, "\xEF\xBB\xBF", 3) == 0 ? text + 3 : text;
}

// Shows the message itself and answers 0, so that the command's result does not carry the message
// number.
int failed(int message)
{
    C_message(message).show();
    return 0;
}

} // namespace

// Works in two passes, because the widest row must be known before any row can be filled up. The
// rows "ab", "c" and "abcd" give two columns of widths 5 and 2, the second row getting an empty
// cell. The extra character keeps neighbouring fields apart in a row's text.
void evenRows(C_table_cells &table)
{
    size_t columns = 0;
    for (const auto &row : table.rows)
        columns = std::max(columns, row.size());
    table.widths.assign(columns, 1);
    for (auto &row : table.rows) {
        row.resize(columns);
        for (size_t column = 0; column < columns; ++column)
            table.widths[column] =
                std::max(table.widths[column], static_cast<int>(row[column].size()) + 1);
    }
}

// The cells are meant for use only after the answer read: the check at the end can answer tooLarge
// with the table already filled.
T_table_read readTableFile(const char *path, C_table_cells &table)
{
    table = C_table_cells();
    bool utf8 = false;
    if (const T_table_read measured = measure(path, utf8); measured != T_table_read::read)
        return measured;
    int status = 0;
    C_instream in(path, status);
    if (status != 0)
        return T_table_read::cannotOpen;
    C_string line;
    // The encoding comes from the first pass, since a single line that is not UTF-8, however late,
    // decides for the whole file. The limit on rows keeps this loop bounded even if the file is
    // being appended to.
    while (in.readLine(line, 1) && table.rows.size() < C_table_cells::maxCells)
        table.rows.push_back(fieldsOf(utf8 ? utf8ToCp1252(withoutByteOrderMark(line)) : line));
    evenRows(table);
    // The file may have grown between the passes.
    if (table.widths.size() > C_table_cells::maxColumns ||
        std::max<size_t>(table.widths.size(), 1) * table.rows.size() > C_table_cells::maxCells)
        return T_table_read::tooLarge;
    return T_table_read::read;
}

// Turns character counts into drawing widths by measuring a one-line block of each column's count
// in the given style, then lays the rows downwards. Widths from a table file fit the 16-bit count,
// since a line keeps at most 2047 characters.
std::unique_ptr<C_group> buildTableGroup(const C_table_cells &table, const C_text_params &style,
                                         T_table_texts texts)
{
    C_text_params measuring = style;
    measuring.lineAdvance = 1.0f;
    measuring.lineCount = 1;
    std::vector<double> columnWidths;
    for (const int characters : table.widths) {
        measuring.longestLine = static_cast<int16_t>(characters);
        columnWidths.push_back(static_cast<double>(measuring.blockWidth()));
    }
    const double rowHeight = 2.0 * style.height;
    C_text_params textStyle = style;
    textStyle.lineAdvance = 1.0f;

    auto group = std::make_unique<C_group>();
    // The corner is a row's lower left, so the first one lies a row height below 0. With a text
    // height of 3 the rows are 6 high and two rows have their corners at -6 and -12. The loop
    // leaves the corner at -18, so the bottom line adds one row height to come back to -12.
    C_point corner(0, -rowHeight);
    for (const auto &row : table.rows) {
        addRow(*group, row, table, columnWidths, rowHeight, corner, textStyle, texts);
        corner = corner - C_point(0, rowHeight);
    }
    double tableWidth = 0;
    for (const double width : columnWidths)
        tableWidth += width;
    addLine(*group, corner + C_point(0, rowHeight), corner + C_point(tableWidth, rowHeight));
    return group;
}

// Imports at once when askFileName answers goOn; any other answer goes back to the caller
// unchanged. The name is kept in tableFilePath, where importTable reads it.
int C_filecommands::startImportTable()
{
    const int kind = settings().getAutoExtension() ? kindTable : kindAnyFile;
    const int asked = askFileName(dialogTable, kind, messageTableFile, fileFolders().tableFilePath);
    return asked != goOn ? asked : importTable();
}

int C_filecommands::importTable()
{
    const C_string path = expandPath(fileFolders().tableFilePath.c_str());
    C_layer_table &layers = settings().getLayerTable();
    // Each way out after this must call restoreMergeMode, the failed read as well as the finished
    // table. The paste group is emptied before the read, so a failed import leaves no earlier one
    // waiting.
    layers.saveMergeModeKeep();
    pasteGroup.reset();
    C_table_cells table;
    const T_table_read read = readTableFile(path.c_str(), table);
    if (read != T_table_read::read) {
        layers.restoreMergeMode();
        return failed(read == T_table_read::cannotOpen ? messageCannotOpenTable
                                                       : messageTableTooLarge);
    }
    std::unique_ptr<C_group> built = buildTableGroup(table, *settings().getTextParams());
    layers.restoreMergeMode();
    return placeTable(std::move(built));
}

// Hands the table over to pasteGroup before the command starts, so that the command finds it
// there.
int C_filecommands::placeTable(std::unique_ptr<C_group> table)
{
    pasteGroup.reset(table.release());
    return startCommand(placeTableCommand);
}

// Without a quick-save name nothing starts and the paste group stays as it was. Otherwise the name
// becomes a one-line text in the current text parameters, its length limited to 16 bits as in
// addText.
int C_filecommands::placeDrawingName()
{
    const C_string &name = fileFolders().quickSaveName;
    if (name.length() == 0)
        return 0;
    pasteGroup.reset();
    C_text_params style = *settings().getTextParams();
    style.position = C_point(0, 0);
    style.text = name;
    style.lineCount = 1;
    style.longestLine = static_cast<int16_t>(
        std::min<size_t>(name.length(), std::numeric_limits<int16_t>::max()));
    pasteGroup.reset(new C_text(style));
    return startCommand(placeOnWriteLayerCommand);
}
