// The pattern drawing of the pattern fill: the input is loaded as the pattern through system
// function 88 and laid over a selected square, the fill is drawn and the drawing saved; a second
// fill reuses the pattern. Whatever the pattern holds, the tiling stays bounded and the drawing
// with its fills can be saved.

#include "inputs/pattern_fill.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/line.h"
#include "foundation/system_function.h"
#include "drawing_reading.h"
#include "fuzz_support.h"
#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr int patternFillFunction = 88;

C_system_function *patternFill()
{
    static std::array<C_system_function_entry, systemFunctionCount> functions = [] {
        C_system_function_registry registry;
        registerPatternFill(registry);
        return registry.build(nullptr);
    }();
    return functions[patternFillFunction].function;
}

void selectSquare(C_database &database)
{
    const C_point corners[] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    for (int i = 0; i < 4; ++i) {
        auto *side = new CLINE(corners[i], corners[(i + 1) % 4]);
        database.add(side);
        database.addToTmpList(side);
    }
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
    const fuzz::fs::path input = fuzz::runFolder() / "pattern.kvd";
    const fuzz::fs::path saved = fuzz::runFolder() / "filled.kvd";
    fuzz::writeFile(input, data, size);

    resetSettings();
    auto database = std::make_unique<C_database>();
    setCurrentDatabase(database.get());
    selectSquare(*database);
    const int answer = patternFill()->execute(1, input.c_str());
    if (answer != 0 && answer != 709)
        fuzz::finding("a pattern load answers neither a fill nor a missing pattern");
    if (answer == 0) {
        selectSquare(*database);
        if (patternFill()->execute(0, "") != 0)
            fuzz::finding("a loaded pattern does not serve a second fill");
        fuzz::C_counting_display sheet = fuzz::sheetDisplay();
        database->getRootGroup()->draw(&sheet, 0);
        if (saveDrawing(saved.c_str(), T_output_mode::drawing, 1, 0) != 0)
            fuzz::finding("a drawing with a pattern fill cannot be saved");
    }
    resetPatternGroup();
    setCurrentDatabase(nullptr);
    database.reset();
    resetSettings();
    return 0;
}
