#include "controller/drawing_history.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "database/text_gaps.h"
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
    std::vector<C_splice> splices;
    if (evenUnnoted || !sameDrawing || !writeChanges(*drawing, state, splices)) {
        splices.clear();
        write(*drawing, state, sameDrawing ? &states[current].run : nullptr);
    }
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
    states.push_back(C_state{std::move(state), 0, std::move(splices)});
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

// Calls back with every partner of the member and of the elements below it.
template <class Call> void forEachPartnerOf(C_geometric *member, Call call)
{
    const auto partnersOf = [&call](C_geometric *element) {
        C_assoc_iterator relations(std::as_const(*element).getRelations());
        int16_t code;
        C_geometric *partner;
        C_relation_data *data;
        while (relations.next(code, partner, data))
            if (partner)
                call(partner);
    };
    partnersOf(member);
    if (C_group *group = member->asGroup()) {
        C_group_deep_iterator below(group);
        while (C_geometric *element = below.next())
            partnersOf(element);
    }
}

// The members holding a partner of the member or of an element below it: their records hold
// the data of the relations, which the two partners share.
void addPartnersOf(C_geometric *member, std::unordered_set<const C_geometric *> &changed)
{
    forEachPartnerOf(member,
                     [&changed](C_geometric *partner) { changed.insert(outermostMember(partner)); });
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
bool C_drawing_history::writeChanges(C_database &drawing, C_block_bytes &state,
                                     std::vector<C_splice> &splices)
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
    // The runs of records taken out and written anew between the members kept become the edits,
    // and where each run lies in both states is kept for the undo and redo.
    C_state_layout next;
    next.membersStart = layout.membersStart;
    std::vector<C_byte_edit> edits;
    C_byte_edit edit{layout.membersStart, layout.membersStart, {}};
    C_splice splice{{layout.membersStart, 0, 0, 0}, {layout.membersStart, 0, 0, 0}};
    size_t freshIndex = 0;
    size_t freshStart = 0;
    size_t end = layout.membersStart;
    const std::vector<C_state_layout::C_member> &before = layout.members;
    size_t old = 0;
    // The run ends at the byte to and the member firstKept of the state before.
    const auto endRun = [&](size_t to, size_t firstKept) {
        edit.to = to;
        splice.before.to = to;
        splice.before.memberCount = firstKept - splice.before.firstMember;
        splice.after.to = end;
        splice.after.memberCount = next.members.size() - splice.after.firstMember;
        if (splice.before.memberCount > 0 || splice.after.memberCount > 0)
            splices.push_back(splice);
        if (edit.to != edit.from || !edit.bytes.empty())
            edits.push_back(std::move(edit));
    };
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
        endRun(start, old);
        end += before[old].end - start;
        next.members.push_back({member, end, before[old].holdsAttached});
        edit = C_byte_edit{before[old].end, before[old].end, {}};
        ++old;
        splice = C_splice{{before[old - 1].end, 0, old, 0}, {end, 0, next.members.size(), 0}};
    }
    endRun(states[current].run.size(), before.size());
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
    stepArea.reset();
    if (!stepByRecords(drawing, index))
        readWhole(drawing, index);
    current = index;
    drawing.setModified(index == saved ? 0 : 1);
    drawing.setChangedSinceAutosave(true);
    fileMatches = drawing.getFileMatches();
    takeChangeCount();
}

void C_drawing_history::readWhole(C_database &drawing, size_t index)
{
    ++wholeReads;
    drawing.removeAllElements();
    stateIds.clear();
    readState(drawing, states[index].run, stateIds);
    // The fit table named the dimensions replaced; it takes the ones read, as after an open.
    fitTable().rescanDrawing();
    // The state as the drawing read back writes it, so that the next record finds no change.
    C_block_bytes state;
    write(drawing, state, &states[index].run);
    if (!(state == states[index].run)) {
        // Its records moved: the runs that lead to it and from it no longer lie where they did.
        states[index].splices.clear();
        if (index + 1 < states.size())
            states[index + 1].splices.clear();
    }
    states[index].run = std::move(state);
    countOwnBytes(index);
    countOwnBytes(index + 1);
    countBytes();
}

