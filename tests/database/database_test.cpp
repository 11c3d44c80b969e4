/*
 * Checks the store that owns a drawing's tree of elements and groups. Elements enter through the
 * hot group and are noted in a ring of recent insertions; erasing moves them into a second ring,
 * which owns them until they are restored, purged or pushed out by newer ones. A selection list
 * and a reference list point into the same elements, so many tests destroy or erase something and
 * then look for pointers left behind. The fixture installs a new store and a recording display for
 * each test. Results are read from the group members, a journal of draw calls and a static list of
 * destroyed labels.
 */
#include "database/database.h"

#include "database/group.h"
#include "database/plane.h"
#include "devices/surface_state.h"
#include "foundation/streams.h"
#include "settings/palette.h"
#include "settings/settings.h"
#include "support/element_doubles.h"
#include "support/error_trap.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// A test element that can be marked in the selection list, lies on a chosen layer and notes
// its destruction.
class C_listed : public C_test_element
{
public:
    using C_test_element::C_test_element;
    // Writes the label to a list outside the element, so that a test can still read it when the
    // element and even the store are gone.
    ~C_listed() override { destroyed().push_back(label); }

    // One list for all elements, living as long as the program. SetUp clears it, otherwise labels
    // from an earlier test would be counted.
    static std::vector<std::string> &destroyed()
    {
        static std::vector<std::string> labels;
        return labels;
    }

    bool marked = false;
    int layer = 0;

    void putInList() override { marked = true; }
    void putOutList() override { marked = false; }
    bool isInList() override { return marked; }
    // Compares the full layer number with a plain field, so a test can place an element on a layer
    // without attributes or settings.
    bool isOnLayer(int onLayer) override { return onLayer == layer; }
};

// A dimension as the store sees it: type 7 with its record.
class C_listed_dimension : public C_listed
{
public:
    C_listed_dimension(const std::string &label, int8_t nc) : C_listed(label, 7)
    {
        record.nc = nc;
    }
    // Points into the element itself and is valid for as long as the element lives.
    void *getDataPoi() override { return &record; }

    C_dim_record record;
};

class StoreTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        // The base class comes first, because writing the message table below needs the temporary
        // installation.
        TempInstallation::SetUp();
        // Message number, tab and text. The tests later expect exactly these texts from the shell,
        // so they check the number that was asked for.
        writeLib("messages_qt", "658\tgesperrt\n1311\tGruppen zu\n");
        C_test_element::journal().clear();
        C_listed::destroyed().clear();
        // A plain pointer, because several tests delete the store themselves to watch what its
        // destructor does.
        db = new C_database;
        setCurrentDatabase(db);
        setMainDisplay(&display);
    }
    void TearDown() override
    {
        // Deleting nullptr does nothing, so a test that deleted the store must set db to nullptr.
        // The store goes before the main display is taken away and before the installation is torn
        // down.
        delete db;
        setMainDisplay(nullptr);
        TempInstallation::TearDown();
    }

    // A new element added to the hot group.
    C_listed *added(const std::string &label, int typeCode = 11,
                    const C_box &box = C_box(0, 0, 1, 1))
    {
        // The code type 7 needs an element with a dimension record, since the store reads one from
        // elements of that type. Its box argument is not used then.
        auto *element = typeCode == 7 ? new C_listed_dimension(label, 0)
                                      : new C_listed(label, typeCode, box);
        db->add(element);
        return element;
    }

    // A new group linked into the given group.
    static C_group *groupIn(C_group *parent)
    {
        auto *group = new C_group;
        group->link(parent);
        return group;
    }

    // Labels in the order of the group. A member that is not a test element, such as a nested
    // group, appears as "?".
    static std::vector<std::string> members(C_group *group)
    {
        std::vector<std::string> labels;
        C_group_iterator walk(group);
        while (C_geometric *member = walk.next())
            labels.push_back(C_test_element::labelOf(member));
        return labels;
    }

    // The selection in list order, with "?" for groups as in members().
    std::vector<std::string> listed()
    {
        std::vector<std::string> labels;
        C_tlist_iterator<C_geometric> walk(db->getTmpList());
        while (C_geometric *element = walk.next())
            labels.push_back(C_test_element::labelOf(element));
        return labels;
    }

    // The journal entries of draw calls, in order.
    static std::vector<std::string> draws()
    {
        std::vector<std::string> result;
        // The blank in ":draw " keeps the ":drawPen" entries out. An entry ends with the mode: 0
        // for drawing, 1 for drawing erased.
        for (const std::string &entry : C_test_element::journal())
            if (entry.find(":draw ") != std::string::npos)
                result.push_back(entry);
        return result;
    }

    C_database *db = nullptr;
    C_recording_display display;
};

TEST_F(StoreTest, NewStoreIsEmpty)
{
    C_listed copy("copy");
    setPlacementCopy(&copy);
    // Building a second store is enough to drop the placement copy set before.
    C_database other;
    EXPECT_EQ(placementCopy(), nullptr);
    // The root group counts itself, so an empty store has 1 element, and the other counts in these
    // tests are one higher than the elements added.
    EXPECT_EQ(db->countElements(), 1);
    EXPECT_EQ(db->getHotGroup(), db->getRootGroup());
    EXPECT_FALSE(db->isModified());
    EXPECT_FALSE(db->isChangedSinceAutosave());
    EXPECT_TRUE(db->getTmpList().isEmpty());
}

TEST_F(StoreTest, DestroyedCurrentStoreUninstallsItself)
{
    delete db;
    // Keeps TearDown from deleting the store a second time.
    db = nullptr;
    EXPECT_EQ(currentDatabase(), nullptr);
    EXPECT_EQ(currentStore(), nullptr);
}

