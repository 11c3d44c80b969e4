// The punching program of a sheet: the input is opened as a drawing and the program of a window
// over its usual area is made, and again of a window round the whole drawing. Whatever the drawing
// holds (huge, infinite or NaN numbers, deep groups), the program is made in bounded time and
// ends with its outline's closing record.

#include "modules/punching/punch_program.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "drawing_reading.h"
#include "fuzz_support.h"
#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

void checkProgram(C_group *root, const C_box &window)
{
    const std::string program = punchProgramBody(root, window);
    if (program.rfind("-N\n", 0) != 0 || program.size() < 4 ||
        program.compare(program.size() - 4, 4, "END\n") != 0)
        fuzz::finding("a punching program does not run from its header to its closing record");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpDrawingReading();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    const fuzz::fs::path input = fuzz::runFolder() / "sheet.kvd";
    fuzz::writeFile(input, data, size);

    resetSettings();
    auto database = std::make_unique<C_database>();
    setCurrentDatabase(database.get());
    fuzz::C_counting_display sheet = fuzz::sheetDisplay();
    if (loadDrawing(input.c_str(), &sheet) == 0) {
        C_group *root = database->getRootGroup();
        checkProgram(root, C_box(0, 0, 100, 50));
        C_box whole;
        root->getBox(whole);
        if (!whole.isEmpty())
            checkProgram(root, whole);
    }
    setCurrentDatabase(nullptr);
    database.reset();
    resetSettings();
    return 0;
}
