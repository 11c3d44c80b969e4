/*
 * Resolves variable and function names to their storage and reads or writes the attributes and
 * elements that qualifiers name. A name is sought first in the symbols of the nested scopes, which
 * yield a slot number, then in a hash table of globals, and last in a process-wide table created
 * at its first declaration. Table entries stay at a fixed address until their table is destroyed,
 * so a binding may hold a pointer to the value. Qualifier chains are walked one step at a time on
 * copied values, and stores still reach the original because groups and objects are shared
 * payloads.
 */
#include "aql/variables.h"

#include "aql/errors.h"
#include "aql/registries.h"

#include <charconv>
#include <utility>

namespace {

// Both find and declare cut names this way, so two names that differ only beyond the limit are one
// variable.
std::string_view significant(std::string_view name)
{
    return name.substr(0, aql_variable_name_length);
}

// The element an "el_N" qualifier names, counted from 1; null for another name, N below 1 or a
// group too short. Only digits may follow "el_".
aql_element *numberedElement(const aql_group &group, std::string_view name)
{
    constexpr std::string_view prefix = "el_";
    if (!name.starts_with(prefix))
        return nullptr;
    std::string_view digits = name.substr(prefix.size());
    std::int32_t n = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Rejects "el_" without digits, "el_2x" with trailing text, numbers that overflow, and "el_0"
    // or "el_-1", since from_chars accepts a minus sign.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || n < 1)
        return nullptr;
    aql_element *element = group.first();
    // For "el_3" the cursor advances twice from the first element; a shorter group ends the loop
    // with null.
    for (std::int32_t i = 1; element && i < n; ++i)
        element = element->next;
    return element;
}

// The element of the group that "first" or "el_N" names, or null.
aql_element *namedElement(const aql_group &group, std::string_view name)
{
    if (name == "first")
        return group.first();
    return numberedElement(group, name);
}

// A qualifier's attribute name; error 132 and false for a value that is no string.
bool qualifierName(aql_report_state &state, const aql_value &qualifier, aql_string &name)
{
    if (!qualifier.is(aql_type::string)) {
        aql_runtime_error(state, 132);
        return false;
    }
    name = qualifier.string();
    return true;
}

} // namespace

std::uint32_t aql_name_hash(std::string_view name)
{
    std::uint32_t h = 0;
    // The signed char cast gives bytes above 127 the same negative value on every platform, and
    // the unsigned sum simply wraps. "ab" gives 98 + 61 * 97 = 6015, which is bucket 15 in a table
    // of 1500.
    for (char c : name)
        h = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c))) +
            61u * h;
    return h;
}

template <std::size_t Buckets>
aql_value *aql_variable_table<Buckets>::find(std::string_view name) const
{
    name = significant(name);
    for (aql_variable_entry *entry = buckets[aql_name_hash(name) % Buckets].get(); entry;
         entry = entry->next.get())
        if (entry->name == name)
            return &entry->value;
    return nullptr;
}

template <std::size_t Buckets>
aql_value *aql_variable_table<Buckets>::declare(std::string_view name)
{
    name = significant(name);
    if (aql_value *existing = find(name))
        return existing;
    // New entries go to the front of the chain and only the owning pointers move, so value
    // pointers handed out earlier stay valid.
    auto &bucket = buckets[aql_name_hash(name) % Buckets];
    auto entry = std::make_unique<aql_variable_entry>();
    entry->name = name;
    entry->next = std::move(bucket);
    bucket = std::move(entry);
    return &bucket->value;
}

// Empties the values but keeps the entries, so pointers to them remain usable and read invalid.
template <std::size_t Buckets>
void aql_variable_table<Buckets>::release_values()
{
    for (auto &bucket : buckets)
        for (aql_variable_entry *entry = bucket.get(); entry; entry = entry->next.get())
            entry->value.release();
}

// The member templates are defined in this source file, so each bucket count in use needs its
// instantiation here.
template class aql_variable_table<1500>;
template class aql_variable_table<120>;

namespace {
// Shared by every interpreter of the process and kept to its end.
aql_glob_table *globTable = nullptr;
} // namespace

aql_glob_table *aql_globs()
{
    return globTable;
}

aql_value *aql_declare_glob(std::string_view name)
{
    if (!globTable)
        globTable = new aql_glob_table;
    return globTable->declare(name);
}

// The pointer becomes null before the table is destroyed, and the next declaration starts a new
// table. Pointers to values of the old table, including those in bindings, must not be used
// afterwards.
void aql_reset_globs()
{
    delete std::exchange(globTable, nullptr);
}

// The innermost scope wins, and within a scope the newest symbol, as lists run newest first. A
// name found one scope further out is answered with 1 as the number of scopes passed; table hits
// carry aql_scope_table and a value pointer instead of a slot.
aql_binding aql_lookup(const aql_scope &scope, const aql_global_table &globals,
                       std::string_view name)
{
    std::int32_t passed = 0;
    for (const aql_scope *s = &scope; s; s = s->enclosing, ++passed)
        for (const aql_symbol *symbol = s->symbols.get(); symbol; symbol = symbol->next.get())
            if (symbol->name == name)
                return {passed, symbol->slot, nullptr,
                        symbol->kind == aql_symbol_kind::parameter && symbol->by_reference};
    if (aql_value *global = globals.find(name))
        return {aql_scope_table, 0, global, false};
    if (globTable)
        if (aql_value *glob = globTable->find(name))
            return {aql_scope_table, 0, glob, false};
    return {};
}

