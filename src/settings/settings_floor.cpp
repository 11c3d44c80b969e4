/*
 * Calls one reset function for each piece of global settings state, in a fixed order, and keeps no
 * state of its own.
 */
#include "settings/settings_floor.h"

#include "settings/axonometry.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/palette.h"
#include "settings/paths.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

void resetSettingsFloor()
{
    resetPointerModifier();
    resetNamedColours();
    resetAxonometry();
    resetSettings();
    resetCatalogue();
    resetFolders();
    resetFileFolders();
}
