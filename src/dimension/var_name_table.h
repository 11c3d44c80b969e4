#pragma once

#include "foundation/strings.h"

#include <array>
#include <cstdint>

class C_outstream;
struct C_dim_record;

// Hands out and checks the short variable names of the dimensions of a parametric drawing: one
// letter for what a dimension measures and a number, as d1 (a diameter), r3 (a radius), w2 (an
// angle). The table records for each letter which numbers from 0 to 149 are taken.
//
// A valid name is one of the letters l, h, d, m, r, b, w, s followed by at least one digit and
// nothing else, with a number below 150. The operations act on valid names only.
class C_var_name_table
{
public:
    static constexpr int rows = 8;
    static constexpr int numbers = 150;

    // The smallest number from 1 to 149 that is free in the row; 0 when all of them are taken.
    int firstFree(int row) const;
    static bool isValidName(const char *name);
    bool isUsed(const char *name) const;   // valid and taken
    void markUsed(const char *name);
    void toggle(const char *name);         // a taken number becomes free, any other taken
    void markUpTo(const char *name);       // the numbers 0 to the name's number are taken
    // The name the next dimension like this one gets: its letter and the row's first free
    // number ("d0" when the row is full). The table is not changed.
    C_string proposeName(const C_dim_record &dimension) const;

    // The 1200 flags as single bytes, row by row, each from number 0 on.
    int write(C_outstream &out) const;

private:
    uint8_t *flagOf(const char *name);

    std::array<std::array<uint8_t, numbers>, rows> flags{};
};
