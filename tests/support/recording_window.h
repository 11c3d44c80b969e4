#pragma once

#include "controller/neighbour_links.h"

#include <string>
#include <vector>

// The main window as the controller and the file commands reach it: it notes every title, as
// "title|icon text" when an icon text comes with it, and every end of the program.
class C_recording_window : public C_main_window_link
{
public:
    void setTitle(const char *title, const char *iconText) override
    {
        titles.push_back(iconText ? std::string(title) + "|" + iconText : std::string(title));
    }
    void endProgram() override { ++ends; }

    std::vector<std::string> titles;
    int ends = 0;
};
