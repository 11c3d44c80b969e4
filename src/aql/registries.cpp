/*
 * Keeps the linked lists through which programs reach builtin types, attributes, methods, names
 * and functions, and answers lookups in them. Constructing a record links it into a list; records
 * that belong to a type wait on pending lists until aql_registry_resolve moves them into it, so an
 * attribute or method is not found before that call. Function lookups, and symbol lookups in
 * sources marked as cached, share one name cache. Attribute access and object conversion recurse
 * through a type's providers and base types. Meta objects and predefined names show the registry's
 * contents to programs.
 */
#include "aql/registries.h"

#include "aql/io_functions.h"
#include "aql/messages.h"
#include "aql/runner.h"
#include "aql/standard_functions.h"
#include "aql/sys_functions.h"

#include <charconv>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// The heads of the lists. The links are in the records themselves, so a record must stay at its
// address while it is linked.
struct Registry
{
    aql_object_type *types = nullptr;
    aql_symbol_source *sources = nullptr;
    aql_function_table *tables = nullptr;
    // Filled only by resolveCallHandler, which takes the handler's source off the sources list at
    // the same time.
    aql_call_handler *callable = nullptr;
    aql_attribute *pending_attributes = nullptr;
    aql_method *pending_methods = nullptr;
    aql_call_handler *pending_call_handlers = nullptr;
    aql_subobject_provider *pending_providers = nullptr;
    aql_base_type *pending_base_types = nullptr;
    // Borrowed from the caller of aql_set_argument_group; null means that there are no arguments.
    const aql_group *arguments = nullptr;
};

Registry &registry()
{
    // Made at the first use, so records with static storage can register while the process starts,
    // in whatever order they are constructed.
    static Registry state;
    return state;
}

// Looked-up names keyed on the full name and the source or table that answered. The entries
// live as long as the process, so the cache is never destroyed. A lookup hashes and compares the
// name as it is, without making a string of it: every call of a builtin asks each table.
struct NameKey
{
    std::string name;
    const void *source = nullptr;
};

using NameView = std::pair<std::string_view, const void *>;

NameView viewOf(const NameKey &key) { return {key.name, key.source}; }
const NameView &viewOf(const NameView &key) { return key; }

struct NameHash
{
    using is_transparent = void;
    std::size_t operator()(const auto &key) const
    {
        const NameView view = viewOf(key);
        // Stored keys and borrowed views both pass through viewOf, so the same name and source
        // give the same hash in either form; otherwise a lookup by view would miss the stored
        // entry.
        return std::hash<std::string_view>()(view.first) ^ std::hash<const void *>()(view.second);
    }
};

struct NameEqual
{
    using is_transparent = void;
    bool operator()(const auto &a, const auto &b) const { return viewOf(a) == viewOf(b); }
};

using NameCache = std::unordered_map<NameKey, aql_value, NameHash, NameEqual>;

NameCache &nameCache()
{
    static auto *cache = new NameCache;
    return *cache;
}

const aql_value *cachedValue(const char *name, const void *source)
{
    NameCache &cache = nameCache();
    auto found = cache.find(NameView(name, source));
    return found == cache.end() ? nullptr : &found->second;
}

void cacheValue(const char *name, const void *source, const aql_value &value)
{
    // A value already there is overwritten in its node, so a pointer to the entry, as last_lookup
    // holds one, stays valid.
    nameCache().insert_or_assign(NameKey{name, source}, value);
}

// Puts the record first. The old value of its link is lost, so the record must be off any other
// list that uses the same link.
template <typename Record>
void pushFront(Record *&head, Record *record, Record *Record::*link)
{
    record->*link = head;
    head = record;
}

// The getter of attributes made without one: the result stays as it came in, and when that is
// invalid aql_get_attribute goes on to methods and base types.
void doNothing(const aql_value &, const char *, aql_value &) {}

} // namespace

// ---- registration

