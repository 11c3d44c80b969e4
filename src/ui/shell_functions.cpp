#include "ui/shell_functions.h"

#include "controller/system_function_registry.h"
#include "ui/document_viewer.h"
#include "ui/font_spec.h"
#include "ui/menu_select.h"
#include "ui/program_functions.h"

namespace {

constexpr int menuSelectFunction = 3;
constexpr int fontEditorFunction = 11;
constexpr int mainFrameFlagFunction = 12;
constexpr int menuEditorFunction = 14;
constexpr int shellCommandFunction = 18;
constexpr int documentViewerFunction = 19;
constexpr int cursorFunction = 51;
constexpr int lineStyleFileFunction = 118;
constexpr int fontSpecFunction = 136;

} // namespace

void registerShellSystemFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(menuSelectFunction, makeSystemFunction<D_menu_select>);
    registry.registerFunction(fontEditorFunction, makeSystemFunction<D_font_editor>);
    registry.registerFunction(mainFrameFlagFunction, makeSystemFunction<D_main_frame_flag>);
    registry.registerFunction(menuEditorFunction, makeSystemFunction<D_menu_editor>);
    registry.registerFunction(shellCommandFunction, makeSystemFunction<D_system>);
    registry.registerFunction(documentViewerFunction, makeSystemFunction<D_document_viewer>);
    registry.registerFunction(cursorFunction, makeSystemFunction<D_cursor>);
    registry.registerFunction(lineStyleFileFunction, makeSystemFunction<D_line_style_file>);
    registry.registerFunction(fontSpecFunction, makeSystemFunction<D_font_spec>);
}
