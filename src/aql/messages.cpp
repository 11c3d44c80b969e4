/*
 * Places messages in the program text, shows each one once and keeps the last for the errmes
 * attributes. aql_message stores the message in pending, looks it up in the set of shown ones,
 * then finds its file and line and hands it to the display hook or the message routine. A repeat
 * is stored without its place, which locate_pending works out when an attribute asks. That needs
 * the interpreter and its text, so aql_locate_last_message must run while both still exist. The
 * state here is shared by all interpreters and has no lock.
 */
#include "aql/messages.h"

#include "aql/registries.h"
#include "aql/system.h"
#include "aql/text_scan.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace {

// Stands for text that comes from no named file. Such messages get no location heading, and
// without a display hook aql_message prints nothing for them.
constexpr const char *memoryFile = "_memory_";
constexpr std::size_t maxLine = 1000;

// A message is known by its address in the text and its code, not by its wording: the same error
// at two places counts as two messages.
struct shown_message
{
    const char *position;
    int code;
    bool operator==(const shown_message &) const = default;
};

struct shown_message_hash
{
    std::size_t operator()(const shown_message &message) const
    {
        return std::hash<const char *>()(message.position) ^ std::hash<int>()(message.code);
    }
};

// The messages shown so far. A program full of errors shows many, and each new one asks
// whether it was shown before.
std::unordered_set<shown_message, shown_message_hash> &shown()
{
    static std::unordered_set<shown_message, shown_message_hash> set;
    return set;
}

// The place of the last message placed in a program file. Messages mostly come further on in
// the text, so the next one is counted from there rather than from the start of the file.
struct placed_line
{
    // Compared by serial number, as a later interpreter may be created at the address of a
    // released one.
    std::uint64_t interpreter = 0;
    const char *text = nullptr;
    const char *position = nullptr;
    int line = 0;
};
placed_line lastPlaced;

// aql_source_line of a file the interpreter read. The file's text lives as long as the
// interpreter, and decoding its quoted texts keeps the line of every place behind them.
int programLine(const aql_interpreter &interpreter, const char *text, const char *position)
{
    const bool onward = lastPlaced.interpreter == interpreter.serial && lastPlaced.text == text &&
                        lastPlaced.position <= position;
    const int line = onward
                         ? lastPlaced.line + aql_source_line(lastPlaced.position + 1, position) - 1
                         : aql_source_line(text, position);
    lastPlaced = {interpreter.serial, text, position, line};
    return line;
}

// Set while a display hook runs. aql_forget_messages then does nothing, so a hook that leads to it
// cannot clear the set and make known messages appear again.
bool inErrorHook = false;

// The last message, which errmes answers once per attribute.
struct pending_message
{
    bool pending = false;
    std::string text;
    int code = 0;
    // Set once file and line are worked out. It stays set after an attribute has taken them, so a
    // value already answered is not filled in again.
    bool located = false;
    std::string file;
    int line = 0;
    const char *position = nullptr;
    const aql_interpreter *interpreter = nullptr;
};
pending_message pending;

aql_read_line_hook readLineHook = aql_read_line;
aql_error_display_hook errorDisplayHook = aql_show_error;

bool contains(const char *text, const char *position)
{
    // The end is included: an error at the closing zero byte still belongs to the text. A null
    // text contains nothing.
    return text && position >= text && position <= text + std::strlen(text);
}

void locate_pending()
{
    if (pending.located || !pending.interpreter)
        return;
    const aql_location location = aql_source_position(*pending.interpreter, pending.position);
    pending.file = location.file;
    pending.line = location.line;
    pending.located = true;
}

bool error_output_is_screen(const aql_interpreter &interpreter)
{
    return interpreter.error_output.file == nullptr;
}

void show_through_hook(const std::string &file, int line, std::string_view text, int code)
{
    const std::string copy(text);
    inErrorHook = true;
    // The hook takes C strings, and a string_view need not end with a zero, hence the copy. The
    // last argument is an integer division: codes below 16384 pass 0, 16384 to 32767 pass 1.
    errorDisplayHook(file.c_str(), line, copy.c_str(), "", 1, code / 16384);
    inErrorHook = false;
}

