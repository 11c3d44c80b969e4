#pragma once

// The process-wide state of the settings floor back to its start (for tests): the pointer
// modifier, the named colours, the axonometric mode, the settings object, the catalogue and the
// folders.
void resetSettingsFloor();
