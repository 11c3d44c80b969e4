/*
 * Checks the memory allocator: single blocks, pools that carve pieces from larger blocks, pools of
 * equal records, the check mode that reports misuse, the usage report and the trace of calls. A
 * fixture sends the allocator's messages into heardMessages, where tests compare them as an
 * ordered list, and switches check mode off after each test. The usage figures belong to the whole
 * process, so most tests read mem_analyse(false) first and compare the difference.
 */
#include "aql/pool.h"
#include "aql/system.h"
#include "platform/folders.h"
#include "support/environment_guard.h"
#include "support/error_trap.h"

#include "value_makers.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Collects what the allocator reports instead of letting it reach standard error.
class AqlPool : public ::testing::Test
{
protected:
    // The message list is shared between tests, so it is emptied before the hook that fills it is
    // put in place.
    void SetUp() override
    {
        heardMessages.clear();
        previous = aql_set_message_hook(&hearMessage);
    }
    // Runs even when an ASSERT has ended a test early, so check mode and the hook do not carry
    // over to the next one.
    void TearDown() override
    {
        mem_set_check(false);
        aql_set_message_hook(previous);
    }
    aql_message_hook previous = nullptr;
};

// Pieces and records are rounded to the same 16 bytes, and the header of a block fills 16 as well.
bool aligned(const void *p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

// The stride is the distance between records, padding included, and so is larger than the size
// asked for: a record of 32 bytes is reported with 48 in check mode.
std::string corruptionReport(const void *slot, std::size_t stride)
{
    char text[96];
    std::snprintf(text, sizeof text, "FIXED MEM POOL CORRUPTED AT %" PRIxPTR " REC SIZE %zu",
                  reinterpret_cast<std::uintptr_t>(slot), stride);
    return text;
}

} // namespace

TEST_F(AqlPool, BlocksAreAlignedAndCountedUntilTheyAreFreed)
{
    const long long before = mem_analyse(false);
    // A request for 0 bytes gives null, and freeing null does nothing, so neither changes the
    // count.
    EXPECT_EQ(mem_alloc(0), nullptr);
    mem_free(nullptr);

    std::vector<void *> blocks;
    long long total = 0;
    for (std::size_t size : {1u, 4u, 5u, 3992u, 3993u, 300000u}) {
        blocks.push_back(mem_alloc(size));
        ASSERT_TRUE(aligned(blocks.back())) << size;
        // Uses each byte asked for. If a block were too short, this would run into its
        // surroundings.
        std::memset(blocks.back(), 0, size);
        total += static_cast<long long>(size);
        // Usage grows by the size requested, without rounding or header: the block of 5 bytes adds
        // 5.
        EXPECT_EQ(mem_analyse(false), before + total);
    }
    for (void *block : blocks)
        mem_free(block);
    EXPECT_EQ(mem_analyse(false), before);
    EXPECT_TRUE(heardMessages.empty());
}

TEST_F(AqlPool, ReallocKeepsTheContentsAndCallocClears)
{
    // Reallocating null acts as a plain allocation, and reallocating to 0 further down frees the
    // block and gives null.
    char *text = static_cast<char *>(mem_realloc(nullptr, 4));
    std::memcpy(text, "abc", 4);
    text = static_cast<char *>(mem_realloc(text, 5000));
    EXPECT_STREQ(text, "abc");
    text = static_cast<char *>(mem_realloc(text, 2));
    // Shrinking to two bytes has cut off the terminator, so the length is given explicitly.
    EXPECT_EQ(std::string(text, 2), "ab");
    EXPECT_EQ(mem_realloc(text, 0), nullptr);

    const long long before = mem_analyse(false);
    auto *zeros = static_cast<unsigned char *>(mem_calloc(100, 8));
    EXPECT_EQ(mem_analyse(false), before + 800);
    for (int i = 0; i < 800; ++i)
        ASSERT_EQ(zeros[i], 0) << i;
    mem_free(zeros);
}

TEST_F(AqlPool, ARequestThatCannotBeServedGivesUpTheReserveAndEndsWithOutOfMemory)
{
    mem_free(mem_alloc(8));   // takes the reserve
    // One byte more than a signed 32-bit size can hold. The first message comes when the reserve
    // is given up, the second when the request still cannot be served, and then the internal error
    // ends it.
    EXPECT_INTERNAL_ERROR(mem_alloc(std::size_t(INT32_MAX) + 1), "mem_alloc", 1);
    EXPECT_EQ(heardMessages, (std::vector<std::string>{
                         "running out of memory - press continue and save your model",
                         "still out of memory - what a mess"}));

    heardMessages.clear();
    // The product of count and size does not fit into size_t, and the request has to end in the
    // same error instead of returning a smaller block.
    EXPECT_INTERNAL_ERROR(mem_calloc(SIZE_MAX / 2, 4), "mem_alloc", 1);
    // Looks at the last message alone, as whether the first appears depends on a reserve being
    // held at that point.
    EXPECT_EQ(heardMessages.back(), "still out of memory - what a mess");
}

