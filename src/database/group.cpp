/*
 * Makes a set of drawing elements act as one element: a request walks the ring of members from the
 * oldest to the newest, is passed on to them, and their answers are joined; nested groups repeat
 * this below. The group caches a box, and its growth climbs to the parent group unless a
 * transformation holds the report back until its end. Saving puts the members through filters that
 * note what was left out in variables shared by all groups, so these need clearing between saves.
 * Code that relinks or destroys members lists them first or takes them out one by one.
 */
#include "database/group.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/element_factory.h"
#include "database/fit_table_origin.h"
#include "database/translator_file.h"
#include "database/type_codes.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <numbers>

namespace {


// The one relation code for which a group passes a change on.
constexpr int16_t propagatedRelationCode = -26;

constexpr double infinity = std::numeric_limits<double>::infinity();
// Stored box values at or beyond this magnitude are damage; getBox repairs them.
constexpr double boxValueLimit = 3.062541123e+38;
// Members farther than this from the other element's box are not asked for intersections.
constexpr double intersectionMargin = 3.9;

// The iterator steps on from the member just handed to apply, so apply must not unlink or delete
// that member. Code that has to do so lists the members first, as transformedCopies does, or
// empties the ring with takeFirst.
template <class F> void forEachMember(const C_group *group, F apply)
{
    C_group_iterator members(group);
    while (C_geometric *member = members.next())
        apply(member);
}

// Fillets and dimensions stay out of the busy marking, so a change reaches them from the
// other members.
bool takesPartInBusy(C_geometric *member)
{
    return member->type() != typeFillet && member->type() != typeDimension;
}

// Hatches and filled areas hold outline copies that collecting must not pick up.
bool isAreaElement(C_geometric *member)
{
    const int type = member->type();
    return type == typeHatch || type == typeSecondHatch || type == typeFilledArea;
}

bool isEditableDrawable(C_geometric *member)
{
    return member->isDrawable() && member->isOnEditableLayer();
}

// An empty group answers infinity. A NaN answer never wins, because std::min keeps its first
// argument unless the second compares less: after 4.0, a NaN leaves 4.0.
double smallestAnswer(const C_group *group, double (C_geometric::*ask)(const C_point &),
                      const C_point &p)
{
    double smallest = infinity;
    forEachMember(group,
                  [&](C_geometric *member) { smallest = std::min(smallest, (member->*ask)(p)); });
    return smallest;
}

// The member point nearest to p, the first one on ties.
void nearestAnswer(const C_group *group, void (C_geometric::*ask)(C_point &, const C_point &),
                   C_point &out, const C_point &p)
{
    // The infinite start point is also the answer of an empty group. When such a group is itself a
    // member, its candidate lies at infinite distance and the strict comparison below rejects it.
    out.set(infinity, infinity);
    double nearest = infinity;
    forEachMember(group, [&](C_geometric *member) {
        C_point candidate;
        (member->*ask)(candidate, p);
        const double d = candidate.distance(p);
        if (d < nearest) {
            nearest = d;
            out = candidate;
        }
    });
}

// The group of the 3D-curve export.
constexpr const char *curveGroupName = "3D_GROUP";
// Written after the last member and before the byte groupEndRecord, so a change here alters the
// stored form of groups.
constexpr unsigned int groupEndMarker = 0xCCCCCCCC;

// Shared by the writing of all groups. The flag stays set and the count below keeps adding until
// clearSkippedMembers is called, so a save that wants figures of its own clears them first.
bool skippedMembers = false;
int invalidMembersSkipped = 0;

// Which members a group writes: those on editable layers and plain groups (which filter their
// own members), or every member when inactive layers are saved. A member left out is noted.
bool passesMemberFilter(C_geometric *member)
{
    // One member on a layer that is not editable is enough to make a nested group's
    // isOnEditableLayer false, and refusing the group for that would lose its editable members
    // too. So plain groups pass here, and the flag is set when their own members are filtered.
    const bool passes = settings().getSaveInactiveLayers() || member->isOnEditableLayer() ||
                        member->type() == C_group::typeCode;
    if (!passes)
        skippedMembers = true;
    return passes;
}

// The invalid elements among the element and those below it.
int invalidElementsOf(C_geometric *element)
{
    // An ordinary element gives 0 or 1. The deep iterator hands out elements but not the plain
    // groups between them, so a group's count covers its elements at any depth and not the groups
    // themselves.
    if (element->type() != C_group::typeCode)
        return element->isInvalid() ? 1 : 0;
    int invalid = 0;
    C_group_deep_iterator below(static_cast<C_group *>(element));
    while (C_geometric *each = below.next())
        invalid += each->isInvalid() ? 1 : 0;
    return invalid;
}

// An invalid member (a NaN coordinate, a line without length) is not written, since the next
// read would drop it; nor is a plain group all of whose elements are invalid, which the next read
// would find empty and report as damaged. Each element left out is counted, so the save can say
// so. A group of groups alone passes, and writes nothing by itself.
bool isWritable(C_geometric *member)
{
    // A group with at least one valid element leaves here without counting its invalid ones,
    // because those are counted when the group stores its own members. A group of three invalid
    // lines goes on, adds 3 and is refused; it is then not entered, so nothing is counted twice.
    if (writesRecord(member))
        return true;
    const int invalid = invalidElementsOf(member);
    invalidMembersSkipped += invalid;
    return invalid == 0;
}

bool isPlainGroupNamed(C_geometric *element, const char *name)
{
    // The type test keeps out a special group with a type code of its own, whatever its name.
    return element->type() == C_group::typeCode && element->getName() == name;
}

// In the translator file auxiliary elements are left out unless their option is on.
bool passesTranslatorFilter(C_geometric *member)
{
    return translatorState().auxiliaryOption || !member->isAuxiliary();
}

// The layer that the translator file gives a group: that of its oldest member.
int oldestMemberLayer(const C_group *group)
{
    // The group must have a member, since the result of next is used unchecked. store sees to this
    // by returning early for a group without elements.
    C_group_iterator members(group);
    return members.next()->getLayer();
}

// The same four numbers. The equality of points allows a tolerance: with it a member that widens
// the box by less than that would count only when it came first, and the box would depend on the
// order of the members.
bool sameNumbers(const C_box &a, const C_box &b)
{
    return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}

void repairValue(double &value, double replacement)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is replaced just
    // like an infinite or oversized value.
    if (!(value > -boxValueLimit && value < boxValueLimit))
        value = replacement;
}

