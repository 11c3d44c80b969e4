#pragma once

#include "aql/values.h"

#include <cstdint>

// The registries through which the interpreter knows its builtin functions, its object types and
// its predefined names. The registering module owns each record; a registry only links it, at
// the front of its list, so the latest registration is found first. Attributes, methods, call
// handlers, sub-object providers and base types wait in pending lists until aql_registry_resolve
// links them into their types.

struct aql_attribute;
struct aql_call_handler;
struct aql_subobject_provider;
struct aql_base_type;
struct aql_symbol_source;
class aql_output;

// A builtin or host function: (function value, argument records, argument count, result value).
using aql_function_handler = void (*)(aql_value &function, aql_value *arguments,
                                      std::int32_t count, aql_value &result);

struct aql_object_type
{
    using destructor_function = void (*)(void *data);
    // Prints an object of the type for display into the output sink.
    using print_function = void (*)(aql_output &output, const aql_value &object);

    aql_object_type(const char *name, destructor_function destructor = nullptr,
                    std::intptr_t extra = 0);
    aql_object_type(const aql_object_type &) = delete;
    aql_object_type &operator=(const aql_object_type &) = delete;

    aql_object_type *next = nullptr;
    aql_attribute *attributes = nullptr;
    aql_method *methods = nullptr;
    aql_call_handler *call_handlers = nullptr;
    aql_subobject_provider *providers = nullptr;
    aql_base_type *base_types = nullptr;
    // Called with the data word at the last release of an object that owns its data.
    destructor_function destructor = nullptr;
    // Null: a displayed object shows its type's name and its data word.
    print_function print = nullptr;
    const char *name = nullptr;
    std::intptr_t extra = 0;
};

struct aql_attribute
{
    // (object value, rest of the name after the pattern's prefix, result or new value)
    using getter_function = void (*)(const aql_value &object, const char *rest, aql_value &result);
    using setter_function = void (*)(const aql_value &object, const char *rest,
                                     const aql_value &value);

    aql_attribute(const char *pattern, aql_object_type &type, getter_function getter,
                  setter_function setter = nullptr);

    aql_attribute *next = nullptr;
    const char *pattern = nullptr;   // an exact name, or a prefix ending in '*'
    getter_function getter = nullptr;   // never null: a missing getter does nothing
    setter_function setter = nullptr;
    aql_object_type *type = nullptr;
};

// One parameter of a method; the list ends with an entry whose present flag is zero.
struct aql_parameter
{
    std::uint8_t present = 0;
    std::uint16_t type = aql_type::invalid;
    const aql_object_type *object_type = nullptr;
};

struct aql_method
{
    // (the object the method belongs to, the argument records, the result)
    using handler_function = void (*)(aql_object *object, aql_value *arguments, aql_value &result);

    aql_method(const char *name, aql_object_type &type, std::uint16_t result_type,
               const aql_object_type *result_object_type, const aql_parameter *parameters,
               handler_function handler);

    aql_method *next = nullptr;
    aql_method *next_overload = nullptr;
    const char *pattern = nullptr;
    handler_function handler = nullptr;
    aql_object_type *type = nullptr;
    std::uint16_t result_type = aql_type::invalid;
    const aql_object_type *result_object_type = nullptr;
    const aql_parameter *parameters = nullptr;
};

struct aql_base_type
{
    using conversion_function = void *(*)(void *data);

    aql_base_type(const aql_object_type &base, aql_object_type &derived,
                  conversion_function conversion = nullptr);

    const aql_object_type *base = nullptr;
    aql_object_type *derived = nullptr;
    aql_base_type *next = nullptr;
    conversion_function conversion = nullptr;   // null: the data word stays as it is
};

struct aql_subobject_provider
{
    // (object value, result): another object that stands for this one.
    using provider_function = void (*)(const aql_value &object, aql_value &result);

    aql_subobject_provider(aql_object_type &type, provider_function provider);

