#pragma once

class C_system_function_registry;

// The functions on the selection list: 30 blinks it, 31 empties it, 32 deletes the selected
// elements on editable layers after a question (a step that undo takes back); 128 deletes the
// selected texts, 129 the selected dimensions and 133 the selected filled areas after a question,
// leaving the rest selected; 137 moves the selected elements into the root group after a
// question (message 1311 instead while the groups are closed).
void registerSelectionListFunctions(C_system_function_registry &registry);