// Replaces every member of source by its transformed copy in a new group; source ends empty and
// its replaced members are destroyed. A member that answers no copy moves into the new group
// as it is, so that a transformation never loses an element.
template <class F>
C_group *transformedCopies(C_group *source, C_element_list &sources, C_element_list &copies,
                           F copyOf)
{
    auto *result = new C_group;
    C_element_list members, replaced;
    // The members are listed before the loop, since unlinking them during a walk of the ring would
    // break the walk.
    forEachMember(source, [&](C_geometric *member) { members.append(member); });
    C_tlist_iterator<C_geometric> walk(members);
    while (C_geometric *member = walk.next()) {
        // Copying and collecting relations come before unlink, so that both still meet the member
        // in its group.
        C_geometric *copied = copyOf(member);
        member->collectRelated(sources, copies, copied);
        member->unlink();
        if (!copied) {
            member->link(result);
            continue;
        }
        copied->unlink();
        copied->link(result);
        if (C_element_store *store = currentStore())
            store->pushRecent(copied);
        // Destruction waits until every member has been handled, so copyOf and collectRelated
        // never meet a member already destroyed by this loop.
        replaced.append(member);
    }
    // This must empty the list only and not destroy its elements, because members without a copy
    // live on in result.
    members.clear();
    // Destruction also makes the element store forget the old members.
    replaced.deleteAll();
    return result;
}

} // namespace

// Iterators.

C_geometric *C_group_iterator::next()
{
    // The ring is entered at the group's first member, which is the newest; its getPre wraps round
    // to the oldest. Each further getPre leads to a newer member, and meeting the oldest again
    // ends the walk. With a as the oldest, then b, and c as the newest, the calls give a, b, c and
    // nullptr.
    C_geometric *first = group->getFirst();
    if (!first)
        return current = nullptr;
    C_geometric *oldest = first->getPre();
    if (!current)
        return current = oldest;
    C_geometric *newer = current->getPre();
    // At the end current becomes nullptr, which is also the starting state, so one more call
    // begins again at the oldest member. Loops have to stop at the first nullptr.
    current = newer == oldest ? nullptr : newer;
    return current;
}

// Keeps one iterator for each open group on a stack. A plain group is opened and not handed out, a
// finished level is popped, and the lowest level stays. A group holding a, a group of b and c, an
// empty group and d gives a, b, c, d. Groups with another type code come out as elements and are
// not opened.
C_geometric *C_group_deep_iterator::next()
{
    for (;;) {
        C_geometric *element = levels.back().next();
        if (!element) {
            if (levels.size() == 1)
                return nullptr;
            levels.pop_back();
        } else if (element->type() == C_group::typeCode) {
            levels.emplace_back(static_cast<C_group *>(element));
        } else {
            return element;
        }
    }
}

// Construction and destruction.

C_group::C_group(const C_group &source) : C_geometric(source)
{
    // A member that answers no copy is left out, and the remaining members are still copied.
    forEachMember(&source, [this](C_geometric *member) {
        if (C_geometric *copied = member->copy())
            copied->link(this);
    });
}

C_group::C_group(C_group &source, C_address_map &map) : C_geometric(source, map)
{
    forEachMember(&source, [this, &map](C_geometric *member) {
        if (C_geometric *copied = member->copyWithMap(map))
            copied->link(this);
    });
}

// Copies only what lies on the layer. A member that is not on it but is a plain group goes through
// this same constructor one level down, so a nested group may arrive in the copy without any
// members.
C_group::C_group(C_group &source, C_address_map &map, int layer) : C_geometric(source, map)
{
    forEachMember(&source, [this, &map, layer](C_geometric *member) {
        C_geometric *copied = nullptr;
        if (member->isOnLayer(layer))
            copied = member->copyWithMap(map);
        else if (member->type() == typeCode)
            copied = new C_group(*static_cast<C_group *>(member), map, layer);
        if (copied)
            copied->link(this);
    });
}

// Moves the elements and does not copy them: each leaves the ring it is in before it joins this
// one. From then on their fate is decided by this group's destructor.
C_group::C_group(const C_element_list &elements)
{
    C_tlist_iterator<C_geometric> walk(elements);
    while (C_geometric *element = walk.next()) {
        element->unlink();
        element->link(this);
    }
}

C_group::~C_group()
{
    // The parent has to be asked before the final unlink, since an unlinked group tells none.
    // Members carrying the display flag move up to the parent and outlive this group; without a
    // parent every member is deleted.
    C_group *parent = parentGroup();
    while (C_geometric *member = takeFirst()) {
        if (parent && member->hasDisplayFlag())
            member->link(parent);
        else
            delete member;
    }
    unlink();
}

// The ring.

C_geometric *C_group::takeFirst()
{
    // Hands out the oldest member, which is first->getPre(), and not the one that first points to.
    // It comes back unlinked, so the caller is responsible for it from here on.
    if (!first)
        return nullptr;
    C_geometric *oldest = first->getPre();
    oldest->unlink();
    return oldest;
}

// A copy keeps its source's group in its group field without being linked there, so only a
// linked group has a parent to tell.
C_group *C_group::parentGroup() const
{
    return isLinked() ? getGroup() : nullptr;
}

// Box maintenance.

void C_group::addMemberBox(C_box memberBox)
{
    // Meant to run before the new member enters the ring: while the ring is empty, the member's
    // box replaces whatever box the group held; otherwise the two are united. A group box from 0,0
    // to 10,5 and a member from 8,1 to 12,3 give 0,0 to 12,5.
    if (first) {
        const C_box united = box.unite(memberBox);
        // A box that did not change has nothing new for the groups above, so the climb ends here.
        if (sameNumbers(united, box))
            return;
        box = united;
    } else {
        box = memberBox;
    }
    if (C_group *parent = parentGroup())
        parent->addMemberBox(box);
}

void C_group::growBox(C_geometric *element)
{
    C_box elementBox;
    element->getBox(elementBox);
    box.extend(elementBox);
    // Only the report to the parent is held back while transformMembers runs; this group's own box
    // has already been widened. Nothing here can shrink a box, so one that must shrink is
    // restarted, as recomputeBox and transformMembers do.
    if (C_group *parent = parentGroup(); parent && !boxPropagationSuspended)
        parent->growBox(this);
}

// The oldest member's box is taken as it stands; every further member recomputes its own first.
void C_group::recomputeBox()
{
    if (!first)
        return;
    C_group_iterator members(this);
    // The box restarts from this member, which lets it shrink. Nested groups report back through
    // growBox during the loop, but that only adds the same box that extend takes in below.
    members.next()->getBox(box);
    while (C_geometric *member = members.next()) {
        member->recomputeBox();
        C_box memberBox;
        member->getBox(memberBox);
        box.extend(memberBox);
    }
    // The parent is only widened by the new box; if this group shrank, the parent's box does not
    // follow.
    if (C_group *parent = parentGroup())
        parent->growBox(this);
}

