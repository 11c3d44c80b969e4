#pragma once

class C_command_registry;
class C_system_function_registry;

// The reports on the drawing's points and parts: the coordinate tables of numbered points
// (system function 69) and the parts list of the position numbers (system function 124), each a
// text file of the user folder with its spreadsheet copy. The report elements themselves
// (annotation/coord_table_point.h, annotation/posnum.h) live on the annotation floor.
void registerReportsModule(C_system_function_registry &functions, C_command_registry &commands);
