#pragma once

#include "aql/aql_string.h"

#include <cstdint>

// The interpreter's values. Scalars (numbers, dates, booleans) are copied; strings, groups,
// objects and bound methods are shared, reference-counted payloads of which a value holds one
// reference. Copying a value never duplicates a string, group or object: a group assigned to a
// second variable is the same group.

struct aql_report_state;
struct aql_object;
struct aql_object_type;          // registered object types
struct aql_method;               // a method descriptor of an object type
struct aql_scope;  // a user function of a loaded program
class aql_interpreter;
struct aql_element;
struct aql_group_head;
class aql_value;

// The type codes, single bits so that sets of types are masks.
namespace aql_type {
constexpr std::uint16_t invalid = 0;
constexpr std::uint16_t real = 1;
constexpr std::uint16_t integer = 2;
constexpr std::uint16_t string = 4;
constexpr std::uint16_t object = 8;
constexpr std::uint16_t group = 16;
constexpr std::uint16_t date = 32;
constexpr std::uint16_t boolean = 64;
constexpr std::uint16_t function = 128;
constexpr std::uint16_t reference = 256;
constexpr std::uint16_t method = 512;
// The types whose value holds a reference to its payload.
constexpr std::uint16_t owning_mask = string | object | group | method;
} // namespace aql_type

// "invalid", "real", ... "method": the names the builtin type answers; "invalid" for a code
// that is no type.
const char *aql_type_name(std::uint16_t type);

// A handle to a group: an ordered list of values, shared by every handle to it and freed with
// the last one. Copying the handle shares the group.
class aql_group
{
public:
    aql_group() = default;                     // the null handle: no group, no elements
    aql_group(const aql_group &other);         // one more reference to other's group
    aql_group &operator=(const aql_group &other);   // shares other's group, drops the old one
    ~aql_group();

    // A new empty group.
    static aql_group create();

    // The first element, or null (also for the null handle).
    aql_element *first() const;
    // A new element holding a copy of the value, linked after the last one. The null handle
    // gets a new group first.
    aql_element *append(const aql_value &value);
    // A new element holding a new object of the type with the data.
    aql_element *append_object(const aql_object_type *type, void *data);
    // Drops this handle's reference and leaves the handle null.
    void release();
    // A new group whose elements are copies of this one's (their payloads shared), in order.
    aql_group copy() const;
    // A new group holding copies of all elements but the first; empty for a group of at most one.
    aql_group tail() const;
    // The number of elements.
    std::int32_t length() const;
    // Moves the other group's elements behind this one's; the other group is left empty.
    void splice(aql_group &other);
    // How many handles share the group (0 for the null handle).
    std::int32_t references() const;
    // aql_compare's rule for two groups: 0 when both have the same length and their elements
    // compare 0 validly pair by pair with the kind and tolerance, else 1. One group is equal to
    // itself at once, wherever it meets itself.
    std::int16_t compare(aql_report_state &state, const aql_group &other, int kind,
                         double tolerance) const;

    bool is_null() const { return head == nullptr; }
    // Whether both handles refer to one group.
    bool shares(const aql_group &other) const { return head == other.head; }

private:
    explicit aql_group(aql_group_head *head) : head(head) {}
    aql_group_head *head = nullptr;
};

// Moves the cursor to the next element and answers true while there is one; at the end the
// cursor becomes null and the answer false; a null cursor stays null (false).
bool aql_group_next(aql_element *&cursor);

// One datum of a program: a variable's content, a group element, an argument or a result.
// The destructor and every store release an owned payload first.
class aql_value
{
public:
    aql_value() {}
    aql_value(const aql_value &other) { copy(other); }   // shares other's payload
    aql_value &operator=(const aql_value &other) { copy(other); return *this; }
    ~aql_value() { release(); }

    // Drops the owned payload and leaves the value invalid. Scalars, the most frequent, take
    // the short way without a call.
    void release()
    {
        if (kind & aql_type::owning_mask)
            release_owned();
        kind = aql_type::invalid;
        payload.word = 0;
    }
    // Assignment: scalars are copied, strings, objects, groups and a method's object shared.
    void copy(const aql_value &source)
    {
        if (!((kind | source.kind) & ~plain_scalars)) {
            kind = source.kind;
            payload.real = source.payload.real;   // the whole word or double
            return;
        }
        copy_payload(source);
    }

    void set_invalid() { release(); }
    void set_real(double value)
    {
        release();
        kind = aql_type::real;
        payload.real = value;
    }
    void set_integer(std::int32_t value) { set_word(aql_type::integer, value); }
    void set_boolean(bool value) { set_word(aql_type::boolean, value ? 1 : 0); }
    void set_date(std::int32_t seconds) { set_word(aql_type::date, seconds); }
    void set_string(const char *text);            // a new string of the text ("" for null)
    void set_string(const aql_string &string);    // shares the string
    void set_group();                             // a new empty group
    void set_group(const aql_group &group);       // shares the group
    // A new object with one reference, no dynamic attributes, the type and the data.
    void set_object(const aql_object_type *type, void *data);
    void set_object(aql_object *object);          // one more reference to the object
    // A function of the owner's program. The value does not keep the owner alive: once the
    // owner is destroyed, copying the value gives an invalid value and the value has no owner.
    void set_function(const aql_scope *definition, const aql_interpreter &owner);
    void set_reference(aql_value *target);
    // The descriptor and one more reference to the object it is bound to.
    void set_method(const aql_method *method, aql_object *object);

