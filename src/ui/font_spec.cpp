#include "ui/font_spec.h"

#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "ui/font_document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char fontSpecFile[] = "fontspec.cfg";
constexpr int numberFields = 5;
constexpr int messageNotWritten = 251;
constexpr int messageNameRefused = 1471;
constexpr char blanks[] = " \t";

// The blank-separated fields of the line, in order.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t at = line.find_first_not_of(blanks);
    while (at != std::string_view::npos) {
        const size_t end = std::min(line.find_first_of(blanks, at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(blanks, end);
    }
    return fields;
}

// Whether the field is a number as a whole; infinite, NaN and overflowing numbers count, so
// that they stay in their place among the numbers. value is NaN unless it is finite.
bool readNumber(std::string_view field, double &value)
{
    value = NAN;
    double number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (end != field.data() + field.size())
        return false;
    if (error == std::errc())
        value = number;
    return error == std::errc() || error == std::errc::result_out_of_range;
}

// Stores a sound number into the field of its column; false when it is not sound.
bool storeNumber(C_text_params &style, int column, double value)
{
    if (!std::isfinite(value) || !isInEditorRange(column, value))
        return false;
    float *fields[numberFields] = {&style.height, &style.widthFactor, &style.slant,
                                   &style.charAdvance, &style.lineAdvance};
    *fields[column - 1] = static_cast<float>(value);
    return true;
}

C_string fontSpecLine(const C_font_spec_row &row)
{
    const std::string name(trimmed(row.name.c_str()));
    char numbers[5 * 32];
    std::snprintf(numbers, sizeof numbers, " %.2f %.2f %.2f %.2f %.2f", row.values[0],
                  row.values[1], row.values[2], row.values[3], row.values[4]);
    return C_string(name.c_str()) + numbers;
}

C_font_spec_row rowOf(const C_font_document &window, int fromList, int index)
{
    C_font_spec_row row{window.fontName(fromList, index), {}};
    for (int column = 1; column <= numberFields; ++column)
        row.values[column - 1] = window.value(fromList, index, column);
    return row;
}

// The settings' text style with the chosen row's name and numbers; the slant in radians.
C_text_params chosenStyle(const C_font_spec_row &row, double slantToRadians)
{
    C_text_params style = *settings().getTextParams();
    style.font = row.name;
    style.height = static_cast<float>(row.values[0]);
    style.widthFactor = static_cast<float>(row.values[1]);
    style.slant = static_cast<float>(row.values[2] * slantToRadians);
    style.charAdvance = static_cast<float>(row.values[3]);
    style.lineAdvance = static_cast<float>(row.values[4]);
    return style;
}

// The marked row, or else the current style, becomes the settings' text style; false when its
// name would not read back, and the settings stay as they were.
bool takeChosenStyle(const C_font_document &window)
{
    const int marked = window.markedRow();
    const bool fromList = marked != C_font_document::noMarkedRow;
    const C_font_spec_row row = rowOf(window, fromList, fromList ? marked : 0);
    if (!fontNameReadsBack(row.name))
        return false;
    settings().setTextParams(chosenStyle(row, fromList ? 1.0 / angleUnitsPerRadian() : 1.0));
    return true;
}

} // namespace

C_text_params fontSpecRecord(const C_string &line)
{
    const std::string_view text = line.c_str();
    const std::vector<std::string_view> fields = fieldsOf(text);
    C_text_params style;
    if (fields.empty()) {
        style.font = "";
        return style;
    }
    // The first field always belongs to the name.
    size_t first = fields.size();
    double number = 0;
    while (first > 1 && fields.size() - first < numberFields &&
           readNumber(fields[first - 1], number))
        --first;
    const size_t nameEnd = first < fields.size() ? size_t(fields[first].data() - text.data())
                                                 : text.size();
    style.font = std::string(trimmed(text.substr(0, nameEnd))).c_str();
    for (size_t field = first; field < fields.size(); ++field) {
        readNumber(fields[field], number);
        if (!storeNumber(style, int(field - first) + 1, number))
            break;
    }
    return style;
}

std::vector<C_text_params> readFontSpecFile(const char *path)
{
    std::vector<C_text_params> records;
    int status = 0;
    C_instream in(path, status);
    if (status != 0)
        return records;
    C_string line;
    // A lone carriage return ends a line too, so that no name holds one.
    while (records.size() < size_t(fontSpecRows) && in.readLine(line, 1))
        records.push_back(fontSpecRecord(line));
    return records;
}

bool fontNameReadsBack(const C_string &name)
{
    const std::string_view text = name.c_str();
    return !trimmed(text).empty() && text.find_first_of("\r\n") == std::string_view::npos;
}

bool writeFontSpecFile(const C_string &path, const std::vector<C_font_spec_row> &rows)
{
    bool allTaken = true;
    const T_save_result written = saveReplacing(path.c_str(), [&rows, &allTaken](C_outstream &out) {
        for (const C_font_spec_row &row : rows) {
            if (row.name.length() == 0)
                continue;
            if (!fontNameReadsBack(row.name))
                allTaken = false;
            else
                out.writeLine(fontSpecLine(row).c_str(), 0);
        }
        return true;
    });
    if (written != T_save_result::saved)
        C_message(2, path.c_str(), 2, ":\n", 1, messageNotWritten, 0).showLong();
    return allTaken;
}

int D_font_spec::execute(int, const char *)
{
    const C_string path = userDefaultsFile(fontSpecFile);
    const std::vector<C_text_params> records = readFontSpecFile(path.c_str());
    C_font_document window(300, 80);
    for (size_t row = 0; row < records.size(); ++row)
        window.readRow(short(row), records[row]);
    if (window.exec() != 1)
        return 0;
    std::vector<C_font_spec_row> rows;
    for (int row = 0; row < fontSpecRows; ++row)
        rows.push_back(rowOf(window, 1, row));
    const bool styleTaken = takeChosenStyle(window);
    if (!writeFontSpecFile(path, rows) || !styleTaken)
        C_message(messageNameRefused).show();
    return 0;
}