void C_group::repairBox()
{
    // Each value is tested alone. If all four are damaged, the box becomes a square from 0,0 to
    // 0.1,0.1 and still has an extent above zero.
    repairValue(box.min.x, 0.0);
    repairValue(box.min.y, 0.0);
    repairValue(box.max.x, 0.1);
    repairValue(box.max.y, 0.1);
}

void C_group::getBox(C_box &out)
{
    // The repair changes the cached box and not just the answer, so code that reads box directly
    // afterwards finds the repaired values too.
    repairBox();
    out = box;
}

void C_group::getBoxForDisplay(C_box &out)
{
    // Built anew from the visible members on each call, without using the cached box. If no member
    // is visible, out keeps this start value.
    out = C_box('i');
    forEachMember(this, [&out](C_geometric *member) {
        if (!member->isVisible())
            return;
        C_box memberBox;
        member->getBoxForDisplay(memberBox);
        out.extend(memberBox);
    });
}

// Relations and change propagation.

// While one member propagates its change, the others are marked busy, so the change does not
// come back into the group through them.
void C_group::updateRelated(C_update_list &list)
{
    setBusy();
    forEachMember(this, [&list](C_geometric *member) {
        if (!takesPartInBusy(member))
            return;
        // The mark is lifted for this member's turn alone: with members a, b and c, first only a
        // is free, then only b, then only c.
        member->clearBusy();
        member->updateRelated(list);
        member->setBusy();
    });
    clearBusy();
}

bool C_group::updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data)
{
    noteChange();
    return relationChanged(code, partner, data);
}

bool C_group::relationChanged(int16_t code, C_geometric *, C_relation_data *)
{
    // The group counts as changed whatever the code, while the answer depends on it: -26 gives
    // true, -25 gives false.
    noteChange();
    return code == propagatedRelationCode;
}

// The group lets go of its members' relations and of its own: a position number naming the
// group as its part forgets it, and a position number that goes is forgotten by the group.
void C_group::dropRelations(C_geometric *who)
{
    if (isBusy())
        return;
    // Only a call that names the group itself dissolves everything. For another element just the
    // group's relations with that element go, and the members are not asked.
    if (who != this) {
        dropRelationsWith(who);
        return;
    }
    setBusy();
    // Each member is named as its own who, which selects the full branch in a nested group as
    // well.
    forEachMember(this, [](C_geometric *member) { member->dropRelations(member); });
    clearBusy();
    dropAllRelations();
}

void C_group::setBusy()
{
    forEachMember(this, [](C_geometric *member) {
        if (takesPartInBusy(member))
            member->setBusy();
    });
}

void C_group::clearBusy()
{
    forEachMember(this, [](C_geometric *member) { member->clearBusy(); });
}

void C_group::refresh()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->refresh(); });
}

// A group without a "DB" tag never matches.
void C_group::flashIfDbTag(const char *id)
{
    C_display *display = mainDisplay();
    // Without a main display only the group's own flash is left out; the members are asked in any
    // case.
    if (display && getTag("DB").startsWith(id))
        flash(display);
    forEachMember(this, [id](C_geometric *member) { member->flashIfDbTag(id); });
}

void C_group::flashSubgroups(C_display *display)
{
    // The second kind of group, kept for drawings that still carry it.
    constexpr int typeOtherGroup = 25;
    forEachMember(this, [display](C_geometric *member) {
        if (member->type() == typeCode || member->type() == typeOtherGroup)
            member->flash(display);
    });
}

// Attributes and styles.

void C_group::setPen(int pen)
{
    // A nested group can take the pen only if all its members are on editable layers, because its
    // isOnEditableLayer asks each of them. setColor and setLineType choose in the same way.
    noteChange();
    forEachMember(this, [pen](C_geometric *member) {
        if (isEditableDrawable(member))
            member->setPen(pen);
    });
}

void C_group::setColor(int colour)
{
    noteChange();
    forEachMember(this, [colour](C_geometric *member) {
        if (isEditableDrawable(member))
            member->setColor(colour);
    });
}

void C_group::setLineType(int typeLine)
{
    noteChange();
    forEachMember(this, [typeLine](C_geometric *member) {
        if (isEditableDrawable(member))
            member->setLineType(typeLine);
    });
}

void C_group::setScale(double scale)
{
    // Unlike the pen, colour and line type, this value goes to every member without a test of
    // layer or kind, and the adopt methods below do the same.
    noteChange();
    forEachMember(this, [scale](C_geometric *member) { member->setScale(scale); });
}

void C_group::adoptDimensionScale(int which)
{
    noteChange();
    forEachMember(this, [which](C_geometric *member) { member->adoptDimensionScale(which); });
}

void C_group::adoptTextFont()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptTextFont(); });
}

void C_group::adoptDimensionFont()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptDimensionFont(); });
}

void C_group::adoptTextHeight()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptTextHeight(); });
}

void C_group::adoptTextAngle()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptTextAngle(); });
}

void C_group::adoptWidthFactor()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptWidthFactor(); });
}

void C_group::adoptLineSpacing()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptLineSpacing(); });
}

void C_group::adoptCharSpacing()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptCharSpacing(); });
}

void C_group::adoptSlant()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptSlant(); });
}

void C_group::adoptTextOption()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptTextOption(); });
}

void C_group::adoptTextStyle()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptTextStyle(); });
}

void C_group::adoptHatchStyle()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptHatchStyle(); });
}

void C_group::adoptDimensionTextHeight()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptDimensionTextHeight(); });
}

void C_group::adoptDimensionOption()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptDimensionOption(); });
}

void C_group::adoptArrowType()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->adoptArrowType(); });
}

void C_group::setDimensionValue(double value)
{
    noteChange();
    forEachMember(this, [value](C_geometric *member) { member->setDimensionValue(value); });
}

void C_group::registerField(C_geometric **table, int size)
{
    forEachMember(this, [table, size](C_geometric *member) { member->registerField(table, size); });
}

// Dimensions leave the group while this runs, so the members are listed first.
void C_group::moveToRootGroup()
{
    noteChange();
    C_element_list members;
    forEachMember(this, [&members](C_geometric *member) { members.append(member); });
    while (C_geometric *member = members.get())
        member->moveToRootGroup();
}

