// The result file of the section-property program, "~Modul_out.math", read with the labels of the
// program's own catalogue in both layouts: any text gives at most one output line for each line
// the window counts, a status of 0 or 593, and no point marker in the spreadsheet layout.

#include "modules/math/math_module.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void check(const C_math_results &results, T_result_layout layout)
{
    if (results.lines.size() > static_cast<size_t>(results.windowLines))
        fuzz::finding("more result lines than window lines");
    if (results.status != 0 && results.status != 593)
        fuzz::finding("a status other than 0 or 593");
    if (layout == T_result_layout::spreadsheet && !results.markers.empty())
        fuzz::finding("a point marker from the spreadsheet layout");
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
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    for (T_result_layout layout : {T_result_layout::report, T_result_layout::spreadsheet}) {
        const double unitFactor = size % 2 ? 0.001 : 1.0;
        check(convertMathResults(input, layout, unitFactor, static_cast<int>(size % 128), 1e300,
                                 C_point(1e300, -1e300)),
              layout);
    }
    return 0;
}
