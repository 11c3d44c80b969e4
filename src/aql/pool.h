#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The interpreter's memory: single blocks from mem_alloc, and two kinds of pools built on them.
// Every block is aligned to 16 bytes. A block that cannot be served is not returned as null:
// the held-back reserve is given up and the request tried once more, and when that fails too the
// internal error "out of memory" ends the run (the rescue save keeps the user's drawing).

// A block of at least n usable bytes; null for n = 0.
void *mem_alloc(std::size_t n);
// Returns a block of mem_alloc; nothing for null. A block whose header was overwritten is reported
// and kept, since its size can no longer be trusted.
void mem_free(void *p);
// A block of n usable bytes holding the old contents up to the smaller size; mem_alloc for null,
// and for n = 0 the block is freed and null answered.
void *mem_realloc(void *p, std::size_t n);
// A block of exactly n bytes without a header, for the many small records (group elements)
// whose size their owner knows: counted in use like mem_alloc's blocks, returned with
// mem_free_record and that same size. Check mode watches the records it hands out as a record
// pool does (see below): switch it on before the records it should watch are made.
void *mem_alloc_record(std::size_t n);
void mem_free_record(void *p, std::size_t n);
// count × size bytes filled with zeros; a product that overflows is a request that cannot be served.
void *mem_calloc(std::size_t count, std::size_t size);

// Check mode fills new blocks and records with 0x65 and verifies them. A block of mem_alloc freed
// in check mode waits on the free list of its size for the next request of that size (the lists
// go back to the system when check mode goes off); a block freed twice and a header overwritten
// while its block is in use or free are reported, and every allocation and free walks the free
// lists first. Records of mem_alloc_record and of the record pools are followed by a slack byte
// that is verified at every record allocation; a record freed twice, or freed that was not
// handed out with that size, is reported and left alone. Answers the previous setting.
bool mem_set_check(bool on);
bool mem_check_enabled();

// The bytes in use: the usable bytes of the blocks handed out, less what the pools hold in
// reserve (uncarved block space, free records). With report set, every figure that changed since
// the last report (each pool, each free list of check mode) is printed on standard output with
// its change, and the total always.
long long mem_analyse(bool report);
// The usable bytes of the blocks mem_alloc handed out and that are not returned yet, at once.
long long mem_bytes_in_use();

// A program that doubles a text or a group in a loop would take all memory within a few dozen
// steps: mem_over_limit is set while the blocks handed out hold more than the limit, and the
// interpreter stops the program then. It is read before every step of a program, so it is a flag.
extern bool mem_over_limit;
// Sets the limit (256 MB at the start) and answers the previous one.
long long mem_set_limit(long long bytes);

// Forgets the last reported figures, so the next report shows every figure again.
void mem_reset_statistics();

// Appends the line "0x<address in hex> <serial> \"alloc\" <size>" (or "free") to the file
// memory_analyse.dat in the temp folder, which the first call makes anew; the serial counts the
// calls from 0. A tool for tracing allocations by hand: nothing in the program calls it.
void mem_trace(const void *address, std::size_t size, bool is_alloc);
// Closes the trace file; the next mem_trace starts a new one from serial 0.
void mem_trace_end();

// A pool that carves pieces of any size out of large blocks and frees them only all together,
// when the pool goes.
class mem_block_pool
{
public:
    mem_block_pool(std::size_t block_size, std::string name);
    ~mem_block_pool();
    mem_block_pool(const mem_block_pool &) = delete;
    mem_block_pool &operator=(const mem_block_pool &) = delete;

    // A piece of n bytes (rounded up to 16). A piece that is not smaller than the block size makes
    // the blocks larger from then on, with a warning on standard output.
    void *carve(std::size_t n);

    std::size_t block_size() const { return blockSize; }
    const std::string &name() const { return poolName; }
    std::size_t block_bytes() const { return blockBytes; }   // all blocks together
    std::size_t carved_bytes() const { return carvedBytes; }
    long long last_reported = 0;

private:
    void newBlock();

    std::size_t blockSize;
    std::string poolName;
    std::vector<char *> blocks;
    char *next = nullptr;   // the next free byte of the current block
    char *end = nullptr;
    std::size_t blockBytes = 0;
    std::size_t carvedBytes = 0;
};

// A pool of records of one size, each followed by at least one slack byte, with a free list.
class mem_record_pool
{
public:
    mem_record_pool(std::size_t record_size, std::size_t records_per_block, std::string name);
    ~mem_record_pool();
    mem_record_pool(const mem_record_pool &) = delete;
    mem_record_pool &operator=(const mem_record_pool &) = delete;

    // A record from the free list, else a fresh one.
    void *alloc();
    // Puts the record on the free list. In check mode a record already there or one that is no
    // record of this pool is reported and left alone.
    void free(void *record);

    std::size_t record_size() const { return recordSize; }
    std::size_t stride() const { return recordStride; }
    const std::string &name() const { return poolName; }
    std::size_t carved_bytes() const { return carvedRecords * recordStride; }
    std::size_t free_bytes() const { return freeRecords.size() * recordStride; }
    std::size_t uncarved_bytes() const;
    long long last_reported = 0;

private:
    bool ownsSlot(const char *record) const;
    void verifySlack() const;

    std::size_t recordSize;
    std::size_t recordsPerBlock;
    std::size_t recordStride;
    std::string poolName;
    std::vector<char *> blocks;
    std::size_t carvedRecords = 0;
    std::vector<void *> freeRecords;
};
