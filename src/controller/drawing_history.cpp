#include "controller/drawing_history.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "dimension/fit_table.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

size_t eighthOfPhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return size_t{256} << 20;
    return static_cast<size_t>(pages) / 8 * static_cast<size_t>(pageSize);
}

void readState(C_database &drawing, const C_block_bytes &state, C_save_ids &ids)
{
    C_instream in([&state](size_t position, unsigned char *to,
                           size_t count) { return state.read(position, to, count); },
                  state.size());
    readDrawingState(drawing, in, &ids);
}

} // namespace

C_drawing_history::C_drawing_history() : budget(eighthOfPhysicalMemory()) {}

void C_drawing_history::clear()
{
    states.clear();
    current = 0;
    saved = none;
    drawingSerial = 0;
    bytes = 0;
    stateIds.clear();
}

void C_drawing_history::setBudget(size_t value)
{
    budget = value;
    dropOldest();
}

bool C_drawing_history::setRecording(bool on)
{
    const bool before = recording;
    recording = on;
    return before;
}

void C_drawing_history::beginInput()
{
    if (!recording)
        return;
    const C_database *drawing = currentDatabase();
    if (drawing && drawing->getSerial() != drawingSerial)
        record();
}

void C_drawing_history::record()
{
    recordState(false);
}

void C_drawing_history::recordUnnoted()
{
    recordState(true);
}

void C_drawing_history::recordState(bool evenUnnoted)
{
    C_database *drawing = currentDatabase();
    if (!drawing || !recording)
        return;
    const bool sameDrawing = drawing->getSerial() == drawingSerial && !states.empty();
    if (sameDrawing && !evenUnnoted && elementChangeCount() == recordedChanges) {
        noteFileMatch(*drawing);
        return;
    }
    if (!sameDrawing) {
        clear();
        drawingSerial = drawing->getSerial();
    } else if (stateIds.highest() > 2 * static_cast<size_t>(drawing->countElements()) + 1024) {
        // The ids of the elements gone are not given again, so the numbering begins anew now
        // and then (the state then shares nothing with the one before).
        stateIds.clear();
    }
    C_block_bytes state;
    write(*drawing, state, sameDrawing ? &states[current].run : nullptr);
    recordedChanges = elementChangeCount();
    if (sameDrawing && state == states[current].run) {
        noteFileMatch(*drawing);
        return;
    }
    // A save or an open since the last record: the drawing is what its file holds.
    const bool matchedFile = drawing->getFileMatches() != fileMatches;
    fileMatches = drawing->getFileMatches();
    states.resize(std::min(current + 1, states.size()));
    if (saved != none && saved >= states.size())
        saved = none;
    states.push_back(C_state{std::move(state)});
    current = states.size() - 1;
    countOwnBytes(current);
    countBytes();
    if ((matchedFile || current == 0) && !drawing->isModified())
        saved = current;
    else if (current > 0)
        // An edit in place marks the drawing changed too; that moves the change count, which
        // is taken again so that the next input finds the drawing unchanged.
        drawing->markChanged();
    recordedChanges = elementChangeCount();
    dropOldest();
}

// No element changed since the last record: only a save or an open since then can make the
// current state the one the file holds.
void C_drawing_history::noteFileMatch(const C_database &drawing)
{
    if (drawing.getFileMatches() == fileMatches)
        return;
    fileMatches = drawing.getFileMatches();
    if (!drawing.isModified())
        saved = current;
}

void C_drawing_history::dropOldest()
{
    while (bytes > budget && current > 0) {
        states.pop_front();
        --current;
        saved = saved == 0 || saved == none ? none : saved - 1;
        countOwnBytes(0);
        countBytes();
    }
}

// A state is written like the one before it (a restored one like itself), so a block two states
// share is in each state between them, and each block counts in the first state that has it.
void C_drawing_history::countOwnBytes(size_t index)
{
    if (index < states.size())
        states[index].own =
            states[index].run.bytesApartFrom(index > 0 ? &states[index - 1].run : nullptr);
}

void C_drawing_history::countBytes()
{
    bytes = 0;
    for (const C_state &state : states)
        bytes += state.own;
}

// The drawing's state, sharing with like (which may be null) the blocks it has alike.
void C_drawing_history::write(C_database &drawing, C_block_bytes &state, const C_block_bytes *like)
{
    ++writes;
    C_block_writer writer(state, like);
    C_outstream out([&writer](const char *bytes, size_t count) { writer.append(bytes, count); });
    writeDrawingState(drawing, out, &stateIds);
}

bool C_drawing_history::undo()
{
    if (!canUndo())
        return false;
    restore(current - 1);
    return true;
}

bool C_drawing_history::redo()
{
    if (!canRedo())
        return false;
    restore(current + 1);
    return true;
}

void C_drawing_history::restore(size_t index)
{
    C_database &drawing = *currentDatabase();
    drawing.removeAllElements();
    stateIds.clear();
    readState(drawing, states[index].run, stateIds);
    // The fit table named the dimensions replaced; it takes the ones read, as after an open.
    fitTable().rescanDrawing();
    // The state as the drawing read back writes it, so that the next record finds no change.
    C_block_bytes state;
    write(drawing, state, &states[index].run);
    states[index].run = std::move(state);
    countOwnBytes(index);
    countOwnBytes(index + 1);
    countBytes();
    current = index;
    drawing.setModified(index == saved ? 0 : 1);
    drawing.setChangedSinceAutosave(true);
    fileMatches = drawing.getFileMatches();
    recordedChanges = elementChangeCount();
}

C_drawing_history &drawingHistory()
{
    static C_drawing_history history;
    return history;
}
