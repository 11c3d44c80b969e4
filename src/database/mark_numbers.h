#pragma once

#include <array>

// The running numbers of the numbered marks: coordinate-table points, the coordinate tables they
// belong to, and position-number balloons. One set for the whole run; the drawing does not store
// them. The placing commands and their previews read them, the coordinate-table and parts-list
// functions ask the user for them.
struct C_mark_numbers
{
    static constexpr int tableCount = 10;

    // Number of the next coordinate-table point.
    int nextCoordTableNumber = 1;
    // The table whose points are listed and numbered, 1 to tableCount; 0 while the settings
    // keep only one table.
    int currentCoordTableNumber = 1;
    // The next point number each table keeps while another one is current (entry 0 serves
    // table 0).
    std::array<int, tableCount + 1> savedNextNumbers{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Number of the next position-number balloon and what each balloon adds to it.
    int nextPosnumNumber = 1;
    int posnumStep = 1;
    // The event code of the first point of the table-point and balloon commands (1001 right
    // button, 1002 and 1003 the others); it says how an element under that point is taken.
    short rememberedButton = 0;
};

C_mark_numbers &markNumbers();

// A new drawing starts the point numbers of every table at 1 again and makes table 1 current,
// or table 0 while the settings keep only one table.
void resetMarkNumbersForNewDrawing();
