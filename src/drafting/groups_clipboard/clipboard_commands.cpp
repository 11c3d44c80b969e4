/*
 * Defines the commands that copy, cut out or export elements relative to a point the user gives.
 * The rows gather points or a pick, while the handlers share state outside the tables: the
 * selection of the current drawing and, for the two cuts, a group of copies. The region step has
 * to come before A_cut_to_clipboard, which writes that group. Start and end functions named in the
 * tables keep this shared state in order.
 */
#include "drafting/groups_clipboard/clipboard_commands.h"

#include "drafting/groups_clipboard/clipboard_steps.h"
#include "inputs/feedbacks.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/selection_checks.h"
#include "inputs/selection_steps.h"
#include "inputs/special_inputs.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "database/database.h"
#include "database/element_lists.h"

namespace {

// The selection has to exist beforehand: if it is empty, A_copy_to_clipboard shows message 233 and
// answers 1, which leads back to this row.
constexpr C_state_row copySelectionStates[] = {
    {0, 0, catalogueMessage<758>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_copy_to_clipboard>},
};

constexpr C_state_row copyWindowStates[] = {
    {1, 1, catalogueMessage<756>, checkOf<C_point_input>, noFeedback, noHandler},
    {2, 0, catalogueMessage<757>, checkOf<C_window_select_editable>,
     feedbackOf<C_rubber_rect_feedback>, handlerOf<A_add_to_selection>},
    {0, 0, catalogueMessage<758>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_copy_to_clipboard>},
};

// From two points the region step builds a rectangle: (0,0) and (4,3) give the border (0,0),
// (0,3), (4,3), (4,0), (0,0). It answers 0 even when it finds nothing, so the base point is still
// asked and A_cut_to_clipboard then shows message 919.
constexpr C_state_row cutRectangleStates[] = {
    {1, 1, catalogueMessage<756>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {2, 0, catalogueMessage<757>, checkOf<C_point_only_input>, feedbackOf<C_rubber_rect_feedback>,
     handlerOf<A_cut_paste_region>},
    {0, 0, catalogueMessage<758>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_cut_to_clipboard>},
};

// The left button adds a corner; another button gives the last one.
constexpr C_state_row cutPolygonStates[] = {
    {1, 1, catalogueMessage<787>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {2, 0, catalogueMessage<788>, checkOf<C_point_collect>, feedbackOf<C_point_marker_feedback>,
     handlerOf<A_cut_paste_region>},
    {0, 0, catalogueMessage<758>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_cut_to_clipboard>},
};

// The group picked is flashed; the reference point then exports a copy of it.
constexpr C_state_row exportGroupStates[] = {
    {1, 0, catalogueMessage<242>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<234>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_export_element>},
};

void flashSelection()
{
    // Without a current database there is no selection to flash, and the function does nothing.
    if (C_database *database = currentDatabase())
        flashElements(database->getTmpList());
}

constexpr C_command_table copySelectionCommand{replacesRunning, copySelectionStates,
                                               flashSelection};
// No start function is named, so elements selected earlier stay and are written together with
// those of the window.
constexpr C_command_table copyWindowCommand{suspendsRunning, copyWindowStates};
// The selection is emptied first because the region step adds its copies to it and flashes the
// whole list. At the end dropCutout takes unwritten copies out of the selection before it deletes
// them; with no cut-out left it returns at once.
constexpr C_command_table cutRectangleCommand{replacesRunning, cutRectangleStates,
                                              emptySelection, dropCutout};
// The export step reads the pick from the command's own input list, not from the selection, so the
// table names no start or end function.
constexpr C_command_table exportGroupCommand{replacesRunning, exportGroupStates};
constexpr C_command_table cutPolygonCommand{replacesRunning, cutPolygonStates, emptySelection,
                                            dropCutout};

} // namespace

void registerClipboardCommands(C_command_registry &registry)
{
    registry.registerCommand(191, buildCommand<copySelectionCommand>);
    registry.registerCommand(182, buildCommand<copyWindowCommand>);
    registry.registerCommand(189, buildCommand<cutRectangleCommand>);
    registry.registerCommand(190, buildCommand<cutPolygonCommand>);
    registry.registerCommand(60, buildCommand<exportGroupCommand>);
}
