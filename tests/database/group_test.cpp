/*
 * Builds small trees of groups and checks how C_group keeps its members, its stored box and its
 * answers about them. The fixture's add and addGroup link new elements into a group, labels turns
 * the member order into text, and the element doubles record the calls they receive. Watched
 * groups count the box reports that travel upwards, so a test can tell a change that reached the
 * parent from one that did not. The list of destroyed labels, the journal, the main display and
 * the current database are shared between tests, so they are cleared or reset around their use.
 */
#include "database/group.h"

#include "database/database.h"
#include "database/update_list.h"
#include "settings/settings.h"
#include "support/element_doubles.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

// A member that notes its destruction, reports its transformed box to its group as element
// classes do, and answers intersections with one hit and two misses.
class C_member : public C_test_element
{
public:
    using C_test_element::C_test_element;
    ~C_member() override { destroyed().push_back(label); }

    // The list is a function-local static shared by all members, so labels from earlier groups
    // stay in it until it is cleared. Members on the stack add their label too when they go out of
    // scope.
    static std::vector<std::string> &destroyed()
    {
        static std::vector<std::string> labels;
        return labels;
    }

    void transform(C_matrix m) override
    {
        // The base class transform has to run first, because growBox is meant to see the box after
        // the move. An unlinked member has no list to report to and skips the call.
        C_test_element::transform(m);
        if (isLinked())
            getGroup()->growBox(this);
    }
    void intersectWith(C_geometric *, C_point_list &, C_point_list &, int &hitCount,
                       int &missCount) override
    {
        calls.push_back("intersectWith");
        // The unequal steps let the totals tell how many members were asked: two calls add 2 hits
        // and 4 misses.
        hitCount += 1;
        missCount += 2;
    }
};

// A group subclass with another type code: a hatch, a filled area or a parts-list entry.
class C_area_group : public C_group
{
public:
    explicit C_area_group(int code) : code(code) {}
    // C_group code that asks type() sees this code instead of typeCode, which is what makes the
    // group count as another kind although it is built on the same class.
    int type() override { return code; }

private:
    int code;
};

// A group of a type code of its own that notes its flashes instead of taking a second each.
class C_flashing_group : public C_area_group
{
public:
    using C_area_group::C_area_group;
    void flash(C_display *) override
    {
        // The entry carries the type code, so the journal shows which kind of group was flashed.
        // The call is not passed to the base class or to members.
        C_test_element::journal().push_back("flash " + std::to_string(type()));
    }
};

// A group that counts the growBox reports it receives.
class C_watched_group : public C_group
{
public:
    int reports = 0;
    void growBox(C_geometric *element) override
    {
        // The report is counted and then handed on, so the stored box is still maintained and can
        // be checked together with the count.
        ++reports;
        C_group::growBox(element);
    }
};

// Elements are created with new and owned by the group they are linked to, so a test deletes only
// what it has taken out, copied or created without a parent.
class GroupTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        C_member::destroyed().clear();
    }
    void TearDown() override
    {
        // A test may have made a local database current. Resetting it here also covers a test that
        // leaves early through a failed ASSERT, before the base class is torn down.
        setCurrentDatabase(nullptr);
        TempInstallation::TearDown();
    }

    // A new member linked into the group, which owns it from then on.
    static C_member *add(C_group &group, const std::string &label,
                         const C_box &box = C_box(0, 0, 1, 1), int type = 11)
    {
        // Linking inserts the member and widens the group's box by the given one. The returned
        // pointer is only good while the group, or whoever takes the member from it, keeps the
        // element alive.
        auto *element = new C_member(label, type, box);
        element->link(&group);
        return element;
    }
    // The template keeps the concrete type of the group, so a caller can go on using the members
    // of a subclass without a cast.
    template <class T> static T *addGroup(C_group &parent, T *group)
    {
        group->link(&parent);
        return group;
    }

    // The labels of the members in iteration order; nested groups show as "G".
    static std::string labels(const C_group &group)
    {
        // Only groups with the plain type code become "G", and they are not entered. A group of
        // another code is passed to labelOf like a leaf.
        std::string text;
        C_group_iterator members(&group);
        while (C_geometric *member = members.next())
            text += member->type() == C_group::typeCode ? "G" : C_test_element::labelOf(member);
        return text;
    }
};

// EXPECT_DOUBLE_EQ accepts tiny rounding differences but fails for NaN, so a NaN left in a box is
// noticed.
void expectBox(const C_box &box, double x1, double y1, double x2, double y2)
{
    EXPECT_DOUBLE_EQ(box.min.x, x1);
    EXPECT_DOUBLE_EQ(box.min.y, y1);
    EXPECT_DOUBLE_EQ(box.max.x, x2);
    EXPECT_DOUBLE_EQ(box.max.y, y2);
}

// Asking through getBox instead of getStoredBox matters for groups: getBox also repairs unusable
// stored values.
C_box boxOf(C_geometric &element)
{
    C_box box;
    element.getBox(box);
    return box;
}

C_matrix translation(double dx, double dy)
{
    C_matrix m;
    m.setTranslation(C_point(dx, dy));
    return m;
}

// Members and iteration.

TEST_F(GroupTest, AnEmptyGroupAnswersNeutralValues)
{
    // Infinity is the neutral start for a search for the smallest distance: a group without
    // members never wins against an element that has geometry.
    const double inf = std::numeric_limits<double>::infinity();
    C_group group;
    C_group_iterator members(&group);
    C_group_deep_iterator leaves(&group);
    EXPECT_EQ(members.next(), nullptr);
    EXPECT_EQ(leaves.next(), nullptr);
    EXPECT_TRUE(group.isEmpty());
    EXPECT_EQ(group.takeFirst(), nullptr);
    // The group counts itself, so even an empty one answers 1.
    EXPECT_EQ(group.countElements(), 1);
    EXPECT_TRUE(group.isOnEditableLayer());
    EXPECT_EQ(group.distance(C_point(1, 1)), inf);
    EXPECT_EQ(group.distanceSquared(C_point(1, 1)), inf);
    EXPECT_EQ(group.type(), 15);

    C_point p;
    group.nearestPoint(p, C_point(1, 1));
    EXPECT_EQ(p.x, inf);
    group.significantPoint(p);
    EXPECT_EQ(p.y, inf);

    C_box box;
    group.getBoxForDisplay(box);
    // The two box queries differ for an empty group: the display box stays empty, while getBox
    // answers a box of zero size at the origin.
    EXPECT_TRUE(box.isEmpty());
    expectBox(boxOf(group), 0, 0, 0, 0);
}

