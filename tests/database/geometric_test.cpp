/*
 * Checks what an element does without a file: its place in the member ring of a group, its flags,
 * relations, tags and name, and the answers of the base class. Most tests build C_test_element
 * doubles, which record the calls they get and answer as told, and compare rings and relations as
 * short strings of labels. Linking hands an element to its group, while unlinking hands it back to
 * the caller. Settings and the current store are shared state that constructors and queries
 * consult, so they are set first. The end covers deleting the elements of a C_mglist.
 */
#include "database/geometric.h"

#include "database/group.h"
#include "database/update_list.h"
#include "settings/settings.h"
#include "support/element_doubles.h"
#include "support/error_trap.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Closes each name=value entry in the listing that getTag answers, and setTag accepts, for an
// empty tag name.
const std::string listingEnd(1, '\x06');

class GeometricTest : public TempInstallation
{
protected:
    void TearDown() override
    {
        // A test's store is a local object and is gone by now, so no pointer to it may stay
        // current.
        setCurrentStore(nullptr);
        TempInstallation::TearDown();
    }

    // A new element linked into the group, which owns it from then on.
    static C_test_element *member(C_group &group, const std::string &label, int type = 11)
    {
        // With type 7 and the dimension switch on, link may choose the root group instead of the
        // one passed in.
        auto *element = new C_test_element(label, type);
        element->link(&group);
        return element;
    }

    // The labels of one turn round the ring from the first member, along next and along pre.
    static std::string ringByNext(const C_group &group)
    {
        return ring(group, &C_geometric::getNext);
    }
    static std::string ringByPre(const C_group &group) { return ring(group, &C_geometric::getPre); }

    // Newest relation first, each as the code seen from this element and the partner's label.
    static std::string relationsOf(C_geometric &element)
    {
        std::string text;
        C_assoc_iterator it(element.getRelations());
        int16_t code;
        C_geometric *partner;
        C_relation_data *data;
        while (it.next(code, partner, data))
            text += "(" + std::to_string(code) + "," + C_test_element::labelOf(partner) + ")";
        return text;
    }

    // Reads the stored form, such as A@1@x@, out of the private dump, because getTag answers only
    // values or the listing. The label "tag" and its four tabs make up the 7 characters skipped;
    // the rest of that line is the answer.
    static std::string printedTag(C_geometric &element)
    {
        testing::internal::CaptureStdout();
        element.printPrivate();
        const std::string dump = testing::internal::GetCapturedStdout();
        const std::size_t start = dump.find("tag\t\t\t\t") + 7;
        return dump.substr(start, dump.find('\n', start) - start);
    }

private:
    // Takes the step as a pointer to getNext or getPre, so both directions run through the same
    // loop. An empty group gives an empty string.
    static std::string ring(const C_group &group, C_geometric *(C_geometric::*step)() const)
    {
        std::string labels;
        C_geometric *first = group.getFirst();
        if (!first)
            return labels;
        C_geometric *element = first;
        // The first member is added before the test, so a ring of one works. The limit of 20 ends
        // the walk if damaged links never lead back to the first member, and the test then fails
        // instead of hanging.
        do {
            labels += C_test_element::labelOf(element);
            element = (element->*step)();
        } while (element != first && labels.size() < 20);
        return labels;
    }
};

// Member ring.

TEST_F(GeometricTest, LinkingMakesTheNewestElementTheFirstMember)
{
    C_group group;
    C_test_element *a = member(group, "A");
    member(group, "B");
    C_test_element *c = member(group, "C");

    // Along next the members run from newest to oldest, C B A, and then back to C. Along pre the
    // step from the first member goes to the oldest, hence C A B.
    EXPECT_EQ(group.getFirst(), c);
    EXPECT_EQ(ringByNext(group), "CBA");
    EXPECT_EQ(ringByPre(group), "CAB");
    EXPECT_EQ(c->getPre(), a);
    EXPECT_TRUE(a->isLinked());
    EXPECT_EQ(a->getGroup(), &group);
    EXPECT_EQ(a->getFlags() & flagLinked, flagLinked);
}

