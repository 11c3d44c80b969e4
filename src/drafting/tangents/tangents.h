#pragma once

class C_command_registry;
class C_system_function_registry;

// Tangents and touching circles: a line moved to touch a circle, the tangent from a point or
// between two circles, the circle touching three elements. Commands 28, 30, 31, 195; Bearbeiten
// (bearb.menu).
void registerTangentFamily(C_system_function_registry &functions, C_command_registry &commands);
