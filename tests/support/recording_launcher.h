#pragma once

#include "controller/function_table.h"

#include <string>
#include <utility>
#include <vector>

// System function 20 as the file commands see it: it notes the commands it is asked to start.
struct C_recording_launcher : C_system_function
{
    static inline std::vector<std::pair<int, std::string>> asked;
    int execute(int command, const char *text) override
    {
        asked.emplace_back(command, text ? text : "");
        return 0;
    }
};

inline C_system_function *makeLauncher(C_function_table *)
{
    return new C_recording_launcher;
}
