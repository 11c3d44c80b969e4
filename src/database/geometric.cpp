#include "database/geometric.h"

#include "database/address_map.h"
#include "database/drawing_header.h"
#include "database/group.h"
#include "database/shared_tags.h"
#include "database/type_codes.h"
#include "database/update_list.h"
#include "foundation/error_hook.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "platform/huge_pages.h"
#include "settings/settings.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

C_element_store *store = nullptr;
bool quietRemoval = false;
T_axo_copy_mode axoCopy = axoCopyNone;
// Atomic: the plot's threads walk the elements while the count may be read.
std::atomic<uint64_t> elementChanges{0};
// The members noted since they were last forgotten, guarded as the elements on the plot's
// threads may note, and never destroyed, as the elements of a drawing destroyed at the
// program's exit note changes too. Whether the changes are unknown, and the last member noted,
// are looked at without the lock: an edit notes the same member many times in a row, and a
// load or a deletion of a whole drawing notes every element.
C_element_changes &changedMembers = *new C_element_changes;
std::atomic<bool> changesUnknown{false};
std::atomic<const C_geometric *> lastChangedMember{nullptr};
std::mutex changesLock;
// Beyond this many members the changes count as unknown: whoever keeps a copy of the drawing
// takes it whole then.
constexpr size_t maxChangedMembers = 1 << 16;
// Never destroyed: a drawing destroyed at the program's exit (Qt ends the process with exit()
// when the display goes away) still tells the loss of each element.
std::vector<T_loss_observer> &lossObservers = *new std::vector<T_loss_observer>;
// Guards the table of extras, which elements on the plot's threads read.
std::mutex extrasLock;

constexpr int maxGroupDepth = 100;
// The relation between a fillet and each of its partners, from the fillet's side.
constexpr int16_t filletRelation = 25;
constexpr double planeLimit = 3.40282347e+38;
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr char tagSeparator = '@';
constexpr char listingSeparator = 0x06;

// Element records.
constexpr int recordMarker = static_cast<int>(0xCCCCCCCC);
constexpr int firstVersionWithAttachedIds = 460;
constexpr int maxRelationDataLength = 32767;

// An operation the element class should have answered: ends the program.
[[noreturn]] void reportBaseCall(const char *location)
{
    fatalError(location, 32);
}

C_point farAway()
{
    return {infinity, infinity};
}

// Tags.

struct C_tag_entry
{
    std::string name;
    std::string value;
};

// Reads the entries "name@length@value@" one by one; false when an entry cannot be read. The
// entries read before a damaged one are kept.
bool parseTags(const char *text, std::vector<C_tag_entry> &entries)
{
    const std::string tags = text;
    std::size_t pos = 0;
    while (pos < tags.size()) {
        const std::size_t nameEnd = tags.find(tagSeparator, pos);
        if (nameEnd == std::string::npos)
            return false;
        const std::size_t lengthEnd = tags.find(tagSeparator, nameEnd + 1);
        if (lengthEnd == std::string::npos)
            return false;
        const std::string digits = tags.substr(nameEnd + 1, lengthEnd - nameEnd - 1);
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const std::size_t length = std::strtoul(digits.c_str(), nullptr, 10);
        const std::size_t valueEnd = lengthEnd + 1 + length;
        if (valueEnd >= tags.size() || tags[valueEnd] != tagSeparator)
            return false;
        entries.push_back({tags.substr(pos, nameEnd - pos), tags.substr(lengthEnd + 1, length)});
        pos = valueEnd + 1;
    }
    return true;
}

std::string writeTags(const std::vector<C_tag_entry> &entries)
{
    std::string text;
    for (const C_tag_entry &entry : entries) {
        text += entry.name;
        text += tagSeparator;
        text += std::to_string(entry.value.size());
        text += tagSeparator;
        text += entry.value;
        text += tagSeparator;
    }
    return text;
}

// The listing form "name=value" + 0x06 per entry, split at the first '='. Pieces without a
// name or without a value are skipped.
std::vector<C_tag_entry> parseListing(const std::string &listing)
{
    std::vector<C_tag_entry> entries;
    std::size_t pos = 0;
    while (pos < listing.size()) {
        std::size_t end = listing.find(listingSeparator, pos);
        if (end == std::string::npos)
            end = listing.size();
        const std::string_view piece = std::string_view(listing).substr(pos, end - pos);
        const std::size_t equals = piece.find('=');
        if (equals != std::string::npos && equals > 0 && equals + 1 < piece.size())
            entries.push_back(
                {std::string(piece.substr(0, equals)), std::string(piece.substr(equals + 1))});
        pos = end + 1;
    }
    return entries;
}

// Only the drawing-file modes 1 to 4 carry the id of the attached element.
bool writesAttachedIds()
{
    return isDrawingFormOutputMode(settings().getOutputMode());
}

uint32_t saveIdOf(const C_geometric *element)
{
    C_save_ids *ids = currentSaveIds();
    if (!ids)
        fatalError("C_geometric::storeHeader", 36);
    return ids->idOf(element);
}

bool isAncestor(const C_geometric *candidate, const C_geometric *element)
{
    for (const C_geometric *g = element->getGroup(); g; g = g->getGroup())
        if (g == candidate)
            return true;
    return false;
}

} // namespace

C_element_store *currentStore()
{
    return store;
}

void setCurrentStore(C_element_store *newStore)
{
    store = newStore;
}

uint64_t elementChangeCount()
{
    return elementChanges.load(std::memory_order_relaxed);
}

namespace {

// Under the lock.
void makeChangesUnknown()
{
    changedMembers.unknown = true;
    changedMembers.members.clear();
    changesUnknown.store(true, std::memory_order_relaxed);
}

} // namespace

