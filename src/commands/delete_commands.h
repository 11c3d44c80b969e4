#pragma once

class C_command_registry;

// The commands that delete or divide picked elements, each ready for the next pick after its
// step: 44 splits two elements at each other (the first is flashed), 45 deletes an element of an
// editable layer, 117 divides an element into equal parts, 144 deletes a text.
void registerDeleteCommands(C_command_registry &registry);
