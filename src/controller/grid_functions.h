#pragma once

#include "foundation/system_function.h"

class C_system_function_registry;

// The drawing grid's switches and steps. Code 0 switches the grid off ('0'), on ('1') or over
// ('2'); code 1 hides it, shows it or toggles its visibility the same way (showing a grid that is
// off says that its marks appear once it is on: message 1479); code 2 asks the steps of the
// current coordinate system. A cancelled step question keeps the old steps.
class D_grid : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The axonometric system: code 0 switches the axonometric display on, codes 1, 2 and 3 choose the
// drawing plane 5, 6 or 3, code 4 asks the axis angles (or "I" for the fixed isometry). Angles the
// axonometry cannot show are refused with message 641.
class D_axonometry : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The grid is function 5, the axonometry 84.
void registerGridFunctions(C_system_function_registry &registry);