// Reading takes the text: a second read answers an empty string until the next message. Only the
// flag is cleared, so line, code and file can still be read afterwards, each on its own.
void errmes_text(const aql_value &, const char *, aql_value &result)
{
    result.set_string(pending.pending ? pending.text.c_str() : "");
    pending.pending = false;
}

void errmes_line(const aql_value &, const char *, aql_value &result)
{
    // After a repeated message nothing has been located yet, so the place is found here. A line of
    // 0 means none or already taken, and the result is then left as it was.
    locate_pending();
    if (pending.line != 0)
        result.set_integer(std::exchange(pending.line, 0));
}

void errmes_code(const aql_value &, const char *, aql_value &result)
{
    if (pending.code != 0)
        result.set_integer(std::exchange(pending.code, 0));
}

void errmes_file(const aql_value &, const char *, aql_value &result)
{
    locate_pending();
    if (!pending.file.empty())
        result.set_string(std::exchange(pending.file, std::string()).c_str());
}

std::string channel_name(const aql_channel &channel)
{
    return channel.record ? channel.record->name : "<screen>";
}

void program_output_file(const aql_value &, const char *, aql_value &result)
{
    if (const aql_interpreter *interpreter = aql_current_interpreter())
        result.set_string(channel_name(interpreter->output).c_str());
}

void program_error_output_file(const aql_value &, const char *, aql_value &result)
{
    if (const aql_interpreter *interpreter = aql_current_interpreter())
        result.set_string(channel_name(interpreter->error_output).c_str());
}

void program_input_file(const aql_value &, const char *, aql_value &result)
{
    if (const aql_interpreter *interpreter = aql_current_interpreter())
        result.set_string(interpreter->current_input ? interpreter->current_input->name.c_str()
                                                     : "<screen>");
}

void identity_field(std::string aql_system_identity::*field, aql_value &result)
{
    const std::string value = aql_system_identification().*field;
    // A value the system did not supply leaves the result untouched, not set to the word
    // "UNKNOWN".
    if (value != "UNKNOWN")
        result.set_string(value.c_str());
}

void program_sysname(const aql_value &, const char *, aql_value &result)
{
    identity_field(&aql_system_identity::sysname, result);
}
void program_nodename(const aql_value &, const char *, aql_value &result)
{
    identity_field(&aql_system_identity::nodename, result);
}
void program_release(const aql_value &, const char *, aql_value &result)
{
    identity_field(&aql_system_identity::release, result);
}
void program_machine(const aql_value &, const char *, aql_value &result)
{
    identity_field(&aql_system_identity::machine, result);
}

} // namespace

aql_location aql_source_position(const aql_interpreter &interpreter, const char *position)
{
    for (const auto &reader : interpreter.include_table)
        if (contains(reader->text(), position))
            return {interpreter.short_messages ? memoryFile : reader->path(),
                    programLine(interpreter, reader->text(), position)};
    for (const auto &data : interpreter.input_data)
        if (contains(data->begin, position))
            return {data->name, aql_source_line(data->begin, position)};
    if (contains(interpreter.expression_text, position))
        return {memoryFile, aql_source_line(interpreter.expression_text, position)};
    return {memoryFile, 1};
}

// Answers true only for a message already shown, and only when short_messages is off; every other
// way out answers false.
bool aql_message(aql_interpreter &interpreter, const char *position, std::string_view text,
                 int code)
{
    // Leaves before pending is set, so the errmes attributes go on answering the message before
    // this one.
    if (interpreter.messages_off ||
        (interpreter.error_output.record && interpreter.error_output.record->dev_null))
        return false;
    // Replaces the whole record, including values of an earlier message that were never read. Done
    // before the check for repeats, so errmes also answers a message that is not shown again.
    pending = {true, std::string(text), code, false, {}, 0, position, &interpreter};

    // A replaced hook is used only while errors go to the screen; with an error file the message
    // goes through aql_message_routine.
    const bool hooked = error_output_is_screen(interpreter) && errorDisplayHook != aql_show_error;
    const bool repeat = !shown().insert({position, code}).second;
    if (repeat) {
        if (!interpreter.short_messages)
            return true;
        if (hooked)
            show_through_hook(memoryFile, 0, text, code);
        return false;
    }
    // Must come before both ways of showing the message, since they take file and line from
    // pending.
    locate_pending();
    if (hooked)
        show_through_hook(pending.file, pending.line, text, code);
    else if (pending.file != memoryFile)
        aql_message_routine("*** " + pending.file + " --- line " + std::to_string(pending.line) +
                            " : " + std::string(text));
    return false;
}

