#include "database/database.h"

#include "database/address_map.h"
#include "database/element_lists.h"
#include "database/plot_support.h"
#include "database/text_gaps.h"
#include "database/type_codes.h"
#include "devices/surface_state.h"
#include "foundation/error_hook.h"
#include "foundation/numeric.h"
#include "settings/messages.h"
#include "settings/palette.h"
#include "settings/settings.h"
#include "settings/view_hooks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

C_database *current = nullptr;
std::unique_ptr<C_database> ownedDatabase;
C_geometric *placement = nullptr;
std::unique_ptr<C_geometric> hatchPattern;
// The last number a store took (getSerial).
uint64_t storesNumbered = 0;

// Elements carry pens 1 to 20 whatever the number of screen colours.
constexpr int plotPens = 20;
constexpr int blinkMilliseconds = 500;

using T_ring = std::array<C_geometric *, C_database::ringSize>;

int stepForward(int index)
{
    return index == C_database::ringSize - 1 ? 0 : index + 1;
}

int stepBack(int index)
{
    return index == 0 ? C_database::ringSize - 1 : index - 1;
}

// The index advances first, then the element goes into that slot. Answers the entry that was
// in the slot before.
C_geometric *pushInto(T_ring &ring, int32_t &index, C_geometric *element)
{
    index = stepForward(index);
    C_geometric *previous = ring[index];
    ring[index] = element;
    return previous;
}

// Searches backwards from the index for the newest entry, clears its slot and leaves the index
// one slot before it. Null when the ring is empty.
C_geometric *takeNewest(T_ring &ring, int32_t &index)
{
    for (int step = 0; step < C_database::ringSize; ++step) {
        C_geometric *element = ring[index];
        if (element) {
            ring[index] = nullptr;
            index = stepBack(index);
            return element;
        }
        index = stepBack(index);
    }
    return nullptr;
}

void drawOn(C_display *display, C_geometric *element, T_drawmode mode)
{
    if (display)
        element->draw(display, mode);
}

bool containsGroup(const C_group *tree, const C_group *wanted)
{
    if (tree == wanted)
        return true;
    C_group_iterator members(tree);
    while (C_geometric *member = members.next()) {
        C_group *group = member->asGroup();
        if (group && containsGroup(group, wanted))
            return true;
    }
    return false;
}

bool isFillet(C_geometric *element)
{
    return element->type() == typeFillet;
}

bool isAnyElement(C_geometric *)
{
    return true;
}

bool isText(C_geometric *element)
{
    return element->type() == typeText || element->type() == typeFieldText;
}

bool isDimension(C_geometric *element)
{
    return element->type() == typeDimension;
}

// A chained, baseline or driving dimension: one that follows or leads a sequence.
bool isSequenceDimension(C_geometric *element)
{
    return isDimension(element) &&
           (static_cast<const C_dim_record *>(element->getDataPoi())->nc & 0x46) != 0;
}

bool isPlane(C_geometric *element)
{
    return element->type() == typeFilledArea;
}

// Erases the element from the screen, applies the change and draws it again when it may be
// seen.
template <class F> void redrawAround(C_geometric *element, F change)
{
    C_display *display = mainDisplay();
    if (display && element->isDrawable())
        element->draw(display, 1);
    change();
    if (display && element->isDrawable())
        element->draw(display, 0);
}

// The top-level members, collected first because a change may move them within the tree.
void collectMembers(C_group *group, C_element_list &members)
{
    C_group_iterator walk(group);
    while (C_geometric *member = walk.next())
        members.append(member);
}

} // namespace

C_database *currentDatabase()
{
    return current;
}

void setCurrentDatabase(C_database *database)
{
    current = database;
    setCurrentStore(database);
}

C_database &replaceCurrentDatabase()
{
    // The old drawing goes first: its elements talk to the current store while they are deleted.
    ownedDatabase.reset();
    ownedDatabase = std::make_unique<C_database>();
    setCurrentDatabase(ownedDatabase.get());
    return *ownedDatabase;
}

void dropCurrentDatabase()
{
    ownedDatabase.reset();
    setCurrentDatabase(nullptr);
}

void abandonCurrentDatabase()
{
    static_cast<void>(ownedDatabase.release());
}

C_geometric *placementCopy()
{
    return placement;
}

void setPlacementCopy(C_geometric *copy)
{
    placement = copy;
}