void noteElementChange()
{
    elementChanges.fetch_add(1, std::memory_order_relaxed);
    if (changesUnknown.load(std::memory_order_relaxed))
        return;
    const std::lock_guard<std::mutex> lock(changesLock);
    makeChangesUnknown();
}

void noteElementChange(const C_geometric *element)
{
    elementChanges.fetch_add(1, std::memory_order_relaxed);
    if (changesUnknown.load(std::memory_order_relaxed))
        return;
    const C_geometric *member = outermostMember(element);
    if (member == lastChangedMember.load(std::memory_order_relaxed))
        return;
    const std::lock_guard<std::mutex> lock(changesLock);
    lastChangedMember.store(member, std::memory_order_relaxed);
    if (changedMembers.unknown)
        return;
    changedMembers.members.insert(member);
    if (changedMembers.members.size() > maxChangedMembers)
        makeChangesUnknown();
}

const C_geometric *outermostMember(const C_geometric *element)
{
    while (element->isLinked() && element->getGroup()->isLinked())
        element = element->getGroup();
    return element;
}

C_element_changes notedChanges()
{
    const std::lock_guard<std::mutex> lock(changesLock);
    return changedMembers;
}

void forgetElementChanges()
{
    const std::lock_guard<std::mutex> lock(changesLock);
    changedMembers = C_element_changes();
    changesUnknown.store(false, std::memory_order_relaxed);
    lastChangedMember.store(nullptr, std::memory_order_relaxed);
}

bool isQuietRemoval()
{
    return quietRemoval;
}

C_quiet_removal_scope::C_quiet_removal_scope() : before(quietRemoval)
{
    quietRemoval = true;
}

C_quiet_removal_scope::~C_quiet_removal_scope()
{
    quietRemoval = before;
}

T_axo_copy_mode axoCopyMode()
{
    return axoCopy;
}

C_axo_copy_scope::C_axo_copy_scope(T_axo_copy_mode mode)
{
    axoCopy = mode;
}

C_axo_copy_scope::~C_axo_copy_scope()
{
    axoCopy = axoCopyNone;
}

void addLossObserver(T_loss_observer observer)
{
    if (std::find(lossObservers.begin(), lossObservers.end(), observer) == lossObservers.end())
        lossObservers.push_back(observer);
}

void tellLoss(C_geometric *element, T_element_loss loss)
{
    for (T_loss_observer observer : lossObservers)
        observer(element, loss);
}

// Construction and destruction.

void deleteElements(C_mglist &list)
{
    for (int i = 0; i < list.count(); ++i) {
        C_geometric *&entry = list[i];
        delete entry;
        entry = nullptr;
    }
}

bool hasFiniteBox(C_geometric &element)
{
    C_box box;
    element.getBox(box);
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
           std::isfinite(box.max.y);
}

C_geometric::C_geometric() : flags(settings().getDefaultElementFlags()) {}

static_assert(alignof(C_geometric) <= 8, "the pieces of huge pages are aligned to 8 bytes");

// A sanitizer build keeps the elements on the global heap, where the sanitizer watches each one.
void *C_geometric::operator new(std::size_t size)
{
    return addressSanitized ? ::operator new(size) : allocateOnHugePages(size);
}

void *C_geometric::operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void C_geometric::operator delete(void *element, std::size_t size) noexcept
{
    if (addressSanitized)
        ::operator delete(element);
    else
        releaseOnHugePages(element, size);
}

C_geometric::C_geometric(const C_geometric &other)
    : group(other.group), flags(static_cast<uint8_t>(other.flags & ~flagLinked))
{
}

C_geometric::C_geometric(C_geometric &source, C_address_map &map)
    : group(source.group), flags(static_cast<uint8_t>(source.flags & ~flagLinked)),
      tagNumber(source.tagNumber)
{
    // Built in place: a relation list cannot be moved, and a temporary would leave a filled
    // copy behind.
    C_extras &own = adoptExtras(std::unique_ptr<C_extras>(
        new C_extras{&source, source.extras() ? source.extras()->tag : nullptr, source.getName(),
                     std::as_const(source).getRelations(), {}}));
    if (C_geometric *sourceAttached = source.getAttached()) {
        own.attached.reset(sourceAttached->copy());
        if (own.attached && currentStore())
            currentStore()->addReferencedElement(own.attached.get());
    }
    map.enter(reinterpret_cast<uintptr_t>(&source), this);
}

C_geometric::~C_geometric()
{
    tellLoss(this, T_element_loss::destroyed);
    if (C_save_ids *ids = currentSaveIds())
        ids->forget(this);
    // Even an element destroyed in the middle of a propagation leaves no partner pointing at it.
    flags &= ~flagBusy;
    dropRelations(this);
    int16_t code;
    C_geometric *partner;
    std::shared_ptr<C_relation_data> data;
    for (C_extras *own = extras(); own && own->relations.take(code, partner, data);
         own = extras()) {
    }
    if (C_element_store *current = currentStore(); current && !current->isDeletingTree()) {
        current->removeOneFromTmpList(this);
        current->forgetRecent(this);
        current->forgetErased(this);
        current->forgetDestroyed(this);
    }
    dropExtras();
}

void C_geometric::setAttached(std::unique_ptr<C_geometric> element)
{
    noteChange();
    if (element || hasExtras)
        ownExtras().attached = std::move(element);
}

std::unique_ptr<C_geometric> C_geometric::takeAttached()
{
    noteChange();
    C_extras *own = extras();
    return own ? std::move(own->attached) : nullptr;
}

const C_assoc_list &C_geometric::getRelations() const
{
    static const C_assoc_list none;
    const C_extras *own = extras();
    return own ? own->relations : none;
}

