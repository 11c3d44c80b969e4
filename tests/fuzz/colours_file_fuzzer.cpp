// The colours file: the input is the user's "defaults/tolvix_colors.cfg". It is read as the
// top-level window reads it; the tables stay within what a colour number can name and every
// colour a role or table holds is a colour.

#include "fuzz_support.h"
#include "settings/palette.h"
#include "ui/colours_file.h"

#include <cstddef>
#include <cstdint>

namespace {

fuzz::fs::path coloursPath()
{
    return fuzz::runFolder() / "user" / "defaults" / "tolvix_colors.cfg";
}

void checkValid(const QColor &colour, const char *what)
{
    if (!colour.isValid())
        fuzz::finding(what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::fs::create_directories(coloursPath().parent_path());
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile(coloursPath(), data, size);
    const C_window_colours colours = loadWindowColours(coloursPath().c_str());
    const int n = colours.fileScreenColourCount;
    if (n < 0 || n > maxScreenColours || colours.screenColours.size() != size_t(n) + 19)
        fuzz::finding("a screen colour table of a size a colour number cannot name");
    if (colours.fillColours.empty() || colours.fillColours.size() > size_t(maxFillColours) + 1)
        fuzz::finding("a fill colour table of a size a colour number cannot name");
    if (namedColours().alist1 != n || namedColours().passiv != n + 2)
        fuzz::finding("the list colours are not where the table has them");
    for (const QColor &colour : colours.screenColours)
        checkValid(colour, "an invalid screen colour");
    for (const QColor &colour : colours.fillColours)
        checkValid(colour, "an invalid fill colour");
    checkValid(colours.roles.background, "an invalid background");
    checkValid(colours.roles.foreground, "an invalid foreground");
    for (int i = 0; i < C_menu_colours::count; ++i)
        if (colours.menuColours.isDefined(i))
            checkValid(colours.menuColours.colour(i), "an invalid menu colour");
    return 0;
}
