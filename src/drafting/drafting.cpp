/*
 * Fills the program's two lookup tables, one for system functions and one for commands, by handing
 * both to each family's register function in turn. The families do the actual registering; the
 * code here sets their order and sees to it that the round is made once per program run.
 */
#include "drafting/drafting.h"

#include "drafting/circles/circles.h"
#include "drafting/contours_hatches/contours_hatches.h"
#include "drafting/dimensions/dimensions.h"
#include "drafting/fillets_offsets/fillets_offsets.h"
#include "drafting/general/general.h"
#include "drafting/groups_clipboard/groups_clipboard.h"
#include "drafting/lines/lines.h"
#include "drafting/marks_points/marks_points.h"
#include "drafting/pipes_nc/pipes_nc.h"
#include "drafting/selection_delete/selection_delete.h"
#include "drafting/splines/splines.h"
#include "drafting/tangents/tangents.h"
#include "drafting/texts/texts.h"
#include "drafting/title_block/title_block.h"
#include "drafting/transforms/transforms.h"
#include "drafting/trims/trims.h"
#include "drafting/view_plot_info/view_plot_info.h"
#include "controller/system_function_registry.h"
#include "inputs/command_registry.h"

#include <utility>

void registerDrafting()
{
    static bool registered = false;
    // The flag is set before the first family runs, not after the last, so a call that arrives
    // while the families are still registering returns at once instead of starting a second round.
    if (std::exchange(registered, true))
        return;
    // Both are references, so a family's entries land in the shared tables and not in a local
    // copy.
    C_system_function_registry &functions = systemFunctionRegistry();
    C_command_registry &commands = commandRegistry();
    registerGeneralFamily(functions, commands);
    registerLineFamily(functions, commands);
    registerCircleFamily(functions, commands);
    registerTangentFamily(functions, commands);
    registerTextFamily(functions, commands);
    registerSelectionDeleteFamily(functions, commands);
    registerTransformFamily(functions, commands);
    registerContourHatchFamily(functions, commands);
    registerGroupClipboardFamily(functions, commands);
    registerViewPlotInfoFamily(functions, commands);
    registerFilletOffsetFamily(functions, commands);
    registerPipeNcFamily(functions, commands);
    registerTrimFamily(functions, commands);
    registerSplineFamily(functions, commands);
    registerDimensionFamily(functions, commands);
    registerMarkFamily(functions, commands);
    registerTitleBlockFamily(functions, commands);
}
