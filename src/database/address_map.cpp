#include "database/address_map.h"

#include "database/geometric.h"
#include "database/group.h"

#include <unordered_set>

namespace {

C_save_ids *runningSave = nullptr;

// The element and, for a group of any kind, every element below it.
void collectTree(C_geometric *element, std::unordered_set<const C_geometric *> &tree)
{
    tree.insert(element);
    auto *group = dynamic_cast<C_group *>(element);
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
    return ids.emplace(element, static_cast<uint32_t>(ids.size() + 1)).first->second;
}

C_save_ids *currentSaveIds()
{
    return runningSave;
}

C_save_ids_scope::C_save_ids_scope() : previous(runningSave)
{
    runningSave = &ids;
}

C_save_ids_scope::~C_save_ids_scope()
{
    runningSave = previous;
}
