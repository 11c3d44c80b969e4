// The title-block drawing of the installation: the input is the drawing that choosing a sheet
// size places into the frame, placed twice on A4 with a filled title between, the second time
// on a sheet too small for it, then drawn and saved. Whatever the drawing holds, the frame comes
// (with the title block or without), the filled field keeps its text where the drawing has field
// 1, and the drawing can be saved.

#include "annotation/annotation_classes.h"
#include "annotation/field_text.h"
#include "controller/sheet_frame.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "dimension/dimension_classes.h"
#include "dimension/legacy_reader.h"
#include "elements/element_classes.h"
#include "fuzz_support.h"
#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

C_field_text *titleField(C_group &frame)
{
    return fieldTextsByNumber(frame, 2)[1];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::fs::create_directories(fuzz::runFolder() / "lib" / "schriftkopf");
    fuzz::fs::copy_file(TOLVIX_FUZZ_SOURCE_DIR "/lib/messages_qt",
                        fuzz::runFolder() / "lib" / "messages_qt");
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    registerGeometricElements();
    registerAnnotationElements();
    registerDimensionElements();
    setLegacyFileReader(readLegacyFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    fuzz::writeFile(fuzz::runFolder() / "lib" / "schriftkopf" / "schriftkopf.kvd", data, size);
    const fuzz::fs::path saved = fuzz::runFolder() / "sheet.kvd";

    resetSettings();
    auto database = std::make_unique<C_database>();
    setCurrentDatabase(database.get());
    C_group *frame = placeSheetFrame(*database, C_box(0, 0, 297, 210));
    if (!frame)
        fuzz::finding("an A4 sheet gets no frame");
    if (C_field_text *title = titleField(*frame))
        replaceFieldText(*title, "Welle\n");
    frame = placeSheetFrame(*database, C_box(0, 0, 30, 20));
    if (!frame)
        fuzz::finding("a small sheet gets no frame");
    C_field_text *title = titleField(*frame);
    if (title && title->getText() != "Welle\n")
        fuzz::finding("a new sheet size loses the filled title");
    fuzz::C_counting_display sheet = fuzz::sheetDisplay();
    database->getRootGroup()->draw(&sheet, 0);
    if (saveDrawing(saved.c_str(), T_output_mode::drawing, 1, 0) != 0)
        fuzz::finding("a drawing with its sheet frame cannot be saved");
    setCurrentDatabase(nullptr);
    database.reset();
    resetSettings();
    return 0;
}
