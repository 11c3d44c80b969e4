#include "aql/interpreter.h"

#include "aql/loading.h"
#include "aql/messages.h"

namespace {

aql_interpreter *current = nullptr;

void close_channel(aql_channel &channel)
{
    if (channel.file)
        std::fclose(channel.file);
    channel = {};
}

} // namespace

aql_interpreter::aql_interpreter(aql_runner *owner) : runner(owner)
{
    reset();
    report.message = [this](const char *position, std::string_view text, int code) {
        return aql_message(*this, position, text, code);
    };
}

aql_interpreter::aql_interpreter(const std::string &program_file, aql_runner *owner)
    : aql_interpreter(owner)
{
    const aql_entered entered(*this);
    aql_parser parser = aql_make_parser(*this);
    report.return_code = aql_load_program(*this, parser, program_file, program->body, *program);
    delimiter = parser.delimiter;
    if (report.return_code != 0) {
        program.reset();
        current_scope = nullptr;
    }
    else
        current_file_path = program_file;
    report.current_position = nullptr;
}

aql_interpreter::~aql_interpreter()
{
    // The positions of the messages shown point into this interpreter's texts.
    aql_forget_messages();
    // Both channels may name the same file.
    if (error_output.file == output.file)
        error_output = {};
    close_channel(output);
    close_channel(error_output);
    globals.release_values();
}

void aql_interpreter::reset()
{
    program = std::make_unique<aql_scope>();
    current_scope = program.get();
    global_frame = {};
    current_frame = &global_frame;
    value_stack.assign(aql_stack_slots, aql_value());
    stack_top = value_stack.data();
    delimiter = '`';
    current_element.set_invalid();
    has_current_element = false;
    sort_keys = nullptr;
    scratch_result.set_invalid();
    report.return_code = 0;
    report.error_response = 0;
    report.stop = 0;
    report.current_position = nullptr;
    real_division = false;
    step_mode = false;
    debug_prompt.clear();
    quit = false;
    expression_text = nullptr;
    argument_group = nullptr;
    comma_decimal = false;
    check_names = true;
    messages_off = false;
    short_messages = false;
    lenient_booleans = false;
    unknown_name_callback = nullptr;
    tolerance = 5e-16;
}

aql_interpreter *aql_current_interpreter()
{
    return current;
}

bool aql_has_interpreter()
{
    return current != nullptr;
}

aql_entered::aql_entered(aql_interpreter &interpreter) : previous(current)
{
    current = &interpreter;
    context.state = &interpreter.report;
    context.translation_table = &interpreter.translation_table;
    previous_context = aql_set_builtin_context(&context);
}

aql_entered::~aql_entered()
{
    aql_set_builtin_context(previous_context);
    current = previous;
}
