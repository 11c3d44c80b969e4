#include "controller/settings_functions.h"

#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "devices/plot_colours.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

constexpr int messageSaveDefaults = 258;
constexpr int messageWriteFailed = 822;
constexpr int messageReloadDefaults = 259;
constexpr int sheetFormatFunction = 6;
constexpr int sheetFormatShowAll = 10000;
constexpr int messageFillColour = 721;
constexpr int messageNoSuchFillColour = 722;
constexpr int messageNoFunction = 49;

} // namespace

// A failed write answers its message instead of 0: the user must learn that the defaults were
// not kept.
int D_save_defaults::execute(int, const char *)
{
    if (!C_message(messageSaveDefaults).askYesNo())
        return 0;
    return settings().writeFile() ? 0 : messageWriteFailed;
}

int D_reload_defaults::execute(int, const char *text)
{
    if (!C_message(messageReloadDefaults).askYesNo())
        return 0;
    // The angle unit is not kept in the file, so its status field stays as it is.
    C_defaults &d = settings();
    d.readFile();
    d.setScale(d.getScale());
    d.setDrawingArea(*d.getDrawingArea());
    const int result = getContext()->call(sheetFormatFunction, sheetFormatShowAll, text);
    // The call has shown its message already; answering it again would show it twice.
    return result > 1 ? 1 : result;
}

int D_fill_color::execute(int code, const char *)
{
    if (code != 0)
        return messageNoFunction;
    C_defaults &d = settings();
    int colour = d.getFillColor();
    if (C_message(messageFillColour).askInt(colour) != 1)
        return 0;
    const int count = static_cast<int>(plotColours().fillColours.size());
    if (colour < 0 || colour >= count) {
        C_message(messageNoSuchFillColour).show();
        return 0;
    }
    d.setFillColor(colour);
    return 0;
}

void registerSettingsFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(8, makeSystemFunction<D_save_defaults>);
    registry.registerFunction(9, makeSystemFunction<D_reload_defaults>);
    registry.registerFunction(92, makeSystemFunction<D_fill_color>);
}