C_string C_group::writeTextForm(const C_point &offset)
{
    C_string text;
    // The members' texts are joined from the oldest to the newest with nothing put between them.
    forEachMember(this, [&](C_geometric *member) { text += member->writeTextForm(offset); });
    return text;
}

void C_group::clearOrigin(C_address_map &map)
{
    C_geometric::clearOrigin(map);
    forEachMember(this, [&map](C_geometric *member) { member->clearOrigin(map); });
}

void C_group::remapReferences(C_address_map &map)
{
    C_geometric::remapReferences(map);
    forEachMember(this, [&map](C_geometric *member) { member->remapReferences(map); });
}

// Storage.

bool writesRecord(C_geometric *element)
{
    // Tells whether saving the element can yield a record. A plain group needs at least one valid
    // element at any depth; an empty group or one holding only empty groups has none. isWritable
    // and referenceIdOf share this test, so an element refused here is also given no id.
    if (element->isInvalid())
        return false;
    if (element->type() != C_group::typeCode)
        return true;
    C_group_deep_iterator below(static_cast<C_group *>(element));
    while (C_geometric *each = below.next())
        if (!each->isInvalid())
            return true;
    return false;
}

int referenceIdOf(C_geometric *element)
{
    // The answer is 0 for a null element, when no save ids are current, and for an element that
    // writes no record, so callers can use it without testing these cases first.
    C_save_ids *ids = currentSaveIds();
    return element && ids && writesRecord(element) ? static_cast<int>(ids->idOf(element)) : 0;
}

bool C_group::holdsOnlyGroups()
{
    // The deep iterator opens nested groups, so a single call of next is enough to find an element
    // at any depth. An empty group also counts as holding only groups.
    C_group_deep_iterator below(this);
    return below.next() == nullptr;
}

void C_group::store(C_outstream &out)
{
    if (holdsOnlyGroups())
        return;
    const T_output_mode mode = settings().getOutputMode();
    if (mode == T_output_mode::curves)
        storeCurveGroup(out);
    else if (mode == T_output_mode::padded)
        storePaddedGroup(out);
    else if (isTranslatorOutputMode(mode))
        storeTranslatorGroup(out);
    else {
        // The native form consists of header, box, member records and end marks, in the order in
        // which retrieve reads them back.
        storeHeader(out, typeCode);
        storeMembers(out);
    }
}

// A group named "3D_GROUP" is one curve of the 3D-curve file; any other group lends its members.
void C_group::storeCurveGroup(C_outstream &out)
{
    if (getName() != curveGroupName) {
        storeMemberRecords(out);
        return;
    }
    // The counter rises before it is used: if it stood at 4, this curve is written as "C 5".
    out.writeLine(ringSprintf("C %d", ++curveExportState().groupCounter), 0);
    storeMembersInsideCurve(out);
    out.writeLine("E", 0);
}

void C_group::storePaddedGroup(C_outstream &out)
{
    if (getName() != curveGroupName) {
        storeMemberRecords(out);
        return;
    }
    out.writeInt32(24);
    out.writeInt32(0);
    storeMembersInsideCurve(out);
}

void C_group::storeMembersInsideCurve(C_outstream &out)
{
    // The previous value of the flag is put back instead of false. A curve group nested in another
    // thus leaves the flag set for the members of the outer group that are still to be written.
    C_curve_export_state &curves = curveExportState();
    const bool outer = curves.insideGroup;
    curves.insideGroup = true;
    storeMemberRecords(out);
    curves.insideGroup = outer;
}

// A contour group is one "@user" record around its members; a plain group takes its record
// number before its members and lists them after them.
void C_group::storeTranslatorGroup(C_outstream &out)
{
    // The numbers of an earlier save must go, since storeMemberRecord only appends to the list.
    memberIds.clear();
    if (translatorState().contourOption) {
        beginTranslatorUser(out, oldestMemberLayer(this));
        storeMemberRecords(out);
        endTranslatorUser();
        return;
    }
    // The number is taken before the members take theirs, while the group's record is written
    // after them, because only then is memberIds complete.
    const int number = takeTranslatorRecordNumber();
    storeMemberRecords(out);
    writeTranslatorGroup(out, number, oldestMemberLayer(this), memberIds);
}

void C_group::storeMembers(C_outstream &out)
{
    // The order min.x, min.y, max.x, max.y is part of the file form: restoreMembers reads the four
    // values back in the same order.
    out.writeDouble(box.min.x);
    out.writeDouble(box.min.y);
    out.writeDouble(box.max.x);
    out.writeDouble(box.max.y);
    storeMemberRecords(out);
    out.writeInt32(static_cast<int>(groupEndMarker));
    out.writeByte(groupEndRecord);
}

void C_group::storeMemberRecords(C_outstream &out,
                                 const std::function<void(C_geometric *)> &stored)
{
    // stored runs after each member, including one that storeMemberRecord left out, so a call of
    // it does not mean that a record was written.
    forEachMember(this, [&](C_geometric *member) {
        storeMemberRecord(out, member);
        if (stored)
            stored(member);
    });
}

void C_group::storeMemberRecord(C_outstream &out, C_geometric *member)
{
    // The layer filter is asked first. An invalid member that it refuses therefore sets the
    // skipped flag and is not added to the count of invalid ones.
    if (!passesMemberFilter(member) || !isWritable(member))
        return;
    if (isTranslatorOutputMode(settings().getOutputMode())) {
        if (!passesTranslatorFilter(member))
            return;
        // The counter is noted after all filters, so a member left out leaves no number in the
        // list, and before store, which may move the counter on.
        memberIds.push_back(translatorState().recordCounter);
    }
    member->store(out);
}

bool C_group::retrieve(C_instream &in, C_address_map &map)
{
    return retrieveHeader(in, map) && restoreMembers(in, map);
}

// A member list that ends anywhere but at its end record is damage: the members read stay and
// the readers above stop.
bool C_group::restoreMembers(C_instream &in, C_address_map &map)
{
    // A box that cannot be read in full gives false. A damaged member list, by contrast, is noted
    // in map and still gives true.
    if (!in.readDouble(box.min.x) || !in.readDouble(box.min.y) || !in.readDouble(box.max.x) ||
        !in.readDouble(box.max.y))
        return false;
    // Repaired at once, before the reading of members can unite their boxes with damaged numbers.
    repairBox();
    noteFitTableRead(*this);
    if (readMemberList(*this, in, map) != T_list_end::endRecord)
        map.noteDamage();
    return true;
}

