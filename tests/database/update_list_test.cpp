/*
 * Checks how an update list stores relations between elements and recomputes the dependent ones.
 * An entry consists of an element, a kind, a key element and an optional data block; the tests
 * look entries up with count() and then run actualize(), which goes through the list twice. The
 * test elements record the calls they receive, each in its own calls and together in one static
 * journal, and the journal gives the order across elements. The constructors that take changed
 * elements are checked for which dependents they file, and drawAll() for what it draws with and
 * without a display.
 */
#include "database/update_list.h"

#include "support/element_doubles.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UpdateListTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The journal is static and shared by all test elements, so entries of an earlier test
        // would be counted here.
        C_test_element::journal().clear();
    }

    // The recompute calls of the journal, as "label:kind".
    static std::vector<std::string> recomputes()
    {
        std::vector<std::string> calls;
        for (const std::string &entry : C_test_element::journal()) {
            // The search text is 11 characters long, so the kind starts at at + 11 and runs to the
            // next space. For "B:recompute 21 D 0", at is 1, the kind starts at 12, the space is
            // at 14, and the result is "B:21".
            const std::size_t at = entry.find(":recompute ");
            if (at != std::string::npos)
                calls.push_back(entry.substr(0, at) + ":" +
                                entry.substr(at + 11, entry.find(' ', at + 11) - at - 11));
        }
        return calls;
    }

    C_test_element a{"A"}, b{"B"}, c{"C"}, d{"D"};
};

TEST_F(UpdateListTest, AddingAMatchingEntryChangesNothing)
{
    C_relation_data block;
    C_update_list list;
    list.add(&a, 3, &b, &block);
    list.add(&a, 3, &b, &block);
    EXPECT_EQ(list.count(&a, 3, &b, &block), 1);
    // Each of these four calls differs from the first entry in exactly one field: data block,
    // kind, key, element. All four are therefore added, which gives five entries in total.
    list.add(&a, 3, &b, nullptr);
    list.add(&a, 4, &b, &block);
    list.add(&a, 3, &c, &block);
    list.add(&d, 3, &b, &block);
    EXPECT_EQ(list.count(&a, 3, &b, &block), 1) << "other kinds, keys or elements do not match";
    list.actualize();
    EXPECT_EQ(recomputes().size(), 10u) << "five entries, two passes";
}

TEST_F(UpdateListTest, Kinds25AndMinus25MatchOneRelationFromEitherSide)
{
    struct Case
    {
        C_geometric *element;
        int16_t kind;
        C_geometric *key1;
        int count;
    };
    // For 25 the key is ignored and for -25 the element is ignored, so both ask the same question:
    // does the element on the fillet side already have such a relation? Each form also finds
    // entries stored in the other one.
    C_update_list list;
    list.add(&a, 25, &b, nullptr); // the fillet side: a is related to b
    const Case cases[] = {
        {&a, 25, &c, 1},       // kind 25 with the same element, whatever the key
        {&c, -25, &a, 1},      // kind -25 whose key is a: a's own 25 entry
        {&b, 25, &a, 0},       // b has no entry of its own
        {&a, -25, &b, 0},      // key b: nothing of b
        {&a, 24, &b, 0},       // other kinds match exactly
    };
    for (const Case &c : cases)
        EXPECT_EQ(list.count(c.element, c.kind, c.key1, nullptr), c.count)
            << C_test_element::labelOf(c.element) << " " << c.kind;

    C_update_list other;
    other.add(&b, -25, &a, nullptr);
    EXPECT_EQ(other.count(&a, 25, &d, nullptr), 1) << "a as the key of a -25 entry";
    EXPECT_EQ(other.count(&d, -25, &a, nullptr), 1);
    // The list already answers 1 for this relation through the -25 entry, so the call is dropped;
    // a second entry would raise the count to 2.
    other.add(&a, 25, &b, nullptr);
    EXPECT_EQ(other.count(&a, 25, &b, nullptr), 1) << "counted as present, so not added";
}

