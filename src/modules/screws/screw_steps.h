#pragma once

#include "modules/screws/screw_part.h"
#include "foundation/handler.h"
#include "foundation/system_function.h"

class C_system_function_registry;

// The steps of the screw commands. Each step object keeps a part (screw_part.h) whose
// numbers live as long as the command runs, so a joint without a bolt takes the size of the
// command's last bolt. A step that fails discards what the joint had drawn; the command then
// starts again.

// The nominal size (message 427, the last answer offered); 0 asks the hole diameter (message
// 470) in its place, where 0 again ends the joint. Without a diameter the hole is 1.1 times the
// size. Then the screw length (message 428; 0 for the shortest that fits), and message 441 once
// more. A size the bolt does not list (without a bolt, a part), or a hole no size of the bolt
// fits, ends the joint with the size list shown; a length the bolt does not come in at its size
// ends it with the length list shown. The last size and length taken stay the ones offered; a
// joint with neither bolt nor parts is said to be so (message 1530) before anything is asked.
class A_screw_sizes : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A side-view joint from the four points: the first two measure the clamp length, the third is
// where the joint goes and the fourth turns the bolt axis from the head toward the nut.
class A_screw_joint : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    C_screw_part part;
};

// A top-view joint at the point, asked only its size; the length and the clamp length follow
// from the size. Below the x axis the joint is turned by half a turn.
class A_screw_top_view : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    C_screw_part part;
};

// Where a joint goes from the four points of a side-view command, p3 picked first: the clamp
// length in millimetres (the first two points, square to the coordinate system when that is
// turned), the insertion point (the third) and the rotation (the fourth about the third, none
// straight down).
struct C_screw_placement
{
    double clampLength = 0.0;
    C_point insertion;
    double rotation = 0.0;
};
C_screw_placement screwPlacement(const C_point &p3, const C_point &p2, const C_point &p1,
                                 const C_point &p0);

// The requested length and clamp length of a top-view joint of the nominal size.
void topViewLengths(double size, double &requestedLength, double &clampLength);

// 55: the joint's configuration by code: nut-side (1) and head-side (2) names added ("1name")
// or removed ("0beginning"), the bolt (3), the view (4, a through hole), centre lines (5, "1" or
// "0"), the blind hole (6), the names and stack boxes cleared (7), and the screw command of the
// view started (8). Other codes answer -1.
class D_screw_options : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

void registerScrewFunctions(C_system_function_registry &registry);
