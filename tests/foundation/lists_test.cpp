/*
 * Checks circular pointer lists, chunked lists of element pointers and of points, a hash table
 * keyed by two ints, and a set of small codes. The pointer-list tests load lists through fill, run
 * one operation and compare what contents reads back, so order is checked as well as membership.
 * Tests on the SlistTest fixture may leave entries behind; the others must empty a list
 * themselves, because destroying a non-empty one ends the process. The chunked-list tests have
 * their own fill and expect helpers. Misuse is checked by the place and number of the reported
 * internal error.
 */
#include "foundation/chunked_lists.h"

#include "foundation/lists.h"
#include "foundation/pair_hash.h"
#include "foundation/type_set.h"
#include "support/error_trap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The entries of the pointer lists point into this array; value i lies at index i.
int v[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// A comparator gets the address of the slot that holds an entry, as with qsort, not the entry
// itself. Hence the two dereferences: slot to pointer, then pointer to int.
int valueOf(const void *entry)
{
    return *static_cast<const int *>(*static_cast<void *const *>(entry));
}

// Yields 1, 0 or -1 without subtracting, so no pair of ints can overflow: 3 against 1 gives 1 - 0
// = 1, and 1 against 3 gives 0 - 1 = -1.
int byValue(const void *a, const void *b)
{
    const int x = valueOf(a), y = valueOf(b);
    return (x > y) - (x < y);
}

// Values double as indexes into v, so they must lie in 0 to 7. A repeated value appends the same
// pointer twice, which is how the tests make duplicates.
void fill(C_slist &list, const std::vector<int> &values)
{
    for (int i : values)
        list.append(&v[i]);
}

// Walks the list with an iterator and leaves it unchanged. The loop relies on next answering null
// once after the last entry; going on past that null would start a second round.
std::vector<int> contents(const C_slist &list)
{
    std::vector<int> values;
    C_slist_iterator it(list);
    while (void *data = it.next())
        values.push_back(*static_cast<int *>(data));
    return values;
}

// Two lists that are emptied before they are destroyed, so a failed check does not end the
// test program through the non-empty-list error.
class SlistTest : public testing::Test
{
protected:
    // A destructor body runs before the members are destroyed, so both lists are already empty
    // when their own destructors look.
    ~SlistTest() override
    {
        list.clear();
        other.clear();
    }

    C_slist list;
    C_slist other;
};

} // namespace

TEST_F(SlistTest, InsertPutsFirstAppendPutsLastGetTakesFirst)
{
    // The list grows as 1, then 2 1, then 2 1 3. The calls of get below take entries from the
    // front in that order and answer null once nothing is left.
    list.insert(&v[1]);
    list.insert(&v[2]);
    list.append(&v[3]);
    EXPECT_EQ(contents(list), (std::vector{2, 1, 3}));
    EXPECT_EQ(list.count(), 3);

    EXPECT_EQ(list.get(), &v[2]);
    EXPECT_EQ(list.get(), &v[1]);
    EXPECT_EQ(list.get(), &v[3]);
    EXPECT_EQ(list.get(), nullptr);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.count(), 0);
}

TEST_F(SlistTest, RemoveTakesOutTheFirstNodeHoldingThePointer)
{
    // The nodes form a ring whose last entry is the one remembered. Removing 3 from 1 2 3 leaves
    // the ring 1 2; the old first entry 1 takes over as last, so reading starts at 2 and gives 2
    // 1. Removing an entry that is not last keeps the order of the rest.
    const struct {
        std::vector<int> before;
        int removed;
        bool found;
        std::vector<int> after;
    } cases[] = {
        {{1, 2, 3}, 1, true, {2, 3}},
        {{1, 2, 3}, 2, true, {1, 3}},
        {{1, 2, 3}, 3, true, {2, 1}}, // the old first entry becomes the last
        {{1, 2, 3}, 4, false, {1, 2, 3}},
        {{1, 2, 1}, 1, true, {2, 1}},
        {{1}, 1, true, {}},
        {{}, 1, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "remove " << c.removed << " from " << c.before.size());
        fill(list, c.before);
        EXPECT_EQ(list.remove(&v[c.removed]), c.found);
        EXPECT_EQ(contents(list), c.after);

        // The ends stay consistent: a new entry goes behind the remaining ones.
        list.append(&v[7]);
        std::vector<int> appended = c.after;
        appended.push_back(7);
        EXPECT_EQ(contents(list), appended);
        list.clear();
    }
}

