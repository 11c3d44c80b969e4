#include "ui/shell_functions.h"

#include "controller/system_function_registry.h"
#include "ui/document_viewer.h"
#include "ui/font_spec.h"
#include "ui/layer_module.h"
#include "ui/menu_select.h"

namespace {

constexpr int menuSelectFunction = 3;
constexpr int documentViewerFunction = 19;
constexpr int layerFunction = 50;
constexpr int fontSpecFunction = 136;

} // namespace

void registerShellSystemFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(menuSelectFunction, makeSystemFunction<D_menu_select>);
    registry.registerFunction(documentViewerFunction, makeSystemFunction<D_document_viewer>);
    registry.registerFunction(layerFunction, makeSystemFunction<C_layer_module>);
    registry.registerFunction(fontSpecFunction, makeSystemFunction<D_font_spec>);
}
