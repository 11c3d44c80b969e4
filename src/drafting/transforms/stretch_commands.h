#pragma once

#include "inputs/feedbacks.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/point_input.h"
#include "inputs/command_table.h"

class C_command_registry;

// The stretch commands: 34 stretches what a window holds, 35 what a fence encloses, by the
// displacement from a base point to a target point.
void registerStretchCommands(C_command_registry &registry);

// The states of the stretch commands, ending in the stretch step; the strand stretches share
// them.
//
// Window: two window corners select what lies in the window or crosses it (flashed); base point
// and target point give the displacement.
template <class Stretch>
inline constexpr C_state_row stretchWindowStates[] = {
    {1, 1, catalogueMessage<142>, checkOf<C_point_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<143>, checkOf<C_window_select>, feedbackOf<C_rubber_rect_feedback>,
     handlerOf<A_flash_elements>},
    {3, 3, catalogueMessage<122>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<123>, checkOf<C_point_track_input>, noFeedback, handlerOf<Stretch>},
};

// Fence: the first fence point, further ones with the left button, any other button closes the
// fence and selects what it encloses or crosses; then base point and target point.
template <class Stretch>
inline constexpr C_state_row stretchFenceStates[] = {
    {1, 1, catalogueMessage<124>, checkOf<C_point_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<125>, checkOf<C_fence_select>, feedbackOf<C_point_marker_feedback>,
     handlerOf<A_flash_elements>},
    {3, 3, catalogueMessage<122>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<123>, checkOf<C_point_track_input>, noFeedback, handlerOf<Stretch>},
};
