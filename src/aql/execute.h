#pragma once

#include "aql/tree.h"
#include "aql/values.h"

#include <string>
#include <string_view>

// The statement executor: runs statement lists of the tree in the current interpreter, with its
// output and message channels, the input data that "file NAME input" loads, and the debug
// prompt of step mode.

class aql_interpreter;

// Runs the statements in order. Answers true when a return statement or the stop flag ended the
// list, false when its end was reached.
bool aql_execute(const aql_statement *list);
// The same in the interpreter given, which is the current one.
bool aql_execute(aql_interpreter &interpreter, const aql_statement *list);

// Writes a substitute's value through the screen sink: the width when it is an integer (else 0),
// the precision when it is an integer (else the type's default), the format letter.
void aql_format_value(const aql_value &value, const aql_value &width, const aql_value &precision,
                      char letter, bool explicit_precision);

// The line writer of the screen sink: a line goes to the current interpreter's output channel,
// its file or the screen (the interpreter's screen writer, else standard output).
void aql_output_line(std::string_view line);

// Points the output channel, or the error-output channel, at the named file (null: the screen).
// A name opened before in the run is appended to unless overwrite is set; a new one starts empty
// unless append is set. A file that cannot be opened is error 133 and leaves the screen.
void aql_open_output(aql_interpreter &interpreter, const std::string *name, bool error_output,
                     bool append, bool overwrite);

// Makes the named data file the current input data, read into memory on its first use in the
// run (error 134 when it cannot be read); null: no current input data.
void aql_open_data(aql_interpreter &interpreter, const std::string *name);

// The text of a file statement's name expression; error 135 and the empty name for a value that
// is no string.
void aql_name_value(const aql_node *expression, std::string &name);

// Moves the current input data's cursor to the start of the line (from 1); false when the data
// has no such line or there is no current input data.
bool aql_data_line_start(std::int32_t line);
// The line of the current input data that holds the cursor; -1 without input data.
std::int32_t aql_data_cursor_line();

// The prompt of step mode before a statement, read through the read-line hook: an empty answer
// runs the statement, "g" leaves step mode and runs it, "q" ends the program with return code -1.
// "%f", "%n" and "%l" in the prompt text stand for the statement's file, line and source text.
void aql_debug_prompt(const aql_statement &statement);