void aql_locate_last_message(const aql_interpreter &interpreter)
{
    if (pending.interpreter != &interpreter)
        return;
    locate_pending();
    // File and line are now held as values, so errmes can still answer them after the interpreter
    // and its text are gone. Without the two resets a later lookup could follow dangling pointers.
    pending.interpreter = nullptr;
    pending.position = nullptr;
}

void aql_forget_messages()
{
    if (!inErrorHook)
        shown().clear();
}

// The set holds bare addresses. If the memory of a text is used again for another, a new error
// there could pass for one already shown. The text must end with a zero byte, since contains
// measures it with strlen.
void aql_forget_messages_in(std::string_view text)
{
    std::erase_if(shown(), [&](const shown_message &m) {
        return contains(text.data(), m.position);
    });
}

// Null brings back the default. The old hook is answered so that the caller can restore it later.
aql_read_line_hook aql_set_read_line_hook(aql_read_line_hook hook)
{
    return std::exchange(readLineHook, hook ? hook : aql_read_line);
}

aql_error_display_hook aql_set_error_display_hook(aql_error_display_hook hook)
{
    // With null or aql_show_error itself, aql_message sees no hook and uses aql_message_routine.
    return std::exchange(errorDisplayHook, hook ? hook : aql_show_error);
}

aql_read_line_hook aql_read_line_function()
{
    return readLineHook;
}

aql_error_display_hook aql_error_display_function()
{
    return errorDisplayHook;
}

// The buffer must hold maxLine + 1 = 1001 bytes, the last for the zero. The line end is not
// stored, so an empty line and the end of input both answer 0. Without a buffer only the prompt is
// printed.
int aql_read_line(const char *prompt, char *buffer)
{
    aql_diagnostic_print(prompt ? prompt : "");
    if (!buffer)
        return 0;
    std::size_t length = 0;
    for (int c = std::getchar(); c != EOF && c != '\n' && length < maxLine; c = std::getchar())
        buffer[length++] = static_cast<char>(c);
    buffer[length] = 0;
    return static_cast<int>(length);
}

void aql_show_error(const char *file, int line, const char *text, const char *extra, int, int)
{
    const std::string shown_text = std::string(text) + " " + extra + "\n";
    // For a named file the heading and the text go to the diagnostic output; the text alone also
    // goes to the error channel below, whatever the file.
    if (std::strcmp(file, memoryFile) != 0)
        aql_diagnostic_print("+++ " + std::string(file) + " --- line " + std::to_string(line) +
                             " +++\n\n" + shown_text);
    const aql_interpreter *interpreter = aql_current_interpreter();
    // Falls back to standard output when no interpreter is running or its errors go to the screen.
    std::FILE *channel = interpreter && interpreter->error_output.file ? interpreter->error_output.file
                                                                       : stdout;
    std::fputs(shown_text.c_str(), channel);
}

aql_object_type &aql_errmes_type()
{
    static aql_object_type type("errmes record");
    return type;
}

// The attributes are function statics: the first call builds them, later calls change nothing, and
// they last until the process ends. The errmes type is built before the attributes that refer to
// it and so is destroyed after them.
void aql_register_program_attributes()
{
    static aql_attribute text("text", aql_errmes_type(), errmes_text);
    static aql_attribute line("line", aql_errmes_type(), errmes_line);
    static aql_attribute code("code", aql_errmes_type(), errmes_code);
    static aql_attribute file("file", aql_errmes_type(), errmes_file);
    static aql_attribute output("output_file", aql_program_type(), program_output_file);
    static aql_attribute errors("error_output_file", aql_program_type(), program_error_output_file);
    static aql_attribute input("input_file", aql_program_type(), program_input_file);
    static aql_attribute sysname("sysname", aql_program_type(), program_sysname);
    static aql_attribute nodename("nodename", aql_program_type(), program_nodename);
    static aql_attribute release("release", aql_program_type(), program_release);
    static aql_attribute machine("machine", aql_program_type(), program_machine);
}
