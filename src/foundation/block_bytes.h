#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One change to a run of bytes: the bytes from one position up to another give way to others.
struct C_byte_edit
{
    size_t from;
    size_t to;
    std::string bytes;
};

// A long run of bytes kept in blocks: it grows without being copied, and a run written after
// another shares with it the blocks they have alike, so that many versions of a large document
// take little more memory than one. The blocks never change once kept.
//
// A block ends where the bytes just before it say so (a rolling hash of the last 64 bytes), not
// at a fixed length: bytes inserted or taken out shift the later bytes but not the ends of the
// later blocks, so an edit anywhere changes only the block or two around it.
class C_block_bytes
{
public:
    // No block is shorter, but the last, or longer.
    static constexpr size_t minimumBlock = 4 * 1024;
    static constexpr size_t maximumBlock = 64 * 1024;

    size_t size() const { return length; }
    // Copies up to count bytes from the position on; answers how many.
    size_t read(size_t position, unsigned char *to, size_t count) const;
    // The same bytes: shared blocks are not compared.
    bool operator==(const C_block_bytes &other) const;
    // The bytes of the blocks that other does not share, wherever they are in other; all of
    // them when other is null.
    size_t bytesApartFrom(const C_block_bytes *other) const;
    // The run with the edits made, in the blocks a writer of the whole edited run would end:
    // the blocks before the first edit stay, the bytes from there on are written anew until a
    // block ends where one of this run ended, and the blocks after that stay. The edits are
    // sorted by position and do not overlap.
    C_block_bytes edited(const std::vector<C_byte_edit> &edits) const;

private:
    friend class C_block_writer;
    // The index of the block holding the position; the count of blocks at the end.
    size_t blockAt(size_t position) const;

    struct C_block
    {
        std::string bytes;
        uint64_t hash;
    };
    using T_block = std::shared_ptr<const C_block>;

    std::vector<T_block> blocks;
    // Where each block begins in the run.
    std::vector<size_t> starts;
    size_t length = 0;
};

// Writes a run of blocks anew. A block equal to any block of the run it is written like is that
// block, and only blocks that differ take memory of their own.
class C_block_writer
{
public:
    // Empties the target; like may be null, and must not be the target.
    C_block_writer(C_block_bytes &target, const C_block_bytes *like);
    C_block_writer(const C_block_writer &) = delete;
    C_block_writer &operator=(const C_block_writer &) = delete;
    // Keeps the last block.
    ~C_block_writer();

    void append(const char *bytes, size_t count);
    // Appends the bytes of the run from one position up to another.
    void appendFrom(const C_block_bytes &run, size_t from, size_t to);
    // As appendFrom, sharing the run's blocks as they are where the blocks written end with one
    // of the run's: only the bytes up to there and from the block holding to on (the last block,
    // when to is the run's end) are cut anew.
    void appendKept(const C_block_bytes &run, size_t from, size_t to);
    // Appends a block of another run as it is, sharing it; only where a block has just ended.
    void appendBlock(const C_block_bytes &run, size_t index);
    // Whether the last byte appended ended a block.
    bool atBlockEnd() const { return block.empty(); }

private:
    void keepBlock();
    C_block_bytes::T_block alike(uint64_t hash) const;

    C_block_bytes &target;
    const C_block_bytes *like;
    // The blocks of like by their hash, sorted.
    std::vector<std::pair<uint64_t, const C_block_bytes::T_block *>> likeBlocks;
    std::string block;
    uint64_t rolling = 0;
};
