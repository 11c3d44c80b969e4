#include "drafting/splines/spline_commands.h"

#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "drafting/splines/spline_previews.h"
#include "drafting/splines/spline_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

// 118: the first point is only taken; each further one shows the polygon to the cursor.
constexpr C_state_row openSplineStates[] = {
    {1, 0, catalogueMessage<576>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {1, 0, catalogueMessage<576>, checkOf<C_point_origin_input>,
     feedbackOf<C_spline_polygon_feedback>, handlerOf<A_create_open_spline>},
};

// 120: the same, closed.
constexpr C_state_row closedSplineStates[] = {
    {1, 0, catalogueMessage<576>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {1, 0, catalogueMessage<576>, checkOf<C_point_origin_input>,
     feedbackOf<C_spline_polygon_feedback>, handlerOf<A_create_closed_spline>},
};

// 119: the control point, its new place, then its tangent.
constexpr C_state_row movePointStates[] = {
    {1, 0, catalogueMessage<583>, checkOf<C_pick_spline>, noFeedback,
     handlerOf<A_pick_spline_point>},
    {2, 0, catalogueMessage<584>, checkOf<C_point_origin_input>, feedbackOf<C_spline_feedback>,
     handlerOf<A_drag_spline_point>},
    {0, 0, catalogueMessage<577>, checkOf<C_point_only_input>, feedbackOf<C_spline_feedback>,
     handlerOf<A_modify_spline>},
};

// 130: a pick inside a segment inserts at once; beyond an end the new end is placed as in 119.
constexpr C_state_row insertPointStates[] = {
    {1, 0, catalogueMessage<580>, checkOf<C_pick_spline>, noFeedback,
     handlerOf<A_insert_spline_point>},
    {2, 0, catalogueMessage<584>, checkOf<C_point_origin_input>, feedbackOf<C_spline_feedback>,
     handlerOf<A_drag_spline_point>},
    {0, 0, catalogueMessage<577>, checkOf<C_point_only_input>, feedbackOf<C_spline_feedback>,
     handlerOf<A_modify_spline>},
};

// 116: each pick deletes the nearest control point.
constexpr C_state_row deletePointStates[] = {
    {0, 0, catalogueMessage<581>, checkOf<C_pick_spline>, noFeedback,
     handlerOf<A_delete_spline_point>},
};

// 121: each picked spline gets its tangents anew.
constexpr C_state_row interpolateStates[] = {
    {0, 0, catalogueMessage<582>, checkOf<C_pick_spline>, noFeedback,
     handlerOf<A_interpolate_spline>},
};

constexpr C_command_table openSplineCommand{replacesRunning, openSplineStates};
constexpr C_command_table closedSplineCommand{replacesRunning, closedSplineStates};
constexpr C_command_table movePointCommand{replacesRunning, movePointStates};
constexpr C_command_table insertPointCommand{replacesRunning, insertPointStates};
constexpr C_command_table deletePointCommand{replacesRunning, deletePointStates};
constexpr C_command_table interpolateCommand{replacesRunning, interpolateStates};

} // namespace

void registerSplineCommands(C_command_registry &registry)
{
    registry.registerCommand(116, buildCommand<deletePointCommand>);
    registry.registerCommand(118, buildCommand<openSplineCommand>);
    registry.registerCommand(119, buildCommand<movePointCommand>);
    registry.registerCommand(120, buildCommand<closedSplineCommand>);
    registry.registerCommand(121, buildCommand<interpolateCommand>);
    registry.registerCommand(130, buildCommand<insertPointCommand>);
}
