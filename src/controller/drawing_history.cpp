#include "controller/drawing_history.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "dimension/fit_table.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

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
    countedElements = 0;
    layoutKnown = false;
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
    } else if (stateIds.highest() > 2 * countedElements + 1024) {
        // The ids of the elements gone are not given again, so the numbering begins anew now
        // and then (the state then shares nothing with the one before). Counting the elements
        // takes a walk over the drawing, so it waits until the ids pass twice the last count.
        countedElements = static_cast<size_t>(drawing->countElements());
        if (stateIds.highest() > 2 * countedElements + 1024) {
            stateIds.clear();
            layoutKnown = false;
        }
    }
    C_block_bytes state;
    if (evenUnnoted || !sameDrawing || !writeChanges(*drawing, state))
        write(*drawing, state, sameDrawing ? &states[current].run : nullptr);
    takeChangeCount();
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
    takeChangeCount();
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
    writeDrawingState(drawing, out, &stateIds, &layout);
    writtenBytes += out.position();
    layoutKnown = true;
}

namespace {

// The members of the root group, in the order the state writes them.
std::vector<C_geometric *> membersOf(C_database &drawing)
{
    std::vector<C_geometric *> members;
    C_group_iterator walk(drawing.getRootGroup());
    while (C_geometric *member = walk.next())
        members.push_back(member);
    return members;
}

// The members holding a partner of the member or of an element below it: their records hold
// the data of the relations, which the two partners share.
void addPartnersOf(C_geometric *member, std::unordered_set<const C_geometric *> &changed)
{
    const auto addPartners = [&changed](C_geometric *element) {
        C_assoc_iterator relations(std::as_const(*element).getRelations());
        int16_t code;
        C_geometric *partner;
        C_relation_data *data;
        while (relations.next(code, partner, data))
            if (partner)
                changed.insert(outermostMember(partner));
    };
    addPartners(member);
    if (C_group *group = member->asGroup()) {
        C_group_deep_iterator below(group);
        while (C_geometric *element = below.next())
            addPartners(element);
    }
}

// The members changed, which are written anew, in their order. False when a member kept does not
// stand where it stood among the others kept, or a member taken out or written anew held an
// attached element.
bool membersToWrite(const std::vector<C_geometric *> &members,
                    const std::unordered_set<const C_geometric *> &changed,
                    const std::vector<C_state_layout::C_member> &before,
                    std::vector<C_geometric *> &written)
{
    size_t old = 0;
    const auto skipChanged = [&] {
        for (; old < before.size() && changed.contains(before[old].element); ++old)
            if (before[old].holdsAttached)
                return false;
        return true;
    };
    for (C_geometric *member : members) {
        if (changed.contains(member)) {
            written.push_back(member);
            continue;
        }
        if (!skipChanged() || old == before.size() || before[old].element != member)
            return false;
        ++old;
    }
    return skipChanged() && old == before.size();
}

} // namespace

// The current state with the records of the members changed written anew, those taken out left
// out and those put in put in at their place. False, and the drawing is to be written whole, when
// the changes are not known, when more than a quarter of the members changed (the whole write
// then costs less than writing them apart and putting them in) or when the reference records
// would change: a member written anew, put in or taken out holds an attached element.
bool C_drawing_history::writeChanges(C_database &drawing, C_block_bytes &state)
{
    const C_element_changes changes = notedChanges();
    if (!layoutKnown || changes.unknown)
        return false;
    const std::vector<C_geometric *> members = membersOf(drawing);
    if (changes.members.size() > members.size() / 4)
        return false;
    std::unordered_set<const C_geometric *> changed = changes.members;
    for (C_geometric *member : members)
        if (changes.members.contains(member))
            addPartnersOf(member, changed);
    std::vector<C_geometric *> written;
    if (!membersToWrite(members, changed, layout.members, written) ||
        written.size() > members.size() / 4)
        return false;
    std::string fresh;
    C_state_layout freshLayout;
    {
        C_outstream out(fresh);
        writeStateMembers(drawing, written, out, stateIds, freshLayout);
    }
    ++writes;
    writtenBytes += fresh.size();
    for (const C_state_layout::C_member &member : freshLayout.members)
        if (member.holdsAttached)
            return false;
    // The runs of records taken out and written anew between the members kept become the edits.
    C_state_layout next;
    next.membersStart = layout.membersStart;
    std::vector<C_byte_edit> edits;
    C_byte_edit edit{layout.membersStart, layout.membersStart, {}};
    size_t freshIndex = 0;
    size_t freshStart = 0;
    size_t end = layout.membersStart;
    const std::vector<C_state_layout::C_member> &before = layout.members;
    size_t old = 0;
    for (C_geometric *member : members) {
        if (changed.contains(member)) {
            const C_state_layout::C_member &record = freshLayout.members[freshIndex++];
            edit.bytes.append(fresh, freshStart, record.end - freshStart);
            end += record.end - freshStart;
            freshStart = record.end;
            next.members.push_back({member, end, false});
            continue;
        }
        while (changed.contains(before[old].element))
            ++old;
        const size_t start = old == 0 ? layout.membersStart : before[old - 1].end;
        edit.to = start;
        if (edit.to != edit.from || !edit.bytes.empty())
            edits.push_back(std::move(edit));
        end += before[old].end - start;
        next.members.push_back({member, end, before[old].holdsAttached});
        edit = C_byte_edit{before[old].end, before[old].end, {}};
        ++old;
    }
    edit.to = states[current].run.size();
    if (edit.to != edit.from || !edit.bytes.empty())
        edits.push_back(std::move(edit));
    state = states[current].run.edited(edits);
    layout = std::move(next);
    return true;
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
    takeChangeCount();
}

// The drawing is the current state: the changes noted so far are in it.
void C_drawing_history::takeChangeCount()
{
    recordedChanges = elementChangeCount();
    forgetElementChanges();
}

C_drawing_history &drawingHistory()
{
    static C_drawing_history history;
    return history;
}
