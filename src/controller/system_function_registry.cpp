/*
 * Collects makers and shared getters by function number and builds a controller's function table
 * from them. Registration refuses a number that is already set, so the first one stands. build
 * then makes a new object for each number with a maker and takes the existing object for a shared
 * number.
 */
#include "controller/system_function_registry.h"

#include "foundation/system_function.h"

#include <algorithm>

namespace {

struct C_number_range
{
    int first;
    int last;
};

// The numbers of the vocabulary that have no function. 138 is the redo of the drawing history,
// 106 the tolerance a user types for a dimension.
constexpr C_number_range emptyNumbers[] = {
    {0, 0},     {24, 29},   {33, 42},   {45, 48},   {57, 59},   {66, 66},   {79, 83},
    {89, 91},   {94, 94},   {98, 98},   {103, 103}, {108, 108}, {112, 112}, {131, 131},
    {139, 139},
};

// These numbers are set through registerShared; registerFunction refuses them.
constexpr int sharedNumbers[] = {10, 95, 110, 111};

bool isSharedNumber(int number)
{
    return std::find(std::begin(sharedNumbers), std::end(sharedNumbers), number) !=
           std::end(sharedNumbers);
}

bool isInTable(int number)
{
    return number >= 0 && number < systemFunctionCount;
}

} // namespace

bool isEmptySystemFunctionNumber(int number)
{
    auto holds = [number](C_number_range r) { return number >= r.first && number <= r.last; };
    return std::any_of(std::begin(emptyNumbers), std::end(emptyNumbers), holds);
}

bool C_system_function_registry::registerFunction(int number, T_system_function_maker make)
{
    // The range test must precede registrations[number], whose index it guards.
    if (!make || !isInTable(number) || isEmptySystemFunctionNumber(number) ||
        isSharedNumber(number) || registrations[number].isSet())
        return false;
    registrations[number].make = make;
    return true;
}

bool C_system_function_registry::registerShared(int number, T_shared_system_function get)
{
    // No range test stands here, so every shared number must lie below systemFunctionCount.
    if (!get || !isSharedNumber(number) || registrations[number].isSet())
        return false;
    registrations[number].get = get;
    return true;
}

std::array<C_system_function_entry, systemFunctionCount>
C_system_function_registry::build(C_function_table *controller) const
{
    std::array<C_system_function_entry, systemFunctionCount> table;
    for (int number = 0; number < systemFunctionCount; ++number) {
        const Registration &r = registrations[number];
        C_system_function_entry &entry = table[number];
        if (r.make) {
            entry.owned.reset(r.make(controller));
            // The entry owns the object made for this controller, and function only points to it.
            // For a shared function owned stays empty, so the table does not delete it.
            entry.function = entry.owned.get();
        } else if (r.get) {
            entry.function = r.get();
        }
    }
    return table;
}

C_system_function_registry &systemFunctionRegistry()
{
    // Created on the first call, so it is ready whenever registration begins.
    static C_system_function_registry registry;
    return registry;
}
