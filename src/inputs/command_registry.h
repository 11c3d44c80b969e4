#pragma once

#include <array>
#include <vector>

class c_asm;

// The command factory table: one factory per command number from 0 below commandCount, each
// making a new automaton of its command, or nothing (a withdrawn command, a command that acts at
// once). Each command registers its factory where the command is defined; the launcher answers a
// number without a factory with message 49. Every number is taken: a new command raises the
// count.

inline constexpr int commandCount = 309;

// A new automaton, owned by the caller from here, or null.
using T_command_factory = c_asm *(*)();

class C_command_registry
{
public:
    // False when the number lies outside the table, is taken already, or the factory is null. A
    // number that is taken already keeps its first factory and is remembered as registered twice.
    bool registerCommand(int number, T_command_factory factory);
    // The automaton of command `number` (which must lie in the table), or null.
    c_asm *create(int number) const;
    // Whether command `number` (which must lie in the table) has a factory.
    bool hasFactory(int number) const { return factories[number] != nullptr; }
    // The numbers registered again after their first registration, in the order of the repeats.
    const std::vector<int> &getNumbersRegisteredTwice() const { return registeredTwice; }

private:
    std::array<T_command_factory, commandCount> factories{};
    std::vector<int> registeredTwice;
};

// The program's command table. The start-up fills it with the registrations of the drafting
// families and the modules.
C_command_registry &commandRegistry();
