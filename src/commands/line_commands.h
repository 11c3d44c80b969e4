#pragma once

#include "controller/automaton.h"

#include <cstdint>

class C_command_registry;

// The commands that draw straight lines: 1 regular polygon, 2 line, 3 line chain, 4 rectangle,
// 80 line chain ending in an arrowhead, 148 construction line, 149 line from a piece of a
// construction line, 187 line on the bisector of two lines, 240 and 241 two sides of a rectangle.
void registerLineCommands(C_command_registry &registry);

// Set while the construction-line command runs: the canvas shows its alternative cursor.
extern uint8_t constructionCursor;

// Pushes the cursor point, then picks the nearest construction line of the hot group (members of
// groups included) and appends it; refused when there is none, the point staying pushed. While
// auxiliary elements are hidden every pick is refused with a message that says so.
class C_pick_construction_line : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};