aql_object_type::aql_object_type(const char *name, destructor_function destructor,
                                 std::intptr_t extra)
    : destructor(destructor), name(name), extra(extra)
{
    pushFront(registry().types, this, &aql_object_type::next);
}

// A null setter is kept as null, and aql_set_attribute passes over such an attribute.
aql_attribute::aql_attribute(const char *pattern, aql_object_type &type, getter_function getter,
                             setter_function setter)
    : pattern(pattern), getter(getter ? getter : doNothing), setter(setter), type(&type)
{
    pushFront(registry().pending_attributes, this, &aql_attribute::next);
}

aql_method::aql_method(const char *name, aql_object_type &type, std::uint16_t result_type,
                       const aql_object_type *result_object_type, const aql_parameter *parameters,
                       handler_function handler)
    : pattern(name), handler(handler), type(&type), result_type(result_type),
      result_object_type(result_object_type), parameters(parameters)
{
    pushFront(registry().pending_methods, this, &aql_method::next);
}

aql_base_type::aql_base_type(const aql_object_type &base, aql_object_type &derived,
                             conversion_function conversion)
    : base(&base), derived(&derived), conversion(conversion)
{
    pushFront(registry().pending_base_types, this, &aql_base_type::next);
}

aql_subobject_provider::aql_subobject_provider(aql_object_type &type, provider_function provider)
    : type(&type), provider(provider)
{
    pushFront(registry().pending_providers, this, &aql_subobject_provider::next);
}

// A source whose name begins with '_' has its valid answers cached for the rest of the run, so its
// answer for a name must not depend on when it is asked.
aql_symbol_source::aql_symbol_source(const char *name, lookup_function lookup)
    : cached(name && name[0] == '_'), name(name), lookup(lookup)
{
    pushFront(registry().sources, this, &aql_symbol_source::next);
}

aql_call_handler::aql_call_handler(aql_symbol_source &source, aql_object_type &type,
                                   aql_function_handler handler)
    : handler(handler), source(&source), type(&type)
{
    pushFront(registry().pending_call_handlers, this, &aql_call_handler::next_pending);
}

aql_function_table::aql_function_table(const char *name, const aql_function_row *rows)
    : name(name), rows(rows)
{
    pushFront(registry().tables, this, &aql_function_table::next);
}

aql_function_table::~aql_function_table()
{
    // Walks by the address of each link, so removing the head needs no case of its own. A table
    // left linked would be read by later walks after its end.
    for (aql_function_table **link = &registry().tables; *link; link = &(*link)->next)
        if (*link == this) {
            *link = next;
            return;
        }
}

aql_object_type *aql_object_types() { return registry().types; }
aql_symbol_source *aql_symbol_sources() { return registry().sources; }
aql_function_table *aql_function_tables() { return registry().tables; }
aql_call_handler *aql_callable_sources() { return registry().callable; }

// ---- resolution

namespace {

// Compares the whole text: a star in a method's pattern is an ordinary character here, unlike in
// aql_match_name.
aql_method *methodNamed(aql_method *method, const char *name)
{
    for (; method; method = method->next)
        if (std::strcmp(method->pattern, name) == 0)
            return method;
    return nullptr;
}

// Methods of one name share one entry in the type's list, the rest hang behind it by
// next_overload. Three of one name made in the order 1, 2, 3 and resolved together arrive as 3, 2,
// 1: 3 becomes the entry, 2 goes behind it, then 1 goes between them, so the chain reads 3, 1, 2.
void resolveMethod(aql_method *method)
{
    aql_object_type &type = *method->type;
    if (aql_method *same = methodNamed(type.methods, method->pattern)) {
        method->next = nullptr;
        method->next_overload = same->next_overload;
        same->next_overload = method;
    } else {
        pushFront(type.methods, method, &aql_method::next);
    }
}

// A source with two call handlers is already gone at the second one; the walk then ends without a
// change.
void removeSource(aql_symbol_source *source)
{
    for (aql_symbol_source **link = &registry().sources; *link; link = &(*link)->next)
        if (*link == source) {
            *link = source->next;
            return;
        }
}

// The handler ends up on two lists at once, which is why it has two links: next_pending, free
// again after the drain, serves the type's list, and next the callable list.
void resolveCallHandler(aql_call_handler *handler)
{
    pushFront(handler->type->call_handlers, handler, &aql_call_handler::next_pending);
    pushFront(registry().callable, handler, &aql_call_handler::next);
    removeSource(handler->source);
}

// Takes each record off the pending list in list order, newest first, and hands it to the step
// that links it into its type.
template <typename Record, typename Step>
void drain(Record *&pending, Record *Record::*link, Step step)
{
    while (Record *record = pending) {
        // The link must be read before the step runs, because the step reuses it for the type's
        // list.
        pending = record->*link;
        step(record);
    }
}

} // namespace

