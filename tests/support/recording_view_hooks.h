#pragma once

#include "settings/view_hooks.h"

#include <sstream>
#include <string>
#include <vector>

// View hooks for tests: installed while they live, they record every request in order as one
// line ("redraw", "eraseGrid", "drawGrid", "gridOn 1", "axoMode 1", "cursors", "constructionCursor
// on", "origin 1,2 mode 0", "sheetFormat") and still store the grid switch as the plain hooks do.
class C_recording_view_hooks : public C_view_hooks
{
public:
    C_recording_view_hooks() { setViewHooks(this); }
    ~C_recording_view_hooks() override { setViewHooks(nullptr); }
    C_recording_view_hooks(const C_recording_view_hooks &) = delete;
    C_recording_view_hooks &operator=(const C_recording_view_hooks &) = delete;

    std::vector<std::string> calls;

    void redraw() override { calls.push_back("redraw"); }
    void eraseGrid() override { calls.push_back("eraseGrid"); }
    void drawGrid() override { calls.push_back("drawGrid"); }
    void setGridOn(int on) override
    {
        calls.push_back("gridOn " + std::to_string(on));
        C_view_hooks::setGridOn(on);
    }
    void setGridAxonometricMode(int mode) override
    {
        calls.push_back("axoMode " + std::to_string(mode));
    }
    void applyCursors() override { calls.push_back("cursors"); }
    void showConstructionCursor(bool shown) override
    {
        calls.push_back(shown ? "constructionCursor on" : "constructionCursor off");
    }
    void drawOriginMarker(const C_point &at, int mode) override
    {
        std::ostringstream call;
        call << "origin " << at.x << "," << at.y << " mode " << mode;
        calls.push_back(call.str());
    }
    void showMenuEntryState(int module, int command, const char *value) override
    {
        calls.push_back("entryState " + std::to_string(module) + " " + std::to_string(command) +
                        " " + value);
    }
    void showSheetFormat() override { calls.push_back("sheetFormat"); }
};