C_geometric *shatchPattern()
{
    return hatchPattern.get();
}

void setShatchPattern(std::unique_ptr<C_geometric> pattern)
{
    hatchPattern = std::move(pattern);
}

// Construction and destruction.

C_database::C_database() : rootGroup(new C_group), hotGroup(rootGroup)
{
    serial = ++storesNumbered;
    setPlacementCopy(nullptr);
}

void C_database::takeNewSerial()
{
    serial = ++storesNumbered;
}

C_database::~C_database()
{
    deleteTree();
    if (currentDatabase() == this)
        setCurrentDatabase(nullptr);
}

void C_database::deleteTree()
{
    referenceList.clear();
    TmpList.clear();
    purgeErased();
    deletingTree = true;
    delete rootGroup;
    deletingTree = false;
    rootGroup = nullptr;
}

void C_database::removeAllElements()
{
    deleteTree();
    rootGroup = new C_group;
    unclaimedReferences.clear();
    emptyWorkingLists();
}

void C_database::emptyWorkingLists()
{
    while (C_geometric *element = TmpList.get())
        element->putOutList();
    groupOpenedBySelection = 0;
    purgeErased();
    recentRing.fill(nullptr);
    recentIndex = 0;
    erasedIndex = 0;
    hotGroup = rootGroup;
}

// Counting.

int C_database::countElements()
{
    return rootGroup->countElements();
}

int C_database::countOnLayer(short layer)
{
    return rootGroup->liesOnLayer(layer);
}

C_layer_counts C_database::countPerLayer()
{
    C_layer_counts counts{};
    rootGroup->countOnLayers(counts);
    return counts;
}

// Insertion and removal.

void C_database::markChanged()
{
    noteElementChange();
    markModified();
}

void C_database::markChanged(const C_geometric *element)
{
    noteElementChange(element);
    markModified();
}

void C_database::markModified()
{
    modified = 1;
    changedSinceAutosave = 1;
}

int C_database::add(C_geometric *element)
{
    element->link(hotGroup);
    markModified();
    return pushRecent(element);
}

// A removed group that holds the hot group passes it on to its parent. Whoever kept the element
// from one step to the next is told that it left the drawing.
void C_database::remove(C_geometric *element)
{
    if (C_geometric *attached = element->getAttached())
        removeReferenced(attached);
    element->dropRelations(element);
    if (holdsHotGroup(element))
        hotGroup = element->isLinked() ? element->getGroup() : rootGroup;
    if (element->isLinked())
        element->unlink();
    markModified();
    forgetRecent(element);
    tellLoss(element, T_element_loss::leftDrawing);
}

// The element leaves the selection first: a selected element outside the drawing joins it again
// with the next move of the selection, and would then be in the drawing and in the ring at once.
void C_database::erase(C_geometric *element)
{
    if (element->isInList()) {
        removeOneFromTmpList(element);
        element->putOutList();
    }
    eraseUnselected(element);
}

// The erased ring owns its entries: the one pushed out when the ring wraps is deleted. An
// element that is not part of the drawing (a copy in a group of its own) stays where it is:
// restoring it would bring into the drawing what was never in it.
void C_database::eraseUnselected(C_geometric *element)
{
    if (!liesInDrawing(element))
        return;
    remove(element);
    if (isSequenceDimension(element)) {
        erasedForGood.emplace_back(element);
        return;
    }
    C_geometric *dropped = pushInto(erasedRing, erasedIndex, element);
    if (dropped && dropped != element)
        delete dropped;
}

bool C_database::liesInDrawing(const C_geometric *element) const
{
    for (const C_geometric *walk = element; walk->isLinked(); walk = walk->getGroup())
        if (walk->getGroup() == rootGroup)
            return true;
    return false;
}

void C_database::eraseShown(C_geometric *element)
{
    C_display *display = mainDisplay();
    C_box box;
    element->getDrawnBox(box);
    // The centre lines its text breaks close again, their dashes laid out anew.
    const C_box lines = linesBreakingIn(*this, textGapOf(*element));
    drawOn(display, element, 1);
    erase(element);
    if (display && !lines.isEmpty()) {
        display->eraseRect(withPenReach(*display, lines));
        box.extend(lines);
    }
    redrawErasedArea(display, box);
}

void C_database::undoLastInsert()
{
    C_geometric *element = takeNewest(recentRing, recentIndex);
    if (!element)
        return;
    removeOneFromTmpList(element);
    element->putOutList();
    eraseShown(element);
}