TEST_F(StoreTest, AddUsesRecentSlotsFromOneAndWraps)
{
    std::vector<C_listed *> elements;
    std::vector<int> slots;
    // The ring has 30 slots and starts at 1: the 29th element gets slot 29, the 30th slot 0, and
    // the 31st slot 1 again, where it replaces e1.
    for (int i = 1; i <= 31; ++i) {
        auto *element = new C_listed("e" + std::to_string(i));
        slots.push_back(db->add(element));
        elements.push_back(element);
    }
    EXPECT_EQ(slots[0], 1);
    EXPECT_EQ(slots[28], 29);
    EXPECT_EQ(slots[29], 0);
    EXPECT_EQ(slots[30], 1);
    EXPECT_TRUE(db->isModified());
    EXPECT_TRUE(db->isChangedSinceAutosave());
    EXPECT_EQ(db->countElements(), 32);

    // Undo takes the newest first; e1 was pushed out of the ring and stays.
    db->undoLastInsert();
    EXPECT_FALSE(elements[30]->isLinked());
    EXPECT_TRUE(db->isErased(elements[30]));
    EXPECT_TRUE(elements[29]->isLinked());
    // The ring still holds the 29 elements e30 down to e2, so the last of these 30 calls finds
    // nothing. What remains is the root group and e1.
    for (int i = 0; i < 30; ++i)
        db->undoLastInsert();
    EXPECT_TRUE(elements[0]->isLinked());
    EXPECT_FALSE(elements[1]->isLinked());
    EXPECT_EQ(db->countElements(), 2);
}

TEST_F(StoreTest, UndoTakesTheElementOutOfTheSelectionAndDrawsItErased)
{
    C_listed *a = added("a");
    db->addToTmpList(a);
    // Adding to the selection draws the element as well; clearing the journal leaves just the draw
    // calls of the undo.
    C_test_element::journal().clear();
    db->undoLastInsert();
    EXPECT_TRUE(db->getTmpList().isEmpty());
    EXPECT_FALSE(a->marked);
    EXPECT_EQ(draws(), std::vector<std::string>{"a:draw 1"});
    EXPECT_TRUE(db->isErased(a));
}

TEST_F(StoreTest, UndoAndRestoreOnEmptyRingsDoNothing)
{
    db->undoLastInsert();
    db->restoreLastErased();
    EXPECT_EQ(db->countElements(), 1);
    EXPECT_FALSE(db->isModified());
    EXPECT_TRUE(display.lines.empty());
    // A null pointer is a valid question and is answered with false, even though empty slots
    // exist.
    EXPECT_FALSE(db->isErased(nullptr));
}

TEST_F(StoreTest, ErasedRingOwnsItsElementsAndDeletesTheOnePushedOut)
{
    std::vector<C_listed *> elements;
    for (int i = 1; i <= 31; ++i)
        elements.push_back(added("e" + std::to_string(i)));
    // The ring holds 30, so erasing the 31st pushes out e1, the oldest, which is deleted at that
    // moment.
    for (C_listed *element : elements)
        db->erase(element);
    EXPECT_EQ(C_listed::destroyed(), std::vector<std::string>{"e1"});
    EXPECT_EQ(db->countElements(), 1);

    db->restoreLastErased();
    EXPECT_EQ(members(db->getRootGroup()), std::vector<std::string>{"e31"});
    EXPECT_FALSE(db->isErased(elements[30]));

    // The store deletes what the ring still holds, newest first, and then the tree.
    delete db;
    db = nullptr;
    // e1 went earlier, e30 down to e2 are the 29 still in the ring, and e31, restored into the
    // tree, goes last: 1 + 29 + 1 = 31.
    ASSERT_EQ(C_listed::destroyed().size(), 31u);
    EXPECT_EQ(C_listed::destroyed()[1], "e30");
    EXPECT_EQ(C_listed::destroyed()[29], "e2");
    EXPECT_EQ(C_listed::destroyed()[30], "e31");
}

TEST_F(StoreTest, ChainedBaselineAndDrivingDimensionsAreErasedForGood)
{
    struct Case
    {
        int8_t nc;
        bool restorable;
    } const cases[] = {{0x00, true}, {0x01, true}, {0x02, false}, {0x04, false}, {0x40, false}};
    for (const Case &c : cases) {
        const std::string label = "nc" + std::to_string(c.nc);
        auto *dimension = new C_listed_dimension(label, c.nc);
        db->add(dimension);
        db->erase(dimension);
        EXPECT_EQ(db->isErased(dimension), c.restorable) << label;
        // For a dimension erased for good this must find nothing, so the root group stays empty.
        db->restoreLastErased();
        EXPECT_EQ(members(db->getRootGroup()),
                  c.restorable ? std::vector<std::string>{label} : std::vector<std::string>{})
            << label;
        // A restored dimension goes back into the ring, so that the purge ends its life too and
        // both kinds leave exactly one destroyed label.
        if (c.restorable)
            db->erase(dimension);
        db->purgeErased();
        EXPECT_EQ(C_listed::destroyed(), std::vector<std::string>{label});
        C_listed::destroyed().clear();
    }
}

TEST_F(StoreTest, PurgeErasedDeletesNewestFirst)
{
    C_listed *a = added("a");
    C_listed *b = added("b");
    db->erase(a);
    db->erase(b);
    db->purgeErased();
    EXPECT_EQ(C_listed::destroyed(), (std::vector<std::string>{"b", "a"}));
    // After the purge the ring is empty, and restoring must not bring back a deleted element.
    db->restoreLastErased();
    EXPECT_EQ(db->countElements(), 1);
}