// The table is never destroyed: an element may outlive the program's statics.
C_geometric::T_extras_table &C_geometric::extrasTable()
{
    static T_extras_table &table = *new T_extras_table;
    return table;
}

C_geometric::C_extras *C_geometric::extrasInTable() const
{
    const std::lock_guard<std::mutex> lock(extrasLock);
    const auto found = extrasTable().find(this);
    return found != extrasTable().end() ? found->second.get() : nullptr;
}

C_geometric::C_extras &C_geometric::ownExtras()
{
    if (C_extras *own = extras())
        return *own;
    return adoptExtras(std::make_unique<C_extras>());
}

C_geometric::C_extras &C_geometric::adoptExtras(std::unique_ptr<C_extras> made)
{
    C_extras &own = *made;
    {
        const std::lock_guard<std::mutex> lock(extrasLock);
        extrasTable()[this] = std::move(made);
    }
    hasExtras = true;
    return own;
}

// The extras are destroyed outside the lock: an attached element among them drops its own.
void C_geometric::dropExtras()
{
    if (!hasExtras)
        return;
    hasExtras = false;
    std::unique_ptr<C_extras> gone;
    {
        const std::lock_guard<std::mutex> lock(extrasLock);
        const auto found = extrasTable().find(this);
        if (found != extrasTable().end()) {
            gone = std::move(found->second);
            extrasTable().erase(found);
        }
    }
}

void C_geometric::dropEmptyExtras()
{
    const C_extras *own = extras();
    if (own && !own->symbolicPointer && (!own->tag || !own->tag->data()) && !own->name.data() &&
        own->relations.isEmpty() && !own->attached)
        dropExtras();
}

void C_geometric::setSymbolicPointer(C_geometric *element)
{
    if (element || hasExtras)
        ownExtras().symbolicPointer = element;
}

void C_geometric::setName(const C_string &text)
{
    noteChange();
    if (text.data() || hasExtras)
        ownExtras().name = text;
}

const C_string &C_geometric::getName() const
{
    static const C_string none;
    const C_extras *own = extras();
    return own ? own->name : none;
}

const C_string &C_geometric::getTagText() const
{
    static const C_string none;
    if (tagNumber != 0)
        return sharedTags::textOf(tagNumber);
    const C_extras *own = extras();
    return own && own->tag ? *own->tag : none;
}

void C_geometric::holdTag(std::shared_ptr<const C_string> text, bool shareable)
{
    tagNumber = static_cast<uint8_t>(shareable ? sharedTags::numberOf(text) : 0);
    if (tagNumber != 0)
        text.reset();
    if (text || hasExtras) {
        ownExtras().tag = std::move(text);
        dropEmptyExtras();
    }
}

// Member ring.

void C_geometric::link(C_group *target)
{
    if (type() == typeDimension && settings().getDimensionsToRoot() && currentStore() &&
        currentStore()->getRootGroup())
        target = currentStore()->getRootGroup();
    linkAfter(target, target->getFirst());
}

void C_geometric::linkAfter(C_group *target, C_geometric *earlier)
{
    if (isLinked())
        fatalError("C_geometric.link(), ", 18);
    C_box box;
    getBox(box);
    target->addMemberBox(box);
    putInRingAfter(target, earlier);
    noteElementChange(this);
}

// The group's order runs from its oldest member, first->pre, through pre to its newest, first:
// the element goes between earlier and the member after it, and is the newest when earlier was.
// Null places it between the newest and the oldest with the newest staying first: the oldest.
void C_geometric::putInRingAfter(C_group *target, C_geometric *earlier)
{
    C_geometric *first = target->getFirst();
    if (!first) {
        next = pre = this;
        target->setFirst(this);
    } else {
        C_geometric *later = earlier ? earlier : first;
        next = later;
        pre = later->pre;
        pre->next = this;
        later->pre = this;
        if (earlier == first)
            target->setFirst(this);
    }
    group = target;
    flags |= flagLinked;
}

void C_geometric::unlink()
{
    noteChange();
    if (!isLinked())
        return;
    if (next == this) {
        group->setFirst(nullptr);
    } else {
        if (group->getFirst() == this)
            group->setFirst(next);
        pre->next = next;
        next->pre = pre;
    }
    flags &= ~flagLinked;
}

void C_geometric::swapRingPosition(C_geometric *other)
{
    noteChange();
    other->noteChange();
    if (other == this)
        return;
    if (group->getFirst() == this)
        group->setFirst(other);
    else if (group->getFirst() == other)
        group->setFirst(this);

    const bool ringOfTwo = next == other && other->next == this;
    if (ringOfTwo) {
        // Both orders of a ring of two are the same ring.
    } else if (next == other) {
        stepBehind(other);
    } else if (other->next == this) {
        other->stepBehind(this);
    } else {
        exchangeRingLinks(other);
    }
    const uint8_t ownLinked = flags & flagLinked;
    flags = static_cast<uint8_t>((flags & ~flagLinked) | (other->flags & flagLinked));
    other->flags = static_cast<uint8_t>((other->flags & ~flagLinked) | ownLinked);
}

// The element stands right before its successor; afterwards it stands right after it.
void C_geometric::stepBehind(C_geometric *successor)
{
    C_geometric *before = pre;
    C_geometric *after = successor->next;
    before->next = successor;
    successor->pre = before;
    successor->next = this;
    pre = successor;
    next = after;
    after->pre = this;
}

// Two elements that are not neighbours exchange their places.
void C_geometric::exchangeRingLinks(C_geometric *other)
{
    std::swap(pre, other->pre);
    std::swap(next, other->next);
    pre->next = this;
    next->pre = this;
    other->pre->next = other;
    other->next->pre = other;
}

// Relations.