TEST_F(GroupTest, MembersComeOldestFirstAndTheIteratorStartsAgainAfterTheEnd)
{
    C_group group;
    C_member *a = add(group, "A");
    add(group, "B");
    C_member *c = add(group, "C");
    EXPECT_EQ(group.getFirst(), c);
    EXPECT_FALSE(group.isEmpty());

    C_group_iterator members(&group);
    std::string walked;
    // Five calls on three members: A, B, C, then null, which labelOf shows as "-", and then A
    // again because the iterator has started over.
    for (int i = 0; i < 5; ++i)
        walked += C_test_element::labelOf(members.next());
    EXPECT_EQ(walked, "ABC-A");

    // takeFirst answers the oldest member A, although getFirst answers the newest, C. The member
    // is unlinked and belongs to the caller, hence the unique_ptr.
    std::unique_ptr<C_geometric> taken(group.takeFirst());
    EXPECT_EQ(taken.get(), a);
    EXPECT_FALSE(a->isLinked());
    EXPECT_EQ(labels(group), "BC");
}

TEST_F(GroupTest, SetFirstWithTheNextOfANewMemberMakesItComeFirst)
{
    C_group group;
    add(group, "A");
    add(group, "B");
    C_member *e = add(group, "E");
    // The pointer set here names the member that iteration reaches last. Moving it from E to B,
    // which follows E in the list, turns the order A, B, E into E, A, B without relinking
    // anything.
    group.setFirst(e->getNext());
    EXPECT_EQ(labels(group), "EAB");
}

TEST_F(GroupTest, TheDeepIteratorAnswersLeavesAndDescendsOnlyIntoPlainGroups)
{
    C_group group;
    add(group, "L");
    C_group *nested = addGroup(group, new C_group);
    add(*nested, "A", C_box(0, 0, 1, 1), 12);
    addGroup(*nested, new C_group);
    addGroup(group, new C_group);
    // The hatch is answered as a leaf itself and its member h is not visited. The two empty plain
    // groups give no leaf and must not end the walk early.
    C_area_group *hatch = addGroup(group, new C_area_group(18));
    add(*hatch, "h");
    add(group, "M");

    C_group_deep_iterator leaves(&group);
    std::string walked;
    // The hatch is recognised by its address because it is a group and has no label of its own.
    while (C_geometric *leaf = leaves.next())
        walked += leaf == hatch ? "H" : C_test_element::labelOf(leaf);
    EXPECT_EQ(walked, "LAHM");
}

// Construction, copies and destruction.

TEST_F(GroupTest, TheCopyHoldsCopiesOfAllMembersInTheSameOrder)
{
    C_group source;
    add(source, "A");
    C_group *nested = addGroup(source, new C_group);
    add(*nested, "n");
    add(source, "C");

    std::unique_ptr<C_geometric> copied(source.copy());
    auto *copy = static_cast<C_group *>(copied.get());
    ASSERT_EQ(copy->type(), C_group::typeCode);
    EXPECT_EQ(labels(*copy), "AGC");
    // The five are the copy itself, A, the nested group, n inside it, and C.
    EXPECT_EQ(copy->countElements(), 5);
    C_group_iterator mine(copy), theirs(&source);
    // Both iterators step together, so members are compared pairwise. Different addresses and the
    // copy as their group show that the new tree shares no direct member with the source.
    while (C_geometric *member = mine.next()) {
        C_geometric *original = theirs.next();
        EXPECT_NE(member, original);
        EXPECT_EQ(member->getGroup(), copy);
        EXPECT_TRUE(member->isLinked());
    }
    EXPECT_EQ(labels(source), "AGC");
}

TEST_F(GroupTest, AGroupMadeFromAListTakesTheElementsOutOfTheirGroups)
{
    C_group old;
    C_member *a = add(old, "A");
    add(old, "B");
    auto *loose = new C_member("C");
    C_element_list list;
    list.append(a);
    list.append(loose);

    C_group group(list);
    EXPECT_EQ(labels(group), "AC");
    EXPECT_EQ(labels(old), "B");
    // Building the group reads the list without emptying it, and it accepts linked and loose
    // elements alike. A has left its old group, so the old group will not destroy it.
    EXPECT_EQ(list.count(), 2);
    // The entries point to elements that the group owns and destroys at the end of the test, so
    // the list is emptied first.
    list.clear();
}

// The display flag decides the fate of a member when its group goes: k and K move up behind x in
// their old order, d is destroyed, and the group itself disappears from the parent.
TEST_F(GroupTest, DestroyingALinkedGroupHandsDisplayFlagMembersToTheParent)
{
    C_group parent;
    add(parent, "x");
    auto *group = addGroup(parent, new C_group);
    C_member *kept1 = add(*group, "k");
    C_member *dropped = add(*group, "d");
    C_member *kept2 = add(*group, "K");
    kept1->setDisplayFlag(true);
    dropped->setDisplayFlag(false);
    kept2->setDisplayFlag(true);

    delete group;
    EXPECT_EQ(labels(parent), "xkK");
    EXPECT_EQ(parent.getFirst(), kept2);
    EXPECT_EQ(kept1->getGroup(), &parent);
    EXPECT_EQ(C_member::destroyed(), std::vector<std::string>{"d"});
}

