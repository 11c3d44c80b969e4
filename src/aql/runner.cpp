/*
 * Lets a host run aql programs and evaluate expressions, mostly by handing the work to the
 * interpreter that a runner owns. The free run functions go through one replaceable hook, whose
 * default makes a runner for just that run. Which runner counts as running is derived from the
 * current interpreter, and that is how a nested runner finds its parent. Programs can also reach a
 * runner's functions through an object that carries the runner as its data.
 */
#include "aql/runner.h"

#include "aql/calls.h"
#include "aql/messages.h"
#include "aql/registries.h"
#include "aql/system.h"

#include <algorithm>
#include <utility>

namespace {

aql_run_hook runHook = aql_default_run_hook;

constexpr int maxCallValues = 10;

// The first 10 values of a null-ended list, and the null.
std::vector<aql_value *> first_values(aql_value *const *values)
{
    // A null list gives just the ending null; a list of 12 values gives its first 10 and the null,
    // 11 entries.
    std::vector<aql_value *> kept;
    for (int i = 0; values && values[i] && i < maxCallValues; ++i)
        kept.push_back(values[i]);
    kept.push_back(nullptr);
    return kept;
}

// object.NAME of an "aql_program" object: the function value of the program's function NAME.
void program_function(const aql_value &object, const char *name, aql_value &result)
{
    void *data = nullptr;
    // For a value that does not convert, or a null runner, result is left as it came, which the
    // attribute lookup takes as no answer.
    if (!aql_get_object_data(object, data, &aql_runner_type()) || !data)
        return;
    aql_interpreter &interpreter = static_cast<aql_runner *>(data)->interpreter();
    if (!interpreter.program)
        return;
    const aql_function_found found = aql_find_function(*interpreter.program, name);
    if (found.symbol)
        result.set_function(found.symbol->function, interpreter);
}

} // namespace

aql_object_type &aql_runner_type()
{
    // Made at the first call, so it exists before the attribute below links to it. It has no
    // destructor function, so releasing an object of the type leaves the runner alone.
    static aql_object_type type("aql_program");
    return type;
}

void aql_register_runner_attributes()
{
    // The prefix before '*' is empty, so program_function gets the whole name as the rest. The
    // record is static because the registry only links it.
    static aql_attribute anyFunction("*", aql_runner_type(), program_function);
}

aql_runner::aql_runner(const std::string &program_file, aql_runner_callback callback)
    : callback(callback)
{
    // Read before the new interpreter is made, so the parent is the runner that was current on
    // entry.
    aql_runner *parent = aql_current_runner();
    owned = std::make_unique<aql_interpreter>(program_file, this);
    if (callback)
        callback(1, this, parent, &user_word);
}

aql_runner::~aql_runner()
{
    // The interpreter goes first, so during event 2 the callback can still use user_word but must
    // not call interpreter().
    owned.reset();
    if (callback)
        callback(2, this, nullptr, &user_word);
}

int aql_runner::run(const aql_value &arguments)
{
    // Anything but a group counts as no arguments. The group is passed by address and must stay
    // alive until the run returns.
    return owned->run(arguments.is(aql_type::group) ? &arguments.group() : nullptr);
}

int aql_runner::run_args(int count, const char *const *words)
{
    return run(aql_word_group(count, words));
}

const aql_node *aql_runner::parse_expression(const char *text,
                                             const aql_expression_options &options)
{
    return aql_parse_expression_text(*owned, text, options);
}

int aql_runner::evaluate_expression(const aql_node *tree, aql_value &result,
                                    const aql_expression_options &options)
{
    return aql_eval_tree(*owned, tree, result, options);
}

int aql_runner::evaluate_text(const char *text, aql_value &result,
                              const aql_expression_options &options)
{
    return aql_eval_text(*owned, text, result, options);
}

int aql_runner::call_function(const char *name, aql_value &result, aql_value *const *values)
{
    return aql_call_by_name(*owned, name, result, first_values(values).data());
}

int aql_runner::call_function_value(const aql_value &function, aql_value &result,
                                    aql_value *const *values)
{
    return aql_call_function_value(function, result, first_values(values).data());
}

aql_interpreter *aql_runner::make_current()
{
    aql_interpreter *previous = aql_current_interpreter();
    aql_set_current_interpreter(owned.get());
    return previous;
}

double aql_runner::set_tolerance(double tolerance)
{
    // The sort in select.cpp reads this value for real keys, so a change also affects which rows
    // count as equal there.
    return std::exchange(owned->tolerance, tolerance);
}

aql_runner *aql_current_runner()
{
    aql_interpreter *interpreter = aql_current_interpreter();
    return interpreter ? interpreter->runner : nullptr;
}

int aql_evaluate(const char *text, aql_value &result, aql_runner *runner, bool comma_decimal,
                 bool messages_off, bool lenient_booleans)
{
    aql_expression_options options;
    options.comma_decimal = comma_decimal;
    options.messages_off = messages_off;
    options.lenient_booleans = lenient_booleans;
    // A current interpreter wins even when a runner is given; the runner is the fallback for a
    // host outside a run.
    if (aql_interpreter *current = aql_current_interpreter())
        return aql_eval_text(*current, text, result, options);
    if (runner)
        return runner->evaluate_text(text, result, options);
    aql_message_routine("wrong version of aql_evaluate expression called - see aql.h");
    return -1;
}

void aql_forget_reported()
{
    if (aql_has_interpreter())
        aql_forget_messages();
}

int aql_default_run_hook(const char *file, const aql_value &arguments, aql_runner_callback callback)
{
    // The runner lives only for this call, so the callback has had both events before the caller
    // sees the return code.
    aql_runner runner(file, callback);
    return runner.run(arguments);
}

aql_run_hook aql_set_run_hook(aql_run_hook hook)
{
    // Null puts the default back, so runHook can always be called without a test.
    return std::exchange(runHook, hook ? hook : aql_default_run_hook);
}

int aql_run_program(const char *file, int count, const char *const *words)
{
    return runHook(file, aql_word_group(count, words), nullptr);
}

int aql_run_program_group(const char *file, const aql_value &arguments)
{
    return runHook(file, arguments, nullptr);
}

aql_value aql_word_group(int count, const char *const *words)
{
    aql_value group;
    group.set_group();
    // A count of zero or less gives an empty group and leaves words unread.
    for (int i = 0; i < count; ++i) {
        aql_value word;
        word.set_string(words[i]);
        group.group().append(word);
    }
    return group;
}
