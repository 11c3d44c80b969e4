#pragma once

#include "database/geometric.h"
#include "foundation/strings.h"
#include "foundation/system_function.h"

class C_system_function_registry;

// Diagnostic output about the selection (function 49); it answers 0 for every code. Code 0 dumps
// the selected elements with their relations to standard output, or the whole drawing when
// nothing is selected; 1 outlines each selected element's box on the canvas and 6 its box with
// texts; 2 lists the name and box of each selected group on standard output; 3 asks an interval
// width and shows area, centroid and area moments of the region the selected vertical lines
// stand for, each line a strip of that width to its right, in the text box; 4 dumps the selected
// elements alone; 5 asks a value and gives it as the tag "ST.LAENGE" to the selected groups up
// to the first element that is not one. Other codes do nothing.
class D_info : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The report of code 3 for the selection and the strip width, one labelled line each: the width,
// the area, the centroid, the own moments of the last strip and the moments of the region. A
// region without area says so in place of a centroid and moments.
C_string stripAreaReport(const C_element_list &selection, double width);

void registerInfoFunction(C_system_function_registry &registry);