    std::uint16_t type() const { return kind; }
    bool is(std::uint16_t type) const { return kind == type; }
    // The payload of the value's type; each reader is for its type only.
    double real() const { return payload.real; }
    std::int32_t integer() const { return payload.word; }   // integer, date and boolean words
    bool boolean() const { return (payload.word & 0xff) != 0; }
    const aql_string &string() const { return payload.string; }
    aql_string &string() { return payload.string; }
    const aql_group &group() const { return payload.group; }
    aql_group &group() { return payload.group; }
    aql_object *object() const { return kind == aql_type::method ? bound : payload.object; }
    const aql_scope *function() const { return payload.function; }
    // The interpreter that owns the definition, or null once it is destroyed; the definition
    // and its name are to be read only while there is one.
    aql_interpreter *function_owner() const;
    const char *function_name() const;
    aql_value *reference() const { return payload.reference; }
    const aql_method *method() const { return payload.method; }

private:
    // The types whose whole payload is one word or double, with no other member in use.
    static constexpr std::uint16_t plain_scalars =
        aql_type::real | aql_type::integer | aql_type::date | aql_type::boolean;

    void release_owned();
    void copy_payload(const aql_value &source);
    void set_word(std::uint16_t type, std::int32_t word)
    {
        release();
        kind = type;
        payload.word = word;
    }

    std::uint16_t kind = aql_type::invalid;
    union Payload {
        Payload() : word(0) {}
        ~Payload() {}
        std::int32_t word;
        double real;
        aql_string string;
        aql_group group;
        aql_object *object;
        const aql_scope *function;
        aql_value *reference;
        const aql_method *method;
    } payload;
    // The second word of the two types that need one; a value holds at most one of them.
    union {
        // Of a function value: the serial number of the interpreter that owns the definition.
        std::uint64_t owner = 0;
        // Of a method value: the object it is bound to.
        aql_object *bound;
    };
};

// One record of an object's dynamic attributes.
struct aql_dynamic_attribute
{
    aql_string name;
    aql_value value;
    aql_dynamic_attribute *next = nullptr;
};

// An object of a registered type: its attributes and methods come from the type; the data word's
// meaning belongs to the type. Objects are shared and freed at the release of the last reference.
struct aql_object
{
    std::int32_t references = 1;
    aql_dynamic_attribute *attributes = nullptr;   // newest first
    const aql_object_type *type = nullptr;
    void *data = nullptr;
    // Set: the last release hands the data word to the type's destructor.
    bool owns_data = false;

    // A new object with one reference.
    static aql_object *create(const aql_object_type *type, void *data);

    // Copies the value of the dynamic attribute with exactly this name into the destination;
    // leaves the destination alone when there is none.
    void get_attribute(const aql_string &name, aql_value &destination) const;
    // Stores the value into the dynamic attribute of that name and answers 0. Without one, a new
    // attribute is made when may_create is set (0), else error 181 names the attribute (-1).
    int set_attribute(aql_report_state &state, const aql_string &name, const aql_value &value,
                      bool may_create);
};

// One more reference to the object (nothing for null).
void aql_object_retain(aql_object *object);
// One reference less; the last one frees the dynamic attributes, the data of an object that
// owns it (through its type's destructor) and the object.
void aql_object_release(aql_object *object);

// One element of a group; its value belongs to it.
struct aql_element
{
    aql_element *next = nullptr;
    aql_value value;
};

// Accessors of the handlers' arguments.
// The text of a string value; null for another type.
const char *aql_value_text(const aql_value &value);
// Copies at most size - 1 bytes of a string value and a terminating zero into the buffer; false
// for another type or a buffer of no size.
bool aql_value_to_text(const aql_value &value, char *buffer, std::int32_t size);
// The index of the first of count texts equal to the string value; false when the value is no
// string, count < 1 or no text matches.
bool aql_value_choice(const aql_value &value, std::int32_t &index, const char *const *texts,
                      std::int32_t count);
// The data and the type of an object value; false for any other value.
bool aql_object_info(const aql_value &value, void *&data, const aql_object_type *&type);
// The number of elements of a group value; -1 for any other value.
std::int32_t aql_group_length(const aql_value &value);

// The ordering of two values for the comparison operators: -1 less, 0 equal, 1 greater or
// unequal. validity becomes a boolean value when the comparison is valid. kind is the node kind
// of the operator; 8 (==) and 9 (!=) compare values of different types as unequal, every other
// kind reports error 144 for them and leaves validity invalid. Reals are equal within the
// relative tolerance; a real and an integer compare exactly.
constexpr int aql_kind_equal = 8;
constexpr int aql_kind_not_equal = 9;
std::int16_t aql_compare(aql_report_state &state, const aql_value &left, const aql_value &right,
                         aql_value &validity, int kind, double tolerance);

// The real rounded half away from zero. A result outside -2147483647 .. 2147483646 reports
// error 6, sets errno to 1 (callers then store no result) and answers the nearest bound.
std::int32_t aql_float_to_int(aql_report_state &state, double real);
