#pragma once

class C_command_registry;
class C_system_function_registry;

// The view, the outputs of a window and the information on elements: zooms and further views,
// the plot, TIFF, JPG, PDF and EPS of a window, the information form and naming an element.
// Commands 12, 24, 32, 62, 71, 78, 79, 93, 100, 165, 193, 194, 205, 264, 300 to 302, 307;
// Extra (extra.menu) and Datei.
void registerViewPlotInfoFamily(C_system_function_registry &functions, C_command_registry &commands);
