// The line-type library: the input is the library file of line type 4 (file "1"), placed in the
// user's own library folder, which is searched first. Lines and arcs of a few sizes are drawn in
// it on the sheet, with the pen's attributes and with the line type's own ones.

#include "elements/line_types.h"
#include "foundation/geometry_records.h"
#include "fuzz_support.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <numbers>

namespace {

constexpr int fuzzedLineType = 4;

fuzz::fs::path libraryFile()
{
    return fuzz::runFolder() / "user" / "lib" / "linestyles" / "1";
}

// The line types are kept by path until the file's size or time changes; every input gets a
// time of its own, so it is read anew even when the clock has not moved.
void markAsChanged(const fuzz::fs::path &file)
{
    static time_t generation = 0;
    const struct timespec times[2] = {{++generation, 0}, {generation, 0}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::fs::create_directories(libraryFile().parent_path());
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    fuzz::writeFile(libraryFile(), data, size);
    markAsChanged(libraryFile());

    const C_line_geometry lines[] = {
        {{10, 10}, {10.4, 10.2}},    // shorter than most periods
        {{10, 280}, {410, 20}},      // across the sheet
        {{-500, 100}, {900, 100}},   // beyond the window at both ends
    };
    const C_arc_geometry arcs[] = {
        {{100, 100}, 0.3, 1.0, 2.0},
        {{210, 150}, 120.0, 0.5, -2 * std::numbers::pi},
        {{210, -400}, 600.0, 1.2, 0.7},
    };
    C_pen_record pen;
    pen.colour = 7;
    pen.lineType = fuzzedLineType;
    pen.pen = 2;
    pen.layer = 1;
    fuzz::C_counting_display sheet = fuzz::sheetDisplay();
    for (bool ownColors : {false, true}) {
        for (const C_line_geometry &line : lines)
            if (!drawLineTypeLine(sheet, line, pen, ownColors, 0))
                return 0;
        for (const C_arc_geometry &arc : arcs)
            drawLineTypeArc(sheet, arc, pen, ownColors, 0);
    }
    return 0;
}