TEST_F(GeometricTest, UnlinkingClosesTheRingAndMovesTheFirstMember)
{
    struct Case
    {
        const char *unlinked;
        const char *ringAfter;
    };
    // Covers the first, a middle and the oldest member. Unlinking C makes B the first member,
    // while the other two cases leave C there. Two remaining members read the same in both
    // directions, so one expected string serves both.
    const Case cases[] = {{"C", "BA"}, {"B", "CA"}, {"A", "CB"}};
    for (const Case &c : cases) {
        C_group group;
        std::vector<C_test_element *> elements = {member(group, "A"), member(group, "B"),
                                                  member(group, "C")};
        // After unlink the group no longer deletes the element, so this pointer has to.
        std::unique_ptr<C_test_element> out(elements[c.unlinked[0] - 'A']);
        out->unlink();
        EXPECT_EQ(ringByNext(group), c.ringAfter) << c.unlinked;
        EXPECT_EQ(ringByPre(group), c.ringAfter) << c.unlinked;
        EXPECT_FALSE(out->isLinked());
        // Only isLinked tells whether an element is a member; getGroup alone still answers the
        // group it left.
        EXPECT_EQ(out->getGroup(), &group) << "the group field is kept";
    }
}

TEST_F(GeometricTest, UnlinkingTheOnlyMemberEmptiesTheGroupAndAnUnlinkedElementStaysAsItIs)
{
    C_group group;
    std::unique_ptr<C_test_element> only(member(group, "A"));
    only->unlink();
    EXPECT_EQ(group.getFirst(), nullptr);

    const uint8_t flags = only->getFlags();
    // A second unlink must leave everything alone, including the element's link to itself from its
    // time as a ring of one.
    only->unlink();
    EXPECT_EQ(only->getFlags(), flags);
    EXPECT_EQ(group.getFirst(), nullptr);
    EXPECT_EQ(only->getNext(), only.get());
}

TEST_F(GeometricTest, LinkingALinkedElementIsAnInternalError)
{
    C_group group;
    C_test_element *a = member(group, "A");
    // An element has to be unlinked before it can be linked again, even into the same group.
    EXPECT_INTERNAL_ERROR(a->link(&group), "C_geometric.link(), ", 18);
}

TEST_F(GeometricTest, DimensionsGoToTheRootGroupWhileTheSwitchIsOn)
{
    C_test_store store;
    C_group root;
    // The root group is found through the current store, so it must be known there before anything
    // is linked.
    store.root = store.hot = &root;
    struct Case
    {
        int type;
        int toRoot;
        bool inRoot;
    };
    // Both conditions are needed: type 7 with the switch off stays in the target, and so does type
    // 11 with the switch on.
    const Case cases[] = {{7, 1, true}, {7, 0, false}, {11, 1, false}};
    for (const Case &c : cases) {
        settings().setDimensionsToRoot(c.toRoot);
        C_group target;
        C_test_element *element = member(target, "D", c.type);
        EXPECT_EQ(element->getGroup() == &root, c.inRoot) << c.type << " " << c.toRoot;
        // The root group outlives the loop, so the element is taken out and deleted by hand. In
        // the other cases target deletes it at the end of the round.
        if (c.inRoot) {
            element->unlink();
            delete element;
        }
    }
}

TEST_F(GeometricTest, SwappingRingPositionsKeepsTheRingWhole)
{
    struct Case
    {
        char first;
        char second;
        const char *ringAfter; // from the first member along next; linked A, B, C, D
    };
    // The ring starts as D C B A. The place of the first member stays where it is and the elements
    // change places in it, so swapping D and C makes C the first.
    const Case cases[] = {
        {'D', 'C', "CDBA"}, // neighbours, one of them first
        {'B', 'C', "DBCA"}, // neighbours the other way round
        {'C', 'A', "DABC"}, // not neighbours
        {'A', 'D', "ACBD"}, // the first and the oldest, neighbours across the ring's end
    };
    for (const Case &c : cases) {
        C_group group;
        C_test_element *elements[4];
        for (int i = 0; i < 4; ++i)
            elements[i] = member(group, std::string(1, char('A' + i)));
        elements[c.first - 'A']->swapRingPosition(elements[c.second - 'A']);
        const std::string byNext = ringByNext(group);
        EXPECT_EQ(byNext, c.ringAfter) << c.first << c.second;
        // Along pre the first member comes first too and the others follow backwards: C A B D for
        // the ring C D B A. Turning round everything after the first letter must give the string
        // read along next, which proves both sets of links agree.
        std::string reversed = ringByPre(group);
        std::reverse(reversed.begin() + 1, reversed.end());
        EXPECT_EQ(reversed, byNext) << "pre links " << c.first << c.second;
    }
}

TEST_F(GeometricTest, SwappingInARingOfTwoOnlyMovesTheFirstMember)
{
    C_group group;
    C_test_element *a = member(group, "A");
    C_test_element *b = member(group, "B");
    // In a ring of two each element is both next and pre of the other, so the links look the same
    // after the swap and only the first member changes, from B to A.
    a->swapRingPosition(b);
    EXPECT_EQ(group.getFirst(), a);
    EXPECT_EQ(ringByNext(group), "AB");
    EXPECT_EQ(ringByPre(group), "AB");
}

