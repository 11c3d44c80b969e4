#pragma once

class C_command_registry;

// The commands that delete, cut or change picked elements, each ready for the next pick after
// its step: 44 splits two elements at each other (the first is flashed), 45 deletes an element of
// an editable layer, 46 deletes the segment of an element between its crossings, 81 and 82 cut
// the elements at a window or polygon and select what lies inside, 83 deletes a hatch, 92
// interrupts elements where they cross a first picked one, 117 divides an element into equal
// parts, 144 deletes a text, 202 and 203 switch a circle or an ellipse between plain and with
// centre lines, 295 steps the colour of a colour-area hatch.
void registerDeleteCommands(C_command_registry &registry);
