#pragma once

#include <array>
#include <memory>

class C_function_table;
class C_system_function;

// Which function object sits at which system-function number. The numbers 0 to 139 are the
// program's fixed vocabulary (menu files and shortcuts name functions by number). Each subsystem
// registers the functions it defines, where it defines them; the controller builds its table from
// the registrations. A number nobody registered answers like a number without a function.
//
// Most entries are made for the controller and owned by it. The settings object (10), the profile
// object (95), the tolerance table (110) and the fit table (111) exist on their own and are only
// shared with the table.

inline constexpr int systemFunctionCount = 140;

using T_system_function_maker = C_system_function *(*)(C_function_table *controller);
using T_shared_system_function = C_system_function *(*)();

// One built entry: the function, and the object when the table owns it.
struct C_system_function_entry
{
    C_system_function *function = nullptr;
    std::unique_ptr<C_system_function> owned;
};

class C_system_function_registry
{
public:
    // False when the number has no function by the program's vocabulary, is one of the shared
    // numbers, is taken already, or the maker is null.
    bool registerFunction(int number, T_system_function_maker make);
    // The same for the four shared numbers, which take no other registration.
    bool registerShared(int number, T_shared_system_function get);

    // The table for this controller, made in the order of increasing number.
    std::array<C_system_function_entry, systemFunctionCount>
    build(C_function_table *controller) const;

private:
    struct Registration
    {
        T_system_function_maker make = nullptr;
        T_shared_system_function get = nullptr;
        bool isSet() const { return make || get; }
    };
    std::array<Registration, systemFunctionCount> registrations{};
};

// The maker of a function class built with the controller as its context.
template <class T_function> C_system_function *makeSystemFunction(C_function_table *controller)
{
    return new T_function(controller);
}

// The program's registry. The start-up fills it with each subsystem's registration.
C_system_function_registry &systemFunctionRegistry();
// True for the numbers that have no function: calling them answers message 49.
bool isEmptySystemFunctionNumber(int number);

