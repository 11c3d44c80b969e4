#pragma once

class C_command_registry;
class C_system_function_registry;

// The strands and their profiles: profiles loaded from the library (system function 95), strands
// of straight pieces and bends drawn with them (commands 172, 174 to 176, 230 to 233), and the
// element tags that measure, stretch and edit strands (commands 173, 234 to 237). The strand
// pieces themselves are elements (elements/strand_pieces.h).
void registerStrandsModule(C_system_function_registry &functions, C_command_registry &commands);
