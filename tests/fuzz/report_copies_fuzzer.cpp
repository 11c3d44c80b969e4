// The reports of the user folder, "~koortab", "~stueckliste" and "~mengenstueckliste", which the
// user may edit before their spreadsheet copies are made again: any text gives a copy, and the
// copy is never longer than the report (but for the line end a last line without one gets),
// since it only drops and shortens what separates the fields.

#include "modules/reports/coordinate_table.h"
#include "drafting/groups_clipboard/group_functions.h"
#include "exchange/report_copies.h"
#include "modules/reports/parts_list.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

namespace {

uintmax_t sizeOf(const fuzz::fs::path &path)
{
    std::error_code missing;
    const uintmax_t size = fuzz::fs::file_size(path, missing);
    return missing ? 0 : size;
}

uintmax_t copySize(const char *report)
{
    return sizeOf(reportSpreadsheetPath(report).c_str());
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
    const fuzz::fs::path user = fuzz::runFolder() / "user";
    fuzz::writeFile(user / "koortab", data, size);
    fuzz::writeFile(user / "stueckliste", data, size);
    fuzz::writeFile(user / "mengenstueckliste", data, size);
    writeCoordinateSpreadsheet();
    writeSpreadsheetCopy("~stueckliste");
    const fuzz::fs::path quantityCopy = user / "mengen.txt";
    writeTabSeparatedCopy((user / "mengenstueckliste").c_str(), quantityCopy.c_str(),
                          T_blank_fields::keepOneBlank);
    if (copySize("~koortab") > size + 1 || copySize("~stueckliste") > size + 1 ||
        sizeOf(quantityCopy) > size + 1)
        fuzz::finding("a spreadsheet copy longer than its report");
    return 0;
}
