#pragma once

#include "controller/grid.h"
#include "devices/surface_state.h"
#include "settings/axonometry.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <filesystem>

// The drawing state the whole process shares: the settings object (with the coordinate rotation,
// the current attributes and every switch), the catalogue, the folders, the axonometric mode and
// plane, the grid, the pointer modifier and the echo switches of the drawing surface. A guard
// starts them anew and gives them back to their start when it goes, with the current folder it
// found, so a test that changes any of them leaves the next test in the same process the start
// the first one had.
class ProgramStateGuard
{
public:
    ProgramStateGuard() { startAnew(); }
    ~ProgramStateGuard()
    {
        startAnew();
        std::filesystem::current_path(folder);
    }
    ProgramStateGuard(const ProgramStateGuard &) = delete;
    ProgramStateGuard &operator=(const ProgramStateGuard &) = delete;

private:
    // The settings last: the others may still read them while they go.
    static void startAnew()
    {
        resetGrid();
        resetPointerModifier();
        resetSurfaceState();
        resetAxonometry();
        resetSettings();
        resetCatalogue();
        resetFolders();
    }

    std::filesystem::path folder = std::filesystem::current_path();
};