void C_group::collect(C_mglist &list)
{
    // The group stands in the list ahead of its members, and a nested group does the same at its
    // place.
    list.append(this);
    forEachMember(this, [&list](C_geometric *member) {
        if (!isAreaElement(member))
            member->collect(list);
    });
}

// Geometric queries.

double C_group::distance(const C_point &p)
{
    return smallestAnswer(this, &C_geometric::distance, p);
}

double C_group::distanceSquared(const C_point &p)
{
    return smallestAnswer(this, &C_geometric::distanceSquared, p);
}

double C_group::distance2(const C_point &p)
{
    return smallestAnswer(this, &C_geometric::distance2, p);
}

void C_group::nearestPoint(C_point &out, const C_point &p)
{
    nearestAnswer(this, &C_geometric::nearestPoint, out, p);
}

void C_group::nearestPoint2(C_point &out, const C_point &p)
{
    nearestAnswer(this, &C_geometric::nearestPoint2, out, p);
}

void C_group::significantPoint(C_point &out)
{
    // first is the newest member, so this asks the most recent one, whereas the walks begin at the
    // oldest. An empty group answers infinity in both coordinates.
    if (first)
        first->significantPoint(out);
    else
        out.set(infinity, infinity);
}

void C_group::significantPoint2(C_point &out)
{
    if (first)
        first->significantPoint2(out);
    else
        out.set(infinity, infinity);
}

bool C_group::isaCopyOf(C_geometric *other)
{
    // other has to be a group, because the cast does not check it. Both rings are walked in step
    // from their oldest members, and the first pair that differs gives false.
    C_group_iterator mine(this);
    C_group_iterator theirs(static_cast<C_group *>(other));
    for (;;) {
        C_geometric *member = mine.next();
        C_geometric *otherMember = theirs.next();
        if (!member || !otherMember)
            return true;
        if (!member->isaCopyOf(otherMember))
            return false;
    }
}

C_geometric *C_group::findAtPoint(C_point p)
{
    // The members are asked from the oldest on, so where several lie at the point the oldest one
    // that answers wins.
    C_group_iterator members(this);
    while (C_geometric *member = members.next())
        if (C_geometric *found = member->findAtPoint(p))
            return found;
    return nullptr;
}

C_group *C_group::firstNamedGroup(const char *name)
{
    C_element_list found;
    findNamedGroups(name, true, found);
    return static_cast<C_group *>(found.get());
}

void C_group::findNamedGroups(const char *name, bool firstOnly, C_element_list &out)
{
    // Searches depth first in member order. A group that matches is listed but not searched, so
    // the groups found never lie inside one another, and eraseNamedGroups can erase one without
    // taking along another that is still in its list.
    C_group_iterator members(this);
    while (C_geometric *member = members.next()) {
        if (isPlainGroupNamed(member, name)) {
            out.append(member);
            if (firstOnly)
                return;
        } else if (member->type() == typeCode) {
            static_cast<C_group *>(member)->findNamedGroups(name, firstOnly, out);
        }
    }
}

namespace {

int eraseNamedGroups(C_group &group, C_database &database, const char *name, bool firstOnly,
                     const char *report)
{
    // The search is complete before the first erase, because erasing may change the rings that the
    // search walks.
    C_element_list found;
    group.findNamedGroups(name, firstOnly, found);
    int erased = 0;
    while (C_geometric *named = found.get()) {
        if (report)
            std::puts(report);
        database.erase(named);
        ++erased;
    }
    return erased;
}

} // namespace

int C_group::eraseTitleBlock(C_database &database)
{
    return eraseNamedGroups(*this, database, "XX_HEAD", true, nullptr);
}

int C_group::eraseFrame(C_database &database)
{
    return eraseNamedGroups(*this, database, "CDB_Rahmen", true, nullptr);
}

int C_group::eraseProfiles(C_database &database)
{
    // Every profile group found goes, and the word is printed once for each of them; the two
    // methods above print nothing.
    return eraseNamedGroups(*this, database, "XX_PROFILE_STL", false, "gefunden");
}

int C_group::contains(const C_geometric *element)
{
    // Compares addresses, so it finds the very element and not an equal one. Nested plain groups
    // are searched to any depth, but the group itself does not count as contained.
    C_group_iterator members(this);
    while (C_geometric *member = members.next()) {
        if (member == element)
            return 1;
        if (member->type() == typeCode && static_cast<C_group *>(member)->contains(element))
            return 1;
    }
    return 0;
}

namespace {

// The two kinds of drawing reference.
constexpr int drawingReferenceType = 32;
constexpr int secondDrawingReferenceType = 34;

// The type answered by the elements of each list of sortByType, in list order.
constexpr int sortedTypes[C_group::typeListCount] = {
    typeLine,           typeArc,         typeAxisCircle,
    typeEllipse,        typeAxisEllipse, typeDimension,
    typeFillet,         typeTangentLine, typeText,
    typeHatch,          typeSecondHatch, typeSpline,
    typeConstructionLine, typePointMarker, typeVariableDimension,
    typeCoordTablePoint, typeVarText,    typeFilledArea,
    typePosnum,         typeCoordPoint,  drawingReferenceType,
    secondDrawingReferenceType};

int typeListOf(int type)
{
    // The position in sortedTypes is the number of the list: typeLine gives 0 and typeArc gives 1.
    // A type outside the table gives -1, and sortByType passes it over. Reordering the table
    // therefore changes the list in which callers find a type.
    const int *found = std::find(std::begin(sortedTypes), std::end(sortedTypes), type);
    return found == std::end(sortedTypes) ? -1 : static_cast<int>(found - sortedTypes);
}

} // namespace

void C_group::sortByType(C_mglist lists[typeListCount])
{
    // The lists are only appended to, so a caller that wants the elements of this group alone
    // passes them empty. Elements of nested plain groups land in the same lists.
    C_group_deep_iterator below(this);
    while (C_geometric *element = below.next()) {
        const int list = typeListOf(element->type());
        if (list >= 0)
            lists[list].append(element);
    }
}

void C_group::sumStrandLengths(const C_string &name, const C_group *skip, int &count,
                               double &sum)
{
    // Adds to count and sum without setting them, so the caller gives them their start values. A
    // group with the name contributes its tag and is not entered; a group with another name is
    // searched below. Two matching groups tagged 2.5 and 4 add 2 to count and 6.5 to sum. If skip
    // bears the name, it is neither counted nor searched.
    C_group_iterator members(this);
    while (C_geometric *member = members.next()) {
        if (member->type() != typeCode)
            continue;
        auto *group = static_cast<C_group *>(member);
        if (group->getName() != name) {
            group->sumStrandLengths(name, skip, count, sum);
        } else if (group != skip) {
            ++count;
            sum += group->getTag(C_string("ST.LAENGE")).toDouble();
        }
    }
}

