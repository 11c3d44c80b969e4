// The menu file: the input is a menu file of the user's menu folder. It is read as the menu
// panels read it, in both layouts, as a page of its own and as a hidden state page; whatever it
// holds, the entries kept stay within the sizes a panel can show, and a failed read keeps none.

#include "fuzz_support.h"
#include "ui/menu_file.h"

#include <cstddef>
#include <cstdint>

namespace {

fuzz::fs::path menuPath()
{
    return fuzz::runFolder() / "user" / "menu" / "fuzzed";
}

void checkEntries(const C_menu_contents &contents, bool additional)
{
    if (contents.entries.size() > size_t(maxMenuEntries))
        fuzz::finding("more entries than the header may announce");
    for (const C_menu_line &line : contents.entries) {
        const char letter = line.kind.c_str()[0];
        if (letter != 'T' && letter != 'G' && letter != 'R' && letter != 'r')
            fuzz::finding("an entry of no known kind was kept");
        if (additional && letter != 'G' && letter != 'R')
            fuzz::finding("a state page kept an entry that sets no state");
        const C_cell &cell = line.cell;
        if (cell.width < 1 || cell.width > maxIconSide || cell.height < 1 ||
            cell.height > maxIconSide || cell.x < 0 || cell.x > maxCellPosition || cell.y < 0 ||
            cell.y > maxCellPosition)
            fuzz::finding("a cell beyond the sizes of a panel was kept");
        const size_t words = size_t(cell.height) * size_t((cell.width + 15) / 16);
        if (line.icon.size() > words)
            fuzz::finding("more icon words than the icon has");
        if (line.kind.length() > 19 || line.label.length() > 99 || line.text.length() > 99)
            fuzz::finding("a field longer than its size was kept");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::fs::create_directories(menuPath().parent_path());
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile(menuPath(), data, size);
    std::string bytes;
    if (!readMenuFile(menuPath().c_str(), bytes))
        return 0;
    for (bool left : {false, true}) {
        for (bool additional : {false, true}) {
            C_menu_contents contents;
            const int result = parseMenu(bytes, left, additional, contents);
            if (result != 0 && result != 42 && result != 43)
                fuzz::finding("a result other than 0, 42 and 43");
            if (result != 0 && !contents.entries.empty())
                fuzz::finding("a failed read kept entries");
            checkEntries(contents, additional);
        }
    }
    return 0;
}
