#include "platform/huge_pages.h"

#include <cstdint>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace {

constexpr std::size_t granule = 8;
constexpr std::size_t hugePage = std::size_t{2} << 20;
constexpr std::size_t blockSize = 8 * hugePage;

struct C_free_piece
{
    C_free_piece *next;
};

// The pieces given back, one list for each multiple of the granule, and the rest of the block
// being carved.
struct C_piece_pool
{
    C_free_piece *released[largestBlockPiece / granule] = {};
    char *next = nullptr;
    char *end = nullptr;
};

thread_local C_piece_pool pool;

std::size_t sizeClass(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / granule;
}

std::size_t roundToHugePages(std::size_t size)
{
    return (size + hugePage - 1) & ~(hugePage - 1);
}

// Memory of whole huge pages aligned to the huge page, so that each 2 MB of it can be one page.
// A kernel without transparent huge pages refuses the advice, and the memory is then made of
// small pages.
char *mapOnHugePages(std::size_t size)
{
    const std::size_t mapped = size + hugePage;
    void *region = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(region);
    const std::uintptr_t aligned = (start + hugePage - 1) & ~(hugePage - 1);
    if (aligned > start)
        munmap(region, aligned - start);
    if (start + mapped > aligned + size)
        munmap(reinterpret_cast<void *>(aligned + size), start + mapped - (aligned + size));
    auto *memory = reinterpret_cast<char *>(aligned);
    madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}

} // namespace

void *allocateOnHugePages(std::size_t size)
{
    if (size > largestBlockPiece)
        return ::operator new(size);
    const std::size_t kind = sizeClass(size);
    if (C_free_piece *piece = pool.released[kind]) {
        pool.released[kind] = piece->next;
        return piece;
    }
    const std::size_t bytes = (kind + 1) * granule;
    if (static_cast<std::size_t>(pool.end - pool.next) < bytes) {
        pool.next = mapOnHugePages(blockSize);
        pool.end = pool.next + blockSize;
    }
    return std::exchange(pool.next, pool.next + bytes);
}

void carveOwnHugePageBlocks()
{
    pool = C_piece_pool();
}

void releaseOnHugePages(void *piece, std::size_t size) noexcept
{
    if (!piece)
        return;
    if (size > largestBlockPiece) {
        ::operator delete(piece);
        return;
    }
    const std::size_t kind = sizeClass(size);
    pool.released[kind] = new (piece) C_free_piece{pool.released[kind]};
}

void *allocateLargeOnHugePages(std::size_t size)
{
    if (size < hugePage)
        return ::operator new(size);
    if (size > SIZE_MAX - 2 * hugePage)
        throw std::bad_alloc();
    return mapOnHugePages(roundToHugePages(size));
}

void releaseLargeOnHugePages(void *block, std::size_t size) noexcept
{
    if (size < hugePage)
        ::operator delete(block);
    else if (block)
        munmap(block, roundToHugePages(size));
}