// The element goes back into the group it left; when that group was destroyed (the element
// then names none) or is no longer part of the drawing, into the root group. Its attached
// element, which the erase took out of the reference list, goes back there too, so that the
// next save writes it again. A fillet comes back as the plain arc it detaches into, and a
// variable dimension as the plain dimension that carries its value: both lost their partners
// when they were erased.
void C_database::restoreLastErased()
{
    C_geometric *element = takeNewest(erasedRing, erasedIndex);
    if (!element)
        return;
    if (isFillet(element) || element->type() == typeVariableDimension) {
        const std::unique_ptr<C_geometric> erased(element);
        if (C_geometric *plain = erased->detachPartners())
            putBack(plain, erased->getGroup());
        return;
    }
    putBack(element, element->getGroup());
}

bool C_database::restoreErased(C_geometric *element)
{
    if (!isErased(element))
        return false;
    forgetErased(element);
    putBack(element, element->getGroup());
    return true;
}

void C_database::putBack(C_geometric *element, C_group *target)
{
    if (!target || !liesInTree(target))
        target = rootGroup;
    element->link(target);
    addReferencedElement(element->getAttached());
    markModified();
    drawOnCanvas(element);
    pushRecent(element);
}

bool C_database::liesInTree(C_group *group)
{
    return containsGroup(rootGroup, group);
}

void C_database::purgeErased()
{
    while (C_geometric *element = takeNewest(erasedRing, erasedIndex))
        delete element;
    erasedForGood.clear();
}

bool C_database::isErased(C_geometric *element) const
{
    if (!element)
        return false;
    for (C_geometric *entry : erasedRing)
        if (entry == element)
            return true;
    return false;
}

void C_database::forgetErased(C_geometric *element)
{
    for (C_geometric *&entry : erasedRing)
        if (entry == element) {
            entry = nullptr;
            return;
        }
}

int C_database::pushRecent(C_geometric *element)
{
    pushInto(recentRing, recentIndex, element);
    return recentIndex;
}

// Every slot holding the element is cleared: the ring must not keep a pointer to an element
// that is going to be deleted.
void C_database::forgetRecent(C_geometric *element)
{
    for (C_geometric *&entry : recentRing)
        if (entry == element)
            entry = nullptr;
}

void C_database::replaceRecent(C_geometric *old, C_geometric *now)
{
    for (C_geometric *&entry : recentRing)
        if (entry == old) {
            entry = now;
            return;
        }
}

int C_database::addReferencedElement(C_geometric *element)
{
    if (!element)
        return 0;
    noteElementChange();
    return referenceList.append(element);
}

int C_database::removeReferenced(C_geometric *element)
{
    for (int i = 0; i < referenceList.count(); ++i)
        if (referenceList[i] == element) {
            noteElementChange();
            referenceList[i] = nullptr;
        }
    return referenceList.count();
}

void C_database::forgetDestroyed(C_geometric *element)
{
    if (element == hotGroup)
        hotGroup = rootGroup;
    removeReferenced(element);
    for (C_geometric *entry : erasedRing)
        if (entry && entry->getGroup() == element)
            entry->forgetGroup();
}

// Hot group.

void C_database::group_hot(C_group *group)
{
    if (!group->isLinked())
        fatalError("C_database.group_hot(C_group*): ", 19);
    hotGroup = group;
}

void C_database::resetHotGroup()
{
    hotGroup = rootGroup;
    if (settings().getMarkOutsideHotGroup())
        redrawAll(mainDisplay());
}

void C_database::hotGroupUp()
{
    if (hotGroup != rootGroup)
        hotGroup = hotGroup->getGroup();
    if (settings().getMarkOutsideHotGroup())
        redrawAll(mainDisplay());
}

// The picked element may lie at any depth; its group, the root group included, becomes hot.
void C_database::pickHotGroup(const C_point &p)
{
    static constexpr C_type_set pickable(7, 8, 11, 12, 13, 14, 16, 17, 22, 23, 24, 26, 31, 35,
                                         36, 0);
    C_geometric *element = pick(p, 32768, rootGroup, pickable);
    if (!element || !element->isLinked())
        return;
    hotGroup = element->getGroup();
    if (C_display *display = mainDisplay())
        hotGroup->flash(display);
}