// Copies and flags.

TEST_F(GeometricTest, NewElementsTakeTheDefaultFlagsAndPlainCopiesCarryNoRelationsTagsOrName)
{
    C_test_element fresh("F");
    EXPECT_EQ(fresh.getFlags(), 0x0b);

    C_group group;
    C_test_element *source = member(group, "S");
    C_test_element partner("P");
    source->relate(3, &partner);
    source->setTag("A", "x");
    source->setName("CONTOUR_+");
    source->setAttached(std::make_unique<C_test_element>("X"));

    // The plain copy constructor keeps the group and the default flags only. Carrying relations,
    // tags and name along takes the constructor with a C_address_map.
    C_test_element copy(*source);
    EXPECT_EQ(copy.getGroup(), &group);
    EXPECT_FALSE(copy.isLinked());
    EXPECT_EQ(copy.getFlags(), 0x0b);
    EXPECT_EQ(relationsOf(copy), "");
    EXPECT_EQ(copy.getTag("").c_str(), std::string());
    EXPECT_STREQ(copy.getNameText(), "");
    EXPECT_EQ(copy.getAttached(), nullptr);
    // Null links, unlike an unlinked former member, which may still point to itself.
    EXPECT_EQ(copy.getPre(), nullptr);
    EXPECT_EQ(copy.getNext(), nullptr);
}

// An element's relations, tags, name and attached element go with it, its attached element's
// own with them; an element made where one went starts without any.
TEST_F(GeometricTest, WhatAnElementHoldsBesideItsGeometryGoesWithIt)
{
    C_test_element partner("P");
    // Each round creates an element right after deleting one, so the allocator has many chances to
    // hand out the same address again. Anything kept by address and not cleared would then turn up
    // in the new element.
    for (int round = 0; round < 50; ++round) {
        auto *element = new C_test_element("E");
        element->relate(3, &partner);
        element->setTag("A", "x");
        element->setName("CONTOUR_+");
        auto attached = std::make_unique<C_test_element>("X");
        attached->setName("inner");
        attached->setAttached(std::make_unique<C_test_element>("Y"));
        // E now owns X, which owns Y, so a single delete has to take down the whole chain.
        element->setAttached(std::move(attached));
        delete element;
        // The partner lives on through all rounds, so a relation left behind would show here.
        EXPECT_EQ(relationsOf(partner), "");

        const auto next = std::make_unique<C_test_element>("N");
        EXPECT_EQ(relationsOf(*next), "");
        EXPECT_EQ(next->getTag("").c_str(), std::string());
        EXPECT_EQ(next->getName().data(), nullptr);
        EXPECT_EQ(next->getAttached(), nullptr);
    }
}

// The name keeps the difference between no name and an empty one.
TEST_F(GeometricTest, ANameIsNullUntilOneIsGiven)
{
    C_test_element element("");
    // Setting a null string is allowed and means no name; an empty string is a name of length
    // zero. Only data tells them apart, as getNameText gives "" for both.
    element.setName(C_string());
    EXPECT_EQ(element.getName().data(), nullptr);
    element.setName("");
    ASSERT_NE(element.getName().data(), nullptr);
    EXPECT_STREQ(element.getNameText(), "");
    element.setName("N");
    EXPECT_EQ(element.getName(), "N");
    element.setName(C_string());
    EXPECT_EQ(element.getName().data(), nullptr);
}

TEST_F(GeometricTest, VisibilityFollowsTheFlagsAndTheAuxiliarySwitch)
{
    struct Case
    {
        uint8_t flags;
        int16_t showAuxiliary;
        bool visible;
        bool drawable;
    };
    // Bit 0x01 is needed to be visible and bit 0x08 as well to be drawable. With bit 0x10 the
    // element is auxiliary and also needs the switch: 0x1b is hidden at 0 and visible at 1, and
    // 0x13 at 1 is visible but not drawable.
    const Case cases[] = {
        {0x0b, 0, true, true},  {0x03, 0, true, false}, {0x0a, 0, false, false},
        {0x1b, 0, false, false}, {0x1b, 1, true, true},  {0x13, 1, true, false},
    };
    for (const Case &c : cases) {
        // The constructor takes its flags from the settings, so they must be set before the
        // element is made.
        settings().setDefaultElementFlags(c.flags);
        settings().setShowAuxiliary(c.showAuxiliary);
        C_test_element element;
        EXPECT_EQ(element.isVisible(), c.visible) << int(c.flags) << " " << c.showAuxiliary;
        EXPECT_EQ(element.isDrawable(), c.drawable) << int(c.flags) << " " << c.showAuxiliary;
        EXPECT_EQ(element.isAuxiliary(), (c.flags & 0x10) != 0);
    }
}

