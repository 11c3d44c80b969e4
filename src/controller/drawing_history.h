#pragma once

#include "database/address_map.h"
#include "database/drawing_file.h"
#include "foundation/block_bytes.h"
#include "foundation/geometry.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class C_database;

// The history of the drawing for undo and redo: the drawing's elements as the drawing file
// writes them (writeDrawingState), one state for each input that changed them. Whatever a
// command did, its dimensions' follow-ups and the elements it took out included, one undo takes
// it back, because a state is the whole drawing and not an inverse step.
//
// A state shares with the one before it the blocks of bytes they have alike, wherever they are,
// so that an edit of a few elements of a large drawing costs the memory of the blocks it
// changed, also when it put elements in or took them out: each element keeps its id from one
// state to the next (and through an undo), so that the records after it stay the same. The
// states take memory up to a budget; beyond it the oldest go, never the current one.
//
// Nor does a record write what the edit left alone: the members of the root group whose
// elements noted a change (noteElementChange), and those related to them, are written anew into
// the current state in place of their records there, and the rest of it stays as it is. A change
// of no known place, or one that touches the reference records, writes the drawing whole.
//
// An undo or redo over a state so recorded takes out only the members the edit wrote and reads
// the other state's records in their place; one over a state written whole, or whose members
// to go are related to members that stay, reads the drawing whole.
class C_drawing_history
{
public:
    // Where one run of records an edit wrote lies in a state: the bytes from to to, holding the
    // records of memberCount members from the member firstMember on (in the state's layout).
    struct C_span
    {
        size_t from;
        size_t to;
        size_t firstMember;
        size_t memberCount;
    };
    // A run of records of the state before an edit and the run the edit wrote in its place.
    struct C_splice
    {
        C_span before;
        C_span after;
    };

    // An eighth of the physical memory.
    C_drawing_history();

    // Before each input the controller handles: a drawing the history does not know yet (the
    // program's first, a new or an opened one) becomes its first state, so that the input's
    // edit can be taken back.
    void beginInput();
    // After each input the controller handled: a drawing that differs from the current state
    // becomes the next state, and the states after the current one (the redo) go; it is marked
    // changed unless a save or an open made it what its file holds. Another store than before (a
    // new or opened drawing) begins the history anew with the drawing as its only state.
    void record();
    // As record, also when no element change was noted since: before the program asks whether
    // the drawing's changes may go, an edit that noted none is found all the same.
    void recordUnnoted();

    // The state before, or after, the current one becomes the drawing: its elements replace those
    // of the current store (removeAllElements), and the drawing is modified unless the state is
    // the one the file holds. False, and nothing done, when there is no such state.
    bool undo();
    bool redo();
    bool canUndo() const { return current > 0; }
    bool canRedo() const { return current + 1 < states.size(); }

    size_t stateCount() const { return states.size(); }
    // The index of the state the drawing is in, counted from the oldest state kept.
    size_t currentState() const { return current; }
    // The bytes the states take, each shared block once.
    size_t getBytes() const { return bytes; }
    // The size of the current state; 0 when there is none.
    size_t getStateSize() const { return states.empty() ? 0 : states[current].run.size(); }
    size_t getBudget() const { return budget; }
    // How many times the drawing was written out, to be compared or kept: an input that changed
    // no element writes it out no more.
    size_t getWrites() const { return writes; }
    // The bytes those writes wrote: an edit writes the records of the members it changed.
    size_t getWrittenBytes() const { return writtenBytes; }
    // The area of the drawing the last undo or redo changed: what the members it took out and
    // put in draw (getDrawnBox), and the centre lines their texts meet; none when it read the
    // drawing whole.
    std::optional<C_box> getStepArea() const { return stepArea; }
    // How many undos and redos read the drawing whole: the others read only the records of the
    // members their edit wrote.
    size_t getWholeReads() const { return wholeReads; }
    void setBudget(size_t bytes);
    // Forgets every state; the next record begins anew.
    void clear();
    // Whether inputs record states: a batch run, which loads one drawing after another and
    // edits none, turns it off for its time. Answers the setting before.
    bool setRecording(bool on);

private:
    void recordState(bool evenUnnoted);
    void restore(size_t index);
    bool stepByRecords(C_database &drawing, size_t index);
    void readWhole(C_database &drawing, size_t index);
    void write(C_database &drawing, C_block_bytes &state, const C_block_bytes *like);
    bool writeChanges(C_database &drawing, C_block_bytes &state, std::vector<C_splice> &splices);
    void takeChangeCount();
    void noteFileMatch(const C_database &drawing);
    void dropOldest();
    void countOwnBytes(size_t index);
    void countBytes();

    struct C_state
    {
        C_block_bytes run;
        // The bytes of its blocks that the state before does not share.
        size_t own = 0;
        // How the edit that made it changed the state before, in the order of the records; none
        // when the state was written whole.
        std::vector<C_splice> splices;
    };
    std::deque<C_state> states;
    size_t current = 0;
    // The state the file holds; none when it went or was never recorded.
    static constexpr size_t none = static_cast<size_t>(-1);
    size_t saved = none;
    uint64_t drawingSerial = 0;
    uint32_t fileMatches = 0;
    // The element change count when the current state was last recorded or restored: while it
    // stands, the drawing is the current state and is not written out again.
    uint64_t recordedChanges = 0;
    // The elements' ids in the states.
    C_save_ids stateIds;
    // The elements the drawing held when they were last counted.
    size_t countedElements = 0;
    // Where the members lie in the current state, when it was written or edited last.
    C_state_layout layout;
    bool layoutKnown = false;
    size_t budget;
    size_t bytes = 0;
    size_t writes = 0;
    size_t writtenBytes = 0;
    size_t wholeReads = 0;
    std::optional<C_box> stepArea;
    bool recording = true;
};

// The program's drawing history.
C_drawing_history &drawingHistory();