// Can run again: it then moves only the records made since the last call, and its new attributes
// land ahead of the older ones in their type.
void aql_registry_resolve()
{
    Registry &state = registry();
    // The pending list is newest first and pushFront turns it round, so attributes made in the
    // order a, b, c stand as a, b, c in the type. Reads take the first match, so a "*" attribute
    // has to be made after the plain ones of its batch or it hides them.
    drain(state.pending_attributes, &aql_attribute::next, [](aql_attribute *attribute) {
        pushFront(attribute->type->attributes, attribute, &aql_attribute::next);
    });
    drain(state.pending_methods, &aql_method::next, resolveMethod);
    drain(state.pending_call_handlers, &aql_call_handler::next_pending, resolveCallHandler);
    drain(state.pending_providers, &aql_subobject_provider::next,
          [](aql_subobject_provider *provider) {
              pushFront(provider->type->providers, provider, &aql_subobject_provider::next);
          });
    drain(state.pending_base_types, &aql_base_type::next, [](aql_base_type *base) {
        pushFront(base->derived->base_types, base, &aql_base_type::next);
    });
}

// ---- lookups

const char *aql_match_name(const char *name, const char *pattern)
{
    // Answers the part of the name that the star covers: "aql_arg_12" against "aql_arg_*" gives
    // "12". An exact match gives the empty rest at the name's end, not null, so callers must test
    // the pointer and not the text. "abcd" against "abc" gives null.
    for (; *name == *pattern; ++name, ++pattern)
        if (*name == 0)
            return name;
    return *pattern == '*' ? name : nullptr;
}

namespace {

// The cached answer of the table for the name, or null: the table's last one when it is for that
// name, which takes no hashing.
const aql_value *cachedRow(const aql_function_table &table, const char *name)
{
    const auto *last = static_cast<const NameCache::value_type *>(table.last_lookup);
    // The table is not compared, since last_lookup is only ever set here to an entry found under
    // this table's own address.
    if (last && last->first.name == name)
        return &last->second;
    NameCache &cache = nameCache();
    const auto found = cache.find(NameView(name, &table));
    if (found == cache.end())
        return nullptr;
    // The map keeps its nodes in place when it grows and no entry is erased, so this pointer stays
    // good. A repeated name thus costs a walk of the rows at first, a hash the second time and one
    // string comparison from the third.
    table.last_lookup = &*found;
    return &found->second;
}

} // namespace

