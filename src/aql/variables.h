#pragma once

#include "aql/values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Where the interpreter's variables live and how a qualified designator such as 'g.el_3' or
// 'a.b.c' reaches a value. Names are bound while the program is parsed: a local or parameter is
// a slot of its function's frame, a global an entry of the interpreter's table, a glob an entry
// of the table all interpreters of the process share.

// The significant length of a variable name.
constexpr std::size_t aql_variable_name_length = 31;

// h = c + 61 * h over the name's bytes as signed characters, in 32-bit unsigned arithmetic.
std::uint32_t aql_name_hash(std::string_view name);

// One variable of a table; its value's address never changes while the table lives.
struct aql_variable_entry
{
    std::unique_ptr<aql_variable_entry> next;
    std::string name;
    aql_value value;
};

// A hash table of named variables. Entries are never removed; a new one goes to the front of
// its bucket. Names are kept and compared at their significant length.
template <std::size_t Buckets>
class aql_variable_table
{
public:
    // The value of the variable of that name, or null.
    aql_value *find(std::string_view name) const;
    // The value of the variable of that name, a new invalid one when there is none.
    aql_value *declare(std::string_view name);
    // Releases every variable's value (the variables stay, invalid).
    void release_values();

private:
    std::array<std::unique_ptr<aql_variable_entry>, Buckets> buckets;
};

// An interpreter's globals: 1500 buckets.
using aql_global_table = aql_variable_table<1500>;
// The process-wide globs: 120 buckets, made on the first declaration, never freed.
using aql_glob_table = aql_variable_table<120>;

// The glob table, or null while nothing was declared glob.
aql_glob_table *aql_globs();
// The glob of that name, declared when there is none; makes the table on first use.
aql_value *aql_declare_glob(std::string_view name);
// Forgets every glob, as at the start of the process. Only while no interpreter exists: a
// parsed program holds the addresses of the globs it names.
void aql_reset_globs();

// The kinds of symbols in a scope.
namespace aql_symbol_kind {
constexpr int parameter = 11;
constexpr int local = 13;
constexpr int function = 15;
} // namespace aql_symbol_kind

struct aql_scope;

// One name declared in a function: a parameter, a local or a nested function. A function
// symbol's name is "+" and the function's name, so it never equals a variable's.
struct aql_symbol
{
    int kind = aql_symbol_kind::local;
    std::unique_ptr<aql_symbol> next;
    std::string name;
    std::int32_t slot = 0;
    bool by_reference = false;                 // of a parameter
    aql_scope *function = nullptr;             // of a function symbol
};

struct aql_statement;

// A function record and its scope (the main program's has no name, position or enclosing
// scope): its symbols, newest first, the parameters being the oldest, and its body.
struct aql_scope
{
    const aql_scope *enclosing = nullptr;
    std::unique_ptr<aql_symbol> symbols;
    std::string name;
    const char *position = nullptr;        // of the declaration in the program text
    aql_statement *body = nullptr;
    bool forward = false;                  // declared forward and not defined yet
};

// Scope index of a designator: a symbol n scopes outward (n >= 0), a table entry, or unresolved.
constexpr std::int32_t aql_scope_unresolved = -1;
constexpr std::int32_t aql_scope_table = -2;

struct aql_binding
{
    std::int32_t scope_index = aql_scope_unresolved;
    std::int32_t slot = 0;              // of a symbol
    aql_value *entry = nullptr;         // of a table entry
    bool by_reference = false;
};

// Resolves a name at parse time: the symbols of the scopes from the current one outward, then
// the globals, then the globs; else unresolved.
aql_binding aql_lookup(const aql_scope &scope, const aql_global_table &globals,
                       std::string_view name);

// A new symbol of the kind at the front of the scope's symbols with the next slot (1 in an
// empty scope).
aql_symbol &aql_declare_symbol(aql_scope &scope, int kind, std::string_view name);

// A new local at the front of the scope's symbols with the next slot (1 in an empty scope),
// hiding any variable of the same name from then on. Answers the slot.
std::int32_t aql_declare_local(aql_scope &scope, std::string_view name);

// The function symbol of that name along the scope chain and the number of scopes passed.
struct aql_function_found
{
    const aql_symbol *symbol = nullptr;
    std::int32_t depth = 0;
};
aql_function_found aql_find_function(const aql_scope &scope, std::string_view name);

// The process-wide value that is always invalid: where an unresolved name points.
aql_value &aql_dummy_value();

// The value of one qualifier applied to the value: an object's attribute; of a group "first",
// "tail" (a new group of all but the first element) or "el_N" (the N-th element from 1), invalid
// for any other name or a missing element; error 5 and invalid for any other value.
void aql_qualifier_get(aql_report_state &state, const aql_value &value, const aql_string &name,
                       aql_value &result);

// Writes one qualifier of the value: an object's attribute (made when dynamic), a group's
// "first" or "el_N" element. Anything else reports error 181 with the name, leaves the target
// unchanged and answers false.
bool aql_qualifier_set(aql_report_state &state, aql_value &value, const aql_string &name,
                       const aql_value &new_value, bool dynamic);

// The qualifiers of a designator as they are at run time: a name's text, or the value of an
// expression, which must be a string (error 132, and the qualifier is skipped).
// Reads value.q1.q2... into result.
void aql_qualifiers_get(aql_report_state &state, const aql_value &base,
                        std::span<const aql_value> qualifiers, aql_value &result);
// Writes value.q1...qn = new_value: every qualifier but the last is read, the last written.
// The base is the variable's value; groups and objects are shared, so the variable changes.
// Answers false, with the target unchanged, when a qualifier fails.
bool aql_qualifiers_set(aql_report_state &state, const aql_value &base,
                        std::span<const aql_value> qualifiers, const aql_value &new_value,
                        bool dynamic);