TEST_F(UpdateListTest, ActualizeRecomputesInPriorityOrderFromTheLastEntry)
{
    // Entries sorted by priority: 25 (2), 7 (7), 21 (9). The pass runs from the last entry to
    // the first, twice.
    C_update_list list;
    // The kinds are added in an order that differs from their priorities. Without sorting, a pass
    // from the last entry would give C, B, A instead of B, A, C.
    list.add(&a, 7, &d, nullptr);
    list.add(&b, 21, &d, nullptr);
    list.add(&c, 25, &d, nullptr);
    list.actualize();
    EXPECT_EQ(recomputes(),
              (std::vector<std::string>{"B:21", "A:7", "C:25", "B:21", "A:7", "C:25"}));
}

TEST_F(UpdateListTest, PrioritiesDependOnTheSizeOfTheKindOnly)
{
    // Priorities: 24 -> 3, -3 -> 3, 21 -> 9, -23 -> 15, 20 -> 20, 22 -> 23. Equal priorities keep
    // their order: -3 was added before 24 and stands behind it in the list.
    std::vector<C_test_element> elements;
    const int16_t kinds[] = {22, 20, -23, 21, -3, 24};
    // The list is given pointers to the vector's elements, so the vector must not reallocate while
    // it grows.
    elements.reserve(6);
    C_update_list list;
    // The kinds come in falling priority, and each new entry goes in front of those before it,
    // equal priority included. A pass from the end of the list thus repeats the order of adding.
    for (int16_t kind : kinds) {
        elements.emplace_back("k" + std::to_string(kind));
        list.add(&elements.back(), kind, &d, nullptr);
    }
    list.actualize();
    const std::vector<std::string> pass = {"k22:22", "k20:20", "k-23:-23", "k21:21", "k-3:-3",
                                           "k24:24"};
    std::vector<std::string> expected = pass;
    expected.insert(expected.end(), pass.begin(), pass.end());
    EXPECT_EQ(recomputes(), expected);
}

TEST_F(UpdateListTest, ElementsThatMarkThemselvesActualizedAreCountedPerPass)
{
    // Setting this name during the recompute is how an element reports itself to the list. The
    // list counts it and clears the name again, while any other name, such as that of b, stays as
    // it is.
    a.onRecompute = [this] { a.setName("ACTUALIZED"); };
    b.onRecompute = [this] { b.setName("OTHER"); };
    C_update_list list;
    list.add(&a, 1, &c, nullptr);
    list.add(&b, 1, &c, nullptr);
    list.actualize();
    // One element reports itself in each of the two passes, hence 2 and not 1.
    EXPECT_EQ(list.getActualized(), 2);
    EXPECT_STREQ(a.getNameText(), "");
    EXPECT_STREQ(b.getNameText(), "OTHER");
}

TEST_F(UpdateListTest, OneElementConstructorsFileTheDependentsWithTheirContext)
{
    struct Case
    {
        int type;
        bool filtered;
        bool files;
    };
    // The filter looks at the type of the changed element: with it, types 26 and 7 file nothing,
    // while 11 is not affected.
    const Case cases[] = {{11, false, true}, {26, false, true}, {7, false, true},
                          {11, true, true},  {26, true, false}, {7, true, false}};
    for (const Case &c : cases) {
        C_test_element::journal().clear();
        C_test_element changed("X", c.type), dependent("Y");
        changed.relate(2, &dependent);
        dependent.answerChanged = true;
        C_update_list list = c.filtered
                                 ? C_update_list(&changed, T_update_filter::noFilletOrDimension, 5)
                                 : C_update_list(&changed, 5);
        // The changed element holds the relation as kind 2. The entry is filed for the dependent
        // with the sign turned round and the changed element as its key.
        EXPECT_EQ(list.count(&dependent, -2, &changed, nullptr), c.files ? 1 : 0)
            << c.type << " " << c.filtered;
        list.actualize();
        if (c.files) {
            // The 5 given to the constructor reaches the recompute call as its last argument.
            EXPECT_EQ(dependent.calls.back(), "recompute -2 X 5");
        }
    }
}

