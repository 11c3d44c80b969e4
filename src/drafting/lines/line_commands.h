#pragma once

#include "controller/automaton.h"

class C_command_registry;

// The commands that draw straight lines: 1 regular polygon, 2 line, 3 line chain, 4 rectangle,
// 48 perpendicular from a point onto an element, 49 line on the perpendicular bisector of a line
// or arc, 80 line chain ending in an arrowhead, 148 construction line, 149 line from a piece of a
// construction line, 187 line on the bisector of two lines, 240 and 241 two sides of a rectangle.
void registerLineCommands(C_command_registry &registry);
