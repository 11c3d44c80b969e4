#pragma once

class C_command_registry;
class C_system_function_registry;

// The link to the outside CAD system VELMAR: symbols read from its exchange file and placed,
// and distances, lengths, diameters and symbol identifiers measured in the drawing and handed
// back (commands 253 to 261).
void registerVelmarModule(C_system_function_registry &functions, C_command_registry &commands);