namespace {

using C_span = C_drawing_history::C_span;

// Whether every partner of the members and of the elements below them lies among them.
bool relatedOnlyAmong(const std::vector<C_geometric *> &members)
{
    const std::unordered_set<const C_geometric *> among(members.begin(), members.end());
    bool only = true;
    for (C_geometric *member : members)
        forEachPartnerOf(member, [&](C_geometric *partner) {
            only = only && among.contains(outermostMember(partner));
        });
    return only;
}

// Whether the fit table may name one of the members: a dimension, or a group that may be its
// graphic or hold dimensions.
bool mayConcernFitTable(const std::vector<C_geometric *> &members)
{
    return std::any_of(members.begin(), members.end(), [](C_geometric *member) {
        return member->type() == typeDimension || member->asGroup();
    });
}

// The area the members draw in; empty for none.
C_box drawnArea(const std::vector<C_geometric *> &members)
{
    C_box area('i');
    for (C_geometric *member : members) {
        C_box box;
        member->getDrawnBox(box);
        area.extend(box);
    }
    return area;
}

// The area of the members' texts that lines crossing them leave free; empty for none.
C_box textArea(const std::vector<C_geometric *> &members)
{
    C_box area('i');
    for (C_geometric *member : members)
        area.extend(textGapOf(*member));
    return area;
}

// The members whose records lie in the runs, and the member before each run (null before the
// first member), which stays. False when the layout does not have the runs where they are said
// to lie, in their order with a member that stays between each two.
bool membersInRuns(const C_state_layout &layout, const std::vector<C_span> &runs,
                   std::vector<C_geometric *> &members, std::vector<C_geometric *> &before)
{
    const std::vector<C_state_layout::C_member> &entries = layout.members;
    const auto endOf = [&](size_t member) {
        return member == 0 ? layout.membersStart : entries[member - 1].end;
    };
    size_t firstFree = 0;
    for (const C_span &run : runs) {
        const size_t last = run.firstMember + run.memberCount;
        if (run.firstMember < firstFree || last > entries.size() ||
            endOf(run.firstMember) != run.from || endOf(last) != run.to)
            return false;
        firstFree = last + 1;
        before.push_back(run.firstMember == 0 ? nullptr : entries[run.firstMember - 1].element);
        for (size_t member = run.firstMember; member < last; ++member)
            members.push_back(entries[member].element);
    }
    return true;
}

// The bytes of the runs, one after another.
std::string recordsOfRuns(const C_block_bytes &state, const std::vector<C_span> &runs)
{
    std::string records;
    for (const C_span &run : runs) {
        const size_t start = records.size();
        records.resize(start + (run.to - run.from));
        state.read(run.from, reinterpret_cast<unsigned char *>(records.data() + start),
                   run.to - run.from);
    }
    return records;
}

// The members read, in their order, go into the group: as many after each member of before as
// the run there holds. False, and none moved, when the count read is not the count of the runs.
bool placeInRuns(C_group &read, C_group &group, const std::vector<C_span> &runs,
                 const std::vector<C_geometric *> &before, std::vector<C_geometric *> &placed)
{
    C_group_iterator walk(&read);
    while (C_geometric *member = walk.next())
        placed.push_back(member);
    size_t count = 0;
    for (const C_span &run : runs)
        count += run.memberCount;
    if (placed.size() != count)
        return false;
    auto member = placed.begin();
    for (size_t run = 0; run < runs.size(); ++run) {
        C_geometric *earlier = before[run];
        for (size_t left = runs[run].memberCount; left > 0; --left, ++member) {
            (*member)->unlink();
            (*member)->linkAfter(&group, earlier);
            earlier = *member;
        }
    }
    return true;
}

// The layout after the step: the entries of the runs left (from) replaced by those of the
// members placed, whose records lie in the runs arrived at (to), and the entries after each
// run moved by the difference of the runs' ends.
C_state_layout layoutAfterStep(const C_state_layout &layout, const std::vector<C_span> &from,
                               const std::vector<C_span> &to, const C_state_layout &placed)
{
    const std::vector<C_state_layout::C_member> &here = layout.members;
    C_state_layout next;
    next.membersStart = layout.membersStart;
    size_t kept = 0;
    size_t fromEnd = 0;
    size_t toEnd = 0;
    size_t recordsStart = 0;
    auto entry = placed.members.begin();
    const auto keepUpTo = [&](size_t member) {
        for (; kept < member; ++kept)
            next.members.push_back(
                {here[kept].element, here[kept].end - fromEnd + toEnd, here[kept].holdsAttached});
    };
    for (size_t run = 0; run < from.size(); ++run) {
        keepUpTo(from[run].firstMember);
        for (size_t left = to[run].memberCount; left > 0; --left, ++entry)
            next.members.push_back({entry->element, to[run].from + entry->end - recordsStart,
                                    entry->holdsAttached});
        recordsStart += to[run].to - to[run].from;
        kept += from[run].memberCount;
        fromEnd = from[run].to;
        toEnd = to[run].to;
    }
    keepUpTo(here.size());
    return next;
}

// The members go, each destroyed once. Their partners are all among them, so no partner is told
// of a relation it loses: told, a partner may act on the drawing, and a fillet that loses its arc
// would become a plain arc in its place, deleting the fillet that is itself one of the members.
void takeOut(const std::vector<C_geometric *> &going, C_save_ids &stateIds)
{
    for (C_geometric *member : going)
        member->unlink();
    // Each element destroyed gives up its id.
    const C_save_ids_scope ids(0, &stateIds);
    const C_quiet_removal_scope quiet;
    for (C_geometric *member : going)
        delete member;
}

} // namespace