void C_group::drawInRegion(C_display *display, T_drawmode mode, const C_box &region)
{
    // This local box hides the member of the same name; getBox fills it from the cached one after
    // repairing that.
    C_box box;
    getBox(box);
    // A group wholly inside the region draws every member without asking for its box.
    const bool allInside = box.isInside(region);
    C_group_iterator members(this);
    for (C_geometric *member = members.next(); member;) {
        // The next member is fetched before the present one is drawn, so that the processor can
        // load it meanwhile. After the last member it is nullptr, which is harmless as a prefetch
        // address, and the loop ends before another call of next could start the walk over.
        C_geometric *following = members.next();
        __builtin_prefetch(following);
        if (member->isDrawable() && (allInside || boxMeetsRegion(member, region))) {
            // A nested plain group gets the region again and tests its own members, so a group
            // that lies only partly in the region can leave out those that do not meet it.
            if (member->type() == typeCode)
                static_cast<C_group *>(member)->drawInRegion(display, mode, region);
            else
                member->draw(display, mode);
        }
        member = following;
    }
}

bool boxMeetsRegion(C_geometric *element, const C_box &region)
{
    C_box box;
    element->getDrawnBox(box);
    return box.overlaps(region);
}

int compareContourNesting(C_geometric *const *first, C_geometric *const *second)
{
    // Orders an inner contour before the one around it: a box from 1,1 to 2,2 against one from 0,0
    // to 5,5 gives -1, and the reverse call gives 1. Missing elements, equal boxes and boxes that
    // do not overlap give 0.
    if (!*first || !*second)
        return 0;
    C_box a;
    C_box b;
    (*first)->getBoxForDisplay(a);
    (*second)->getBoxForDisplay(b);
    if (a == b || !a.overlaps(b))
        return 0;
    return a.isInside(b) ? -1 : 1;
}

bool C_group::getPosFilenamePoint(C_point &position, double &value)
{
    C_group_iterator members(this);
    while (C_geometric *member = members.next())
        if (member->getPosFilenamePoint(position, value))
            return true;
    return false;
}

// Only the members' tags count; a value beginning with "NONE" marks an element without entry.
bool C_group::hasDbTag()
{
    C_group_iterator members(this);
    while (C_geometric *member = members.next()) {
        const C_string value = member->getTag("DB");
        // The member's own tag is tested first. A nested group is then asked through its hasDbTag,
        // because the tags of its members do not show in its own tag.
        if ((value.length() > 0 && !value.startsWith("NONE")) || member->hasDbTag())
            return true;
    }
    return false;
}

void C_group::putInList()
{
    forEachMember(this, [](C_geometric *member) { member->putInList(); });
}

void C_group::putOutList()
{
    forEachMember(this, [](C_geometric *member) { member->putOutList(); });
}

// Drawing.

void C_group::draw(C_display *display, T_drawmode mode)
{
    forEachMember(this, [=](C_geometric *member) {
        if (member->isDrawable())
            member->draw(display, mode);
    });
}

void C_group::drawPen(C_display *display, T_drawmode mode, int pen)
{
    forEachMember(this, [=](C_geometric *member) {
        // Auxiliary members are left out here, while draw shows them.
        if (member->isDrawable() && !member->isAuxiliary())
            member->drawPen(display, mode, pen);
    });
}

int C_group::liesOnLayer(int layer)
{
    int count = 0;
    forEachMember(this, [&](C_geometric *member) { count += member->liesOnLayer(layer); });
    return count;
}

void C_group::countOnLayers(C_layer_counts &counts)
{
    forEachMember(this, [&](C_geometric *member) { member->countOnLayers(counts); });
}

int C_group::countElements()
{
    // Starts at 1 for the group itself, so an empty group counts 1 and a group holding two empty
    // groups counts 3. print shows this number.
    int count = 1;
    forEachMember(this, [&count](C_geometric *member) { count += member->countElements(); });
    return count;
}

// Addresses are printed whole, in upper-case hexadecimal.
void C_group::print()
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(this);
    std::printf("\nI am a CGROUP (ADDR=%" PRIXPTR ")\n", address);
    std::printf("  %dItems\n", countElements());
    std::printf("---------------------------\n");
    forEachMember(this, [](C_geometric *member) { member->print(); });
    std::printf("-----end of CGROUP (%" PRIXPTR ")-----\n", address);
}

// Intersections.

// Only members whose box meets the other element's box, widened by a margin, are asked.
void C_group::intersectWith(C_geometric *other, C_point_list &hits, C_point_list &misses,
                            int &hitCount, int &missCount)
{
    // For an element with a box from 10,10 to 20,20 the reach runs from 6.1,6.1 to 23.9,23.9. A
    // member whose box ends at x = 5 is passed over; one that ends at x = 7 is asked, provided its
    // box also meets the reach in y.
    C_box reach;
    other->getBox(reach);
    reach.min -= C_point(intersectionMargin, intersectionMargin);
    reach.max += C_point(intersectionMargin, intersectionMargin);
    forEachMember(this, [&](C_geometric *member) {
        C_box memberBox;
        member->getBox(memberBox);
        if (!memberBox.overlaps(reach))
            return;
        // Fresh counters for each member keep the totals right whether the member's method sets
        // its counters or adds to them.
        int memberHits = 0;
        int memberMisses = 0;
        member->intersectWith(other, hits, misses, memberHits, memberMisses);
        hitCount += memberHits;
        missCount += memberMisses;
    });
}

// Subclasses that replace intersectWith still reach their members through this.
void C_group::intersectMembers(C_geometric *other, C_point_list &hits, C_point_list &misses,
                               int &hitCount, int &missCount)
{
    // The qualified name bypasses virtual dispatch, so an override of intersectWith that calls
    // this does not end up in itself again.
    C_group::intersectWith(other, hits, misses, hitCount, missCount);
}

void C_group::intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                            int &hitCount, int &missCount)
{
    // Unlike intersectWith, this asks every member and makes no box test first.
    forEachMember(this, [&](C_geometric *member) {
        int memberHits = 0;
        int memberMisses = 0;
        member->intersections(other, hits, misses, memberHits, memberMisses);
        hitCount += memberHits;
        missCount += memberMisses;
    });
}