// removeEach gives the list that removing each entry in turn gives, order and ends included.
TEST_F(SlistTest, RemoveEachEndsAsRemovingOneAfterTheOther)
{
    // The rotation on removing the last entry makes the order of removals matter. For 5, 4, 1
    // taken from 1 2 3 4 5: without 5 the list reads 2 3 4 1, without 4 it reads 2 3 1, and 1, by
    // now the last, leaves 3 2. removeEach has to arrive at the same order.
    const struct {
        std::vector<int> before, removed;
    } cases[] = {
        {{1, 2, 3, 4, 5}, {2, 4}},
        {{1, 2, 3, 4, 5}, {5, 4, 1}},    // the last entry twice, then the new last one
        {{1, 2, 3, 4, 5}, {5, 3, 2, 1}}, // down to one entry
        {{1, 2, 3}, {3, 1, 2}},          // all of them
        {{1, 2, 3}, {6, 2, 2, 0}},       // absent entries and one twice
        {{1, 2, 1, 3}, {1, 3, 1}},       // a pointer held twice
        {{}, {1}},
        {{1, 2, 3}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.size() << " entries, " << c.removed.size()
                                        << " removed");
        // The reference result comes from remove itself, one call per entry, so the table needs no
        // expected lists. RemoveTakesOutTheFirstNodeHoldingThePointer pins down what remove does.
        C_slist expected;
        fill(expected, c.before);
        for (int i : c.removed)
            expected.remove(&v[i]);
        fill(list, c.before);
        fill(other, c.removed);
        list.removeEach(other);
        // Appending to both lists shows that the remembered last entry is right too: 7 would land
        // in the middle if only the order of the rest were correct.
        expected.append(&v[7]);
        list.append(&v[7]);
        EXPECT_EQ(contents(list), contents(expected));
        // This list is not part of the fixture and has to be emptied by hand before the end of the
        // loop body destroys it.
        expected.clear();
        list.clear();
        other.clear();
    }

    // A long list loses every second entry, taken in the opposite order, in one pass (one
    // removal after the other walked the list each time: minutes for a selection this size).
    std::vector<int *> cells(200000);
    // The entries are addresses within store, so the index of an entry can be recovered later by
    // pointer subtraction, without storing any values.
    std::vector<int> store(200000);
    for (int i = 0; i < 200000; ++i) {
        cells[i] = &store[i];
        list.append(cells[i]);
        // Inserting at the front makes other read 199999, 199997 and so on down to 1, while list
        // runs upwards.
        if (i % 2 == 1)
            other.insert(cells[i]);
    }
    list.removeEach(other);
    EXPECT_EQ(list.count(), 100000);
    // The even entries stay in their circular order (where the list starts follows the rule of
    // removing the last entry).
    C_slist_iterator it(list);
    auto indexOf = [&store](void *entry) { return static_cast<int *>(entry) - store.data(); };
    long previous = indexOf(it.next());
    EXPECT_EQ(previous % 2, 0);
    while (void *entry = it.next()) {
        const long index = indexOf(entry);
        // The modulus allows the one wrap of the ring: after 199998 comes (199998 + 2) % 200000 =
        // 0. ASSERT rather than EXPECT stops at the first wrong entry instead of reporting up to
        // 100000 of them.
        ASSERT_EQ(index, (previous + 2) % 200000);
        previous = index;
    }
}