TEST_F(GeometricTest, FlagSettersTouchOnlyTheirBit)
{
    C_test_element element;
    // Starting at 0x0b, bit 0x01 goes and leaves 0x0a, then bit 0x08 goes and leaves 0x02. Setting
    // both again and adding busy, 0x20, gives 0x2b.
    element.clearVisible();
    EXPECT_EQ(element.getFlags(), 0x0a);
    element.setDisplayFlag(false);
    EXPECT_EQ(element.getFlags(), 0x02);
    EXPECT_FALSE(element.hasDisplayFlag());
    element.setVisible();
    element.setDisplayFlag(true);
    element.setBusy();
    EXPECT_EQ(element.getFlags(), 0x2b);
    EXPECT_TRUE(element.isBusy());
    element.clearBusy();
    EXPECT_EQ(element.getFlags(), 0x0b);
}

// Relations.

TEST_F(GeometricTest, RelateGivesBothElementsTheRelationWithNegatedCodes)
{
    C_test_element a("A"), b("B");
    // Shared by both ends, so a change made through one element is seen through the other.
    auto data = std::make_shared<C_relation_data>(C_relation_data{1, 2, 3});
    a.relate(5, &b);
    a.relate(-21, &b, data);

    // Later relations stand in front. The other side has the same order with every sign turned.
    EXPECT_EQ(relationsOf(a), "(-21,B)(5,B)");
    EXPECT_EQ(relationsOf(b), "(21,A)(-5,A)");
    EXPECT_TRUE(a.hasRelation(5));
    EXPECT_TRUE(b.hasRelation(-5));
    EXPECT_FALSE(a.hasRelation(-5));

    C_assoc_iterator ia(a.getRelations()), ib(b.getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *da, *db;
    // Each first step lands on the relation made last, -21 on one side and 21 on the other, which
    // is the one with data.
    ia.next(code, partner, da);
    ib.next(code, partner, db);
    EXPECT_EQ(da, data.get());
    EXPECT_EQ(db, data.get()) << "both sides share one data block";
}

TEST_F(GeometricTest, PropagationFilesEachDependentAndEndsOnCycles)
{
    // A -> B -> C -> A, every element reacting to every change.
    C_test_element a("A"), b("B"), c("C");
    // Each call also gives the partner the negated code, so b sees a under -1, c sees b under -2
    // and a sees c under -3.
    a.relate(1, &b);
    b.relate(2, &c);
    c.relate(3, &a);
    for (C_test_element *e : {&a, &b, &c})
        e->answerChanged = true;

    // Constructing the list runs the whole propagation from a. Entries name the dependent, the
    // code as the dependent sees it, and the element that changed. So c is filed twice: under -2
    // because of b, and under 3 because of a itself.
    C_update_list list(&a);
    EXPECT_EQ(list.count(&b, -1, &a, nullptr), 1);
    EXPECT_EQ(list.count(&c, -2, &b, nullptr), 1);
    EXPECT_EQ(list.count(&c, 3, &a, nullptr), 1);
    EXPECT_EQ(list.count(&a, 3, &c, nullptr) + list.count(&a, -3, &c, nullptr), 0)
        << "the element the change started from is busy all along";
    // The busy mark breaks cycles only while propagation runs. Left set, it would shut the element
    // out of the next change.
    for (C_test_element *e : {&a, &b, &c})
        EXPECT_FALSE(e->isBusy());
}

TEST_F(GeometricTest, TwoMutuallyRelatedElementsPropagateOnceToEachOther)
{
    C_test_element a("A"), b("B");
    a.relate(1, &b);
    b.relate(2, &a);
    a.answerChanged = b.answerChanged = true;

    C_update_list fromA(&a);
    // b is asked once per relation, in a's list order. The later relation comes first and is 2 for
    // b; the earlier one is -1.
    EXPECT_EQ(b.calls, (std::vector<std::string>{"relationChanged 2 A", "relationChanged -1 A"}));
    EXPECT_TRUE(a.calls.empty()) << "B never reaches A while A propagates";
    EXPECT_FALSE(a.isBusy());
    EXPECT_FALSE(b.isBusy());
}

TEST_F(GeometricTest, UnchangedOrBusyPartnersAreNotFiled)
{
    C_test_element a("A"), b("B"), c("C");
    a.relate(1, &b);
    a.relate(2, &c);
    c.answerChanged = true;
    // Set by hand to look like an element that propagation is already passing through. It would
    // answer changed if it were asked.
    c.setBusy();
    C_update_list list(&a);
    EXPECT_EQ(list.count(&b, -1, &a, nullptr), 0);
    EXPECT_EQ(list.count(&c, -2, &a, nullptr), 0);
    EXPECT_TRUE(c.calls.empty()) << "a busy partner is not even asked";
    // c is destroyed while still busy and must drop its relation to a all the same.
}

TEST_F(GeometricTest, DestroyingAnElementRemovesItFromItsPartners)
{
    C_test_element b("B"), c("C");
    {
        C_test_element a("A");
        a.relate(4, &b);
        // c sees this relation as 7, the sign turned, which is the code it is told below.
        a.relate(-7, &c);
        b.relate(9, &c);
    }
    EXPECT_EQ(relationsOf(b), "(9,C)");
    EXPECT_EQ(relationsOf(c), "(-9,B)");
    // Partners hear of the removal with their own code. The label is "?" because by then the
    // leaving object is no longer a C_test_element, so a partner must not rely on its derived
    // class in this call.
    EXPECT_EQ(b.calls, (std::vector<std::string>{"relationRemoved -4 ?"}));
    EXPECT_EQ(c.calls, (std::vector<std::string>{"relationRemoved 7 ?"}));
}

TEST_F(GeometricTest, QuietRemovalDropsRelationsWithoutTellingThePartners)
{
    C_test_element b("B");
    {
        // Declared before a, so it ends after a: the relations are dropped in a's destructor while
        // the quiet mode is still on.
        const C_quiet_removal_scope quiet;
        C_test_element a("A");
        a.relate(4, &b);
    }
    EXPECT_FALSE(isQuietRemoval());
    // Quiet mode suppresses only the message; the relation itself still has to go, or b would
    // point to a dead element.
    EXPECT_EQ(relationsOf(b), "");
    EXPECT_TRUE(b.calls.empty());
}

TEST_F(GeometricTest, DestroyingAnElementMakesTheStoreForgetIt)
{
    C_test_store store;
    const C_geometric *address;
    {
        C_test_element a("A");
        // Kept for comparison with the log; the element behind it is gone by the time it is used.
        address = &a;
    }
    using Entry = std::pair<std::string, const C_geometric *>;
    EXPECT_EQ(store.log, (std::vector<Entry>{{"tmp", address}, {"recent", address},
                                            {"erased", address}}));
}

// Tags.

TEST_F(GeometricTest, TagsKeepTheirOrderAndAreRemovedByAnEmptyValue)
{
    C_test_element e;
    struct Step
    {
        const char *name;
        const char *value;
        const char *stored;
    };
    // A new tag goes to the end, and a changed one keeps its place: A stays in front of B when x
    // becomes q. An empty value for the unknown tag C changes nothing, while for A it removes the
    // tag.
    const Step steps[] = {
        {"A", "x", "A@1@x@"},
        {"B", "yz", "A@1@x@B@2@yz@"},
        {"A", "q", "A@1@q@B@2@yz@"},
        {"C", "", "A@1@q@B@2@yz@"},
        {"A", "", "B@2@yz@"},
    };
    for (const Step &step : steps) {
        e.setTag(step.name, step.value);
        EXPECT_EQ(printedTag(e), step.stored) << step.name << "=" << step.value;
    }
    EXPECT_EQ(std::string(e.getTag("").c_str()), "B=yz" + listingEnd);
    EXPECT_STREQ(e.getTag("B").c_str(), "yz");
    EXPECT_STREQ(e.getTag("A").c_str(), "");
}

TEST_F(GeometricTest, TagValuesMayHoldAnyCharacter)
{
    C_test_element e;
    // Holds each character that means something in the stored form or in the listing. The value is
    // 10 characters long, and the stored length lets a reader step over it without looking for an
    // "@" inside it.
    const std::string odd = "a@3@b=c" + listingEnd + "d@";
    e.setTag("ST.LAENGE", odd.c_str());
    e.setTag("NO_DUP", "1");
    e.setTag("DB", "x");
    // Removing a tag in the middle has to find its bounds behind the odd value and leave both
    // neighbours whole.
    e.setTag("NO_DUP", "");
    EXPECT_EQ(std::string(e.getTag("ST.LAENGE").c_str()), odd);
    EXPECT_STREQ(e.getTag("DB").c_str(), "x");
    // The listing shows the value as it is, without any escaping, so a value with the character 6
    // in it cannot be split off reliably from the listing.
    EXPECT_EQ(std::string(e.getTag("").c_str()),
              "ST.LAENGE=" + odd + listingEnd + "DB=x" + listingEnd);
}

TEST_F(GeometricTest, AnEmptyTagNameReplacesAllTagsByTheListing)
{
    C_test_element e;
    e.setTag("OLD", "1");
    // The name ends at the first "=", so A gets the value 1=2 with length 3. B has no value and is
    // not stored.
    const std::string listing = "A=1=2" + listingEnd + "B=" + listingEnd + "KISS=k" + listingEnd;
    e.setTag("", listing.c_str());
    EXPECT_EQ(printedTag(e), "A@3@1=2@KISS@1@k@");
    EXPECT_STREQ(e.getTag("OLD").c_str(), "");
}

// Place in the group tree.

TEST_F(GeometricTest, GroupDepthAndHotGroupFollowTheGroupChain)
{
    C_test_store store;
    C_group root;
    // Made with new because linking gives them to their parent: root ends up owning the whole tree
    // and deletes it.
    auto *outer = new C_group;
    auto *inner = new C_group;
    auto *other = new C_group;
    outer->link(&root);
    other->link(&root);
    inner->link(outer);
    C_test_element *deep = member(*inner, "D");
    C_test_element *top = member(root, "T");
    store.root = &root;

    // The depth counts the groups above an element: root alone for top; inner, outer and root for
    // deep; none for an element without a group.
    EXPECT_EQ(top->groupDepth(), 1);
    EXPECT_EQ(deep->groupDepth(), 3);
    C_test_element loose;
    EXPECT_EQ(loose.groupDepth(), 0);

    struct Case
    {
        C_group *hot;
        bool deepInside;
        bool topInside;
    };
    // An element is inside when the hot group lies anywhere on its chain upwards. Deep therefore
    // is inside root, outer and inner but not other, and top only inside root.
    const Case cases[] = {{&root, true, true}, {outer, true, false}, {inner, true, false},
                          {other, false, false}};
    for (const Case &c : cases) {
        store.hot = c.hot;
        EXPECT_EQ(deep->isInsideHotGroup(), c.deepInside);
        EXPECT_EQ(top->isInsideHotGroup(), c.topInside);
    }
}

// Window test.

TEST_F(GeometricTest, ClassifyingAgainstAPolygonTellsInsideOutsideAndCrossing)
{
    C_point_list square;
    for (C_point p : {C_point(0, 0), C_point(10, 0), C_point(10, 10), C_point(0, 10)})
        square.append(new C_point(p));
    // Repeats the first corner to close the polygon.
    square.append(new C_point(0, 0));
    struct Case
    {
        C_point significant;
        int crossings;
        int16_t crossingSelect;
        int answer;
    };
    // Without crossings the significant point decides: 1 for inside, 0 for outside. With crossings
    // the answer is -1, unless the setting for crossing selection is on, which makes it 1.
    const Case cases[] = {
        {{5, 5}, 0, 0, 1}, {{15, 5}, 0, 0, 0}, {{5, 5}, 2, 0, -1}, {{5, 5}, 2, 1, 1},
    };
    for (const Case &c : cases) {
        settings().setCrossingSelect(c.crossingSelect);
        C_test_element e;
        e.significant = c.significant;
        // The double hands these out as its crossings with the polygon; their number is what
        // matters here, not their place.
        e.crossings.assign(c.crossings, C_point(10, 5));
        C_point_list hits;
        int count = 0;
        EXPECT_EQ(e.classifyAgainstPolygon(square, hits, count), c.answer)
            << c.significant << " " << c.crossings << " " << c.crossingSelect;
        EXPECT_EQ(count, c.crossings);
        // The points in a list are freed only by this call, so each round has to do it before the
        // list goes away.
        hits.deleteAll();
    }
    square.deleteAll();
}

// Comparisons.

TEST_F(GeometricTest, AddressComparisons)
{
    // Two elements of one array, which guarantees that the first has the lower address.
    C_test_element pair[2];
    C_geometric *low = &pair[0], *high = &pair[1], *none = nullptr;
    // A null on either side gives -2, a value of its own, so a caller cannot mistake it for an
    // order.
    EXPECT_EQ(C_geometric::compareAddresses(low, none), -2);
    EXPECT_EQ(C_geometric::compareAddresses(none, low), -2);
    EXPECT_EQ(C_geometric::compareAddresses(low, low), 0);
    EXPECT_EQ(C_geometric::compareAddresses(high, low), 1);
    EXPECT_EQ(C_geometric::compareAddresses(low, high), -1);

    const uintptr_t one = 1, two = 2;
    EXPECT_EQ(C_geometric::compareAddressValues(one, one), 0);
    EXPECT_EQ(C_geometric::compareAddressValues(two, one), 1);
    EXPECT_EQ(C_geometric::compareAddressValues(one, two), -1);
}

// Base behaviour of the element interface.

TEST_F(GeometricTest, OperationsOnlyElementClassesAnswerAreInternalErrors)
{
    // A plain C_geometric, so the calls below reach the base class versions, which a real element
    // class has to override before use.
    C_geometric e;
    C_point p;
    C_point_list points;
    C_dim_record record;
    C_line_geometry line;
    C_element_list parts;
    struct Case
    {
        const char *location;
        std::function<void()> call;
    };
    // The texts must match letter by letter, including the blank after the colons in some of them.
    // Both forms of getOppositePoint report the same location.
    const Case cases[] = {
        {"C_geometric::split_angle()", [&] { e.split_angle(&e, line, p, p); }},
        {"C_geometric::lot", [&] { e.lot(p); }},
        {"C_geometric::lotPoint", [&] { e.lotPoint(p, p); }},
        {"C_geometric::getDataPoi", [&] { e.getDataPoi(); }},
        {"C_geometric::insideSection", [&] { e.insideSection(p); }},
        {"C_geometric::whichPoint", [&] { e.whichPoint(p); }},
        {"C_geometric::getOppositePoint", [&] { e.getOppositePoint(p, p); }},
        {"C_geometric::getDirPoint", [&] { e.getDirPoint(p, p); }},
        {"C_geometric::getOppositePoint", [&] { e.getOppositePoint(p); }},
        {"C_geometric::getLeftPoint", [&] { e.getLeftPoint(p, p); }},
        {"C_geometric::getLength()", [&] { e.getLength(); }},
        {"C_geometric::insidePolygon()", [&] { e.insidePolygon(points, points); }},
        {"C_geometric::isaCopyOf", [&] { e.isaCopyOf(&e); }},
        {"C_geometric:: putInList", [&] { e.putInList(); }},
        {"C_geometric:: putOutList", [&] { e.putOutList(); }},
        {"C_geometric::tangente", [&] { e.tangente(&e); }},
        {"C_geometric::dimension", [&] { e.dimension(record, p, 0); }},
        {"C_geometric::modifyDim", [&] { e.modifyDim(record, p, 0.0); }},
        {"C_geometric::compute_parallele", [&] { e.compute_parallele(p); }},
        {"C_geometric:: divideNParts", [&] { e.divideNParts(2, parts); }},
        {"C_geometric::objectToLayer", [&] { e.objectToLayer(11, 3); }},
        {"C_geometric::moveLayer", [&] { e.moveLayer(3, 7); }},
    };
    for (const Case &c : cases)
        EXPECT_INTERNAL_ERROR(c.call(), c.location, 32);
}

TEST_F(GeometricTest, OperationsOnlyElementClassesAnswerPrintALine)
{
    const double inf = std::numeric_limits<double>::infinity();
    C_geometric e;
    C_recording_display display;
    C_point p(1, 2);
    struct Case
    {
        const char *line;
        std::function<void()> call;
    };
    // In contrast to the internal errors, these calls print their name and return, so the caller
    // carries on with whatever they answer: null from copy, and nothing drawn on the display.
    const Case cases[] = {
        {"C_geometric::draw(C_display*, T_drawmode) called\n", [&] { e.draw(&display, 0); }},
        {"C_geometric::drawPen(C_display*, T_drawmode, int) called\n",
         [&] { e.drawPen(&display, 0, 1); }},
        {"C_geometric::copy() called\n", [&] { EXPECT_EQ(e.copy(), nullptr); }},
        {"C_geometric::significantPoint() called\n", [&] { e.significantPoint(p); }},
        {"C_geometric::significantPoint() called\n", [&] { e.significantPoint2(p); }},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStdout();
        c.call();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
    // A base element has no significant point and reports infinity, overwriting the 1 that p
    // started with.
    EXPECT_EQ(p.x, inf);
    EXPECT_TRUE(display.lines.empty());
}

TEST_F(GeometricTest, BaseQueriesAnswerNeutralValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    C_geometric e;
    C_box box;
    e.getBox(box);
    // The limits are the largest values of a float, held as doubles. The box therefore overlaps
    // anything in that range, and an element class that forgets its own box is found everywhere
    // instead of nowhere.
    EXPECT_EQ(box.min.x, -3.40282347e+38);
    EXPECT_EQ(box.max.y, 3.40282347e+38);
    EXPECT_TRUE(box.overlaps(C_box(1e30, 1e30, 1e30 + 1, 1e30 + 1))) << "the whole plane";
    C_box display;
    e.getBoxForDisplay(display);
    EXPECT_EQ(display, box);

    C_point p(1, 1), q;
    // Infinity loses against any real distance in a search for the nearest element.
    EXPECT_EQ(e.distance(p), inf);
    EXPECT_EQ(e.distance2(p), inf);
    e.nearestPoint(q, p);
    EXPECT_EQ(q.x, inf);
    EXPECT_EQ(e.type(), 10);
    EXPECT_EQ(e.countElements(), 1);
    EXPECT_EQ(e.getScale(), 1.0);
    EXPECT_EQ(e.getLayer(), 0);
    // The element is on layer 0, so only a question for that layer is answered with 1.
    EXPECT_EQ(e.liesOnLayer(0), 1);
    EXPECT_EQ(e.liesOnLayer(3), 0);
    EXPECT_TRUE(e.isOnEditableLayer());
    EXPECT_TRUE(e.isInList());
    EXPECT_STREQ(e.writeTextForm(p).c_str(), "");
}

TEST_F(GeometricTest, CopiesAndPiecesComeFromTheElementsCopy)
{
    C_test_element e("E");
    C_matrix shift;
    shift.setTranslation(C_point(5, 0));
    C_element_list sources, copies;
    // The caller owns the copy. It has the class of the source, not just of C_geometric, which the
    // cast below depends on.
    std::unique_ptr<C_geometric> moved(e.transformedCopyBy(shift, sources, copies));
    auto *copy = dynamic_cast<C_test_element *>(moved.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->box, C_box(5, 0, 6, 1));
    EXPECT_EQ(e.box, C_box(0, 0, 1, 1)) << "the source stays";

    C_test_element cutter("K");
    C_element_list pieces;
    // The base class does not really cut: one piece comes back, and the caller has to delete it.
    e.appendPiecesAt(&cutter, pieces);
    EXPECT_EQ(pieces.count(), 1);
    pieces.deleteAll();
}

TEST_F(GeometricTest, FlashShowsTheElementErasedForASecond)
{
    C_test_element e("E");
    C_recording_display display;
    const auto start = std::chrono::steady_clock::now();
    e.flash(&display);
    // Checks only a lower limit, since a busy machine may take longer. The call blocks for that
    // time, which makes this test slow by nature.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    // The element is drawn twice, first in mode 1 and then in mode 0, with a repaint after each so
    // that both states reach the screen.
    EXPECT_EQ(display.lines,
              (std::vector<std::string>{"setColor 0 0 0 0 mode 1", "moveTo 0 0", "lineTo 1 1",
                                        "repaint", "setColor 0 0 0 0 mode 0", "moveTo 0 0",
                                        "lineTo 1 1", "repaint"}));
}

TEST_F(GeometricTest, PrivateDumpListsTheFieldsOneALine)
{
    C_test_element e;
    e.setName("N_dim");
    e.setTag("DB", "7");
    testing::internal::CaptureStdout();
    e.printPrivate();
    // Null pointers are printed as 0 and the flags in decimal, so 11 is the default 0x0b. The
    // helper that reads the stored tag relies on the label and tabs of the tag line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPrivate Data of geometric :\npre\t\t\t\t0\nnext\t\t\t\t0\nsymbolicPointer\t0\n"
              "group\t\t\t\t0\ntag\t\t\t\tDB@1@7@\nflags\t\t\t\t11\nname\t\t\t\tN_dim\n");
}

} // namespace