// Without a parent there is nobody to take the members over, so the display flag has no influence
// and both are destroyed, oldest first.
TEST_F(GroupTest, DestroyingAnUnlinkedGroupDestroysEveryMember)
{
    auto *group = new C_group;
    add(*group, "k")->setDisplayFlag(true);
    add(*group, "d")->setDisplayFlag(false);
    delete group;
    EXPECT_EQ(C_member::destroyed(), (std::vector<std::string>{"k", "d"}));
}

// Box maintenance.

TEST_F(GroupTest, LinkingWidensTheBoxAndTheParentsUntilABoxStaysTheSame)
{
    C_watched_group top;
    C_group *middle = addGroup(top, new C_group);
    add(*middle, "A", C_box(0, 0, 2, 2));
    expectBox(top.getStoredBox(), 0, 0, 2, 2);

    // The union is taken side by side: (0, 0, 2, 2) and (-1, 1, 1, 5) give (-1, 0, 2, 5). The
    // middle group has changed, so the top group is widened as well.
    add(*middle, "B", C_box(-1, 1, 1, 5));
    expectBox(middle->getStoredBox(), -1, 0, 2, 5);
    expectBox(top.getStoredBox(), -1, 0, 2, 5);

    add(top, "C", C_box(10, 10, 11, 11));
    // This box lies within the middle group's box, so nothing changes there and the top group
    // keeps the size it got from C.
    add(*middle, "inside", C_box(0, 0, 1, 1));
    expectBox(top.getStoredBox(), -1, 0, 11, 11);
    EXPECT_EQ(top.reports, 0) << "linking uses addMemberBox, not growBox";
}

TEST_F(GroupTest, GetBoxRepairsOutOfRangeStoredValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limit itself already counts as out of range, while 3e38 and -3e38 are still accepted.
    const double limit = 3.062541123e+38;
    struct Case
    {
        C_point min, max;
        C_point repairedMin, repairedMax;
    };
    // A bad lower value becomes 0 and a bad upper value 0.1, one coordinate at a time: an upper x
    // of 1e39 turns into 0.1 and the y beside it stays 4. NaN is treated like a value out of
    // range.
    const Case cases[] = {
        {{1, 2}, {1e39, 4}, {1, 2}, {0.1, 4}},
        {{-1e39, nan}, {3, 4}, {0, 0}, {3, 4}},
        {{1, 2}, {3, limit}, {1, 2}, {3, 0.1}},
        {{-3e38, 2}, {3, 3e38}, {-3e38, 2}, {3, 3e38}},
    };
    for (const Case &c : cases) {
        C_group group;
        C_member *member = add(group, "A");
        // The corners are written straight into the member, which reports nothing, so recomputeBox
        // is needed to carry the raw values into the group.
        member->box.min = c.min;
        member->box.max = c.max;
        group.recomputeBox();
        const C_box repaired = boxOf(group);
        expectBox(repaired, c.repairedMin.x, c.repairedMin.y, c.repairedMax.x, c.repairedMax.y);
        // The repair is kept and not only answered: after getBox the stored box holds the same
        // corrected values.
        expectBox(group.getStoredBox(), c.repairedMin.x, c.repairedMin.y, c.repairedMax.x,
                  c.repairedMax.y);
    }
}

TEST_F(GroupTest, RecomputeTakesTheOldestMemberAsItStandsAndRecomputesTheOthers)
{
    C_group parent;
    auto *group = addGroup(parent, new C_group);
    C_group *oldest = addGroup(*group, new C_group);
    C_member *stale1 = add(*oldest, "a", C_box(0, 0, 1, 1));
    C_group *newer = addGroup(*group, new C_group);
    C_member *stale2 = add(*newer, "b", C_box(0, 0, 1, 1));
    // Setting the boxes directly leaves the stored boxes of both nested groups out of date, which
    // is what tells a recomputed group from one that is taken as it stands.
    stale1->box = C_box(-50, -50, 1, 1);
    stale2->box = C_box(0, 0, 20, 30);

    group->recomputeBox();
    // The oldest nested group keeps (0, 0, 1, 1) despite its member reaching to -50, while the
    // newer one is recomputed to (0, 0, 20, 30). Their union is the group's box, and the parent is
    // widened by it.
    expectBox(oldest->getStoredBox(), 0, 0, 1, 1);
    expectBox(newer->getStoredBox(), 0, 0, 20, 30);
    expectBox(group->getStoredBox(), 0, 0, 20, 30);
    expectBox(parent.getStoredBox(), 0, 0, 20, 30);
}

TEST_F(GroupTest, GrowBoxTellsTheParentOnlyOfALinkedGroup)
{
    C_watched_group parent;
    auto *group = addGroup(parent, new C_group);
    C_member *member = add(*group, "A");
    member->box = C_box(0, 0, 4, 4);
    // Linking has caused no report, so the one counted in the parent comes from this call. The
    // member's box was changed by hand and would otherwise go unnoticed.
    group->growBox(member);
    EXPECT_EQ(parent.reports, 1);
    expectBox(parent.getStoredBox(), 0, 0, 4, 4);

    // A plain copy names the parent in its group field without being linked there.
    std::unique_ptr<C_geometric> copy(group->copy());
    ASSERT_EQ(copy->getGroup(), &parent);
    // Neither call may pass the copy's box to the parent it names. Being linked decides this, not
    // the group field, so the count stays at 1.
    copy->growBox(member);
    copy->recomputeBox();
    EXPECT_EQ(parent.reports, 1);
}

