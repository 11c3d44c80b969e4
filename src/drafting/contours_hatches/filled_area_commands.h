#pragma once

class C_command_registry;

// The filled-area commands, each ready for the next pick after its step: 160 makes a filled area
// from the selection and 168 from the closed contour around a picked point, both into a picked
// group; 161 brings an element to the front of its group, 162 swaps two, 164 moves one into the
// hot group; 163 steps the fill colour of a filled area, 166 deletes one and 167 shows its fill
// colour and layer for a change.
void registerFilledAreaCommands(C_command_registry &registry);
