// The message catalogue and the help texts: the input is the installation's "messages_qt" and
// two of its help files. Every entry is taken, composed into longer messages, shown and asked,
// and used where the settings put catalogue texts into their own (the scale field, the names of
// the default layers).

#include "fuzz_support.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int catalogueSize = 2000;
// Help tables by position: "help_10" (410 entries) and "help_others" (150).
constexpr struct
{
    int index;
    const char *file;
    int capacity;
} helpFiles[] = {{0, "help_10", 410}, {31, "help_others", 150}};

// Reads every byte of a text the way the shell's widgets would.
size_t touch(const char *text)
{
    return text ? std::strlen(text) : 0;
}

// Where the lengths go, so that the reads are not left out.
volatile size_t textBytes = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    const fuzz::fs::path lib = fuzz::runFolder() / "lib";
    fuzz::writeFile(lib / "messages_qt", data, size);
    for (const auto &help : helpFiles)
        fuzz::writeFile(lib / help.file, data, size);
    resetCatalogue();
    resetSettings();

    size_t total = 0;
    for (int n = 0; n < catalogueSize; ++n) {
        const C_message message(n);
        total += touch(message.getText());
        message.showPrompt();
        message.show();
    }
    for (int n : {0, 93, 374, 939, 1093, 1999}) {
        const C_message composed(1, n, 2, " / ", 1, (n + 1) % catalogueSize, 0);
        total += touch(composed.getText());
        C_string answer("1.5");
        composed.askText(answer);
        double value = 2.0;
        composed.askDouble(value);
    }
    for (const auto &help : helpFiles)
        for (int n = -1; n <= help.capacity; ++n)
            total += touch(C_help_msg(help.index, n).getText());

    C_defaults &defaults = settings();
    defaults.setScale(2.0);
    defaults.setScale(0.25);
    C_layer_table &layers = defaults.getLayerTable();
    layers.setDimensionLayer(5);
    layers.setTextLayer(6);
    layers.setHatchLayer(7);
    layers.setFourthDefaultLayer(8);
    layers.setDimensionLayer(9);
    total += touch(layers.getName(5).c_str()) + touch(layers.getName(9).c_str());

    resetSettings();
    resetCatalogue();
    textBytes = total;
    return 0;
}
