#pragma once

#include "database/geometric.h"
#include "foundation/geometry.h"
#include "support/recording_display.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// One drawing run on the recording display: its pen line and the first and last point.
struct C_run
{
    std::string pen;
    C_point first, last;
};

// The runs from setColor to flush, and the markers, of a recording.
struct Drawn
{
    std::vector<C_run> runs;
    std::vector<std::string> markers;
};

inline Drawn drawnOf(const std::vector<std::string> &lines)
{
    Drawn drawn;
    bool fresh = false;
    for (const std::string &line : lines) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "setColor") {
            drawn.runs.push_back({line, {}, {}});
            fresh = true;
        } else if (word == "moveTo" || word == "lineTo") {
            C_point p;
            in >> p.x >> p.y;
            if (fresh)
                drawn.runs.back().first = p;
            drawn.runs.back().last = p;
            fresh = false;
        } else if (word == "markerCross") {
            drawn.markers.push_back(line);
        }
    }
    return drawn;
}

// Draws the element on a screen showing an A3 sheet 2000 pixels wide: the work stays bounded and
// no number handed to the device is infinite or NaN, whatever numbers the element holds.
inline void expectDrawnWithinScreen(C_geometric &element, const std::string &what)
{
    C_recording_display screen;
    screen.window = C_box(0, 0, 420, 297);
    screen.deviceResolution = 0.2;
    element.draw(&screen, 0);
    EXPECT_LT(screen.lines.size(), 100000u) << what;
    for (const std::string &line : screen.lines)
        ASSERT_TRUE(line.find("nan") == std::string::npos && line.find("inf") == std::string::npos)
            << what << ": " << line;
}