void C_group::intersectPointList(const C_point_list &points, C_point_list &hits,
                                 C_point_list &misses, int &hitCount, int &missCount)
{
    forEachMember(this, [&](C_geometric *member) {
        // The members receive the running totals themselves, so they have to add to them; setting
        // them would lose what earlier members counted.
        member->intersectPointList(points, hits, misses, hitCount, missCount);
    });
}

void C_group::liesInside(C_geometric *contour)
{
    forEachMember(this, [contour](C_geometric *member) { member->liesInside(contour); });
}

void C_group::splitByContour(C_group *contour, C_mglist &inside, C_mglist &outside)
{
    // Each element is put to the contour by itself, however deep it lies, so the contents of one
    // nested group can be divided between the two lists.
    C_group_deep_iterator leaves(this);
    while (C_geometric *leaf = leaves.next())
        leaf->splitByContour(contour, inside, outside);
}

int C_group::containsPoint(const C_point &q)
{
    // The ray leaves above the box in a direction that no axis-parallel edge shares.
    C_box b;
    getBox(b);
    using std::numbers::pi;
    // The end point lies at about 32 % of the width and a little over three box heights above the
    // top: about 3.18, 41.4 for a box from 0,0 to 10,10. From 5,5 the ray crosses a square contour
    // of that size once, an odd number, so the point is inside; from 5,-5 it crosses twice and the
    // point is outside.
    const std::unique_ptr<C_geometric> ray(createSegment(
        q, C_point(b.min.x + (b.max.x - b.min.x) / pi, b.max.y + (b.max.y - b.min.y) * pi)));
    // If no segment can be made, the point counts as outside.
    if (!ray)
        return 0;
    C_point_list hits, misses;
    int crossings = 0, missCount = 0;
    intersectWith(ray.get(), hits, misses, crossings, missCount);
    // Only the number of crossings matters, but the points gathered on the way still have to be
    // freed here.
    hits.deleteAll();
    misses.deleteAll();
    return crossings % 2 == 1 ? 1 : 0;
}

int C_group::containsElement(C_geometric *element)
{
    // Normally one point decides for the whole element. Only when it lies closer to the contour
    // than this distance, where counting crossings would be unreliable, is a second point looked
    // for.
    constexpr double onContour = 1e-05;
    C_point q;
    element->significantPoint2(q);
    // A kind without a point left of its own (a marker, a dimension, a reference) is decided by
    // its point alone.
    if (distance(q) >= onContour || !element->hasLeftPoint())
        return containsPoint(q);

    // The element's own point lies on the contour: take the first point where the element
    // crosses the level at 30 % of its height instead, and the point left of it.
    C_box b;
    element->getBoxForDisplay(b);
    // For an element reaching from y = 10 to y = 20 the level is y = 13.
    const double y = b.min.y + 0.3 * (b.max.y - b.min.y);
    const std::unique_ptr<C_geometric> level(createSegment(C_point(b.min.x, y), C_point(b.max.x, y)));
    if (!level)
        return 0;
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    element->intersections(level.get(), hits, misses, hitCount, missCount);
    // get takes the point out of the list, so it is deleted here and deleteAll below frees only
    // the rest. Without any crossing, q keeps the element's own point.
    if (C_point *first = hits.get()) {
        q = *first;
        delete first;
    }
    hits.deleteAll();
    misses.deleteAll();
    C_point r;
    element->getLeftPoint(r, q);
    // If the new point or the one left of it is on the contour as well, the element is taken as
    // running along it and counts as inside. Otherwise q is clear of the contour, and counting
    // crossings can decide.
    if (distance(q) < onContour || distance(r) < onContour)
        return 1;
    return containsPoint(q);
}

// Layers.

bool C_group::isOnEditableLayer()
{
    // An empty group counts as editable, while a single member on another kind of layer makes the
    // answer false for the whole group. Methods that handle only editable members thus pass over
    // such a nested group entirely.
    C_group_iterator members(this);
    while (C_geometric *member = members.next())
        if (!member->isOnEditableLayer())
            return false;
    return true;
}

void C_group::objectToLayer(int typeCode, int layer)
{
    // The parameter typeCode hides the class constant of the same name: what is handed on is the
    // caller's type and not the type code of groups.
    noteChange();
    forEachMember(this, [=](C_geometric *member) { member->objectToLayer(typeCode, layer); });
}

void C_group::moveLayer(int from, int to)
{
    noteChange();
    forEachMember(this, [=](C_geometric *member) { member->moveLayer(from, to); });
}

void C_group::setLayer(int layer)
{
    noteChange();
    forEachMember(this, [layer](C_geometric *member) { member->setLayer(layer); });
}

void C_group::setLayerToWriteLayer()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->setLayerToWriteLayer(); });
}

void C_group::markLayerUsed()
{
    forEachMember(this, [](C_geometric *member) { member->markLayerUsed(); });
}

void C_group::applyAutoLayer()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) { member->applyAutoLayer(); });
}

void C_group::setFillColor(int colour)
{
    noteChange();
    forEachMember(this, [colour](C_geometric *member) { member->setFillColor(colour); });
}

// Transformations.

// The members' growBox reports only widen this box while the transform runs; the box restarts
// from the first transformed member, and the parent hears of the result once, at the end. When
// no member qualifies, nothing changes.
template <class F> void C_group::transformMembers(T_members which, T_box_growth growth, F apply)
{
    noteChange();
    const auto qualifies = [which](C_geometric *member) {
        return which == T_members::all || member->isOnEditableLayer();
    };
    // This must be lifted on every way out, the early return included; otherwise growBox would no
    // longer report to the parent.
    boxPropagationSuspended = true;
    C_group_iterator members(this);
    C_geometric *member = members.next();
    while (member && !qualifies(member))
        member = members.next();
    if (!member) {
        boxPropagationSuspended = false;
        return;
    }
    // Taking the box after the first apply discards the old position and any growth reported
    // during that call. If the first member moves from x = 0..10 to x = 100..110, the box starts
    // at 100..110 and not at 0..110.
    apply(member);
    member->getBox(box);
    while ((member = members.next())) {
        if (!qualifies(member))
            continue;
        // With reportedByMembers the box grows only through the growBox calls that members make
        // while apply runs. With alsoByGroup the group adds the member's box itself as well, so it
        // does not depend on such a report.
        apply(member);
        if (growth == T_box_growth::alsoByGroup)
            growBox(member);
    }
    boxPropagationSuspended = false;
    // If the parent is itself in the middle of transformMembers, its own flag keeps this report
    // from climbing further.
    if (C_group *parent = parentGroup())
        parent->growBox(this);
}

