// The stroke-font reader: the input is the font file "fuzzed" in the user's own font folder,
// which is searched first. A loaded font draws two texts on the sheet, one solid and one dashed
// (stroke by stroke), and writes one as line records.

#include "annotation/stroke_font.h"
#include "database/address_map.h"
#include "foundation/geometry_records.h"
#include "foundation/streams.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

namespace {

fuzz::fs::path fontFile()
{
    return fuzz::runFolder() / "user" / "font" / "fuzzed";
}

// Every character code once, on two lines, slanted and turned; the record claims more lines
// than the text holds.
C_text_params everyCharacter()
{
    C_text_params text;
    std::string characters;
    for (int code = 1; code < 256; ++code)
        characters += code == '\n' ? ' ' : char(code);
    characters.insert(128, 1, '\n');
    text.position = C_point(20, 100);
    text.angle = 0.3;
    text.slant = 0.2f;
    text.height = 3.5f;
    text.text = characters.c_str();
    text.countLines();
    text.lineCount = 40;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::fs::create_directories(fontFile().parent_path());
    // A character the fuzzed font lacks is told once, in a message of the catalogue.
    fuzz::fs::copy_file(fuzz::fs::path(TOLVIX_FUZZ_SOURCE_DIR) / "lib" / "messages_qt",
                        fuzz::runFolder() / "lib" / "messages_qt");
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    fuzz::writeFile(fontFile(), data, size);
    const C_stroke_font font("fuzzed", nullptr);
    if (font.isLoaded() == 0)
        return 0;
    const C_text_params text = everyCharacter();
    fuzz::C_counting_display sheet = fuzz::sheetDisplay();
    font.drawText(text, sheet, C_pen_record{7, 0, 1, 1}, 0);
    font.drawText(text, sheet, C_pen_record{7, 2, 1, 1}, 0);
    // Line records are written within a save's numbering of the elements.
    C_save_ids_scope ids;
    int status = -1;
    C_outstream out((fuzz::runFolder() / "text.rec").c_str(), status);
    if (status == 0)
        font.storeText(text, out, C_attributes{});
    return 0;
}