namespace {

// Elements need the settings object for their default flags.
class MglistElementsTest : public TempInstallation
{
};

// Counts how many of its kind were destroyed.
class C_counted_element : public C_geometric
{
public:
    // Keeps a reference to the caller's counter, which therefore has to outlive every element made
    // with it.
    explicit C_counted_element(int &destroyed) : destroyed(destroyed) {}
    ~C_counted_element() override { ++destroyed; }

private:
    int &destroyed;
};

} // namespace

TEST_F(MglistElementsTest, DeleteElementsDestroysTheElementsAndLeavesNullEntries)
{
    int destroyed = 0;
    C_mglist list(2);
    list.append(new C_counted_element(destroyed));
    // An entry that is null from the start must be skipped; the five entries hold four elements.
    list.append(nullptr);
    for (int i = 0; i < 3; ++i)
        list.append(new C_counted_element(destroyed));

    deleteElements(list);
    EXPECT_EQ(destroyed, 4);
    // Entries are set to null but not removed, so indexes stay valid and the count remains 5.
    ASSERT_EQ(list.count(), 5);
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(list[i], nullptr) << "entry " << i;
    // Shows why the entries are cleared: pointers left in place would be deleted a second time
    // here.
    deleteElements(list);
    EXPECT_EQ(destroyed, 4) << "a second call finds nothing left to destroy";
}