TEST_F(AqlPool, CheckModeFillsBlocksAndAnOverwrittenHeaderIsReportedNotFreed)
{
    // The call answers the former setting: false here, and true when the mode is switched off
    // below.
    EXPECT_FALSE(mem_set_check(true));
    EXPECT_TRUE(mem_check_enabled());
    auto *block = static_cast<unsigned char *>(mem_alloc(24));
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(block[i], 0x65) << i;
    EXPECT_TRUE(mem_set_check(false));

    const long long inUse = mem_analyse(false);
    // The header takes up the 16 bytes right before the block. A copy is kept so that the block
    // can be freed properly after the damage.
    unsigned char header[16];
    std::memcpy(header, block - 16, 16);
    std::memset(block - 16, 0, 16);
    mem_free(block);
    EXPECT_EQ(heardMessages, std::vector<std::string>{"memory size flag overwritten in mem_free"});
    // The block with the broken header is still counted, which shows that mem_free left it alone.
    EXPECT_EQ(mem_analyse(false), inUse);
    // With the header back in place the same pointer can be freed, so the test leaves no block
    // behind.
    std::memcpy(block - 16, header, 16);
    mem_free(block);
}

TEST_F(AqlPool, CheckModeReportsABlockFreedTwiceAndFreesItOnce)
{
    mem_set_check(true);
    const long long before = mem_analyse(false);
    void *block = mem_alloc(40);
    mem_free(block);
    EXPECT_EQ(mem_analyse(false), before);
    mem_free(block);
    EXPECT_EQ(heardMessages, std::vector<std::string>{"mem analyse : same block freed twice"});
    // The second free must not take the 40 bytes off the count once more.
    EXPECT_EQ(mem_analyse(false), before);
    mem_set_check(false);
}

TEST_F(AqlPool, ABlockPoolGrowsItsBlocksForALargePieceWithOneWarning)
{
    // The block size of 512 is far too small for the pieces below. The first large piece raises it
    // and draws the warning; the second fits the new size and draws none.
    mem_block_pool pool(512, "aql global space");
    ::testing::internal::CaptureStdout();
    char *large = static_cast<char *>(pool.carve(300000));
    char *second = static_cast<char *>(pool.carve(300000));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "warning : someone is using the memory allocation system with a blocksize that is "
              "too small\n");
    EXPECT_EQ(pool.block_size(), 300004u);

    // Pieces are aligned and lie apart.
    std::vector<char *> pieces{large, second};
    for (std::size_t n : {1u, 3u, 17u, 200u})
        pieces.push_back(static_cast<char *>(pool.carve(n)));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(aligned(pieces[i]));
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_NE(pieces[i], pieces[j]);
    }
    // Fills the second large piece to its end, after the small ones have been carved.
    std::memset(second, 1, 300000);
    // Pieces are rounded up to multiples of 16: 1 and 3 become 16, 17 becomes 32 and 200 becomes
    // 208, while 300000 is already a multiple.
    EXPECT_EQ(pool.carved_bytes(), 300000u * 2 + 16 + 16 + 32 + 208);
}

TEST_F(AqlPool, MemoryInUseCountsOnlyWhatThePoolsHandedOut)
{
    const long long before = mem_analyse(false);
    {
        mem_block_pool tree(10000, "aql statement tree");
        mem_record_pool symbols(24, 2000, "aql_symbol_space");
        // Creating pools does not change the figure; it counts what they hand out, not the memory
        // they hold.
        EXPECT_EQ(mem_analyse(false), before);
        tree.carve(100);
        void *first = symbols.alloc();
        void *second = symbols.alloc();
        // The piece of 100 bytes counts as 112 and each record of 24 bytes as 32, both rounded up
        // to 16.
        EXPECT_EQ(mem_analyse(false), before + 112 + 2 * 32);
        symbols.free(first);
        EXPECT_EQ(mem_analyse(false), before + 112 + 32);
        EXPECT_EQ(symbols.alloc(), first);   // a freed record is handed out again
        symbols.free(second);
    }
    // One record and the carved piece were never given back; destroying the pools takes them off
    // the count.
    EXPECT_EQ(mem_analyse(false), before);
}

