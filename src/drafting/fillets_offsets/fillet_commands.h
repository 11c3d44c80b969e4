#pragma once

class C_command_registry;

// The fillet and corner commands: 22 and 26 fillet at a pointed corner, 55 fillet between two
// picked elements, 306 fillet that leaves its elements untrimmed, 184 new radius for a fillet,
// 214 fillet back into a plain arc, 278 two lines trimmed to their corner, 25 chamfer of two
// lines, 286 fillet circles between two circular elements. The fillet commands ask the radius
// and the chamfer its length and angle before they start; a cancelled radius starts nothing.
void registerFilletCommands(C_command_registry &registry);

// The chamfer angle typed in the angle unit, brought into 0 .. unit: above the unit it goes
// down by whole turns and stops at the unit itself, below 0 it goes up; not a number keeps the
// stored angle.
double chamferAngleInTurn(double angle, double unit, double stored);
