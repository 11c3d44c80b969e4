#include "aql/pool.h"

#include "aql/system.h"
#include "foundation/error_hook.h"
#include "platform/folders.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <unordered_map>
#include <utility>

namespace {

constexpr std::size_t alignment = 16;
constexpr std::uint32_t headerMarker = 0x50000000;
// The marker of a block that check mode keeps on a free list.
constexpr std::uint32_t freedMarker = 0x5F000000;
constexpr std::size_t reserveBytes = 200000;
// The interpreter counts sizes in 32-bit integers; a larger request is one that cannot be served.
constexpr std::size_t largestRequest = INT32_MAX;
constexpr unsigned char checkFill = 0x65;
constexpr int outOfMemory = 1;

// Sits in front of every block: the usable size and a marker that shows whether it was overwritten.
struct alignas(alignment) BlockHeader
{
    std::size_t size;
    std::uint32_t marker;
};
static_assert(sizeof(BlockHeader) == alignment);

bool checkMode = false;
long long bytesInUse = 0;
long long limit = 1LL << 28;
long long lastReportedTotal = 0;
void *reserve = nullptr;
bool reserveTaken = false;
std::vector<mem_block_pool *> blockPools;
std::vector<mem_record_pool *> recordPools;

// Check mode keeps every freed block on the free list of its usable size, marked as freed, and
// the next request of that size takes it again: a second free of the block is recognised instead
// of corrupting the heap, and a write over its header shows when the list is walked. Outside
// check mode the system's heap is the free list; the kept blocks go back to it when check mode
// goes off.
struct FreeList
{
    std::vector<BlockHeader *> blocks;
    long long lastReported = 0;
};
std::map<std::size_t, FreeList> freeLists;

// The records handed out while check mode is on, with their size and whether they wait on the
// free list of their size. Each is followed by slack bytes that must keep the fill, as in a
// record pool. Records made before check mode went on are unknown to it.
struct WatchedRecord
{
    std::size_t size;
    bool free;
};
std::unordered_map<void *, WatchedRecord> watchedRecords;
std::map<std::size_t, std::vector<void *>> freeRecords;

// The trace file of mem_trace and the number of its next line.
std::FILE *traceFile = nullptr;
long long traceSerial = 0;

// The bytes in use change by delta.
void count(long long delta)
{
    bytesInUse += delta;
    mem_over_limit = bytesInUse > limit;
}

std::size_t roundUp(std::size_t n) { return (n + alignment - 1) & ~(alignment - 1); }

// A record with at least one slack byte behind it.
std::size_t strideFor(std::size_t recordSize) { return roundUp(recordSize + 1); }

// The system's allocator aligns every block to 16 bytes already; asking it for that alignment
// explicitly would take its slower aligned path on every string and value. Records are not
// rounded up to it either.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignment);

void *recordAllocation(std::size_t bytes) { return ::operator new(bytes, std::nothrow); }

void *systemAllocation(std::size_t bytes)
{
    if (bytes > largestRequest + sizeof(BlockHeader))
        return nullptr;
    return recordAllocation(bytes);
}

void systemFree(void *p) { ::operator delete(p); }

// Held back from the first allocation on, so that running out can still be reported and saved.
void takeReserve()
{
    if (reserveTaken)
        return;
    reserveTaken = true;
    reserve = systemAllocation(reserveBytes);
}

void *emergency(std::size_t bytes, void *(*allocation)(std::size_t) = systemAllocation)
{
    if (reserve) {
        systemFree(reserve);
        reserve = nullptr;
    }
    aql_message_routine("running out of memory - press continue and save your model");
    if (void *retried = allocation(bytes))
        return retried;
    aql_message_routine("still out of memory - what a mess");
    fatalError("mem_alloc", outOfMemory);
}

BlockHeader *headerOf(void *p) { return static_cast<BlockHeader *>(p) - 1; }

void removePool(auto &pools, auto *pool) { std::erase(pools, pool); }

void printLine(const char *format, auto... values)
{
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    aql_diagnostic_print(line);
}

// A fresh block from the system for n usable bytes.
BlockHeader *systemBlock(std::size_t n)
{
    takeReserve();
    const std::size_t bytes = n > largestRequest ? SIZE_MAX : sizeof(BlockHeader) + n;
    void *block = systemAllocation(bytes);
    if (!block)
        block = emergency(bytes);
    return static_cast<BlockHeader *>(block);
}

void *handOut(BlockHeader *header, std::size_t n)
{
    header->size = n;
    header->marker = headerMarker;
    count(static_cast<long long>(n));
    return header + 1;
}

bool intactFreeBlock(const BlockHeader *header, std::size_t size)
{
    return header->marker == freedMarker && header->size == size;
}

// The block last freed with n usable bytes, or null.
BlockHeader *takeFreeBlock(std::size_t n)
{
    auto list = freeLists.find(n);
    if (list == freeLists.end() || list->second.blocks.empty())
        return nullptr;
    BlockHeader *header = list->second.blocks.back();
    list->second.blocks.pop_back();
    if (!intactFreeBlock(header, n))
        aql_message_routine("memory size flag overwritten in mem_alloc");
    return header;
}

void keepFreeBlock(BlockHeader *header)
{
    header->marker = freedMarker;
    freeLists[header->size].blocks.push_back(header);
}

// Check mode's work is kept out of line, so that an allocation outside it stays a few steps.
[[gnu::noinline]] void *checkedAlloc(std::size_t n)
{
    mem_analyse(false);
    BlockHeader *header = takeFreeBlock(n);
    void *usable = handOut(header ? header : systemBlock(n), n);
    std::memset(usable, checkFill, n);
    return usable;
}

void *systemRecord(std::size_t bytes)
{
    takeReserve();
    void *record = recordAllocation(bytes);
    return record ? record : emergency(bytes, recordAllocation);
}

void reportCorruptSlot(const void *slot, std::size_t stride)
{
    char text[96];
    std::snprintf(text, sizeof text, "FIXED MEM POOL CORRUPTED AT %" PRIxPTR " REC SIZE %zu",
                  reinterpret_cast<std::uintptr_t>(slot), stride);
    aql_message_routine(text);
}

// Every record check mode watches, in use or free, must still have its first slack byte.
void verifyWatchedRecords()
{
    for (const auto &[record, watched] : watchedRecords) {
        if (static_cast<const unsigned char *>(record)[watched.size] != checkFill)
            reportCorruptSlot(record, strideFor(watched.size));
    }
}

[[gnu::noinline]] void *watchedRecord(std::size_t n)
{
    void *record = nullptr;
    std::vector<void *> &list = freeRecords[n];
    if (list.empty()) {
        record = systemRecord(strideFor(n));
    } else {
        record = list.back();
        list.pop_back();
    }
    watchedRecords[record] = {n, false};
    count(static_cast<long long>(n));
    std::memset(record, checkFill, strideFor(n));
    verifyWatchedRecords();
    return record;
}

// A record freed twice, or one check mode did not hand out with that size, is reported and left
// alone; the others wait on the free list of their size.
[[gnu::noinline]] void freeWatchedRecord(void *record, std::size_t n)
{
    auto watched = watchedRecords.find(record);
    if (watched != watchedRecords.end() && watched->second.free) {
        aql_message_routine("free of a record that is already in the free list");
        return;
    }
    if (watched == watchedRecords.end() || watched->second.size != n) {
        aql_message_routine("free of a record that was allocated from a different pool");
        return;
    }
    watched->second.free = true;
    freeRecords[n].push_back(record);
    count(-static_cast<long long>(n));
}

// Gives the blocks and records check mode kept back to the system.
void returnKeptMemory()
{
    for (auto &[size, list] : freeLists) {
        for (BlockHeader *header : list.blocks)
            systemFree(header);
        list.blocks.clear();
    }
    for (auto &[size, records] : freeRecords) {
        for (void *record : records)
            ::operator delete(record);
    }
    freeRecords.clear();
    watchedRecords.clear();
}

// The free bytes of the free list, whose headers are verified on the way.
long long freeListBytes(std::size_t size, const FreeList &list)
{
    for (const BlockHeader *header : list.blocks) {
        if (!intactFreeBlock(header, size))
            aql_message_routine("memory size flag overwritten in analyse");
    }
    return static_cast<long long>(size * list.blocks.size());
}

long long freeRecordBytes()
{
    long long bytes = 0;
    for (const auto &[size, records] : freeRecords)
        bytes += static_cast<long long>(size * records.size());
    return bytes;
}

} // namespace