// With three records to a block, seven records need three blocks. Every record is filled before
// any is read, so an overlap would show as a wrong number in its last byte.
TEST_F(AqlPool, RecordsLieApartAcrossBlocks)
{
    mem_record_pool pool(8, 3, "aql_group_space");
    std::vector<char *> records;
    for (int i = 0; i < 7; ++i) {
        records.push_back(static_cast<char *>(pool.alloc()));
        EXPECT_TRUE(aligned(records.back()));
        std::memset(records.back(), i, 8);
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(records[i][7], i);
}

TEST_F(AqlPool, CheckModeReportsWrongFreesAndWritesPastARecord)
{
    mem_record_pool pool(20, 4, "aql_sorttree_space");
    mem_record_pool other(20, 4, "aql_dynamic_space");
    mem_set_check(true);
    char *record = static_cast<char *>(pool.alloc());
    char *foreign = static_cast<char *>(other.alloc());
    pool.free(record);
    // The second free is reported and ignored. If it went through, the free list would hold the
    // record twice and hand it to two owners.
    pool.free(record);
    pool.free(foreign);
    // The address lies inside the pool but not at the start of a record, and is reported like one
    // from another pool.
    pool.free(record + 1);
    EXPECT_EQ(heardMessages, (std::vector<std::string>{
                         "free of a record that is already in the free list",
                         "free of a record that was allocated from a different pool",
                         "free of a record that was allocated from a different pool"}));
    // The first record is given once only: the second free left the list alone.
    EXPECT_EQ(pool.alloc(), record);
    EXPECT_NE(pool.alloc(), record);

    heardMessages.clear();
    // Records of 20 bytes lie 32 apart, so byte 20 is padding and the write hurts no other record.
    // The next alloc from the pool finds it.
    record[20] = 0;   // one byte past the record
    pool.alloc();
    ASSERT_EQ(heardMessages.size(), 1u);
    EXPECT_EQ(heardMessages[0].rfind("FIXED MEM POOL CORRUPTED AT ", 0), 0u) << heardMessages[0];
    EXPECT_NE(heardMessages[0].find(" REC SIZE 32"), std::string::npos) << heardMessages[0];
}

TEST_F(AqlPool, TheReportShowsTheFiguresThatChanged)
{
    mem_block_pool tree(10000, "aql statement tree");
    // Resets the figures to compare against, so the next report shows the full usage as its
    // change.
    mem_reset_statistics();
    tree.carve(64);
    ::testing::internal::CaptureStdout();
    const long long used = mem_analyse(true);
    mem_analyse(true);
    const std::string report = ::testing::internal::GetCapturedStdout();
    const std::string poolLine = "mem pool   aql statement tree : blksiz =      10000,      10000 "
                                 "alloc.,         64 used, delta =         64 \n";
    EXPECT_NE(report.find(poolLine), std::string::npos) << report;
    // First and last match are the same, so the line appears once: the second report leaves out a
    // pool whose figures did not change.
    EXPECT_EQ(report.find(poolLine), report.rfind(poolLine)) << report;
    EXPECT_NE(report.find("used = " + std::to_string(used) + "   delta =  " + std::to_string(used)),
              std::string::npos)
        << report;
    // Nothing happened between the two reports, so the second closes with a total change of 0.
    EXPECT_NE(report.find("delta =  0\n\n\n"), std::string::npos) << report;
}

// In check mode the records of mem_alloc_record are watched as a record pool's are: each fault is
// reported with the pool's text and left alone, so the heap stays whole.
TEST_F(AqlPool, CheckModeReportsWrongFreesOfRecordsAndWritesPastThem)
{
    struct Case
    {
        // Each fault has to leave the record handed out exactly once, because the loop frees it
        // afterwards and expects the usage to return to its start. That is why the row freeing it
        // twice allocates it again.
        const char *name;
        // Does the fault to a record of 32 bytes and answers the report it expects.
        std::function<std::string(char *record)> fault;
    };
    const Case cases[] = {
        {"freed twice",
         [](char *record) {
             mem_free_record(record, 32);
             mem_free_record(record, 32);
             EXPECT_EQ(mem_alloc_record(32), record);   // kept, and handed out once again
             return "free of a record that is already in the free list";
         }},
        {"freed with another size",
         [](char *record) {
             // The size given to the free decides where the record is looked for, so 24 does not
             // find a record handed out as 32.
             mem_free_record(record, 24);
             return "free of a record that was allocated from a different pool";
         }},
        {"no record handed out",
         [](char *record) {
             mem_free_record(record + 8, 32);
             return "free of a record that was allocated from a different pool";
         }},
        {"written past",
         [](char *record) {
             // Overwrites the first byte past the record, which check mode had filled with 0x65.
             record[32] = 0;
             // An allocation of another size is enough to find the damage, so the check is not
             // limited to records of 32 bytes.
             mem_free_record(mem_alloc_record(24), 24);
             // Puts the fill byte back, so that the free in the loop below draws no second report.
             record[32] = 0x65;
             return corruptionReport(record, 48);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        heardMessages.clear();
        mem_set_check(true);
        const long long before = mem_analyse(false);
        auto *record = static_cast<char *>(mem_alloc_record(32));
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(record[i], 0x65) << i;
        const std::string report = c.fault(record);
        EXPECT_EQ(heardMessages, std::vector<std::string>{report});
        mem_free_record(record, 32);
        EXPECT_EQ(mem_analyse(false), before);
        mem_set_check(false);
    }
}

TEST_F(AqlPool, CheckModeWatchesTheRecordsOfGroups)
{
    mem_set_check(true);
    aql_value holder = group({integer(1)});
    aql_element *element = holder.group().first();
    // Making the holder invalid frees the group and its element, so the free below is the second
    // one. The message proves that group elements come from the checked records.
    holder.set_invalid();
    mem_free_record(element, sizeof(aql_element));
    EXPECT_EQ(heardMessages,
              std::vector<std::string>{"free of a record that is already in the free list"});
}

// A freed block waits on the free list of its size; the walk over the lists finds a header
// written over there, and so does the request that takes the block again.
TEST_F(AqlPool, CheckModeKeepsFreedBlocksOnFreeListsAndVerifiesTheirHeaders)
{
    mem_set_check(true);
    // Starts the changes from zero, so the first report gives the 40 bytes on the free list as a
    // change of 40.
    mem_reset_statistics();
    auto *block = static_cast<unsigned char *>(mem_alloc(40));
    mem_free(block);
    const auto report = [] {
        ::testing::internal::CaptureStdout();
        mem_analyse(true);
        return ::testing::internal::GetCapturedStdout();
    };
    const std::string kept = report();
    EXPECT_NE(kept.find("free list : size =         40 ,  bytes =         40,  delta =         40 \n"),
              std::string::npos)
        << kept;

    // Wipes the header while the block waits on the free list. The block is still handed out
    // afterwards, and the reports of the walk come before that of the request taking it.
    std::memset(block - 16, 0, 16);
    mem_analyse(false);
    EXPECT_EQ(mem_alloc(40), block);
    EXPECT_EQ(heardMessages, (std::vector<std::string>{"memory size flag overwritten in analyse",
                                                       "memory size flag overwritten in analyse",
                                                       "memory size flag overwritten in mem_alloc"}));
    const std::string taken = report();
    // Taking the block empties the list of its size, so the change against the previous report is
    // -40.
    EXPECT_NE(taken.find("free list : size =         40 ,  bytes =          0,  delta =        -40 \n"),
              std::string::npos)
        << taken;
    mem_free(block);
}

TEST_F(AqlPool, TheTraceWritesALinePerCallIntoTheTempFolder)
{
    EnvironmentGuard environment{"TMPDIR"};
    // mkdtemp replaces the six X in place, so the name has to be a writable string. A folder of
    // its own keeps an older trace file out of the comparison.
    std::string root = ::testing::TempDir() + "tolvix-XXXXXX";
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    setenv("TMPDIR", root.c_str(), 1);
    // Asked for after TMPDIR is set, so that the answer lies in the new folder.
    const std::string file = std::string(tempFolder().c_str()) + "/memory_analyse.dat";
    // Reads the file afresh on each call. The first use comes while the trace is still open, so
    // each line must have reached the file by the time its call returns.
    const auto lines = [&file] {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    };

    int a = 0, b = 0;
    const auto hex = [](const void *p) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%" PRIXPTR, reinterpret_cast<std::uintptr_t>(p));
        return std::string(text);
    };
    // The addresses are merely labels for the trace; nothing is allocated or freed here. The
    // number after each address counts the calls from 0.
    mem_trace(&a, 24, true);
    mem_trace(&b, 4000, true);
    mem_trace(&a, 24, false);
    EXPECT_EQ(lines(), hex(&a) + " 0 \"alloc\" 24\n" + hex(&b) + " 1 \"alloc\" 4000\n" + hex(&a) +
                           " 2 \"free\" 24\n");
    mem_trace_end();
    mem_trace(&b, 4000, false);   // a new file, counted from 0 again
    mem_trace_end();
    EXPECT_EQ(lines(), hex(&b) + " 0 \"free\" 4000\n");
    // The folder goes last, after mem_trace_end has finished with the file inside it.
    std::filesystem::remove_all(root);
}
