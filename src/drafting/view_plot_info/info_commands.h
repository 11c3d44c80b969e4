#pragma once

class C_command_registry;

// The information commands, which interrupt the running command for one pick and give control
// back to it: 71 shows the values of a line, arc, circle, ellipse, fillet or text, 93 those of a
// hatch, each in the information form where they can be changed. Two further commands name
// what they pick: 193 gives a group, hatch, filled area or parts-list entry its name, 194 its
// tag "ST".
void registerInfoCommands(C_command_registry &registry);
