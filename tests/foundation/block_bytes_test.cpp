#include "foundation/block_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr size_t block = C_block_bytes::blockSize;

// Bytes that differ from block to block and inside each, so that a shared block is the right one.
std::string pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / block);
    return bytes;
}

// Writes the bytes in uneven pieces, as a stream flushes them.
C_block_bytes written(const std::string &bytes, const C_block_bytes *like)
{
    C_block_bytes run;
    {
        C_block_writer writer(run, like);
        for (size_t at = 0; at < bytes.size(); at += 1000)
            writer.append(bytes.data() + at, std::min<size_t>(1000, bytes.size() - at));
    }
    return run;
}

std::string readWhole(const C_block_bytes &run, size_t piece)
{
    std::string bytes;
    unsigned char buffer[70000];
    for (size_t at = 0; at < run.size();) {
        const size_t count = run.read(at, buffer, piece);
        bytes.append(reinterpret_cast<const char *>(buffer), count);
        at += count;
    }
    return bytes;
}

TEST(BlockBytesTest, ReadsBackWhatWasWrittenAcrossBlocks)
{
    const std::string bytes = pattern(3 * block + 123);
    const C_block_bytes run = written(bytes, nullptr);
    EXPECT_EQ(run.size(), bytes.size());
    EXPECT_EQ(readWhole(run, 4096), bytes);
    EXPECT_EQ(readWhole(run, 70000), bytes);
    unsigned char tail[10];
    EXPECT_EQ(run.read(bytes.size() - 3, tail, 10), 3u);
    EXPECT_EQ(run.read(bytes.size(), tail, 10), 0u);
    EXPECT_EQ(run.bytesApartFrom(nullptr), bytes.size());
}

// A run written like another shares every block they have alike, the last, short one too, and
// keeps its own copy only of the blocks that differ.
TEST(BlockBytesTest, ARunSharesTheBlocksItHasAlikeWithTheOneItIsWrittenLike)
{
    const std::string bytes = pattern(4 * block + 500);
    const C_block_bytes first = written(bytes, nullptr);

    const C_block_bytes same = written(bytes, &first);
    EXPECT_EQ(same, first);
    EXPECT_EQ(same.bytesApartFrom(&first), 0u);

    std::string edited = bytes;
    edited[2 * block + 17] ^= 1;
    const C_block_bytes one = written(edited, &first);
    EXPECT_FALSE(one == first);
    EXPECT_EQ(one.bytesApartFrom(&first), block);
    EXPECT_EQ(readWhole(one, 4096), edited);

    const C_block_bytes longer = written(bytes + "x", &first);
    EXPECT_FALSE(longer == first);
    EXPECT_EQ(longer.bytesApartFrom(&first), 501u);

    // Equal bytes written apart compare equal though they share nothing.
    const C_block_bytes apart = written(bytes, nullptr);
    EXPECT_EQ(apart, first);
    EXPECT_EQ(apart.bytesApartFrom(&first), bytes.size());
}

} // namespace
