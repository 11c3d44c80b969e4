#pragma once

#include "settings/axonometry.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/palette.h"
#include "settings/paths.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"
// A test program holds the state of the floors it links; tests/CMakeLists.txt says which.
#ifdef TOLVIX_TESTS_LINK_DEVICES
#include "devices/display.h"
#include "devices/hpgl2_plotter.h"
#include "devices/nctop_list.h"
#include "devices/plot_colours.h"
#include "devices/surface_state.h"
#endif
#ifdef TOLVIX_TESTS_LINK_ANNOTATION
#include "annotation/stroke_font.h"
#endif
#ifdef TOLVIX_TESTS_LINK_CONTROLLER
#include "controller/grid.h"
#include "controller/window_functions.h"
#include "elements/construct_helper.h"
#endif

#include <filesystem>

// The drawing state the whole process shares: the settings object (with the coordinate rotation,
// the current attributes and every switch), the catalogue, the folders, the file names, the
// axonometric mode and plane, the grid, the main-menu-loaded flag, the options of the
// construction routines, the pointer modifier, where the named colours sit, the echo switches of
// the drawing surface, the switches and colours of plotting, the NC path and the loaded stroke
// fonts. A guard starts them anew and gives them back to their start when it goes, with the
// current folder it found, so a test that changes any of them leaves the next test in the same
// process the start the first one had.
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
#ifdef TOLVIX_TESTS_LINK_CONTROLLER
        resetGrid();
        mainMenuLoaded = 0;
        resetConstructHelper();
#endif
        resetPointerModifier();
#ifdef TOLVIX_TESTS_LINK_ANNOTATION
        resetStrokeFonts();
#endif
#ifdef TOLVIX_TESTS_LINK_DEVICES
        resetSurfaceState();
        setHpgl2Mode(0);
        setExportPenMapping(false);
        clearExportPens();
        resetPlotColours();
        resetNctopList();
#endif
        resetNamedColours();
        resetAxonometry();
        resetSettings();
        resetCatalogue();
        resetFolders();
        resetFileFolders();
    }

    std::filesystem::path folder = std::filesystem::current_path();
};
