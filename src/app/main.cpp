// The program's entry and its composition root: it fills the program's tables with what each
// floor contributes, then the run builds the window, the drawing and the controller and goes.

#include "annotation/annotation_classes.h"
#include "dimension/dimension_classes.h"
#include "dimension/legacy_reader.h"
#include "annotation/stroke_font.h"
#include "drafting/drafting.h"
#include "controller/controller_functions.h"
#include "controller/system_function_registry.h"
#include "elements/element_classes.h"
#include "database/drawing_file.h"
#include "exchange/file_commands.h"
#include "exchange/plot_files.h"
#include "modules/modules.h"
#include "platform/huge_pages.h"
#include "platform/programs.h"
#include "surfaces/printer.h"
#include "ui/shell_functions.h"
#include "ui/startup.h"

int main(int argc, char **argv)
{
    // The first drawing's memory is made ready on another processor while the program starts.
    prepareFirstHugePage();
    // The element classes, so that drawings can be read.
    registerGeometricElements();
    registerAnnotationElements();
    registerDimensionElements();
    // Drawings of the old binary format.
    setLegacyFileReader(readLegacyFile);
    // The devices draw texts in the stroke fonts.
    installStrokeFonts();
    // The numbered system functions that menu entries and keys call, the defaults functions
    // among them.
    registerControllerSystemFunctions();
    // The converters installed beside the program (dxfout) are started by name.
    searchProgramsBesideThisOne();
    // The file commands, system function 13.
    registerFileCommands(systemFunctionRegistry());
    // The shell's own functions: the document viewer, 19, and the text-style table, 136.
    registerShellSystemFunctions(systemFunctionRegistry());
    // The plot file a save writes beside the drawing.
    registerPlotFileWriter();
    // The drafting families: the commands that system function 20 starts by number, and their
    // system functions.
    registerDrafting();
    // The modules' system functions and commands.
    registerModules();
    // The macro language lists the printers through Qt's print support.
    installPrinterListing();
    return runProgram(argc, argv);
}
