#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A long run of bytes kept in blocks: it grows without being copied, and a run written after
// another shares with it the blocks they have alike, so that many versions of a large document
// take little more memory than one. The blocks never change once kept.
class C_block_bytes
{
public:
    static constexpr size_t blockSize = 64 * 1024;

    size_t size() const { return length; }
    // Copies up to count bytes from the position on; answers how many.
    size_t read(size_t position, unsigned char *to, size_t count) const;
    // The same bytes: shared blocks are not compared.
    bool operator==(const C_block_bytes &other) const;
    // The bytes of the blocks that other does not share at the same place; all of them when
    // other is null.
    size_t bytesApartFrom(const C_block_bytes *other) const;

private:
    friend class C_block_writer;
    using T_block = std::shared_ptr<const std::string>;

    std::vector<T_block> blocks;
    size_t length = 0;
};

// Writes a run of blocks anew. A block equal to the one at the same place of the run it is
// written like is that block, and only blocks that differ take memory of their own.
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

private:
    void keepBlock();

    C_block_bytes &target;
    const C_block_bytes *like;
    std::string block;
};
