// The plotter configuration: the input is the installation's library file "config". Every
// numbered plotter and hardcopy device is looked up; a value is one word, and the plot type it
// names keeps at most its first three letters as the plot file's extension.

#include "devices/plotter_config.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::installErrorHook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile(fuzz::runFolder() / "lib" / "config", data, size);
    for (short number : {1, 2, 5, 10, 0, -1}) {
        for (const C_string &value :
             {C_plotter_config::getPlotterConfig(number), C_plotter_config::getHardcopyConfig(number)}) {
            if (std::strpbrk(value.c_str(), " \t\r\n"))
                fuzz::finding("a configured value holds a blank or a line end");
            const C_plot_type type = plotTypeOf(value);
            if (type.extension.length() > 3 ||
                std::strncmp(value.c_str(), type.extension.c_str(), type.extension.length()) != 0)
                fuzz::finding("the extension is not the beginning of the plot type");
            if (type.device != C_plot_type::none && type.extension.length() == 0)
                fuzz::finding("a device without an extension");
        }
    }
    return 0;
}
