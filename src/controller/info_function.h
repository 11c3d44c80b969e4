#pragma once

#include "database/geometric.h"
#include "foundation/system_function.h"

#include <iosfwd>

class C_system_function_registry;

// Diagnostic output about the selection (function 49), written to standard output; it answers 0
// for every code. Code 0 dumps the selected elements with their relations, or the whole drawing
// when nothing is selected; 1 outlines each selected element's box on the canvas and 6 its box
// with texts; 2 lists the name and box of each selected group; 3 reads an interval width from
// standard input and reports area, centroid and area moments of the region the selected
// vertical lines stand for, each line a strip of that width to its right; 4 dumps the selected
// elements alone; 5 asks a value and gives it as the tag "ST.LAENGE" to the selected groups up
// to the first element that is not one. Other codes do nothing.
class D_info : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The report of code 3 for the selection, the width read from in: a width that cannot be read
// counts as 0, and a region without area says so in place of a centroid and moments.
void reportStripArea(const C_element_list &selection, std::istream &in, std::ostream &out);

void registerInfoFunction(C_system_function_registry &registry);