TEST_F(GroupTest, TheDisplayBoxCoversOnlyVisibleMembers)
{
    C_group group;
    add(group, "A", C_box(0, 0, 1, 1));
    add(group, "B", C_box(5, 5, 6, 6))->clearVisible();
    add(group, "C", C_box(2, -1, 3, 0));
    C_box box;
    group.getBoxForDisplay(box);
    // The hidden B would stretch the box to (6, 6). Without it A gives the left and upper limits,
    // 0 and 1, and C gives -1 and 3; getBox still includes B.
    expectBox(box, 0, -1, 3, 1);
    expectBox(boxOf(group), 0, -1, 6, 6);
}

// Transforms: A and C are editable, B is not.

TEST_F(GroupTest, TransformsMoveTheQualifyingMembersAndTellTheParentOnce)
{
    struct Case
    {
        const char *name;
        // Captureless lambdas convert to plain function pointers, so one loop can run operations
        // with different parameters.
        void (*apply)(C_group &);
        bool bMoves;
        C_box box;
    };
    // With the shift by 10, A and C span (10, 0) to (13, 1). The plain transform also moves B to
    // (15, 5, 16, 6), giving (10, 0, 16, 6). For transform2 and rescale1 only A's box remains,
    // because the double does not report itself there and C is therefore not added.
    const Case cases[] = {
        {"transformBy", [](C_group &g) { g.transformBy(translation(10, 0)); }, false,
         C_box(10, 0, 13, 1)},
        {"transform", [](C_group &g) { g.transform(translation(10, 0)); }, true,
         C_box(10, 0, 16, 6)},
        // These members do not move on the following operations: the box is rebuilt from
        // the editable members, by the group itself only for stretching and point moves.
        {"transform2", [](C_group &g) { g.transform2(translation(10, 0), 2.0); }, false,
         C_box(0, 0, 1, 1)},
        {"rescale1", [](C_group &g) { g.rescale1(C_point(0, 0), 2.0); }, false,
         C_box(0, 0, 1, 1)},
        {"stretchInWindow", [](C_group &g) { g.stretchInWindow(C_box(0, 0, 9, 9), C_point(1, 1)); },
         false, C_box(0, 0, 3, 1)},
        {"movePoint", [](C_group &g) { g.movePoint(C_point_list(), C_point(1, 1)); }, false,
         C_box(0, 0, 3, 1)},
    };
    for (const Case &c : cases) {
        // A new tree is built for each case because the operations change the boxes, and the
        // report count has to start at zero.
        C_watched_group parent;
        auto *group = addGroup(parent, new C_group);
        add(*group, "A", C_box(0, 0, 1, 1));
        C_member *b = add(*group, "B", C_box(5, 5, 6, 6));
        add(*group, "C", C_box(2, 0, 3, 1));
        b->editable = false;

        c.apply(*group);
        expectBox(group->getStoredBox(), c.box.min.x, c.box.min.y, c.box.max.x, c.box.max.y);
        EXPECT_EQ(b->calls.size(), c.bMoves ? 1u : 0u) << c.name;
        // Members may report one by one during the operation, but the parent hears of the result a
        // single time.
        EXPECT_EQ(parent.reports, 1) << c.name;
    }
}

TEST_F(GroupTest, ATransformWithoutEditableMembersChangesNothing)
{
    C_watched_group parent;
    auto *group = addGroup(parent, new C_group);
    C_member *a = add(*group, "A", C_box(0, 0, 1, 1));
    C_member *b = add(*group, "B", C_box(2, 2, 3, 3));
    a->editable = b->editable = false;

    // With no editable member the group must keep its old box: rebuilding it from an empty
    // selection would lose (0, 0, 3, 3). The parent is not told either.
    group->transformBy(translation(10, 0));
    group->stretchInWindow(C_box(0, 0, 9, 9), C_point(1, 1));
    EXPECT_TRUE(a->calls.empty());
    EXPECT_TRUE(b->calls.empty());
    expectBox(group->getStoredBox(), 0, 0, 3, 3);
    EXPECT_EQ(parent.reports, 0);

    // Box reports reach the parent again afterwards.
    group->growBox(a);
    EXPECT_EQ(parent.reports, 1);
}

TEST_F(GroupTest, TransformedCopiesReplaceTheMembersInANewGroup)
{
    C_test_store store;
    C_group group;
    C_member *a = add(group, "A", C_box(0, 0, 1, 1));
    C_member *b = add(group, "B", C_box(1, 0, 2, 1));
    C_member *c = add(group, "C", C_box(2, 0, 3, 1));
    C_element_list sources, copies;

    const C_matrix up = translation(0, 5);
    // Despite its name the call empties the source group: its members are destroyed after their
    // transformed copies have gone into the new group, which the caller owns.
    std::unique_ptr<C_geometric> result(group.transformedCopyBy(up, sources, copies));
    auto *copy = static_cast<C_group *>(result.get());
    ASSERT_EQ(copy->type(), C_group::typeCode);
    EXPECT_EQ(labels(*copy), "ABC");
    expectBox(copy->getStoredBox(), 0, 5, 3, 6);
    EXPECT_TRUE(group.isEmpty());
    EXPECT_EQ(C_member::destroyed(), (std::vector<std::string>{"A", "B", "C"}));
    // The pair is spelled out so that the text is compared as a std::string and the element by its
    // address.
    auto logged = [&](const char *what, const C_geometric *element) {
        return std::find(store.log.begin(), store.log.end(),
                         std::pair<std::string, const C_geometric *>(what, element)) != store.log.end();
    };
    // These three elements are already destroyed, so the pointers serve only as addresses to look
    // up in the log and must not be dereferenced.
    for (const C_geometric *old : {a, b, c})
        EXPECT_TRUE(logged("recent", old));
    C_group_iterator newMembers(copy);
    while (const C_geometric *member = newMembers.next())
        EXPECT_TRUE(logged("pushed", member));
    EXPECT_TRUE(sources.isEmpty());
}

// Busy marking and relations.