void C_geometric::relate(int16_t code, C_geometric *partner, std::shared_ptr<C_relation_data> data)
{
    noteChange();
    getRelations().prepend(code, partner, data);
    partner->getRelations().prepend(static_cast<int16_t>(-code), this, data);
}

bool C_geometric::hasRelation(int16_t code) const
{
    C_assoc_iterator it(std::as_const(*this).getRelations());
    int16_t entryCode;
    C_geometric *partner;
    C_relation_data *data;
    while (it.next(entryCode, partner, data))
        if (entryCode == code)
            return true;
    return false;
}

// Tags.

void C_geometric::setTag(const C_string &tagName, const C_string &value)
{
    noteChange();
    if (tagName.length() == 0) {
        // Every element a program places gets the listing of its world, the same for many
        // elements in a row: the last listing is written once, and its text shared.
        thread_local std::string lastListing;
        thread_local std::shared_ptr<const C_string> lastWritten;
        if (!lastWritten || lastListing != value.c_str()) {
            lastListing = value.c_str();
            lastWritten =
                std::make_shared<const C_string>(writeTags(parseListing(lastListing)).c_str());
        }
        holdTag(lastWritten, true);
        return;
    }
    std::vector<C_tag_entry> entries;
    parseTags(getTagText().c_str(), entries);
    const auto named = [&](const C_tag_entry &entry) { return entry.name == tagName.c_str(); };
    if (value.length() == 0)
        std::erase_if(entries, named);
    else if (std::ranges::none_of(entries, named))
        entries.push_back({tagName.c_str(), value.c_str()});
    else
        for (C_tag_entry &entry : entries)
            if (named(entry))
                entry.value = value.c_str();
    holdTag(std::make_shared<const C_string>(writeTags(entries).c_str()), false);
}

C_string C_geometric::getTag(const C_string &tagName) const
{
    std::vector<C_tag_entry> entries;
    if (!parseTags(getTagText().c_str(), entries))
        return C_string();
    if (tagName.length() == 0) {
        std::string listing;
        for (const C_tag_entry &entry : entries)
            listing += entry.name + '=' + entry.value + listingSeparator;
        return C_string(listing.c_str());
    }
    for (const C_tag_entry &entry : entries)
        if (entry.name == tagName.c_str())
            return C_string(entry.value.c_str());
    return C_string();
}

void C_geometric::setDisplayFlag(bool on)
{
    noteChange();
    if (on)
        flags |= flagDisplay;
    else
        flags &= ~flagDisplay;
}

// Place in the group tree of the current drawing.

int C_geometric::groupDepth() const
{
    C_group *root = currentStore() ? currentStore()->getRootGroup() : nullptr;
    int depth = 0;
    for (C_group *g = group; g && depth < maxGroupDepth; g = g->getGroup()) {
        ++depth;
        if (g == root)
            break;
    }
    return depth;
}

bool C_geometric::isInsideHotGroup() const
{
    if (!currentStore())
        return true;
    C_group *root = currentStore()->getRootGroup();
    C_group *hot = currentStore()->getHotGroup();
    if (hot == root)
        return true;
    for (C_group *g = group; g; g = g->getGroup()) {
        if (g == hot)
            return true;
        if (g == root)
            return false;
    }
    return true;
}

int C_geometric::classifyAgainstPolygon(const C_point_list &polygon, C_point_list &hits, int &count)
{
    const int before = count;
    C_point_list misses;
    int missCount = 0;
    intersectPointList(polygon, hits, misses, count, missCount);
    misses.deleteAll();
    if (count == before) {
        C_point p;
        significantPoint(p);
        return p.isInsidePolygon(polygon) ? 1 : 0;
    }
    return settings().getCrossingSelect() && count != 0 ? 1 : -1;
}

int C_geometric::compareAddresses(C_geometric *const &a, C_geometric *const &b)
{
    if (!a || !b)
        return -2;
    if (a == b)
        return 0;
    return std::less<C_geometric *>()(b, a) ? 1 : -1;
}

int C_geometric::compareAddressValues(const uintptr_t &a, const uintptr_t &b)
{
    if (a == b)
        return 0;
    return b < a ? 1 : -1;
}

// Element records.

void C_geometric::storeHeader(C_outstream &out, int typeCode)
{
    const uint8_t typeByte = static_cast<uint8_t>(typeCode);
    out.writeInt32(recordMarker);
    out.write(&typeByte, 1, 0);
    out.writeInt32(static_cast<int>(saveIdOf(this)));
    if (writesAttachedIds())
        out.writeInt32(static_cast<int>(saveIdOf(getAttached())));
    writeRelations(out);
    out.writeString(getTagText());
    const uint8_t storedFlags = static_cast<uint8_t>(flags & ~flagLinked);
    out.write(&storedFlags, 1, 0);
    out.writeString(getName());
}

