#include "platform/huge_pages.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t granule = 8;
constexpr std::size_t hugePage = std::size_t{2} << 20;
constexpr std::size_t blockSize = 8 * hugePage;
char *const noPreparation = reinterpret_cast<char *>(UINTPTR_MAX);

struct C_free_piece
{
    C_free_piece *next;
};

// The pieces given back, one list for each multiple of the granule, and the rest of the block
// being carved. While a C_pages_prepared_ahead scope lives, the huge page after the one being
// carved is made ready once the carving passes preparedFrom (noPreparation outside the scopes);
// following is the block mapped already for the carving after this one.
struct C_piece_pool
{
    C_free_piece *released[largestBlockPiece / granule] = {};
    char *next = nullptr;
    char *end = nullptr;
    char *preparedFrom = noPreparation;
    char *following = nullptr;
    int scopes = 0;
    // A page was asked for in the scope.
    bool askedAhead = false;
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

// The start of the huge page that holds the address.
char *pageStart(char *address)
{
    return reinterpret_cast<char *>(reinterpret_cast<std::uintptr_t>(address) & ~(hugePage - 1));
}

// The kernel clears a fresh huge page when it is first touched, and on a virtual machine it also
// asks the host for the memory then: for a large drawing that is much of the time its read takes.
// A thread of its own touches the huge page after the one being carved while the carving goes on
// in this one, on another processor.
class C_page_preparer
{
public:
    C_page_preparer()
    {
        try {
            std::thread([this] { serve(); }).detach();
            running = true;
        } catch (const std::system_error &) {
        }
    }

    // Asks for the pages of the range to be made ready; false when the thread could not start,
    // and the caller then touches its pages itself.
    bool prepare(char *start, std::size_t size)
    {
        if (!running)
            return false;
        {
            const std::lock_guard<std::mutex> guard(lock);
            ranges.push_back({start, size});
        }
        changed.notify_all();
        return true;
    }

    // Returns once every page asked for is ready.
    void waitUntilIdle()
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return ranges.empty() && !working; });
    }

private:
    [[noreturn]] void serve()
    {
        std::vector<C_range> taken;
        for (;;) {
            {
                std::unique_lock<std::mutex> guard(lock);
                working = false;
                changed.notify_all();
                changed.wait(guard, [this] { return !ranges.empty(); });
                taken.swap(ranges);
                working = true;
            }
            for (const C_range &range : taken)
                madvise(range.start, range.size, MADV_POPULATE_WRITE);
            taken.clear();
        }
    }

    struct C_range
    {
        char *start;
        std::size_t size;
    };

    std::mutex lock;
    std::condition_variable changed;
    std::vector<C_range> ranges;
    bool working = false;
    bool running = false;
};

// The preparer of the process: made on first need and never freed, as its thread serves until
// the process ends.
C_page_preparer &pagePreparer()
{
    static C_page_preparer *const preparer = new C_page_preparer;
    return *preparer;
}

// Off with one processor, in a forked worker, whose fellow workers keep the other processors
// busy and which has no thread of its parent, and once the preparer's thread failed to start.
std::atomic<bool> preparingPages{std::thread::hardware_concurrency() > 1};

// The carving entered the huge page at preparedFrom or one after it: the page after that one, in
// this block or at the start of the following one, is made ready.
void prepareNextPage()
{
    char *ahead = pageStart(pool.next - 1) + hugePage;
    pool.preparedFrom = ahead;
    if (!preparingPages)
        return;
    if (ahead >= pool.end) {
        if (!pool.following)
            pool.following = mapOnHugePages(blockSize);
        ahead = pool.following;
    }
    if (pagePreparer().prepare(ahead, hugePage))
        pool.askedAhead = true;
    else
        preparingPages = false;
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
        // A block that the carving had reached already has its first page ready: its second
        // one is made ready at once.
        const bool reached = pool.following;
        pool.next = reached ? std::exchange(pool.following, nullptr) : mapOnHugePages(blockSize);
        pool.end = pool.next + blockSize;
        if (pool.scopes > 0)
            pool.preparedFrom = reached ? pool.next : pool.next + hugePage;
    }
    char *piece = std::exchange(pool.next, pool.next + bytes);
    if (pool.next > pool.preparedFrom)
        prepareNextPage();
    return piece;
}

void prepareFirstHugePage()
{
    if (addressSanitized || pool.next || !preparingPages)
        return;
    pool.next = mapOnHugePages(blockSize);
    pool.end = pool.next + blockSize;
    if (!pagePreparer().prepare(pool.next, hugePage))
        preparingPages = false;
}

void preparePagesBeside(const void *memory, std::size_t size)
{
    if (!preparingPages || size == 0)
        return;
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = start & ~(pageSize - 1);
    if (!pagePreparer().prepare(reinterpret_cast<char *>(first), start + size - first))
        preparingPages = false;
}

void carveOwnHugePageBlocks()
{
    pool = C_piece_pool();
    preparingPages = false;
}

// A read that carves no more than the rest of the huge page it starts in never starts the thread.
C_pages_prepared_ahead::C_pages_prepared_ahead()
{
    if (pool.scopes++ == 0 && pool.next)
        pool.preparedFrom = pageStart(pool.next) + hugePage;
}

C_pages_prepared_ahead::~C_pages_prepared_ahead()
{
    if (--pool.scopes > 0)
        return;
    pool.preparedFrom = noPreparation;
    if (!std::exchange(pool.askedAhead, false))
        return;
    pagePreparer().waitUntilIdle();
    if (pool.next) {
        char *untouched = pageStart(pool.next - 1) + hugePage;
        if (untouched < pool.end)
            madvise(untouched, static_cast<std::size_t>(pool.end - untouched), MADV_DONTNEED);
    }
    if (pool.following)
        madvise(pool.following, blockSize, MADV_DONTNEED);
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