aql_symbol &aql_declare_symbol(aql_scope &scope, int kind, std::string_view name)
{
    auto symbol = std::make_unique<aql_symbol>();
    symbol->kind = kind;
    symbol->name = name;
    // Slots run 1, 2, 3 in order of declaration, whatever the kind, because the list head always
    // holds the highest one. Duplicate names are not checked.
    symbol->slot = scope.symbols ? scope.symbols->slot + 1 : 1;
    symbol->next = std::move(scope.symbols);
    scope.symbols = std::move(symbol);
    return *scope.symbols;
}

std::int32_t aql_declare_local(aql_scope &scope, std::string_view name)
{
    return aql_declare_symbol(scope, aql_symbol_kind::local, name).slot;
}

aql_function_found aql_find_function(const aql_scope &scope, std::string_view name)
{
    std::int32_t depth = 0;
    for (const aql_scope *s = &scope; s; s = s->enclosing, ++depth)
        for (const aql_symbol *symbol = s->symbols.get(); symbol; symbol = symbol->next.get())
            if (symbol->kind == aql_symbol_kind::function && symbol->name.size() == name.size() + 1 &&
                symbol->name[0] == '+' && std::string_view(symbol->name).substr(1) == name)
                return {symbol, depth};
    return {};
}

// Callers share one object, so each call wipes what an earlier reference to it still shows.
aql_value &aql_dummy_value()
{
    static aql_value dummy;
    dummy.set_invalid();   // whatever a stray write left there, it reads invalid
    return dummy;
}

void aql_qualifier_get(aql_report_state &state, const aql_value &value, const aql_string &name,
                       aql_value &result)
{
    // Clearing first makes a missing attribute or element read as invalid, without an error for a
    // group. The result must therefore not be the value being read.
    result.set_invalid();
    if (value.is(aql_type::object)) {
        if (const aql_object_type *type = value.object()->type)
            aql_get_attribute(type, value, name.text(), result);
        else
            value.object()->get_attribute(name, result);
    } else if (value.is(aql_type::group)) {
        // The tail is a new group, so replacing one of its elements leaves the original group
        // unchanged.
        if (name.view() == "tail") {
            result.set_group(value.group().tail());
        } else if (aql_element *element = namedElement(value.group(), name.view())) {
            result.copy(element->value);
        }
    } else {
        aql_runtime_error_operand(state, 5, name.view());
    }
}

bool aql_qualifier_set(aql_report_state &state, aql_value &value, const aql_string &name,
                       const aql_value &new_value, bool dynamic)
{
    if (value.is(aql_type::object)) {
        const aql_object_type *type = value.object()->type;
        // A type that does not accept the attribute leaves it to the object's dynamic attributes,
        // where the dynamic flag decides whether a new one may be made.
        if (type && aql_set_attribute(type, value, name.text(), new_value, dynamic) == 0)
            return true;
        // A failure here has already reported error 181, hence the direct return.
        return value.object()->set_attribute(state, name, new_value, dynamic) == 0;
    }
    if (value.is(aql_type::group)) {
        if (aql_element *element = namedElement(value.group(), name.view())) {
            // The element belongs to the shared group, so the change shows through all its
            // handles.
            element->value.copy(new_value);
            return true;
        }
    }
    aql_runtime_error_operand(state, 181, name.view());
    return false;
}

void aql_qualifiers_get(aql_report_state &state, const aql_value &base,
                        std::span<const aql_value> qualifiers, aql_value &result)
{
    // The copy keeps the payload alive during the walk, and since the result is stored only at the
    // end, it may be the same variable as the base.
    aql_value current(base);
    aql_string name;
    for (const aql_value &qualifier : qualifiers) {
        // A qualifier that is no string reports error 132 and is skipped; the walk goes on from
        // the same value.
        if (!qualifierName(state, qualifier, name))
            continue;
        aql_value next;
        aql_qualifier_get(state, current, name, next);
        current = next;
    }
    result = current;
}

bool aql_qualifiers_set(aql_report_state &state, const aql_value &base,
                        std::span<const aql_value> qualifiers, const aql_value &new_value,
                        bool dynamic)
{
    // Without this test, size() - 1 below would wrap around to a huge count.
    if (qualifiers.empty())
        return false;
    aql_value target;
    // Walks all but the last qualifier: for "el_2" then "name", the target is the second element's
    // value, and the store then sets "name" on the object it shares.
    aql_qualifiers_get(state, base, qualifiers.first(qualifiers.size() - 1), target);
    aql_string name;
    if (!qualifierName(state, qualifiers.back(), name))
        return false;
    return aql_qualifier_set(state, target, name, new_value, dynamic);
}
