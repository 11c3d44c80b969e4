#pragma once

class C_group;
class C_system_function_registry;

// Framed labels: a text in a rectangular frame (kind 1), a symbol drawing with a text beside it
// (kind 2) or with two texts (kind 3). Building one asks its texts, draws the label as a group
// with its reference point at the origin and keeps it as the pending label, which the label
// commands then place like a pasted drawing. Function 23 names the symbol's drawing file: code 0
// by its text, code 1 by asking it (message 220), as the menu does. Function 104 chooses the
// reference point: 0 the middle of the left edge, 1 of the bottom edge, 2 of the right edge, 3
// of the top edge; other codes change nothing. Both answer 0.

// Builds the label of the kind and keeps it as the pending label, in place of the one before,
// which is deleted. A symbol file that cannot be read shows message 249 and leaves no label.
void buildLabel(int kind);

// The label built last, null when there is none.
C_group *pendingLabel();
int getLabelAlignment();

// Back to the start: no label, no symbol file, no texts, alignment 0 (for tests).
void resetLabelGroups();

void registerLabelFunctions(C_system_function_registry &registry);