TEST_F(StoreTest, RestoreGoesBackIntoItsGroupOrIntoTheRoot)
{
    C_group *kept = groupIn(db->getRootGroup());
    C_group *doomed = groupIn(db->getRootGroup());
    auto *a = new C_listed("a");
    auto *b = new C_listed("b");
    // Linked directly rather than through add(), so neither element is in the ring of recent
    // insertions until it is restored.
    a->link(kept);
    b->link(doomed);
    db->erase(a);
    db->erase(b);
    // b was erased before, so it is no longer a member and survives the end of its group.
    db->deleteGroup(doomed);

    // The newest erasure comes back first, so this is b. Its group is gone, and the root group
    // takes it in.
    db->restoreLastErased();
    EXPECT_EQ(b->getGroup(), db->getRootGroup());
    db->restoreLastErased();
    EXPECT_EQ(a->getGroup(), kept);
    EXPECT_EQ(members(kept), std::vector<std::string>{"a"});
    // Both are drawn on the main display and are the newest insertions again.
    EXPECT_EQ(draws(), (std::vector<std::string>{"b:draw 0", "a:draw 0"}));
    db->undoLastInsert();
    EXPECT_FALSE(a->isLinked());
}

// The old group dies and a new one is built in its memory, as an allocator may do: the
// restored element must not take the new group for its old one.
TEST_F(StoreTest, RestoreNeverMistakesANewGroupForTheDeadOne)
{
    // A buffer of the right size and alignment guarantees that the second group gets the address
    // of the first, which the heap would not.
    alignas(C_group) unsigned char memory[sizeof(C_group)];
    auto *old = ::new (memory) C_group;
    old->link(db->getRootGroup());
    auto *a = new C_listed("a");
    a->link(old);
    db->erase(a);
    // Unlinked before its destructor runs by hand, otherwise the root group would keep a member
    // that no longer exists.
    old->unlink();
    old->~C_group();
    auto *reused = ::new (memory) C_group;
    reused->link(db->getRootGroup());

    db->restoreLastErased();
    EXPECT_EQ(a->getGroup(), db->getRootGroup());
    EXPECT_TRUE(reused->isEmpty());
    // Taken out of the tree before the test ends: the buffer is not heap memory, so the store must
    // not delete this group.
    reused->unlink();
    reused->~C_group();
}

TEST_F(StoreTest, RestoreGivesTheAttachedElementBackToTheReferenceList)
{
    C_listed *a = added("a");
    auto *attached = new C_listed("att");
    // The holder takes ownership; the plain pointer is kept only to look for the element later.
    a->setAttached(std::unique_ptr<C_geometric>(attached));
    db->addReferencedElement(attached);
    db->erase(a);
    db->restoreLastErased();
    int listed = 0;
    // Adds 1 for each slot that holds the element, so a total of 1 means that it is neither lost
    // nor listed twice.
    for (int i = 0; i < db->getReferenceList().count(); ++i)
        listed += db->getReferenceList()[i] == attached;
    EXPECT_EQ(listed, 1);
}

TEST_F(StoreTest, RemoveClearsTheAttachedElementFromTheReferenceList)
{
    C_listed *a = added("a");
    auto *attached = new C_listed("att");
    a->setAttached(std::unique_ptr<C_geometric>(attached));
    // The answer is a number counted from 1, with 0 for a null pointer. The slot index is
    // therefore one less.
    EXPECT_EQ(db->addReferencedElement(nullptr), 0);
    EXPECT_EQ(db->addReferencedElement(attached), 1);
    EXPECT_EQ(db->addReferencedElement(a), 2);

    db->remove(a);
    // The slot is set to null and not closed up, so a keeps index 1 and the number 2 it was given
    // stays valid.
    EXPECT_EQ(db->getReferenceList().count(), 2);
    EXPECT_EQ(db->getReferenceList()[0], nullptr);
    EXPECT_EQ(db->getReferenceList()[1], a);
    EXPECT_FALSE(a->isLinked());
    EXPECT_FALSE(db->isErased(a));
    // Removed from the recent ring: undo finds nothing.
    db->undoLastInsert();
    EXPECT_FALSE(db->isErased(a));
    // remove() does not put the element into the erased ring, so the caller owns it from then on
    // and has to delete it.
    delete a;
}

// A destroyed element leaves the selection and the ring of recent insertions; an erased one
// leaves the selection too, unmarked.
TEST_F(StoreTest, DestroyedAndErasedElementsLeaveNoPointerBehind)
{
    C_listed *a = added("a");
    C_listed *b = added("b");
    db->addToTmpList(a);
    db->addToTmpList(b);
    // Deleted without telling the store, so the store has to learn of it through the destruction
    // of the element itself.
    a->unlink();
    delete a;
    EXPECT_EQ(listed(), std::vector<std::string>{"b"});
    db->erase(b);
    EXPECT_TRUE(db->getTmpList().isEmpty());
    EXPECT_FALSE(b->marked);
    // Neither element may be found here: a is destroyed, and b already lies in the erased ring.
    db->undoLastInsert();
    EXPECT_EQ(db->countElements(), 1);
}

// An attached element dies with the element holding it, here a member of a destroyed group;
// the reference list must not keep it, or the next save writes freed memory.
TEST_F(StoreTest, AttachedElementsDyingWithTheirGroupLeaveTheReferenceList)
{
    struct Case
    {
        const char *name;
        // Takes the store as an argument because a lambda that becomes a plain function pointer
        // cannot capture anything.
        void (*destroy)(C_database &, C_group *);
    };
    const Case cases[] = {
        {"erased and purged",
         [](C_database &db, C_group *group) {
             db.erase(group);
             db.purgeErased();
         }},
        {"pushed out of the erased ring",
         [](C_database &db, C_group *group) {
             db.erase(group);
             // As many fillers as the ring has slots, each added and erased, push the group out of
             // the erased ring.
             for (int i = 0; i < C_database::ringSize; ++i) {
                 auto *filler = new C_listed("filler");
                 db.add(filler);
                 db.erase(filler);
             }
         }},
        {"deleted group", [](C_database &db, C_group *group) { db.deleteGroup(group); }},
    };
    settings().setOutputMode(T_output_mode::drawing);
    for (const Case &c : cases) {
        C_group *group = groupIn(db->getRootGroup());
        auto *holder = new C_listed("holder");
        // Without the display flag deleteGroup destroys the holder. With it the holder would move
        // to the parent group, and its attached element would live on.
        holder->setDisplayFlag(false);
        holder->link(group);
        auto *attached = new C_listed("attached");
        holder->setAttached(std::unique_ptr<C_geometric>(attached));
        db->addReferencedElement(attached);
        C_listed::destroyed().clear();

        c.destroy(*db, group);
        // Makes sure that the attached element really died in this way; otherwise a null slot
        // below would prove nothing.
        EXPECT_NE(std::find(C_listed::destroyed().begin(), C_listed::destroyed().end(),
                            "attached"),
                  C_listed::destroyed().end())
            << c.name;
        for (int i = 0; i < db->getReferenceList().count(); ++i)
            EXPECT_EQ(db->getReferenceList()[i], nullptr) << c.name;
        int status = 0;
        C_outstream out((root / "saved").c_str(), status);
        // Writing the drawing walks the reference list, so it must succeed with the null slots in
        // place.
        EXPECT_EQ(db->store(out), 1) << c.name;
    }
}

