#pragma once

#include "import_program.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Hands the calls of an import program from the thread that reads the file to a thread that
// makes them into another import program, so that reading the file and making the elements go
// on at once. The calls are recorded in batches of some thousands; at most a few batches wait,
// so the calls in flight take a few megabytes whatever the size of the drawing. The target is
// used by the other thread only, from the start of the pipe until finish().
class C_call_pipe final : public C_import_program
{
public:
    explicit C_call_pipe(C_import_program &target);
    // Finishes the pipe if finish() was not called.
    ~C_call_pipe() override;
    C_call_pipe(const C_call_pipe &) = delete;
    C_call_pipe &operator=(const C_call_pipe &) = delete;

    void call(const char *function, std::string_view keptAs = {}) override;
    void number(double value) override;
    void integer(int value) override;
    void string(std::string_view text) override;
    void boolean(bool value) override;
    void point(double x, double y) override;
    void variable(std::string_view name) override;
    void beginGroup() override;
    void endGroup() override;
    void integerGroup(int value) override;
    void lineType(int number) override;
    void end() override;

    // Waits until every call recorded has been made.
    void finish();

private:
    enum class T_part : std::uint8_t
    {
        call, number, integer, string, boolean, point, variable, beginGroup, endGroup,
        integerGroup, lineType, end,
    };
    // One part of a statement; a text lies in the batch's texts from textStart on.
    struct C_part
    {
        T_part kind;
        int integer = 0;
        double x = 0;
        double y = 0;
        const char *function = nullptr;
        std::size_t textStart = 0;
        std::size_t textSize = 0;
    };
    struct C_batch
    {
        std::vector<C_part> parts;
        std::string texts;
    };

    C_import_program &target;
    C_batch recording;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<C_batch> waiting;
    // Batches whose calls were made, emptied, for the recording to fill again.
    std::vector<C_batch> spare;
    bool closed = false;
    std::thread maker;

    void add(T_part kind, int integer = 0, double x = 0, double y = 0);
    void addText(T_part kind, std::string_view text, const char *function = nullptr);
    void hand();
    void make();
    void replay(const C_batch &batch);
};
