/*
 * Each overriding call becomes a tagged part in the batch being recorded, which end() passes
 * through hand() into a bounded queue once it is full. The second thread, in make(), takes batches
 * from the front, and replay() turns every part back into the same call on the target. Emptied
 * batches return through the spare list, so their memory is used again. The queue, the spare list
 * and the closed flag are shared under the mutex; the batch being recorded belongs to the calling
 * thread alone.
 */
#include "call_pipe.h"


namespace {

// A batch is handed on at the end of the statement that fills it this far.
constexpr std::size_t partsOfBatch = 16384;
// The reading thread waits while this many batches wait to be made.
constexpr std::size_t mostWaiting = 4;

} // namespace

C_call_pipe::C_call_pipe(C_import_program &target) : target(target)
{
    recording.parts.reserve(partsOfBatch);
    // Started last, when every member that make() uses has been constructed.
    maker = std::thread([this] { make(); });
}

C_call_pipe::~C_call_pipe()
{
    finish();
}

void C_call_pipe::add(T_part kind, int integer, double x, double y)
{
    C_part part{kind};
    part.integer = integer;
    part.x = x;
    part.y = y;
    recording.parts.push_back(part);
}

void C_call_pipe::addText(T_part kind, std::string_view text, const char *function)
{
    C_part part{kind};
    // Only the pointer is kept, so the name must stay valid until the batch is replayed; the text
    // itself is copied.
    part.function = function;
    // An offset, as the texts may move in memory while they grow: after "AB", a text "LINE" gets
    // start 2 and size 4.
    part.textStart = recording.texts.size();
    part.textSize = text.size();
    recording.texts += text;
    recording.parts.push_back(part);
}

void C_call_pipe::call(const char *function, std::string_view keptAs)
{
    addText(T_part::call, keptAs, function);
}

void C_call_pipe::number(double value)
{
    add(T_part::number, 0, value);
}

void C_call_pipe::integer(int value)
{
    add(T_part::integer, value);
}

void C_call_pipe::string(std::string_view text)
{
    addText(T_part::string, text);
}

void C_call_pipe::boolean(bool value)
{
    add(T_part::boolean, value ? 1 : 0);
}

void C_call_pipe::point(double x, double y)
{
    add(T_part::point, 0, x, y);
}

void C_call_pipe::variable(std::string_view name)
{
    addText(T_part::variable, name);
}

void C_call_pipe::beginGroup()
{
    add(T_part::beginGroup);
}

void C_call_pipe::endGroup()
{
    add(T_part::endGroup);
}

void C_call_pipe::integerGroup(int value)
{
    add(T_part::integerGroup, value);
}

void C_call_pipe::lineType(int number)
{
    add(T_part::lineType, number);
}

void C_call_pipe::end()
{
    add(T_part::end);
    // Checked only here, so a statement is never split between batches: 16380 parts and a
    // statement of 10 make a batch of 16390.
    if (recording.parts.size() >= partsOfBatch)
        hand();
}

// Hands the batch recorded on and starts recording into a spare one.
void C_call_pipe::hand()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return waiting.size() < mostWaiting; });
    waiting.push_back(std::move(recording));
    recording = {};
    if (!spare.empty()) {
        recording = std::move(spare.back());
        spare.pop_back();
    }
    changed.notify_all();
}

void C_call_pipe::finish()
{
    // After the join the thread is no longer joinable, so the destructor's call following an
    // explicit finish() returns at once.
    if (!maker.joinable())
        return;
    if (!recording.parts.empty())
        hand();
    {
        const std::lock_guard lock(mutex);
        closed = true;
    }
    changed.notify_all();
    maker.join();
}

// The other thread: makes the batches' calls in the order they came until the pipe is closed.
void C_call_pipe::make()
{
    for (;;) {
        C_batch batch;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return closed || !waiting.empty(); });
            // Closing alone does not end the loop: batches still queued are made first.
            if (waiting.empty())
                return;
            batch = std::move(waiting.front());
            waiting.pop_front();
        }
        changed.notify_all();
        // Runs without the lock, so recording and handing on continue during the target's calls.
        replay(batch);
        batch.parts.clear();
        batch.texts.clear();
        const std::lock_guard lock(mutex);
        spare.push_back(std::move(batch));
    }
}

void C_call_pipe::replay(const C_batch &batch)
{
    for (const C_part &part : batch.parts) {
        // A part without text has start 0 and size 0, which gives an empty view.
        const std::string_view text(batch.texts.data() + part.textStart, part.textSize);
        switch (part.kind) {
        case T_part::call:
            target.call(part.function, text);
            break;
        case T_part::number:
            target.number(part.x);
            break;
        case T_part::integer:
            target.integer(part.integer);
            break;
        case T_part::string:
            target.string(text);
            break;
        case T_part::boolean:
            target.boolean(part.integer != 0);
            break;
        case T_part::point:
            target.point(part.x, part.y);
            break;
        case T_part::variable:
            target.variable(text);
            break;
        case T_part::beginGroup:
            target.beginGroup();
            break;
        case T_part::endGroup:
            target.endGroup();
            break;
        case T_part::integerGroup:
            target.integerGroup(part.integer);
            break;
        case T_part::lineType:
            target.lineType(part.integer);
            break;
        case T_part::end:
            target.end();
            break;
        }
    }
}