// Members with the display flag move to the parent of the deleted group; the others are
// deleted, and the store forgets them.
TEST_F(StoreTest, DeleteGroupForgetsItsMembersAndMovesTheHotGroupUp)
{
    C_group *outer = groupIn(db->getRootGroup());
    C_group *inner = groupIn(outer);
    inner->setDisplayFlag(false);
    // added() puts elements into the hot group, so the test switches it to place gone in inner and
    // kept in outer. The last switch, back to inner, puts the hot group below the one to be
    // deleted.
    db->group_hot(inner);
    C_listed *gone = added("gone");
    gone->setDisplayFlag(false);
    db->group_hot(outer);
    C_listed *kept = added("kept");
    db->group_hot(inner);
    db->addToTmpList(gone);
    db->addToTmpList(kept);
    // The group is selected itself, so its own entry must leave the list too, not just those of
    // its members.
    db->addToTmpList(outer);

    db->deleteGroup(outer);
    EXPECT_EQ(db->getHotGroup(), db->getRootGroup());
    EXPECT_EQ(C_listed::destroyed(), std::vector<std::string>{"gone"});
    EXPECT_EQ(listed(), std::vector<std::string>{"kept"});
    EXPECT_EQ(members(db->getRootGroup()), std::vector<std::string>{"kept"});
    // Finds kept, which moved to the root group and is still a recent insertion. The second undo
    // finds nothing, since gone was forgotten when it was deleted.
    db->undoLastInsert();
    EXPECT_TRUE(db->isErased(kept));
    db->undoLastInsert();
    EXPECT_EQ(db->countElements(), 1);

    // The root group cannot be deleted; the call changes nothing.
    db->deleteGroup(db->getRootGroup());
    EXPECT_EQ(db->countElements(), 1);
}

TEST_F(StoreTest, DeletingTheHotGroupMakesItsParentHot)
{
    C_group *outer = groupIn(db->getRootGroup());
    C_group *inner = groupIn(outer);
    db->group_hot(inner);
    db->deleteGroup(inner);
    EXPECT_EQ(db->getHotGroup(), outer);
    db->hotGroupUp();
    EXPECT_EQ(db->getHotGroup(), db->getRootGroup());
    // At the root group there is no parent to go to, and the hot group stays where it is.
    db->hotGroupUp();
    EXPECT_EQ(db->getHotGroup(), db->getRootGroup());
}

TEST_F(StoreTest, ErasingAGroupAroundTheHotGroupMovesItOut)
{
    C_group *outer = groupIn(db->getRootGroup());
    C_group *inner = groupIn(outer);
    db->group_hot(inner);
    db->erase(outer);
    // After the purge both groups are deleted. A hot group left on inner would make the next add()
    // use freed memory.
    db->purgeErased();
    EXPECT_EQ(db->getHotGroup(), db->getRootGroup());
    added("a");
    EXPECT_EQ(db->countElements(), 2);
}

// A group may be destroyed outside the store's own operations, as by a group transform that
// replaces the members by copies: new elements then go into the root group.
TEST_F(StoreTest, DestroyingTheHotGroupOrOneAroundItMakesTheRootHot)
{
    C_group *outer = groupIn(db->getRootGroup());
    // Makes a group inside outer hot, so the store has to notice the end of a group that lies
    // below the one deleted.
    db->group_hot(groupIn(outer));
    outer->unlink();
    delete outer;
    EXPECT_EQ(db->getHotGroup(), db->getRootGroup());
    added("a");
    EXPECT_EQ(members(db->getRootGroup()), std::vector<std::string>{"a"});
}

TEST_F(StoreTest, UnlinkedGroupCannotBecomeHot)
{
    C_group loose;
    // A group needs a parent to become hot. The root group has none and is refused in the same
    // way; resetHotGroup is the way back to it.
    EXPECT_INTERNAL_ERROR(db->group_hot(&loose), "C_database.group_hot(C_group*): ", 19);
    EXPECT_INTERNAL_ERROR(db->group_hot(db->getRootGroup()), "C_database.group_hot(C_group*): ",
                          19);
}

TEST_F(StoreTest, ResetHotGroupRedrawsOnlyWithMarkingOutsideTheHotGroup)
{
    C_group *group = groupIn(db->getRootGroup());
    added("a");
    for (int16_t marking : {0, 1}) {
        settings().setMarkOutsideHotGroup(marking);
        db->group_hot(group);
        // Leaves just what resetHotGroup itself sends to the display.
        display.lines.clear();
        db->resetHotGroup();
        EXPECT_EQ(db->getHotGroup(), db->getRootGroup());
        EXPECT_EQ(display.lines.empty(), marking == 0) << marking;
    }
}