// Per relation: code, partner id, then the length of the data block and the block itself,
// reversed as a whole. Code 0 ends the list, so an entry with code 0 cannot be written. A
// partner that writes no record (an empty group, say) could not be found again by its id.
void C_geometric::writeRelations(C_outstream &out)
{
    C_assoc_iterator it(std::as_const(*this).getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    while (it.next(code, partner, data)) {
        if (code == 0 || !writesRecord(partner))
            continue;
        const int length = data ? static_cast<int>(data->size()) : 0;
        if (length > maxRelationDataLength)
            fatalError("C_geometric::storeHeader", 6);
        out.writeInt16(code);
        out.writeInt32(static_cast<int>(saveIdOf(partner)));
        out.writeInt16(static_cast<short>(length));
        if (length > 0)
            out.write(data->data(), length, byteOrderSwitch);
    }
    out.writeInt16(0);
}

// The file ids read before a damage are kept for the resolution as well.
bool C_geometric::retrieveHeader(C_instream &in, C_address_map &map)
{
    awaitingFileIds = true;
    int id = 0;
    if (!in.readInt32(id))
        return false;
    map.enter(static_cast<uint32_t>(id), this);
    C_file_references references;
    const bool complete = readAttachedId(in, references) && readRelations(in, references);
    map.keepFileReferences(this, std::move(references));
    if (!complete || !readTag(in))
        return false;
    uint8_t storedFlags = 0;
    if (!in.read(&storedFlags, 1, 0))
        return false;
    // A damaged file must not make the element look linked or busy.
    flags = static_cast<uint8_t>(storedFlags & ~(flagLinked | flagBusy));
    return readExtrasString(in, &C_extras::name);
}

// A string of the header; false unless it was read whole. An element without extras gets them
// only for a string that is there.
bool C_geometric::readExtrasString(C_instream &in, C_string C_extras::*field)
{
    C_string text;
    const bool whole = in.readString(text) == 2;
    if (text.data() || hasExtras)
        ownExtras().*field = std::move(text);
    return whole;
}

// The tag of the header, shared with the elements read before it when it is theirs: the
// elements a program placed carry the same tag one after the other.
// The text is read into a buffer kept for the next element, so that a repeated tag, which most
// are, costs no string of its own.
bool C_geometric::readTag(C_instream &in)
{
    thread_local std::shared_ptr<const C_string> lastRead;
    thread_local unsigned lastReadNumber = 0; // its shared number once it repeated, else 0
    thread_local std::vector<char> bytes;
    short length = 0;
    const bool lengthRead = in.readInt16(length) != 0;
    if (!lengthRead || length <= 0) {
        holdTag(nullptr, false);
        return lengthRead && length == 0;
    }
    bytes.assign(static_cast<size_t>(length) + 1, '\0');
    const bool whole = in.read(bytes.data(), length, 0) == 1;
    const bool repeated = lastRead && std::strcmp(lastRead->c_str(), bytes.data()) == 0;
    if (!repeated) {
        C_string text;
        std::memcpy(text.reserve(length), bytes.data(), static_cast<size_t>(length));
        lastRead = std::make_shared<const C_string>(std::move(text));
        lastReadNumber = 0;
    } else if (lastReadNumber == 0) {
        lastReadNumber = sharedTags::numberOf(lastRead);
    }
    // A repeated tag with a shared number takes the number alone, as holdTag would give it.
    if (repeated && lastReadNumber != 0 && !hasExtras) {
        tagNumber = static_cast<uint8_t>(lastReadNumber);
        return whole;
    }
    holdTag(lastRead, repeated);
    return whole;
}

// Only files from the version with attached ids on hold one.
bool C_geometric::readAttachedId(C_instream &in, C_file_references &references)
{
    if (readVersion() < firstVersionWithAttachedIds)
        return true;
    int attachedId = 0;
    if (!in.readInt32(attachedId))
        return false;
    references.attachedId = static_cast<uint32_t>(attachedId);
    return true;
}

// Relations with partner id 0 are skipped; the others wait for their partners in the order of
// the file.
bool C_geometric::readRelations(C_instream &in, C_file_references &references)
{
    for (;;) {
        short code = 0;
        if (!in.readInt16(code))
            return false;
        if (code == 0)
            return true;
        int partnerId = 0;
        short length = 0;
        if (!in.readInt32(partnerId) || !in.readInt16(length) || length < 0)
            return false;
        std::shared_ptr<C_relation_data> data;
        if (length > 0) {
            data = std::make_shared<C_relation_data>(static_cast<std::size_t>(length));
            if (!in.read(data->data(), length, byteOrderSwitch))
                return false;
        }
        if (partnerId != 0)
            references.relations.push_back({code, static_cast<uint32_t>(partnerId), data});
    }
}

// A copy's partners are still the source's partners; an element read from a file holds its
// partners' file ids. Either way the map leads to the new partners; an element with nothing
// left to resolve keeps its relations.
void C_geometric::clearOrigin(C_address_map &map)
{
    if (getSymbolicPointer())
        extras()->relations.remapObjects(map);
    if (awaitingFileIds) {
        awaitingFileIds = false;
        resolveFileRelations(map.takeFileReferences(this), map);
    }
    setSymbolicPointer(nullptr);
    dropEmptyExtras();
}

void C_geometric::remapReferences(C_address_map &map)
{
    const uint32_t attachedId = awaitingFileIds ? map.attachedIdOf(this) : 0;
    C_geometric::clearOrigin(map);
    if (attachedId != 0)
        takeAttachedFromMap(attachedId, map);
}

// Prepended from the last, so the relation list has the order of the file.
void C_geometric::resolveFileRelations(const C_file_references &references,
                                       const C_address_map &map)
{
    for (auto it = references.relations.rbegin(); it != references.relations.rend(); ++it)
        if (C_geometric *partner = map.find(it->partnerId))
            getRelations().prepend(it->code, partner, it->data);
}

// The attached element is one read from the reference records: not linked, not yet resolved
// and not taken by another element. An element of the drawing (or one of this element's own
// groups) named by a damaged file is refused, since this element would then own it twice.
void C_geometric::takeAttachedFromMap(uint32_t id, C_address_map &map)
{
    C_geometric *found = map.find(id);
    if (!isLinked() || !found || found->isLinked() || !found->awaitingFileIds ||
        isAncestor(found, this))
        return;
    found->clearOrigin(map);
    setAttached(std::unique_ptr<C_geometric>(found));
}

void C_geometric::store(C_outstream &out)
{
    storeHeader(out, C_geometric::type());
}

bool C_geometric::retrieve(C_instream &in, C_address_map &map)
{
    return retrieveHeader(in, map);
}

C_geometric *C_geometric::copyWithMap(C_address_map &)
{
    return nullptr;
}

// Change propagation.

void C_geometric::updateRelated(C_update_list &list)
{
    if (isBusy())
        return;
    setBusy();
    C_assoc_iterator it(std::as_const(*this).getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    while (it.next(code, partner, data)) {
        const int16_t partnerCode = static_cast<int16_t>(-code);
        if (!partner->isBusy() && partner->relationChanged(partnerCode, this, data)) {
            list.add(partner, partnerCode, this, data);
            partner->updateRelated(list);
        }
    }
    clearBusy();
}

bool C_geometric::updateFromPartner(int16_t, C_geometric *, C_relation_data *)
{
    noteChange();
    return false;
}

bool C_geometric::updateFromPartnerForward(int16_t code, C_geometric *partner,
                                           C_relation_data *data, int)
{
    noteChange();
    return updateFromPartner(code, partner, data);
}

bool C_geometric::relationChanged(int16_t, C_geometric *, C_relation_data *)
{
    noteChange();
    return false;
}

void C_geometric::dropRelations(C_geometric *who)
{
    if (isBusy())
        return;
    setBusy();
    if (who == this)
        dropAllRelations();
    else
        dropRelationsWith(who);
    clearBusy();
}

// Every partner forgets its side of the relation. A fillet that loses this element as its
// partner becomes a plain arc, unless the whole drawing is going away.
void C_geometric::dropAllRelations()
{
    noteChange();
    int16_t code;
    C_geometric *partner;
    std::shared_ptr<C_relation_data> data;
    for (C_extras *own = extras(); own && own->relations.take(code, partner, data);
         own = extras()) {
        partner->dropRelations(this);
        if (code == -filletRelation && partner->type() == typeFillet && !isQuietRemoval())
            replaceFillet(partner);
    }
}

void C_geometric::dropRelationsWith(C_geometric *who)
{
    noteChange();
    if (!isQuietRemoval()) {
        C_assoc_iterator it(std::as_const(*this).getRelations());
        int16_t code;
        C_geometric *partner;
        C_relation_data *data;
        while (it.next(code, partner, data))
            if (partner == who)
                relationRemoved(code, who, data);
    }
    if (C_extras *own = extras())
        own->relations.removeObject(who);
}

void C_geometric::relationRemoved(int16_t, C_geometric *, C_relation_data *) {}

void C_geometric::replaceReference(int16_t, C_geometric *, C_geometric *, C_relation_data *) {}

void C_geometric::setBusy()
{
    noteChange();
    flags |= flagBusy;
}

void C_geometric::clearBusy()
{
    flags &= ~flagBusy;
}

// Defaults of the operations that only some element classes answer.

void C_geometric::curveCoefficients(double &, C_point &, double &, double &, int) {}

void C_geometric::refresh() {}

void C_geometric::collectRelated(C_element_list &, C_element_list &, C_geometric *) {}

void C_geometric::flashIfDbTag(const char *) {}

void C_geometric::setAxisValue(double) {}

double C_geometric::getAxisValue()
{
    noteChange();
    return 0.0;
}

void C_geometric::setPen(int) {}

void C_geometric::setColor(int) {}

void C_geometric::setLineType(int) {}

void C_geometric::assignLineType(int) {}

void C_geometric::assignPen(int) {}

double C_geometric::getScale()
{
    noteChange();
    return 1.0;
}

void C_geometric::setScale(double) {}

void C_geometric::adoptDimensionScale(int) {}

void C_geometric::reportNcDimension(C_string &, int16_t &) {}

void C_geometric::listNcDimension(C_string &, int16_t &) {}

void C_geometric::adoptTextFont() {}

void C_geometric::adoptDimensionFont() {}

void C_geometric::adoptTextHeight() {}

void C_geometric::adoptTextAngle() {}

void C_geometric::adoptWidthFactor() {}

void C_geometric::adoptLineSpacing() {}

void C_geometric::adoptCharSpacing() {}

void C_geometric::adoptSlant() {}

void C_geometric::adoptTextOption() {}

void C_geometric::adoptTextStyle() {}

void C_geometric::adoptHatchStyle() {}

void C_geometric::adoptDimensionTextHeight() {}

void C_geometric::adoptDimensionOption() {}

void C_geometric::adoptArrowType() {}

void C_geometric::setDimensionValue(double) {}

void C_geometric::registerField(C_geometric **, int) {}

void C_geometric::moveToRootGroup() {}

void C_geometric::syncWithFillet(C_geometric *) {}

bool C_geometric::hasReferenceCopies()
{
    noteChange();
    return false;
}

C_geometric *C_geometric::detachPartners()
{
    noteChange();
    return nullptr;
}

C_string C_geometric::writeTextForm(const C_point &)
{
    return C_string();
}

void C_geometric::collect(C_mglist &) {}

int C_geometric::split_angle(C_geometric *, C_line_geometry &, const C_point &, const C_point &)
{
    reportBaseCall("C_geometric::split_angle()");
}

int C_geometric::type()
{
    return 10;
}

// Geometric queries.

void C_geometric::getBoxForDisplay(C_box &box)
{
    getBox(box);
}

// The whole plane: an element without a box of its own passes every box test.
void C_geometric::getBox(C_box &box)
{
    box.set(-planeLimit, -planeLimit, planeLimit, planeLimit);
}

double C_geometric::distance(const C_point &p)
{
    return std::sqrt(distanceSquared(p));
}

double C_geometric::distanceSquared(const C_point &)
{
    return infinity;
}

void C_geometric::nearestPoint(C_point &out, const C_point &)
{
    out = farAway();
}

void C_geometric::nearestPoint2(C_point &out, const C_point &)
{
    out = farAway();
}

double C_geometric::distance2(const C_point &)
{
    return infinity;
}

double C_geometric::lot(C_point)
{
    reportBaseCall("C_geometric::lot");
}

void C_geometric::lotPoint(C_point &, C_point)
{
    reportBaseCall("C_geometric::lotPoint");
}

void C_geometric::significantPoint(C_point &out)
{
    std::fputs("C_geometric::significantPoint() called\n", stdout);
    out = farAway();
}

void C_geometric::significantPoint2(C_point &out)
{
    std::fputs("C_geometric::significantPoint() called\n", stdout);
    out = farAway();
}

void *C_geometric::getDataPoi()
{
    reportBaseCall("C_geometric::getDataPoi");
}

bool C_geometric::insideSection(C_point)
{
    reportBaseCall("C_geometric::insideSection");
}

uint8_t C_geometric::whichPoint(C_point)
{
    reportBaseCall("C_geometric::whichPoint");
}

void C_geometric::getOppositePoint(C_point &, const C_point &)
{
    reportBaseCall("C_geometric::getOppositePoint");
}

void C_geometric::getDirPoint(C_point &, const C_point &)
{
    reportBaseCall("C_geometric::getDirPoint");
}

bool C_geometric::getOppositePoint(const C_point &)
{
    reportBaseCall("C_geometric::getOppositePoint");
}

void C_geometric::getLeftPoint(C_point &, const C_point &)
{
    reportBaseCall("C_geometric::getLeftPoint");
}

double C_geometric::getLength()
{
    reportBaseCall("C_geometric::getLength()");
}

void C_geometric::reverse() {}

void C_geometric::insidePolygon(const C_point_list &, C_point_list &)
{
    noteChange();
    reportBaseCall("C_geometric::insidePolygon()");
}

bool C_geometric::isaCopyOf(C_geometric *)
{
    reportBaseCall("C_geometric::isaCopyOf");
}

bool C_geometric::isInvalid()
{
    return false;
}

bool C_geometric::getPosFilenamePoint(C_point &, double &)
{
    return false;
}

C_geometric *C_geometric::findAtPoint(C_point)
{
    return nullptr;
}

bool C_geometric::hasDbTag()
{
    return false;
}

void C_geometric::releaseParts() {}

void C_geometric::putInList()
{
    noteChange();
    reportBaseCall("C_geometric:: putInList");
}

void C_geometric::putOutList()
{
    reportBaseCall("C_geometric:: putOutList");
}

bool C_geometric::isInList()
{
    return true;
}

// Drawing.

void C_geometric::draw(C_display *, T_drawmode)
{
    std::fputs("C_geometric::draw(C_display*, T_drawmode) called\n", stdout);
}

void C_geometric::drawPen(C_display *, T_drawmode, int)
{
    std::fputs("C_geometric::drawPen(C_display*, T_drawmode, int) called\n", stdout);
}

int C_geometric::plotPen()
{
    return -1;
}

bool C_geometric::isColourArea() const
{
    return false;
}

int C_geometric::liesOnLayer(int layer)
{
    return (getLayer() & 0xff) == layer ? 1 : 0;
}

void C_geometric::countOnLayers(C_layer_counts &counts)
{
    countOnLayer(counts, getLayer() & 0xff);
}

int C_geometric::countElements()
{
    return 1;
}

void C_geometric::growBox(C_geometric *) {}

void C_geometric::refreshOwningHatch()
{
    if (group && isLinked() && group->type() == typeHatch)
        group->refresh();
}

void C_geometric::growGroupBox()
{
    if (C_group *owner = getGroup())
        owner->growBox(this);
}

int C_geometric::getGroupLevel() const
{
    constexpr int deepestLevel = 100;
    int level = 0;
    for (const C_geometric *element = this;
         element->isLinked() && element->getGroup() && level < deepestLevel;
         element = element->getGroup())
        ++level;
    return level;
}

void C_geometric::recomputeBox() {}

void C_geometric::print() {}

void C_geometric::intersectWith(C_geometric *other, C_point_list &hits, C_point_list &misses,
                                int &hitCount, int &missCount)
{
    intersections(other, hits, misses, hitCount, missCount);
}

void C_geometric::intersectWith2(C_geometric *, C_point_list &, C_point_list &, int &, int &) {}

void C_geometric::intersections(C_geometric *, C_point_list &, C_point_list &, int &, int &) {}

void C_geometric::intersectPointList(const C_point_list &, C_point_list &, C_point_list &, int &,
                                     int &)
{
}

// Pointers are printed in hexadecimal, so they are whole on 64-bit systems.
void C_geometric::printPrivate()
{
    const auto address = [](const void *p) { return reinterpret_cast<uintptr_t>(p); };
    std::printf("\nPrivate Data of geometric :\n");
    std::printf("pre\t\t\t\t%#" PRIxPTR "\n", address(pre));
    std::printf("next\t\t\t\t%#" PRIxPTR "\n", address(next));
    std::printf("symbolicPointer\t%#" PRIxPTR "\n", address(getSymbolicPointer()));
    std::printf("group\t\t\t\t%#" PRIxPTR "\n", address(group));
    std::printf("tag\t\t\t\t%s\n", getTagText().c_str());
    std::printf("flags\t\t\t\t%d\n", flags);
    std::printf("name\t\t\t\t%s\n", getNameText());
}

void C_geometric::flash(C_display *display)
{
    draw(display, 1);
    display->repaint();
    sleepAtLeast(1000);
    draw(display, 0);
    display->repaint();
}

int C_geometric::tangente(C_geometric *)
{
    reportBaseCall("C_geometric::tangente");
}

// Pieces and constructions.

void C_geometric::appendCopy(C_mglist &, C_mglist &pieces)
{
    pieces.append(copy());
}

void C_geometric::splitByContour(C_group *contour, C_mglist &inside, C_mglist &outside)
{
    C_mglist pieces(500);
    C_box own, reach;
    getBox(own);
    contour->getBoxForDisplay(reach);
    if (own.overlaps(reach)) {
        C_mglist cutters(500);
        C_group_deep_iterator leaves(contour);
        while (C_geometric *leaf = leaves.next())
            cutters.append(leaf);
        appendCopy(cutters, pieces);
    } else {
        pieces.append(copy());
    }
    for (int i = 0; i < pieces.count(); ++i) {
        if (pieces[i])
            (contour->containsElement(pieces[i]) ? inside : outside).append(pieces[i]);
    }
}

void C_geometric::appendPieces(C_element_list &, C_element_list &pieces)
{
    pieces.append(copy());
}

void C_geometric::appendPiecesAt(C_geometric *cutter, C_element_list &pieces)
{
    C_element_list cutters;
    cutters.append(cutter);
    appendPieces(cutters, pieces);
    cutters.clear();
}

int C_geometric::arcFit(C_line_geometry &, C_point, C_point)
{
    return 0;
}

void C_geometric::dimension(C_dim_record &, C_point, int)
{
    reportBaseCall("C_geometric::dimension");
}

void C_geometric::modifyDim(C_dim_record &, C_point, double)
{
    reportBaseCall("C_geometric::modifyDim");
}

C_geometric *C_geometric::compute_parallele(C_point)
{
    reportBaseCall("C_geometric::compute_parallele");
}

C_geometric *C_geometric::parallelAlong(C_line_geometry &, C_point &, C_point &)
{
    return nullptr;
}

void C_geometric::appendCopy2(C_geometric *, C_element_list &pieces)
{
    pieces.append(copy());
}

void C_geometric::divideNParts(int, C_element_list &)
{
    reportBaseCall("C_geometric:: divideNParts");
}

void C_geometric::liesInside(C_geometric *) {}

// Visibility and layers.

bool C_geometric::isVisible()
{
    return (flags & flagVisible) && (!(flags & flagAuxiliary) || settings().getShowAuxiliary());
}

bool C_geometric::isDrawable()
{
    return (flags & flagVisible) && (flags & flagDisplay) &&
           (!(flags & flagAuxiliary) || settings().getShowAuxiliary());
}

bool C_geometric::isOnEditableLayer()
{
    return true;
}

bool C_geometric::isAuxiliary()
{
    return flags & flagAuxiliary;
}

void C_geometric::objectToLayer(int, int)
{
    noteChange();
    reportBaseCall("C_geometric::objectToLayer");
}

void C_geometric::moveLayer(int, int)
{
    noteChange();
    reportBaseCall("C_geometric::moveLayer");
}

void C_geometric::setLayer(int) {}

void C_geometric::setLayerToWriteLayer()
{
    noteChange();
    setLayer(settings().getWritingLayer());
}

void C_geometric::markLayerUsed() {}

void C_geometric::applyAutoLayer() {}

int C_geometric::getLayer()
{
    noteChange();
    return 0;
}

bool C_geometric::isOnLayer(int)
{
    return false;
}

void C_geometric::setFillColor(int) {}

// Transformations.

void C_geometric::transformBy(const C_matrix &m)
{
    noteChange();
    transform(m);
}

void C_geometric::transform(C_matrix) {}

void C_geometric::transform2(C_matrix, double) {}

void C_geometric::transformScaled(C_matrix m, double scale, short)
{
    noteChange();
    transform2(m, scale);
}

void C_geometric::multiplyScale(double) {}

void C_geometric::rescale1(C_point, double) {}

void C_geometric::rescale2(C_point, double) {}

void C_geometric::rescale3(C_point, double) {}

void C_geometric::rescaleRounded() {}

C_geometric *C_geometric::copyTransformed(const C_matrix &m)
{
    noteChange();
    C_geometric *result = copy();
    if (result)
        result->transform(m);
    return result;
}

C_geometric *C_geometric::transformedCopy(const C_matrix &m)
{
    return copyTransformed(m);
}

C_geometric *C_geometric::transformedCopyBy(const C_matrix &m, C_element_list &, C_element_list &)
{
    return transformedCopy(m);
}

C_geometric *C_geometric::transformedCopy2(const C_matrix &m)
{
    return copyTransformed(m);
}

C_geometric *C_geometric::transformedCopy2By(const C_matrix &m, C_element_list &,
                                             C_element_list &)
{
    return transformedCopy2(m);
}

C_geometric *C_geometric::copy()
{
    std::fputs("C_geometric::copy() called\n", stdout);
    return nullptr;
}

// Editing.

void C_geometric::stretchInWindow(C_box, C_point) {}

void C_geometric::movePoint(const C_point_list &, C_point) {}

void C_geometric::trimTo(C_point, C_point) {}

void C_geometric::changeLength(const C_point &, double, int, int) {}

int C_geometric::trimEndTo(C_geometric *, int)
{
    noteChange();
    return 0;
}

void C_geometric::nameProbe() {}

void drawOnCanvas(C_geometric *element, T_drawmode mode)
{
    if (C_display *canvas = mainDisplay())
        element->draw(canvas, mode);
}

C_geometric *replaceFillet(C_geometric *fillet)
{
    C_group *group = fillet->getGroup();
    if (!fillet->isLinked() || !group)
        return nullptr;
    C_element_store *store = currentStore();
    fillet->unlink();
    if (store)
        store->removeOneFromTmpList(fillet);
    C_geometric *arc = fillet->detachPartners();
    if (arc) {
        if (store)
            store->replaceRecent(fillet, arc);
        arc->link(group);
    }
    delete fillet;
    return arc;
}
