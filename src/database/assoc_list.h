#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The relation list of an element: entries (code, partner, data block), newest first. A relation
// is held by both elements it joins, with negated codes, and both entries share one data block;
// the block lives as long as one of them. Partners are never owned.

class C_address_map;
class C_geometric;

// The bytes of a relation's data block (its stored length is their count).
using C_relation_data = std::vector<uint8_t>;

class C_assoc_list
{
public:
    C_assoc_list() = default;
    // Copies every entry with its own copy of the data block. Built by prepending, so the copy
    // holds the entries in the reverse order.
    C_assoc_list(const C_assoc_list &other);
    C_assoc_list &operator=(const C_assoc_list &) = delete;
    // The owner empties the list first; entries left over are an internal error.
    ~C_assoc_list();

    bool isEmpty() const { return first == nullptr; }
    void prepend(int16_t code, C_geometric *partner, std::shared_ptr<C_relation_data> data);
    // Takes out the first entry; false with zero outputs when the list is empty.
    bool take(int16_t &code, C_geometric *&partner, std::shared_ptr<C_relation_data> &data);
    // Removes every entry whose partner is the given element.
    void removeObject(const C_geometric *partner);
    // Removes the entries of the code whose partner is the given element.
    void removeEntry(int16_t code, const C_geometric *partner);
    // Replaces every partner by its image in the map; entries whose partner has none are removed.
    void remapObjects(const C_address_map &map);

private:
    friend class C_assoc_iterator;

    struct Entry
    {
        std::unique_ptr<Entry> next;
        int16_t code;
        C_geometric *partner;
        std::shared_ptr<C_relation_data> data;
    };

    std::unique_ptr<Entry> first;
};

// Walks a relation list from the newest entry. Past the last entry it answers false once, with
// zero outputs, and starts again at the first entry.
class C_assoc_iterator
{
public:
    explicit C_assoc_iterator(const C_assoc_list &list) : list(&list), current(list.first.get()) {}

    bool next(int16_t &code, C_geometric *&partner, C_relation_data *&data);

private:
    const C_assoc_list *list;
    const C_assoc_list::Entry *current;
};