// Whether the element is the hot group or a group around it.
bool C_database::holdsHotGroup(C_geometric *element)
{
    for (C_group *walk = hotGroup; walk && walk != rootGroup;
         walk = walk->isLinked() ? walk->getGroup() : nullptr)
        if (walk == element)
            return true;
    return false;
}

// The hot group moves up out of the deleted group when it lies inside it. The element
// destructor makes the store forget every deleted member.
void C_database::deleteGroup(C_group *group)
{
    if (group == rootGroup)
        return;
    if (holdsHotGroup(group))
        hotGroup = group->isLinked() ? group->getGroup() : rootGroup;
    removeOneFromTmpList(group);
    forgetRecent(group);
    delete group;
}

// The selection list.

namespace {

// The element, which the selection does not hold yet, joins it: listed last, marked and drawn so.
void appendSelected(C_element_list &selection, C_geometric *element)
{
    selection.append(element);
    element->putInList();
    drawOnCanvas(element);
}

} // namespace

void C_database::addToTmpList(C_geometric *element)
{
    C_tlist_iterator<C_geometric> walk(TmpList);
    while (C_geometric *listed = walk.next())
        if (listed == element)
            return;
    appendSelected(TmpList, element);
}

void C_database::addToTmpList(const std::vector<C_geometric *> &elements)
{
    std::unordered_set<const C_geometric *> listed;
    C_tlist_iterator<C_geometric> walk(TmpList);
    while (C_geometric *element = walk.next())
        listed.insert(element);
    for (C_geometric *element : elements)
        if (listed.insert(element).second)
            appendSelected(TmpList, element);
}

void C_database::removeOneFromTmpList(C_geometric *element)
{
    TmpList.remove(element);
}

void C_database::removeFromTmpList(const C_element_list &list)
{
    TmpList.removeEach(list);
}

void C_database::clearTmpList()
{
    C_display *display = mainDisplay();
    while (C_geometric *element = TmpList.get()) {
        if (element->isInList()) {
            element->putOutList();
            drawOn(display, element, 0);
        }
    }
    if (display)
        display->repaint();
    groupOpenedBySelection = 0;
}

void C_database::blinkTmpList()
{
    blinkList(TmpList);
}

void C_database::blinkList(const C_element_list &list)
{
    C_display *display = mainDisplay();
    if (!display)
        return;
    C_tlist_iterator<C_geometric> walk(list);
    while (C_geometric *element = walk.next())
        element->draw(display, 1);
    display->repaint();
    sleepAtLeast(blinkMilliseconds);
    while (C_geometric *element = walk.next())
        element->draw(display, 0);
}

void C_database::groupTmpList()
{
    if (TmpList.isEmpty())
        return;
    auto *group = new C_group(TmpList);
    TmpList.clear();
    add(group);
    group->putOutList();
    drawOnCanvas(group);
}

// Left-out elements of a "3D_GROUP_STORED" group leave the selection like the others, so every
// listed element is unmarked before the chain is grouped. The new group is selected (and so
// drawn highlighted), which lets a later clearTmpList unmark it.
void C_database::makeGroupFromTmpList()
{
    C_element_list listed;
    C_tlist_iterator<C_geometric> walk(TmpList);
    while (C_geometric *element = walk.next())
        listed.append(element);
    C_element_list chain;
    bool error = false;
    orderChain(listed, chain, error);
    listed.clear();
    if (error || chain.isEmpty())
        return;
    clearTmpList();
    auto *group = new C_group(chain);
    chain.clear();
    group->setName("3D_GROUP");
    add(group);
    addToTmpList(group);
}

void C_database::moveTmpListToRoot()
{
    if (!groupsOpen) {
        C_message(1311).showLong();
        return;
    }
    C_element_list listed;
    C_tlist_iterator<C_geometric> walk(TmpList);
    while (C_geometric *element = walk.next())
        if (element->isOnEditableLayer())
            listed.append(element);
    while (C_geometric *element = listed.get())
        element->moveToRootGroup();
}

void C_database::setLayerOfTmpList(uint8_t layer)
{
    C_tlist_iterator<C_geometric> walk(TmpList);
    while (C_geometric *element = walk.next())
        element->setLayer(layer);
}