void aql_function_lookup(const aql_function_table &table, const char *name, aql_value &result)
{
    // The rows of a table never change, so a name it does not hold is remembered as invalid.
    if (const aql_value *cached = cachedRow(table, name)) {
        // A remembered miss leaves the result as it came in, just as the walk below does when no
        // row matches.
        if (!cached->is(aql_type::invalid))
            result.copy(*cached);
        return;
    }
    for (const aql_function_row *row = table.rows; row->pattern; ++row) {
        // Comparing the first character spares most rows the full match. It also means that a
        // pattern beginning with '*' cannot serve as a catch-all row: it is only tried for names
        // that begin with '*' themselves.
        if (row->pattern[0] != name[0] || !aql_match_name(name, row->pattern))
            continue;
        // The value refers to the row itself and is cached for the rest of the run, so the rows
        // must live that long.
        result.set_object(&aql_standard_function_type(), const_cast<aql_function_row *>(row));
        cacheValue(name, &table, result);
        return;
    }
    cacheValue(name, &table, aql_value());
}

void aql_symbol_lookup(aql_symbol_source &source, const char *name, aql_value &result)
{
    if (!source.cached) {
        source.lookup(name, result);
        return;
    }
    if (const aql_value *cached = cachedValue(name, &source)) {
        result.copy(*cached);
        return;
    }
    source.lookup(name, result);
    // Unlike in aql_function_lookup a miss is not remembered, so the source is asked again next
    // time and may know the name by then. The result has to come in invalid: if the source leaves
    // it alone, an older value in it would be cached under this name.
    if (!result.is(aql_type::invalid))
        cacheValue(name, &source, result);
}

// ---- attributes

namespace {

// The object of the base type that the object stands for.
aql_value asBase(const aql_value &object, const aql_base_type &base)
{
    // The value must hold an object. Without a conversion function the base uses the same data
    // pointer, which is right only when the base data lies at the start of the derived data.
    void *data = object.object()->data;
    aql_value converted;
    converted.set_object(base.base, base.conversion ? base.conversion(data) : data);
    return converted;
}

aql_value providedBy(const aql_subobject_provider &provider, const aql_value &object)
{
    // Starts from a fresh value, so a provider that sets nothing fails the isObject test of the
    // callers and is passed over.
    aql_value provided;
    provider.provider(object, provided);
    return provided;
}

bool isObject(const aql_value &value)
{
    return value.is(aql_type::object) && value.object();
}

template <typename Record>
Record *firstMatching(Record *record, const char *name)
{
    for (; record; record = record->next)
        if (aql_match_name(name, record->pattern))
            return record;
    return nullptr;
}

} // namespace

// Searches the provided objects, the type's attributes, its methods, its base types and last the
// object's own dynamic attributes; the first valid result ends the search. The result must come in
// invalid, since a value already in it would pass for a find. Providers come first, so an
// attribute of a provided object hides one of the same name in the type.
void aql_get_attribute(const aql_object_type *type, const aql_value &object, const char *name,
                       aql_value &result)
{
    for (aql_subobject_provider *provider = type->providers; provider; provider = provider->next) {
        aql_value provided = providedBy(*provider, object);
        if (isObject(provided)) {
            aql_get_attribute(provided.object()->type, provided, name, result);
            if (!result.is(aql_type::invalid))
                return;
        }
    }
    // Only the first matching attribute is asked. When its getter leaves the result invalid, the
    // search goes on with the methods, not with a later attribute that matches too.
    if (aql_attribute *attribute = firstMatching(type->attributes, name)) {
        attribute->getter(object, aql_match_name(name, attribute->pattern), result);
        if (!result.is(aql_type::invalid))
            return;
    }
    if (aql_method *method = firstMatching(type->methods, name)) {
        // In a recursive call the object is the provided or converted one, so the method is bound
        // to data of the type that declares it.
        result.set_method(method, object.object());
        return;
    }
    for (aql_base_type *base = type->base_types; base; base = base->next) {
        aql_get_attribute(base->base, asBase(object, *base), name, result);
        if (!result.is(aql_type::invalid))
            return;
    }
    // Each level of the recursion ends here with its own object, so dynamic attributes of a base
    // object are found before those of the derived one.
    object.object()->get_attribute(aql_string(name), result);
}

