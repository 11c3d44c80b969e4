#include "drafting/view_plot_info/plot_steps.h"

#include "inputs/step_points.h"
#include "controller/asm_data.h"
#include "controller/function_table.h"
#include "controller/plot_functions.h"
#include "exchange/file_commands.h"
#include "exchange/large_format_plot.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

// The file kind of the selector for each area kind.
constexpr short fileKindOf(int areaKind)
{
    constexpr short kinds[] = {9, 11, 12, 14};
    return kinds[areaKind - 1];
}

} // namespace

short A_plot_window::DoIt(C_asm_data *data, C_point, int)
{
    D_plot_file plot(nullptr);
    return static_cast<short>(plot.executeWithBox(0, windowOf(data)));
}

short A_large_plot_window::DoIt(C_asm_data *data, C_point, int)
{
    D_large_format_plot plot(nullptr);
    return static_cast<short>(plot.executeWithBox(D_large_format_plot::sendDrawing, windowOf(data)));
}

template <int areaKind> short A_export_window<areaKind>::DoIt(C_asm_data *data, C_point, int)
{
    C_filecommands *files = fileCommands();
    if (!files)
        return 0;
    // The area goes out once, to its own file: the saves after it write what they wrote before,
    // under the drawing's names.
    const C_output_mode_scope keptMode(settings().getOutputMode());
    files->rasterOutput().setExportArea(windowOf(data), areaKind);
    const C_string file = files->selectAreaFile(fileKindOf(areaKind));
    const int result = file.length() > 0 ? files->writePicture(file) : 0;
    // The window goes with this output, also when it was cancelled, so that the next output
    // shows the whole drawing.
    files->rasterOutput().setExportArea(C_box(0, 0, 0, 0), 0);
    // The output says why it wrote nothing, as the output of the whole drawing does.
    if (result > 1)
        C_message(messageOfResult(result)).show();
    return 0;
}

template class A_export_window<1>;
template class A_export_window<2>;
template class A_export_window<3>;
template class A_export_window<4>;
