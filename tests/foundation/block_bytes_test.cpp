#include "foundation/block_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t largest = C_block_bytes::maximumBlock;

// Bytes without a pattern, as a drawing's many different coordinates are; the same each run.
std::string randomBytes(size_t size, unsigned seed = 5)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(random());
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
    // Random bytes end their blocks where the hash says, a run of one byte at the longest block.
    for (const std::string &bytes :
         {randomBytes(5 * largest + 123), std::string(3 * largest + 7, 'a') + randomBytes(9000)}) {
        const C_block_bytes run = written(bytes, nullptr);
        EXPECT_EQ(run.size(), bytes.size());
        EXPECT_EQ(readWhole(run, 4096), bytes);
        EXPECT_EQ(readWhole(run, 70000), bytes);
        unsigned char middle[5000];
        ASSERT_EQ(run.read(2 * largest - 100, middle, 5000), 5000u);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(middle), 5000),
                  bytes.substr(2 * largest - 100, 5000));
        unsigned char tail[10];
        EXPECT_EQ(run.read(bytes.size() - 3, tail, 10), 3u);
        EXPECT_EQ(run.read(bytes.size(), tail, 10), 0u);
        EXPECT_EQ(run.bytesApartFrom(nullptr), bytes.size());
    }
}

// A run written like another shares every block they have alike, wherever it lies: a byte
// changed, bytes put in or taken out amid a long run, or at its start, cost the block or two
// around them and not the blocks after them.
TEST(BlockBytesTest, AnEditAnywhereCostsOnlyTheBlocksAroundIt)
{
    const std::string bytes = randomBytes(24 * largest);
    const C_block_bytes first = written(bytes, nullptr);

    const C_block_bytes same = written(bytes, &first);
    EXPECT_EQ(same, first);
    EXPECT_EQ(same.bytesApartFrom(&first), 0u);

    const size_t middle = bytes.size() / 2;
    std::string changed = bytes;
    changed[middle] ^= 1;
    const struct
    {
        const char *name;
        std::string bytes;
    } edits[] = {
        {"a byte changed", changed},
        {"bytes put in amid", bytes.substr(0, middle) + randomBytes(300, 9) + bytes.substr(middle)},
        {"bytes taken out amid", bytes.substr(0, middle) + bytes.substr(middle + 5000)},
        {"bytes put in at the start", "x" + bytes},
        {"a byte more at the end", bytes + "x"},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.name);
        const C_block_bytes run = written(edit.bytes, &first);
        EXPECT_FALSE(run == first);
        EXPECT_GT(run.bytesApartFrom(&first), 0u);
        EXPECT_LE(run.bytesApartFrom(&first), 2 * largest);
        EXPECT_EQ(readWhole(run, 4096), edit.bytes);
    }

    // Equal bytes written apart compare equal though they share nothing.
    const C_block_bytes apart = written(bytes, nullptr);
    EXPECT_EQ(apart, first);
    EXPECT_EQ(apart.bytesApartFrom(&first), bytes.size());
}

// A run edited in place ends its blocks where a run written anew with the edited bytes would,
// and shares every block before and after the edits with the run it was edited from.
TEST(BlockBytesTest, AnEditedRunIsTheRunWrittenAnew)
{
    const std::string bytes = randomBytes(24 * largest);
    const C_block_bytes first = written(bytes, nullptr);
    const size_t middle = bytes.size() / 2;
    const std::string put = randomBytes(300, 9);
    // Between edits many blocks apart the run's own blocks are taken as they are.
    std::vector<C_byte_edit> everyOtherBlock;
    for (size_t at = 500; at + largest < bytes.size(); at += 2 * largest)
        everyOtherBlock.push_back({at, at + 7, put.substr(0, at % 13)});
    const struct
    {
        const char *name;
        std::vector<C_byte_edit> edits;
    } cases[] = {
        {"nothing", {}},
        {"a byte changed", {{middle, middle + 1, "x"}}},
        {"bytes put in amid", {{middle, middle, put}}},
        {"bytes taken out amid", {{middle, middle + 5000, ""}}},
        {"bytes put in at the start", {{0, 0, "x"}}},
        {"bytes put in at the end", {{bytes.size(), bytes.size(), put}}},
        {"the last bytes taken out", {{bytes.size() - 10, bytes.size(), ""}}},
        {"edits far apart and near",
         {{1000, 1200, put}, {middle, middle + 1, ""}, {middle + 10, middle + 10, put}}},
        {"an edit every other block", everyOtherBlock},
        {"an edit amid and bytes put in at the end",
         {{middle, middle + 1, "x"}, {bytes.size(), bytes.size(), put}}},
    };
    for (const auto &[name, edits] : cases) {
        SCOPED_TRACE(name);
        std::string expected = bytes;
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
            expected.replace(edit->from, edit->to - edit->from, edit->bytes);
        const C_block_bytes run = first.edited(edits);
        EXPECT_EQ(readWhole(run, 70000), expected);
        EXPECT_EQ(run, written(expected, nullptr));
        EXPECT_LE(run.bytesApartFrom(&first), edits.size() * 2 * largest);
    }
}

} // namespace