bool mem_over_limit = false;

long long mem_set_limit(long long bytes)
{
    const long long previous = std::exchange(limit, bytes);
    count(0);
    return previous;
}

void *mem_alloc(std::size_t n)
{
    if (n == 0)
        return nullptr;
    if (checkMode)
        return checkedAlloc(n);
    return handOut(systemBlock(n), n);
}

void mem_free(void *p)
{
    if (!p)
        return;
    if (checkMode)
        mem_analyse(false);
    BlockHeader *header = headerOf(p);
    if (checkMode && header->marker == freedMarker) {
        aql_message_routine("mem analyse : same block freed twice");
        return;
    }
    if (header->marker != headerMarker) {
        aql_message_routine("memory size flag overwritten in mem_free");
        return;
    }
    count(-static_cast<long long>(header->size));
    if (checkMode) {
        keepFreeBlock(header);
        return;
    }
    header->marker = 0;
    systemFree(header);
}

void *mem_alloc_record(std::size_t n)
{
    if (checkMode)
        return watchedRecord(n);
    void *record = systemRecord(n);
    count(static_cast<long long>(n));
    return record;
}

void mem_free_record(void *p, std::size_t n)
{
    if (!p)
        return;
    if (checkMode) {
        freeWatchedRecord(p, n);
        return;
    }
    count(-static_cast<long long>(n));
    ::operator delete(p);
}