// Takes the listed elements that match and lie on editable layers out of the list: each is
// drawn erased, unmarked, given fill colour 0 when asked, and erased when it is part of the
// drawing. The others keep their order in the list. Every element is taken out of the list
// before it is handled, so an element the erased ring deletes on wrapping is already gone from
// the list. Answers the number of matching elements left on non-editable layers.
int C_database::eraseListed(C_display *display, bool (*matches)(C_geometric *),
                            bool clearFill, C_box &erased)
{
    int left = 0;
    for (int n = TmpList.count(); n > 0; --n) {
        C_geometric *element = TmpList.get();
        if (!element)
            break;
        if (!matches(element)) {
            TmpList.append(element);
        } else if (!element->isOnEditableLayer()) {
            TmpList.append(element);
            ++left;
        } else {
            C_box box;
            element->getDrawnBox(box);
            erased.extend(box);
            drawOn(display, element, 1);
            element->putOutList();
            if (clearFill)
                element->setFillColor(0);
            eraseUnselected(element);
        }
    }
    return left;
}

// Fillets go first, so that their partners are still in place when they are erased. What is
// left on non-editable layers is unmarked and drawn normally as the list is emptied.
void C_database::eraseTmpList(C_display *display)
{
    C_box erased('i');
    eraseListed(display, isFillet, false, erased);
    const int left = eraseListed(display, isAnyElement, false, erased);
    while (C_geometric *element = TmpList.get()) {
        element->putOutList();
        drawOn(display, element, 0);
    }
    redrawErasedArea(display, erased);
    if (left > 0)
        C_message(658).show();
}

void C_database::eraseTmpListTexts(C_display *display)
{
    C_box erased('i');
    eraseListed(display, isText, false, erased);
    redrawErasedArea(display, erased);
}

void C_database::eraseTmpListDimensions(C_display *display)
{
    C_box erased('i');
    eraseListed(display, isDimension, false, erased);
    redrawErasedArea(display, erased);
}

void C_database::eraseTmpListPlanes(C_display *display)
{
    C_box erased('i');
    eraseListed(display, isPlane, true, erased);
    redrawAll(mainDisplay());
}

void C_database::redrawErasedArea(C_display *display, const C_box &erased)
{
    if (!display || erased.isEmpty())
        return;
    redrawRegion(display, withPenReach(*display, erased));
}

// Drawing and output.

void C_database::redrawAll(C_display *display)
{
    if (!display)
        return;
    const C_echo_suspended echoSuspended;
    C_group_iterator members(rootGroup);
    while (C_geometric *member = members.next())
        if (member != hotGroup && member->isDrawable())
            member->draw(display, 0);
    if (hotGroup != rootGroup)
        hotGroup->draw(display, 0);
    display->repaint();
}

void C_database::redrawHotGroup(C_display *display)
{
    if (!display)
        return;
    C_group_iterator members(hotGroup);
    while (C_geometric *member = members.next())
        if (member->isDrawable())
            member->draw(display, 0);
    display->repaint();
}

void C_database::drawAllMembers(C_display *display)
{
    if (!display)
        return;
    viewHooks().drawOriginMarker(settings().getOrigin(), 0);
    C_group_iterator members(rootGroup);
    while (C_geometric *member = members.next())
        if (member->isDrawable())
            member->draw(display, 0);
    display->repaint();
}

// Groups draw only their members that meet the region; other elements are drawn whole.
void C_database::redrawRegion(C_display *display, const C_box &region)
{
    if (!display)
        return;
    const C_echo_suspended echoSuspended;
    C_group_iterator members(rootGroup);
    while (C_geometric *member = members.next()) {
        if (member == hotGroup || !member->isDrawable() || !boxMeetsRegion(member, region))
            continue;
        if (member->type() == C_group::typeCode)
            static_cast<C_group *>(member)->drawInRegion(display, 0, region);
        else
            member->draw(display, 0);
    }
    if (hotGroup != rootGroup && boxMeetsRegion(hotGroup, region))
        hotGroup->drawInRegion(display, 0, region);
    display->repaint();
}

void drawPlotPass(const C_plot_pass &pass, size_t from, size_t to, C_display &device)
{
    C_element_sequence::C_reader elements(pass.elements, from);
    for (size_t i = from; i < to; ++i)
        elements.next()->drawPen(&device, 0, pass.pen);
    if (to == pass.elements.size())
        device.flush();
}

// Draws the passes one after the other on the device.
static T_plot_walk drawingOn(C_display &device)
{
    return [&device](const std::vector<C_plot_pass> &passes) {
        for (const C_plot_pass &pass : passes)
            drawPlotPass(pass, 0, pass.elements.size(), device);
    };
}

