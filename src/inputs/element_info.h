#pragma once

#include "foundation/handler.h"

#include <functional>

class C_geometric;

// The picked element flashes and its values are shown in the information form titled "Info", as
// the user sees them: angles in the settings' angle unit, radii and half axes at the drawing
// scale, a line's length at its own scale. When the user confirms, the values typed are written
// back and the element and its dependants are drawn again; a cancel changes nothing. Lines,
// arcs, circles (with or without axes), fillets, ellipses (with or without axes), texts and
// field texts show their geometry and attributes, a spline its attributes alone, a filled area
// its fill colour and layer; a hatch shows one form after the other for its records. Any other element shows message 296 and
// answers 1, as does an empty pick; else the step answers 0. No undo step is recorded.
class A_element_info : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked element writes its debug dump to standard output, for the developer who looks into
// a drawing. Answers 0.
class A_print_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Erases the element and what depends on it, lets the change happen, and draws them again with
// the dependants brought up to date.
void rewriteElement(C_geometric *element, const std::function<void()> &change);
