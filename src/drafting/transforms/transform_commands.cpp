/*
 * Sets out, as constant tables, the dialogue of each transformation command and registers the
 * commands under their numbers. A row holds the index of the row that follows, counted from 0, an
 * alternative row, the prompt, the input check, the preview and the step that runs on the input. A
 * command table joins such rows to the way the command treats a running one, and
 * registerTransformCommands hands the tables to the registry. The row numbers are plain indexes,
 * so inserting or removing a row means renumbering the references to those behind it.
 */
#include "drafting/transforms/transform_commands.h"

#include "drafting/transforms/element_transform_steps.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "drafting/transforms/selection_transform_steps.h"
#include "inputs/special_inputs.h"
#include "inputs/transform_previews.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

// ---- The selection

constexpr C_state_row moveSelectionStates[] = {
    {1, 1, catalogueMessage<167>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_selection_box>},
    {2, 2, catalogueMessage<168>, checkOf<C_point_origin_input>,
     feedbackOf<C_move_selection_feedback>, noHandler},
    {1, 1, catalogueMessage<358>, checkOf<C_point_axis_input>,
     feedbackOf<C_move_rotate_selection_feedback>, handlerOf<A_move_selection>},
};

// The rows run 0, 1, 2, 1, 2: after a copy the command goes on at row 1, so neither the first
// point nor A_selection_box comes again. The course is that of moveSelectionStates with other
// prompts and another last step, so a change to the order of one usually belongs in both.
constexpr C_state_row copySelectionStates[] = {
    {1, 1, catalogueMessage<26>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_selection_box>},
    {2, 2, catalogueMessage<27>, checkOf<C_point_origin_input>,
     feedbackOf<C_move_selection_feedback>, noHandler},
    {1, 1, catalogueMessage<357>, checkOf<C_point_axis_input>,
     feedbackOf<C_move_rotate_selection_feedback>, handlerOf<A_copy_selection>},
};

