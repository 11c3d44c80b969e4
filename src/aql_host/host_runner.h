#pragma once

#include "aql/values.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Runs aql programs with the host functions against a group of a drawing. A restricted run is
// the one for programs written from drawings that come from outside: such a program may not
// start other programs or a shell, load libraries, change the environment, the working folder
// or other files, and writes files only inside its scratch folder. A refused function is an
// error of the program (196), as is a refused file (197).

class C_group;

struct C_host_run_options
{
    bool restricted = false;
    // Where a restricted program may write; empty: nowhere.
    std::string scratchFolder;
};

// Runs the program file with the argument group; the elements it makes go into the target group.
// The worlds are numbered first and the text heights scale with the worlds for the run. Answers
// the program's return code (-2 or -3 when it could not be loaded).
int runHostProgram(const char *programFile, const aql_value &arguments, C_group &target,
                   const C_host_run_options &options = {});

// Runs an import program one statement at a time as a translator writes it, against a group of a
// drawing: each statement is a call of a host function ("DTCreateLine(...)"), or such a call
// whose result a variable keeps ("b1 = DTCreateLine(...)"); the arguments are numbers, strings,
// true and false, groups, variables and such calls, read as the interpreter reads them. Only the
// variables outlive their statement, so a program of a million elements takes no more memory
// than the elements it makes, and no other function than a host function is ever called.
class C_host_statements
{
public:
    explicit C_host_statements(C_group &target);
    ~C_host_statements();
    C_host_statements(const C_host_statements &) = delete;
    C_host_statements &operator=(const C_host_statements &) = delete;

    // Runs the statement; false at the first part of it that is none of these (the calls read
    // before it have run).
    bool run(std::string_view statement);

    // The statement as its parts: the call of the function with the arguments, its result
    // kept in the variable when one is named (else no element reference is made for it); false
    // when no host function has that name.
    bool call(std::string_view function, std::vector<aql_value> &arguments,
              std::string_view keptAs = {});
    // The value that a statement kept in the variable; null for a variable never kept.
    const aql_value *variable(std::string_view name) const;

private:
    struct C_state;
    std::unique_ptr<C_state> state;
};
