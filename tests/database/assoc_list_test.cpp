/*
 * Checks a list of entries, each a code, a partner element and an optional data block, together
 * with the iterator that walks it. The tests fill a list from the front, compare its printed form
 * with a literal and then empty it by hand, because a list destroyed with entries left ends the
 * program. Partners are fixture members that the entries point to, while data blocks travel as
 * shared pointers.
 */
#include "database/assoc_list.h"

#include "support/element_doubles.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class AssocListTest : public TempInstallation
{
protected:
    // The entries as "(code,partner)" plus the data bytes when there is a block.
    static std::string entries(const C_assoc_list &list)
    {
        std::string text;
        C_assoc_iterator it(list);
        int16_t code;
        C_geometric *partner;
        C_relation_data *data;
        while (it.next(code, partner, data)) {
            text += "(" + std::to_string(code) + "," + C_test_element::labelOf(partner);
            // An entry prepended with nullptr prints no bytes, so it shows as (1,A) next to (2,B 7
            // 8).
            if (data)
                for (uint8_t byte : *data)
                    text += " " + std::to_string(byte);
            text += ")";
        }
        return text;
    }

    // Takes entries until take() answers false. A test whose list still holds entries must call
    // this before the list goes out of scope.
    static void empty(C_assoc_list &list)
    {
        int16_t code;
        C_geometric *partner;
        std::shared_ptr<C_relation_data> data;
        while (list.take(code, partner, data)) {
        }
    }

    C_test_element a{"A"}, b{"B"}, c{"C"};
};

TEST_F(AssocListTest, CopiesHoldTheEntriesReversedWithTheirOwnDataBlocks)
{
    auto block = std::make_shared<C_relation_data>(C_relation_data{7, 8});
    C_assoc_list source;
    source.prepend(1, &a, nullptr);
    source.prepend(2, &b, block);
    ASSERT_EQ(entries(source), "(2,B 7 8)(1,A)");

    C_assoc_list copy(source);
    EXPECT_EQ(entries(copy), "(1,A)(2,B 7 8)");

    C_assoc_iterator it(copy);
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    // Two steps, because the entry with the block is the second one in the reversed copy.
    it.next(code, partner, data);
    it.next(code, partner, data);
    EXPECT_NE(data, block.get()) << "the copy's block is its own";
    (*block)[0] = 9;
    // The 9 written into the source's block must not show here; the copy still prints 7.
    EXPECT_EQ(entries(copy), "(1,A)(2,B 7 8)");
    empty(source);
    empty(copy);
}

TEST_F(AssocListTest, TheIteratorAnswersFalseOnceAfterTheEndAndStartsAgain)
{
    C_assoc_list list;
    list.prepend(1, &a, nullptr);
    list.prepend(-2, &b, nullptr);
    C_assoc_iterator it(list);
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    std::vector<int> codes;
    // Five steps over two entries give -2, 1, the end, and -2, 1 again. No entry has code 0, so
    // the 0 pushed for the end is unambiguous.
    for (int i = 0; i < 5; ++i) {
        if (it.next(code, partner, data)) {
            codes.push_back(code);
        } else {
            codes.push_back(0);
            EXPECT_EQ(code, 0);
            EXPECT_EQ(partner, nullptr);
            EXPECT_EQ(data, nullptr);
        }
    }
    EXPECT_EQ(codes, (std::vector<int>{-2, 1, 0, -2, 1}));
    empty(list);
}

TEST_F(AssocListTest, RemoveObjectDropsEveryEntryOfThatPartner)
{
    C_assoc_list list;
    list.prepend(1, &a, nullptr);
    list.prepend(2, &b, nullptr);
    list.prepend(3, &a, std::make_shared<C_relation_data>(C_relation_data{1}));
    list.prepend(4, &c, nullptr);
    list.prepend(5, &a, nullptr);
    // The partner sits at the newest, a middle and the oldest position, so unlinking is tried at
    // both ends and inside the list.
    list.removeObject(&a);
    EXPECT_EQ(entries(list), "(4,C)(2,B)");
    list.removeObject(&a);
    EXPECT_EQ(entries(list), "(4,C)(2,B)");
    empty(list);
}

TEST_F(AssocListTest, RemoveEntryDropsOnlyThatCodeOfThePartner)
{
    C_assoc_list list;
    list.prepend(1, &a, nullptr);
    list.prepend(5, &a, nullptr);
    list.prepend(5, &b, nullptr);
    // Code and partner must both match: code 5 of b and code 1 of a stay.
    list.removeEntry(5, &a);
    EXPECT_EQ(entries(list), "(5,B)(1,A)");
    empty(list);
}

TEST_F(AssocListTest, TakeAnswersTheNewestEntryUntilTheListIsEmpty)
{
    C_assoc_list list;
    auto block = std::make_shared<C_relation_data>(C_relation_data{3});
    list.prepend(1, &a, nullptr);
    list.prepend(2, &b, block);
    int16_t code;
    C_geometric *partner;
    std::shared_ptr<C_relation_data> data;
    ASSERT_TRUE(list.take(code, partner, data));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(partner, &b);
    // The very block that was put in comes back, not a copy of it.
    EXPECT_EQ(data, block);
    ASSERT_TRUE(list.take(code, partner, data));
    EXPECT_EQ(code, 1);
    // On an empty list take() also resets its three results to 0 and null pointers.
    EXPECT_FALSE(list.take(code, partner, data));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(partner, nullptr);
    EXPECT_EQ(data, nullptr);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(AssocListTest, DestroyingAListThatStillHoldsEntriesEndsTheProgram)
{
    // The block runs in a child process, which must end with exit code 1 and name the destructor
    // on its error output.
    EXPECT_EXIT(
        {
            C_assoc_list list;
            list.prepend(1, &a, nullptr);
        },
        testing::ExitedWithCode(1), "~C_assoc_list");
}

} // namespace
