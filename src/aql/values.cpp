/*
 * Implements the interpreter's values: groups and objects with reference counts, the tagged value
 * that holds one of them or a plain payload, and the comparison of two values. Copying a value
 * goes through the setter of its kind, and setters that share a payload take their share before
 * they release the old one, because the source may be reachable only through the value being
 * overwritten. Freeing nested groups uses a queue and comparing them uses an explicit path, so
 * neither recurses once per level of groups.
 */
#include "aql/values.h"

#include "aql/errors.h"
#include "aql/interpreter.h"
#include "aql/pool.h"
#include "aql/registries.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

// The shared part of a group. Copies of a group point to the same head, so an element appended
// through one of them shows in all.
struct aql_group_head
{
    // A new head already counts its first holder; append() and splice() store it without adding to
    // the count.
    std::int32_t references = 1;
    // The sides of the comparison under way that are inside this group (see aql_group::compare).
    std::uint8_t comparing = 0;
    // first and last are both null in an empty group and both set otherwise, which lets append()
    // test last alone.
    aql_element *first = nullptr;
    aql_element *last = nullptr;   // the element whose next is null
};

namespace {

// Records live in the interpreter's memory, so they count in its memory use. Their size is
// known here, so they carry no block header: a group of many elements takes less memory.
template <typename Record, typename... Arguments>
Record *newRecord(Arguments &&...arguments)
{
    return new (mem_alloc_record(sizeof(Record))) Record{std::forward<Arguments>(arguments)...};
}

// The size handed back must be the size allocated, so the pointer has to have the record's exact
// type.
template <typename Record>
void freeRecord(Record *record)
{
    record->~Record();
    mem_free_record(record, sizeof(Record));
}

// Groups freed while another group is being freed wait here, so that freeing a deeply nested
// group does not recurse once per level.
std::vector<aql_group_head *> pendingHeads;
// Set while the outermost releaseHead() empties the queue; calls made during that time only add to
// it.
bool freeingHeads = false;

void freeElements(aql_group_head *head)
{
    // The exchange steps to the successor before the record holding the link is freed.
    for (aql_element *element = head->first; element;)
        freeRecord(std::exchange(element, element->next));
    freeRecord(head);
}

void releaseHead(aql_group_head *head)
{
    if (!head || --head->references > 0)
        return;
    pendingHeads.push_back(head);
    if (freeingHeads)
        return;
    freeingHeads = true;
    // With A holding B and B holding C, freeing A's elements queues B, and freeing B's queues C.
    // Each head is popped before it is freed, because freeing may add to the vector.
    while (!pendingHeads.empty()) {
        aql_group_head *next = pendingHeads.back();
        pendingHeads.pop_back();
        freeElements(next);
    }
    freeingHeads = false;
}

// The order follows the type bits, lowest first, behind the name for no valid type.
constexpr const char *typeNames[] = {"invalid", "real",    "integer",  "string",    "object", "group",
                                     "date",    "boolean", "function", "reference", "method"};

} // namespace

const char *aql_type_name(std::uint16_t type)
{
    // A mask of several types names no single type and is reported as invalid.
    if (type == aql_type::invalid || !std::has_single_bit(type))
        return typeNames[0];
    // The place is the bit's number plus 1: a type word of 4 has two trailing zeros, which gives
    // place 3, "string".
    auto index = static_cast<std::size_t>(std::countr_zero(type)) + 1;
    return index < std::size(typeNames) ? typeNames[index] : typeNames[0];
}

// ---- groups

aql_group::aql_group(const aql_group &other) : head(other.head)
{
    if (head)
        ++head->references;
}

aql_group &aql_group::operator=(const aql_group &other)
{
    // Counting the new head before releasing the old one makes self-assignment harmless: a count
    // of 1 goes to 2 and back to 1 instead of freeing the head.
    if (other.head)
        ++other.head->references;
    releaseHead(std::exchange(head, other.head));
    return *this;
}

aql_group::~aql_group()
{
    releaseHead(head);
}

aql_group aql_group::create()
{
    // The head is made at once, so copies taken while the group is still empty share later
    // elements.
    return aql_group(newRecord<aql_group_head>());
}

aql_element *aql_group::first() const
{
    return head ? head->first : nullptr;
}

aql_element *aql_group::append(const aql_value &value)
{
    // A group without a head gets its own here. Copies taken before this point had no head to
    // share and stay empty.
    if (!head)
        head = newRecord<aql_group_head>();
    auto *element = newRecord<aql_element>();
    element->value.copy(value);
    if (head->last)
        head->last->next = element;
    else
        head->first = element;
    head->last = element;
    return element;
}

