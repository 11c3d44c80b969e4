// The text-style file: the input is the user's "defaults/fontspec.cfg". It is read as the
// text-style command reads it; at most 20 styles come out, each name without a line break and
// every number finite and inside the range its editor takes.

#include "fuzz_support.h"
#include "ui/font_document.h"
#include "ui/font_spec.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

fuzz::fs::path fontSpecPath()
{
    return fuzz::runFolder() / "user" / "defaults" / "fontspec.cfg";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::fs::create_directories(fontSpecPath().parent_path());
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile(fontSpecPath(), data, size);
    const std::vector<C_text_params> styles = readFontSpecFile(fontSpecPath().c_str());
    if (styles.size() > size_t(fontSpecRows))
        fuzz::finding("more styles than the window has rows");
    for (const C_text_params &style : styles) {
        if (std::strpbrk(style.font.c_str(), "\r\n"))
            fuzz::finding("a name with a line break");
        const float values[5] = {style.height, style.widthFactor, style.slant, style.charAdvance,
                                 style.lineAdvance};
        for (int column = 1; column <= 5; ++column)
            if (!isInEditorRange(column, values[column - 1]))
                fuzz::finding("a number its editor would not take");
    }
    return 0;
}
