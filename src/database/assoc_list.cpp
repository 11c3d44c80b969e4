/*
 * Implements the relation list as a chain of entries in which each entry owns the next. New
 * entries go in at the head and take removes from there, so the newest comes out first; removal
 * and remapping walk the owning links and relink in place. The iterator reads the chain through
 * raw pointers, so the entry it stands on must outlive the walk.
 */
#include "database/assoc_list.h"

#include "database/address_map.h"
#include "foundation/error_hook.h"

C_assoc_list::C_assoc_list(const C_assoc_list &other)
{
    for (const Entry *entry = other.first.get(); entry; entry = entry->next.get()) {
        std::shared_ptr<C_relation_data> data;
        if (entry->data)
            data = std::make_shared<C_relation_data>(*entry->data);
        prepend(entry->code, entry->partner, data);
    }
}

C_assoc_list::~C_assoc_list()
{
    if (first)
        fatalError("~C_assoc_list", 14);
}

void C_assoc_list::prepend(int16_t code, C_geometric *partner,
                           std::shared_ptr<C_relation_data> data)
{
    first = std::make_unique<Entry>(Entry{std::move(first), code, partner, std::move(data)});
}

bool C_assoc_list::take(int16_t &code, C_geometric *&partner,
                        std::shared_ptr<C_relation_data> &data)
{
    if (!first) {
        code = 0;
        partner = nullptr;
        data = nullptr;
        return false;
    }
    // Held in a local so that its successor can become the head before this entry is destroyed on
    // return; by then its next is null, so nothing else goes with it.
    std::unique_ptr<Entry> taken = std::move(first);
    first = std::move(taken->next);
    code = taken->code;
    partner = taken->partner;
    data = std::move(taken->data);
    return true;
}

void C_assoc_list::removeObject(const C_geometric *partner)
{
    // Points at the owning pointer, so the head needs no special case. After a removal it stays
    // put, because the successor now sits there and may match too.
    std::unique_ptr<Entry> *link = &first;
    while (*link) {
        if ((*link)->partner == partner)
            *link = std::move((*link)->next);
        else
            link = &(*link)->next;
    }
}

void C_assoc_list::removeEntry(int16_t code, const C_geometric *partner)
{
    std::unique_ptr<Entry> *link = &first;
    while (*link) {
        if ((*link)->partner == partner && (*link)->code == code)
            *link = std::move((*link)->next);
        else
            link = &(*link)->next;
    }
}

void C_assoc_list::remapObjects(const C_address_map &map)
{
    std::unique_ptr<Entry> *link = &first;
    while (*link) {
        C_geometric *image = map.find(reinterpret_cast<uintptr_t>((*link)->partner));
        if (image) {
            (*link)->partner = image;
            link = &(*link)->next;
        } else {
            *link = std::move((*link)->next);
        }
    }
}

bool C_assoc_iterator::next(int16_t &code, C_geometric *&partner, C_relation_data *&data)
{
    if (!current) {
        current = list->first.get();
        code = 0;
        partner = nullptr;
        data = nullptr;
        return false;
    }
    code = current->code;
    partner = current->partner;
    data = current->data.get();
    // Stepping on before returning lets the caller remove the entry just answered, though not the
    // one after it.
    current = current->next.get();
    return true;
}