aql_element *aql_group::append_object(const aql_object_type *type, void *data)
{
    aql_value object;
    object.set_object(type, data);
    return append(object);
}

void aql_group::release()
{
    // The head is cleared before the release, so this group already reads as empty while its
    // elements are freed.
    releaseHead(std::exchange(head, nullptr));
}

aql_group aql_group::copy() const
{
    // The result has its own head and element records, so appending to either group leaves the
    // other unchanged.
    aql_group result = create();
    for (aql_element *element = first(); element; element = element->next)
        result.append(element->value);
    return result;
}

aql_group aql_group::tail() const
{
    // The rest is copied rather than shared, because freeElements() frees a whole chain with its
    // head. A group of 1, 2, 3 gives 2, 3; one with a single element or none gives an empty group.
    aql_group result = create();
    aql_element *element = first();
    if (element)
        element = element->next;
    for (; element; element = element->next)
        result.append(element->value);
    return result;
}

std::int32_t aql_group::length() const
{
    // No count is stored in the head, so each call walks the whole chain.
    std::int32_t count = 0;
    for (aql_element *element = first(); element; element = element->next)
        ++count;
    return count;
}

// Moves the elements without copying them. The other group keeps its head, so everyone who shares
// that head sees it empty afterwards.
void aql_group::splice(aql_group &other)
{
    // Splicing a group into itself would tie its last element to its first and then clear the
    // head, losing the elements.
    if (!other.head || !other.head->first || other.head == head)
        return;
    if (!head)
        head = newRecord<aql_group_head>();
    if (head->last)
        head->last->next = other.head->first;
    else
        head->first = other.head->first;
    head->last = other.head->last;
    // Clearing both ends completes the handover; otherwise two heads would free the same elements.
    other.head->first = nullptr;
    other.head->last = nullptr;
}

std::int32_t aql_group::references() const
{
    return head ? head->references : 0;
}

bool aql_group_next(aql_element *&cursor)
{
    // A cursor already at the end stays null, so further calls keep answering false.
    if (!cursor)
        return false;
    cursor = cursor->next;
    return cursor != nullptr;
}

// ---- values

void aql_value::release_owned()
{
    // Ends the payload's share but leaves kind unchanged, so the caller must set a new kind before
    // the value is used again. The kinds without a case here own nothing.
    switch (kind) {
    case aql_type::string:
        payload.string.~aql_string();
        break;
    case aql_type::group:
        payload.group.~aql_group();
        break;
    case aql_type::object:
        aql_object_release(payload.object);
        break;
    case aql_type::method:
        // A method's payload is only the descriptor; the object it holds a share of is in bound.
        aql_object_release(bound);
        bound = nullptr;
        break;
    default:
        break;
    }
}

void aql_value::copy_payload(const aql_value &source)
{
    if (this == &source)
        return;
    switch (source.kind) {
    case aql_type::string:
        set_string(source.payload.string);
        break;
    case aql_type::group:
        set_group(source.payload.group);
        break;
    case aql_type::object:
        set_object(source.payload.object);
        break;
    case aql_type::method:
        set_method(source.payload.method, source.bound);
        break;
    case aql_type::function:
        // A function is copied only while its interpreter is still found alive. Otherwise the
        // target is just released and the definition pointer is not passed on.
        if (aql_interpreter *alive = source.function_owner())
            set_function(source.payload.function, *alive);
        else
            release();
        break;
    case aql_type::real:
        set_real(source.payload.real);
        break;
    case aql_type::reference:
        set_reference(source.payload.reference);
        break;
    case aql_type::integer:
    case aql_type::date:
    case aql_type::boolean: {
        // Read first: the source may live in the payload about to be released.
        const std::uint16_t type = source.kind;
        const std::int32_t word = source.payload.word;
        release();
        kind = type;
        payload.word = word;
        break;
    }
    default:
        release();
        break;
    }
}

void aql_value::set_string(const char *text)
{
    release();
    new (&payload.string) aql_string(text);
    kind = aql_type::string;
}

void aql_value::set_string(const aql_string &string)
{
    aql_string shared(string);   // kept alive while this value lets go of its own payload
    release();
    new (&payload.string) aql_string(shared);
    kind = aql_type::string;
}

void aql_value::set_group()
{
    set_group(aql_group::create());
}

void aql_value::set_group(const aql_group &group)
{
    // The group may live inside this value's own payload, as when a value is set to a group that
    // its current group holds. The extra share keeps it alive through release().
    aql_group shared(group);
    release();
    new (&payload.group) aql_group(shared);
    kind = aql_type::group;
}

