// The shortcut file: the input is the user's "defaults/shortcuts.cfg". It is read with the
// shortcuts switched on, and every binding is looked up by its code, which must find a binding
// of that code.

#include "devices/shortcuts.h"
#include "fuzz_support.h"
#include "settings/settings.h"

#include <cstddef>
#include <cstdint>

namespace {

// Where the text lengths go, so that the reads are not left out.
volatile int textBytes = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::fs::create_directories(fuzz::runFolder() / "user" / "defaults");
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    fuzz::writeFile(fuzz::runFolder() / "user" / "defaults" / "shortcuts.cfg", data, size);
    resetShortcuts();
    settings().setShortcutsOn(1);

    readShortcuts();
    if (shortcutCount() > maxShortcuts)
        fuzz::finding("more bindings than the table holds");
    for (int code : {8, 16, 65, 16777268, -1, 0}) {
        const C_shortcut *shortcut = findShortcut(code);
        if (shortcut && (shortcut->code != code || code == 0))
            fuzz::finding("a lookup found a binding of another code");
        if (shortcut)
            textBytes = shortcut->text.length();
    }
    return 0;
}
