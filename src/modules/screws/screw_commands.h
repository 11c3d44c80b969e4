#pragma once

class C_command_registry;

// The screw joints. 87 takes four points: two that measure the clamp length (the sizes asked
// after the second), the insertion point and the direction of the bolt axis; then it places the
// joint and waits for the next one. 250 places a top view at each point. Both suspend the
// running command.
void registerScrewCommands(C_command_registry &registry);
