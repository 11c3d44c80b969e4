/*
 * Turns a report into text that a spreadsheet can split into columns, and hands reports to outside
 * programs. The copy is made line by line and stops at the first failed write. Opening makes no
 * copy, so the one at reportSpreadsheetPath must have been written beforehand.
 */
#include "exchange/report_copies.h"

#include "exchange/outside_programs.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cstring>
#include <string>

namespace {

constexpr int messageCopyFailed = 1097;

// A report field without its trailing blanks.
std::string trimmedField(std::string field, T_blank_fields blanks)
{
    // An empty field must be caught before resize(1), which would append a null character to it;
    // on a field of blanks resize(1) keeps the first.
    const size_t last = field.find_last_not_of(' ');
    if (last != std::string::npos)
        field.erase(last + 1);
    else if (blanks == T_blank_fields::emptied || field.empty())
        field.clear();
    else
        field.resize(1);
    return field;
}

// The fields of a report line between " | " separators, joined by tabs.
std::string tabSeparatedLine(const std::string &line, T_blank_fields blanks)
{
    std::string joined;
    size_t start = 0;
    while (true) {
        const size_t separator = line.find(" | ", start);
        // In "12 | M8" the separator is at 2 and the next field starts at 5. For the last field
        // the separator is npos, and substr cuts the huge count at the line's end.
        joined += trimmedField(line.substr(start, separator - start), blanks);
        if (separator == std::string::npos)
            return joined;
        joined += '\t';
        start = separator + 3;
    }
}

} // namespace

void writeTabSeparatedCopy(const char *reportPath, const char *copyPath, T_blank_fields blanks)
{
    int readStatus = 0;
    C_instream in(reportPath, readStatus);
    int writeStatus = 0;
    C_outstream out(copyPath, writeStatus);
    bool written = writeStatus == 0;
    C_string line;
    while (written && readStatus == 0 && in.readLine(line, 1)) {
        if (!std::strstr(line.c_str(), "---"))
            written = out.writeLine(tabSeparatedLine(line.c_str(), blanks).c_str(), 0) != 0;
    }
    // Buffered text may fail to reach the disk only at the flush, so its result counts too.
    if (!written || !out.flush())
        C_message(messageCopyFailed).show();
}

C_string reportSpreadsheetPath(const char *name)
{
    const char *extension = settings().getOfficeExtensionMode() == 1 ? ".xlsx" : ".xls";
    return expandPath(name) + extension;
}

void openReport(const char *name)
{
    // Only the low 16 bits decide: 0x10000 counts as off.
    if ((settings().getCoordTableInSpreadsheet() & 0xFFFF) != 0)
        openSpreadsheet(name);
    else
        startOutsideProgram(T_outside_program::textEditor, expandPath(name).c_str());
}

void openSpreadsheet(const char *name)
{
    startOutsideProgram(T_outside_program::spreadsheet, reportSpreadsheetPath(name).c_str());
}