// Takes the same way as aql_get_attribute but without methods and dynamic attributes. Answers 0
// once a setter was called and -1 when none was.
int aql_set_attribute(const aql_object_type *type, const aql_value &object, const char *name,
                      const aql_value &value, bool dynamic)
{
    for (aql_subobject_provider *provider = type->providers; provider; provider = provider->next) {
        aql_value provided = providedBy(*provider, object);
        if (isObject(provided)
            && aql_set_attribute(provided.object()->type, provided, name, value, dynamic) == 0)
            return 0;
    }
    for (aql_attribute *attribute = type->attributes; attribute; attribute = attribute->next) {
        const char *rest = aql_match_name(name, attribute->pattern);
        // An attribute without a setter does not end the search: a later match, or one in a base
        // type, can still take the value.
        if (!rest || !attribute->setter)
            continue;
        // A catch-all setter serves the program's plain assignments; a DYNAMIC assignment
        // makes a dynamic attribute of the object instead.
        if (dynamic && attribute->pattern[0] == '*')
            return -1;
        // The setter reports nothing back, so 0 says that it was called, not that it accepted the
        // value.
        attribute->setter(object, rest, value);
        return 0;
    }
    for (aql_base_type *base = type->base_types; base; base = base->next)
        if (aql_set_attribute(base->base, asBase(object, *base), name, value, dynamic) == 0)
            return 0;
    return -1;
}

// Searches depth first, base types before providers, and writes data only on success. With D based
// on B and B on A, a request for A from D converts D to B, finds no match and repeats the search
// from B, so each conversion function gets the pointer of the type it was made for. Bases and
// providers must not form a cycle, as nothing here would stop the recursion.
bool aql_convert_object(const aql_value &object, const aql_object_type *wanted, void *&data)
{
    const aql_object_type *type = object.object()->type;
    for (aql_base_type *base = type->base_types; base; base = base->next) {
        aql_value converted = asBase(object, *base);
        if (base->base == wanted) {
            data = converted.object()->data;
            return true;
        }
        if (aql_convert_object(converted, wanted, data))
            return true;
    }
    for (aql_subobject_provider *provider = type->providers; provider; provider = provider->next) {
        aql_value provided = providedBy(*provider, object);
        if (!isObject(provided))
            continue;
        if (provided.object()->type == wanted) {
            data = provided.object()->data;
            return true;
        }
        if (aql_convert_object(provided, wanted, data))
            return true;
    }
    return false;
}

// Types are compared by address, so each type must be one single object. A value of exactly the
// wanted type needs no conversion; one that holds no object answers false and leaves data alone.
bool aql_get_object_data(const aql_value &value, void *&data, const aql_object_type *wanted)
{
    if (!isObject(value))
        return false;
    if (value.object()->type == wanted) {
        data = value.object()->data;
        return true;
    }
    return aql_convert_object(value, wanted, data);
}

// ---- the interpreter's own types and names

