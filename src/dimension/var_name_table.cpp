/*
 * Keeps eight rows of one-byte flags and turns a name such as d12 into a place among them. The
 * methods that take a name go through parseName, which yields row and number or refuses, so a bad
 * name changes nothing and counts as unused. For a new dimension letterOf picks the letter and
 * firstFree searches its row. The proposal reserves nothing: until the name is marked, the same
 * one is proposed again.
 */
#include "dimension/var_name_table.h"

#include "foundation/geometry_records.h"
#include "foundation/streams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A letter's position is its row, and write puts the rows out in this order, so reordering the
// letters changes the written data too.
constexpr char rowLetters[] = "lhdmrbws";

// The row of a valid name and its number; false for any other name.
bool parseName(const char *name, int &row, int &number)
{
    // strchr also finds the terminating zero of rowLetters, so an empty name must be refused
    // before the search.
    if (!name || !*name)
        return false;
    const char *letter = std::strchr(rowLetters, name[0]);
    if (!letter || name[1] == '\0')
        return false;
    // The number stops growing once it is too large, so a long run of digits cannot wrap.
    number = 0;
    for (const char *c = name + 1; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        // For l9999 the value runs 9, 99, 150, 150 and the name is refused. Leading zeros do not
        // count: d007 and d7 share one flag.
        number = std::min(number * 10 + (*c - '0'), C_var_name_table::numbers);
    }
    row = int(letter - rowLetters);
    return number < C_var_name_table::numbers;
}

bool nearlyEqual(double a, double b)
{
    return a - b > -0.005 && a - b < 0.005;
}

// The letter for a dimension by what it measures.
char letterOf(const C_dim_record &dimension)
{
    if ((dimension.ps & 3) == 1)
        return 'd';
    if ((dimension.ps & 3) == 2)
        return 'm';
    switch (dimension.type & 0x7f) {
    case 0:
    case 8:
        switch (dimension.hv & 0x13) {
        case 1:
            return 'l';
        case 2:
            return 'h';
        case 0x10:
            return 'b';
        case 0:
            // Points that coincide also get h, since x is compared first.
            if (nearlyEqual(dimension.p1.x, dimension.p2.x))
                return 'h';
            return nearlyEqual(dimension.p1.y, dimension.p2.y) ? 'l' : 's';
        default:
            return 's';
        }
    case 1:
    case 16:
        return 'w';
    case 2:
        return 'r';
    case 4:
        return 'd';
    default:
        return 's';
    }
}

} // namespace

int C_var_name_table::firstFree(int row) const
{
    if (row < 0 || row >= rows)
        return 0;
    for (int number = 1; number < numbers; ++number)
        if (flags[row][number] == 0)
            return number;
    return 0;
}

bool C_var_name_table::isValidName(const char *name)
{
    int row = 0, number = 0;
    return parseName(name, row, number);
}

uint8_t *C_var_name_table::flagOf(const char *name)
{
    int row = 0, number = 0;
    return parseName(name, row, number) ? &flags[row][number] : nullptr;
}

bool C_var_name_table::isUsed(const char *name) const
{
    int row = 0, number = 0;
    return parseName(name, row, number) && flags[row][number] == 1;
}

void C_var_name_table::markUsed(const char *name)
{
    if (uint8_t *flag = flagOf(name))
        *flag = 1;
}

void C_var_name_table::toggle(const char *name)
{
    if (uint8_t *flag = flagOf(name))
        *flag = *flag == 1 ? 0 : 1;
}

void C_var_name_table::markUpTo(const char *name)
{
    int row = 0, number = 0;
    if (parseName(name, row, number))
        for (int i = 0; i <= number; ++i)
            flags[row][i] = 1;
}

C_string C_var_name_table::proposeName(const C_dim_record &dimension) const
{
    const char letter = letterOf(dimension);
    // letterOf answers only letters that rowLetters holds, so this search cannot give null.
    const int row = int(std::strchr(rowLetters, letter) - rowLetters);
    char name[8];
    std::snprintf(name, sizeof name, "%c%d", letter, firstFree(row));
    return name;
}

int C_var_name_table::write(C_outstream &out) const
{
    // A failed row ends the writing; the rows before it are already in the stream.
    for (const auto &row : flags)
        if (!out.write(row.data(), numbers, 0))
            return 0;
    return 1;
}
