/*
 * Ties the numbers of the shell's system functions to the classes that carry them out. The
 * registry gets a number and a factory for each class; the factories are only handed over here,
 * not called. A new function needs a constant, its header and a registration line.
 */
#include "ui/shell_functions.h"

#include "controller/system_function_registry.h"
#include "ui/digitizer_function.h"
#include "ui/document_viewer.h"
#include "ui/font_spec.h"
#include "ui/layer_module.h"
#include "ui/menu_select.h"
#include "ui/program_functions.h"
#include "ui/title_block_editing.h"

namespace {

// The numbers must be distinct to tell the functions apart. The comments in menu_select.h and
// program_functions.h repeat those of their classes, so a change here has to be made there too.
constexpr int menuSelectFunction = 3;
constexpr int fontEditorFunction = 11;
constexpr int mainFrameFlagFunction = 12;
constexpr int menuEditorFunction = 14;
constexpr int shellCommandFunction = 18;
constexpr int documentViewerFunction = 19;
constexpr int layerFunction = 50;
constexpr int screwMenuFunction = 56;
constexpr int cursorFunction = 51;
constexpr int digitizerFunction = 63;
constexpr int lineStyleFileFunction = 118;
constexpr int titleBlockDialogFunction = 130;
constexpr int customerTitleBlockFunction = 134;
constexpr int fontSpecFunction = 136;

} // namespace

// The registry is only filled here and stays the caller's.
void registerShellSystemFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(menuSelectFunction, makeSystemFunction<D_menu_select>);
    registry.registerFunction(fontEditorFunction, makeSystemFunction<D_font_editor>);
    registry.registerFunction(mainFrameFlagFunction, makeSystemFunction<D_main_frame_flag>);
    registry.registerFunction(menuEditorFunction, makeSystemFunction<D_menu_editor>);
    registry.registerFunction(shellCommandFunction, makeSystemFunction<D_system>);
    registry.registerFunction(documentViewerFunction, makeSystemFunction<D_document_viewer>);
    registry.registerFunction(layerFunction, makeSystemFunction<C_layer_module>);
    registry.registerFunction(screwMenuFunction, makeSystemFunction<D_screw_menu>);
    registry.registerFunction(cursorFunction, makeSystemFunction<D_cursor>);
    registry.registerFunction(digitizerFunction, makeSystemFunction<D_digitizer>);
    registry.registerFunction(lineStyleFileFunction, makeSystemFunction<D_line_style_file>);
    registry.registerFunction(titleBlockDialogFunction, makeSystemFunction<D_title_block_dialog>);
    // Separate from function 130: this number has a title-block class of its own.
    registry.registerFunction(customerTitleBlockFunction,
                              makeSystemFunction<D_title_block_dialog_DXR>);
    registry.registerFunction(fontSpecFunction, makeSystemFunction<D_font_spec>);
}