void C_database::plotWindow(C_display *device, const C_point &corner1, const C_point &corner2)
{
    if (device)
        plotWindowPasses(drawingOn(*device), corner1, corner2);
}

void C_database::plotPlacementWindow(C_display *device, const C_point &corner1,
                                     const C_point &corner2)
{
    if (device)
        plotPlacementPasses(drawingOn(*device), corner1, corner2);
}

void C_database::plotWindowPasses(const T_plot_walk &walk, const C_point &corner1,
                                  const C_point &corner2)
{
    plotSubject(rootGroup, walk, corner1, corner2);
}

void C_database::plotPlacementPasses(const T_plot_walk &walk, const C_point &corner1,
                                     const C_point &corner2)
{
    if (placementCopy())
        plotSubject(placementCopy(), walk, corner1, corner2);
}

// The pens of the plot passes: none (one pass with pen 0 draws every element) while an HP-GL/2
// plot fills areas, so that filled areas and the lines over them keep their order; otherwise
// every pen an element or a screen colour can have.
static int plotPassPens()
{
    if (hpgl2Mode() && settings().getHpglFillMode() != 0)
        return 0;
    return std::max(plotPens, static_cast<int>(namedColours().alist1));
}

// Hands a drawable element to put with each pen pass that draws it: the one of its pen, or every
// pass when it may draw in several; with no passes (pens 0) the one pass for all. A group draws
// its drawable members, so they go one by one.
template <typename T_put>
static void sortIntoPasses(C_geometric *element, int pens, const T_put &put)
{
    if (!element->isDrawable() || element->isAuxiliary())
        return;
    if (element->type() == C_group::typeCode) {
        C_group_iterator members(static_cast<C_group *>(element));
        while (C_geometric *member = members.next())
            sortIntoPasses(member, pens, put);
        return;
    }
    const int pen = pens == 0 ? 0 : element->plotPen();
    if (pen < 0) {
        for (int pass = 1; pass <= pens; ++pass)
            put(static_cast<size_t>(pass), element);
    } else if (pen <= pens) {
        put(static_cast<size_t>(pen), element);
    }
}

// The passes of a plot, one per pen (or one for all), that elements are sorted into as they are
// met.
class C_plot_passes
{
public:
    C_plot_passes() : pens(plotPassPens()), passes(static_cast<size_t>(pens) + 1)
    {
        for (size_t pass = 0; pass < passes.size(); ++pass)
            passes[pass].pen = static_cast<int>(pass);
    }

    // The element goes into the passes it draws in, members of groups one by one, so that a
    // pass walks only what it draws.
    void sort(C_geometric *element)
    {
        sortIntoPasses(element, pens, [this](size_t pass, C_geometric *drawn) {
            passes[pass].elements.push_back(drawn);
        });
    }

    // The passes to draw; with pens, pass 0 stays empty and is not drawn.
    std::vector<C_plot_pass> take()
    {
        if (pens != 0)
            passes.erase(passes.begin());
        return std::move(passes);
    }

private:
    int pens;
    std::vector<C_plot_pass> passes;
};

// Plots what of the subject (a group, or a single element) lies in the window: the elements
// inside whole, those crossing the border cut at it. One pass per pen (or one for all), each
// flushed.
void C_database::plotSubject(C_geometric *subject, const T_plot_walk &walk,
                             const C_point &corner1, const C_point &corner2)
{
    const uint8_t savedGroupsOpen = groupsOpen;
    groupsOpen = 1;

    subject->recomputeBox();
    C_box extent;
    subject->getBox(extent);
    const double dx = (extent.max.x - extent.min.x) / 10;
    const double dy = (extent.max.y - extent.min.y) / 10;
    const C_box widened(extent.min.x - dx, extent.min.y - dy, extent.max.x + dx,
                        extent.max.y + dy);
    const C_box window(corner1, corner2);

    // The elements inside go into the passes as they are met; those crossing the border are
    // cut first.
    C_plot_passes passes;
    C_element_list crossing;
    if (C_group *group = subject->asGroup())
        collectInWindow(
            group, window, widened, [&passes](C_geometric *element) { passes.sort(element); },
            crossing);
    else if (extent.isInside(window))
        passes.sort(subject);
    else if (extent.overlaps(window))
        crossing.append(subject);

    C_point_list outline;
    outline.append(new C_point(corner1.x, corner1.y));
    outline.append(new C_point(corner1.x, corner2.y));
    outline.append(new C_point(corner2.x, corner2.y));
    outline.append(new C_point(corner2.x, corner1.y));
    C_element_list pieces;
    C_element_list outside;
    splitByPolygon(crossing, outline, pieces, outside);
    outline.deleteAll();
    outside.deleteAll();

    C_tlist_iterator<C_geometric> cut(pieces);
    while (C_geometric *piece = cut.next())
        passes.sort(piece);
    walk(passes.take());

    groupsOpen = savedGroupsOpen;
    crossing.clear();
    pieces.deleteAll();
}

