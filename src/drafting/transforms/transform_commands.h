#pragma once

class C_command_registry;

// The commands that move, copy, rotate, mirror, rescale and map into or out of the axonometric
// plane the selection (15, 20, 14, 69, 13, 249, 76, 77, 138, 140) or one picked element (64,
// 65, 66, 67, 248, 68, 74, 75, 137, 139), and 185, which applies the current transformation
// again to each picked element. The move, copy and rotate commands
// go on from where the last step left the elements, until another command replaces them.
void registerTransformCommands(C_command_registry &registry);
