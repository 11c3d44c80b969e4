#include "aql/standard_functions.h"

#include "aql/calls.h"
#include "aql/expressions.h"
#include "aql/interpreter.h"
#include "aql/program_files.h"
#include "aql/runner.h"
#include "aql/system.h"

#include "aql/standard_environment.h"
#include "aql/standard_files.h"
#include "aql/standard_input.h"
#include "aql/standard_math.h"
#include "aql/standard_text.h"

#include <algorithm>

namespace {

// ---- type and object queries

// empty(g): whether the group has no element.
void builtinEmpty(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                  aql_value &result)
{
    if (count != 1 || !arguments[0].is(aql_type::group)) {
        aql_runtime_error(*context.state, 7);
        return;
    }
    result.set_boolean(arguments[0].group().first() == nullptr);
}

// search(name): the first valid answer of the symbol sources, asked in list order.
void builtinSearch(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                   aql_value &result)
{
    if (count != 1 || !arguments[0].is(aql_type::string)) {
        aql_runtime_error(*context.state, 24);
        return;
    }
    const char *name = arguments[0].string().text();
    for (aql_symbol_source *source = aql_symbol_sources(); source; source = source->next) {
        aql_symbol_lookup(*source, name, result);
        if (!result.is(aql_type::invalid))
            return;
    }
}

// type(v): the name of the value's type, for an object the name of its object type.
void builtinType(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                 aql_value &result)
{
    if (count != 1) {
        aql_runtime_error(*context.state, 8);
        return;
    }
    const aql_value &value = arguments[0];
    result.set_string(value.is(aql_type::object) ? value.object()->type->name
                                                 : aql_type_name(value.type()));
}

// object_type(o): the meta object that describes the object's type.
void builtinObjectType(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result)
{
    if (count != 1 || !arguments[0].is(aql_type::object)) {
        aql_runtime_error(*context.state, 9);
        return;
    }
    result.set_object(&aql_meta_object_type(),
                      const_cast<aql_object_type *>(arguments[0].object()->type));
}

// subobject(o): the valid objects that the sub-object providers of its type give for it.
void builtinSubobject(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result)
{
    if (count != 1 || !arguments[0].is(aql_type::object)) {
        aql_runtime_error(*context.state, 10);
        return;
    }
    aql_group provided = aql_group::create();
    for (aql_subobject_provider *provider = arguments[0].object()->type->providers; provider;
         provider = provider->next) {
        aql_value subobject;
        provider->provider(arguments[0], subobject);
        if (!subobject.is(aql_type::invalid))
            provided.append(subobject);
    }
    result.set_group(provided);
}

// len(s | g): the length of the text or the number of elements.
void builtinLen(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                aql_value &result)
{
    if (count == 1 && arguments[0].is(aql_type::string))
        result.set_integer(arguments[0].string().length());
    else if (count == 1 && arguments[0].is(aql_type::group))
        result.set_integer(arguments[0].group().length());
    else
        aql_runtime_error(*context.state, 23);
}

// The rows that name no function of their own: a call is a call of an unknown function.
void unrecognised(aql_builtin_context &context, aql_value *, std::int32_t, aql_value &)
{
    aql_runtime_error(*context.state, 136);
}

// ---- other programs

// Each program that runs another nests an interpreter on the processor stack, so a program that
// runs itself is stopped when this many programs run rather than at the end of the stack.
constexpr int maxNestedPrograms = 64;

// aql(file, ...): runs the program file with a group of the file name and the further arguments,
// through the run hook; "!" names lie in the calling program's folder. Answers the return code,
// -1 when programs are nested too deep to run one more.
void builtinAql(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                aql_value &result)
{
    constexpr std::int32_t maxFurtherArguments = 28;
    if (count < 1 || !arguments[0].is(aql_type::string)) {
        aql_runtime_error(*context.state, 32);
        return;
    }
    if (aql_running_programs() >= maxNestedPrograms) {
        aql_runtime_error(*context.state, 191);
        result.set_integer(-1);
        return;
    }
    const aql_interpreter *caller = aql_current_interpreter();
    const std::string file = aql_resolve_path(caller ? caller->current_file_path : std::string(),
                                              std::string(arguments[0].string().view()));
    aql_value group;
    group.set_group();
    for (std::int32_t i = 0; i < std::min(count, maxFurtherArguments + 1); ++i)
        group.group().append(arguments[i]);
    if (context.flush_output)
        context.flush_output();
    const int code = aql_run_program_group(file.c_str(), group);
    if (code == -3)
        aql_runtime_error(*context.state, 31);
    result.set_integer(code);
}

// delete_aql(program): destroys the runner that the program object stands for. The object stays
// and refuses later uses; a runner whose program is running is not destroyed.
void builtinDeleteAql(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &)
{
    void *data = nullptr;
    if (count != 1 || !aql_get_object_data(arguments[0], data, &aql_runner_type()) || !data ||
        static_cast<aql_runner *>(data)->interpreter().entries > 0) {
        aql_runtime_error(*context.state, 32);
        return;
    }
    if (context.flush_output)
        context.flush_output();
    aql_object *object = arguments[0].object();
    if (object && object->type == &aql_runner_type())
        object->data = nullptr;
    delete static_cast<aql_runner *>(data);
}

// eval(text): the value of the text read as an expression in the running program's variables.
void builtinEval(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                 aql_value &result)
{
    aql_interpreter *interpreter = aql_current_interpreter();
    if (count != 1 || !arguments[0].is(aql_type::string) || !interpreter) {
        aql_runtime_error(*context.state, 44);
        return;
    }
    // Parsing decodes the string constants in place.
    std::string text(arguments[0].string().view());
    char *cursor = text.data();
    aql_value_of_text(*interpreter, cursor, result, false, interpreter->comma_decimal);
}

// call_by_group(name, args): the function of that name called with the group's elements.
void builtinCallByGroup(aql_builtin_context &, aql_value *arguments, std::int32_t count,
                        aql_value &result)
{
    constexpr std::int32_t maxArguments = 60;
    if (count != 2 || !arguments[0].is(aql_type::string) || !arguments[1].is(aql_type::group)) {
        aql_diagnostic(nullptr, 189, aql_severity, aql_error_text(189),
                       "call_by_group(string, group)");
        return;
    }
    std::vector<aql_value> values;
    for (aql_element *element = arguments[1].group().first();
         element && std::int32_t(values.size()) < maxArguments; element = element->next)
        values.push_back(element->value);
    const std::string name(arguments[0].string().view());
    aql_call_function(name.c_str(), values.data(), std::int32_t(values.size()), result);
}

// In the order in which aql_function_list reports them.
const aql_function_row standardRows[] = {
    {"empty", aql_builtin_row<builtinEmpty>},
    {"search", aql_builtin_row<builtinSearch>},
    {"type", aql_builtin_row<builtinType>},
    {"object_type", aql_builtin_row<builtinObjectType>},
    {"subobject", aql_builtin_row<builtinSubobject>},
    {"get", aql_builtin_row<aql_builtin_get>},
    {"relget", aql_builtin_row<aql_builtin_relget>},
    {"sqrt", aql_builtin_row<aql_builtin_sqrt>},
    {"exp", aql_builtin_row<aql_builtin_exp>},
    {"sin", aql_builtin_row<aql_builtin_sin>},
    {"cos", aql_builtin_row<aql_builtin_cos>},
    {"tan", aql_builtin_row<aql_builtin_tan>},
    {"asin", aql_builtin_row<aql_builtin_asin>},
    {"acos", aql_builtin_row<aql_builtin_acos>},
    {"atan", aql_builtin_row<aql_builtin_atan>},
    {"atan2", aql_builtin_row<aql_builtin_atan2>},
    {"log", aql_builtin_row<aql_builtin_log>},
    {"ln", aql_builtin_row<aql_builtin_ln>},
    {"abs", aql_builtin_row<aql_builtin_abs>},
    {"min", aql_builtin_row<aql_builtin_min>},
    {"max", aql_builtin_row<aql_builtin_max>},
    {"len", aql_builtin_row<builtinLen>},
    {"real", aql_builtin_row<aql_builtin_real>},
    {"int", aql_builtin_row<aql_builtin_int>},
    {"chr", aql_builtin_row<aql_builtin_chr>},
    {"aql", aql_builtin_row<builtinAql>},
    {"aql_special", aql_builtin_row<unrecognised>},
    {"new_aql", aql_builtin_row<unrecognised>},
    {"new_aql_special", aql_builtin_row<unrecognised>},
    {"delete_aql", aql_builtin_row<builtinDeleteAql>},
    {"system", aql_builtin_row<aql_builtin_system>},
    {"read", aql_builtin_row<aql_builtin_read>},
    {"date", aql_builtin_row<aql_builtin_date>},
    {"break", aql_builtin_row<aql_builtin_break>},
    {"cd", aql_builtin_row<aql_builtin_cd>},
    {"wd", aql_builtin_row<aql_builtin_wd>},
    {"string", aql_builtin_row<aql_builtin_string>},
    {"pos", aql_builtin_row<aql_builtin_pos>},
    {"rpos", aql_builtin_row<aql_builtin_rpos>},
    {"close", aql_builtin_row<aql_builtin_close>},
    {"line", aql_builtin_row<aql_builtin_line>},
    {"mod", aql_builtin_row<aql_builtin_mod>},
    {"round", aql_builtin_row<aql_builtin_round>},
    {"prompt", aql_builtin_row<aql_builtin_prompt>},
    {"verbose", aql_builtin_row<aql_builtin_verbose>},
    {"index", aql_builtin_row<aql_builtin_index>},
    {"set", aql_builtin_row<aql_builtin_set>},
    {"substr", aql_builtin_row<aql_builtin_substr>},
    {"replicate", aql_builtin_row<aql_builtin_replicate>},
    {"eval", aql_builtin_row<builtinEval>},
    {"uppercase", aql_builtin_row<aql_builtin_uppercase>},
    {"lowercase", aql_builtin_row<aql_builtin_lowercase>},
    {"parse_keyword", aql_builtin_row<aql_builtin_parse_keyword>},
    {"parse_name", aql_builtin_row<aql_builtin_parse_name>},
    {"parse_number", aql_builtin_row<aql_builtin_parse_number>},
    {"parse_line", aql_builtin_row<aql_builtin_parse_line>},
    {"parse_back_blanks", aql_builtin_row<aql_builtin_parse_back_blanks>},
    {"parse_move", aql_builtin_row<aql_builtin_parse_move>},
    {"existf", aql_builtin_row<aql_builtin_existf>},
    {"existd", aql_builtin_row<aql_builtin_existd>},
    {"return_code", aql_builtin_row<aql_builtin_return_code>},
    {"file_access", aql_builtin_row<aql_builtin_file_access>},
    {"error_response", aql_builtin_row<aql_builtin_error_response>},
    {"translation_table", aql_builtin_row<aql_builtin_translation_table>},
    {"translate", aql_builtin_row<aql_builtin_translate>},
    {"file_extend", aql_builtin_row<aql_builtin_file_extend>},
    {"getenv", aql_builtin_row<aql_builtin_getenv>},
    {"putenv", aql_builtin_row<aql_builtin_putenv>},
    {"random", aql_builtin_row<aql_builtin_random>},
    // Enciphered program files are neither read nor written.
    {"encrypt", aql_builtin_row<unrecognised>},
    {"short_messages", aql_builtin_row<aql_builtin_short_messages>},
    {"enable_messages", aql_builtin_row<aql_builtin_enable_messages>},
    {"disable_messages", aql_builtin_row<aql_builtin_disable_messages>},
    {"memory_use", aql_builtin_row<aql_builtin_memory_use>},
    {"display_error", aql_builtin_row<aql_builtin_display_error>},
    {"display_warning", aql_builtin_row<aql_builtin_display_warning>},
    {"display_info", aql_builtin_row<aql_builtin_display_info>},
    {"call_by_group", aql_builtin_row<builtinCallByGroup>},
    {"mkdir", aql_builtin_row<aql_builtin_mkdir>},
    {"rmdir", aql_builtin_row<aql_builtin_rmdir>},
    {"fcopy", aql_builtin_row<aql_builtin_fcopy>},
    {"fremove", aql_builtin_row<aql_builtin_fremove>},
    {},
};

} // namespace

const aql_function_table &aql_register_standard_functions()
{
    static aql_function_table table("standard functions", standardRows);
    return table;
}