TEST_F(StoreTest, RedrawAllDrawsTheHotGroupLast)
{
    added("a");
    C_group *hot = groupIn(db->getRootGroup());
    db->group_hot(hot);
    added("h");
    db->resetHotGroup();
    added("hidden")->clearVisible();
    added("d");
    // The hot group stands between a and d in the tree, so drawing in tree order would give a, h,
    // d. The expected a, d, h shows that it was held back to the end.
    db->group_hot(hot);
    C_test_element::journal().clear();
    display.lines.clear();

    db->redrawAll(&display);
    EXPECT_EQ(draws(), (std::vector<std::string>{"a:draw 0", "d:draw 0", "h:draw 0"}));
    EXPECT_EQ(display.lines.back(), "repaint");

    C_test_element::journal().clear();
    db->redrawHotGroup(&display);
    EXPECT_EQ(draws(), std::vector<std::string>{"h:draw 0"});

    C_test_element::journal().clear();
    // A null display is accepted and nothing is drawn.
    db->redrawAll(nullptr);
    EXPECT_TRUE(draws().empty());
}

TEST_F(StoreTest, RedrawsFillAreasEvenWhileAPreviewShowsItsEchoAndKeepTheEcho)
{
    auto *plane = new C_plane;
    (new C_listed("member"))->link(plane);
    db->add(plane);
    const auto fills = [&] {
        return std::count_if(display.lines.begin(), display.lines.end(), [](const std::string &l) {
            return l.rfind("fillPolygon", 0) == 0;
        });
    };
    // First the plane is drawn directly under each echo mode and fills nothing. Then the same
    // plane is drawn through the store's redraws, which must fill it once and leave the echo mode
    // as they found it.
    for (short echo : {1, 2}) {
        surfaceState().echoMode = echo;
        display.lines.clear();
        plane->draw(&display, 0);
        EXPECT_EQ(fills(), 0) << echo;
        display.lines.clear();
        db->redrawAll(&display);
        EXPECT_EQ(fills(), 1) << echo;
        display.lines.clear();
        db->redrawRegion(&display, C_box(-100, -100, 100, 100));
        EXPECT_EQ(fills(), 1) << echo;
        EXPECT_EQ(surfaceState().echoMode, echo);
    }
}

TEST_F(StoreTest, RedrawRegionDrawsOnlyWhatMeetsTheRegion)
{
    added("near", 11, C_box(0, 0, 1, 1));
    added("far", 11, C_box(50, 50, 51, 51));
    C_group *group = groupIn(db->getRootGroup());
    // The box of out meets the region in y but not in x, and that of hotOut further down in x but
    // not in y, so a test of one axis alone would draw too much.
    for (auto [label, box] : {std::pair{"in", C_box(1, 1, 2, 2)}, {"out", C_box(40, 0, 41, 1)}}) {
        auto *member = new C_listed(label, 11, box);
        member->link(group);
    }
    // A group inside a group is opened rather than drawn whole.
    C_group *nested = groupIn(group);
    for (auto [label, box] : {std::pair{"deepIn", C_box(1, 2, 2, 3)}, {"deepOut", C_box(60, 60, 61, 61)}})
        (new C_listed(label, 11, box))->link(nested);
    C_group *hot = groupIn(db->getRootGroup());
    db->group_hot(hot);
    added("hotIn", 11, C_box(2, 0, 3, 1));
    added("hotOut", 11, C_box(2, 40, 3, 41));
    C_test_element::journal().clear();

    // near, in and deepIn come in tree order, and the member of the hot group comes last, as in a
    // full redraw.
    db->redrawRegion(&display, C_box(-1, -1, 5, 5));
    EXPECT_EQ(draws(), (std::vector<std::string>{"near:draw 0", "in:draw 0", "deepIn:draw 0",
                                                 "hotIn:draw 0"}));
    EXPECT_EQ(display.lines.back(), "repaint");
}

TEST_F(StoreTest, SelectionListMarksOnceAndClears)
{
    C_listed *a = added("a");
    C_listed *b = added("b");
    db->addToTmpList(a);
    // Adding a selected element again is ignored: the list keeps one entry, and a is drawn once.
    db->addToTmpList(a);
    db->addToTmpList(b);
    EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(a->marked);
    EXPECT_EQ(draws(), (std::vector<std::string>{"a:draw 0", "b:draw 0"}));

    // Takes the mark from b behind the store's back: clearing redraws only what was still marked,
    // so b is not drawn.
    b->marked = false;
    C_test_element::journal().clear();
    display.lines.clear();
    db->clearTmpList();
    EXPECT_TRUE(db->getTmpList().isEmpty());
    EXPECT_FALSE(a->marked);
    EXPECT_EQ(draws(), std::vector<std::string>{"a:draw 0"});
    EXPECT_EQ(display.lines.back(), "repaint");

    db->addToTmpList(a);
    db->addToTmpList(b);
    C_element_list gone;
    gone.append(b);
    // The same element twice in the list of those to remove must do no harm; b leaves the
    // selection once.
    gone.append(b);
    db->removeFromTmpList(gone);
    gone.clear();
    EXPECT_EQ(listed(), std::vector<std::string>{"a"});
}

TEST_F(StoreTest, GroupTmpListMakesANewGroupInTheHotGroup)
{
    C_listed *a = added("a");
    C_listed *b = added("b");
    added("c");
    db->addToTmpList(a);
    db->addToTmpList(b);
    db->groupTmpList();
    EXPECT_TRUE(db->getTmpList().isEmpty());
    EXPECT_FALSE(a->marked);
    EXPECT_EQ(a->getGroup(), b->getGroup());
    EXPECT_EQ(a->getGroup()->getGroup(), db->getRootGroup());
    EXPECT_EQ(members(db->getRootGroup()), (std::vector<std::string>{"c", "?"}));
    // The root group, the new group and the three elements: 1 + 1 + 3 = 5.
    EXPECT_EQ(db->countElements(), 5);
    // The new group is the newest insertion.
    db->undoLastInsert();
    EXPECT_EQ(members(db->getRootGroup()), std::vector<std::string>{"c"});
}