// Layer operations.

// The copy of one top-level element for copyLayer; null when nothing of it lies on the layer.
static C_geometric *layerCopyOf(C_geometric *element, int layer, C_address_map &map)
{
    if (element->isOnLayer(layer))
        return element->copyWithMap(map);
    if (element->type() == C_group::typeCode && element->liesOnLayer(layer) > 0)
        return new C_group(*static_cast<C_group *>(element), map, layer);
    return nullptr;
}

// Every copy exists before the first is relinked, so relations between copied elements join
// the copies.
void C_database::copyLayer(int from, int to)
{
    C_address_map map;
    C_element_list copies;
    C_group_iterator walk(rootGroup);
    while (C_geometric *element = walk.next())
        if (C_geometric *copied = layerCopyOf(element, from, map))
            copies.append(copied);
    C_display *display = mainDisplay();
    while (C_geometric *copied = copies.get()) {
        copied->clearOrigin(map);
        copied->setDisplayFlag(true);
        copied->moveLayer(from, to);
        add(copied);
        if (copied->isDrawable())
            drawOn(display, copied, 0);
    }
}

void C_database::moveLayer(int from, int to)
{
    C_element_list members;
    collectMembers(rootGroup, members);
    while (C_geometric *element = members.get())
        redrawAround(element, [=] { element->moveLayer(from, to); });
}

void C_database::eraseLayer(int layer)
{
    C_element_list onLayer;
    C_group_deep_iterator walk(rootGroup);
    while (C_geometric *element = walk.next())
        if (element->isOnLayer(layer))
            onLayer.append(element);
    C_display *display = mainDisplay();
    while (C_geometric *element = onLayer.get()) {
        drawOn(display, element, 1);
        erase(element);
    }
}

namespace {

// Copies have the same type and the same box, so only elements that share both are compared.
// An element whose box is not a number is a copy of nothing.
using T_copy_key = std::tuple<int, double, double, double, double>;

bool copyKeyOf(C_geometric *element, T_copy_key &key)
{
    C_box box;
    element->getBox(box);
    if (std::isnan(box.min.x) || std::isnan(box.min.y) || std::isnan(box.max.x) ||
        std::isnan(box.max.y))
        return false;
    key = {element->type(), box.min.x, box.min.y, box.max.x, box.max.y};
    return true;
}

// Each pass takes the first element as the reference and moves its copies; the others are the
// next pass's list.
void moveCopiesToLayer(C_element_list &elements, int layer)
{
    C_element_list rest;
    C_element_list *current = &elements;
    C_element_list *next = &rest;
    while (setLayerOfCopies(*current, layer, *next))
        std::swap(current, next);
}

} // namespace

void C_database::moveDuplicatesToLayer(int layer)
{
    std::map<T_copy_key, C_element_list> candidates;
    C_group_deep_iterator walk(rootGroup);
    while (C_geometric *element = walk.next()) {
        T_copy_key key;
        if (copyKeyOf(element, key))
            candidates[key].append(element);
    }
    for (auto &[key, elements] : candidates)
        moveCopiesToLayer(elements, layer);
}

void C_database::objectToLayerAll(uint8_t typeCode, int layer)
{
    C_element_list members;
    collectMembers(rootGroup, members);
    while (C_geometric *element = members.get())
        if (element->isOnEditableLayer())
            redrawAround(element, [=] { element->objectToLayer(typeCode, layer); });
}

void C_database::applyAutoLayerAll()
{
    C_element_list members;
    collectMembers(rootGroup, members);
    while (C_geometric *element = members.get())
        if (element->isOnEditableLayer())
            redrawAround(element, [=] { element->applyAutoLayer(); });
}