TEST_F(GroupTest, BusyMarkingLeavesFilletsDimensionsAndTheGroupItself)
{
    C_group group;
    C_member *line = add(group, "L");
    C_member *fillet = add(group, "F", C_box(0, 0, 1, 1), 26);
    C_member *dimension = add(group, "D", C_box(0, 0, 1, 1), 7);
    C_group *nested = addGroup(group, new C_group);
    C_member *inner = add(*nested, "i");

    // Marking goes down to the leaves of nested groups but skips types 26 and 7, and the groups
    // themselves stay unmarked.
    group.setBusy();
    EXPECT_TRUE(line->isBusy());
    EXPECT_TRUE(inner->isBusy());
    EXPECT_FALSE(fillet->isBusy());
    EXPECT_FALSE(dimension->isBusy());
    EXPECT_FALSE(group.isBusy());
    EXPECT_FALSE(nested->isBusy());

    // The fillet is marked by a direct call, since the group would skip it. Clearing makes no such
    // exception and removes the mark again.
    fillet->setBusy();
    group.clearBusy();
    EXPECT_FALSE(line->isBusy());
    EXPECT_FALSE(inner->isBusy());
    EXPECT_FALSE(fillet->isBusy());
}

TEST_F(GroupTest, AChangeOfTheGroupSpreadsFromEachMemberButNotToItsSiblings)
{
    C_test_element outside("O");
    C_group group;
    C_member *line = add(group, "L");
    C_member *sibling = add(group, "S");
    C_member *dimension = add(group, "D", C_box(0, 0, 1, 1), 7);
    // The relations cover the three possible partners: an ordinary member of the same group, a
    // dimension in the group and an element outside it.
    line->relate(1, sibling);
    line->relate(2, dimension);
    line->relate(3, &outside);
    const std::initializer_list<C_test_element *> all = {line, sibling, dimension, &outside};
    // With this answer set on all four, the sibling's absence from the list cannot come from the
    // sibling declining the change.
    for (C_test_element *e : all)
        e->answerChanged = true;

    C_update_list list;
    group.updateRelated(list);
    // An entry carries the relation code with its sign reversed, as seen from the partner:
    // relation 3 from the line appears as -3 on the outside element. The dimension is listed
    // although it is a member, because busy marking leaves it out.
    EXPECT_EQ(list.count(&outside, -3, line, nullptr), 1);
    EXPECT_EQ(list.count(dimension, -2, line, nullptr), 1);
    EXPECT_EQ(list.count(sibling, -1, line, nullptr), 0);
    EXPECT_EQ(list.count(line, 1, sibling, nullptr), 0);
    // The busy marks that hold back the siblings are temporary and must be gone when the call
    // returns.
    for (C_test_element *e : {line, sibling, dimension})
        EXPECT_FALSE(e->isBusy());
}

TEST_F(GroupTest, OnlyRelationCodeMinus26PassesAChangeOn)
{
    C_group group;
    const struct
    {
        int16_t code;
        bool answer;
    } cases[] = {{-26, true}, {26, false}, {0, false}, {-25, false}};
    // The sign is part of the code: -26 passes and 26 does not. Both methods answer from the code
    // alone here, as the two partners are null.
    for (const auto &c : cases) {
        EXPECT_EQ(group.relationChanged(c.code, nullptr, nullptr), c.answer) << c.code;
        EXPECT_EQ(group.updateFromPartner(c.code, nullptr, nullptr), c.answer) << c.code;
    }
}

TEST_F(GroupTest, ADbTagCountsOnAMemberOrBelowButNotOnTheGroupItself)
{
    struct Case
    {
        const char *value;
        bool nested;
        bool answer;
    };
    // A value that begins with NONE does not count, so "NONEx" is refused, while "xNONE" with the
    // same letters further back is accepted.
    const Case cases[] = {{"4711", false, true},  {"NONE", false, false}, {"NONEx", false, false},
                          {"", false, false},     {"4711", true, true},   {"xNONE", true, true}};
    for (const Case &c : cases) {
        C_group group;
        // The group carries a good value of its own in all cases, so a false answer also proves
        // that its own tag is ignored.
        group.setTag("DB", "4711");
        add(group, "A");
        C_group *holder = c.nested ? addGroup(group, new C_group) : &group;
        add(*holder, "B")->setTag("DB", c.value);
        EXPECT_EQ(group.hasDbTag(), c.answer) << c.value << " " << c.nested;
    }
}

// Each flash takes a second: two matching groups are enough.
TEST_F(GroupTest, GroupsWhoseDbTagBeginsWithTheIdFlashOnTheMainDisplay)
{
    C_group drawing;
    C_group *matching = addGroup(drawing, new C_group);
    matching->setTag("DB", "4711-1");
    add(*matching, "m")->setTag("DB", "4711-m"); // plain elements do not flash
    C_group *other = addGroup(drawing, new C_group);
    other->setTag("DB", "4712");
    add(*other, "o");
    C_group *untagged = addGroup(drawing, new C_group);
    // The group around it has no tag and does not flash, but it is searched, which is how the tag
    // one level deeper is found.
    C_group *nested = addGroup(*untagged, new C_group);
    nested->setTag("DB", "4711-2");
    add(*nested, "n");
    C_recording_display display;
    // The flash uses the global main display, so the local display has to be taken out again
    // before the test ends.
    setMainDisplay(&display);
    C_test_element::journal().clear();

    drawing.flashIfDbTag("4711");
    // A matching group draws its members with mode 1 and then with mode 0. The two groups flash
    // one after the other, with two repaints each, which makes four.
    EXPECT_EQ(C_test_element::journal(),
              (std::vector<std::string>{"m:draw 1", "m:draw 0", "n:draw 1", "n:draw 0"}));
    EXPECT_EQ(std::count(display.lines.begin(), display.lines.end(), "repaint"), 4);

    // Without a main display nothing is drawn, so the journal keeps its four entries.
    setMainDisplay(nullptr);
    drawing.flashIfDbTag("4711");
    EXPECT_EQ(C_test_element::journal().size(), 4u);
}

