#pragma once

#include "aql/interpreter.h"

#include <cstddef>
#include <string>
#include <string_view>

// How the interpreter shows its messages: each at most once per place in the program, with the
// file and line of that place, through the error-display hook or the system's message routine;
// the last one waits in the predefined record errmes for the program to read.

// The file and line of a place in a text the interpreter read: an include file, input data or
// an expression text ("_memory_").
struct aql_location
{
    std::string file;
    int line = 1;
};
aql_location aql_source_position(const aql_interpreter &interpreter, const char *position);

// Shows a message of the interpreter at the position; answers true when it was shown there
// before and is suppressed.
bool aql_message(aql_interpreter &interpreter, const char *position, std::string_view text,
                 int code);

// Forgets which messages were shown (not while the error-display hook runs).
void aql_forget_messages();
// Forgets the messages shown at places in the text, which is about to go: another text may take
// its place in memory.
void aql_forget_messages_in(std::string_view text);

// errmes finds the file and line of the last message when it is asked for them. An interpreter
// that is being destroyed, and whose texts hold the position, has them found at once.
void aql_locate_last_message(const aql_interpreter &interpreter);

// The hooks through which the interpreter reaches its user: reading a line (prompt, buffer of
// 1001 bytes or null) and showing an error (location, line, text, extra text, kind, severity).
using aql_read_line_hook = int (*)(const char *prompt, char *buffer);
constexpr std::size_t aql_read_line_size = 1001;   // the buffer: a line of 1000 bytes and a zero
using aql_error_display_hook = void (*)(const char *file, int line, const char *text,
                                        const char *extra, int kind, int severity);
aql_read_line_hook aql_set_read_line_hook(aql_read_line_hook hook);
aql_error_display_hook aql_set_error_display_hook(aql_error_display_hook hook);
aql_read_line_hook aql_read_line_function();
aql_error_display_hook aql_error_display_function();

// The defaults: the prompt on the console and a line from standard input; the message on the
// console with a heading of its place, and in the error output.
int aql_read_line(const char *prompt, char *buffer);
void aql_show_error(const char *file, int line, const char *text, const char *extra, int kind,
                    int severity);

// The object type of errmes and of program, whose attributes the program reads.
aql_object_type &aql_errmes_type();
void aql_register_program_attributes();
