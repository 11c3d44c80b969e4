/*
 * Keeps pointer moves, inputs and calls in three separate lists, each in order of arrival, so the
 * order between different kinds is not recorded.
 */
#pragma once

#include "devices/input_receiver.h"

#include <string>
#include <vector>

// A controller stand-in that keeps what a drawing surface hands it.
class C_recording_receiver : public C_input_receiver
{
public:
    struct Input
    {
        short code;
        C_point world;
    };
    // Both overloads of call fill this one record; the argument an overload lacks stays an empty
    // text or a default box.
    struct Call
    {
        int number;
        int code;
        std::string text;
        C_box box;
    };

    std::vector<C_point> moves;
    std::vector<Input> inputs;
    std::vector<Call> calls;

    int pointerMoved(C_point world) override
    {
        moves.push_back(world);
        return 0;
    }
    void input(short code, C_point world) override { inputs.push_back({code, world}); }
    int call(int number, int code, const char *text) override
    {
        // A null text is stored as "", since std::string cannot be built from null.
        calls.push_back({number, code, text ? text : "", C_box()});
        return 0;
    }
    int call(int number, int code, const C_box &box) override
    {
        calls.push_back({number, code, "", box});
        return 0;
    }
};
