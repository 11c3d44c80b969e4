#include "ui/shell_functions.h"

#include "controller/system_function_registry.h"
#include "ui/document_viewer.h"
#include "ui/font_spec.h"
#include "ui/menu_select.h"
#include "ui/title_block_editing.h"

namespace {

constexpr int menuSelectFunction = 3;
constexpr int documentViewerFunction = 19;
constexpr int titleBlockDialogFunction = 130;
constexpr int customerTitleBlockFunction = 134;
constexpr int fontSpecFunction = 136;

} // namespace

void registerShellSystemFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(menuSelectFunction, makeSystemFunction<D_menu_select>);
    registry.registerFunction(documentViewerFunction, makeSystemFunction<D_document_viewer>);
    registry.registerFunction(titleBlockDialogFunction, makeSystemFunction<D_title_block_dialog>);
    registry.registerFunction(customerTitleBlockFunction,
                              makeSystemFunction<D_title_block_dialog_DXR>);
    registry.registerFunction(fontSpecFunction, makeSystemFunction<D_font_spec>);
}