// Only the plain groups among the members flash; their own members and other groups do not.
TEST_F(GroupTest, FlashSubgroupsFlashesThePlainGroupsAmongTheMembers)
{
    C_group group;
    add(group, "E");
    // The recording flash does not descend, so an entry from the group nested below could only
    // come from flashSubgroups going too deep.
    C_flashing_group *plain = addGroup(group, new C_flashing_group(C_group::typeCode));
    addGroup(*plain, new C_flashing_group(C_group::typeCode));
    addGroup(group, new C_flashing_group(18));
    addGroup(group, new C_flashing_group(C_group::typeCode));
    C_recording_display display;
    C_test_element::journal().clear();

    group.flashSubgroups(&display);
    EXPECT_EQ(C_test_element::journal(), (std::vector<std::string>{"flash 15", "flash 15"}));
}

// A region redraw draws the drawable members whose box meets the region, with the mode given;
// a plain group is entered with the same region, any other group draws whole.
TEST_F(GroupTest, DrawInRegionDrawsWhatMeetsTheRegionAndEntersPlainGroups)
{
    C_group group;
    add(group, "I", C_box(1, 1, 2, 2));
    add(group, "O", C_box(20, 20, 21, 21));
    add(group, "H", C_box(1, 1, 2, 2))->clearVisible();
    C_group *nested = addGroup(group, new C_group);
    add(*nested, "n", C_box(2, 2, 3, 3));
    add(*nested, "o", C_box(30, 30, 31, 31));
    // Its box is the union of its members, (3, 3) to (4, 41). The first region meets that box, so
    // x is drawn along with h although x itself lies outside the region.
    C_area_group *hatch = addGroup(group, new C_area_group(18));
    add(*hatch, "h", C_box(3, 3, 4, 4));
    add(*hatch, "x", C_box(3, 40, 4, 41));
    // For the region from 25 to 35 the nested group's box, (2, 2) to (31, 31), is met and the
    // group is entered, but only o passes the test there. The hatch ends at x = 4 and is left out.
    // The hidden H is in none of the lists.
    const struct
    {
        C_box region;
        std::vector<std::string> drawn;
    } cases[] = {
        {C_box(0, 0, 10, 10), {"I:draw 1", "n:draw 1", "h:draw 1", "x:draw 1"}},
        {C_box(25, 25, 35, 35), {"o:draw 1"}},
        {C_box(-100, -100, 100, 100),
         {"I:draw 1", "O:draw 1", "n:draw 1", "o:draw 1", "h:draw 1", "x:draw 1"}},
        {C_box(50, 50, 60, 60), {}},
    };
    C_recording_display display;
    for (const auto &c : cases) {
        C_test_element::journal().clear();
        group.drawInRegion(&display, 1, c.region);
        EXPECT_EQ(C_test_element::journal(), c.drawn) << c.region.min.x;
    }
}

// The title block and the frame leave the drawing as plain groups of their names: at each level
// the first one goes, after the groups before it have been searched; the groups after it at that
// level, and groups of other kinds, stay.
TEST_F(GroupTest, TheTitleBlockAndTheFrameGoFirstAtEachLevel)
{
    using T_erase = int (C_group::*)(C_database &);
    // Each row pairs a name with the method that removes it and the method that must leave it
    // alone, so the two names are checked against each other.
    const struct
    {
        const char *name;
        T_erase erase;
        T_erase eraseOtherName;
    } cases[] = {
        {"XX_HEAD", &C_group::eraseTitleBlock, &C_group::eraseFrame},
        {"CDB_Rahmen", &C_group::eraseFrame, &C_group::eraseTitleBlock},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        C_database drawing;
        // The drawing is local to the loop body, so it is made current here and withdrawn at the
        // end of each pass, before it is destroyed.
        setCurrentDatabase(&drawing);
        const auto added = [&drawing](C_group *group, const char *name) {
            group->setName(name);
            drawing.add(group);
            return group;
        };
        C_group *before = added(new C_group, "");
        C_group *inBefore = addGroup(*before, new C_group);
        inBefore->setName(c.name);
        // This group has the right name and comes before the first plain one, so only its type
        // code keeps it from being erased.
        C_group *otherKind = added(new C_area_group(18), c.name);
        C_group *first = added(new C_group, c.name);
        C_group *after = added(new C_group, "");
        C_group *inAfter = addGroup(*after, new C_group);
        inAfter->setName(c.name);
        C_group *second = added(new C_group, c.name);

        // The other method runs first, while all the groups are still in place. Its answer of 0
        // shows that none was taken for its own.
        EXPECT_EQ((drawing.getRootGroup()->*c.eraseOtherName)(drawing), 0);
        // Two groups go: the one nested in the group before, found by searching it, and then the
        // first of the name at the top level, where the search ends.
        EXPECT_EQ((drawing.getRootGroup()->*c.erase)(drawing), 2);
        // The erased groups are still read here, so the test relies on erasing to unlink them
        // without destroying them while the drawing exists.
        EXPECT_FALSE(inBefore->isLinked());
        EXPECT_FALSE(first->isLinked());
        EXPECT_TRUE(otherKind->isLinked() && inAfter->isLinked() && second->isLinked());
        EXPECT_TRUE(before->isLinked() && after->isLinked());
        setCurrentDatabase(nullptr);
    }
}

// Queries.

TEST_F(GroupTest, CollectListsGroupsButNotHatchesOrFilledAreas)
{
    C_group group;
    add(group, "L");
    C_group *nested = addGroup(group, new C_group);
    C_area_group *innerHatch = addGroup(*nested, new C_area_group(18));
    addGroup(*innerHatch, new C_group);
    // Each of these groups holds a plain group that would show up in the list if its parent were
    // entered by mistake.
    for (int code : {18, 19, 27})
        addGroup(*addGroup(group, new C_area_group(code)), new C_group);
    C_area_group *partsList = addGroup(group, new C_area_group(21));

    C_mglist list;
    group.collect(list);
    ASSERT_EQ(list.count(), 3);
    // The group lists itself first and then the groups below it. Type 21 is listed like a plain
    // group, unlike 18, 19 and 27.
    EXPECT_EQ(list[0], &group);
    EXPECT_EQ(list[1], nested);
    EXPECT_EQ(list[2], partsList);
}

