#include "drafting/lines/line_commands.h"

#include "inputs/feedbacks.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/line_previews.h"
#include "drafting/lines/line_steps.h"
#include "inputs/point_input.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "controller/function_table.h"
#include "settings/settings.h"
#include "settings/view_hooks.h"

namespace {

using C_track = C_point_track_input;

// 2: one line from two points; each line is a run of its own.
constexpr C_state_row lineStates[] = {
    {1, 1, catalogueMessage<1>, checkOf<C_track>, noFeedback, noHandler},
    {0, 0, catalogueMessage<2>, checkOf<C_track>, feedbackOf<C_snapped_line_feedback>,
     handlerOf<A_create_line>},
};

// 3: each further point draws a line on from the end of the last one.
constexpr C_state_row lineChainStates[] = {
    {1, 1, catalogueMessage<1>, checkOf<C_track>, noFeedback, noHandler},
    {1, 1, catalogueMessage<2>, checkOf<C_track>, feedbackOf<C_snapped_line_feedback>,
     handlerOf<A_create_line>},
};

// 80: a line chain; the last end point given again draws the arrowhead and ends the chain.
constexpr C_state_row arrowChainStates[] = {
    {1, 0, catalogueMessage<1>, checkOf<C_track>, noFeedback, noHandler},
    {1, 0, catalogueMessage<2>, checkOf<C_track>, feedbackOf<C_snapped_line_feedback>,
     handlerOf<A_create_polyline_with_arrow>},
};

// 1: a centre (the side count asked after it) and a corner; later polygons of the run keep the
// side count.
constexpr C_state_row polygonStates[] = {
    {1, 0, catalogueMessage<15>, checkOf<C_track>, feedbackOf<C_collected_points_feedback>,
     handlerOf<A_ask_polygon_corners>},
    {2, 0, catalogueMessage<17>, checkOf<C_track>, feedbackOf<C_collected_points_feedback>,
     handlerOf<A_create_polygon>},
    {1, 1, catalogueMessage<15>, checkOf<C_track>, feedbackOf<C_collected_points_feedback>,
     noHandler},
};

// 4, 240, 241: two opposite corners; the rectangle mode chooses the sides.
template <int firstPrompt, int secondPrompt>
constexpr C_state_row rectangleStates[] = {
    {1, 1, catalogueMessage<firstPrompt>, checkOf<C_track>, noFeedback, noHandler},
    {0, 0, catalogueMessage<secondPrompt>, checkOf<C_track>, feedbackOf<C_rectangle_feedback>,
     handlerOf<A_create_rectangle>},
};

// 148: a construction line through two points.
constexpr C_state_row constructionLineStates[] = {
    {1, 1, catalogueMessage<676>, checkOf<C_track>, noFeedback, noHandler},
    {0, 0, catalogueMessage<677>, checkOf<C_track>, feedbackOf<C_infinite_line_feedback>,
     handlerOf<A_create_construction_line>},
};

// 149: each pick turns a piece of a construction line into a line.
constexpr C_state_row lineFromConstructionStates[] = {
    {0, 0, catalogueMessage<678>, checkOf<C_pick_construction_line>, noFeedback,
     handlerOf<A_convert_construction_line>},
};

// 187: two lines, then the start and the end of the line on their bisector.
constexpr C_state_row bisectorStates[] = {
    {1, 1, catalogueMessage<765>, checkOf<C_pick_line>, noFeedback, handlerOf<A_flash_element>},
    {2, 0, catalogueMessage<766>, checkOf<C_pick_line>, noFeedback, handlerOf<A_compute_bisector>},
    {3, 0, catalogueMessage<776>, checkOf<C_track>, feedbackOf<C_projected_line_feedback>,
     handlerOf<A_set_bisector_start>},
    {0, 0, catalogueMessage<777>, checkOf<C_track>, feedbackOf<C_projected_line_feedback>,
     handlerOf<A_create_bisector>},
};

void startLineChain()
{
    rightAngleMode = 1;
}

template <int mode> void setRectangleMode()
{
    settings().setRectangleMode(mode);
}

void showConstructionCursor()
{
    viewHooks().showConstructionCursor(true);
}

void hideConstructionCursor()
{
    viewHooks().showConstructionCursor(false);
}

// 48: an element, then the points the perpendiculars onto it are drawn from.
constexpr C_state_row perpendicularStates[] = {
    {1, 0, catalogueMessage<159>, checkOf<C_pick_adopt_scale>, noFeedback, noHandler},
    {0, 0, catalogueMessage<160>, checkOf<C_track>,
     feedbackOf<C_perpendicular_to_element_feedback>, handlerOf<A_create_perpendicular_line>},
};

// 49: a line or arc, then the two ends of the line on its perpendicular bisector.
constexpr C_state_row perpendicularBisectorStates[] = {
    {1, 0, catalogueMessage<163>, checkOf<C_pick_open_curve>, noFeedback,
     handlerOf<A_perpendicular_bisector_start>},
    {2, 2, catalogueMessage<164>, checkOf<C_track>, feedbackOf<C_projected_segment_feedback>,
     handlerOf<A_perpendicular_bisector_first>},
    {0, 0, catalogueMessage<165>, checkOf<C_track>, feedbackOf<C_projected_segment_feedback>,
     handlerOf<A_perpendicular_bisector_line>},
};

constexpr C_command_table polygonCommand{replacesRunning, polygonStates};
constexpr C_command_table lineCommand{replacesRunning, lineStates};
constexpr C_command_table lineChainCommand{replacesRunning, lineChainStates, startLineChain};
constexpr C_command_table rectangleCommand{replacesRunning, rectangleStates<3, 4>,
                                           setRectangleMode<0>};
constexpr C_command_table arrowChainCommand{replacesRunning, arrowChainStates, startLineChain};
constexpr C_command_table constructionLineCommand{replacesRunning, constructionLineStates,
                                                  showConstructionCursor, hideConstructionCursor};
constexpr C_command_table lineFromConstructionCommand{replacesRunning,
                                                      lineFromConstructionStates};
constexpr C_command_table bisectorCommand{replacesRunning, bisectorStates};
constexpr C_command_table perpendicularCommand{replacesRunning, perpendicularStates};
constexpr C_command_table perpendicularBisectorCommand{replacesRunning,
                                                       perpendicularBisectorStates};
constexpr C_command_table rectangleSidesACommand{replacesRunning, rectangleStates<951, 952>,
                                                 setRectangleMode<1>};
constexpr C_command_table rectangleSidesBCommand{replacesRunning, rectangleStates<953, 954>,
                                                 setRectangleMode<2>};

} // namespace

void registerLineCommands(C_command_registry &registry)
{
    registry.registerCommand(1, buildCommand<polygonCommand>);
    registry.registerCommand(2, buildCommand<lineCommand>);
    registry.registerCommand(3, buildCommand<lineChainCommand>);
    registry.registerCommand(4, buildCommand<rectangleCommand>);
    registry.registerCommand(48, buildCommand<perpendicularCommand>);
    registry.registerCommand(49, buildCommand<perpendicularBisectorCommand>);
    registry.registerCommand(80, buildCommand<arrowChainCommand>);
    registry.registerCommand(148, buildCommand<constructionLineCommand>);
    registry.registerCommand(149, buildCommand<lineFromConstructionCommand>);
    registry.registerCommand(187, buildCommand<bisectorCommand>);
    registry.registerCommand(240, buildCommand<rectangleSidesACommand>);
    registry.registerCommand(241, buildCommand<rectangleSidesBCommand>);
}