// The step from the current state to its neighbour at index by the records the edit between them
// wrote: the members whose records the current state has in the edit's runs go, and the records
// the neighbour has there are read and put in their places. False when the step cannot be taken
// so: the edit was not recorded by its runs, the drawing changed since the current state, the
// layout does not show the runs, a member to go has a partner that stays, or the members read do
// not write the neighbour's records again. The drawing is then to be read whole.
bool C_drawing_history::stepByRecords(C_database &drawing, size_t index)
{
    const bool back = index < current;
    std::vector<C_span> from;
    std::vector<C_span> to;
    for (const C_splice &splice : states[back ? current : index].splices) {
        from.push_back(back ? splice.after : splice.before);
        to.push_back(back ? splice.before : splice.after);
    }
    // An element changed since the current state was taken (a mark a command took off as it
    // ended) would stay changed beside the records read.
    std::vector<C_geometric *> going;
    std::vector<C_geometric *> before;
    if (!layoutKnown || from.empty() || elementChangeCount() != recordedChanges ||
        !membersInRuns(layout, from, going, before) || !relatedOnlyAmong(going))
        return false;
    const std::string records = recordsOfRuns(states[index].run, to);
    const bool fitTableConcerned = mayConcernFitTable(going);
    C_box area = drawnArea(going);
    C_box texts = textArea(going);

    // From here on a failure leaves the drawing to be read whole. An erased element deleted
    // with the erased ring may have been related to one that stays, which then changed.
    drawing.emptyWorkingLists();
    if (elementChangeCount() != recordedChanges)
        return false;
    takeOut(going, stateIds);
    C_group read;
    std::vector<C_geometric *> placed;
    if (!readStateMembers(drawing, records, read, stateIds) ||
        !placeInRuns(read, *drawing.getRootGroup(), to, before, placed))
        return false;
    // The members read write the neighbour's records again, so the drawing is that state; none
    // of them holds an attached element, whose record would lie before the members'.
    std::string written;
    C_state_layout placedLayout;
    {
        C_outstream out(written);
        writeStateMembers(drawing, placed, out, stateIds, placedLayout);
    }
    if (written != records ||
        std::any_of(placedLayout.members.begin(), placedLayout.members.end(),
                    [](const C_state_layout::C_member &member) { return member.holdsAttached; }))
        return false;
    layout = layoutAfterStep(layout, from, to, placedLayout);
    if (fitTableConcerned || mayConcernFitTable(placed))
        fitTable().rescanDrawing();
    // The centre lines the texts taken out or put in meet are drawn again whole.
    texts.extend(textArea(placed));
    stepArea = area.extend(drawnArea(placed)).extend(linesBreakingIn(drawing, texts));
    return true;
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