void aql_value::set_object(const aql_object_type *type, void *data)
{
    aql_object *object = aql_object::create(type, data);
    set_object(object);
    // set_object() took its own reference, so the creator's is given back and this value remains
    // the only holder.
    aql_object_release(object);
}

void aql_value::set_object(aql_object *object)
{
    // Retaining first keeps the object alive when this value was its last holder and is being set
    // to the same object again.
    aql_object_retain(object);
    release();
    kind = aql_type::object;
    payload.object = object;
}

void aql_value::set_function(const aql_scope *definition, const aql_interpreter &functionOwner)
{
    release();
    kind = aql_type::function;
    payload.function = definition;
    // The serial is stored instead of a pointer, so that function_owner() can find out later
    // whether the interpreter still exists.
    owner = functionOwner.serial;
}

aql_interpreter *aql_value::function_owner() const
{
    return aql_live_interpreter(owner);
}

const char *aql_value::function_name() const
{
    // The definition is read only after its owner was found alive. The payload is used without a
    // check of kind, so the value must be a function.
    return function_owner() ? payload.function->name.c_str() : nullptr;
}

void aql_value::set_reference(aql_value *target)
{
    release();
    kind = aql_type::reference;
    // Only the address is kept and nothing counts it, so the target must outlive this value.
    payload.reference = target;
}

void aql_value::set_method(const aql_method *descriptor, aql_object *object)
{
    aql_object_retain(object);
    release();
    kind = aql_type::method;
    payload.method = descriptor;
    bound = object;
}

// ---- objects

aql_object *aql_object::create(const aql_object_type *type, void *data)
{
    auto *object = newRecord<aql_object>();
    object->type = type;
    object->data = data;
    return object;
}

void aql_object_retain(aql_object *object)
{
    if (object)
        ++object->references;
}

void aql_object_release(aql_object *object)
{
    if (!object || --object->references > 0)
        return;
    for (aql_dynamic_attribute *attribute = object->attributes; attribute;)
        freeRecord(std::exchange(attribute, attribute->next));
    // The destructor runs only for data the object owns, and after the attributes are gone. A type
    // may be absent or have no destructor.
    if (object->owns_data && object->type && object->type->destructor)
        object->type->destructor(object->data);
    freeRecord(object);
}

namespace {

aql_dynamic_attribute *findAttribute(aql_dynamic_attribute *attribute, const aql_string &name)
{
    for (; attribute; attribute = attribute->next)
        if (attribute->name.view() == name.view())
            return attribute;
    return nullptr;
}

} // namespace

void aql_object::get_attribute(const aql_string &name, aql_value &destination) const
{
    // When the attribute is missing, the destination keeps its old value and no error is reported.
    if (aql_dynamic_attribute *attribute = findAttribute(attributes, name))
        destination.copy(attribute->value);
}

int aql_object::set_attribute(aql_report_state &state, const aql_string &name,
                              const aql_value &value, bool may_create)
{
    // An existing attribute is overwritten whatever may_create says; the flag matters only for a
    // new name.
    if (aql_dynamic_attribute *attribute = findAttribute(attributes, name)) {
        attribute->value.copy(value);
        return 0;
    }
    if (!may_create) {
        aql_runtime_error_operand(state, 181, name.view());
        return -1;
    }
    auto *attribute = newRecord<aql_dynamic_attribute>();
    attribute->name = name;
    attribute->value.copy(value);
    // New attributes go to the front, so the list runs from newest to oldest.
    attribute->next = attributes;
    attributes = attribute;
    return 0;
}

// ---- accessors

const char *aql_value_text(const aql_value &value)
{
    // Null tells a value of another type apart from an empty string.
    return value.is(aql_type::string) ? value.string().text() : nullptr;
}

bool aql_value_to_text(const aql_value &value, char *buffer, std::int32_t size)
{
    if (!value.is(aql_type::string) || size < 1)
        return false;
    std::string_view text = value.string().view();
    // One byte is kept for the closing zero: "abcdef" with size 4 stores "abc". A shortened text
    // still answers true.
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = 0;
    return true;
}

// The first matching text wins, and index is left untouched when the answer is false.
bool aql_value_choice(const aql_value &value, std::int32_t &index, const char *const *texts,
                      std::int32_t count)
{
    if (!value.is(aql_type::string))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        if (value.string().view() == texts[i]) {
            index = i;
            return true;
        }
    }
    return false;
}

bool aql_object_info(const aql_value &value, void *&data, const aql_object_type *&type)
{
    if (!value.is(aql_type::object))
        return false;
    data = value.object()->data;
    type = value.object()->type;
    return true;
}

