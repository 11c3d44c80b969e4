#include "database/address_map.h"

#include "database/geometric.h"
#include "database/group.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

namespace {

C_save_ids *runningSave = nullptr;

// Marks the slot of an element destroyed during a save: taken for the probing, matching no
// element (no element lies at the address of this byte).
const char retiredMarker = 0;
const C_geometric *const retiredSlot = reinterpret_cast<const C_geometric *>(&retiredMarker);

// The element and, for a group of any kind, every element below it.
void collectTree(C_geometric *element, std::unordered_set<const C_geometric *> &tree)
{
    tree.insert(element);
    C_group *group = element->asGroup();
    if (!group)
        return;
    C_group_iterator members(group);
    while (C_geometric *member = members.next())
        collectTree(member, tree);
}

} // namespace

C_address_map::~C_address_map() = default;

void C_address_map::enter(uintptr_t old, C_geometric *now)
{
    if (old >= numbered.capacity()) {
        entries.emplace(old, now);
        return;
    }
    if (old >= numbered.size())
        numbered.resize(old + 1);
    if (!numbered[old])
        numbered[old] = now;
}

C_geometric *C_address_map::find(uintptr_t old) const
{
    if (old < numbered.size())
        return numbered[old];
    const auto found = entries.find(old);
    return found == entries.end() ? nullptr : found->second;
}

void C_address_map::reserveKeys(uint32_t count)
{
    numbered.reserve(count);
}

void C_address_map::keepIds(C_save_ids &ids) const
{
    ids.reserve(static_cast<uint32_t>(numbered.size() + entries.size()));
    for (size_t id = 1; id < numbered.size(); ++id)
        if (numbered[id])
            ids.keep(numbered[id], static_cast<uint32_t>(id));
    for (const auto &[id, element] : entries)
        ids.keep(element, static_cast<uint32_t>(id));
}

void C_address_map::keepFileReferences(const C_geometric *element, C_file_references references)
{
    if (references.attachedId == 0 && references.relations.empty())
        fileReferences.erase(element);
    else
        fileReferences.insert_or_assign(element, std::move(references));
}

C_file_references C_address_map::takeFileReferences(const C_geometric *element)
{
    const auto found = fileReferences.find(element);
    if (found == fileReferences.end())
        return {};
    C_file_references references = std::move(found->second);
    fileReferences.erase(found);
    return references;
}

uint32_t C_address_map::attachedIdOf(const C_geometric *element) const
{
    const auto found = fileReferences.find(element);
    return found == fileReferences.end() ? 0 : found->second.attachedId;
}

void C_address_map::retire(C_geometric *element)
{
    retired.emplace_back(element);
}

void C_address_map::destroyRetired()
{
    if (retired.empty())
        return;
    std::unordered_set<const C_geometric *> gone;
    for (const auto &element : retired)
        collectTree(element.get(), gone);
    std::erase_if(entries, [&gone](const auto &entry) { return gone.contains(entry.second); });
    for (C_geometric *&target : numbered)
        if (gone.contains(target))
            target = nullptr;
    std::erase_if(fileReferences, [&gone](const auto &entry) { return gone.contains(entry.first); });
    retired.clear();
}

uint32_t C_save_ids::idOf(const C_geometric *element)
{
    if (!element)
        return 0;
    makeRoom();
    Slot &slot = table[slotOf(element)];
    if (!slot.element) {
        slot = {element, ++count};
        ++used;
    }
    return slot.id;
}

void C_save_ids::keep(const C_geometric *element, uint32_t id)
{
    makeRoom();
    Slot &slot = table[slotOf(element)];
    if (!slot.element)
        ++used;
    slot = {element, id};
    count = std::max(count, id);
}

void C_save_ids::clear()
{
    std::fill(table.begin(), table.end(), Slot{});
    count = 0;
    used = 0;
    retired = 0;
}

void C_save_ids::forget(const C_geometric *element)
{
    if (!element || table.empty())
        return;
    Slot &slot = table[slotOf(element)];
    if (slot.element) {
        slot.element = retiredSlot;
        ++retired;
    }
}

// Room for one more element: a table more than half taken, by the ids given or by the slots
// taken, retired ones included, is made anew with four times the slots that stay taken, so
// that elements forgotten and others numbered in their place never fill it up.
void C_save_ids::makeRoom()
{
    if (2 * (std::max<std::size_t>(count, used) + 1) <= table.size())
        return;
    const std::size_t live = used - retired;
    rehash(std::max<std::size_t>(1024, std::bit_ceil(4 * (std::max<std::size_t>(count, live) + 1))));
}

// The slot holding the element, or the free slot where it belongs. A save meets the elements
// mostly in the order of their addresses, so the slot follows the address (without the low bits
// that malloc's alignment keeps the same) and the table is walked along rather than all over;
// the megabyte of the address, folded in, keeps the elements of distant memory apart.
std::size_t C_save_ids::slotOf(const C_geometric *element) const
{
    const std::size_t mask = table.size() - 1;
    const uintptr_t address = reinterpret_cast<uintptr_t>(element);
    std::size_t slot = ((address >> 4) ^ (address >> 20)) & mask;
    while (table[slot].element && table[slot].element != element)
        slot = (slot + 1) & mask;
    return slot;
}

std::vector<C_save_ids::Slot> C_save_ids::spareSlots;

void C_save_ids::reserve(uint32_t expected)
{
    const std::size_t needed = std::bit_ceil(2 * std::size_t{expected});
    if (table.empty() && spareSlots.size() >= needed && spareSlots.size() <= 4 * needed) {
        table = std::move(spareSlots);
        spareSlots.clear();
        std::fill(table.begin(), table.end(), Slot{});
        used = 0;
        retired = 0;
    }
    if (needed > table.size())
        rehash(needed);
}

void C_save_ids::giveBackTable()
{
    if (table.size() > spareSlots.size())
        spareSlots = std::move(table);
    table.clear();
    count = 0;
    used = 0;
    retired = 0;
}

// The size is a power of two.
void C_save_ids::rehash(std::size_t size)
{
    std::vector<Slot> taken = std::move(table);
    table.assign(size, Slot{});
    used = 0;
    retired = 0;
    for (const Slot &slot : taken)
        if (slot.element && slot.element != retiredSlot) {
            table[slotOf(slot.element)] = slot;
            ++used;
        }
}

C_save_ids *currentSaveIds()
{
    return runningSave;
}

C_save_ids_scope::C_save_ids_scope(uint32_t expected, C_save_ids *kept)
    : previous(runningSave), fresh(!kept)
{
    runningSave = fresh ? &own : kept;
    runningSave->reserve(expected);
}

C_save_ids_scope::~C_save_ids_scope()
{
    runningSave = previous;
    if (fresh)
        own.giveBackTable();
}
