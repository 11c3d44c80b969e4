#pragma once

// What the benchmarks share: a temporary root for the settings and files, a current drawing,
// and the drawing of lines and arcs they save and load.

#include "database/database.h"

#include <filesystem>
#include <string>

// The settings, the user folder and the drawing files live in a fresh temporary folder, removed
// at the end; the installation is the source tree.
class C_temp_root
{
public:
    C_temp_root();
    ~C_temp_root();
    C_temp_root(const C_temp_root &) = delete;
    C_temp_root &operator=(const C_temp_root &) = delete;

    std::string file(const char *name) const { return (root / name).string(); }

private:
    std::filesystem::path root;
};

// A fresh store, current while it lives.
class C_current_drawing
{
public:
    C_current_drawing()
    {
        setCurrentDatabase(nullptr);
        setCurrentDatabase(&database);
    }
    ~C_current_drawing() { setCurrentDatabase(nullptr); }
    C_current_drawing(const C_current_drawing &) = delete;
    C_current_drawing &operator=(const C_current_drawing &) = delete;

    C_database database;
};

// Half lines, half arcs with the settings' current attributes, in groups of 100 below the root
// group, spread over a sheet of 1000 x 1000.
void fillDrawing(C_database &database, int elementCount);