TEST_F(UpdateListTest, AnEntryConstructorHoldsThatEntry)
{
    C_relation_data block;
    // The last argument is again the context, passed on to recompute; the entry itself is stored
    // with kind and key as given, without a change of sign.
    C_update_list list(&a, -21, &b, &block, 3);
    EXPECT_EQ(list.count(&a, -21, &b, &block), 1);
    list.actualize();
    EXPECT_EQ(a.calls.front(), "recompute -21 B 3");
}

TEST_F(UpdateListTest, ListConstructorsFileOnlyTheDependentsOutsideTheList)
{
    // a and b change together and are related to each other and to c; d is related to a
    // fillet e that is in the list too, and f is on a layer that cannot be edited.
    for (bool chunked : {false, true}) {
        C_test_element::journal().clear();
        // These locals hide the fixture's elements, so both list types start with fresh relations
        // and flags.
        C_test_element a("A"), b("B"), c("C"), d("D"), e("E", 26), f("F"), g("G");
        a.relate(1, &b);
        a.relate(2, &c);
        b.relate(3, &c);
        e.relate(25, &d);
        f.relate(4, &g);
        f.editable = false;
        for (C_test_element *x : {&a, &b, &c, &d, &g})
            x->answerChanged = true;

        C_element_list slist;
        C_mglist mglist;
        for (C_test_element *x : {&a, &b, &e, &f}) {
            slist.append(x);
            mglist.append(x);
        }
        C_update_list list = chunked ? C_update_list(mglist) : C_update_list(slist);
        // Emptied before the checks, so the counts below show that the update list does not need
        // the source list once it is built.
        slist.clear();

        EXPECT_EQ(list.count(&c, -2, &a, nullptr), 1) << chunked;
        EXPECT_EQ(list.count(&c, -3, &b, nullptr), 1) << chunked;
        // Both a and b are in the list, so their relation is filed from neither side.
        EXPECT_EQ(list.count(&b, -1, &a, nullptr) + list.count(&a, 1, &b, nullptr), 0) << chunked;
        EXPECT_EQ(list.count(&d, -25, &e, nullptr), 0) << "fillets file nothing";
        EXPECT_EQ(list.count(&g, -4, &f, nullptr), 0) << "not editable";
        // The constructors must leave no element marked busy, whether it was in the list, as a, b,
        // e and f were, or only a dependent, as c was.
        for (C_test_element *x : {&a, &b, &c, &e, &f})
            EXPECT_FALSE(x->isBusy()) << x->label;
    }
}

TEST_F(UpdateListTest, DrawAllDrawsTheDisplayedElementsAndRepaints)
{
    b.setDisplayFlag(false);
    C_update_list list;
    list.add(&a, 1, &c, nullptr);
    list.add(&b, 1, &c, nullptr);
    C_recording_display display;
    list.drawAll(&display, 1);
    // Only a draw call is recorded: drawAll() does not recompute. Its second argument is passed on
    // to the element.
    EXPECT_EQ(a.calls, (std::vector<std::string>{"draw 1"}));
    EXPECT_TRUE(b.calls.empty());
    ASSERT_FALSE(display.lines.empty());
    EXPECT_EQ(display.lines.back(), "repaint");
}

// In a batch run there is no display: the elements are still brought up to date, and nothing is
// drawn.
TEST_F(UpdateListTest, WithoutADisplayTheListActualizesAndDrawsNothing)
{
    C_update_list list;
    list.add(&a, 1, &c, nullptr);
    list.drawAll(nullptr, 1);
    list.actualize();
    list.drawAll(nullptr, 0);
    // The two calls are the two passes of actualize(); neither drawAll() before nor after it
    // leaves a trace. The context is 0 because none was given to the constructor.
    EXPECT_EQ(a.calls, (std::vector<std::string>{"recompute 1 C 0", "recompute 1 C 0"}));
}

} // namespace