namespace {

aql_object_type &metaObjectType()
{
    // The first call constructs the type and thereby registers it; later calls answer the same
    // object, which the comparisons by address rely on.
    static aql_object_type type("aql_meta_object_type");
    return type;
}

aql_object_type &metaMethodType()
{
    static aql_object_type type("aql_meta_method_type");
    return type;
}

const aql_object_type &describedType(const aql_value &object)
{
    // The data of a meta object is the described record itself, as append_object stored it. The
    // casts to non-const in the list builders only satisfy that call; here the record is const
    // again.
    return *static_cast<const aql_object_type *>(object.object()->data);
}

const aql_method &describedMethod(const aql_value &object)
{
    return *static_cast<const aql_method *>(object.object()->data);
}

void metaTypeName(const aql_value &object, const char *, aql_value &result)
{
    result.set_string(describedType(object).name);
}

void metaTypeAttributes(const aql_value &object, const char *, aql_value &result)
{
    aql_group list = aql_group::create();
    aql_value pattern;
    for (aql_attribute *attribute = describedType(object).attributes; attribute;
         attribute = attribute->next) {
        pattern.set_string(attribute->pattern);
        list.append(pattern);
    }
    result.set_group(list);
}

void metaTypeBases(const aql_value &object, const char *, aql_value &result)
{
    aql_group list = aql_group::create();
    // Lists the direct bases only; a program reaches the next level by asking a listed type for
    // its own "base_class_list".
    for (aql_base_type *base = describedType(object).base_types; base; base = base->next)
        list.append_object(&metaObjectType(), const_cast<aql_object_type *>(base->base));
    result.set_group(list);
}

// Each method followed by its overloads.
void metaTypeMethods(const aql_value &object, const char *, aql_value &result)
{
    aql_group list = aql_group::create();
    for (aql_method *method = describedType(object).methods; method; method = method->next)
        for (aql_method *overload = method; overload; overload = overload->next_overload)
            list.append_object(&metaMethodType(), overload);
    result.set_group(list);
}

void metaMethodName(const aql_value &object, const char *, aql_value &result)
{
    result.set_string(describedMethod(object).pattern);
}

// A parameter or result: the described object type, "unknown" for an object of no named type,
// else the type's name.
void appendTypeEntry(aql_group &list, std::uint16_t type, const aql_object_type *object_type)
{
    if (type == aql_type::object && object_type) {
        list.append_object(&metaObjectType(), const_cast<aql_object_type *>(object_type));
        return;
    }
    aql_value name;
    name.set_string(type == aql_type::object ? "unknown" : aql_type_name(type));
    list.append(name);
}

void metaMethodParameters(const aql_value &object, const char *, aql_value &result)
{
    aql_group list = aql_group::create();
    // The array ends at the first entry that is not present. A method may have no array at all,
    // which gives an empty list.
    const aql_parameter *parameter = describedMethod(object).parameters;
    for (; parameter && parameter->present; ++parameter)
        appendTypeEntry(list, parameter->type, parameter->object_type);
    result.set_group(list);
}

void metaMethodResult(const aql_value &object, const char *, aql_value &result)
{
    const aql_method &method = describedMethod(object);
    // A group of one element serves as a carrier, so that the result type is described by the same
    // rules as a parameter.
    aql_group entry = aql_group::create();
    appendTypeEntry(entry, method.result_type, method.result_object_type);
    result.copy(entry.first()->value);
}

// "aql_arg_" and a decimal number: the element of the argument group counted from 0.
bool argumentNumber(const char *name, std::int32_t &number)
{
    // "aql_arg_12" gives 12. Refused are "aql_arg_" with nothing behind it, "aql_arg_1x" because
    // the number stops before the end, "aql_arg_-1" as negative, and a number too large for 32
    // bits, which from_chars reports as an error.
    const char *rest = aql_match_name(name, "aql_arg_*");
    if (!rest || !*rest)
        return false;
    const char *end = rest + std::strlen(rest);
    auto [stop, error] = std::from_chars(rest, end, number);
    return error == std::errc() && stop == end && number >= 0;
}

void argumentElement(std::int32_t number, aql_value &result)
{
    const aql_group *arguments = registry().arguments;
    aql_element *element = arguments ? arguments->first() : nullptr;
    // Number 0 stays on the first element. With two arguments, number 2 steps past the last one,
    // element becomes null and the result stays as it came in.
    for (; element && number > 0; --number)
        element = element->next;
    if (element)
        result.copy(element->value);
}

aql_group objectTypeList()
{
    aql_group list = aql_group::create();
    // Types register at the front, so the one constructed last is listed first.
    for (aql_object_type *type = registry().types; type; type = type->next)
        list.append_object(&metaObjectType(), type);
    return list;
}

aql_group symbolSourceList()
{
    aql_group list = aql_group::create();
    aql_value name;
    // Sources with a call handler are missing from this list once they are resolved, because
    // removeSource took them off.
    for (aql_symbol_source *source = registry().sources; source; source = source->next) {
        name.set_string(source->name);
        list.append(name);
    }
    return list;
}

aql_group functionList()
{
    aql_group list = aql_group::create();
    aql_value name;
    for (aql_function_table *table = registry().tables; table; table = table->next)
        for (const aql_function_row *row = table->rows; row->pattern; ++row) {
            // The pattern is listed as it is written, so a row for several names appears once,
            // with its star.
            name.set_string(row->pattern);
            list.append(name);
        }
    return list;
}

} // namespace

