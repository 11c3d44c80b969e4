#pragma once

#include "foundation/geometry.h"
#include "foundation/handler.h"

#include <array>
#include <memory>
#include <vector>

class CLINE;

// Cross marks on a grid turned by the settings' cross angle, with the settings' grid spacing
// between marks. The grid has four arms from its start point, one per quarter turn; each arm
// counts the marks put on it.
class C_cross_grid
{
public:
    // A new grid at p, with the angle and spacing the settings hold now; every arm at 0.
    void start(C_point p);
    // The two lines of a cross at p: 5 long, turned by the cross angle, at element scale 1
    // whatever the drawing scale.
    static std::vector<std::unique_ptr<CLINE>> makeCross(C_point p);
    // The next cross on the arm whose first grid point lies nearest to q (the first of equal
    // arms).
    std::vector<std::unique_ptr<CLINE>> next(C_point q);

private:
    C_point startPoint;
    std::array<C_point, 4> steps;
    std::array<int, 4> counters{};
};

// Puts a cross mark at point 0: the first point of the command starts the grid there, every
// later point adds the next cross on the arm it lies nearest to. Answers 0.
class A_cross_mark : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    C_cross_grid grid;
    bool firstStep = true;
};
