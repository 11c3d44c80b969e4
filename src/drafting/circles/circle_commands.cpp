#include "drafting/circles/circle_commands.h"

#include "drafting/circles/axis_length_input.h"
#include "drafting/circles/circle_previews.h"
#include "drafting/circles/circle_steps.h"
#include "drafting/circles/ellipse_previews.h"
#include "drafting/circles/ellipse_steps.h"
#include "inputs/feedbacks.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

using C_track = C_point_track_input;
using C_marks = C_collected_points_feedback;

// 5: the centre, then a point of the circle or, after a digit key, its typed radius (state 1)
// or diameter (state 2) as the radius switch for circles says.
constexpr C_state_row circleStates[] = {
    {1, 2, catalogueMessage<5>, checkOf<C_track>, feedbackOf<C_marks>,
     handlerOf<A_choose_circle_size_input>},
    {0, 0, catalogueMessage<1107>, checkOf<C_track>, feedbackOf<C_circle_radius_feedback>,
     handlerOf<A_create_circle>},
    {0, 0, catalogueMessage<1106>, checkOf<C_track>, feedbackOf<C_circle_radius_feedback>,
     handlerOf<A_create_circle>},
};

// 6: three points of the circle.
constexpr C_state_row circle3pStates[] = {
    {1, 1, catalogueMessage<397>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {2, 2, catalogueMessage<398>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {0, 0, catalogueMessage<417>, checkOf<C_point_input>, feedbackOf<C_circle_3p_feedback>,
     handlerOf<A_create_circle_three_points>},
};

// 50: as 5, a circle with centre lines, also with a point on the centre.
constexpr C_state_row axisCircleStates[] = {
    {1, 2, catalogueMessage<5>, checkOf<C_track>, feedbackOf<C_marks>,
     handlerOf<A_choose_circle_size_input>},
    {0, 0, catalogueMessage<1107>, checkOf<C_track>, feedbackOf<C_axis_circle_feedback>,
     handlerOf<A_create_axis_circle>},
    {0, 0, catalogueMessage<1106>, checkOf<C_track>, feedbackOf<C_axis_circle_feedback>,
     handlerOf<A_create_axis_circle>},
};

// 51: three points of the circle with centre lines.
constexpr C_state_row axisCircle3pStates[] = {
    {1, 1, catalogueMessage<397>, checkOf<C_track>, feedbackOf<C_marks>, noHandler},
    {2, 2, catalogueMessage<398>, checkOf<C_track>, feedbackOf<C_marks>, noHandler},
    {0, 0, catalogueMessage<417>, checkOf<C_track>, feedbackOf<C_axis_circle_3p_feedback>,
     handlerOf<A_create_axis_circle_three_points>},
};

// 7: centre, start point, then the end direction or, with the key 'b', the typed arc length.
constexpr C_state_row arcStates[] = {
    {1, 1, catalogueMessage<418>, checkOf<C_track>, feedbackOf<C_marks>, noHandler},
    {2, 2, catalogueMessage<7>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {0, 0, catalogueMessage<1302>, checkOf<C_value_point_input>,
     feedbackOf<C_centre_arc_feedback>, handlerOf<A_create_arc>},
};

// 8: start, a point on the arc, end.
constexpr C_state_row arc3pStates[] = {
    {1, 1, catalogueMessage<7>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {2, 2, catalogueMessage<19>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {0, 0, catalogueMessage<8>, checkOf<C_point_input>, feedbackOf<C_arc_3p_feedback>,
     handlerOf<A_create_arc_three_points>},
};

// 73: two points, then the radius is asked.
constexpr C_state_row circleTwoPointsRadiusStates[] = {
    {1, 1, catalogueMessage<397>, checkOf<C_track>, feedbackOf<C_marks>,
     handlerOf<A_clear_elements>},
    {0, 0, catalogueMessage<398>, checkOf<C_track>, feedbackOf<C_marks>,
     handlerOf<A_create_circle_through_two_points>},
};

// 308: the first centre, its radius (state 1) or diameter (state 2) as a point or a typed value,
// then the second centre.
constexpr C_state_row slotStates[] = {
    {1, 2, catalogueMessage<1312>, checkOf<C_track>, feedbackOf<C_marks>,
     handlerOf<A_choose_circle_size_input>},
    {3, 0, catalogueMessage<1314>, checkOf<C_track>, feedbackOf<C_slot_circle_feedback>,
     noHandler},
    {3, 0, catalogueMessage<1313>, checkOf<C_track>, feedbackOf<C_slot_circle_feedback>,
     noHandler},
    {0, 0, catalogueMessage<1315>, checkOf<C_track>, feedbackOf<C_slot_feedback>,
     handlerOf<A_create_slot>},
};

// 27: two circles or arcs, then the radius of the circle touching both is asked.
constexpr C_state_row circleTouchingTwoCirclesStates[] = {
    {1, 1, catalogueMessage<432>, checkOf<C_pick_arc>, noFeedback, handlerOf<A_flash_element>},
    {0, 0, catalogueMessage<433>, checkOf<C_pick_arc>, noFeedback,
     handlerOf<A_create_circle_touching_two_circles>},
};

// 5 in the axonometric mode: the centre, then a point of the plane's circle.
constexpr C_state_row planeCircleStates[] = {
    {1, 1, catalogueMessage<5>, checkOf<C_track>, feedbackOf<C_marks>, noHandler},
    {0, 0, catalogueMessage<6>, checkOf<C_track>, feedbackOf<C_axo_circle_feedback>,
     handlerOf<A_create_plane_circle>},
};

// 6 in the axonometric mode: three points of the plane's circle.
constexpr C_state_row planeCircle3pStates[] = {
    {1, 1, catalogueMessage<397>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {2, 2, catalogueMessage<398>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {0, 0, catalogueMessage<417>, checkOf<C_point_input>,
     feedbackOf<C_axo_circle_3p_feedback>, handlerOf<A_create_plane_circle_three_points>},
};

// 7 in the axonometric mode: centre, start point, end direction of the plane's arc.
constexpr C_state_row planeArcStates[] = {
    {1, 1, catalogueMessage<418>, checkOf<C_track>, feedbackOf<C_marks>, noHandler},
    {2, 2, catalogueMessage<7>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {0, 0, catalogueMessage<8>, checkOf<C_point_input>, feedbackOf<C_axo_centre_arc_feedback>,
     handlerOf<A_create_plane_arc>},
};

// 8 in the axonometric mode: start, a point on the plane's arc, end.
constexpr C_state_row planeArc3pStates[] = {
    {1, 1, catalogueMessage<7>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {2, 2, catalogueMessage<19>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {0, 0, catalogueMessage<8>, checkOf<C_point_input>, feedbackOf<C_axo_arc_3p_feedback>,
     handlerOf<A_create_plane_arc_three_points>},
};

// The ellipse commands: the centre, the axis point (given by the coordinate rotation when it is
// on), then the corner of the bounding rectangle or the typed half axes. The commands differ in
// the element their step makes and its preview.
template <class Preview, class Step>
constexpr C_state_row ellipseStates[] = {
    {1, 2, catalogueMessage<152>, checkOf<C_track>, feedbackOf<C_marks>,
     handlerOf<A_store_ellipse_axis_point>},
    {2, 2, catalogueMessage<13>, checkOf<C_point_input>, feedbackOf<C_marks>, noHandler},
    {0, 0, catalogueMessage<12>, checkOf<C_axis_length_input>, feedbackOf<Preview>,
     handlerOf<Step>},
};

constexpr C_command_table circleCommand{replacesRunning, circleStates};
constexpr C_command_table circle3pCommand{replacesRunning, circle3pStates};
constexpr C_command_table axisCircleCommand{replacesRunning, axisCircleStates};
constexpr C_command_table axisCircle3pCommand{replacesRunning, axisCircle3pStates};
constexpr C_command_table arcCommand{replacesRunning, arcStates};
constexpr C_command_table arc3pCommand{replacesRunning, arc3pStates};
constexpr C_command_table circleTwoPointsRadiusCommand{replacesRunning,
                                                       circleTwoPointsRadiusStates};
constexpr C_command_table slotCommand{replacesRunning, slotStates};
constexpr C_command_table circleTouchingTwoCirclesCommand{replacesRunning,
                                                          circleTouchingTwoCirclesStates};
constexpr C_command_table planeCircleCommand{replacesRunning, planeCircleStates};
constexpr C_command_table planeCircle3pCommand{replacesRunning, planeCircle3pStates};
constexpr C_command_table planeArcCommand{replacesRunning, planeArcStates};
constexpr C_command_table planeArc3pCommand{replacesRunning, planeArc3pStates};
constexpr C_command_table ellipseCommand{replacesRunning,
                                         ellipseStates<C_ellipse_feedback, A_create_ellipse>};
constexpr C_command_table axisEllipseCommand{
    replacesRunning, ellipseStates<C_axis_ellipse_feedback, A_create_axis_ellipse>};

} // namespace

void registerCircleCommands(C_command_registry &registry)
{
    registry.registerCommand(5, buildByAxonometricMode<circleCommand, planeCircleCommand>);
    registry.registerCommand(6, buildByAxonometricMode<circle3pCommand, planeCircle3pCommand>);
    registry.registerCommand(7, buildByAxonometricMode<arcCommand, planeArcCommand>);
    registry.registerCommand(8, buildByAxonometricMode<arc3pCommand, planeArc3pCommand>);
    registry.registerCommand(9, buildCommand<ellipseCommand>);
    registry.registerCommand(50, buildCommand<axisCircleCommand>);
    registry.registerCommand(52, buildCommand<axisEllipseCommand>);
    registry.registerCommand(51, buildCommand<axisCircle3pCommand>);
    registry.registerCommand(73, buildCommand<circleTwoPointsRadiusCommand>);
    registry.registerCommand(308, buildCommand<slotCommand>);
    registry.registerCommand(27, buildCommand<circleTouchingTwoCirclesCommand>);
}
