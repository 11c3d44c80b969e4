#include "modules/strands/strand_commands.h"

#include "inputs/line_previews.h"
#include "modules/strands/strand_previews.h"
#include "modules/strands/strand_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/input_checks.h"
#include "inputs/point_input.h"

namespace {

// 174: the first point, then the second, which places the piece.
constexpr C_state_row placeProfileStates[] = {
    {1, 1, catalogueMessage<627>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<628>, checkOf<C_point_track_input>, feedbackOf<C_profile_feedback>,
     handlerOf<A_place_profile>},
};

// 231: the same, square to a rotated coordinate system.
constexpr C_state_row straightPieceStates[] = {
    {1, 1, catalogueMessage<627>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<628>, checkOf<C_point_track_input>,
     feedbackOf<C_profile_ortho_feedback>, handlerOf<A_straight_piece>},
};

// 175: the corner, a point of the incoming leg, the target.
constexpr C_state_row cornerBendStates[] = {
    {1, 1, catalogueMessage<773>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<772>, checkOf<C_point_input>, noFeedback, handlerOf<A_snap_point>},
    {0, 0, catalogueMessage<774>, checkOf<C_point_input>, feedbackOf<C_profile_bend_feedback>,
     handlerOf<A_corner_bend>},
};

// 172: a point giving the direction, the bend's start, the target or a typed direction.
constexpr C_state_row tangentBendStates[] = {
    {1, 1, catalogueMessage<772>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<642>, checkOf<C_point_input>, noFeedback, handlerOf<A_snap_point>},
    {0, 0, catalogueMessage<774>, checkOf<C_direction_point_input>,
     feedbackOf<C_profile_tangent_bend_feedback>, handlerOf<A_tangent_bend>},
};

// 176: the start, then straight pieces and tangent bends by turns until another command
// replaces it; a point that builds no piece asks for the next point again.
constexpr C_state_row drawStrandStates[] = {
    {1, 1, catalogueMessage<627>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {2, 1, catalogueMessage<628>, checkOf<C_point_track_input>,
     feedbackOf<C_profile_radius_feedback>, handlerOf<A_draw_strand>},
    {1, 1, catalogueMessage<774>, checkOf<C_direction_point_input>,
     feedbackOf<C_profile_tangent_bend_feedback>, handlerOf<A_tangent_bend>},
};

// 230: the start, then corner after corner; each corner's bend builds the piece before it.
constexpr C_state_row strandGroupStates[] = {
    {1, 1, catalogueMessage<627>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {2, 1, catalogueMessage<773>, checkOf<C_point_track_input>,
     feedbackOf<C_profile_ortho_feedback>, handlerOf<A_strand_point>},
    {1, 1, catalogueMessage<774>, checkOf<C_direction_point_input>,
     feedbackOf<C_profile_chain_group_feedback>, handlerOf<A_strand_group>},
};

// 232: the corner, the incoming point (the pointer then waits straight ahead), the target.
constexpr C_state_row chainBendStates[] = {
    {1, 1, catalogueMessage<773>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<772>, checkOf<C_point_input>, feedbackOf<C_centred_line_feedback>,
     handlerOf<A_mirror_cursor>},
    {0, 0, catalogueMessage<774>, checkOf<C_direction_point_input>,
     feedbackOf<C_profile_chain_feedback>, handlerOf<A_chain_bend>},
};

// 233: the bend's start, the incoming point, the target.
constexpr C_state_row arcBendStates[] = {
    {1, 0, catalogueMessage<642>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {2, 1, catalogueMessage<772>, checkOf<C_point_input>, feedbackOf<C_centred_line_feedback>,
     handlerOf<A_mirror_cursor>},
    {0, 0, catalogueMessage<774>, checkOf<C_direction_point_input>,
     feedbackOf<C_profile_arc_bend_feedback>, handlerOf<A_arc_bend>},
};

constexpr C_command_table placeProfileCommand{replacesRunning, placeProfileStates};
constexpr C_command_table straightPieceCommand{replacesRunning, straightPieceStates};
constexpr C_command_table cornerBendCommand{replacesRunning, cornerBendStates};
constexpr C_command_table tangentBendCommand{replacesRunning, tangentBendStates};
constexpr C_command_table drawStrandCommand{replacesRunning, drawStrandStates, nullptr,
                                            finishDrawnStrand};
constexpr C_command_table strandGroupCommand{replacesRunning, strandGroupStates, nullptr,
                                             finishStrandGroup};
constexpr C_command_table chainBendCommand{replacesRunning, chainBendStates};
constexpr C_command_table arcBendCommand{replacesRunning, arcBendStates};

} // namespace

void registerStrandCommands(C_command_registry &registry)
{
    registry.registerCommand(172, buildCommand<tangentBendCommand>);
    registry.registerCommand(174, buildCommand<placeProfileCommand>);
    registry.registerCommand(175, buildCommand<cornerBendCommand>);
    registry.registerCommand(176, buildCommand<drawStrandCommand>);
    registry.registerCommand(230, buildCommand<strandGroupCommand>);
    registry.registerCommand(231, buildCommand<straightPieceCommand>);
    registry.registerCommand(232, buildCommand<chainBendCommand>);
    registry.registerCommand(233, buildCommand<arcBendCommand>);
}