void *mem_realloc(void *p, std::size_t n)
{
    if (!p)
        return mem_alloc(n);
    if (n == 0) {
        mem_free(p);
        return nullptr;
    }
    void *moved = mem_alloc(n);
    std::memcpy(moved, p, std::min(n, headerOf(p)->size));
    mem_free(p);
    return moved;
}

void *mem_calloc(std::size_t count, std::size_t size)
{
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes))
        bytes = SIZE_MAX;
    void *block = mem_alloc(bytes);
    if (block)
        std::memset(block, 0, bytes);
    return block;
}

bool mem_set_check(bool on)
{
    const bool previous = checkMode;
    checkMode = on;
    if (!on)
        returnKeptMemory();
    return previous;
}

bool mem_check_enabled() { return checkMode; }

long long mem_bytes_in_use()
{
    return bytesInUse;
}

long long mem_analyse(bool report)
{
    long long used = bytesInUse;
    long long allocated = bytesInUse + freeRecordBytes();
    for (mem_record_pool *pool : recordPools) {
        const long long inUse =
            static_cast<long long>(pool->carved_bytes()) - static_cast<long long>(pool->free_bytes());
        used -= static_cast<long long>(pool->free_bytes() + pool->uncarved_bytes());
        if (report && inUse != pool->last_reported) {
            printLine("mem pool %20s : recsize = %10zu, %10zu alloc.,  used = %10lld, delta = %10lld \n",
                      pool->name().c_str(), pool->record_size(), pool->carved_bytes(), inUse,
                      inUse - pool->last_reported);
            pool->last_reported = inUse;
        }
    }
    for (mem_block_pool *pool : blockPools) {
        const long long carved = static_cast<long long>(pool->carved_bytes());
        used -= static_cast<long long>(pool->block_bytes()) - carved;
        if (report && carved != pool->last_reported) {
            printLine("mem pool %20s : blksiz = %10zu, %10zu alloc., %10lld used, delta = %10lld \n",
                      pool->name().c_str(), pool->block_size(), pool->block_bytes(), carved,
                      carved - pool->last_reported);
            pool->last_reported = carved;
        }
    }
    for (auto &[size, list] : freeLists) {
        const long long bytes = freeListBytes(size, list);
        allocated += bytes;
        if (report && bytes != list.lastReported) {
            printLine("free list : size = %10zu ,  bytes = %10lld,  delta = %10lld \n", size, bytes,
                      bytes - list.lastReported);
            list.lastReported = bytes;
        }
    }
    if (report) {
        printLine("count allocated = %lld   used = %lld   delta = % lld\n\n\n", allocated, used,
                  used - lastReportedTotal);
        lastReportedTotal = used;
    }
    return used;
}

void mem_reset_statistics()
{
    for (mem_record_pool *pool : recordPools)
        pool->last_reported = 0;
    for (mem_block_pool *pool : blockPools)
        pool->last_reported = 0;
    for (auto &[size, list] : freeLists)
        list.lastReported = 0;
    lastReportedTotal = 0;
}

