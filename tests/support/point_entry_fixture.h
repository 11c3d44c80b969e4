#pragma once

#include "controller/automaton.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"
#include "support/angles.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

// What the handler step of the state saw of a taken event.
struct C_taken_event
{
    int code;
    C_point point;         // the latest stacked point
    C_point cursor;        // the cursor handed to the step
    int elements;          // the length of the element list
    C_geometric *first;    // its first element
};

// The handler step that notes every event the check took.
class C_noting_handler : public A_handler
{
public:
    explicit C_noting_handler(std::vector<C_taken_event> &taken) : taken(taken) {}
    short DoIt(C_asm_data *data, C_point cursor, int code) override
    {
        taken.push_back({code, *data->getPoint(0), cursor, data->getElementList()->count(),
                         data->newElementIterator()->next()});
        return 0;
    }

private:
    std::vector<C_taken_event> &taken;
};

// An answer that cancels the dialog.
inline constexpr const char *cancelled = "<cancel>";

// One input event: a key or a button at a point, and the answer of the dialog it opens.
struct Event
{
    short code;
    C_point at = C_point(0, 0);
    const char *answer = nullptr;
};

// A command of one state with the check under test, run by the engine, so the handler step gets
// the code the engine makes of an entered point. The settings: zero point (100, 50), the last
// point 10, 20 from it, lengths typed in millimetres at the scale 1:2 (a typed 10 is 5 drawing
// units), angles in degrees. The canvas records where the pointer is moved; picking reaches 10
// units around the cursor. The shell answers the dialogs from its script.
class PointEntryTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "56\tnichts da\n170\tRadius\n211\tnegativ\n501\tDurchmesser\n"
                                "546\tI\n547\tJ\n548\tK\n549\ti\n550\tj\n551\tk\n"
                                "603\tMassstab\n823\tSW\n824\tungerade\n865\tEckwinkel\n"
                                "883\tAbstand\n932\tWinkel\n1106\tD\n1107\tR\n"
                                "1470\tzu gross\n");
        newDrawing();
        settings().setOriginPoint(zero);
        settings().setUnitFactor(1.0);
        settings().setScale(2.0);
        settings().setAngleUnit(360);
        pointerModifier().latestPoint = C_point(10, 20);
        canvas.height = 120.0;
        setMainDisplay(&canvas);
        settings().setPickRadiusSize(2);
    }
    void TearDown() override
    {
        automaton.reset();
        setMainDisplay(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    // The command waits with the check (which it owns).
    void waitWith(C_asm_check *check)
    {
        automaton = std::make_unique<c_asm>(
            1, 1,
            std::vector<C_asm_state *>{new C_asm_state(0, 0, check, nullptr,
                                                       new C_noting_handler(taken), nullptr,
                                                       nullptr)});
        automaton->reset();
    }
    // Feeds an event; true when the check took it.
    bool feed(short code, C_point cursor = C_point(0, 0))
    {
        return automaton->step(code, cursor) != -1;
    }

    // Feeds the events, the shell answering their dialogs; the prompt text left after each.
    std::vector<std::string> feedEvents(const std::vector<Event> &events)
    {
        std::vector<std::string> prompts;
        for (const Event &e : events) {
            if (e.answer == cancelled)
                shell.cancel();
            else if (e.answer)
                shell.answer(e.answer);
            feed(e.code, e.at);
            prompts.push_back(pointerModifier().promptText.c_str());
        }
        return prompts;
    }

    std::vector<std::string> warps() const
    {
        std::vector<std::string> moved;
        for (const std::string &line : canvas.lines)
            if (line.rfind("warpCursor", 0) == 0)
                moved.push_back(line);
        return moved;
    }

    const C_point zero{100, 50};
    const C_point last{110, 70};
    C_scripted_shell shell;
    C_recording_display canvas;
    std::vector<C_taken_event> taken;
    std::unique_ptr<c_asm> automaton;
};