// A straight curve piece, as the chain ordering reads it.
class C_segment : public C_listed
{
public:
    C_line_geometry geometry;

    C_segment(const std::string &label, C_point p1, C_point p2)
        : C_listed(label, 11, C_box(p1, p2)), geometry(p1, p2)
    {
    }

    void *getDataPoi() override { return &geometry; }
    // Swaps the ends without moving the line, so p1 tells a test in which direction the chain runs
    // through the piece.
    void reverse() override { std::swap(geometry.p1, geometry.p2); }
    using C_geometric::getOppositePoint;
    // Answers whether p is one of the two ends. The limit is a squared distance, so 1e-6 means
    // 0.001 in length. The using line keeps the other overloads of the base class reachable, which
    // this override would hide.
    bool getOppositePoint(const C_point &p) override
    {
        return p.squaredDistance(geometry.p1) < 1e-6 || p.squaredDistance(geometry.p2) < 1e-6;
    }
};

TEST_F(StoreTest, MakeGroupFromTmpListMakesTheSelectionOneChainInANewSelectedGroup)
{
    // An element in a group with this name must not be moved into the chain, although s starts at
    // (10, 0), where a ends and b has an end too.
    C_group *stored = groupIn(db->getRootGroup());
    stored->setName("3D_GROUP_STORED");
    auto *s = new C_segment("s", C_point(10, 0), C_point(20, 0));
    s->link(stored);
    auto *a = new C_segment("a", C_point(0, 0), C_point(10, 0));
    auto *c = new C_segment("c", C_point(0, 10), C_point(10, 10));
    auto *b = new C_segment("b", C_point(10, 10), C_point(10, 0));
    for (C_segment *segment : {a, c, b})
        db->add(segment);
    added("other");
    // Selected out of chain order. From a, which ends at (10, 0), the chain goes through b and
    // then c, and both have to be turned round to start where the piece before them ends.
    for (C_segment *segment : {a, s, c, b})
        db->addToTmpList(segment);

    db->makeGroupFromTmpList();
    C_group *group = a->getGroup();
    EXPECT_EQ(group->getName(), "3D_GROUP");
    EXPECT_EQ(group->getGroup(), db->getRootGroup());
    EXPECT_EQ(members(group), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(b->geometry.p1, C_point(10, 0));
    EXPECT_EQ(c->geometry.p1, C_point(10, 10));
    // The stored element stays in its group and leaves the selection; the group is selected.
    EXPECT_EQ(members(stored), std::vector<std::string>{"s"});
    EXPECT_FALSE(s->marked);
    // The pieces are marked but not listed themselves; the one entry is the group, printed as "?".
    // Clearing the list then unmarks the members through it.
    EXPECT_EQ(listed(), std::vector<std::string>{"?"});
    EXPECT_TRUE(a->marked && b->marked && c->marked);
    EXPECT_EQ(draws().back(), "c:draw 0");
    db->clearTmpList();
    EXPECT_FALSE(a->marked);
    // The group is the newest insertion.
    db->undoLastInsert();
    EXPECT_FALSE(group->isLinked());
}

TEST_F(StoreTest, MakeGroupFromTmpListLeavesASelectionWithoutCurvesAsItIs)
{
    // With nothing selected no group is made, so only the root group is counted.
    db->makeGroupFromTmpList();
    EXPECT_EQ(db->countElements(), 1);

    auto *a = new C_segment("a", C_point(0, 0), C_point(10, 0));
    db->add(a);
    // One element of type 14 among the selection is enough to stop the grouping; the line next to
    // it is not grouped either.
    C_listed *text = added("text", 14);
    db->addToTmpList(a);
    db->addToTmpList(text);
    db->makeGroupFromTmpList();
    EXPECT_EQ(listed(), (std::vector<std::string>{"a", "text"}));
    EXPECT_EQ(members(db->getRootGroup()), (std::vector<std::string>{"a", "text"}));
    EXPECT_TRUE(a->marked && text->marked);
}

TEST_F(StoreTest, MoveTmpListToRootNeedsOpenGroups)
{
    C_scripted_shell shell;
    db->setGroupsClosed();
    db->moveTmpListToRoot();
    // With closed groups the store shows message 1311 in its long form. Once the groups are open
    // the same call adds no message, even with an empty selection.
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], "Gruppen zu");
    EXPECT_TRUE(shell.longForms[0]);
    db->setGroupsOpen();
    db->moveTmpListToRoot();
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(StoreTest, EraseTmpListTakesFilletsFirstAndReportsLockedElementsOnce)
{
    C_scripted_shell shell;
    C_listed *line = added("line");
    C_listed *fillet = added("fillet", 26);
    C_listed *lockedA = added("lockedA");
    C_listed *lockedB = added("lockedB");
    lockedA->editable = false;
    lockedB->editable = false;
    // The fillet, type 26, is selected after the line but erased before it.
    for (C_listed *element : {line, fillet, lockedA, lockedB})
        db->addToTmpList(element);
    C_test_element::journal().clear();

    // The locked elements are drawn again as the list lets go of them, and once more as what
    // lies where the erased ones were.
    db->eraseTmpList(&display);
    EXPECT_EQ(draws(), (std::vector<std::string>{"fillet:draw 1", "line:draw 1", "lockedA:draw 0",
                                                 "lockedB:draw 0", "lockedA:draw 0",
                                                 "lockedB:draw 0"}));
    // Two locked elements, but message 658 is shown once for the whole run.
    EXPECT_EQ(shell.messages, std::vector<std::string>{"gesperrt"});
    EXPECT_TRUE(db->getTmpList().isEmpty());
    EXPECT_EQ(members(db->getRootGroup()), (std::vector<std::string>{"lockedA", "lockedB"}));
    EXPECT_FALSE(lockedA->marked);
    EXPECT_TRUE(db->isErased(line) && db->isErased(fillet));

    // A run without locked elements shows no message, so the count stays at 1.
    db->addToTmpList(added("x"));
    db->eraseTmpList(&display);
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(StoreTest, EraseTmpListOfManyElementsSurvivesTheRingWrap)
{
    std::vector<C_listed *> elements;
    for (int i = 0; i < 40; ++i) {
        elements.push_back(added("e" + std::to_string(i)));
        db->addToTmpList(elements.back());
    }
    // The erased ring keeps 30 of the 40, so 10 elements are deleted while the selection is still
    // being worked through. The loop must not touch an entry after its element is gone. A null
    // display is accepted here.
    db->eraseTmpList(nullptr);
    EXPECT_EQ(C_listed::destroyed().size(), 10u);
    EXPECT_EQ(db->countElements(), 1);
    EXPECT_TRUE(db->getTmpList().isEmpty());
}

TEST_F(StoreTest, ErasingListedKindsKeepsTheRestListed)
{
    struct Case
    {
        const char *name;
        void (*erase)(C_database &, C_display *);
        int matchingType;
    };
    const Case cases[] = {
        {"texts", [](C_database &db, C_display *d) { db.eraseTmpListTexts(d); }, 14},
        {"field texts", [](C_database &db, C_display *d) { db.eraseTmpListTexts(d); }, 36},
        {"dimensions", [](C_database &db, C_display *d) { db.eraseTmpListDimensions(d); }, 7},
        {"planes", [](C_database &db, C_display *d) { db.eraseTmpListPlanes(d); }, 27},
    };
    for (const Case &c : cases) {
        C_listed *match = added("match", c.matchingType);
        C_listed *locked = added("locked", c.matchingType);
        locked->editable = false;
        C_listed *other = added("other", 11);
        for (C_listed *element : {match, locked, other})
            db->addToTmpList(element);

        c.erase(*db, &display);
        // The locked element has the matching type and still stays listed, as does the one of
        // another type.
        EXPECT_EQ(listed(), (std::vector<std::string>{"locked", "other"})) << c.name;
        EXPECT_TRUE(db->isErased(match)) << c.name;
        EXPECT_FALSE(match->marked) << c.name;
        // The locked and the other element stay in the tree, but must leave the selection before
        // the next case compares it.
        db->clearTmpList();
    }
}

TEST_F(StoreTest, EraseLayerReachesIntoGroups)
{
    C_group *group = groupIn(db->getRootGroup());
    auto *inner = new C_listed("inner");
    inner->layer = 4;
    inner->link(group);
    C_listed *top = added("top");
    top->layer = 4;
    added("other")->layer = 3;
    db->eraseLayer(4);
    EXPECT_TRUE(db->isErased(inner));
    EXPECT_TRUE(db->isErased(top));
    // The group, printed as "?", stays although its only member was erased.
    EXPECT_EQ(members(db->getRootGroup()), (std::vector<std::string>{"?", "other"}));
    EXPECT_EQ(draws(), (std::vector<std::string>{"inner:draw 1", "top:draw 1"}));
}

// An element that can be cut: it answers one piece inside the window and one outside, told
// apart by their middle points.
class C_cuttable : public C_listed
{
public:
    using C_listed::C_listed;
    // Creates new elements and hands them over in pieces; from then on the caller has to delete
    // them.
    void appendPieces(C_element_list &, C_element_list &pieces) override
    {
        pieces.append(piece("pieceIn", C_box(5, 5, 10, 10)));
        pieces.append(piece("pieceOut", C_box(10, 5, 15, 10)));
    }

private:
    static C_listed *piece(const char *label, const C_box &box)
    {
        auto *made = new C_listed(label, 11, box);
        // The middle is what the plot compares with the window from (0, 0) to (10, 10): (7.5, 7.5)
        // of pieceIn lies inside, (12.5, 7.5) of pieceOut outside.
        made->significant = C_point((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2);
        return made;
    }
};

TEST_F(StoreTest, PlotWindowPlotsEveryPenAndDeletesThePieces)
{
    added("in", 11, C_box(1, 1, 2, 2));
    added("out", 11, C_box(50, 50, 51, 51));
    // Its box runs from x = 5 to 15 across the window edge at x = 10, so it has to be cut, while
    // the other two lie wholly inside or outside.
    db->add(new C_cuttable("cut", 11, C_box(5, 5, 15, 10)));
    db->setGroupsClosed();
    C_test_element::journal().clear();

    db->plotWindow(&display, C_point(0, 0), C_point(10, 10));
    std::vector<std::string> pens;
    for (const std::string &entry : C_test_element::journal())
        if (entry.find(":drawPen") != std::string::npos)
            pens.push_back(entry);
    // Two things to draw, in and pieceIn, for each of 20 pens. The journal runs pen by pen, so the
    // first two entries both belong to pen 1.
    ASSERT_EQ(pens.size(), 40u);
    EXPECT_EQ(pens[0], "in:drawPen 0 1");
    EXPECT_EQ(pens[1], "pieceIn:drawPen 0 1");
    EXPECT_EQ(pens[39], "pieceIn:drawPen 0 20");
    EXPECT_EQ(std::count(display.lines.begin(), display.lines.end(), "flush"), 20);
    // The original cut element is not in this list: only its pieces are deleted. pieceOut goes
    // first, as nothing has to be drawn from it.
    EXPECT_EQ(C_listed::destroyed(), (std::vector<std::string>{"pieceOut", "pieceIn"}));

    // Groups were open while plotting and are closed again.
    C_scripted_shell shell;
    // Used as a probe here: it complains only while groups are closed.
    db->moveTmpListToRoot();
    EXPECT_EQ(shell.messages.size(), 1u);
}

// The pen passes of a plot: every pen elements have and every screen colour, or one pass for
// all while an HP-GL/2 plot fills areas (the areas then lie under the lines drawn after them).
TEST_F(StoreTest, PlotWindowPassesByPenOrOnceForAFillingHpgl2Plot)
{
    struct Case
    {
        const char *name;
        short hpgl2;
        int fillMode;
        uint8_t screenColours;
        std::vector<int> pens;
    };
    const std::vector<int> twenty{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                  18, 19, 20};
    std::vector<int> twentyFour = twenty;
    twentyFour.insert(twentyFour.end(), {21, 22, 23, 24});
    const Case cases[] = {
        {"plain plot", 0, 1, 16, twenty},
        {"HP-GL/2 with areas", 1, 1, 16, {0}},
        {"HP-GL/2 without areas", 1, 0, 16, twenty},
        {"24 screen colours", 0, 1, 24, twentyFour},
    };
    added("in", 11, C_box(1, 1, 2, 2));
    db->setGroupsClosed();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setHpgl2Mode(c.hpgl2);
        settings().setHpglFillMode(c.fillMode);
        // The first named colour is the number of screen colours, and the other two follow it.
        // With 16 the 20 pens decide the number of passes; with 24 the colours do, so pens 21 to
        // 24 are added.
        setNamedColours({c.screenColours, static_cast<uint8_t>(c.screenColours + 1),
                         static_cast<uint8_t>(c.screenColours + 2)});
        C_test_element::journal().clear();
        display.lines.clear();
        db->plotWindow(&display, C_point(0, 0), C_point(10, 10));
        std::vector<int> pens;
        // The prefix is 13 characters long, so the rest of the entry from there is the pen number.
        // A single 0 stands for the one pass that draws all pens.
        for (const std::string &entry : C_test_element::journal())
            if (entry.starts_with("in:drawPen 0 "))
                pens.push_back(std::stoi(entry.substr(13)));
        EXPECT_EQ(pens, c.pens);
        // The display is flushed once at the end of a pass, also when there is just one.
        EXPECT_EQ(std::count(display.lines.begin(), display.lines.end(), "flush"),
                  static_cast<long>(c.pens.size()));
    }
}

TEST_F(StoreTest, PlotPlacementWindowPlotsTheCopy)
{
    // Without a placement copy nothing reaches the display, not even a flush.
    db->plotPlacementWindow(&display, C_point(0, 0), C_point(10, 10));
    EXPECT_TRUE(display.lines.empty());

    C_listed copy("copy", 11, C_box(1, 1, 2, 2));
    setPlacementCopy(&copy);
    db->plotPlacementWindow(&display, C_point(0, 0), C_point(10, 10));
    EXPECT_EQ(copy.calls.size(), 40u); // drawPen and its draw, for 20 pens
    // The copy is a local object, so the pointer to it is dropped before it goes out of scope.
    setPlacementCopy(nullptr);
}

TEST_F(StoreTest, LayerOperationsRedrawTheTopLevelElements)
{
    // An element that records the layer operations it receives.
    class C_layered : public C_listed
    {
    public:
        using C_listed::C_listed;
        void moveLayer(int from, int to) override
        {
            calls.push_back("moveLayer " + std::to_string(from) + ' ' + std::to_string(to));
        }
        void objectToLayer(int typeCode, int layer) override
        {
            calls.push_back("objectToLayer " + std::to_string(typeCode) + ' ' +
                            std::to_string(layer));
        }
        void applyAutoLayer() override { calls.push_back("applyAutoLayer"); }
    };
    auto *open = new C_layered("open");
    auto *locked = new C_layered("locked");
    locked->editable = false;
    db->add(open);
    db->add(locked);

    // Each operation first draws an element erased and then draws it again after the change,
    // because its look may depend on the layer it leaves.
    db->moveLayer(2, 5);
    db->objectToLayerAll(7, 9);
    db->applyAutoLayerAll();
    EXPECT_EQ(open->calls, (std::vector<std::string>{"draw 1", "moveLayer 2 5", "draw 0", "draw 1",
                                                     "objectToLayer 7 9", "draw 0", "draw 1",
                                                     "applyAutoLayer", "draw 0"}));
    // moveLayer reaches a locked element too, while the other two operations pass it by without
    // even redrawing it.
    EXPECT_EQ(locked->calls, (std::vector<std::string>{"draw 1", "moveLayer 2 5", "draw 0"}));
}

// An element at a known distance from every point.
class C_near : public C_listed
{
public:
    // The number is returned as a squared distance whatever the point asked for; the box is what
    // ties the element to a place.
    C_near(const std::string &label, int typeCode, double distance)
        : C_listed(label, typeCode, C_box(-1, -1, 1, 1)), squared(distance)
    {
    }
    double distanceSquared(const C_point &) override { return squared; }

private:
    double squared;
};

TEST_F(StoreTest, PickHotGroupMakesTheGroupOfTheNearestElementHot)
{
    C_group *outer = groupIn(db->getRootGroup());
    C_group *inner = groupIn(outer);
    // Squared distances are 4 for top, 1 for deep and 0 for vardim. The nearest is of a type that
    // cannot be picked, so deep wins, and its direct group inner becomes hot rather than outer.
    db->add(new C_near("top", 11, 4));
    (new C_near("deep", 12, 1))->link(inner);
    (new C_near("vardim", 9, 0))->link(outer); // not a pickable type
    C_test_element::journal().clear();

    db->pickHotGroup(C_point(0, 0));
    EXPECT_EQ(db->getHotGroup(), inner);
    // The element found is drawn erased and drawn again, so the user sees which one was picked.
    EXPECT_EQ(draws(), (std::vector<std::string>{"deep:draw 1", "deep:draw 0"}));

    // The elements would still answer the same distances, but the point lies outside their boxes,
    // so nothing is found and the hot group stays.
    db->pickHotGroup(C_point(30, 30));
    EXPECT_EQ(db->getHotGroup(), inner);
}

} // namespace
