#pragma once

#include <forward_list>
#include <memory>

// A record of the pair hash table: two keys and a value. Users derive larger records from it;
// the table deletes them through the virtual destructor.
struct C_pairhash_entry
{
    int first;
    int second;
    int value;

    C_pairhash_entry(int first, int second, int value) : first(first), second(second), value(value)
    {
    }
    virtual ~C_pairhash_entry() = default;
};

// A hash table keyed by a pair of integers, in 1009 chains. It owns its entries.
class C_pairhash
{
public:
    static constexpr int bucketCount = 1009;

    static int hash(int first, int second);

    // Pushes the entry at the head of its chain, even when an entry with the same keys is
    // already there; answers the bucket index.
    int insert(std::unique_ptr<C_pairhash_entry> entry);
    // The most recently inserted entry with both keys, or null.
    C_pairhash_entry *find(int first, int second);
    // Sets the value of every entry with these keys to 0.
    void clearValue(int first, int second);

private:
    std::forward_list<std::unique_ptr<C_pairhash_entry>> buckets[bucketCount];
};
