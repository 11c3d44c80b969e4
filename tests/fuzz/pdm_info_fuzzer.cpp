// The PDM information file that the PDM client leaves for a drawing: the input is the file of the
// drawing "plate.kvd", read into a drawing whose title block has a field text for every field
// the keys name. Every field keeps a text the drawing can hold (ending in its line break, or
// empty) and a sound box.

#include "modules/pdm/pdm_info.h"
#include "annotation/field_text.h"
#include "database/database.h"
#include "database/group.h"
#include "fuzz_support.h"
#include "settings/file_folders.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr const char *prefixes[] = {"text", "ind", "change", "date", "nam"};

// A field text for each of the names text1 to text9, ind1 to ind9 and so on.
void addTitleBlock(C_database &database)
{
    for (const char *prefix : prefixes)
        for (int n = 1; n <= 9; ++n) {
            C_text_params params;
            params.position = C_point(10.0 * n, 300.0 - 10.0 * n);
            params.text = (prefix + std::to_string(n) + "\n").c_str();
            params.countLines();
            database.add(new C_field_text(C_text(params)));
        }
}

void checkFields(C_database &database)
{
    C_group_iterator members(database.getRootGroup());
    while (C_geometric *member = members.next()) {
        auto *field = static_cast<C_field_text *>(member);
        const C_string &text = field->getText();
        if (text.length() > 0 && text.c_str()[text.length() - 1] != '\n')
            fuzz::finding("a field text without its closing line break");
        if (field->isInvalid())
            fuzz::finding("a field text the drawing would not save");
    }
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
    const fuzz::fs::path drawing = fuzz::runFolder() / "plate.kvd";
    const fuzz::fs::path info = fuzz::runFolder() / ".wsm" / ".info" / "plate.kvd.pdminfo";
    fuzz::fs::create_directories(info.parent_path());
    fuzz::writeFile(info, data, size);
    fileFolders().drawingPath = drawing.c_str();
    C_database database;
    setCurrentDatabase(&database);
    addTitleBlock(database);
    D_pdm_info().execute(0, "");
    checkFields(database);
    setCurrentDatabase(nullptr);
    return 0;
}
