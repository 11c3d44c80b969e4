// The exchange file of the outside CAD system VELMAR: read whole, drawn as the rubber band at a
// point and turned, and inserted into a drawing, which is then saved. Whatever the file holds,
// reading and building stay bounded, a hatch takes only elements the file's records build, and
// the drawing with the symbol can be saved.

#include "annotation/annotation_classes.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "devices/display.h"
#include "elements/element_classes.h"
#include "modules/velmar/velmar_import.h"
#include "fuzz_support.h"
#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    registerGeometricElements();
    registerAnnotationElements();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    resetSettings();
    C_database database;
    setCurrentDatabase(&database);
    fuzz::C_counting_display display = fuzz::sheetDisplay();
    setMainDisplay(&display);
    C_velmar_import import;
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    import.parse(in);

    const C_point origin(50, 50);
    C_matrix rotation, translation;
    rotation.setRotationAbout(origin, std::numbers::pi / 3);
    translation.setTranslation(origin);
    const C_matrix m = rotation * translation;
    import.placeRecords(origin, nullptr);
    import.placeRecords(origin, &m);
    import.insert(origin, &m);
    saveDrawing((fuzz::runFolder() / "velmar.tsx").c_str(), T_output_mode::drawing, 0, 0);
    setMainDisplay(nullptr);
    setCurrentDatabase(nullptr);
    return 0;
}