void C_group::transformBy(const C_matrix &m)
{
    noteChange();
    // Called before the members move and with the same matrix that they get. The rescale methods
    // below have no matrix and do not call it.
    noteFitTableTransform(*this, m);
    transformMembers(T_members::editable, T_box_growth::reportedByMembers,
                     [&m](C_geometric *member) { member->transformBy(m); });
}

void C_group::transform(C_matrix m)
{
    noteChange();
    noteFitTableTransform(*this, m);
    // Moves all members, also those on layers that are not editable, whereas transformBy,
    // transform2 and transformScaled leave such members where they are.
    transformMembers(T_members::all, T_box_growth::reportedByMembers,
                     [&m](C_geometric *member) { member->transform(m); });
}

void C_group::transform2(C_matrix m, double scale)
{
    noteChange();
    noteFitTableTransform(*this, m);
    transformMembers(T_members::editable, T_box_growth::reportedByMembers,
                     [&](C_geometric *member) { member->transform2(m, scale); });
}

C_paste_scale_factors &pasteScaleFactors()
{
    // One instance, made at the first call and shared by all callers through the reference, so a
    // value set by one caller stays in force for the others.
    static C_paste_scale_factors factors;
    return factors;
}

bool skippedMembersOnWrite()
{
    return skippedMembers;
}

int invalidMembersOnWrite()
{
    return invalidMembersSkipped;
}

void clearSkippedMembers()
{
    // Both are reset together, so that the flag and the count describe the same stretch of
    // writing.
    skippedMembers = false;
    invalidMembersSkipped = 0;
}

void C_group::transformScaled(C_matrix m, double scale, short textFlag)
{
    noteChange();
    noteFitTableTransform(*this, m);
    transformMembers(T_members::editable, T_box_growth::reportedByMembers,
                     [&](C_geometric *member) { member->transformScaled(m, scale, textFlag); });
}

void C_group::multiplyScale(double factor)
{
    noteChange();
    forEachMember(this, [factor](C_geometric *member) {
        if (member->isOnEditableLayer())
            member->multiplyScale(factor);
    });
}

void C_group::rescale1(C_point p, double scale)
{
    noteChange();
    transformMembers(T_members::editable, T_box_growth::reportedByMembers,
                     [&](C_geometric *member) { member->rescale1(p, scale); });
}

void C_group::rescale2(C_point p, double scale)
{
    noteChange();
    transformMembers(T_members::editable, T_box_growth::reportedByMembers,
                     [&](C_geometric *member) { member->rescale2(p, scale); });
}

void C_group::rescale3(C_point p, double factor)
{
    noteChange();
    transformMembers(T_members::editable, T_box_growth::reportedByMembers,
                     [&](C_geometric *member) { member->rescale3(p, factor); });
}

void C_group::rescaleRounded()
{
    noteChange();
    forEachMember(this, [](C_geometric *member) {
        if (member->isOnEditableLayer())
            member->rescaleRounded();
    });
}

C_geometric *C_group::transformedCopyBy(const C_matrix &m, C_element_list &sources,
                                        C_element_list &copies)
{
    // Nested groups go through the same method and each yields a new group. The result is linked
    // nowhere yet, so the caller has to place it.
    return transformedCopies(this, sources, copies, [&](C_geometric *member) {
        return member->transformedCopyBy(m, sources, copies);
    });
}

C_geometric *C_group::transformedCopy2By(const C_matrix &m, C_element_list &sources,
                                         C_element_list &copies)
{
    return transformedCopies(this, sources, copies, [&](C_geometric *member) {
        return member->transformedCopy2By(m, sources, copies);
    });
}

C_geometric *C_group::copy()
{
    // The nothrow form answers nullptr when there is no memory for the group object. The copy
    // constructors above test for this and leave such a member out.
    return new (std::nothrow) C_group(*this);
}

C_geometric *C_group::copyWithMap(C_address_map &map)
{
    return new (std::nothrow) C_group(*this, map);
}

// Editing.

void C_group::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    transformMembers(T_members::editable, T_box_growth::alsoByGroup,
                     [&](C_geometric *member) { member->stretchInWindow(window, displacement); });
}

void C_group::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    transformMembers(T_members::editable, T_box_growth::alsoByGroup,
                     [&](C_geometric *member) { member->movePoint(polygon, displacement); });
}

void C_group::nameProbe()
{
    C_geometric::nameProbe();
    forEachMember(this, [](C_geometric *member) { member->nameProbe(); });
}

namespace {

void collectFillets(C_group *group, std::vector<C_geometric *> &fillets)
{
    // Any member that answers asGroup is searched, whatever its type code, so this reaches further
    // than the walks that open only plain groups.
    C_group_iterator members(group);
    while (C_geometric *member = members.next()) {
        if (member->type() == typeFillet)
            fillets.push_back(member);
        else if (C_group *group = member->asGroup())
            collectFillets(group, fillets);
    }
}

} // namespace

int C_group::replaceFillets()
{
    noteChange();
    // The fillets are listed before any is replaced, so that replaceFillet can change the rings
    // without disturbing the walk.
    std::vector<C_geometric *> fillets;
    collectFillets(this, fillets);
    // Any setting other than zero replaces every fillet, while zero spares those with reference
    // copies. The result counts only the fillets handed to replaceFillet.
    const bool all = settings().getReplaceFillets() != 0;
    int replaced = 0;
    for (C_geometric *fillet : fillets)
        if (all || !fillet->hasReferenceCopies()) {
            replaceFillet(fillet);
            ++replaced;
        }
    return replaced;
}

bool C_group::uniteMemberBoxes()
{
    bool any = false;
    C_box united;
    // Works from the bottom up: a nested group first rebuilds its own box and tells whether
    // anything valid lies in it. Invalid elements and groups without a valid one add nothing to
    // the union.
    forEachMember(this, [&](C_geometric *member) {
        C_group *group = member->asGroup();
        if (group ? !group->uniteMemberBoxes() : member->isInvalid())
            return;
        C_box memberBox;
        member->getBox(memberBox);
        // The first box is taken as it is, so the start value of united never enters the result.
        united = any ? united.unite(memberBox) : memberBox;
        any = true;
    });
    // Without any valid element the old box stays, and the answer false tells a group above to
    // ignore it.
    if (any)
        box = united;
    return any;
}

void deleteQuietly(std::unique_ptr<C_group> &group)
{
    // The scope object has to be alive while reset runs the group's destructor, so it is declared
    // first and ends with the function. The caller's pointer is empty afterwards.
    const C_quiet_removal_scope quiet;
    group.reset();
}