    aql_object_type *type = nullptr;
    std::intptr_t extra = 0;
    aql_subobject_provider *next = nullptr;
    provider_function provider = nullptr;
};

struct aql_symbol_source
{
    // (name, result): leaves the result invalid for a name the source does not know.
    using lookup_function = void (*)(const char *name, aql_value &result);

    aql_symbol_source(const char *name, lookup_function lookup);

    aql_symbol_source *next = nullptr;
    bool cached = false;   // a source whose name begins with '_' keeps its answers in the cache
    const char *name = nullptr;
    lookup_function lookup = nullptr;
};

struct aql_call_handler
{
    aql_call_handler(aql_symbol_source &source, aql_object_type &type,
                     aql_function_handler handler);

    aql_call_handler *next_pending = nullptr;
    aql_call_handler *next = nullptr;   // in the list of callable sources
    std::intptr_t extra = 0;
    aql_function_handler handler = nullptr;
    aql_symbol_source *source = nullptr;
    aql_object_type *type = nullptr;
};

struct aql_function_row
{
    const char *pattern = nullptr;   // null ends the table
    aql_function_handler handler = nullptr;
};

// A named table of function rows; it is registered while it exists.
struct aql_function_table
{
    aql_function_table(const char *name, const aql_function_row *rows);
    ~aql_function_table();
    aql_function_table(const aql_function_table &) = delete;
    aql_function_table &operator=(const aql_function_table &) = delete;

    aql_function_table *next = nullptr;
    const char *name = nullptr;
    const aql_function_row *rows = nullptr;
    // The lookup cache's entry of the name asked last, tried first, since a loop calls the same
    // function again and again. Opaque outside the lookup.
    mutable const void *last_lookup = nullptr;
};

// The heads of the registered lists, latest first.
aql_object_type *aql_object_types();
aql_symbol_source *aql_symbol_sources();
aql_function_table *aql_function_tables();
aql_call_handler *aql_callable_sources();

// Links the pending registrations into their types; cheap when nothing is pending.
void aql_registry_resolve();

// The rest of the name when the pattern matches it (an exact name, or a prefix and '*'), else null.
const char *aql_match_name(const char *name, const char *pattern);

// The function object (type "standard function", data the row) for the name in the table;
// the result stays invalid when no row answers. Found names are cached.
void aql_function_lookup(const aql_function_table &table, const char *name, aql_value &result);
// The value of the name in the source; a source with the cached flag keeps valid answers.
void aql_symbol_lookup(aql_symbol_source &source, const char *name, aql_value &result);

// Reads the attribute of an object of the type; the result stays invalid when none answers.
void aql_get_attribute(const aql_object_type *type, const aql_value &object, const char *name,
                       aql_value &result);
// Writes the attribute: 0 taken, -1 when no registration takes it. A dynamic write is refused
// by a setter whose pattern begins with '*'.
int aql_set_attribute(const aql_object_type *type, const aql_value &object, const char *name,
                      const aql_value &value, bool dynamic);
// The data of the object as the wanted type, through base types and sub-object providers.
bool aql_convert_object(const aql_value &object, const aql_object_type *wanted, void *&data);
// True and the data word when the value is an object of the wanted type or converts to it.
bool aql_get_object_data(const aql_value &value, void *&data, const aql_object_type *wanted);

// The object types the interpreter registers itself.
aql_object_type &aql_standard_function_type();
aql_object_type &aql_program_type();
// The type of the objects that describe an object type ("aql_meta_object_type").
aql_object_type &aql_meta_object_type();

// The argument group of the running program, as the predefined names aql_argument_list and
// aql_arg_<n> answer it; the interpreter sets it on entry (null: no arguments).
void aql_set_argument_group(const aql_group *arguments);

// The predefined names of the symbol source "aql_meta_symbol_source".
void aql_predefined_names(const char *name, aql_value &result);

// Registers the interpreter's own object types and symbol sources and the builtin function
// tables that exist, in the order that makes the lookup ask the latest table first. Runs once.
void aql_register_builtin_tables();