aql_object_type &aql_standard_function_type()
{
    static aql_object_type type("standard function");
    return type;
}

aql_object_type &aql_program_type()
{
    static aql_object_type type("program");
    return type;
}

aql_object_type &aql_meta_object_type()
{
    return metaObjectType();
}

// Only the pointer is kept: the group must stay alive until another one, or null, is set.
void aql_set_argument_group(const aql_group *arguments)
{
    registry().arguments = arguments;
}

// A name that is not known here leaves the result as it came in.
void aql_predefined_names(const char *name, aql_value &result)
{
    std::int32_t number = 0;
    const aql_group *arguments = registry().arguments;
    if (std::strcmp(name, "aql_object_type_list") == 0)
        result.set_group(objectTypeList());
    else if (std::strcmp(name, "aql_symbol_source_list") == 0)
        result.set_group(symbolSourceList());
    else if (std::strcmp(name, "aql_function_list") == 0)
        result.set_group(functionList());
    else if (std::strcmp(name, "aql_argument_list") == 0)
        result.set_group(arguments ? arguments->tail() : aql_group::create());
    else if (argumentNumber(name, number))
        argumentElement(number, result);
    else if (std::strcmp(name, "e") == 0)
        result.set_real(2.718281828459045);
    else if (std::strcmp(name, "pi") == 0)
        result.set_real(std::numbers::pi);
    else if (std::strcmp(name, "program") == 0)
        result.set_object(&aql_program_type(), nullptr);
    else if (std::strcmp(name, "errmes") == 0)
        result.set_object(&aql_errmes_type(), nullptr);
}

void aql_register_builtin_tables()
{
    // The flag is set before the work starts, so a second call, even one made from inside a
    // registration function below, returns at once and no table is registered twice.
    static bool registered = false;
    if (std::exchange(registered, true))
        return;
    // Calling these functions is what constructs the types; their order here sets their order in
    // the list for those not used earlier.
    aql_errmes_type();
    metaObjectType();
    metaMethodType();
    aql_standard_function_type();
    aql_runner_type();
    static aql_object_type deleted("deleted_object");
    aql_program_type();
    // Static, because the lists link to these records by address long after this function has
    // returned.
    static aql_attribute metaName("name", metaObjectType(), metaTypeName);
    static aql_attribute metaAttributes("attributes", metaObjectType(), metaTypeAttributes);
    static aql_attribute metaBases("base_class_list", metaObjectType(), metaTypeBases);
    static aql_attribute metaMethods("methods", metaObjectType(), metaTypeMethods);
    static aql_attribute methodName("name", metaMethodType(), metaMethodName);
    static aql_attribute methodPars("pars", metaMethodType(), metaMethodParameters);
    static aql_attribute methodResult("result", metaMethodType(), metaMethodResult);
    // The name does not begin with '_', so the answers are not cached. They must not be: the
    // arguments and the registry lists can change between two lookups.
    static aql_symbol_source predefined("aql_meta_symbol_source", aql_predefined_names);
    aql_register_program_attributes();
    aql_register_runner_attributes();
    aql_register_standard_functions();
    aql_register_io_functions();
    aql_register_sys_functions();
    // Has to come last, since the attributes made above are still pending until now. Records made
    // later need another call.
    aql_registry_resolve();
}
