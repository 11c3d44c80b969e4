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

void readState(C_database &drawing, const C_block_bytes &state)
{
    C_instream in([&state](size_t position, unsigned char *to,
                           size_t count) { return state.read(position, to, count); },
                  state.size());
    readDrawingState(drawing, in);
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
    C_block_bytes state;
    write(*drawing, state, sameDrawing ? &states[current] : nullptr);
    recordedChanges = elementChangeCount();
    if (sameDrawing && state == states[current]) {
        noteFileMatch(*drawing);
        return;
    }
    if (!sameDrawing) {
        clear();
        drawingSerial = drawing->getSerial();
    }
    // A save or an open since the last record: the drawing is what its file holds.
    const bool matchedFile = drawing->getFileMatches() != fileMatches;
    fileMatches = drawing->getFileMatches();
    states.resize(std::min(current + 1, states.size()));
    if (saved != none && saved >= states.size())
        saved = none;
    states.push_back(std::move(state));
    countBytes();
    current = states.size() - 1;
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
        countBytes();
    }
}

// A state shares blocks only with its neighbours, so each block counts where it first appears.
void C_drawing_history::countBytes()
{
    bytes = 0;
    for (size_t i = 0; i < states.size(); ++i)
        bytes += states[i].bytesApartFrom(i > 0 ? &states[i - 1] : nullptr);
}

// The drawing's state, sharing with like (which may be null) the blocks it has alike.
void C_drawing_history::write(C_database &drawing, C_block_bytes &state, const C_block_bytes *like)
{
    ++writes;
    C_block_writer writer(state, like);
    C_outstream out([&writer](const char *bytes, size_t count) { writer.append(bytes, count); });
    writeDrawingState(drawing, out);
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
    readState(drawing, states[index]);
    // The fit table named the dimensions replaced; it takes the ones read, as after an open.
    fitTable().rescanDrawing();
    // The state as the drawing read back writes it, so that the next record finds no change.
    C_block_bytes state;
    write(drawing, state, &states[index]);
    states[index] = std::move(state);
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
