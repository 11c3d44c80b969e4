#pragma once

#include "aql/interpreter.h"
#include "aql/parser.h"

#include <string>

// Reading program and include files into the statement tree. Every file an interpreter reads
// stays in its include table until it is destroyed, since the tree points into the text.

// At most this many files per interpreter.
constexpr std::size_t aql_max_files = 100;

// The file to open for a program name: "!name" lies in the folder of the file being read
// ("!/name" and "!\name" too), any other name is used as written.
std::string aql_resolve_path(const std::string &current_file, const std::string &name);

// Reads the file and parses it as one block into the scope with the parser, whose include
// statements come back here. Answers 0, -2 after a syntax error or -3 when the file cannot be
// read; the interpreter's return code and current file path are the same afterwards.
int aql_load_program(aql_interpreter &interpreter, aql_parser &parser, const std::string &name,
                     aql_statement *&list, aql_scope &scope);

// A parser for the interpreter, with its delimiter and decimal comma, whose includes are loaded
// from files.
aql_parser aql_make_parser(aql_interpreter &interpreter);

// Verbose mode prints what is read and how each run ends ("---- ..." lines).
bool &aql_verbose();