TEST_F(GroupTest, ContainsFindsMembersAtAnyDepthOfPlainGroupsOnly)
{
    C_group group;
    C_member *direct = add(group, "D");
    C_group *nested = addGroup(group, new C_group);
    C_member *deep = add(*addGroup(*nested, new C_group), "N");
    // The member is in the tree but below a group of another code, which contains does not enter,
    // so it is answered like a stranger.
    C_member *inHatch = add(*addGroup(group, new C_area_group(18)), "H");
    C_member stranger("S");

    EXPECT_EQ(group.contains(direct), 1);
    EXPECT_EQ(group.contains(deep), 1);
    EXPECT_EQ(group.contains(nested), 1);
    EXPECT_EQ(group.contains(inHatch), 0);
    EXPECT_EQ(group.contains(&stranger), 0);
    EXPECT_EQ(nested->contains(direct), 0);
}

TEST_F(GroupTest, SortByTypeListsEachElementUnderItsTypeOldestFirstDepthFirst)
{
    C_group group;
    add(group, "L1", C_box(), 11);
    C_group *nested = addGroup(group, new C_group);
    add(*nested, "A", C_box(), 12);
    add(*nested, "L2", C_box(), 11);
    add(group, "T", C_box(), 31);
    add(group, "F", C_box(), 36); // field texts go in no list
    add(group, "R", C_box(), 34);
    C_area_group *hatch = addGroup(group, new C_area_group(18));
    add(*hatch, "h", C_box(), 11);

    // One list per slot, filled by type: the nested plain group appears in none, but its members
    // do, and L2 follows L1 in the list for type 11. The hatch is listed itself instead of its
    // member.
    C_mglist lists[C_group::typeListCount];
    group.sortByType(lists);
    auto labelsOf = [&](int list) {
        std::string text;
        for (int i = 0; i < lists[list].count(); ++i)
            text += lists[list][i] == hatch ? "H" : C_test_element::labelOf(lists[list][i]);
        return text;
    };
    EXPECT_EQ(labelsOf(0), "L1L2");
    EXPECT_EQ(labelsOf(1), "A");
    EXPECT_EQ(labelsOf(7), "T");
    EXPECT_EQ(labelsOf(9), "H");
    EXPECT_EQ(labelsOf(21), "R");
    // The sum over all lists catches an element in a wrong or second slot: L1, L2, A, T, H and R
    // make six, so neither F, h nor the nested group was listed.
    int listed = 0;
    for (const C_mglist &list : lists)
        listed += list.count();
    EXPECT_EQ(listed, 6);
}

// The named groups are counted with their tagged lengths; others of their name are searched.
TEST_F(GroupTest, StrandLengthsSumTheTaggedGroupsOfTheNameExceptTheSkippedOne)
{
    C_group drawing;
    C_group *skipped = addGroup(drawing, new C_group);
    skipped->setName("strang");
    skipped->setTag("ST.LAENGE", "100.00");
    C_group *other = addGroup(drawing, new C_group);
    other->setName("anders");
    C_group *tagged = addGroup(*other, new C_group);
    tagged->setName("strang");
    tagged->setTag("ST.LAENGE", "250.50");
    C_group *untagged = addGroup(drawing, new C_group);
    untagged->setName("strang");
    addGroup(*untagged, new C_group)->setName("strang"); // inside a counted group: not searched

    // Both values start above zero because the call adds to them. The tagged and the untagged
    // group raise the count from 1 to 3, and only the tagged one adds a length: 10 + 250.5 =
    // 260.5.
    int count = 1;
    double sum = 10.0;
    drawing.sumStrandLengths(C_string("strang"), skipped, count, sum);
    EXPECT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(sum, 260.5);
}

TEST_F(GroupTest, ContourNestingOrdersInnerBoxesFirst)
{
    struct Case
    {
        C_box first;
        C_box second;
        int order;
    };
    // A first box within the second gives -1 even when they share borders, and the reverse gives
    // 1. Separate boxes and equal boxes give 0, so equality is not treated as nesting.
    const Case cases[] = {
        {C_box(1, 1, 2, 2), C_box(0, 0, 3, 3), -1},
        {C_box(0, 0, 3, 2), C_box(0, 0, 3, 3), -1}, // borders included
        {C_box(0, 0, 3, 3), C_box(1, 1, 2, 2), 1},
        {C_box(0, 0, 2, 2), C_box(1, 1, 3, 3), 1},  // overlapping, neither inside
        {C_box(0, 0, 1, 1), C_box(5, 5, 6, 6), 0},
        {C_box(0, 0, 1, 1), C_box(0, 0, 1, 1), 0},
    };
    for (const Case &c : cases) {
        C_member a("a", 11, c.first);
        C_member b("b", 11, c.second);
        // The comparison takes pointers to element pointers, the form in which a sort over an
        // array of pointers hands over its entries.
        C_geometric *first = &a;
        C_geometric *second = &b;
        EXPECT_EQ(compareContourNesting(&first, &second), c.order)
            << c.first.min.x << ' ' << c.second.min.x << ' ' << c.order;
    }
    C_member a("a");
    C_geometric *element = &a;
    C_geometric *none = nullptr;
    // A null entry compares as equal instead of being dereferenced.
    EXPECT_EQ(compareContourNesting(&element, &none), 0);
}