std::int32_t aql_group_length(const aql_value &value)
{
    // -1 marks a value that is no group, while an empty group gives 0.
    return value.is(aql_type::group) ? value.group().length() : -1;
}

// ---- comparison

namespace {

std::int16_t order(bool less, bool greater)
{
    return less ? -1 : greater ? 1 : 0;
}

std::int16_t compareReals(double left, double right, double tolerance)
{
    // The tolerance is relative to the sum: with 0.00001, 100 and 100.001 differ by 0.001, which
    // is below about 0.002, so they are equal. The tiny addend keeps the bound above zero when
    // both numbers are 0, provided the tolerance is positive.
    if (std::fabs(left - right) < std::fabs(left + right + 1e-199) * tolerance)
        return 0;
    return left < right ? -1 : 1;
}

// Exact: an integer is a real without rounding error.
std::int16_t compareExactly(double left, double right)
{
    // A NaN on either side fails both tests and gives 1.
    return left < right ? -1 : left == right ? 0 : 1;
}

std::int16_t compareTexts(std::string_view left, std::string_view right)
{
    std::size_t common = std::min(left.size(), right.size());
    // memcmp compares bytes as unsigned, so those above 127 sort behind ASCII. If the common part
    // is equal, the shorter text comes first: "ab" before "abc".
    int bytes = common ? std::memcmp(left.data(), right.data(), common) : 0;
    if (bytes != 0)
        return bytes < 0 ? -1 : 1;
    return order(left.size() < right.size(), left.size() > right.size());
}

bool isNumber(const aql_value &value)
{
    return value.is(aql_type::real) || value.is(aql_type::integer);
}

double asReal(const aql_value &value)
{
    return value.is(aql_type::real) ? value.real() : value.integer();
}

// Every pair of types; validity is invalid when the caller comes.
std::int16_t compareOthers(aql_report_state &state, const aql_value &left, const aql_value &right,
                           aql_value &validity, int kind, double tolerance)
{
    const std::uint16_t type = left.type();
    // Two invalid values also take this branch: they are equal under the equality kinds and a type
    // error under an ordering.
    if (type != right.type() || type == aql_type::invalid) {
        // The tolerance does not apply between an integer and a real: 2 and 2.0000001 are unequal.
        if (isNumber(left) && isNumber(right)) {
            validity.set_boolean(true);
            return compareExactly(asReal(left), asReal(right));
        }
        // Validity stays invalid here, which tells the caller that the 1 is no comparison result.
        if (kind != aql_kind_equal && kind != aql_kind_not_equal) {
            aql_type_error(state, 144, left.type(), right.type());
            return 1;
        }
        validity.set_boolean(true);
        return type == right.type() ? 0 : 1;
    }
    validity.set_boolean(true);
    switch (type) {
    case aql_type::real:
        return compareReals(left.real(), right.real(), tolerance);
    case aql_type::integer:
    case aql_type::date:
        return order(left.integer() < right.integer(), left.integer() > right.integer());
    case aql_type::string:
        return compareTexts(left.string().view(), right.string().view());
    case aql_type::object:
        // Identity of the data decides, so two object records around the same data are equal.
        return left.object()->data == right.object()->data ? 0 : 1;
    case aql_type::group:
        return left.group().compare(state, right.group(), kind, tolerance);
    case aql_type::boolean:
        // Booleans have no order: unequal ones give 1 whichever side is true.
        return left.boolean() == right.boolean() ? 0 : 1;
    case aql_type::function:
        return left.function() == right.function() &&
                       left.function_owner() == right.function_owner()
                   ? 0
                   : 1;
    case aql_type::method:
        // Only the descriptor counts; the bound objects are not looked at.
        return left.method() == right.method() ? 0 : 1;
    case aql_type::reference:
        return left.reference() == right.reference() ? 0 : 1;
    default:
        return 1;
    }
}

// The sides are separate bits because one group can be on the left path and the right path at the
// same time.
constexpr std::uint8_t leftSide = 1;
constexpr std::uint8_t rightSide = 2;

// The pairs of groups a comparison is inside of, outermost first, with its place in each. Each
// group on it carries the mark of its side while it is there, so that a group met again inside
// itself is seen at once; leaving takes the mark away.
class ComparisonPath
{
public:
    struct Pair
    {
        aql_group_head *left;
        aql_group_head *right;
        // The next element to compare on each side, null once that side is used up.
        aql_element *leftAt;
        aql_element *rightAt;
    };

