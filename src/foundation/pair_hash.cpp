/*
 * Spreads integer pairs over chains; insertion, lookup and clearing share one hash, so equal keys
 * meet in the same chain.
 */
#include "foundation/pair_hash.h"

#include <cstdint>
#include <utility>

// The product and the sum wrap modulo 2^32, so every key pair has a bucket.
int C_pairhash::hash(int first, int second)
{
    // Unsigned arithmetic keeps the index non-negative for negative keys too; (1, 2) gives 32769 %
    // 1009 = 481.
    const auto a = static_cast<std::uint32_t>(first);
    const auto b = static_cast<std::uint32_t>(second);
    return static_cast<int>((a * 32767u + b) % bucketCount);
}

int C_pairhash::insert(std::unique_ptr<C_pairhash_entry> entry)
{
    // Computed before the move, which leaves entry null; the caller must pass a non-null entry.
    const int bucket = hash(entry->first, entry->second);
    buckets[bucket].push_front(std::move(entry));
    return bucket;
}

C_pairhash_entry *C_pairhash::find(int first, int second)
{
    for (const auto &entry : buckets[hash(first, second)])
        if (entry->first == first && entry->second == second)
            return entry.get();
    return nullptr;
}

void C_pairhash::clearValue(int first, int second)
{
    for (const auto &entry : buckets[hash(first, second)])
        if (entry->first == first && entry->second == second)
            entry->value = 0;
}