TEST_F(SlistTest, ClearFreesTheNodesAndKeepsTheListUsable)
{
    fill(list, {1, 2, 3});
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    fill(list, {4});
    EXPECT_EQ(contents(list), (std::vector{4}));
}

TEST_F(SlistTest, TakeMovesAllNodesIntoAnEmptyList)
{
    fill(other, {1, 2});
    list.take(other);
    EXPECT_EQ(contents(list), (std::vector{1, 2}));
    EXPECT_TRUE(other.isEmpty());

    // take demands an empty destination. The checks after the error show that a refused call
    // leaves both lists as they were.
    fill(other, {3});
    EXPECT_INTERNAL_ERROR(list.take(other), "C_slist::take()", 14);
    EXPECT_EQ(contents(list), (std::vector{1, 2}));
    EXPECT_EQ(contents(other), (std::vector{3}));
}

TEST_F(SlistTest, NullEntriesAreInternalErrors)
{
    // get and the iterator use null to say that nothing is left, so a stored null could not be
    // told from the end of the list.
    EXPECT_INTERNAL_ERROR(list.insert(nullptr), "C_slist (insert)", 39);
    EXPECT_INTERNAL_ERROR(list.append(nullptr), "C_slist (append)", 39);
    EXPECT_TRUE(list.isEmpty());
}

TEST(SlistDeathTest, DestroyingANonEmptyListEndsTheProgram)
{
    // EXPECT_EXIT runs the block in a child process. The list dies at the closing brace with one
    // entry inside, and the exit code and message come from its destructor; the test process
    // itself carries on.
    EXPECT_EXIT(
        {
            C_slist list;
            list.append(&v[1]);
        },
        testing::ExitedWithCode(1), "~C_slist: list isn't empty");
    EXPECT_EXIT(
        {
            C_tlist<int> list;
            list.append(&v[1]);
        },
        testing::ExitedWithCode(1), "~C_slist: list isn't empty");
}

TEST_F(SlistTest, IteratorAnswersNullAtTheEndAndThenStartsAgain)
{
    // On an empty list every call answers null, since each new round ends at once.
    C_slist_iterator empty(list);
    EXPECT_EQ(empty.next(), nullptr);
    EXPECT_EQ(empty.next(), nullptr);

    fill(list, {1, 2});
    C_slist_iterator it(list);
    // Two full rounds: the null after the second entry marks the end, and the very next call is
    // back at the first entry.
    const std::vector<void *> expected = {&v[1], &v[2], nullptr, &v[1], &v[2], nullptr};
    for (void *entry : expected)
        EXPECT_EQ(it.next(), entry);
}

TEST(StableSort, SortsAscendingAndKeepsEqualEntriesInOrder)
{
    struct Item
    {
        int key;
        int id;
    };
    Item items[] = {{3, 0}, {1, 1}, {3, 2}, {2, 3}, {1, 4}};
    void *entries[5];
    for (int i = 0; i < 5; ++i)
        entries[i] = &items[i];

    // The array holds pointers, so the comparator gets pointers to them, as byValue does. Plain
    // subtraction is enough here because the keys are tiny.
    stableSort(entries, 5, [](const void *a, const void *b) {
        const int x = (*static_cast<Item *const *>(a))->key;
        const int y = (*static_cast<Item *const *>(b))->key;
        return x - y;
    });

    std::vector<int> ids;
    for (void *entry : entries)
        ids.push_back(static_cast<Item *>(entry)->id);
    // Ids 1 and 4 share key 1, and ids 0 and 2 share key 3; each pair keeps its input order, with
    // id 3 (key 2) between them.
    EXPECT_EQ(ids, (std::vector{1, 4, 3, 0, 2}));
}