    // Most groups nest a few levels at most: one allocation serves their whole walk.
    ComparisonPath() { pairs.reserve(8); }
    // A copy would clear the same marks a second time, perhaps while the first path still needs
    // them.
    ComparisonPath(const ComparisonPath &) = delete;
    ComparisonPath &operator=(const ComparisonPath &) = delete;
    ~ComparisonPath()
    {
        // compare() may return in the middle of a walk. Marks left behind would make later
        // comparisons take these groups for ones that hold themselves.
        while (!pairs.empty())
            leave();
    }

    bool empty() const { return pairs.empty(); }
    Pair &innermost() { return pairs.back(); }

    void enter(aql_group_head *left, aql_group_head *right)
    {
        mark(left, leftSide, true);
        mark(right, rightSide, true);
        // A null head stands for an empty group; it carries no mark and starts at its end.
        pairs.push_back({left, right, left ? left->first : nullptr, right ? right->first : nullptr});
    }

    void leave()
    {
        mark(pairs.back().left, leftSide, false);
        mark(pairs.back().right, rightSide, false);
        pairs.pop_back();
    }

    // Whether the left group is one the path is inside of on the left, or the right one on the
    // right: then that group holds itself.
    static bool entered(const aql_group_head *left, const aql_group_head *right)
    {
        return (left && left->comparing & leftSide) || (right && right->comparing & rightSide);
    }

private:
    static void mark(aql_group_head *head, std::uint8_t side, bool inside)
    {
        // One bit per side is enough without a count, because compare() checks entered() before it
        // enters a nested pair, so a group is on each side of the path at most once.
        if (head)
            head->comparing = inside ? head->comparing | side : head->comparing & ~side;
    }

    std::vector<Pair> pairs;
};

} // namespace

// Pairwise in order, depth first without recursion; the first pair that does not compare 0
// validly ends the comparison. Two groups that hold themselves would make the walk endless: a
// group met again inside itself (on its side) is unequal to the other side unless that side holds
// the very same group there. No depth bound remains: groups nested as deep as memory allows
// compare by their elements.
std::int16_t aql_group::compare(aql_report_state &state, const aql_group &other, int kind,
                                double tolerance) const
{
    // Sharing a head settles equality without looking at the elements, and two groups without
    // heads are equal too.
    if (head == other.head)
        return 0;
    ComparisonPath path;
    path.enter(head, other.head);
    while (!path.empty()) {
        // This reference holds only until enter() or leave() changes the vector, so both cursors
        // are moved on before a nested pair is entered.
        ComparisonPath::Pair &pair = path.innermost();
        if (!pair.leftAt || !pair.rightAt) {
            // One side ran out first, so the lengths differ.
            if (pair.leftAt || pair.rightAt)
                return 1;
            path.leave();
            continue;
        }
        const aql_value &a = pair.leftAt->value;
        const aql_value &b = pair.rightAt->value;
        aql_group_next(pair.leftAt);
        aql_group_next(pair.rightAt);
        if (a.is(aql_type::group) && b.is(aql_type::group)) {
            aql_group_head *left = a.group().head;
            aql_group_head *right = b.group().head;
            // The same group on both sides needs no walk, even when it holds itself.
            if (left == right)
                continue;
            if (ComparisonPath::entered(left, right))
                return 1;
            path.enter(left, right);
            continue;
        }
        aql_value valid;
        // Every difference gives 1, also when the left side is smaller: for 1, 2 against 1, 3 the
        // second pair gives -1 and the groups give 1. Groups are equal or unequal, not ordered.
        if (compareOthers(state, a, b, valid, kind, tolerance) != 0 || !valid.is(aql_type::boolean))
            return 1;
    }
    return 0;
}

std::int16_t aql_compare(aql_report_state &state, const aql_value &left, const aql_value &right,
                         aql_value &validity, int kind, double tolerance)
{
    // Validity is cleared before the values are read, so it must be neither of the two operands.
    validity.set_invalid();
    return compareOthers(state, left, right, validity, kind, tolerance);
}

// ---- rounding

std::int32_t aql_float_to_int(aql_report_state &state, double real)
{
    // The cast below cuts off the fraction, so adding or subtracting a half rounds halves away
    // from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const double r = real >= 0 ? real + 0.5 : real - 0.5;
    // The range is tested before the cast, because converting a double that does not fit is
    // undefined. A NaN fails the test as well and ends with the lowest integer.
    if (r > -2147483648.0 && r < 2147483647.0)
        return static_cast<std::int32_t>(r);
    aql_runtime_error(state, 6);
    // Set after the report, so that the report cannot overwrite it.
    errno = 1;
    return r >= 2147483647.0 ? 2147483647 : -2147483647 - 1;
}
