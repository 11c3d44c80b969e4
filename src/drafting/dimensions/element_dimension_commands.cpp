#include "drafting/dimensions/element_dimension_commands.h"

#include "drafting/dimensions/dimension_checks.h"
#include "drafting/dimensions/element_dimension_previews.h"
#include "drafting/dimensions/element_dimension_steps.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

// 40: a line, arc, circle or ellipse; a full circle or an ellipse may ask where the dimension
// line goes; the text position completes the dimension.
constexpr C_state_row elementDimensionStates[] = {
    {2, 1, catalogueMessage<89>, checkOf<C_pick_curve>, noFeedback,
     handlerOf<A_choose_element_dimension>},
    {2, 2, catalogueMessage<98>, checkOf<C_point_only_input>,
     feedbackOf<C_element_dimension_line_feedback>, noHandler},
    {0, 0, catalogueMessage<90>, checkOf<C_point_only_input>,
     feedbackOf<C_element_dimension_text_feedback>, handlerOf<A_create_element_dimension>},
};

// 104: two lines (the first one flashes), the position of the arc and of the text.
constexpr C_state_row lineAngleStates[] = {
    {1, 0, catalogueMessage<190>, checkOf<C_pick_line>, noFeedback, handlerOf<A_flash_element>},
    {2, 0, catalogueMessage<99>, checkOf<C_pick_line>, noFeedback,
     handlerOf<A_check_lines_intersect>},
    {3, 3, catalogueMessage<195>, checkOf<C_point_only_input>,
     feedbackOf<C_angle_dimension_line_feedback>, noHandler},
    {0, 0, catalogueMessage<90>, checkOf<C_point_only_input>,
     feedbackOf<C_angle_dimension_text_feedback>, handlerOf<A_create_angle_dimension>},
};

// 54: an arc goes straight to the text position; a line asks for the second line and the
// position of the arc first.
constexpr C_state_row arcAngleStates[] = {
    {1, 3, catalogueMessage<190>, checkOf<C_pick_line_arc>, noFeedback,
     handlerOf<A_keep_picked_arc>},
    {2, 0, catalogueMessage<99>, checkOf<C_pick_line>, noFeedback,
     handlerOf<A_check_lines_intersect>},
    {3, 3, catalogueMessage<195>, checkOf<C_point_only_input>,
     feedbackOf<C_line_angle_dim_feedback>, noHandler},
    {0, 0, catalogueMessage<90>, checkOf<C_point_only_input>,
     feedbackOf<C_line_angle_dim_text_feedback>, handlerOf<A_create_arc_angle_dimension>},
};

// 96: first point (twice under a horizontal or vertical style), second point, third point, and
// the text position unless texts are centred.
constexpr C_state_row threePointLinearStates[] = {
    {2, 1, catalogueMessage<96>, checkOf<C_snap_point_input>, noFeedback,
     handlerOf<A_check_three_point_style>},
    {2, 2, catalogueMessage<97>, checkOf<C_point_only_input>,
     feedbackOf<C_second_point_feedback>, noHandler},
    {3, 0, catalogueMessage<90>, checkOf<C_point_only_input>,
     feedbackOf<C_three_point_linear_feedback>, handlerOf<A_create_three_point_linear>},
    {0, 0, catalogueMessage<90>, checkOf<C_point_only_input>,
     feedbackOf<C_three_point_linear_text_feedback>, handlerOf<A_place_three_point_linear>},
};

// 97: as 96, but the second point is always asked.
constexpr C_state_row threePointAngleStates[] = {
    {1, 1, catalogueMessage<96>, checkOf<C_snap_point_input>, noFeedback,
     handlerOf<A_check_three_point_style>},
    {2, 2, catalogueMessage<97>, checkOf<C_point_only_input>,
     feedbackOf<C_second_point_feedback>, noHandler},
    {3, 0, catalogueMessage<90>, checkOf<C_point_only_input>,
     feedbackOf<C_three_point_angle_feedback>, handlerOf<A_create_three_point_angle>},
    {0, 0, catalogueMessage<90>, checkOf<C_point_only_input>,
     feedbackOf<C_three_point_angle_text_feedback>, handlerOf<A_place_three_point_angle>},
};

// 287: the vertex, a point on each leg, the text position; every further point adds an angle
// from the same vertex and first leg.
constexpr C_state_row drivingAngleStates[] = {
    {1, 1, catalogueMessage<1140>, checkOf<C_snap_point_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<1141>, checkOf<C_snap_point_input>, noFeedback, noHandler},
    {3, 0, catalogueMessage<1142>, checkOf<C_snap_point_input>, noFeedback, noHandler},
    {4, 0, catalogueMessage<90>, checkOf<C_point_only_input>,
     feedbackOf<C_driving_angle_feedback>, handlerOf<A_create_driving_angle_dimension>},
    {4, 4, catalogueMessage<1142>, checkOf<C_snap_point_input>, noFeedback,
     handlerOf<A_append_driving_angle_dimension>},
};

// 288: a driving angle dimension, then every snapped point adds one more to its vertex.
constexpr C_state_row moreDrivingAngleStates[] = {
    {1, 0, catalogueMessage<1143>, checkOf<C_pick_driving_dimension>, noFeedback, noHandler},
    {1, 1, catalogueMessage<1142>, checkOf<C_snap_point_input>, noFeedback,
     handlerOf<A_append_driving_angle_dimension>},
};

// 290: the snapped point, then the text position.
constexpr C_state_row coordinateStates[] = {
    {1, 0, catalogueMessage<1156>, checkOf<C_snap_point_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<1157>, checkOf<C_point_only_input>,
     feedbackOf<C_coordinate_dimension_feedback>, handlerOf<A_create_coordinate_dimension>},
};

constexpr C_command_table elementDimensionCommand{replacesRunning, elementDimensionStates};
constexpr C_command_table lineAngleCommand{replacesRunning, lineAngleStates};
constexpr C_command_table arcAngleCommand{replacesRunning, arcAngleStates};
constexpr C_command_table threePointLinearCommand{replacesRunning, threePointLinearStates};
constexpr C_command_table threePointAngleCommand{replacesRunning, threePointAngleStates};
constexpr C_command_table drivingAngleCommand{replacesRunning, drivingAngleStates};
constexpr C_command_table moreDrivingAngleCommand{replacesRunning, moreDrivingAngleStates};
constexpr C_command_table coordinateCommand{replacesRunning, coordinateStates};

} // namespace

void registerElementDimensionCommands(C_command_registry &registry)
{
    registry.registerCommand(40, buildCommand<elementDimensionCommand>);
    registry.registerCommand(54, buildCommand<arcAngleCommand>);
    registry.registerCommand(96, buildCommand<threePointLinearCommand>);
    registry.registerCommand(97, buildCommand<threePointAngleCommand>);
    registry.registerCommand(104, buildCommand<lineAngleCommand>);
    registry.registerCommand(287, buildCommand<drivingAngleCommand>);
    registry.registerCommand(288, buildCommand<moreDrivingAngleCommand>);
    registry.registerCommand(290, buildCommand<coordinateCommand>);
}
