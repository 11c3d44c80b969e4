/*
 * Hands one registry to each drafting command family's registration function in turn, so that a
 * single call enters the system functions of all six families in that registry.
 */
#include "actions/action_functions.h"

#include "actions/dimension_functions.h"
#include "actions/group_functions.h"
#include "actions/pattern_fill.h"
#include "actions/selection_list_functions.h"
#include "actions/selection_transform_steps.h"
#include "actions/title_block_fields.h"

void registerActionFunctions(C_system_function_registry &registry)
{
    registerSelectionListFunctions(registry);
    registerDimensionFunctions(registry);
    registerGroupFunctions(registry);
    registerPatternFill(registry);
    registerTransformSelection(registry);
    registerTitleBlockFunctions(registry);
}