void mem_trace(const void *address, std::size_t size, bool is_alloc)
{
    if (!traceFile) {
        const C_string folder = tempFolder();
        if (folder.length() > 0)
            traceFile = std::fopen((folder + "/memory_analyse.dat").c_str(), "w");
    }
    const long long serial = traceSerial++;
    if (!traceFile)
        return;
    std::fprintf(traceFile, "0x%" PRIXPTR " %lld \"%s\" %zu\n",
                 reinterpret_cast<std::uintptr_t>(address), serial, is_alloc ? "alloc" : "free", size);
    std::fflush(traceFile);
}

void mem_trace_end()
{
    if (traceFile)
        std::fclose(traceFile);
    traceFile = nullptr;
    traceSerial = 0;
}

mem_block_pool::mem_block_pool(std::size_t block_size, std::string name)
    : blockSize(roundUp(std::max<std::size_t>(block_size, alignment))), poolName(std::move(name))
{
    blockPools.push_back(this);
    newBlock();
}

mem_block_pool::~mem_block_pool()
{
    removePool(blockPools, this);
    for (char *block : blocks)
        mem_free(block);
}

void mem_block_pool::newBlock()
{
    const std::size_t bytes = roundUp(blockSize);
    char *block = static_cast<char *>(mem_alloc(bytes));
    if (checkMode)
        std::memset(block, checkFill, bytes);
    blocks.push_back(block);
    blockBytes += bytes;
    next = block;
    end = block + bytes;
}

void *mem_block_pool::carve(std::size_t n)
{
    n = roundUp(std::min(n, largestRequest));
    if (n >= static_cast<std::size_t>(end - next)) {
        if (n >= blockSize) {
            blockSize = n + 4;
            aql_diagnostic_print("warning : someone is using the memory allocation system with a "
                                 "blocksize that is too small\n");
        }
        newBlock();
    }
    void *piece = next;
    next += n;
    carvedBytes += n;
    return piece;
}

mem_record_pool::mem_record_pool(std::size_t record_size, std::size_t records_per_block,
                                 std::string name)
    : recordSize(record_size), recordsPerBlock(std::max<std::size_t>(records_per_block, 1)),
      recordStride(strideFor(record_size)), poolName(std::move(name))
{
    recordPools.push_back(this);
    blocks.push_back(static_cast<char *>(mem_alloc(recordStride * recordsPerBlock)));
}

mem_record_pool::~mem_record_pool()
{
    removePool(recordPools, this);
    for (char *block : blocks)
        mem_free(block);
}

std::size_t mem_record_pool::uncarved_bytes() const
{
    return blocks.size() * recordsPerBlock * recordStride - carved_bytes();
}

void *mem_record_pool::alloc()
{
    char *record = nullptr;
    if (!freeRecords.empty()) {
        record = static_cast<char *>(freeRecords.back());
        freeRecords.pop_back();
    } else {
        if (carvedRecords == blocks.size() * recordsPerBlock)
            blocks.push_back(static_cast<char *>(mem_alloc(recordStride * recordsPerBlock)));
        const std::size_t slot = carvedRecords % recordsPerBlock;
        record = blocks.back() + slot * recordStride;
        ++carvedRecords;
    }
    // The byte behind the record shows whether someone wrote past it.
    std::memset(record + recordSize, checkFill, recordStride - recordSize);
    if (checkMode) {
        std::memset(record, checkFill, recordSize);
        verifySlack();
    }
    return record;
}

void mem_record_pool::free(void *record)
{
    if (!record)
        return;
    if (checkMode) {
        if (std::find(freeRecords.begin(), freeRecords.end(), record) != freeRecords.end()) {
            aql_message_routine("free of a record that is already in the free list");
            return;
        }
        if (!ownsSlot(static_cast<const char *>(record))) {
            aql_message_routine("free of a record that was allocated from a different pool");
            return;
        }
    }
    freeRecords.push_back(record);
}

bool mem_record_pool::ownsSlot(const char *record) const
{
    const auto at = reinterpret_cast<std::uintptr_t>(record);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const auto start = reinterpret_cast<std::uintptr_t>(blocks[b]);
        const std::size_t slots = std::min(recordsPerBlock, carvedRecords - b * recordsPerBlock);
        if (at >= start && at < start + slots * recordStride)
            return (at - start) % recordStride == 0;
    }
    return false;
}

void mem_record_pool::verifySlack() const
{
    for (std::size_t i = 0; i < carvedRecords; ++i) {
        const char *slot = blocks[i / recordsPerBlock] + (i % recordsPerBlock) * recordStride;
        if (static_cast<unsigned char>(slot[recordSize]) != checkFill)
            reportCorruptSlot(slot, recordStride);
    }
}
