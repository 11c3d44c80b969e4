/*
 * Lays out seven commands as tables of states and registers a builder for each under its number. A
 * row gives the state that follows when its step answers 0, the state that follows an answer of 1,
 * then the prompt, check, feedback and handler. The collecting tables are templates over the state
 * reached at the end of input, so the same rows serve a command that merely collects and one that
 * goes on to place the result.
 */
#include "modules/sheet_metal/sheet_metal_commands.h"

#include "inputs/group_placing_steps.h"
#include "modules/sheet_metal/sheet_metal_steps.h"
#include "inputs/transform_previews.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/feedbacks.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/selection_checks.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

using T_rows2 = std::array<C_state_row, 2>;
using T_rows5 = std::array<C_state_row, 5>;

// The placing states at P: the developed blank follows the cursor to its insertion point, then
// turns about it toward the direction point; placing leads back to state 0.
template <int P>
constexpr T_rows2 placingStates{{
    {P + 1, P + 1, catalogueMessage<896>, checkOf<C_point_origin_input>,
     feedbackOf<C_place_feedback>, handlerOf<A_filter_pending_group>},
    {0, P + 1, catalogueMessage<897>, checkOf<C_point_axis_input>, feedbackOf<C_rotate_feedback>,
     handlerOf<A_place_group>},
}};

// A row takes its prompt as a function without arguments, so the message number has to be a
// template argument. The text is built when the function is called, because it carries the
// thickness and mode set at that moment.
template <int number> C_message *stripPromptOf()
{
    return stripPrompt(number);
}

// A strip: the chain's first piece, then its further pieces until the right button.
template <int endOfChain>
constexpr T_rows2 stripStates{{
    {1, 0, stripPromptOf<911>, checkOf<C_pick_contour_curve_or_end>, noFeedback,
     handlerOf<A_blech_first>},
    {1, endOfChain, stripPromptOf<890>, checkOf<C_pick_contour_curve_or_end>, noFeedback,
     handlerOf<A_blech_next>},
}};

// A tray: the area, then cuts that start on the area and run on as chains.
template <int endOfCuts>
constexpr T_rows5 trayStates{{
    {1, 0, catalogueMessage<892>, checkOf<C_pick_contour_curve>, noFeedback, handlerOf<A_blech_area>},
    {2, 0, catalogueMessage<893>, checkOf<C_pick_blank_curve>, noFeedback,
     handlerOf<A_blech_cut_start>},
    {3, 4, catalogueMessage<912>, checkOf<C_pick_contour_curve_or_end>, noFeedback,
     handlerOf<A_blech_first>},
    {3, 4, catalogueMessage<894>, checkOf<C_pick_contour_curve_or_end>, noFeedback,
     handlerOf<A_blech_next>},
    {2, endOfCuts, catalogueMessage<893>, checkOf<C_pick_blank_curve>, noFeedback,
     handlerOf<A_blech_cut_next>},
}};

// A correction: the window, its origin, then the chain.
template <int endOfChain>
constexpr T_rows5 correctionStates{{
    {1, 1, catalogueMessage<899>, checkOf<C_point_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<900>, checkOf<C_window_select_groups>,
     feedbackOf<C_rubber_rect_feedback>, handlerOf<A_flash_elements>},
    {3, 0, catalogueMessage<901>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_blech_window>},
    {4, 0, catalogueMessage<912>, checkOf<C_pick_contour_curve_or_end>, noFeedback,
     handlerOf<A_blech_first>},
    {4, endOfChain, catalogueMessage<894>, checkOf<C_pick_contour_curve_or_end>, noFeedback,
     handlerOf<A_blech_next>},
}};

// The collecting states followed by the placing states.
template <std::size_t count>
constexpr std::array<C_state_row, count + 2> thenPlacing(const std::array<C_state_row, count> &rows)
{
    std::array<C_state_row, count + 2> all{};
    std::copy(rows.begin(), rows.end(), all.begin());
    // State numbers are positions in the joined array, so the placing rows are taken with P =
    // count. For a tray count is 5: the two rows land at 5 and 6 and lead to 6, 6 and then to 0,
    // 6.
    std::copy(placingStates<count>.begin(), placingStates<count>.end(), all.begin() + count);
    return all;
}

// With 0 as the end state, the end of input leads back to the first row and the command can
// collect again.
constexpr auto chainStates = stripStates<0>;
constexpr auto contourStates = trayStates<0>;
constexpr auto placeStates = placingStates<0>;
constexpr auto windowStates = correctionStates<0>;
// The end state handed to the collecting rows must equal their number, 2 for a strip and 5 for a
// tray or correction, since the placing rows begin there. Whoever adds a collecting row must raise
// it too.
constexpr auto chainPlaceStates = thenPlacing(stripStates<2>);
constexpr auto contourPlaceStates = thenPlacing(trayStates<5>);
constexpr auto windowPlaceStates = thenPlacing(correctionStates<5>);

// These are named constants because buildCommand takes the table as a template argument, which has
// to be known at compile time.
constexpr C_command_table blankChainCommand{suspendsRunning, chainStates};
constexpr C_command_table blankContourCommand{suspendsRunning, contourStates};
constexpr C_command_table blankPlaceCommand{suspendsRunning, placeStates};
constexpr C_command_table blankWindowCommand{suspendsRunning, windowStates};
constexpr C_command_table blankChainPlaceCommand{suspendsRunning, chainPlaceStates};
constexpr C_command_table blankContourPlaceCommand{suspendsRunning, contourPlaceStates};
constexpr C_command_table blankWindowPlaceCommand{suspendsRunning, windowPlaceStates};

} // namespace

void registerSheetMetalCommands(C_command_registry &registry)
{
    // D_sheet_metal_link::execute starts the commands by these numbers, so its two mode arrays and
    // placeResult must change together with them.
    registry.registerCommand(221, buildCommand<blankChainCommand>);
    registry.registerCommand(222, buildCommand<blankContourCommand>);
    registry.registerCommand(223, buildCommand<blankPlaceCommand>);
    registry.registerCommand(224, buildCommand<blankWindowCommand>);
    registry.registerCommand(225, buildCommand<blankChainPlaceCommand>);
    registry.registerCommand(226, buildCommand<blankContourPlaceCommand>);
    registry.registerCommand(227, buildCommand<blankWindowPlaceCommand>);
}
