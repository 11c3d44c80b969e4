#pragma once

#include "database/assoc_list.h"
#include "platform/huge_pages.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class C_geometric;

// What an element record read from a drawing file names by file id, until it is resolved.
struct C_file_references
{
    struct Relation
    {
        int16_t code;
        uint32_t partnerId;
        std::shared_ptr<C_relation_data> data;
    };
    uint32_t attachedId = 0;
    std::vector<Relation> relations; // in the order of the file
};

class C_save_ids;

// Leads from old element identities to new elements for the time of one load or one copy:
// while reading, from the ids stored in the file; while copying, from the source elements
// (their addresses as keys). The map never owns the elements it leads to.
//
// A load also keeps here what it learns on the way: the elements read but not linked (an
// element replaced while reading, an invalid one, one whose record was damaged), which stay
// alive as long as the map leads to them; how many were left out as invalid; and whether the
// stream was damaged, which stops every reader above the damage. The file ids an element record
// names (its attached element and its partners) wait here too, so that the many elements naming
// none carry nothing for them.
class C_address_map
{
public:
    C_address_map() = default;
    C_address_map(const C_address_map &) = delete;
    C_address_map &operator=(const C_address_map &) = delete;
    ~C_address_map();

    // An old key entered twice keeps its first element.
    void enter(uintptr_t old, C_geometric *now);
    // Null when the key was never entered.
    C_geometric *find(uintptr_t old) const;
    // Room for the keys below the count without growing: a load knows from the file's length
    // how many ids it may meet.
    void reserveKeys(uint32_t count);
    // Gives each element read the id it was read under in the numbering.
    void keepIds(C_save_ids &ids) const;

    // The file ids a record read names; a later read of the same element replaces them.
    void keepFileReferences(const C_geometric *element, C_file_references references);
    // Hands them back once; empty when the element named none.
    C_file_references takeFileReferences(const C_geometric *element);
    // The id of the attached element the record named, 0 for none.
    uint32_t attachedIdOf(const C_geometric *element) const;

    // Takes an element that was read but is not linked anywhere.
    void retire(C_geometric *element);
    // Forgets the retired elements, and everything they hold, as targets and destroys them:
    // whatever still names one of them by its old key finds nothing from then on.
    void destroyRetired();

    void noteDamage() { damaged = true; }
    bool isDamaged() const { return damaged; }
    // Elements read whole but left out of the drawing (isDroppedOnReading), for the load to say
    // how many there were.
    void noteDropped(int count = 1) { dropped += count; }
    int droppedCount() const { return dropped; }

private:
    // Small keys, the ids of a file numbered 1, 2, 3 ..., index a table that grows only within
    // the room reserved; the others, and the addresses a copy uses as keys, are hashed. The
    // table of a large drawing lies on huge pages, as its elements do.
    std::vector<C_geometric *, C_huge_page_allocator<C_geometric *>> numbered;
    std::unordered_map<uintptr_t, C_geometric *> entries;
    std::unordered_map<const C_geometric *, C_file_references> fileReferences;
    std::vector<std::unique_ptr<C_geometric>> retired;
    bool damaged = false;
    int dropped = 0;
};

// The element ids of one save: 1, 2, 3 ... in the order the elements are first asked for, so a
// file holds small ids unique within it, whatever the memory addresses. A numbering kept from
// save to save gives an element the id it had before, and a new one the next number.
class C_save_ids
{
public:
    // 0 for null.
    uint32_t idOf(const C_geometric *element);
    // The element takes the id, as one read under it; a new element gets a higher one.
    void keep(const C_geometric *element, uint32_t id);
    // The highest id given.
    uint32_t highest() const { return count; }
    // Forgets every id: the next element asked for is 1.
    void clear();
    // An element destroyed during the save gives up its number, so that another element made
    // at the same address (a save's temporaries come and go) gets a number of its own.
    void forget(const C_geometric *element);
    // Room for the count of elements without growing. The table an earlier numbering gave back
    // is taken again when it is of about the size needed.
    void reserve(uint32_t expected);
    // Gives the table back for the next numbering: a large drawing's table is megabytes, which
    // the system would otherwise hand out and clear anew at every save.
    void giveBackTable();

private:
    struct Slot
    {
        const C_geometric *element = nullptr;
        uint32_t id = 0;
    };

    // Open addressing in a table of a power of two slots, at most half of them taken: a save
    // numbers every element, and one allocation per element would cost more than the writing.
    // A forgotten element's slot stays taken (retired) until the table is made anew.
    std::size_t slotOf(const C_geometric *element) const;
    void makeRoom();
    void rehash(std::size_t size);

    std::vector<Slot> table;
    uint32_t count = 0;
    // The slots taken, the retired ones among them.
    std::size_t used = 0;
    std::size_t retired = 0;
    static std::vector<Slot> spareSlots;
};

// The numbering of the save under way; null when no save is running.
C_save_ids *currentSaveIds();

// Installs a numbering for the time of one save and puts back the previous one after it.
class C_save_ids_scope
{
public:
    // A fresh numbering, or the kept one when it is not null, with room for about the expected
    // count of elements.
    explicit C_save_ids_scope(uint32_t expected = 0, C_save_ids *kept = nullptr);
    C_save_ids_scope(const C_save_ids_scope &) = delete;
    C_save_ids_scope &operator=(const C_save_ids_scope &) = delete;
    ~C_save_ids_scope();

private:
    C_save_ids own;
    C_save_ids *previous;
    bool fresh;
};
