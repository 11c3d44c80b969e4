#include "controller/settings_functions.h"

#include "controller/system_function_registry.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

constexpr int messageSaveDefaults = 258;
constexpr int messageWriteFailed = 822;

C_system_function *makeSaveDefaults(C_function_table *controller)
{
    return new D_save_defaults(controller);
}

} // namespace

int D_save_defaults::execute(int, const char *)
{
    if (!C_message(messageSaveDefaults).askYesNo())
        return 0;
    return settings().writeFile() ? 0 : messageWriteFailed;
}

void registerSettingsFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(8, makeSaveDefaults);
}