TEST_F(GroupTest, CountsIncludeNestedElements)
{
    C_group group;
    add(group, "A");
    C_group *nested = addGroup(group, new C_group);
    add(*nested, "B");
    add(*nested, "C");
    addGroup(*nested, new C_group);
    // The six are three leaves and three groups, counting the outer group and the empty one. The
    // layer counts take in only the leaves, which is why they answer 3.
    EXPECT_EQ(group.countElements(), 6);
    EXPECT_EQ(group.liesOnLayer(0), 3);
    EXPECT_EQ(group.liesOnLayer(1), 0);
    // The braces set all counters to zero, which the call needs since it adds up. The total of 3
    // then shows that no other layer received anything.
    C_layer_counts counts{};
    group.countOnLayers(counts);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 3);
}

TEST_F(GroupTest, EditableOnlyWhenEveryMemberIs)
{
    C_group group;
    add(group, "A");
    C_group *nested = addGroup(group, new C_group);
    C_member *inner = add(*nested, "B");
    EXPECT_TRUE(group.isOnEditableLayer());
    // One locked leaf two levels down is enough to turn the answer of the outer group.
    inner->editable = false;
    EXPECT_FALSE(group.isOnEditableLayer());
}

TEST_F(GroupTest, SignificantPointAndDistancesComeFromTheMembers)
{
    const double inf = std::numeric_limits<double>::infinity();
    C_group group;
    add(group, "A")->significant = C_point(1, 2);
    add(group, "B")->significant = C_point(3, 4);
    C_point p;
    group.significantPoint(p);
    // Both members offer a point, and the answer is that of B, which was added last.
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    EXPECT_EQ(group.distance2(C_point(0, 0)), inf) << "members without geometry are far away";
}

TEST_F(GroupTest, DrawingSkipsUndrawableMembersAndDrawingByPenAlsoAuxiliaryOnes)
{
    settings().setShowAuxiliary(1);
    C_group group;
    C_member *plain = add(group, "P");
    C_member *hidden = add(group, "H");
    hidden->clearVisible();
    // The default flags reach an element when it is created, so they are changed only after P and
    // H exist and apply to X alone.
    settings().setDefaultElementFlags(0x1b);
    C_member *auxiliary = add(group, "X");

    C_recording_display display;
    group.draw(&display, 0);
    group.drawPen(&display, 0, 3);
    // P shows both passes: one plain draw, then the pen call followed by another draw. X gets a
    // single plain draw over both passes and no pen call, and H gets nothing.
    EXPECT_EQ(plain->calls, (std::vector<std::string>{"draw 0", "drawPen 0 3", "draw 0"}));
    EXPECT_TRUE(hidden->calls.empty());
    EXPECT_EQ(auxiliary->calls, std::vector<std::string>{"draw 0"});
}

// Intersections.

TEST_F(GroupTest, OnlyMembersNearTheOtherElementsBoxAreIntersected)
{
    C_group group;
    // The other element's box begins at x = 10 and y = 0. N ends 3.8 before it and B ends 3.8
    // below it, and both are asked; F ends 4.0 before it and is skipped.
    C_member *near = add(group, "N", C_box(0, 0, 6.2, 1));
    C_member *far = add(group, "F", C_box(0, 0, 6.0, 1));
    C_member *below = add(group, "B", C_box(10, -4.0, 11, -3.8));
    C_member other("O", 11, C_box(10, 0, 11, 1));
    C_point_list hits, misses;

    int hitCount = 5, missCount = 0;
    group.intersectWith(&other, hits, misses, hitCount, missCount);
    EXPECT_EQ(near->calls.size(), 1u);
    EXPECT_TRUE(far->calls.empty());
    EXPECT_EQ(below->calls.size(), 1u);
    // The counters are added to and not reset: two members with one hit and two misses each turn 5
    // into 7 and 0 into 4.
    EXPECT_EQ(hitCount, 7);
    EXPECT_EQ(missCount, 4);

    // The second entry point applies the same box test, so N and B are asked again and F still is
    // not.
    group.intersectMembers(&other, hits, misses, hitCount, missCount);
    EXPECT_EQ(hitCount, 9);
    EXPECT_TRUE(far->calls.empty());
}

// Debug dump.

TEST_F(GroupTest, TheDumpFramesTheMembersWithTheAddressAndTheCount)
{
    C_group group;
    add(group, "A");
    C_group *nested = addGroup(group, new C_group);

    char outer[32], inner[32];
    // Addresses differ from run to run, so the expected text is built from the objects themselves,
    // in upper-case hexadecimal without a prefix.
    std::snprintf(outer, sizeof outer, "%" PRIXPTR, reinterpret_cast<uintptr_t>(&group));
    std::snprintf(inner, sizeof inner, "%" PRIXPTR, reinterpret_cast<uintptr_t>(nested));
    const std::string dashes(27, '-');
    testing::internal::CaptureStdout();
    group.print();
    // The count includes the group: 3 for itself, A and the nested group, and 1 for the empty
    // nested one. The nested dump stands complete between the outer head and the outer end line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nI am a CGROUP (ADDR=" + std::string(outer) + ")\n  3Items\n" + dashes + "\n" +
                  "\nI am a CGROUP (ADDR=" + inner + ")\n  1Items\n" + dashes + "\n" +
                  "-----end of CGROUP (" + inner + ")-----\n" + "-----end of CGROUP (" + outer +
                  ")-----\n");
}

TEST_F(GroupTest, TheDumpOfAGroupWithOneLineCountsTwoItems)
{
    C_group group;
    add(group, "A");
    testing::internal::CaptureStdout();
    group.print();
    const std::string dump = testing::internal::GetCapturedStdout();
    // Starting rfind at position 0 tests for a prefix only. The address is left out of both
    // patterns, so they hold for whatever address the group has.
    EXPECT_EQ(dump.rfind("\nI am a CGROUP (ADDR=", 0), 0u);
    EXPECT_NE(dump.find(")\n  2Items\n---------------------------\n-----end of CGROUP ("),
              std::string::npos);
}

} // namespace
