/*
 * Passes the function registry to both report registrations; no command is registered here.
 */
#include "modules/reports/reports.h"

#include "modules/reports/coordinate_table.h"
#include "modules/reports/parts_list.h"

void registerReportsModule(C_system_function_registry &functions, C_command_registry &)
{
    registerCoordinateTable(functions);
    registerPartsList(functions);
}