// The rows run 0, 1, 2 and then stay at 2, so the two points given first serve for each further
// angle. A_points_differ checks the second point, and its alternative, row 0, starts again with
// the first: two equal points give no direction from which an angle could be measured.
constexpr C_state_row rotateSelectionStates[] = {
    {1, 0, catalogueMessage<28>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {2, 0, catalogueMessage<386>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_points_differ>},
    {2, 0, catalogueMessage<387>, checkOf<C_angle_point_input>,
     feedbackOf<C_rotate_selection_feedback>, handlerOf<A_rotate_selection>},
};

// Row 1 follows itself: the first point is given once, and each further point runs
// A_multi_copy_selection again.
constexpr C_state_row multiCopySelectionStates[] = {
    {1, 1, catalogueMessage<337>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {1, 1, catalogueMessage<338>, checkOf<C_point_track_input>, noFeedback,
     handlerOf<A_multi_copy_selection>},
};

// Picking an axis is the whole input. The row follows itself, so another axis can be picked
// straight away.
constexpr C_state_row mirrorCopySelectionStates[] = {
    {0, 0, catalogueMessage<53>, checkOf<C_pick_mirror_axis>, noFeedback,
     handlerOf<A_mirror_copy_selection>},
};

// Shares prompt 53 and the axis pick with mirrorCopySelectionStates; the step alone decides
// whether the selection is copied.
constexpr C_state_row mirrorSelectionStates[] = {
    {0, 0, catalogueMessage<53>, checkOf<C_pick_mirror_axis>, noFeedback,
     handlerOf<A_mirror_selection>},
};

// The rows run 0, 1, 2, 1, 2. Row 2 repeats row 0, so each round asks for both points and runs
// A_selection_box anew, unlike a move, which goes on from its last target. The step runs at the
// second point already, as there is no rotation to ask for.
constexpr C_state_row axoProjectSelectionStates[] = {
    {1, 1, catalogueMessage<652>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_selection_box>},
    {2, 2, catalogueMessage<653>, checkOf<C_point_origin_input>,
     feedbackOf<C_move_selection_feedback>, handlerOf<A_axo_project_selection>},
    {1, 1, catalogueMessage<652>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_selection_box>},
};

// Follows the course and prompts of axoProjectSelectionStates with the opposite step at row 1. Row
// 2 has to stay equal to row 0, or later rounds would differ from the first.
constexpr C_state_row axoUnprojectSelectionStates[] = {
    {1, 1, catalogueMessage<652>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_selection_box>},
    {2, 2, catalogueMessage<653>, checkOf<C_point_origin_input>,
     feedbackOf<C_move_selection_feedback>, handlerOf<A_axo_unproject_selection>},
    {1, 1, catalogueMessage<652>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_selection_box>},
};

constexpr C_state_row rescaleSelectionStates[] = {
    {0, 0, catalogueMessage<412>, checkOf<C_point_input>, noFeedback,
     handlerOf<A_rescale_selection>},
};

// The step hangs on the last row because it needs both inputs, the point and the source of the
// scale; row 0 then asks for a new point.
constexpr C_state_row adoptScaleSelectionStates[] = {
    {1, 1, catalogueMessage<411>, checkOf<C_point_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<407>, checkOf<C_pick_scale_source>, noFeedback,
     handlerOf<A_adopt_scale_selection>},
};

// ---- One picked element

constexpr C_state_row moveElementStates[] = {
    {1, 0, catalogueMessage<272>, checkOf<C_pick_any>, noFeedback,
     handlerOf<A_check_free_dimension>},
    {2, 2, catalogueMessage<273>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {3, 3, catalogueMessage<274>, checkOf<C_point_origin_input>,
     feedbackOf<C_move_picked_feedback>, noHandler},
    {2, 2, catalogueMessage<356>, checkOf<C_point_axis_input>,
     feedbackOf<C_move_rotate_picked_feedback>, handlerOf<A_move_element>},
};

// The rows run 0, 1, 2, 3, 2, 3: after a copy row 2 asks for the next target, and the element is
// not picked again. Both numbers of row 0 are 1, so the pick leads on in either case, while
// moveElementStates can go back to row 0 after A_check_free_dimension.
constexpr C_state_row copyElementStates[] = {
    {1, 1, catalogueMessage<275>, checkOf<C_pick_any>, noFeedback, handlerOf<A_flash_element>},
    {2, 2, catalogueMessage<276>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {3, 3, catalogueMessage<277>, checkOf<C_point_origin_input>,
     feedbackOf<C_move_picked_feedback>, noHandler},
    {2, 2, catalogueMessage<355>, checkOf<C_point_axis_input>,
     feedbackOf<C_move_rotate_picked_feedback>, handlerOf<A_copy_element>},
};

// Rotating the selection with a pick in front, which shifts the indexes by one. When the two
// points do not differ, the alternative is therefore row 1, not 0: the points are asked again and
// the picked element is kept. Row 3 follows itself for further angles, and its alternative, row 0,
// asks for a new element.
constexpr C_state_row rotateElementStates[] = {
    {1, 0, catalogueMessage<278>, checkOf<C_pick_any>, noFeedback,
     handlerOf<A_check_free_dimension>},
    {2, 2, catalogueMessage<279>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {3, 1, catalogueMessage<384>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_points_differ>},
    {3, 0, catalogueMessage<385>, checkOf<C_angle_point_input>,
     feedbackOf<C_rotate_picked_feedback>, handlerOf<A_rotate_element>},
};

// Row 1 follows itself, so the same element can be mirrored at several axes; the alternative, row
// 0, leads back to picking an element.
constexpr C_state_row mirrorCopyElementStates[] = {
    {1, 1, catalogueMessage<281>, checkOf<C_pick_any>, noFeedback, handlerOf<A_flash_element>},
    {1, 0, catalogueMessage<283>, checkOf<C_pick_mirror_axis>, noFeedback,
     handlerOf<A_mirror_copy_element>},
};

constexpr C_state_row mirrorElementStates[] = {
    {1, 1, catalogueMessage<281>, checkOf<C_pick_any>, noFeedback, handlerOf<A_flash_element>},
    {1, 0, catalogueMessage<283>, checkOf<C_pick_mirror_axis>, noFeedback,
     handlerOf<A_mirror_element>},
};

// After the step row 0 asks for a new element, whereas multiCopySelectionStates stays at its last
// point row.
constexpr C_state_row multiCopyElementStates[] = {
    {1, 1, catalogueMessage<332>, checkOf<C_pick_any>, noFeedback, handlerOf<A_flash_element>},
    {2, 2, catalogueMessage<333>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<334>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_multi_copy_element>},
};

constexpr C_state_row rescaleElementStates[] = {
    {1, 1, catalogueMessage<401>, checkOf<C_pick_any>, noFeedback, handlerOf<A_flash_element>},
    {0, 0, catalogueMessage<409>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_rescale_element>},
};

// Three inputs in fixed order: the element, a point, the source of the scale. The step waits for
// the last, and row 0 then picks the next element.
constexpr C_state_row adoptScaleElementStates[] = {
    {1, 1, catalogueMessage<404>, checkOf<C_pick_any>, noFeedback, handlerOf<A_flash_element>},
    {2, 2, catalogueMessage<410>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<405>, checkOf<C_pick_scale_source>, noFeedback,
     handlerOf<A_adopt_scale_element>},
};

// Row 2 follows itself, so further targets are taken for the same element without a new pick or a
// new first point. The selection's table asks for both points each round.
constexpr C_state_row axoProjectElementStates[] = {
    {1, 0, catalogueMessage<648>, checkOf<C_pick_any>, noFeedback, handlerOf<A_flash_element>},
    {2, 2, catalogueMessage<650>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<651>, checkOf<C_point_origin_input>,
     feedbackOf<C_move_picked_feedback>, handlerOf<A_axo_project_element>},
};

// Differs from axoProjectElementStates in the first prompt, 649 for 648, and in the step; prompts
// 650 and 651 serve both.
constexpr C_state_row axoUnprojectElementStates[] = {
    {1, 0, catalogueMessage<649>, checkOf<C_pick_any>, noFeedback, handlerOf<A_flash_element>},
    {2, 2, catalogueMessage<650>, checkOf<C_point_origin_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<651>, checkOf<C_point_origin_input>,
     feedbackOf<C_move_picked_feedback>, handlerOf<A_axo_unproject_element>},
};

// No point or axis is asked for: each pick is a complete run, and the row follows itself.
constexpr C_state_row repeatTransformStates[] = {
    {0, 0, catalogueMessage<763>, checkOf<C_pick_any>, noFeedback,
     handlerOf<A_repeat_transform>},
};

constexpr C_command_table moveSelectionCommand{replacesRunning, moveSelectionStates};
// The three commands that copy the selection (plain, multiple and mirrored) carry
// warnOfOpenedGroups; those that change the selection in place or work on one element do not.
constexpr C_command_table copySelectionCommand{replacesRunning, copySelectionStates,
                                               warnOfOpenedGroups};
constexpr C_command_table rotateSelectionCommand{replacesRunning, rotateSelectionStates};
constexpr C_command_table multiCopySelectionCommand{replacesRunning, multiCopySelectionStates,
                                                    warnOfOpenedGroups};
constexpr C_command_table mirrorCopySelectionCommand{replacesRunning, mirrorCopySelectionStates,
                                                     warnOfOpenedGroups};
constexpr C_command_table mirrorSelectionCommand{replacesRunning, mirrorSelectionStates};
constexpr C_command_table axoProjectSelectionCommand{replacesRunning, axoProjectSelectionStates};
constexpr C_command_table axoUnprojectSelectionCommand{replacesRunning,
                                                       axoUnprojectSelectionStates};
// The four scale commands, two for the selection and two for one element, suspend the running
// command; the other tables here replace it.
constexpr C_command_table rescaleSelectionCommand{suspendsRunning, rescaleSelectionStates};
constexpr C_command_table adoptScaleSelectionCommand{suspendsRunning, adoptScaleSelectionStates};
constexpr C_command_table moveElementCommand{replacesRunning, moveElementStates};
constexpr C_command_table copyElementCommand{replacesRunning, copyElementStates};
constexpr C_command_table rotateElementCommand{replacesRunning, rotateElementStates};
constexpr C_command_table mirrorCopyElementCommand{replacesRunning, mirrorCopyElementStates};
constexpr C_command_table mirrorElementCommand{replacesRunning, mirrorElementStates};
constexpr C_command_table multiCopyElementCommand{replacesRunning, multiCopyElementStates};
constexpr C_command_table rescaleElementCommand{suspendsRunning, rescaleElementStates};
constexpr C_command_table adoptScaleElementCommand{suspendsRunning, adoptScaleElementStates};
constexpr C_command_table axoProjectElementCommand{replacesRunning, axoProjectElementStates};
constexpr C_command_table axoUnprojectElementCommand{replacesRunning, axoUnprojectElementStates};
constexpr C_command_table repeatTransformCommand{replacesRunning, repeatTransformStates};

} // namespace

void registerTransformCommands(C_command_registry &registry)
{
    // The table is a template argument and must therefore be a compile-time constant; each one
    // gives its own instantiation of buildCommand to register.
    registry.registerCommand(15, buildCommand<moveSelectionCommand>);
    registry.registerCommand(20, buildCommand<copySelectionCommand>);
    registry.registerCommand(14, buildCommand<rotateSelectionCommand>);
    registry.registerCommand(69, buildCommand<multiCopySelectionCommand>);
    registry.registerCommand(13, buildCommand<mirrorCopySelectionCommand>);
    registry.registerCommand(249, buildCommand<mirrorSelectionCommand>);
    registry.registerCommand(138, buildCommand<axoProjectSelectionCommand>);
    registry.registerCommand(140, buildCommand<axoUnprojectSelectionCommand>);
    // The numbers cross over between the pairs: for the selection 77 rescales and 76 adopts a
    // scale, for one element 74 rescales and 75 adopts.
    registry.registerCommand(77, buildCommand<rescaleSelectionCommand>);
    registry.registerCommand(76, buildCommand<adoptScaleSelectionCommand>);
    registry.registerCommand(64, buildCommand<moveElementCommand>);
    registry.registerCommand(65, buildCommand<copyElementCommand>);
    registry.registerCommand(66, buildCommand<rotateElementCommand>);
    registry.registerCommand(67, buildCommand<mirrorCopyElementCommand>);
    registry.registerCommand(248, buildCommand<mirrorElementCommand>);
    registry.registerCommand(68, buildCommand<multiCopyElementCommand>);
    registry.registerCommand(74, buildCommand<rescaleElementCommand>);
    registry.registerCommand(75, buildCommand<adoptScaleElementCommand>);
    registry.registerCommand(137, buildCommand<axoProjectElementCommand>);
    registry.registerCommand(139, buildCommand<axoUnprojectElementCommand>);
    registry.registerCommand(185, buildCommand<repeatTransformCommand>);
}
