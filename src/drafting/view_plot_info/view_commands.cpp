#include "drafting/view_plot_info/view_commands.h"

#include "inputs/coord_entry.h"
#include "inputs/feedbacks.h"
#include "inputs/point_input.h"
#include "inputs/special_inputs.h"
#include "drafting/view_plot_info/view_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "controller/window_functions.h"
#include "devices/display.h"

namespace {

constexpr int windowDrawingArea = 0;
constexpr int windowPrevious = 1;

constexpr C_state_row zoomWindowStates[] = {
    {1, 1, catalogueMessage<138>, checkOf<C_coord_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<139>, checkOf<C_coord_input>, feedbackOf<C_rubber_rect_feedback>,
     handlerOf<A_zoom_window>},
};

constexpr C_state_row zoomWindowInViewStates[] = {
    {1, 1, catalogueMessage<138>, checkOf<C_coord_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<139>, checkOf<C_coord_input>, feedbackOf<C_rubber_rect_feedback>,
     noHandler},
    {0, 0, catalogueMessage<567>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_zoom_window_in_view>},
};

constexpr C_state_row panStates[] = {
    {0, 0, catalogueMessage<502>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_pan_canvas>},
};

constexpr C_state_row panViewStates[] = {
    {1, 1, catalogueMessage<502>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<570>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_pan_view>},
};

// One point, given in the view to change.
template <int prompt, class Step>
constexpr C_state_row viewPointStates[] = {
    {0, 0, catalogueMessage<prompt>, checkOf<C_point_only_input>, noFeedback, handlerOf<Step>},
};

// Two corners of the window to show, then the upper-left and the lower-right corner of the
// view's rectangle on the canvas, by mouse button only, the pointer showing the corner sought.
constexpr C_state_row detailViewStates[] = {
    {1, 1, catalogueMessage<554>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<555>, checkOf<C_point_only_input>, feedbackOf<C_rubber_rect_feedback>,
     noHandler},
    {3, 3, catalogueMessage<556>, checkOf<C_button_point_input>,
     feedbackOf<C_upper_left_cursor_feedback>, noHandler},
    {0, 0, catalogueMessage<557>, checkOf<C_button_point_input>,
     feedbackOf<C_lower_right_cursor_feedback>, handlerOf<A_open_detail_view>},
};

// A point places the second display; 'd' asks for the name of another display.
constexpr C_state_row secondDisplayStates[] = {
    {0, 0, catalogueMessage<811>, checkOf<C_display_name_input>, noFeedback,
     handlerOf<A_start_second_display>},
};

constexpr C_command_table zoomWindowCommand{suspendsRunning, zoomWindowStates};
constexpr C_command_table zoomWindowInViewCommand{suspendsRunning, zoomWindowInViewStates};
constexpr C_command_table panCommand{suspendsRunning, panStates};
constexpr C_command_table panViewCommand{suspendsRunning, panViewStates};
constexpr C_command_table previousInViewCommand{suspendsRunning,
                                                viewPointStates<569, A_zoom_previous>};
constexpr C_command_table drawingAreaInViewCommand{suspendsRunning,
                                                   viewPointStates<568, A_zoom_drawing_area>};
constexpr C_command_table extentsCommand{suspendsRunning, viewPointStates<567, A_zoom_extents>};
constexpr C_command_table fullSizeCommand{suspendsRunning,
                                          viewPointStates<567, A_zoom_full_size>};
// A command left before its step leaves no busy cursor behind.
constexpr C_command_table detailViewCommand{suspendsRunning, detailViewStates, nullptr,
                                            giveUpBusy};
constexpr C_command_table secondDisplayCommand{suspendsRunning, secondDisplayStates,
                                               showUpperLeftBusy, giveUpBusy};

bool viewsOpen()
{
    C_display *canvas = mainDisplay();
    return canvas && hasFurtherViews(*canvas);
}

// The canvas-alone form while no further view is open, else the form that asks for the view.
template <const C_command_table &alone, const C_command_table &inViews> c_asm *buildByViews()
{
    return viewsOpen() ? buildCommand<inViews>() : buildCommand<alone>();
}

// Without further views the canvas changes at once through the window function, and no command
// starts.
template <int code, const C_command_table &inViews> c_asm *buildWindowOrCommand()
{
    if (viewsOpen())
        return buildCommand<inViews>();
    D_window window;
    window.execute(code, "arg");
    return nullptr;
}

} // namespace

void registerViewCommands(C_command_registry &registry)
{
    registry.registerCommand(12, buildByViews<zoomWindowCommand, zoomWindowInViewCommand>);
    registry.registerCommand(100, buildByViews<panCommand, panViewCommand>);
    registry.registerCommand(78, buildWindowOrCommand<windowPrevious, previousInViewCommand>);
    registry.registerCommand(79, buildWindowOrCommand<windowDrawingArea, drawingAreaInViewCommand>);
    registry.registerCommand(205, buildCommand<extentsCommand>);
    registry.registerCommand(264, buildCommand<fullSizeCommand>);
    registry.registerCommand(32, buildCommand<detailViewCommand>);
    registry.registerCommand(62, buildCommand<secondDisplayCommand>);
}
