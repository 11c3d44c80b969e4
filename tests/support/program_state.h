#pragma once

#include "settings/settings_floor.h"
// A test program holds the state of the floors it links; tests/CMakeLists.txt says which.
#ifdef TOLVIX_TESTS_LINK_DEVICES
#include "devices/devices_floor.h"
#endif
#ifdef TOLVIX_TESTS_LINK_ELEMENTS
#include "elements/elements_floor.h"
#endif
#ifdef TOLVIX_TESTS_LINK_ANNOTATION
#include "annotation/annotation_floor.h"
#endif
#ifdef TOLVIX_TESTS_LINK_DIMENSION
#include "dimension/dimension_floor.h"
#endif
#ifdef TOLVIX_TESTS_LINK_CONTROLLER
#include "controller/controller_floor.h"
#endif

#include <filesystem>

// The drawing state the whole process shares: the settings object (with the coordinate rotation,
// the current attributes and every switch), the catalogue, the folders, the file names, the
// axonometric mode and plane, the grid, the main-menu-loaded flag, the options of the
// construction routines, the pointer modifier, where the named colours sit, the echo switches of
// the drawing surface, the switches and colours of plotting, the NC path, the loaded stroke
// fonts, the labels' display mode and the count of tight chained dimensions. A guard starts them
// anew and gives them back to their start when it goes, with the current folder it found, so a
// test that changes any of them leaves the next test in the same process the start the first one
// had.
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
    // Each linked floor from the top down, the settings last: the others may still read them
    // while they go.
    static void startAnew()
    {
#ifdef TOLVIX_TESTS_LINK_CONTROLLER
        resetControllerFloor();
#endif
#ifdef TOLVIX_TESTS_LINK_DIMENSION
        resetDimensionFloor();
#endif
#ifdef TOLVIX_TESTS_LINK_ANNOTATION
        resetAnnotationFloor();
#endif
#ifdef TOLVIX_TESTS_LINK_ELEMENTS
        resetElementsFloor();
#endif
#ifdef TOLVIX_TESTS_LINK_DEVICES
        resetDevicesFloor();
#endif
        resetSettingsFloor();
    }

    std::filesystem::path folder = std::filesystem::current_path();
};
