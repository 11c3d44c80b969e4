#pragma once

#include "drafting/drafting.h"
#include "annotation/annotation_classes.h"
#include "annotation/stroke_font.h"
#include "inputs/command_registry.h"
#include "controller/controller_functions.h"
#include "controller/system_function_registry.h"
#include "dimension/dimension_classes.h"
#include "elements/element_classes.h"
#include "exchange/file_commands.h"
#include "exchange/plot_files.h"
#ifdef TOLVIX_TESTS_LINK_MODULES
#include "modules/modules.h"
#endif
#ifdef TOLVIX_TESTS_LINK_UI
#include "ui/shell_functions.h"
#endif

// Fills the program's tables as its start does: the element classes, the devices' text drawer,
// the system functions (with the shell's own in the programs that link the shell) and the
// commands (with the modules' in the programs that link the modules). Calling it again changes
// nothing.
inline void registerProgramTables()
{
    registerGeometricElements();
    registerAnnotationElements();
    registerDimensionElements();
    installStrokeFonts();
    registerControllerSystemFunctions();
    registerFileCommands(systemFunctionRegistry());
#ifdef TOLVIX_TESTS_LINK_UI
    registerShellSystemFunctions(systemFunctionRegistry());
#endif
    registerPlotFileWriter();
    registerDrafting();
#ifdef TOLVIX_TESTS_LINK_MODULES
    registerModules();
#endif
}