TEST_F(SlistTest, SortLeavesTheLargestEntryFirst)
{
    // The comparator ranks upwards, yet the list reads downwards: 3 1 2 becomes 3 2 1. Sorting
    // keeps repeats, unlike merge and keepSingles.
    const struct {
        std::vector<int> before, after;
    } cases[] = {
        {{3, 1, 2}, {3, 2, 1}},
        {{2, 1, 2}, {2, 2, 1}},
        {{1}, {1}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        fill(list, c.before);
        list.sort(byValue);
        EXPECT_EQ(contents(list), c.after);
        list.clear();
    }
}

TEST_F(SlistTest, MergeSortsBothListsIntoThisOneAndDropsRepeats)
{
    // Repeats are dropped across the two lists and also within one: 1 1 merged with nothing gives
    // 1. The result reads from largest to smallest, as after sort. The other list ends empty, so
    // the loop need not clear it.
    const struct {
        std::vector<int> own, others, after;
    } cases[] = {
        {{1, 3}, {3, 2}, {3, 2, 1}},
        {{}, {2, 1, 2}, {2, 1}},
        {{1, 1}, {}, {1}},
        {{}, {}, {}},
    };
    for (const auto &c : cases) {
        fill(list, c.own);
        fill(other, c.others);
        list.merge(other, byValue);
        EXPECT_EQ(contents(list), c.after);
        EXPECT_TRUE(other.isEmpty());
        list.clear();
    }
}

// The comparator reads the values, so it must never be handed a null entry.
TEST_F(SlistTest, KeepSinglesDropsEveryEntryThatOccursMoreThanOnce)
{
    // An entry with a repeat goes completely, not down to one copy, and the copies need not be
    // neighbours: 2 1 2 3 3 leaves only 1. The survivors come out largest first.
    const struct {
        std::vector<int> before, after;
    } cases[] = {
        {{1, 2, 2, 3}, {3, 1}},
        {{2, 1, 2, 3, 3}, {1}},
        {{1, 1}, {}},
        {{4}, {4}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        fill(list, c.before);
        list.keepSingles(byValue);
        EXPECT_EQ(contents(list), c.after);
        list.clear();
    }
}

TEST_F(SlistTest, SubtractRemovesOneEntryForEachEntryOfTheOther)
{
    // Each entry of the other list cancels at most one match, the first: 1 2 3 2 minus a single 2
    // leaves 1 3 2. An entry without a match, such as the 4 in the second case, has no effect.
    const struct {
        std::vector<int> own, others, after;
    } cases[] = {
        {{1, 2, 3, 2}, {2}, {1, 3, 2}},
        {{1, 2, 2}, {2, 2, 4}, {1}},
        {{1, 2, 3}, {3}, {2, 1}}, // removing the last entry rotates the list
        {{1, 2}, {}, {1, 2}},
    };
    for (const auto &c : cases) {
        fill(list, c.own);
        fill(other, c.others);
        list.subtract(other, byValue);
        EXPECT_EQ(contents(list), c.after);
        // Unlike merge, subtract leaves the other list untouched, so it has to be cleared below.
        EXPECT_EQ(contents(other), c.others);
        list.clear();
        other.clear();
    }
}

TEST(TlistTest, ForwardsWithTypedEntries)
{
    C_tlist<int> list, other;
    list.append(&v[1]);
    list.insert(&v[2]);
    other.append(&v[3]);
    other.append(&v[2]);
    list.merge(other, byValue);
    EXPECT_TRUE(other.isEmpty());

    std::vector<int *> seen;
    C_tlist_iterator<int> it(list);
    while (int *entry = it.next())
        seen.push_back(entry);
    EXPECT_EQ(seen, (std::vector{&v[3], &v[2], &v[1]}));

    EXPECT_TRUE(list.remove(&v[2]));
    // take needs an empty destination, which other has been since the merge. It receives the
    // remaining 3 and 1.
    other.take(list);
    EXPECT_EQ(other.count(), 2);
    EXPECT_EQ(other.get(), &v[3]);
    // get took only one of the two entries, and no fixture empties this list.
    other.clear();
}

// The list takes no part in owning its entries until deleteAll, which deletes each one and empties
// the list. It therefore suits only entries made with new; pointers into v must be dropped with
// clear.
TEST(TlistTest, DeleteAllFreesEveryEntry)
{
    C_tlist<C_point> points;
    points.append(new C_point(1, 2));
    points.append(new C_point(3, 4));
    points.deleteAll();
    EXPECT_TRUE(points.isEmpty());
}

namespace {

// Stand-ins for element addresses; the chunked list never looks behind them.
C_geometric *element(int i)
{
    return reinterpret_cast<C_geometric *>(static_cast<std::uintptr_t>(i + 1) * 16);
}

// append answers the new number of entries, so a list holding 10 answers 11 first. A failed ASSERT
// leaves only this helper, not the test calling it.
void fill(C_mglist &list, int n, int offset = 0)
{
    const int before = list.count();
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(list.append(element(i + offset)), before + i + 1);
}

// The count is checked first, since reading beyond it would raise an internal error instead of a
// plain mismatch.
void expectEntries(const C_mglist &list, int n, int offset = 0)
{
    ASSERT_EQ(list.count(), n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(list[i], element(i + offset)) << "entry " << i;
}

} // namespace

TEST(MglistTest, EntriesReadBackAcrossBlocksAndNodes)
{
    for (int blockSize : {2, 1, 7, 0}) {
        SCOPED_TRACE(testing::Message() << "block size " << blockSize);
        C_mglist list(blockSize);
        // With block size 2 a node of 20 blocks holds 40 entries, so n = 85 fills two nodes and
        // puts 5 into a third. Block size 0 counts as 100 here, giving 4005.
        const int n = 20 * (blockSize ? blockSize : 100) * 2 + 5; // into a third node
        fill(list, n);
        expectEntries(list, n);
    }
}

TEST(MglistTest, IndexOutsideTheEntriesIsAnInternalError)
{
    // 41 entries make 40 the last valid index, and with block size 2 that entry is the first in
    // the second node. The check thus has to go by the count, not by the room left in the block.
    C_mglist list(2);
    fill(list, 41);
    EXPECT_EQ(list[40], element(40));
    EXPECT_INTERNAL_ERROR(list[41], "C_mglist[]", 37);
    EXPECT_INTERNAL_ERROR(list[-1], "C_mglist[]", 37);
    const C_mglist empty;
    EXPECT_INTERNAL_ERROR(empty[0], "C_mglist[]", 37);
}

TEST(MglistTest, EntriesStayInPlaceWhileTheListGrows)
{
    C_mglist list(3);
    fill(list, 10);
    // Callers may keep the address of a slot. Growing from 10 to 510 entries must add storage
    // without moving what is there, and a write through the index must show at the old address.
    C_geometric **third = &list[3];
    fill(list, 500, 10);
    EXPECT_EQ(&list[3], third);

    list[3] = element(99);
    EXPECT_EQ(*third, element(99));
}

TEST(MglistTest, ClearEmptiesTheListForReuse)
{
    C_mglist list(2);
    fill(list, 100);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_INTERNAL_ERROR(list[0], "C_mglist[]", 37);
    // The offset makes the new entries differ from the old ones at every index, so leftovers from
    // before clear would be noticed.
    fill(list, 90, 5);
    expectEntries(list, 90, 5);
}

TEST(MglistTest, CopiesHoldTheSameEntriesIndependently)
{
    C_mglist source(3);
    fill(source, 70);

    // The target differs from the source in block size, length and entries. Assignment has to
    // replace its 130 entries, not add to them.
    C_mglist assigned(5);
    fill(assigned, 130, 1000);
    assigned = source;
    expectEntries(assigned, 70);

    C_mglist copied(source);
    expectEntries(copied, 70);

    assigned.append(element(500));
    copied[0] = element(501);
    expectEntries(source, 70);

    // Self-assignment must not empty the list before copying from it. The 71 entries are the 70
    // copied ones plus the one appended above.
    assigned = assigned;
    EXPECT_EQ(assigned.count(), 71);
    EXPECT_EQ(assigned[70], element(500));
}

namespace {

// x starts at the offset but y starts at 0 in every call, so points added by two calls cannot be
// checked with a single expectPoints.
void fill(C_mplist &list, int n, double offset = 0)
{
    const int before = list.count();
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(list.append(C_point(i + offset, -i)), before + i + 1);
}

void expectPoints(const C_mplist &list, int n, double offset = 0)
{
    ASSERT_EQ(list.count(), n);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(list[i].x, i + offset) << "point " << i;
        ASSERT_EQ(list[i].y, -i) << "point " << i;
    }
}

} // namespace

TEST(MplistTest, PointsReadBackAcrossNodes)
{
    C_mplist list;
    fill(list, 40);
    expectPoints(list, 40);
    EXPECT_INTERNAL_ERROR(list[40], "C_mplist[]", 37);
    EXPECT_INTERNAL_ERROR(list[-1], "C_mplist[]", 37);

    // As with the pointer list, a point keeps its address while 100 more are added, and the index
    // gives access to the stored point, not a copy.
    C_point *seventeenth = &list[16];
    fill(list, 100, 40);
    EXPECT_EQ(&list[16], seventeenth);
    list[16].x = 0.5;
    EXPECT_EQ(seventeenth->x, 0.5);
}

TEST(MplistTest, ClearEmptiesTheListForReuse)
{
    C_mplist list;
    fill(list, 50);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_INTERNAL_ERROR(list[0], "C_mplist[]", 37);
    fill(list, 20, 7);
    expectPoints(list, 20, 7);
}

TEST(MplistTest, CopiesHoldTheirOwnPoints)
{
    C_mplist source;
    fill(source, 33);

    C_mplist assigned;
    fill(assigned, 70, 100);
    assigned = source;
    expectPoints(assigned, 33);

    C_mplist copied(source);
    expectPoints(copied, 33);

    copied[0].x = 42;
    assigned.append(C_point(1, 1));
    expectPoints(source, 33);

    assigned = assigned;
    EXPECT_EQ(assigned.count(), 34);
}

TEST(PairhashTest, HashWrapsInUnsigned32BitArithmetic)
{
    // The result serves as a bucket number, so negative keys must not give a negative one: (-1, 0)
    // lands in 913. Unsigned arithmetic wraps by definition, where a signed overflow would be
    // undefined.
    const struct {
        int first, second, bucket;
    } cases[] = {
        {0, 1009, 0}, {1, 0, 479}, {131073, 5, 965}, {200000, 7, 119}, {-1, 0, 913}, {-5, -3, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(C_pairhash::hash(c.first, c.second), c.bucket)
            << "(" << c.first << ", " << c.second << ")";
}

TEST(PairhashTest, FindAnswersTheNewestEntryWithBothKeys)
{
    C_pairhash table;
    // All three entries fall into bucket 0, which insert answers. find therefore has to compare
    // both keys within the bucket, and of the two entries for (0, 1009) the later one, with value
    // 3, hides the earlier.
    EXPECT_EQ(table.insert(std::make_unique<C_pairhash_entry>(0, 1009, 1)), 0);
    EXPECT_EQ(table.insert(std::make_unique<C_pairhash_entry>(0, 0, 2)), 0);
    EXPECT_EQ(table.insert(std::make_unique<C_pairhash_entry>(0, 1009, 3)), 0);

    ASSERT_NE(table.find(0, 1009), nullptr);
    EXPECT_EQ(table.find(0, 1009)->value, 3);
    ASSERT_NE(table.find(0, 0), nullptr);
    EXPECT_EQ(table.find(0, 0)->value, 2);
    EXPECT_EQ(table.find(1009, 0), nullptr);
}

TEST(PairhashTest, ClearValueZeroesEveryEntryWithTheKeys)
{
    C_pairhash table;
    auto older = std::make_unique<C_pairhash_entry>(1, 2, 5);
    // The table owns the entry after the move, and find reaches only the newer one with these
    // keys. The raw pointer is the way to see that clearValue changed the hidden entry too; it
    // stays valid as long as the table keeps the entry.
    const C_pairhash_entry *olderEntry = older.get();
    table.insert(std::move(older));
    table.insert(std::make_unique<C_pairhash_entry>(1, 2, 6));
    table.insert(std::make_unique<C_pairhash_entry>(2, 1, 7));

    table.clearValue(1, 2);
    EXPECT_EQ(table.find(1, 2)->value, 0);
    EXPECT_EQ(olderEntry->value, 0);
    EXPECT_EQ(table.find(2, 1)->value, 7);
}

TEST(PairhashTest, DestructionFreesTheUsersLargerEntries)
{
    // The table holds entries by their base type, so the count rises only if deletion reaches the
    // derived destructor. The counter is declared before the table and outlives it.
    struct StateEntry : C_pairhash_entry
    {
        StateEntry(int a, int b, int *freed) : C_pairhash_entry(a, b, 1), freed(freed) {}
        ~StateEntry() override { ++*freed; }
        int *freed;
    };
    int freed = 0;
    {
        C_pairhash table;
        table.insert(std::make_unique<StateEntry>(1, 2, &freed));
        table.insert(std::make_unique<StateEntry>(1, 2, &freed));
        table.insert(std::make_unique<StateEntry>(3, 4, &freed));
    }
    EXPECT_EQ(freed, 3);
}

TEST(TypeSetTest, HoldsTheCodesUpToTheTerminatingZero)
{
    static_assert(C_type_set(3, 35, 0).contains(35), "usable in constant initialisation");

    // Each code from 0 to 63 has a bit of its own: 35 never stands for 3, nor 33 for 1.
    const C_type_set set(3, 35, 0);
    // The range runs past both ends of the valid codes: -1, 64 and 65 must answer false, not wrap
    // round to another bit.
    for (int code = -1; code < 66; ++code)
        EXPECT_EQ(set.contains(code), code == 3 || code == 35) << "code " << code;
    EXPECT_FALSE(C_type_set(1).contains(33));
    EXPECT_TRUE(C_type_set(63).contains(63));
    EXPECT_FALSE(C_type_set(64).contains(0));

    // The first code counts even when it is 0; only a 0 after it ends the list. So (0, 0) holds
    // code 0, while in (5, 0, 7) the 7 is ignored.
    EXPECT_TRUE(C_type_set(0, 0).contains(0));
    EXPECT_TRUE(C_type_set(0).contains(0));
    EXPECT_FALSE(C_type_set(0, 0).contains(32 + 1));
    EXPECT_FALSE(C_type_set(5, 0, 7).contains(7));
}

TEST(TypeSetTest, UnionEqualityAndMask)
{
    EXPECT_EQ(C_type_set(11, 12, 0) | C_type_set(13, 0), C_type_set(11, 12, 13, 0));
    EXPECT_EQ(C_type_set(11, 0) | C_type_set(34, 0), C_type_set(11, 34, 0));
    EXPECT_FALSE(C_type_set(11, 0) == C_type_set(12, 0));
    EXPECT_FALSE(C_type_set(1, 0) == C_type_set(33, 0));

    // set replaces the contents instead of adding to them, so 11 is gone afterwards. Bit n stands
    // for code n; code 33 needs a 64-bit one, as shifting a 32-bit value that far is undefined.
    C_type_set set(11, 0);
    set.set((1u << 12) | (1u << 13));
    EXPECT_EQ(set, C_type_set(12, 13, 0));
    set.set(std::uint64_t{1} << 33);
    EXPECT_EQ(set, C_type_set(33, 0));
}
